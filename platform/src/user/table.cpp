// The window table (generation-checked handles) and window geometry.
#include "user/wnd.h"

#include <algorithm>

namespace plat::ui {
namespace {

// Maps window handles to slots and works out from the parent chain where a window lies, which part
// of it shows and which window is under a point. Handles carry their slot's generation, so reusing
// a slot does not revive an old handle. Visible regions are relative to the top-level window's
// corner, which is its surface's origin, while hit testing uses screen coordinates. Client origins
// and visible regions are cached against the geometry counter in State, so a change to position,
// visibility or stacking must alter that counter or stale values are returned.
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

} // namespace

std::vector<WindowSlot> g_window_slots;

State& WindowSystem() {
    static State s;
    return s;
}

// Takes the most recently freed slot first and grows the table only when none is free. When the
// index bits are exhausted it returns null, and the window passed in is destroyed with the
// parameter.
HWND AddWindow(std::unique_ptr<Window> w) {
    auto& slots = g_window_slots;
    auto& free = FreeSlots();
    if (slots.empty()) slots.emplace_back(); // index 0 unused: no handle is null
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        if (slots.size() >= (1u << kWindowIndexBits)) return nullptr;
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    // Taken only after the table has grown: emplace_back may move the slots and would leave an
    // earlier reference dangling.
    WindowSlot& s = slots[index];
    HWND h = reinterpret_cast<HWND>(kWindowTag | (uintptr_t(s.generation) << kWindowIndexBits) | index);
    w->hwnd = h;
    s.w = std::move(w);
    return h;
}

void RemoveWindow(HWND h) {
    WindowSlot* s = SlotOf(h);
    if (!s) return;
    GeometryChanged();
    s->w.reset();
    // Generation and index share 40 bits of the handle. At the limit the count restarts at 1, not
    // 0.
    if (++s->generation >= (1u << (40 - kWindowIndexBits))) s->generation = 1;
    FreeSlots().push_back(uint32_t(reinterpret_cast<uintptr_t>(h) & ((1u << kWindowIndexBits) - 1)));
}

// Returns a copy in slot order, roots included, so the caller's loop survives changes to the
// table; a handle may still go stale meanwhile.
std::vector<HWND> AllWindows() {
    std::vector<HWND> out;
    for (auto& s : g_window_slots)
        if (s.w) out.push_back(s.w->hwnd);
    return out;
}

void EnsureRoots() {
    State& st = WindowSystem();
    // The desktop handle doubles as the mark that setup is done. The roots get no parent here, and
    // the upward walks below rely on that to know where to stop.
    if (st.desktop) return;
    ClaimUiThread();
    SIZE screen = Backend().ScreenSize();
    for (HWND* root : {&st.desktop, &st.message_root}) {
        auto w = std::make_unique<Window>();
        w->proc = DefWindowProc;
        w->style = root == &st.desktop ? WS_VISIBLE | WS_CLIPCHILDREN : 0;
        w->rect = w->client = RECT{0, 0, screen.cx, screen.cy};
        w->message_only = root == &st.message_root;
        *root = AddWindow(std::move(w));
        GeometryChanged();
    }
}

// Climbs to the enclosing top-level window. Returns null when the chain reaches a root or breaks
// off first, as it does for the roots themselves.
Window* TopLevel(Window* w) {
    while (w && !IsTop(w)) {
        Window* p = Find(w->parent);
        if (!p || p->hwnd == WindowSystem().desktop || p->hwnd == WindowSystem().message_root) return nullptr;
        w = p;
    }
    return w;
}

POINT ClientOrigin(const Window* w) {
    const uint64_t now = WindowSystem().geometry;
    if (w->origin_geometry == now) return w->origin;
    POINT p{w->client.left, w->client.top};
    // Client rectangles are relative to the parent's client area, so the offsets add up until a
    // root, which has no parent. A child client at (10, 20) in a top-level client at (104, 130)
    // starts at (114, 150).
    for (const Window* a = Find(w->parent); a && a->parent; a = Find(a->parent)) {
        p.x += a->client.left;
        p.y += a->client.top;
    }
    w->origin = p;
    w->origin_geometry = now;
    return p;
}

RECT ScreenRect(const Window* w) {
    POINT o{0, 0};
    // Under a root the rectangle is already in screen coordinates, so the offset stays zero.
    if (const Window* p = Find(w->parent); p && p->parent) o = ClientOrigin(p);
    return Offset(w->rect, o.x, o.y);
}

RECT ScreenClient(const Window* w) {
    POINT o{0, 0};
    if (const Window* p = Find(w->parent); p && p->parent) o = ClientOrigin(p);
    return Offset(w->client, o.x, o.y);
}

bool VisibleChain(const Window* w) {
    for (; w; w = Find(w->parent)) {
        if (!(w->style & WS_VISIBLE) || w->message_only) return false;
        // Minimizing counts only at the top-level window; a chain that ends before reaching one is
        // not visible.
        if (IsTop(w)) return !(w->style & WS_MINIMIZE);
    }
    return false;
}

Region CoverArea(const Window* w, POINT top_origin) {
    return CoverAreaAt(w, ScreenRect(w), top_origin);
}

Region CoverAreaAt(const Window* w, const RECT& r, POINT top_origin) {
    Region area(Offset(r, -top_origin.x, -top_origin.y));
    if (w->region) {
        // Works on a copy, because the window's own region must stay relative to the window's
        // corner. With r.left 120 and top_origin.x 100 the copy moves right by 20.
        Region shape = *w->region;
        shape.Offset(r.left - top_origin.x, r.top - top_origin.y);
        area = Region::Combine(area, shape, RGN_AND);
    }
    return area;
}

namespace {

// rgn (of w, in its surface) cut to what w's ancestors show, less the siblings above w and above each
// ancestor: those with WS_CLIPSIBLINGS only, or all of them.
// r (surface coordinates) cut to what w covers, given w's window rectangle on the screen: without a window
// region that is its rectangle, one cut.
Region CutToCover(const Window* w, const RECT& r, const RECT& screen_rect, POINT org) {
    if (w->region) return Region::Combine(Region(r), CoverAreaAt(w, screen_rect, org), RGN_AND);
    RECT shown{};
    Meet(&shown, r, Offset(screen_rect, -org.x, -org.y));
    return Region(shown);
}

Region WithinAncestors(Window* w, Window* top, POINT org, Region rgn, bool all_siblings) {
    // Needs a w whose chain reaches top, as TopLevel ensures, since parents are used unchecked.
    // The walk ends at top, so other top-level windows are not subtracted.
    for (Window* c = w; c != top;) {
        Window* p = Find(c->parent);
        // The siblings' rectangles are in p's client coordinates: one origin serves them all.
        const POINT po = p->parent ? ClientOrigin(p) : POINT{0, 0};
        if (all_siblings || (c->style & WS_CLIPSIBLINGS)) {
            // The region only shrinks in the loop below, so this box remains a valid outer bound
            // for skipping siblings that cannot touch it.
            const RECT box = rgn.Box();
            for (HWND sib : p->children) {
                // Children are listed front to back, so the siblings above c are those before it.
                if (sib == c->hwnd) break;
                Window* s = Find(sib);
                RECT meet{};
                if (!s || !(s->style & WS_VISIBLE)) continue;
                const RECT screen = Offset(s->rect, po.x, po.y);
                if (Meet(&meet, Offset(screen, -org.x, -org.y), box))
                    rgn = Region::Combine(rgn, CoverAreaAt(s, screen, org), RGN_DIFF);
            }
        }
        const RECT client = Offset(ScreenClient(p), -org.x, -org.y);
        rgn = Region::Combine(rgn, CutToCover(p, client, ScreenRect(p), org), RGN_AND);
        c = p;
    }
    // The last cut keeps the result within the surface's pixels, even if the window is larger.
    RECT bounds{0, 0, top->surface->width, top->surface->height};
    return Region::Combine(rgn, Region(bounds), RGN_AND);
}

Region ComputeVisibleRegion(Window* w, bool client_only) {
    Window* top = TopLevel(w);
    if (!top || !top->surface || !VisibleChain(w)) return Region();
    RECT tr = ScreenRect(top);
    POINT org{tr.left, tr.top};
    RECT own = client_only ? ScreenClient(w) : ScreenRect(w);
    Region rgn = CutToCover(w, Offset(own, -org.x, -org.y), ScreenRect(w), org);
    if (w->style & WS_CLIPCHILDREN) {
        // Children show only inside the client area: the frame under one that sticks out is the window's.
        const RECT client = Offset(ScreenClient(w), -org.x, -org.y);
        const POINT wo = ClientOrigin(w); // w has a parent: it stands in a top-level window
        for (HWND ch : w->children) {
            Window* c = Find(ch);
            RECT inside{};
            if (!c || !(c->style & WS_VISIBLE)) continue;
            const RECT screen = Offset(c->rect, wo.x, wo.y);
            if (!Meet(&inside, Offset(screen, -org.x, -org.y), client)) continue;
            rgn = Region::Combine(rgn, CutToCover(c, inside, screen, org), RGN_DIFF);
        }
    }
    return WithinAncestors(w, top, org, rgn, false);
}

} // namespace

Region VisibleRegion(Window* w, bool client_only) {
    // Windows ask for it again and again (erasing, painting, each context) while nothing moves.
    const uint64_t now = WindowSystem().geometry;
    // Whole-window and client-only regions have separate cache entries, indexed 0 and 1 by the
    // flag.
    if (w->visible_geometry[client_only] != now) {
        w->visible[client_only] = ComputeVisibleRegion(w, client_only);
        w->visible_geometry[client_only] = now;
    }
    return w->visible[client_only];
}

Region ShownArea(Window* w) {
    Window* top = TopLevel(w);
    if (!top || !top->surface || !VisibleChain(w)) return Region();
    RECT tr = ScreenRect(top);
    POINT org{tr.left, tr.top};
    // Unlike VisibleRegion, this subtracts all visible siblings above, whatever WS_CLIPSIBLINGS
    // says, leaves w's children in, and is not cached.
    return WithinAncestors(w, top, org, CoverArea(w, org), true);
}

bool InWindowArea(const Window* w, POINT pt) {
    RECT r = ScreenRect(w);
    if (!PtInRect(&r, pt)) return false;
    // The window region is relative to the window's corner: x = 130 in a window at 100 is tested
    // as 30.
    return !w->region || w->region->Contains(pt.x - r.left, pt.y - r.top);
}

namespace {

// Deepest window under pt below parent p (pt inside p's client area already checked).
HWND HitChildren(Window* p, POINT pt, bool skip_disabled, HWND exclude) {
    for (HWND ch : p->children) {
        Window* c = Find(ch);
        if (!c || ch == exclude || !(c->style & WS_VISIBLE) || !InWindowArea(c, pt)) continue;
        // A disabled child gives the hit to its parent and ends the search, so siblings beneath it
        // are not tried.
        if (skip_disabled && (c->style & WS_DISABLED)) return p->hwnd;
        RECT cr = ScreenClient(c);
        // A point on the child's frame, outside its client area, belongs to the child itself.
        if (PtInRect(&cr, pt))
            if (HWND deeper = HitChildren(c, pt, skip_disabled, exclude)) return deeper;
        return ch;
    }
    return nullptr;
}

} // namespace

HWND HitTestTree(POINT pt, bool skip_disabled, HWND exclude) {
    Window* desk = Find(WindowSystem().desktop);
    if (!desk) return nullptr;
    for (HWND th : desk->children) {
        Window* t = Find(th);
        // skip_disabled is not applied to top-level windows, so a disabled one can still be
        // returned.
        if (!t || th == exclude || !VisibleChain(t) || !InWindowArea(t, pt)) continue;
        RECT cr = ScreenClient(t);
        if (PtInRect(&cr, pt))
            if (HWND deeper = HitChildren(t, pt, skip_disabled, exclude)) return deeper;
        return th;
    }
    return nullptr;
}

RECT NcInsets(DWORD style, DWORD ex) {
    int f = 0;
    // The first matching frame style wins; their widths do not add up.
    if (style & WS_THICKFRAME)
        f = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME))
        f = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        f = GetSystemMetrics(SM_CXBORDER);
    RECT in{f, f, f, f};
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set. With a frame of 4, a
    // caption of 20 and a client edge of 2, the top inset is 26 and the others 6.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    int edge = (ex & WS_EX_CLIENTEDGE) ? 2 : (ex & WS_EX_STATICEDGE) ? 1 : 0;
    in.left += edge;
    in.top += edge;
    in.right += edge;
    in.bottom += edge;
    return in;
}

void FillSurface(Surface& s, const Region& rgn, uint32_t argb) {
    for (const RECT& r : rgn.Rects()) {
        // A rectangle left of the surface gives rr below l, for example l = 0 and rr = -10; the
        // max in the fill turns that into an empty range.
        int l = std::max(0, int(r.left)), rr = std::min(s.width, int(r.right));
        for (int y = std::max(0, int(r.top)); y < std::min(s.height, int(r.bottom)); ++y)
            std::fill(s.Row(y) + l, s.Row(y) + std::max(l, rr), argb);
    }
}

HRGN MakeRgn(const Region& r) {
    return reinterpret_cast<HRGN>(AddGdiObject(std::make_unique<RegionObject>(r)));
}

} // namespace plat::ui
