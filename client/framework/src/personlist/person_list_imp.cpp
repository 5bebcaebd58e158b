#include "framework/person_list_imp.h"

#include <platform/gdi_image.h>
#include <platform/mfc/dialog.h>

namespace {

// COLORREF is unsigned and the list colour setters are given a LONG; the cast keeps the 0x00bbggrr
// value.
LONG Colour(COLORREF c) {
    return LONG(c);
}

} // namespace

CVynPersonListImp::~CVynPersonListImp() {
    // The control lets go of the commands and records before they go.
    m_pPersonList.Reset();
    for (CGameCommand* c : m_arrCommands) delete c;
    m_arrCommands.clear();
    // Both handles stay null until the first ApplySkin, hence the tests.
    if (m_hHeadIcons) ImageList_Destroy(m_hHeadIcons);
    if (m_hSkinIcons) ImageList_Destroy(m_hSkinIcons);
    // m_menu1 works on a submenu of m_menuPopup, and destroying a menu destroys its submenus too.
    // Detaching first leaves that handle to be destroyed once, by m_menuPopup.
    m_menu1.Detach();
    m_menu2.Detach();
    m_menuPopup.DestroyMenu();
    if (m_wndPersonList.m_hWnd) m_wndPersonList.DestroyWindow();
}

// The parent and owner are stored first, so they are in place when the subclass's
// CreatePersonListControl and OnCreated run. On failure they stay set and no commands are added.
BOOL CVynPersonListImp::Create(CWnd* pParent, CWnd* pOwner) {
    m_pParent = pParent;
    m_pOwner = pOwner;
    if (!CreatePersonListControl(pParent)) {
        AfxMessageBox("创建人员列表错误", MB_OK);
        return FALSE;
    }
    OnCreated();
    return TRUE;
}

void CVynPersonListImp::Move(int x, int y, int cx, int cy) {
    // SWP_NOZORDER makes the null insert-after argument ignored, so the window keeps its place in
    // the stacking order.
    if (m_wndPersonList.m_hWnd) m_wndPersonList.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

void CVynPersonListImp::OnCreated() {
    AddMenuCommands();
}

void CVynPersonListImp::SendSkinColours(CPersonListShowElements& skin) {
    // The control takes colour 6 before colour 5.
    m_pPersonList.Call(&IPersonListControl::SetBkColor, skin.m_crBkColor);
    m_pPersonList.Call(&IPersonListControl::SetListColor1, Colour(skin.m_crListColor1));
    m_pPersonList.Call(&IPersonListControl::SetListColor2, Colour(skin.m_crListColor2));
    m_pPersonList.Call(&IPersonListControl::SetListColor3, Colour(skin.m_crListColor3));
    m_pPersonList.Call(&IPersonListControl::SetListColor4, Colour(skin.m_crListColor4));
    m_pPersonList.Call(&IPersonListControl::SetListColor6, Colour(skin.m_crListColor6));
    m_pPersonList.Call(&IPersonListControl::SetListColor5, Colour(skin.m_crListColor5));
    m_pPersonList.Call(&IPersonListControl::SetBkBitmap, skin.m_hBkBitmap);
}

void CVynPersonListImp::ApplySkin() {
    CPersonListShowElements* skin = GetPersonListSkin();
    skin->LoadHeadIconDlls();
    m_menu1.SetBackgroundBitmap(skin->m_hBkBitmap);
    m_menu2.SetBackgroundBitmap(skin->m_hBkBitmap);
    SendSkinColours(*skin);
    if (m_hHeadIcons) ImageList_Destroy(m_hHeadIcons);
    if (m_hSkinIcons) ImageList_Destroy(m_hSkinIcons);
    // The head list starts with room for 8 images and grows by 8, so a ninth icon makes it grow;
    // the skin list starts at 16 and grows by 4.
    m_hHeadIcons = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 8, 8);
    m_hSkinIcons = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 16, 4);
    // A missing icon still takes its place (a blank image), so every later icon keeps its number.
    for (HICON icon : skin->m_arrHeadIcons) ImageList_AddIcon(m_hHeadIcons, icon);
    for (HICON icon : skin->m_arrSkinIcons) ImageList_AddIcon(m_hSkinIcons, icon);
    m_pPersonList.Call(&IPersonListControl::SetImageLists, m_hHeadIcons, m_hSkinIcons);
    RegisterSkinWindow();
}

// Leaves the image lists and the window registration as ApplySkin made them, so changed icons need
// ApplySkin.
void CVynPersonListImp::ReapplySkin() {
    CPersonListShowElements* skin = GetPersonListSkin();
    m_menu1.SetBackgroundBitmap(skin->m_hBkBitmap);
    SendSkinColours(*skin);
    RefreshList();
}

void CVynPersonListImp::RegisterSkinWindow() {
    if (m_wndPersonList.m_hWnd && m_pOwner)
        GetPersonListSkin()->AddWindowPair(m_wndPersonList.m_hWnd, m_pOwner->m_hWnd);
}

// The window handle is the key of the pair, so this has an effect only while the window still
// exists.
void CVynPersonListImp::UnregisterSkinWindow() {
    if (m_wndPersonList.m_hWnd) GetPersonListSkin()->RemoveWindowPair(m_wndPersonList.m_hWnd);
}

void CVynPersonListImp::SetMyItem(PersonRecord* person) {
    // A failed call raises before the assignment, so m_pMyItem still names the person the control
    // last accepted.
    m_pPersonList.Call(&IPersonListControl::SetMe, person);
    m_pMyItem = person;
}

void CVynPersonListImp::AddPersonItem(PersonRecord* person) {
    m_pPersonList.Call(&IPersonListControl::AddPerson, person);
}

void CVynPersonListImp::RemovePersonItem(PersonRecord* person) {
    m_pPersonList.Call(&IPersonListControl::RemovePerson, person);
    // A menu command may arrive after its person was removed. With the pointer cleared,
    // OnPersonCommand swallows that command instead of passing on a record that may be gone.
    if (m_pMenuPerson == person) m_pMenuPerson = nullptr;
}

void CVynPersonListImp::ForwardSpare(LONG value) {
    m_pPersonList.Call(&IPersonListControl::Spare11, value);
}

void CVynPersonListImp::RefreshList() {
    m_pPersonList.Call(&IPersonListControl::RefreshList);
}

void CVynPersonListImp::AddColumn(PersonListColumn* column) {
    m_pPersonList.Call(&IPersonListControl::AddColumn, column);
}

void CVynPersonListImp::ClearColumns() {
    m_pPersonList.Call(&IPersonListControl::ClearColumns);
}

void CVynPersonListImp::ForwardSpare2() {
    m_pPersonList.Call(&IPersonListControl::Spare18);
}

void CVynPersonListImp::SetDoubleMode(LONG mode, LONG seats) {
    m_pPersonList.Call(&IPersonListControl::SetDoubleMode, mode, seats);
}

void CVynPersonListImp::SetListMode(LONG mode) {
    m_pPersonList.Call(&IPersonListControl::SetListMode, mode);
}

void CVynPersonListImp::LoadPopupMenu(UINT nIDResource) {
    m_menuPopup.DestroyMenu();
    if (!m_menuPopup.LoadMenu(nIDResource)) return;
    // The top level of a menu resource is a bar; its first submenu is the part that can pop up.
    m_menu1.MakeOwnerDraw(::GetSubMenu(m_menuPopup.m_hMenu, 0));
    m_menu1.SetItemSize(60, 20);
}

void CVynPersonListImp::TrackPersonMenu(PersonRecord* person, POINT* screen) {
    if (!person || !screen || !m_menu1.m_hMenu || !m_pParent) return;
    m_menu1.CheckMenuItem(ID_PERSON_FRIEND, person->ismyfriend ? MF_CHECKED : MF_UNCHECKED);
    m_menu1.CheckMenuItem(ID_PERSON_DISLIKE, person->ismydislike ? MF_CHECKED : MF_UNCHECKED);
    // Only the local player's own record enables this item. For others it is greyed but still
    // shows their setting.
    m_menu1.EnableMenuItem(ID_PERSON_PERMITWATCH, person == m_pMyItem ? MF_ENABLED : MF_GRAYED);
    m_menu1.CheckMenuItem(ID_PERSON_PERMITWATCH, person->is_permit_watch ? MF_CHECKED : MF_UNCHECKED);
    // Stored before the menu opens, because the choice comes back to the parent window as a bare
    // command id.
    m_pMenuPerson = person;
    m_menu1.TrackPopupMenu(TPM_LEFTALIGN, screen->x, screen->y, m_pParent);
}

BOOL CVynPersonListImp::OnPersonCommand(UINT id) {
    if (id != ID_PERSON_FRIEND && id != ID_PERSON_DISLIKE && id != ID_PERSON_PERMITWATCH) return FALSE;
    if (m_pCommandTarget && m_pMenuPerson) m_pCommandTarget->OnPersonCommand(id, m_pMenuPerson);
    // The three ids count as handled even without a target or a record, so the window does not
    // route them further.
    return TRUE;
}
