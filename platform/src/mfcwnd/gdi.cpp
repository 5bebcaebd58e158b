// Framework drawing objects and device contexts.
#include "platform/mfc/gdi.h"
#include "mfcwnd/handlemap.h"
#include "platform/mfc/wnd.h"
#include "platform/text.h"

#include <cstdlib>
#include <cstring>

namespace plat::mfc {
namespace {

// Wraps GDI objects, device contexts and image lists, and separates owned handles from borrowed
// ones. Attach takes a handle over and the destructor frees it, while FromHandle returns a shared
// temporary wrapper from a TempMap, whose handle is cleared before the wrapper is destroyed. The
// Create calls go through Attach, which rejects null, so a failed creation returns FALSE and keeps
// the old object. The paint, client and window contexts pair their acquiring call with its release
// in constructor and destructor.
template <class T, class H> T* TempGdi(H h) {
    // Each wrapper type has its own map, so a handle asked for as two types gets two wrappers.
    static TempMap<HGDIOBJ, T> map;
    return map.Get(
        static_cast<HGDIOBJ>(h),
        [](HGDIOBJ o) {
            auto w = std::make_unique<T>();
            w->m_hObject = o; // not owned: Attach would make the wrapper delete it
            return w;
        },
        [](HGDIOBJ o) { return ::GetObjectType(o) != 0; }, [](T* w) { w->m_hObject = nullptr; });
}

} // namespace
} // namespace plat::mfc

using plat::mfc::TempGdi;

CGdiObject::~CGdiObject() {
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

// System colour brushes survive ::DeleteObject, so attaching one is harmless.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach clears the member before the handle is deleted, so the destructor cannot delete it a
    // second time.
    return ::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    return TempGdi<CGdiObject>(h);
}
CPen* CPen::FromHandle(HPEN h) {
    return TempGdi<CPen>(h);
}
CBrush* CBrush::FromHandle(HBRUSH h) {
    return TempGdi<CBrush>(h);
}
CFont* CFont::FromHandle(HFONT h) {
    return TempGdi<CFont>(h);
}
CBitmap* CBitmap::FromHandle(HBITMAP h) {
    return TempGdi<CBitmap>(h);
}
CRgn* CRgn::FromHandle(HRGN h) {
    return TempGdi<CRgn>(h);
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap && Attach(::CreatePatternBrush(*bitmap));
}

BOOL CFont::CreatePointFont(int point_tenths, LPCSTR face) {
    LOGFONT lf{};
    // Converts tenths of a point to pixels at 96 dpi, adding 360 to round to the nearest. For 80
    // (8 points), 7680 + 360 = 8040, divided by 720 gives 11. The minus sign asks for character
    // height rather than cell height.
    lf.lfHeight = -((point_tenths * 96 + 360) / 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfWeight = FW_NORMAL;
    if (face) plat::CopyBounded(lf.lfFaceName, LF_FACESIZE, face, std::strlen(face));
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return dc && Attach(::CreateCompatibleBitmap(*dc, width, height));
}

CSize CBitmap::GetBitmapDimension() const {
    BITMAP bm{};
    // A failed query gives an empty size.
    if (!GetBitmap(&bm)) return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

// ---- CDC ----

CDC::~CDC() {
    // A borrowed context is left alone, since its owner has to free it.
    if (m_bOwned && m_hDC) ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC dc) {
    if (!dc) return FALSE;
    if (m_bOwned && m_hDC) ::DeleteDC(m_hDC);
    m_hDC = dc;
    m_bOwned = true;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_bOwned = false;
    return dc;
}

CDC* CDC::FromHandle(HDC dc) {
    static plat::mfc::TempMap<HDC, CDC> map;
    return map.Get(
        dc,
        [](HDC h) {
            auto w = std::make_unique<CDC>();
            // Set directly because Attach would mark the context as owned and the wrapper would
            // delete it.
            w->m_hDC = h;
            return w;
        },
        [](HDC h) { return ::GetObjectType(h) != 0; }, [](CDC* w) { w->m_hDC = nullptr; });
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // A context that is not owned is only let go, and the result is FALSE.
    BOOL ok = m_bOwned ? ::DeleteDC(m_hDC) : FALSE;
    m_hDC = nullptr;
    m_bOwned = false;
    return ok;
}

CPen* CDC::SelectObject(CPen* pen) {
    // Returns the wrapper of the pen selected before, which the caller needs to restore it, or
    // null if the selection failed. The overloads below work alike.
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? HGDIOBJ(*pen) : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? HGDIOBJ(*brush) : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? HGDIOBJ(*font) : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(
        static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? HGDIOBJ(*bitmap) : nullptr)));
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
    // Starts at zero so that a failed call returns the origin, not leftover stack contents.
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetBrushOrg(int x, int y) {
    POINT old{};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::MoveTo(int x, int y) {
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}
CSize CDC::GetTextExtent(LPCSTR s, int count) const {
    SIZE sz{};
    ::GetTextExtentPoint32(m_hDC, s, count, &sz);
    return sz;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}
CPaintDC::~CPaintDC() {
    if (m_hDC) ::EndPaint(m_hWnd, &m_ps);
    // The base destructor runs next and must not find a handle that has already been given back.
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    // With no window given, the null handle yields a context for the whole screen.
    m_hDC = ::GetDC(m_hWnd);
}
CClientDC::~CClientDC() {
    // The context must be released with the window it came from, which is why m_hWnd is kept.
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    m_hDC = ::GetWindowDC(m_hWnd);
}
CWindowDC::~CWindowDC() {
    if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

// ---- CImageList ----

CImageList::~CImageList() {
    DeleteImageList();
}
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}
BOOL CImageList::Attach(HIMAGELIST list) {
    // A null list leaves the current one in place; any other replaces and destroys it.
    if (!list) return FALSE;
    DeleteImageList();
    m_hImageList = list;
    return TRUE;
}
HIMAGELIST CImageList::Detach() {
    HIMAGELIST l = m_hImageList;
    m_hImageList = nullptr;
    return l;
}
BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    return ImageList_Destroy(Detach());
}
