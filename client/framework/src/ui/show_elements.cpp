/*
 * Holds the skin resources of the window kinds, loads some of them from a skin library and tells
 * registered windows when the skin changes. Each element keeps two parallel arrays pairing a
 * control with its owner, and each kind decides in NotifyWindows whether owners get
 * WM_SKINCHANGED, controls are repainted, or both. The loaders read string resources that hold
 * either a number or the name of a picture in the same library. ReleaseSkin frees handles and
 * nulls or clears their slots, so it may be called repeatedly.
 */
#include "framework/show_elements.h"

#include "framework/skin_resource.h"
#include "platform/mfc/wnd.h"

#include <algorithm>
#include <cstring>

namespace {

// ElementString adds one byte to this size for the terminator.
constexpr int kElementStringBuffer = 100;
constexpr int kMaxSkinIcons = 10; // string 1311 follows the icon names at 1301 ... 1310

void DeleteHandle(HGDIOBJ& h) {
    if (h) ::DeleteObject(h);
    h = nullptr;
}

void DestroyIconHandle(HICON& h) {
    // Icons need DestroyIcon; DeleteObject is for GDI objects such as bitmaps and brushes.
    if (h) ::DestroyIcon(h);
    h = nullptr;
}

std::string ElementString(HINSTANCE library, UINT id) {
    // The buffer starts zeroed, so a string that can't be loaded comes back empty.
    char buf[kElementStringBuffer + 1] = {};
    vyn::SkinLoadString(library, id, buf, kElementStringBuffer);
    return buf;
}

int32_t ElementNumber(HINSTANCE library, UINT id) {
    return vyn::SkinNumber(library, id, kElementStringBuffer);
}

HICON IconNamedBy(HINSTANCE library, UINT id) {
    // This takes two steps: the numbered string gives the icon's name, and the name then finds the
    // icon. A skin can thus rename its pictures without a change here.
    const std::string name = ElementString(library, id);
    return vyn::SkinLoadIcon(library, name.c_str());
}

HBITMAP BitmapNamedBy(HINSTANCE library, UINT id) {
    const std::string name = ElementString(library, id);
    return vyn::SkinLoadBitmap(library, name.c_str());
}

// The name becomes part of a file path under the "room" folder: nothing that leaves it.
bool SafeLibraryName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

void Redraw(const std::vector<HWND>& windows) {
    for (HWND w : windows) ::RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE);
}

} // namespace

// ---- CMFCShowElement ----

void CMFCShowElement::AddWindowPair(HWND control, HWND owner) {
    // A control is registered once; a second call is ignored, even if it names another owner.
    if (std::find(m_arrControlWnds.begin(), m_arrControlWnds.end(), control) != m_arrControlWnds.end())
        return;
    // Both arrays must grow and shrink together, since index i in one belongs to index i in the
    // other.
    m_arrControlWnds.push_back(control);
    m_arrOwnerWnds.push_back(owner);
}

void CMFCShowElement::RemoveWindowPair(HWND control) {
    auto it = std::find(m_arrControlWnds.begin(), m_arrControlWnds.end(), control);
    if (it == m_arrControlWnds.end()) return;
    // The position is taken while the iterator is still valid, as the same index must leave both
    // arrays.
    const auto i = it - m_arrControlWnds.begin();
    m_arrOwnerWnds.erase(m_arrOwnerWnds.begin() + i);
    m_arrControlWnds.erase(it);
}

void CMFCShowElement::BroadcastSkinChanged() {
    // SendMessage runs the owner's handler inside this loop, so such a handler must not add or
    // remove pairs on this element: that could invalidate the iteration.
    for (HWND owner : m_arrOwnerWnds) ::SendMessage(owner, WM_SKINCHANGED, 0, 0);
}

void CMFCShowElement::NotifyWindows() {
    for (size_t i = 0; i < m_arrControlWnds.size(); ++i) {
        ::SendMessage(m_arrOwnerWnds[i], WM_SKINCHANGED, 0, 0);
        ::RedrawWindow(m_arrControlWnds[i], nullptr, nullptr, RDW_INVALIDATE);
    }
}

void CMFCShowElement::CopyFrom(CShowElement* other) {
    auto* o = dynamic_cast<CMFCShowElement*>(other);
    // Copying an element onto itself would append its own pairs a second time.
    if (!o || o == this) return;
    const size_t n = o->m_arrControlWnds.size();
    for (size_t i = 0; i < n; ++i) {
        m_arrOwnerWnds.push_back(o->m_arrOwnerWnds[i]);
        m_arrControlWnds.push_back(o->m_arrControlWnds[i]);
    }
}

// ---- The kinds ----

void CPersonListShowElements::CopyFrom(CShowElement* other) {
    CMFCShowElement::CopyFrom(other);
    auto* o = dynamic_cast<CPersonListShowElements*>(other);
    if (!o || o == this) return;
    // Only the handles are copied. ReleaseSkin leaves this list alone, so the shared icons are not
    // destroyed through it.
    m_arrHeadIcons.insert(m_arrHeadIcons.end(), o->m_arrHeadIcons.begin(), o->m_arrHeadIcons.end());
}

void CPersonListShowElements::ReleaseSkin() {
    for (HICON& i : m_arrSkinIcons) DestroyIconHandle(i);
    m_arrSkinIcons.clear();
    if (m_hBkBitmap) ::DeleteObject(m_hBkBitmap);
    m_hBkBitmap = nullptr;
    for (HINSTANCE& library : m_arrHeadIconDlls) {
        // The slots stay in the array as null, and SkinFreeLibrary accepts a null entry.
        vyn::SkinFreeLibrary(library);
        library = nullptr;
    }
}

void CPersonListShowElements::LoadHeadIconDlls() {
    // One library still held means the set counts as loaded. ReleaseSkin nulls the slots, after
    // which a new load can start.
    if (std::any_of(m_arrHeadIconDlls.begin(), m_arrHeadIconDlls.end(),
                    [](HINSTANCE l) { return l != nullptr; }))
        return;
    for (char letter = 'a'; letter <= 'j'; ++letter)
        if (!LoadHeadIconDll(letter)) break;
}

BOOL CPersonListShowElements::LoadHeadIconDll(char) {
    return TRUE;
}

void CChatShowElements::ReleaseSkin() {
    for (HGDIOBJ& h : m_hObjects) DeleteHandle(h);
}

void CTabShowElements::NotifyWindows() {
    // Tabs just repaint their controls; their owners get no WM_SKINCHANGED.
    Redraw(m_arrControlWnds);
}

void CTabShowElements::ReleaseSkin() {
    for (HGDIOBJ& h : m_hObjects) DeleteHandle(h);
}

void CTreeShowElements::NotifyWindows() {
    Redraw(m_arrControlWnds);
}

void CTreeShowElements::ReleaseSkin() {
    DeleteHandle(m_hObject);
    for (HGDIOBJ& h : m_arrObjects) DeleteHandle(h);
    m_arrObjects.clear();
}

void CRoomShowElements::CopyFrom(CShowElement* other) {
    auto* o = dynamic_cast<CRoomShowElements*>(other);
    if (!o || o == this) return;
    // Unlike the base version, which appends, a room element replaces its window pairs with those
    // of the other.
    m_arrControlWnds.clear();
    m_arrOwnerWnds.clear();
    CMFCShowElement::CopyFrom(other);
    // The pictures change hands: one element releases them, never both.
    ReleaseSkin();
    for (int k = 0; k < 5; ++k) {
        m_arrTables[k] = std::move(o->m_arrTables[k]);
        o->m_arrTables[k].clear();
        m_arrLibraries[k] = std::move(o->m_arrLibraries[k]);
        o->m_arrLibraries[k].clear();
        // The source keeps its counts, but its tables are now empty, and ReleaseSkin stops at the
        // table's size.
        m_nCounts[k] = o->m_nCounts[k];
        std::memcpy(m_szNames[k], o->m_szNames[k], sizeof m_szNames[k]);
    }
}

void CRoomShowElements::ReleaseSkin() {
    static constexpr int kPerEntry[5] = {8, 10, 12, 14, 16};
    for (int k = 0; k < 5; ++k) {
        // Each entry of kind k uses kPerEntry[k] handles, and two more follow at the end: 3
        // entries of kind 1 make 3 * 10 + 2 = 32. A negative count is taken as 0, as it would
        // otherwise turn into a huge unsigned number, and the loop also stops at the table's real
        // size.
        const size_t n = size_t(std::max(0, m_nCounts[k])) * size_t(kPerEntry[k]) + 2;
        std::vector<HGDIOBJ>& table = m_arrTables[k];
        for (size_t i = 0; i < std::min(n, table.size()); ++i) DeleteHandle(table[i]);
        table.clear();
        for (HINSTANCE& library : m_arrLibraries[k]) {
            vyn::SkinFreeLibrary(library);
            library = nullptr;
        }
    }
}

void CCaptionShowElements::NotifyWindows() {
    // Only the first registered owner is told about a caption change.
    if (!m_arrOwnerWnds.empty()) ::SendMessage(m_arrOwnerWnds.front(), WM_SKINCHANGED, 0, 0);
    // The caption lies in the non-client area, which an ordinary invalidation does not repaint.
    // SWP_FRAMECHANGED makes the main window recompute its frame without moving or resizing it.
    if (CWnd* main = AfxGetMainWnd())
        main->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_DEFERERASE);
}

void CCaptionShowElements::ReleaseSkin() {
    if (m_hBitmap2) ::DeleteObject(m_hBitmap2);
    m_hBitmap2 = nullptr;
    for (HICON& i : m_hIcons) DestroyIconHandle(i);
    DestroyIconHandle(m_hSpareIcon);
    DestroyIconHandle(m_hIcon5);
    if (m_hMenuBkBitmap) ::DeleteObject(m_hMenuBkBitmap);
    m_hMenuBkBitmap = nullptr;
}

void CSplitterShowElements::NotifyWindows() {
    Redraw(m_arrControlWnds);
}

void CSplitterShowElements::ReleaseSkin() {
    for (HGDIOBJ& h : m_hObjects) DeleteHandle(h);
}

// ---- Loaders ----

void LoadCaptionSkin(CCaptionShowElements& e, HINSTANCE library) {
    // Strings 1237 to 1240 name the four icons. Each new icon is loaded before the old one is
    // destroyed, and a failed load leaves null in the slot rather than the old icon.
    for (int i = 0; i < 4; ++i) {
        HICON icon = IconNamedBy(library, UINT(1237 + i));
        DestroyIconHandle(e.m_hIcons[i]);
        e.m_hIcons[i] = icon;
    }
    HICON fifth = IconNamedBy(library, 1241);
    DestroyIconHandle(e.m_hIcon5);
    e.m_hIcon5 = fifth;
    HBITMAP menu = BitmapNamedBy(library, 1243);
    if (e.m_hMenuBkBitmap) ::DeleteObject(e.m_hMenuBkBitmap);
    e.m_hMenuBkBitmap = menu;
    HBITMAP second = BitmapNamedBy(library, 1254);
    if (e.m_hBitmap2) ::DeleteObject(e.m_hBitmap2);
    e.m_hBitmap2 = second;
}

void LoadPersonListSkin(CPersonListShowElements& e, HINSTANCE library) {
    // The colours are decimal COLORREF values with red in the lowest byte, so 255 is pure red. A
    // missing string reads as 0, which is black.
    e.m_crListColor1 = COLORREF(ElementNumber(library, 1281));
    e.m_crListColor2 = COLORREF(ElementNumber(library, 1282));
    e.m_crListColor3 = COLORREF(ElementNumber(library, 1283));
    e.m_crBkColor = COLORREF(ElementNumber(library, 1284));
    e.m_crListColor4 = COLORREF(ElementNumber(library, 1285));
    e.m_crListColor5 = COLORREF(ElementNumber(library, 1286));
    e.m_crListColor6 = COLORREF(ElementNumber(library, 1287));
    HBITMAP bk = BitmapNamedBy(library, 1288);
    if (e.m_hBkBitmap) ::DeleteObject(e.m_hBkBitmap);
    e.m_hBkBitmap = bk;
    // A count of 25 is cut to 10, so the loop ends at string 1310 and does not take 1311, the
    // library name, for an icon name. A negative count loads none.
    const int n = std::clamp(ElementNumber(library, 1300), 0, kMaxSkinIcons);
    // Icons are appended while the bitmap above is replaced, so ReleaseSkin has to run before a
    // reload or the old icons stay in front.
    for (int i = 1; i <= n; ++i) e.m_arrSkinIcons.push_back(IconNamedBy(library, UINT(1300 + i)));
    // The name is cut one byte short of the array, so that after the memset below it still ends in
    // a zero. A name that fails the check is stored as empty.
    std::string name = ElementString(library, 1311).substr(0, sizeof e.m_szHeadIconDllName - 1);
    if (!SafeLibraryName(name)) name.clear();
    std::memset(e.m_szHeadIconDllName, 0, sizeof e.m_szHeadIconDllName);
    std::memcpy(e.m_szHeadIconDllName, name.data(), name.size());
}

void LoadSkinString(HINSTANCE library, UINT id, CString& out) {
    char buf[256] = {};
    vyn::SkinLoadString(library, id, buf, sizeof buf);
    // A string that can't be loaded leaves the result empty, not at its former value.
    out = buf;
}
