// CMenu, and the routing of owner-drawn menu items to their objects.
#include "platform/mfc/menu.h"
#include "mfcwnd/handlemap.h"
#include "mfcwnd/wndstate.h"

#include <unordered_map>

namespace plat::mfc {
namespace {

std::unordered_map<HMENU, CMenu*>& MenuMap() {
    static auto* map = new std::unordered_map<HMENU, CMenu*>;
    return *map;
}

HMENU g_tracking = nullptr; // the menu CMenu::TrackPopupMenu is showing

// The menu (root or one of its submenus) holding an item with this command id.
HMENU MenuHolding(HMENU menu, UINT id, int depth = 0) {
    if (!menu || depth > 16) return nullptr;
    int n = ::GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (HMENU found = MenuHolding(sub, id, depth + 1)) return found;
        } else if (::GetMenuItemID(menu, i) == id) {
            return menu;
        }
    }
    return nullptr;
}

} // namespace

bool DrawMenuItem(LPDRAWITEMSTRUCT dis) {
    CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem));
    if (!menu) return false;
    menu->DrawItem(dis);
    return true;
}

// The measure request names no menu: look for the item in the menu being tracked, else in the window's
// menu bar.
bool MeasureMenuItem(CWnd* owner, LPMEASUREITEMSTRUCT mis) {
    for (HMENU root : {g_tracking, ::GetMenu(owner->m_hWnd)}) {
        HMENU holder = MenuHolding(root, mis->itemID);
        CMenu* menu = CMenu::FromHandlePermanent(holder ? holder : root);
        if (menu) {
            menu->MeasureItem(mis);
            return true;
        }
    }
    return false;
}

} // namespace plat::mfc

using namespace plat::mfc;

CMenu::~CMenu() {
    DestroyMenu();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
    auto& map = MenuMap();
    auto it = map.find(hMenu);
    return it == map.end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    if (CMenu* m = FromHandlePermanent(hMenu)) return m;
    static auto* temps = new TempMap<HMENU, CMenu>;
    return temps->Get(
        hMenu,
        [](HMENU h) {
            auto m = std::make_unique<CMenu>();
            m->m_hMenu = h; // not in the menu map, never destroyed by the wrapper
            return m;
        },
        [](HMENU h) { return ::IsMenu(h) != FALSE; }, [](CMenu* m) { m->m_hMenu = nullptr; });
}

BOOL CMenu::Attach(HMENU hMenu) {
    if (!hMenu || m_hMenu || MenuMap().count(hMenu)) return FALSE;
    m_hMenu = hMenu;
    MenuMap()[hMenu] = this;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h) {
        auto& map = MenuMap();
        if (auto it = map.find(h); it != map.end() && it->second == this) map.erase(it);
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    return Attach(::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)));
}

// A temporary wrapper (FromHandle) is not in the map and never destroys the menu it shows.
BOOL CMenu::DestroyMenu() {
    if (!m_hMenu || FromHandlePermanent(m_hMenu) != this) {
        m_hMenu = nullptr;
        return FALSE;
    }
    return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    LPSTR buf = rString.GetBuffer(n);
    int got = ::GetMenuString(m_hMenu, nIDItem, buf, n + 1, nFlags);
    rString.ReleaseBuffer(got);
    return got;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    HMENU saved = g_tracking;
    g_tracking = m_hMenu;
    BOOL r = ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
    g_tracking = saved;
    return r;
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) {
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
