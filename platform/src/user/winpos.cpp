// Position, size, z-order and show state.
#include "user/wnd.h"

#include <algorithm>

namespace plat::ui {
namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

bool IsTopmost(HWND h) {
    Window* w = Find(h);
    return w && (w->ex_style & WS_EX_TOPMOST);
}

// Moves w within its siblings; true when its place changed.
bool Restack(Window* w, HWND after) {
    Window* p = Find(w->parent);
    if (!p) return false;
    auto& list = p->children;
    auto old_it = std::find(list.begin(), list.end(), w->hwnd);
    if (old_it == list.end()) return false;
    size_t old_index = size_t(old_it - list.begin());
    bool top = IsTop(w);
    // The topmost bit is settled before a place is chosen, because the branches below use it to
    // keep topmost windows ahead of the others. Only these two values of after change it.
    if (top && after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
    if (top && after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
    // Places are worked out in the list without w, so the final index compares directly with
    // old_index. In {A, B, C}, putting B after A searches {A, C}, inserts at index 1 again and
    // reports no change.
    list.erase(old_it);
    auto pos = list.begin();
    if (after == HWND_BOTTOM) {
        pos = list.end();
        if (top && (w->ex_style & WS_EX_TOPMOST))
            pos = std::find_if(list.begin(), list.end(), [](HWND s) { return !IsTopmost(s); });
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        // A window that is not topmost rises only to just below the topmost ones. In {T, A, B}
        // with T topmost, raising B gives {T, B, A}: index 2 becomes 1.
        if (top && !(w->ex_style & WS_EX_TOPMOST))
            pos = std::find_if(list.begin(), list.end(), [](HWND s) { return !IsTopmost(s); });
    } else {
        // If after is not a sibling, or is w itself, which has just been taken out, the search
        // fails and w goes back to its old place.
        auto it = std::find(list.begin(), list.end(), after);
        pos = it == list.end() ? list.begin() + std::ptrdiff_t(std::min(old_index, list.size())) : it + 1;
    }
    pos = list.insert(pos, w->hwnd);
    const bool changed = size_t(pos - list.begin()) != old_index;
    if (changed) GeometryChanged();
    return changed;
}

// The area w covers in its parent's client coordinates.
Region Covered(const Window* w) {
    Region area(w->rect);
    if (w->region) {
        // The window region is relative to the window's own top left corner. With the rectangle at
        // (30, 40), its point (5, 5) becomes (35, 45) before the region is cut to the rectangle.
        Region shape = *w->region;
        shape.Offset(w->rect.left, w->rect.top);
        area = Region::Combine(area, shape, RGN_AND);
    }
    return area;
}

// Asks the window for its client area. The caller must have stored the new w->rect first: it goes
// out as the first rectangle, and the handler's answer comes back in the same slot.
void NcCalc(HWND h, WINDOWPOS* wp, const RECT& old_rect, const RECT& old_client) {
    Window* w = Find(h);
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = w->rect;
    p.rgrc[1] = old_rect;
    p.rgrc[2] = old_client;
    p.lppos = wp;
    SendMessage(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!(w = Find(h))) return;
    // The client area within the window rectangle; a window without a frame has its rectangle as client
    // area, empty or not.
    const RECT& r = w->rect;
    RECT c = p.rgrc[0];
    // Left and top are limited first because they are the lower bounds for right and bottom. For a
    // window from 10 to 110, an answer of left 120 and right 90 becomes 110 and 110: empty, but
    // never inverted.
    c.left = std::clamp(c.left, r.left, r.right);
    c.top = std::clamp(c.top, r.top, r.bottom);
    c.right = std::clamp(c.right, c.left, r.right);
    c.bottom = std::clamp(c.bottom, c.top, r.bottom);
    w->client = c;
    GeometryChanged();
}

// Derives the native state from the style bits, so callers must update these first. Hidden
// outranks minimised, and minimised outranks maximised.
void ShowNative(Window* w) {
    if (!w->native) return;
    NativeShow s = !(w->style & WS_VISIBLE)   ? NativeShow::kHidden
                   : (w->style & WS_MINIMIZE) ? NativeShow::kMinimized
                   : (w->style & WS_MAXIMIZE) ? NativeShow::kMaximized
                                              : NativeShow::kNormal;
    Backend().ShowNativeWindow(w->hwnd, s);
}

// After a move by (dx, dy): what was shown moves along; the rest of what is shown now is painted.
void CopyShown(Window* w, const Region& old_shown, int dx, int dy) {
    // If columns 20 to 100 were shown and the window moves right by 30, the old pixels land on 50
    // to 130. With 30 to 130 now shown, 50 to 130 is copied and 30 to 50 is painted.
    Region now = ShownArea(w), kept = old_shown;
    kept.Offset(dx, dy);
    kept = Region::Combine(kept, now, RGN_AND);
    if (!kept.Empty()) CopyWithinSurface(TopLevel(w), kept, dx, dy);
    Region fresh = Region::Combine(now, kept, RGN_DIFF);
    if (fresh.Empty()) return;
    POINT o = SurfaceOrigin(w, true);
    // The frame is marked only if part of the fresh area lies outside the client area, so
    // uncovering client pixels alone does not repaint it.
    if (HasFrame(w) && !Region::Combine(fresh, SurfaceClient(w), RGN_DIFF).Empty()) MarkFrameDirty(w);
    fresh.Offset(-o.x, -o.y);
    InvalidateTree(w, fresh, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Applies a WINDOWPOS already accepted by WM_WINDOWPOSCHANGING; returns the flags of what happened.
UINT Apply(HWND h, WINDOWPOS& wp) {
    Window* w = Find(h);
    UINT flags = wp.flags;
    RECT old = w->rect, old_client = w->client;
    // Sizes are limited again because a WM_WINDOWPOSCHANGING handler may have written negative
    // ones after SetWindowPos limited them.
    RECT nr{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    // The position is settled before the size, since the SWP_NOSIZE branch measures from nr.left
    // and nr.top. With an old left of 10 and a requested 50, the rectangle shifts back by 40.
    if (flags & SWP_NOMOVE) nr = Offset(nr, old.left - nr.left, old.top - nr.top);
    if (flags & SWP_NOSIZE) {
        nr.right = nr.left + Width(old);
        nr.bottom = nr.top + Height(old);
    }
    bool moved = nr.left != old.left || nr.top != old.top;
    bool sized = Width(nr) != Width(old) || Height(nr) != Height(old);
    // A request that changes nothing gets its "no" flag added. SetWindowPos relies on this to
    // decide whether WM_WINDOWPOSCHANGED is due.
    if (!moved) flags |= SWP_NOMOVE;
    if (!sized) flags |= SWP_NOSIZE;
    bool was_visible = w->style & WS_VISIBLE;
    bool show = (flags & SWP_SHOWWINDOW) && !was_visible;
    bool hide = (flags & SWP_HIDEWINDOW) && was_visible;
    bool redraw = !(flags & SWP_NOREDRAW);
    bool top = IsTop(w);
    // A child moved as it is keeps what the screen shows of it: those pixels move along (unless told not
    // to copy them), and only what was not shown before is painted.
    bool copy = moved && !sized && !top && was_visible && !hide && redraw && !(flags & SWP_FRAMECHANGED) &&
                !(flags & SWP_NOCOPYBITS);
    // Must be taken before the z-order and the rectangle change, as it records what the screen
    // shows at the old place.
    Region old_shown = copy ? ShownArea(w) : Region();
    bool restacked = !(flags & SWP_NOZORDER) && Restack(w, wp.hwndInsertAfter);
    if (!restacked) flags |= SWP_NOZORDER;
    bool frame = flags & SWP_FRAMECHANGED;
    // What it covered is of use only where its parent is to paint what it uncovers.
    bool uncovers = redraw && !top && was_visible && (moved || sized || hide || restacked);
    Region old_area = uncovers ? Covered(w) : Region();
    // Stored before NcCalc runs, which reads the new rectangle from the window. A plain move sends
    // no WM_NCCALCSIZE: the client rectangle just shifts by the same distance.
    w->rect = nr;
    if (moved || sized) GeometryChanged();
    if (sized || frame)
        NcCalc(h, &wp, old, old_client);
    else if (moved)
        w->client = Offset(w->client, nr.left - old.left, nr.top - old.top);
    // The WM_NCCALCSIZE handler may have destroyed the window, so the old pointer cannot be used
    // further.
    if (!(w = Find(h))) return flags;
    if (sized || frame) {
        // What is to paint lies within the client area: a window made smaller keeps only that part.
        w->update =
            Region::Combine(w->update, Region(RECT{0, 0, Width(w->client), Height(w->client)}), RGN_AND);
        if (w->update.Empty()) w->erase = false;
    }
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    if (show || hide) GeometryChanged();
    if (top && sized) ResizeSurface(w);
    if (top && w->native) {
        // Moved before it is shown, so a native window appears at its new place at once.
        if (moved || sized) Backend().MoveNativeWindow(h, ScreenRect(w));
        if (show || hide) ShowNative(w);
        if (restacked) Backend().RaiseNativeWindow(h);
    }
    // A child narrowed from 0..100 to 0..60 leaves only 60..100 to its parent. After hiding or
    // restacking, the whole old area is passed on instead.
    if (uncovers) {
        // What the window no longer covers shows the parent and the siblings below.
        if (!hide && !restacked) old_area = Region::Combine(old_area, Covered(w), RGN_DIFF);
        InvalidateParentArea(w, old_area);
    }
    if (!redraw && !top && (moved || sized) && (w->style & WS_VISIBLE)) {
        // Placed without redrawing where its parent is still to paint: that part is to paint where the
        // window now stands, the window's own part included (a layout in WM_SIZE after a resize).
        Window* p = Find(w->parent);
        Region pending = p ? Region::Combine(p->update, Covered(w), RGN_AND) : Region();
        if (!pending.Empty())
            InvalidateTree(p, pending, RDW_INVALIDATE | RDW_ALLCHILDREN | (p->erase ? RDW_ERASE : 0));
    }
    bool client_changed = !EqualRect(&old_client, &w->client);
    // Moving or restacking counts only for children, so a top-level window that merely moves is
    // not repainted. The client test catches a WM_NCCALCSIZE answer that changed the client area
    // at an unchanged window size.
    bool whole = sized || show || client_changed || (!top && (moved || restacked));
    // Without SWP_NOREDRAW any visible change may paint. With it, a window just shown and a
    // resized top-level window are still invalidated.
    if (copy && (w->style & WS_VISIBLE)) {
        CopyShown(w, old_shown, nr.left - old.left, nr.top - old.top);
    } else if ((w->style & WS_VISIBLE) && (redraw || show || (top && sized))) {
        if (whole)
            InvalidateAll(w, true);
        else if (frame && HasFrame(w))
            MarkFrameDirty(w); // the frame only
    }
    return flags;
}

bool Within(HWND root, HWND h) {
    for (Window* w = Find(h); w; w = Find(w->parent))
        if (w->hwnd == root) return true;
    return false;
}

// Runs once h has lost WS_VISIBLE. The focus is read after the activation, which may already have
// moved it; only a focus still inside h is cleared.
void AfterHide(HWND h) {
    State& st = WindowSystem();
    if (st.active && Within(h, st.active)) ActivateNextAfter(h);
    if (st.focus && Within(h, st.focus)) SetFocus(nullptr);
}

bool Maximize(HWND h, bool activate);
bool Minimize(HWND h, bool activate_next);
bool Restore(HWND h, bool activate);

// Shows the window without touching a minimised or maximised state and returns whether it was
// visible before. The handle must be valid on entry; the WM_SHOWWINDOW handler may end its life.
bool ShowPlain(HWND h, bool activate) {
    Window* w = Find(h);
    bool was = w->style & WS_VISIBLE;
    if (!was) {
        SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
        if (!Find(h)) return false;
    }
    UINT f = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (was ? 0 : SWP_SHOWWINDOW);
    if (!activate || !IsTop(Find(h))) f |= SWP_NOACTIVATE;
    // Already visible and not to be activated: nothing is left to do. A visible window that is to
    // be activated goes on, since SetWindowPos does the activating.
    if (was && (f & SWP_NOACTIVATE)) return was;
    SetWindowPos(h, nullptr, 0, 0, 0, 0, f);
    return was;
}

bool Maximize(HWND h, bool activate) {
    Window* w = Find(h);
    if (!IsTop(w)) return ShowPlain(h, activate);
    bool was = w->style & WS_VISIBLE;
    // Saved only when neither bit is set, so maximising a window that is already maximised does
    // not replace the rectangle Restore goes back to.
    if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->normal_rect = w->rect;
    MINMAXINFO mmi{};
    FillMinMax(h, &mmi);
    if (!(w = Find(h))) return was;
    if (!was) SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Find(h))) return was;
    // Set before SetWindowPos, because DefWindowPosChanging leaves a maximised window's size
    // alone. Otherwise the tracking limits would be applied to the maximised size.
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    GeometryChanged();
    w->restore_maximized = false;
    SetWindowPos(h, nullptr, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
    // Apply updates the native state only when visibility changes, so a window that was already
    // visible needs this call to become maximised natively.
    if ((w = Find(h))) ShowNative(w);
    return was;
}

// Changes the style bits and leaves the rectangle as it is. No SetWindowPos is involved, so the
// native state and WM_SIZE are dealt with here.
bool Minimize(HWND h, bool activate_next) {
    Window* w = Find(h);
    if (!IsTop(w)) return ShowPlain(h, false);
    bool was = w->style & WS_VISIBLE;
    if (w->style & WS_MINIMIZE) return was;
    if (!(w->style & WS_MAXIMIZE)) w->normal_rect = w->rect;
    w->restore_maximized = w->style & WS_MAXIMIZE;
    if (!was) SendMessage(h, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Find(h))) return was;
    w->style = (w->style | WS_MINIMIZE | WS_VISIBLE) & ~WS_MAXIMIZE;
    GeometryChanged();
    ShowNative(w);
    // By now h carries WS_MINIMIZE, which CanActivate rejects, so the search cannot settle on it
    // again.
    if (activate_next && WindowSystem().active == h) ActivateNextAfter(h);
    SendMessage(h, WM_SIZE, SIZE_MINIMIZED, 0);
    return was;
}

bool Restore(HWND h, bool activate) {
    Window* w = Find(h);
    if (!IsTop(w) || !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) return ShowPlain(h, activate);
    bool was = w->style & WS_VISIBLE;
    if (w->style & WS_MINIMIZE) {
        w->style &= ~WS_MINIMIZE;
        GeometryChanged();
        if (w->restore_maximized) return Maximize(h, activate);
        w->style |= WS_VISIBLE;
        GeometryChanged();
        ShowNative(w);
        InvalidateAll(w, true);
        // This path never calls SetWindowPos, so the window has to be told its size and position
        // directly.
        SendSizeMove(h);
        if (activate) Activate(h, WA_ACTIVE);
        return was;
    }
    // Cleared before SetWindowPos, so the frame is computed for a normal window and
    // DefWindowPosChanging applies the size limits again.
    w->style &= ~WS_MAXIMIZE;
    RECT r = w->normal_rect;
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE));
    if ((w = Find(h))) ShowNative(w);
    return was;
}

} // namespace

// The surface spans the whole window rectangle, frame included. After a resize all of it is dirty;
// a window without a surface only reports the geometry change.
void ResizeSurface(Window* w) {
    GeometryChanged();
    if (w->surface) {
        w->surface->Resize(Width(w->rect), Height(w->rect));
        w->dirty = RECT{0, 0, w->surface->width, w->surface->height};
    }
}

void SendSizeMove(HWND h) {
    Window* w = Find(h);
    if (!w) return;
    WPARAM type = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                             : SIZE_RESTORED;
    LPARAM size = MAKELPARAM(WORD(Width(w->client)), WORD(Height(w->client)));
    // Each coordinate keeps its low 16 bits: a left of -8 travels as 0xFFF8, which the receiver
    // must read back as a signed value.
    LPARAM pos = MAKELPARAM(WORD(SHORT(w->client.left)), WORD(SHORT(w->client.top)));
    SendMessage(h, WM_SIZE, type, size);
    if (Find(h)) SendMessage(h, WM_MOVE, 0, pos);
}

void FillMinMax(HWND h, MINMAXINFO* mmi) {
    Window* w = Find(h);
    if (!w) return;
    SIZE screen = Backend().ScreenSize();
    // The caption is left out of the style so that only the border counts. With a 1920 by 1080
    // screen and a border of 4, the maximised window is 1928 by 1088 at (-4, -4), its border just
    // off the screen.
    RECT in = NcInsets(w->style & ~WS_CAPTION, 0);
    int border = (w->style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) ? int(in.left) : 0;
    mmi->ptMaxSize = POINT{screen.cx + 2 * border, screen.cy + 2 * border};
    mmi->ptMaxPosition = POINT{-border, -border};
    mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // Sent last, so the window can override the defaults. It may also be destroyed here, so
    // callers have to look it up again before using it.
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

LRESULT DefWindowPosChanging(HWND h, WINDOWPOS* wp) {
    Window* w = Find(h);
    if (!w || !wp || (wp->flags & SWP_NOSIZE) || !IsTop(w) || (w->style & (WS_MAXIMIZE | WS_MINIMIZE)))
        return 0;
    // A popup without a sizing frame may take any size; the tracking limits are not applied to it.
    if (!(w->style & WS_THICKFRAME) && (w->style & WS_POPUP)) return 0;
    MINMAXINFO mmi{};
    FillMinMax(h, &mmi);
    // The upper bound is raised to the lower one because std::clamp needs them in order. If a
    // handler sets a minimum of 500 and a maximum of 300, the width becomes 500.
    wp->cx = std::clamp(wp->cx, int(mmi.ptMinTrackSize.x),
                        std::max(int(mmi.ptMinTrackSize.x), int(mmi.ptMaxTrackSize.x)));
    wp->cy = std::clamp(wp->cy, int(mmi.ptMinTrackSize.y),
                        std::max(int(mmi.ptMinTrackSize.y), int(mmi.ptMaxTrackSize.y)));
    return 0;
}

// Returns whether the window was visible before, not whether the command worked. The caller must
// have checked the handle.
bool ApplyShow(HWND h, int cmd) {
    Window* w = Find(h);
    bool was = w->style & WS_VISIBLE;
    switch (cmd) {
    case SW_HIDE:
        if (!was) return false;
        SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
        if (!Find(h)) return was;
        // Hiding goes through SetWindowPos, so the area below is repainted and active window and
        // focus are passed on by AfterHide.
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return was;
    case SW_SHOWMINIMIZED: Minimize(h, false); return was;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: Minimize(h, true); return was;
    case SW_SHOWMAXIMIZED: Maximize(h, true); return was;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT: Restore(h, true); return was;
    // Brings a minimised or maximised window back to normal without activating it, whereas
    // SW_SHOWNA leaves that state alone.
    case SW_SHOWNOACTIVATE:
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
            Restore(h, false);
        else
            ShowPlain(h, false);
        return was;
    case SW_SHOWNA: ShowPlain(h, false); return was;
    default: ShowPlain(h, true); return was;
    }
}

} // namespace plat::ui

using namespace plat::ui;

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Find(h);
    if (!w || h == WindowSystem().desktop || w->message_only) return FALSE;
    WINDOWPOS wp{h, after, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    // Fields the caller asked to ignore are filled with the current values, so the
    // WM_WINDOWPOSCHANGING handler sees the real rectangle and not stray arguments.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = Width(w->rect);
        wp.cy = Height(w->rect);
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = Find(h))) return FALSE;
    }
    bool was_visible = w->style & WS_VISIBLE;
    UINT done = Apply(h, wp);
    if (!(w = Find(h))) return TRUE;
    bool hidden = was_visible && !(w->style & WS_VISIBLE);
    // Activation is the default: any call on a visible top-level window activates it, even if
    // nothing moved, unless SWP_NOACTIVATE is set. The flags tested are those left by the
    // WM_WINDOWPOSCHANGING handler.
    if (IsTop(w) && (w->style & WS_VISIBLE) && !(done & SWP_NOACTIVATE)) Activate(h, WA_ACTIVE);
    if (hidden) AfterHide(h);
    constexpr UINT kNothing = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    // A move to the place where the window already stands comes back with all three "no" flags, so
    // WM_WINDOWPOSCHANGED is not sent.
    bool changed = (done & kNothing) != kNothing || (done & SWP_FRAMECHANGED) ||
                   (was_visible != bool(w->style & WS_VISIBLE));
    if (!changed) return TRUE;
    // The handler gets what really happened: the adjusted flags and the final rectangle, which
    // later handlers may have changed from the request.
    wp.flags = done;
    wp.x = w->rect.left;
    wp.y = w->rect.top;
    wp.cx = Width(w->rect);
    wp.cy = Height(w->rect);
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(h, nullptr, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is left out, so a visible top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND h) {
    return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND h, int cmd) {
    Window* w = Find(h);
    if (!w || h == WindowSystem().desktop || w->message_only) return FALSE;
    return ApplyShow(h, cmd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND h) {
    Window* w = Find(h);
    if (!w) return FALSE;
    // A window counts as visible only if each ancestor below the root is too. The root, which has
    // no parent, ends the loop without its own style being tested.
    for (; w && w->parent; w = Find(w->parent))
        if (!(w->style & WS_VISIBLE) || w->message_only) return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND h) {
    Window* w = Find(h);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
    Window* w = Find(h);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* wp) {
    Window* w = Find(h);
    if (!w || !wp) return FALSE;
    wp->flags = 0;
    wp->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                  : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                  : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                             : SW_HIDE;
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    // While minimised or maximised, w->rect is not the normal place, so the saved rectangle is
    // reported.
    wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normal_rect : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND h, const WINDOWPLACEMENT* wp) {
    Window* w = Find(h);
    if (!w || !wp) return FALSE;
    RECT r = wp->rcNormalPosition;
    // Recorded even while the window is minimised or maximised. It is not moved then; the
    // rectangle waits for Restore.
    w->normal_rect = r;
    bool plain = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
    if (plain)
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Find(h)) return FALSE;
    UINT cmd = wp->showCmd;
    // Stops here because ShowWindow with SW_SHOWNORMAL would activate a window that is already
    // shown normally.
    if (cmd == SW_SHOWNORMAL && plain && (Find(h)->style & WS_VISIBLE)) return TRUE;
    ShowWindow(h, int(cmd));
    return TRUE;
}

BOOL GetWindowRect(HWND h, LPRECT rect) {
    Window* w = Find(h);
    if (!w || !rect) return FALSE;
    *rect = ScreenRect(w);
    return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT rect) {
    Window* w = Find(h);
    if (!w || !rect) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT pt) {
    Window* w = Find(h);
    if (!w || !pt) return FALSE;
    POINT o = ClientOrigin(w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT pt) {
    Window* w = Find(h);
    if (!w || !pt) return FALSE;
    POINT o = ClientOrigin(w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null, unknown or desktop handle stands for screen coordinates. From a client origin of (100,
// 50) to one of (30, 20) the offset is (70, 30), so (5, 5) becomes (75, 35).
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (Window* f = Find(from); f && from != WindowSystem().desktop) a = ClientOrigin(f);
    if (Window* t = Find(to); t && to != WindowSystem().desktop) b = ClientOrigin(t);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; pts && i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    // The offset is returned with x in the low and y in the high 16 bits, also when pts is null.
    return MAKELONG(WORD(SHORT(dx)), WORD(SHORT(dy)));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD ex_style) {
    if (!rect) return FALSE;
    RECT in = NcInsets(style, ex_style);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

int SetWindowRgn(HWND h, HRGN rgn, BOOL redraw) {
    Window* w = Find(h);
    if (!w) return 0;
    plat::Region* r = rgn ? plat::FindRegion(rgn) : nullptr;
    if (rgn && !r) return 0;
    RECT old = w->rect;
    if (r) {
        w->region = *r;
        // On success the window keeps a copy and the handle is used up, so the caller must not use
        // it again. When 0 is returned, the handle still belongs to the caller.
        DeleteObject(rgn);
    } else {
        w->region.reset();
    }
    GeometryChanged();
    if (redraw && (w->style & WS_VISIBLE)) {
        // A new shape may leave parts of a child's rectangle uncovered, so the parent has to paint
        // there too.
        if (!IsTop(w)) InvalidateParentArea(w, plat::Region(old));
        InvalidateAll(w, true);
    }
    return 1;
}

int GetWindowRgn(HWND h, HRGN out) {
    Window* w = Find(h);
    plat::Region* dst = plat::FindRegion(out);
    if (!w || !w->region || !dst) return ERROR;
    *dst = *w->region;
    return dst->Kind();
}
