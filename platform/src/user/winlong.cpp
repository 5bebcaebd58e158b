// Window data, text, relations, enabling and activation.
#include "user/wnd.h"

#include <algorithm>

namespace plat::ui {
namespace {

// The walk starts at h itself, so a window counts as lying within itself. It follows parents, not
// owners, and an unknown h gives false.
bool Within(HWND root, HWND h) {
    for (Window* w = Find(h); w; w = Find(w->parent))
        if (w->hwnd == root) return true;
    return false;
}

// Accepts null, so a caller can pass a lookup result straight in. Activate makes a weaker test: it
// lets hidden and minimised windows through.
bool CanActivate(const Window* w) {
    return w && IsTop(w) && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) &&
           !(w->style & WS_MINIMIZE);
}

} // namespace

// Makes h active and tells both sides, the old window first. st.active changes before any message
// goes out, so a handler that asks for h again returns at the guard without a second round.
void Activate(HWND h, int how) {
    State& st = WindowSystem();
    Window* w = Find(h);
    if (!w || !IsTop(w) || w->destroying || (w->style & WS_DISABLED) || st.active == h) return;
    HWND old = Find(st.active) ? st.active : nullptr;
    st.active = h;
    SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        // Looked up again because the WM_NCACTIVATE handler may have destroyed the old window. The
        // high word of wParam says whether the window is minimised.
        if (Window* o = Find(old))
            SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (o->style & WS_MINIMIZE) ? 1 : 0),
                        reinterpret_cast<LPARAM>(h));
    }
    // The old window's handlers may have activated another window or destroyed h. Going on would
    // tell h it is active after the state has moved elsewhere.
    if (st.active != h || !(w = Find(h))) return;
    // A focus already inside h stays. One left in another window is dropped before h hears of its
    // activation.
    if (st.focus && !Within(h, st.focus)) SetFocus(nullptr);
    SendMessage(h, WM_NCACTIVATE, TRUE, 0);
    if ((w = Find(h)))
        SendMessage(h, WM_ACTIVATE, MAKEWPARAM(WORD(how), (w->style & WS_MINIMIZE) ? 1 : 0),
                    reinterpret_cast<LPARAM>(old));
}

// Prefers the owner of the leaving window, then takes the first fit window from the top of the
// z-order. With A leaving, B disabled and C visible and enabled below them, B is passed over and C
// is activated.
void ActivateNextAfter(HWND leaving) {
    State& st = WindowSystem();
    Window* l = Find(leaving);
    HWND next = nullptr;
    if (l && CanActivate(Find(l->owner))) next = l->owner;
    if (!next)
        if (Window* desk = Find(st.desktop))
            for (HWND t : desk->children)
                if (t != leaving && !Within(leaving, t) && CanActivate(Find(t))) {
                    next = t;
                    break;
                }
    if (next) {
        Activate(next, WA_ACTIVE);
        return;
    }
    // With no successor the active window is cleared first, so handlers of the two messages
    // already see none active. lParam is 0 because there is no other window to name.
    HWND old = st.active;
    st.active = nullptr;
    if (Find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (Find(old)) SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
}

} // namespace plat::ui

using namespace plat::ui;

// Named fields have negative indices; any other index is a byte offset into the extra bytes. A
// result of 0 can mean an unknown handle, a bad offset or a stored zero.
LONG_PTR GetWindowLongPtr(HWND h, int index) {
    Window* w = Find(h);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(
            IsTop(w) ? w->owner : (w->parent == WindowSystem().message_root ? nullptr : w->parent));
    case GWLP_ID: return w->id;
    // Going through LONG sign-extends the style: WS_POPUP, 0x80000000, comes back negative where
    // LONG_PTR has 64 bits. Casting the result to DWORD gives the exact bits again.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->ex_style));
    case GWLP_USERDATA: return w->user_data;
    }
    // The sign is tested first because a negative index would wrap in the cast to size_t. With 16
    // extra bytes and an 8-byte LONG_PTR, offset 8 is the last accepted one.
    if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
    LONG_PTR v;
    memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
}

LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) {
    Window* w = Find(h);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtr(h, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored, so the window keeps one that can be called.
        if (value) w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
        if (IsTop(w)) w->owner = reinterpret_cast<HWND>(value);
        return old;
    case GWLP_ID: w->id = value; return old;
    case GWLP_USERDATA: w->user_data = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        WPARAM which = WPARAM(index);
        STYLESTRUCT ss{DWORD(old), DWORD(value)};
        // The handler may edit ss.styleNew, and the edited value is what gets stored and then
        // reported by WM_STYLECHANGED. It may also destroy the window, hence the new lookup.
        SendMessage(h, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
        if (!(w = Find(h))) return old;
        (index == GWL_STYLE ? w->style : w->ex_style) = ss.styleNew;
        GeometryChanged();
        SendMessage(h, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
        return old;
    }
    }
    if (index < 0 || size_t(index) + sizeof(LONG_PTR) > w->extra.size()) return 0;
    memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

// Offsets are handled here because only sizeof(LONG) bytes must fit: a window with 4 extra bytes
// can be read at offset 0, which a wider LONG_PTR read would refuse.
LONG GetWindowLong(HWND h, int index) {
    Window* w = Find(h);
    if (!w) return 0;
    if (index >= 0) {
        if (size_t(index) + sizeof(LONG) > w->extra.size()) return 0;
        LONG v;
        memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return LONG(GetWindowLongPtr(h, index));
}

LONG SetWindowLong(HWND h, int index, LONG value) {
    Window* w = Find(h);
    if (!w) return 0;
    if (index >= 0) {
        if (size_t(index) + sizeof(LONG) > w->extra.size()) return 0;
        LONG old;
        memcpy(&old, w->extra.data() + index, sizeof old);
        memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    // Values other than styles are sign-extended, so -1 stored as user data is read back by
    // GetWindowLongPtr as -1, not as 4294967295.
    LONG_PTR v = (index == GWL_STYLE || index == GWL_EXSTYLE) ? LONG_PTR(DWORD(value)) : LONG_PTR(value);
    return LONG(SetWindowLongPtr(h, index, v));
}

BOOL SetWindowText(HWND h, LPCSTR text) {
    return Find(h) && SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND h, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    // Terminated before the message is sent, so a handler that writes nothing leaves an empty
    // string.
    buf[0] = 0;
    return int(SendMessage(h, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND h) {
    return int(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
}

// The id field serves two purposes: a menu handle for a top-level window and a control id for a
// child. That is why GetDlgCtrlID answers 0 for top-level windows.
HMENU GetMenu(HWND h) {
    Window* w = Find(h);
    return w && IsTop(w) ? reinterpret_cast<HMENU>(w->id) : nullptr;
}

BOOL SetMenu(HWND h, HMENU menu) {
    Window* w = Find(h);
    if (!w || !IsTop(w)) return FALSE;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    return TRUE;
}

// Gives the owner for a popup and the parent for a child. A top-level window without WS_POPUP
// yields null even if it has an owner, which GetWindow with GW_OWNER still reports.
HWND GetParent(HWND h) {
    Window* w = Find(h);
    if (!w) return nullptr;
    if (IsTop(w)) return (w->style & WS_POPUP) ? w->owner : nullptr;
    if (w->style & WS_CHILD) return w->parent;
    return nullptr;
}

HWND GetAncestor(HWND h, UINT flags) {
    Window* w = Find(h);
    if (!w || h == WindowSystem().desktop) return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return TopLevel(w) ? TopLevel(w)->hwnd : nullptr;
    // Climbs from the top-level window through its owners. An owner handle that no longer resolves
    // ends the climb at the last live window.
    case GA_ROOTOWNER: {
        Window* t = TopLevel(w);
        while (t && Find(t->owner)) t = Find(t->owner);
        return t ? t->hwnd : nullptr;
    }
    }
    return nullptr;
}

// A window is not its own child, so callers that want to include the parent, such as the timer
// filter, compare the handles separately.
BOOL IsChild(HWND parent, HWND h) {
    Window* w = Find(h);
    if (!w || !Find(parent)) return FALSE;
    while (w && !IsTop(w) && (w->style & WS_CHILD)) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetWindow(HWND h, UINT cmd) {
    Window* w = Find(h);
    if (!w) return nullptr;
    // Answered before the parent is looked up, so it also works for a window that has none.
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return IsTop(w) ? w->owner : nullptr;
    if (cmd == GW_ENABLEDPOPUP) return nullptr;
    Window* p = Find(w->parent);
    if (!p) return nullptr;
    // Siblings are kept from top to bottom. In {A, B, C}, next after B is C, previous is A, and
    // next after C is null.
    auto& sib = p->children;
    auto it = std::find(sib.begin(), sib.end(), h);
    if (it == sib.end()) return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return it + 1 == sib.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == sib.begin() ? nullptr : *(it - 1);
    }
    return nullptr;
}

HWND GetTopWindow(HWND h) {
    if (!h) {
        EnsureRoots();
        h = WindowSystem().desktop;
    }
    return GetWindow(h, GW_CHILD);
}

HWND GetDesktopWindow() {
    EnsureRoots();
    return WindowSystem().desktop;
}

// Searches direct children only, from the top of the z-order, so the uppermost wins when ids
// repeat. Ids are compared as 32-bit values.
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    for (HWND c : d->children)
        if (Window* w = Find(c); w && LONG(w->id) == id) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND h) {
    Window* w = Find(h);
    return w && !IsTop(w) ? int(w->id) : 0;
}

BOOL EnableWindow(HWND h, BOOL enable) {
    State& st = WindowSystem();
    Window* w = Find(h);
    if (!w) return FALSE;
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing changes, so no WM_ENABLE is sent. The result is the former disabled state, not
    // success.
    if (bool(enable) == !was_disabled) return was_disabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // Focus and capture are given up even when a descendant holds them, and before WM_ENABLE
        // is sent.
        if (st.focus && Within(h, st.focus)) SetFocus(nullptr);
        if (st.capture && Within(h, st.capture)) ReleaseCapture();
    }
    SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND h) {
    Window* w = Find(h);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetActiveWindow() {
    return Find(WindowSystem().active) ? WindowSystem().active : nullptr;
}

// A child stands for its top-level window. The previously active window is returned even if
// Activate turns the request down.
HWND SetActiveWindow(HWND h) {
    HWND old = GetActiveWindow();
    Window* w = Find(h);
    if (!w) return nullptr;
    Window* top = TopLevel(w);
    if (top) Activate(top->hwnd, WA_ACTIVE);
    return old;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

// TRUE says that the handle is known, not that the window became active.
BOOL SetForegroundWindow(HWND h) {
    if (!Find(h)) return FALSE;
    SetActiveWindow(h);
    return TRUE;
}
