// Creating and destroying windows.
#include "user/wnd.h"

#include <algorithm>

namespace plat::ui {
namespace {

// The front of children is the top of the z-order. A top-level window goes in front of its
// siblings but behind the leading topmost ones, unless it is topmost itself: with T1 and T2
// topmost, T1 T2 A becomes T1 T2 w A.
void LinkIntoParent(Window* w) {
    GeometryChanged();
    Window* p = Find(w->parent);
    if (!p) return;
    if (!IsTop(w)) {
        p->children.push_back(w->hwnd); // new child windows go to the bottom of the z-order
        return;
    }
    auto pos = p->children.begin();
    if (!(w->ex_style & WS_EX_TOPMOST))
        while (pos != p->children.end() && Find(*pos) && (Find(*pos)->ex_style & WS_EX_TOPMOST)) ++pos;
    p->children.insert(pos, w->hwnd);
}

void UnlinkFromParent(Window* w) {
    GeometryChanged();
    if (Window* p = Find(w->parent)) std::erase(p->children, w->hwnd);
}

// Default position and size of an overlapped window given CW_USEDEFAULT.
void DefaultPlacement(bool overlapped, int& x, int& y, int& cx, int& cy) {
    SIZE screen = Backend().ScreenSize();
    // A default x or cx decides for its partner too: the y or cy passed with it is ignored. On a
    // 1920 by 1080 screen an overlapped window gets 1440 by 810.
    if (x == CW_USEDEFAULT) x = y = overlapped ? 26 : 0;
    if (cx == CW_USEDEFAULT) {
        cx = overlapped ? screen.cx * 3 / 4 : 0;
        cy = overlapped ? screen.cy * 3 / 4 : 0;
    }
}

void ClampToTrackSize(HWND h, CREATESTRUCT& cs) {
    MINMAXINFO mmi{};
    FillMinMax(h, &mmi);
    // std::clamp requires low <= high, so the upper bound is raised to the minimum: min 112, max
    // 100 and cx 50 give 112. Both cs and the window's rectangles take the result, so the creation
    // messages carry the size in use.
    cs.cx = std::clamp(cs.cx, int(mmi.ptMinTrackSize.x),
                       std::max(int(mmi.ptMinTrackSize.x), int(mmi.ptMaxTrackSize.x)));
    cs.cy = std::clamp(cs.cy, int(mmi.ptMinTrackSize.y),
                       std::max(int(mmi.ptMinTrackSize.y), int(mmi.ptMaxTrackSize.y)));
    if (Window* w = Find(h)) w->rect = w->client = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    GeometryChanged();
}

void ComputeClient(HWND h) {
    Window* w = Find(h);
    if (!w) return;
    NCCALCSIZE_PARAMS p{};
    WINDOWPOS wp{h,
                 nullptr,
                 int(w->rect.left),
                 int(w->rect.top),
                 int(w->rect.right - w->rect.left),
                 int(w->rect.bottom - w->rect.top),
                 0};
    p.rgrc[0] = p.rgrc[1] = w->rect;
    p.rgrc[2] = w->client;
    p.lppos = &wp;
    SendMessage(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!(w = Find(h))) return;
    RECT c = p.rgrc[0];
    // The handler may return any rectangle. An inverted one is collapsed, the rest is cut to the
    // window, and an empty result keeps its corner: 14,40,106,30 in a window 10,10,110,60 ends as
    // 14,40,14,40.
    c.right = std::max(c.left, c.right);
    c.bottom = std::max(c.top, c.bottom);
    IntersectRect(&w->client, &c, &w->rect);
    if (IsRectEmpty(&w->client)) w->client = RECT{c.left, c.top, c.left, c.top};
    GeometryChanged();
}

// Undoes a creation refused by the hook, WM_NCCREATE or WM_CREATE.
void Abandon(HWND h, bool send_destroy) {
    // After WM_CREATE has been sent, the full teardown runs. Before that, the window gets
    // WM_NCDESTROY without WM_DESTROY, and the link and class count made by CreateWindowEx are
    // taken back here.
    if (send_destroy)
        DestroyWindow(h);
    else if (Window* w = Find(h)) {
        SendMessage(h, WM_NCDESTROY, 0, 0);
        if ((w = Find(h))) {
            UnlinkFromParent(w);
            if (w->cls) --w->cls->windows;
            RemoveWindow(h);
        }
    }
}

// Marks the whole subtree before its destroy messages go out, so a handler that calls
// DestroyWindow on one of these windows gets TRUE at once instead of starting a second teardown.
void MarkDestroying(Window* w) {
    w->destroying = true;
    for (HWND c : w->children)
        if (Window* cw = Find(c)) MarkDestroying(cw);
}

// Climbs from h through its parents; root counts as inside its own tree, and an unknown h gives
// false.
bool InTree(HWND root, HWND h) {
    for (Window* w = Find(h); w; w = Find(w->parent))
        if (w->hwnd == root) return true;
    return false;
}

void SendDestroy(HWND h) {
    SendMessage(h, WM_DESTROY, 0, 0);
    Window* w = Find(h);
    if (!w) return;
    // A copy, because handlers may change the child list during the walk.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) SendDestroy(c);
}

// Children go before their parent. For A with child B, SendDestroy sends WM_DESTROY to A then B,
// and this sends WM_NCDESTROY to B then A. RemoveWindow comes last, as w is needed until then.
void Free(HWND h) {
    Window* w = Find(h);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) Free(c);
    SendMessage(h, WM_NCDESTROY, 0, 0);
    if (!(w = Find(h))) return;
    State& st = WindowSystem();
    // DestroyWindow has already moved focus and activation away, but handlers run since then may
    // have set them to h again.
    if (st.focus == h) st.focus = nullptr;
    if (st.active == h) st.active = nullptr;
    ForgetWindowInput(h);
    KillWindowTimers(h);
    ReleaseWindowDcs(h);
    if (w->native) Backend().DestroyNativeWindow(h);
    UnlinkFromParent(w);
    if (w->cls) --w->cls->windows;
    RemoveWindow(h);
}

} // namespace

NativeWindowInfo NativeInfo(const Window* w) {
    return NativeWindowInfo{w->hwnd, ScreenRect(w), w->style, w->ex_style, w->owner, Cp936ToUtf8(w->text)};
}

} // namespace plat::ui

using namespace plat::ui;

// Runs the hook and the creation messages in a fixed order, each able to refuse the window. Any of
// them may also destroy it, so the code holds on to the handle and looks the pointer up again
// after calls out.
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    EnsureRoots();
    State& st = WindowSystem();
    WndClass* cls = FindClass(class_name, instance);
    if (!cls) return nullptr;
    auto w = std::make_unique<Window>();
    bool child = style & WS_CHILD;
    if (parent == HWND_MESSAGE) {
        w->parent = st.message_root;
        w->message_only = true;
        child = false;
    } else if (child) {
        if (!Find(parent)) return nullptr;
        w->parent = parent;
    } else {
        w->parent = st.desktop;
        // An owner is a top-level window: given a child control here, its top-level ancestor is
        // used.
        if (Window* o = Find(parent); o && parent != st.desktop)
            w->owner = TopLevel(o) ? TopLevel(o)->hwnd : nullptr;
        if (!(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }
    bool overlapped = !child && !(style & WS_POPUP) && !w->message_only;
    DefaultPlacement(overlapped, x, y, cx, cy);
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    w->cls = cls;
    w->proc = cls->proc;
    // The window stays hidden and in normal state while its handlers run; the local style keeps
    // the removed bits for the ShowWindow choice at the end.
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    w->ex_style = ex_style;
    w->rect = w->client = RECT{x, y, x + cx, y + cy};
    w->normal_rect = w->rect;
    w->id = reinterpret_cast<LONG_PTR>(menu);
    w->instance = instance;
    w->extra.assign(size_t(cls->wnd_extra), 0);
    bool top = !child && !w->message_only;
    if (top) w->surface = std::make_unique<plat::Surface>();
    HWND h = AddWindow(std::move(w));
    if (!h) return nullptr;
    GeometryChanged();
    Window* win = Find(h);
    // Balanced by the decrement in Abandon or Free.
    ++cls->windows;
    LinkIntoParent(win);
    if (top) ResizeSurface(win);

    CREATESTRUCT cs{param, instance, menu,        parent,      cy,         cx,
                    y,     x,        LONG(style), window_name, class_name, ex_style};
    CBT_CREATEWND cbt{&cs, HWND_TOP};
    if (CallCbtHook(HCBT_CREATEWND, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&cbt)) != 0) {
        Abandon(h, false);
        return nullptr;
    }
    if (overlapped || (top && (style & WS_THICKFRAME))) {
        ClampToTrackSize(h, cs);
        if ((win = Find(h))) ResizeSurface(win);
    }
    if (!Find(h) || !SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        Abandon(h, false);
        return nullptr;
    }
    ComputeClient(h);
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !Find(h)) {
        Abandon(h, true);
        return nullptr;
    }
    SendSizeMove(h);
    win = Find(h);
    if (!win) return nullptr;
    // The native window comes only after WM_CREATE succeeds. Until then native is unset, so
    // undoing a refused creation asks nothing of the back-end.
    if (top) {
        Backend().CreateNativeWindow(NativeInfo(win));
        win->native = true;
    }
    if (style & WS_MAXIMIZE)
        ShowWindow(h, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE)
        ShowWindow(h, SW_SHOWMINIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(h, SW_SHOW);
    return Find(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND h) {
    State& st = WindowSystem();
    Window* w = Find(h);
    if (!w || h == st.desktop || h == st.message_root) return FALSE;
    if (w->destroying) return TRUE;
    // The hook can veto only here, before anything has changed.
    if (CallCbtHook(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(h), 0) != 0) return FALSE;
    if (!(w = Find(h))) return TRUE;
    if (w->style & WS_VISIBLE)
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = Find(h))) return TRUE;
    MarkDestroying(w);
    if (IsTop(w)) {
        // Owned windows go first. The list is a snapshot and one destruction may take others with
        // it, so each handle is looked up again.
        for (HWND o : AllWindows()) {
            Window* ow = Find(o);
            if (ow && ow->owner == h && IsTop(ow)) DestroyWindow(o);
        }
    }
    if (st.active && InTree(h, st.active)) ActivateNextAfter(h);
    if (st.focus && InTree(h, st.focus)) SetFocus(nullptr);
    if (st.capture && InTree(h, st.capture)) ReleaseCapture();
    SendDestroy(h);
    Free(h);
    return TRUE;
}

BOOL IsWindow(HWND h) {
    Window* w = Find(h);
    return w && h != WindowSystem().message_root ? TRUE : FALSE;
}

// Returns the former parent, or null both on failure and when the window stood on the desktop.
HWND SetParent(HWND h, HWND parent) {
    State& st = WindowSystem();
    Window* w = Find(h);
    if (!w || h == st.desktop) return nullptr;
    if (!parent) parent = st.desktop;
    Window* p = Find(parent);
    // Refuses the window itself or a descendant as parent; the resulting cycle would keep InTree
    // climbing forever.
    if (!p || InTree(h, parent)) return nullptr;
    HWND old = w->parent == st.desktop ? nullptr : w->parent;
    bool visible = w->style & WS_VISIBLE;
    if (visible) ShowWindow(h, SW_HIDE);
    if (!(w = Find(h))) return nullptr;
    UnlinkFromParent(w);
    // Taken before parent is overwritten, to compare with the state after it.
    bool was_top = IsTop(w);
    w->parent = parent;
    LinkIntoParent(w);
    bool top = IsTop(w);
    if (top && !was_top) {
        w->surface = std::make_unique<plat::Surface>();
        ResizeSurface(w);
        Backend().CreateNativeWindow(NativeInfo(w));
        w->native = true;
    } else if (!top && was_top) {
        // The window's contexts are released before the surface they draw on is freed.
        ReleaseWindowDcs(h);
        if (w->native) Backend().DestroyNativeWindow(h);
        w->native = false;
        w->surface.reset();
    }
    if (visible) ShowWindow(h, SW_SHOWNA);
    return old;
}
