// Tracking a pop-up menu: its windows, the modal loop, mouse and keyboard selection, submenus on hover.
#include "menu/popup.h"

#include "modal/modal.h"

#include <algorithm>

namespace plat::menu {
namespace {

constexpr const char* kMenuClass = "#32768";

// Points to the Tracker on the stack of TrackPopupMenuEx while a menu is tracked, and is null
// otherwise. The window procedure and the key filter reach the tracker through it, and it blocks a
// second menu.
Tracker* g_current = nullptr;

LRESULT CALLBACK PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// The static instance registers the window class before any menu can be tracked, so OpenLevel can
// create its windows without checking.
struct Registrar {
    Registrar() {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = PopupProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kMenuClass;
        RegisterClassEx(&wc);
    }
} registrar;

// Looks the menu up anew on each call, since the owner may change or destroy it while it is shown.
// The pointer holds only until the item list changes, so don't keep it across a message to the
// owner.
const Item* ItemOf(const Level& lv, int index) {
    Menu* m = Find(lv.menu);
    if (!m || index < 0 || size_t(index) >= m->items.size()) return nullptr;
    return &m->items[size_t(index)];
}

POINT Origin(SIZE size, POINT at, UINT flags, const RECT* parent_item) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int x, y;
    if (parent_item) {
        x = parent_item->right - 3;
        y = parent_item->top - 3;
        // Submenus overlap their parent by 3 pixels and flip to the left when they don't fit. With
        // a 1000 pixel wide screen, a parent item at 800..950 and a width of 200, x = 947 would
        // end at 1147, so it becomes 800 - 200 + 3 = 603.
        if (x + size.cx > sw) x = parent_item->left - size.cx + 3;
    } else {
        x = (flags & TPM_RIGHTALIGN) ? at.x - size.cx : (flags & TPM_CENTERALIGN) ? at.x - size.cx / 2 : at.x;
        y = (flags & TPM_BOTTOMALIGN)    ? at.y - size.cy
            : (flags & TPM_VCENTERALIGN) ? at.y - size.cy / 2
                                         : at.y;
        // Flips to the other side of the point only if the menu fits there; otherwise the clamp
        // below moves it.
        if (x + size.cx > sw && at.x - size.cx >= 0) x = at.x - size.cx;
        if (y + size.cy > sh && at.y - size.cy >= 0) y = at.y - size.cy;
    }
    // The outer max wins for a menu larger than the screen, so its top left corner stays visible.
    x = std::max(0, std::min(x, sw - int(size.cx)));
    y = std::max(0, std::min(y, sh - int(size.cy)));
    return POINT{x, y};
}

void OpenLevel(Tracker& t, HMENU menu, POINT at, const RECT* parent_item, int parent_index) {
    // Lets the owner fill or change the menu before it is measured. The handler can also destroy
    // the menu or the owner window, or end tracking, hence the checks that follow. The root has no
    // parent item and passes 0 for its index.
    SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(WORD(std::max(parent_index, 0)), FALSE));
    if (!Find(menu) || t.done || !IsWindow(t.owner)) return;
    Level lv;
    lv.menu = menu;
    SIZE size = LayOut(t.owner, menu, lv.rects);
    // A menu without items gets no window and no level, so callers must check whether the level
    // count grew.
    if (lv.rects.empty() || !Find(menu)) return;
    POINT o = Origin(size, at, t.flags, parent_item);
    lv.window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kMenuClass, "", WS_POPUP,
                               o.x, o.y, size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!lv.window) return;
    Find(menu)->window = lv.window;
    t.levels.push_back(lv);
    // Shown without activation, so the owner's window stays active.
    ShowWindow(lv.window, SW_SHOWNA);
}

// Closes the deepest level first. Each level is removed before its window is destroyed, so
// PopupProc no longer finds it for messages sent during destruction, and a capture change then
// does not count as a cancel.
void CloseFrom(Tracker& t, size_t depth) {
    while (t.levels.size() > depth) {
        Level lv = t.levels.back();
        t.levels.pop_back();
        if (Menu* m = Find(lv.menu); m && m->window == lv.window) m->window = nullptr;
        DestroyWindow(lv.window);
    }
}

void MenuSelect(Tracker& t, const Level& lv, int index) {
    const Item* it = ItemOf(lv, index);
    if (!it || (t.flags & TPM_NONOTIFY)) return;
    // The owner gets the position for an item with a submenu and the id for others. MF_POPUP has
    // to be added because it is not among the stored flags.
    WORD what = it->sub ? WORD(index) : WORD(it->id);
    WORD flags = WORD(it->flags | (it->sub ? MF_POPUP : 0));
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(what, flags), reinterpret_cast<LPARAM>(lv.menu));
}

void SetHot(Tracker& t, size_t li, int index) {
    if (li >= t.levels.size() || t.levels[li].hot == index) return;
    int old = t.levels[li].hot;
    t.levels[li].hot = index;
    HWND w = t.levels[li].window;
    HDC dc = GetDC(w);
    // Copied after hot is set, so both the old and the new item are drawn with the new selection.
    // The copy also stays usable if the owner's handlers cause levels to be closed.
    Level lv = t.levels[li];
    if (old >= 0) DrawMenuItem(t, lv, old, dc, ODA_SELECT);
    if (index >= 0) DrawMenuItem(t, lv, index, dc, ODA_SELECT);
    ReleaseDC(w, dc);
    if (index >= 0) MenuSelect(t, lv, index);
}

RECT ItemScreenRect(const Level& lv, int index) {
    RECT r = lv.rects[size_t(index)];
    POINT o{0, 0};
    ClientToScreen(lv.window, &o);
    OffsetRect(&r, o.x, o.y);
    return r;
}

void OpenSub(Tracker& t, size_t li, int index) {
    const Item* it = ItemOf(t.levels[li], index);
    if (!it || !it->sub || it->Disabled() || !Find(it->sub)) return;
    // The submenu is already open; keeping it avoids closing and reopening it on each mouse move
    // over its item.
    if (t.levels.size() > li + 1 && t.levels[li + 1].menu == it->sub) return;
    CloseFrom(t, li + 1);
    RECT r = ItemScreenRect(t.levels[li], index);
    OpenLevel(t, it->sub, POINT{r.right, r.top}, &r, index);
}

struct Hit {
    int level = -1;
    int item = -1;
};

Hit HitAt(const Tracker& t, POINT screen) {
    // Starts at the deepest level because a submenu overlaps its parent, and the one on top must
    // win. A point inside a window but on no item returns the level with item -1, which differs
    // from a point outside the menus.
    for (int li = int(t.levels.size()) - 1; li >= 0; --li) {
        const Level& lv = t.levels[size_t(li)];
        RECT wr{};
        GetWindowRect(lv.window, &wr);
        if (!PtInRect(&wr, screen)) continue;
        POINT c = screen;
        ScreenToClient(lv.window, &c);
        for (size_t i = 0; i < lv.rects.size(); ++i)
            if (PtInRect(&lv.rects[i], c)) return Hit{li, int(i)};
        return Hit{li, -1};
    }
    return Hit{};
}

void Hover(Tracker& t, Hit hit) {
    if (hit.level < 0 || hit.item < 0) return;
    size_t li = size_t(hit.level);
    const Item* it = ItemOf(t.levels[li], hit.item);
    if (!it) return;
    if (it->Separator()) {
        SetHot(t, li, -1);
        CloseFrom(t, li + 1);
        return;
    }
    // Closes a submenu left open by another item. For an item without one, it->sub is null, so
    // whatever is open below is closed.
    if (t.levels.size() > li + 1 && t.levels[li + 1].menu != it->sub) CloseFrom(t, li + 1);
    SetHot(t, li, hit.item);
    // SetHot sends messages to the owner, which may have ended tracking or closed this level in
    // the meantime.
    if (!t.done && li < t.levels.size()) OpenSub(t, li, hit.item);
}

// An item with a submenu opens it and tracking goes on; a disabled item or a separator leaves the
// menu open. An item with id 0 ends tracking but counts as no choice.
void Choose(Tracker& t, size_t li, int index) {
    const Item* it = ItemOf(t.levels[li], index);
    if (!it) return;
    if (it->sub) {
        OpenSub(t, li, index);
        return;
    }
    if (it->Disabled() || it->Separator()) return;
    t.chosen = UINT(it->id);
    t.done = true;
}

LRESULT Mouse(Tracker& t, HWND h, UINT msg, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // With the capture on the root window, a message can arrive there while the mouse is over a
    // submenu or outside, so the point goes to screen coordinates and is looked up across all
    // levels.
    ClientToScreen(h, &pt);
    Hit hit = HitAt(t, pt);
    bool right_selects = t.flags & TPM_RIGHTBUTTON;
    switch (msg) {
    case WM_MOUSEMOVE: Hover(t, hit); break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // A press outside the menus cancels. Inside, it acts like a hover, and the choice is made
        // on release.
        if (hit.level < 0)
            t.done = true;
        else
            Hover(t, hit);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (msg == WM_RBUTTONUP && !right_selects) break;
        // A release outside or on the border does nothing, so a menu opened by a button press
        // survives that button going up.
        if (hit.item >= 0) Choose(t, size_t(hit.level), hit.item);
        break;
    }
    return 0;
}

// Moves to the next item that is not a separator, wrapping around; disabled items are stops too.
// With nothing selected it starts just outside the list: for 3 items going up, i = 3 becomes (3 -
// 1 + 3) % 3 = 2, the last one. Returns -1 if there are only separators.
int Step(const Level& lv, int from, int dir) {
    Menu* m = Find(lv.menu);
    if (!m || m->items.empty()) return -1;
    int n = int(m->items.size());
    int i = from < 0 ? (dir > 0 ? -1 : n) : from;
    for (int k = 0; k < n; ++k) {
        i = (i + dir + n) % n;
        if (!m->items[size_t(i)].Separator()) return i;
    }
    return -1;
}

// Keys act on the deepest open level, so Left and Escape close one submenu at a time, and Escape
// on the root cancels.
void Key(Tracker& t, WPARAM vk) {
    if (t.levels.empty()) return;
    size_t li = t.levels.size() - 1;
    Level& lv = t.levels[li];
    switch (vk) {
    case VK_UP:
    case VK_DOWN: SetHot(t, li, Step(lv, lv.hot, vk == VK_DOWN ? 1 : -1)); break;
    case VK_RIGHT:
        if (ItemOf(lv, lv.hot) && ItemOf(lv, lv.hot)->sub) {
            OpenSub(t, li, lv.hot);
            // A disabled item opens nothing, hence the size check. The new level is read from
            // t.levels, because adding it may have moved the array and left lv dangling.
            if (t.levels.size() > li + 1) SetHot(t, li + 1, Step(t.levels[li + 1], -1, 1));
        }
        break;
    case VK_LEFT:
        if (li > 0) CloseFrom(t, li);
        break;
    case VK_RETURN:
        if (lv.hot >= 0) Choose(t, li, lv.hot);
        break;
    case VK_ESCAPE:
        if (li > 0)
            CloseFrom(t, li);
        else
            t.done = true;
        break;
    case VK_MENU:
    case VK_F10: t.done = true; break;
    }
}

LRESULT CALLBACK PopupProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Tracker* t = g_current;
    int li = -1;
    if (t)
        for (size_t i = 0; i < t->levels.size(); ++i)
            if (t->levels[i].window == h) li = int(i);
    switch (msg) {
    case WM_PAINT:
        if (li >= 0) {
            PaintLevel(*t, Level(t->levels[size_t(li)]));
            return 0;
        }
        break;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (t && !t->done) {
            UINT m = msg == WM_LBUTTONDBLCLK   ? WM_LBUTTONDOWN
                     : msg == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                                               : msg;
            return Mouse(*t, h, m, lp);
        }
        return 0;
    case MN_GETHMENU: return li >= 0 ? reinterpret_cast<LRESULT>(t->levels[size_t(li)].menu) : 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (t && li == 0 && (msg == WM_CANCELMODE || reinterpret_cast<HWND>(lp) != h)) t->done = true;
        return 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

std::vector<ShownMenuItem> Items(HMENU menu) {
    std::vector<ShownMenuItem> out;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        out.push_back({GetMenuItemID(menu, i), GetMenuState(menu, UINT(i), MF_BYPOSITION), text});
    }
    return out;
}

} // namespace

Tracker* Current() {
    return g_current;
}

namespace {

// Keys go to the tracked menu while one is open.
bool MenuKeys(MSG* m) {
    Tracker* t = g_current;
    if (!t || !m) return false;
    if (m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return false;
    // Only presses reach Key, but releases and characters return true as well, and so do presses
    // after tracking is done.
    if ((m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN) && !t->done) Key(*t, m->wParam);
    return true;
}

struct Filter {
    Filter() { modal::AddMessageFilter(modal::kMenuKeys, &MenuKeys); }
} filter;

} // namespace

} // namespace plat::menu

using namespace plat::menu;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    if (!Find(menu) || !IsWindow(owner) || g_current) return FALSE;
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    g_current = &t;
    SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (Find(menu) && IsWindow(owner)) OpenLevel(t, menu, POINT{x, y}, nullptr, -1);
    if (!t.levels.empty()) {
        SetCapture(t.levels[0].window);
        if (plat::modal::Observed()) {
            plat::ShownModal shown;
            shown.kind = plat::ModalKind::kMenu;
            shown.flags = flags;
            shown.items = Items(menu);
            plat::modal::NoteShown(shown);
        }
        HWND first = t.levels[0].window;
        plat::modal::Run(first, [&] { return t.done || !IsWindow(owner) || !IsWindow(first); });
    }
    CloseFrom(t, 0);
    g_current = nullptr;
    if (IsWindow(owner)) {
        if (!(flags & TPM_NONOTIFY)) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (t.chosen && !(flags & (TPM_RETURNCMD | TPM_NONOTIFY)) && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(t.chosen), 0), 0);
    if (flags & TPM_RETURNCMD) return BOOL(t.chosen);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    Tracker* t = g_current;
    if (!t) return FALSE;
    t->done = true;
    // The empty message wakes a loop waiting for input, so that it sees done.
    if (!t->levels.empty()) PostMessage(t->levels[0].window, WM_NULL, 0, 0);
    return TRUE;
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT position, LPRECT rect) {
    Tracker* t = g_current;
    if (!t || !rect) return FALSE;
    // Finds items only in menus that are open now, and gives their rectangle in screen
    // coordinates.
    for (const Level& lv : t->levels)
        if (lv.menu == menu && position < lv.rects.size()) {
            *rect = ItemScreenRect(lv, int(position));
            return TRUE;
        }
    return FALSE;
}
