// Invalidation and painting. Windows paint in place into their top-level surface: a window's context is
// clipped to what of it is visible (parent client areas, window regions, siblings above it with
// WS_CLIPSIBLINGS, children with WS_CLIPCHILDREN), and for painting to its update region as well.
#include "gdi/dc.h"
#include "platform/gdi.h"
#include "user/wnd.h"

#include <algorithm>

namespace plat::ui {

// Origin of w's client area (or whole window) in its top-level surface.
POINT SurfaceOrigin(Window* w, bool client_only) {
    Window* top = TopLevel(w);
    RECT tr = ScreenRect(top);
    // Both points are in screen coordinates, so subtracting the top-level corner gives a surface
    // position: a client area at (130,150) in a window at (100,100) starts at (30,50).
    POINT p = client_only ? ClientOrigin(w) : POINT{ScreenRect(w).left, ScreenRect(w).top};
    return POINT{p.x - tr.left, p.y - tr.top};
}

Region SurfaceClient(Window* w) {
    POINT o = SurfaceOrigin(w, true);
    return Region(
        RECT{o.x, o.y, o.x + (w->client.right - w->client.left), o.y + (w->client.bottom - w->client.top)});
}

namespace {

// The result is in client coordinates, so it starts at 0,0: a client of (12,12)-(108,58) gives
// (0,0)-(96,46). InvalidateTree intersects with it, which keeps newly added update regions inside
// the client area.
Region ClientArea(const Window* w) {
    return Region(RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top});
}

// What w's visible children cover, in its client coordinates.
Region ChildrenCover(const Window* w) {
    Region all;
    for (HWND ch : w->children) {
        const Window* c = Find(ch);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        Region area(c->rect);
        if (c->region) {
            Region shape = *c->region;
            shape.Offset(c->rect.left, c->rect.top);
            area = Region::Combine(area, shape, RGN_AND);
        }
        all = Region::Combine(all, area, RGN_OR);
    }
    return all;
}

// Whether the children's rectangles together are at least as large as w's update region: a region larger
// than all of them cannot lie under them (most paints are known to be needed without their cover).
bool UnderChildrenOnly(const Window* w) {
    int64_t children = 0;
    for (HWND ch : w->children)
        if (const Window* c = Find(ch); c && (c->style & WS_VISIBLE))
            children += int64_t(std::max(0, c->rect.right - c->rect.left)) *
                        std::max(0, c->rect.bottom - c->rect.top);
    return children >= w->update.Area();
}

// A window that clips its children has nothing to paint where they stand: an update region they cover
// whole is dropped without a paint. (Only when a paint is looked for: a child placed meanwhile without
// redrawing takes its part of the region first.)
bool NeedsPaint(Window* w) {
    if (w->nc_dirty || w->internal_paint) return true;
    if (w->update.Empty()) return false;
    if (!(w->style & WS_CLIPCHILDREN) || !UnderChildrenOnly(w) ||
        !Region::Combine(w->update, ChildrenCover(w), RGN_DIFF).Empty())
        return true;
    w->update = Region();
    w->erase = false;
    return false;
}

// A 1x1 surface, created on first use, backs contexts that have no window surface, so
// CreateSurfaceDC still gets a real target.
Surface* ScreenSurface() {
    State& st = WindowSystem();
    if (!st.screen_surface) {
        st.screen_surface = std::make_unique<Surface>();
        st.screen_surface->Resize(1, 1);
    }
    return st.screen_surface.get();
}

HDC MakeDc(Window* w, bool client_only, const Region* limit) {
    Window* top = TopLevel(w);
    if (!top || !top->surface) {
        // A window with nowhere to draw (message-only) still gets a context; it draws nothing.
        HDC dc = CreateSurfaceDC(ScreenSurface(), POINT{0, 0}, Region());
        if (dc) WindowSystem().dcs[dc] = State::Dc{w->hwnd, Region()};
        return dc;
    }
    Region clip = VisibleRegion(w, client_only);
    if (limit) clip = Region::Combine(clip, *limit, RGN_AND);
    RECT box = clip.Box();
    MarkDirty(top, box);
    POINT origin = SurfaceOrigin(w, client_only);
    HDC dc = CreateSurfaceDC(top->surface.get(), origin, clip);
    if (dc) {
        clip.Offset(-origin.x, -origin.y);
        WindowSystem().dcs[dc] = State::Dc{w->hwnd, std::move(clip), box, WindowSystem().geometry};
    }
    return dc;
}

// Update region of w moved into its surface's coordinates.
Region UpdateInSurface(Window* w) {
    Region u = w->update;
    POINT o = SurfaceOrigin(w, true);
    u.Offset(o.x, o.y);
    return u;
}

// The union of rectangles, merged pairwise.
Region RegionOf(std::vector<RECT> rects) {
    std::vector<Region> parts;
    parts.reserve(rects.size());
    for (const RECT& r : rects) parts.emplace_back(r);
    for (size_t step = 1; step < parts.size(); step *= 2)
        for (size_t i = 0; i + step < parts.size(); i += 2 * step)
            parts[i] = Region::Combine(parts[i], parts[i + step], RGN_OR);
    return parts.empty() ? Region() : parts[0];
}

// The windows drawing on w's context may have covered: its children (inside its client area) and the
// siblings above it and above each ancestor. (Clipping styles do not rule one out: a window moved while the
// context was held stands where the drawing went.)
// With `clipped_out`, the windows the context's clip left out are skipped: nothing has moved since it was
// made, so no drawing reached them.
template <class F> void ForEachOverdrawable(Window* w, Window* top, bool clipped_out, F&& f) {
    // Each list is of one parent's children: f gets that parent's client origin on the screen with them.
    const POINT wo = ClientOrigin(w);
    if (!clipped_out || !(w->style & WS_CLIPCHILDREN))
        for (HWND ch : w->children) f(ch, wo, true);
    for (Window* c = w; c != top;) {
        Window* p = Find(c->parent);
        if (!p) break;
        const POINT po = p->parent ? ClientOrigin(p) : POINT{0, 0};
        if (!clipped_out || !(c->style & WS_CLIPSIBLINGS))
            for (HWND sib : p->children) {
                if (sib == c->hwnd) break;
                f(sib, po, false);
            }
        c = p;
    }
}

// Drawing on `drawn` (rectangles in surface coordinates) covers the windows that stand above w there
// without being clipped out of its context. They get that part to paint again, so they paint after w and
// stay on top.
void InvalidateOverdrawn(Window* w, std::vector<RECT> drawn, bool erase, bool clipped_out = false) {
    Window* top = TopLevel(w);
    if (!top || drawn.empty()) return;
    RECT tr = ScreenRect(top);
    POINT org{tr.left, tr.top};
    // Most drawing meets no such window: the rectangles are merged only when one meets a window's box. The
    // boxes of runs of successive rectangles (which lie near each other) rule out most of them at once.
    constexpr size_t kRun = 16;
    std::vector<RECT> run_boxes((drawn.size() + kRun - 1) / kRun);
    RECT drawn_box{};
    for (size_t i = 0; i < drawn.size(); ++i) Unite(&run_boxes[i / kRun], run_boxes[i / kRun], drawn[i]);
    for (const RECT& b : run_boxes) Unite(&drawn_box, drawn_box, b);
    std::vector<std::pair<Window*, bool>> met; // and whether a child
    ForEachOverdrawable(w, top, clipped_out, [&](HWND h, POINT parent_origin, bool child) {
        Window* c = Find(h);
        if (!c || !(c->style & WS_VISIBLE)) return;
        const RECT box = Offset(c->rect, parent_origin.x - org.x, parent_origin.y - org.y);
        RECT meet{};
        if (!Meet(&meet, box, drawn_box)) return;
        for (size_t run = 0; run < run_boxes.size(); ++run) {
            if (!Meet(&meet, box, run_boxes[run])) continue;
            for (size_t i = run * kRun; i < std::min(drawn.size(), (run + 1) * kRun); ++i)
                if (Meet(&meet, box, drawn[i])) {
                    met.emplace_back(c, child);
                    return;
                }
        }
    });
    if (met.empty()) return;
    const Region all = RegionOf(std::move(drawn));
    const Region inside = Region::Combine(all, SurfaceClient(w), RGN_AND);
    UINT flags = RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0);
    for (auto [c, child] : met) {
        Region hit = Region::Combine(child ? inside : all, CoverArea(c, org), RGN_AND);
        if (hit.Empty()) continue;
        POINT o = SurfaceOrigin(c, true);
        if (HasFrame(c) && !Region::Combine(hit, SurfaceClient(c), RGN_DIFF).Empty()) MarkFrameDirty(c);
        hit.Offset(-o.x, -o.y);
        InvalidateTree(c, hit, flags);
    }
}

void EraseNow(HWND h) {
    Window* w = Find(h);
    if (!w || !w->erase) return;
    w->erase = false;
    Region limit = UpdateInSurface(w);
    HDC dc = MakeDc(w, true, &limit);
    if (!dc) return;
    SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(h, dc);
}

// RDW_NOCHILDREN wins over RDW_ALLCHILDREN. With neither flag, children are included unless the
// parent clips them out.
bool ChildrenAffected(const Window* w, UINT flags) {
    if (flags & RDW_NOCHILDREN) return false;
    return (flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN);
}

void UpdateNow(HWND h, UINT flags) {
    Window* w = Find(h);
    if (!w || !VisibleChain(w)) return;
    if (NeedsPaint(w)) {
        // One WM_PAINT is sent per visit, so a handler that does not validate its window cannot
        // cause an endless loop here.
        SendMessage(h, WM_PAINT, 0, 0);
    } else if ((flags & RDW_ERASENOW) && w->erase) {
        EraseNow(h);
    }
    // The message handler may have destroyed the window, so the pointer is looked up again before
    // its children are read.
    if (!(w = Find(h)) || !ChildrenAffected(w, flags)) return;
    // Works on a copy, because handlers may create, destroy or reorder children. A handle that has
    // died meanwhile fails Find in the recursive call. Going backwards paints the bottom window
    // first.
    std::vector<HWND> kids = w->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) UpdateNow(*it, flags);
}

// What a paint of h takes: its frame painted first when due, then its update region (in surface
// coordinates and its own box) and erase flag, which it no longer has. Null when h went meanwhile.
struct TakenUpdate {
    Window* w;
    Region limit;
    RECT box;
    bool erase;
};
TakenUpdate TakeUpdate(HWND h) {
    Window* w = Find(h);
    if (w && w->nc_dirty) {
        w->nc_dirty = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
        w = Find(h);
    }
    if (!w) return {nullptr, Region(), RECT{}, false};
    TakenUpdate t{w, UpdateInSurface(w), w->update.Box(), w->erase};
    w->update = Region();
    w->erase = false;
    w->internal_paint = false;
    return t;
}

// Brings frames and backgrounds up to date without sending WM_PAINT. Each window's frame goes
// before its background, and parents go before children, so children end up on top.
void EraseTree(HWND h, UINT flags) {
    Window* w = Find(h);
    if (!w || !VisibleChain(w)) return;
    if (w->nc_dirty) {
        w->nc_dirty = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
    }
    EraseNow(h);
    if (!(w = Find(h)) || !ChildrenAffected(w, flags)) return;
    std::vector<HWND> kids = w->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) EraseTree(*it, flags);
}

// Parents are found before their children, and lower siblings before higher ones, so an
// overlapping window paints after what lies beneath it. A hidden window ends the search of its
// whole subtree.
HWND SearchPaint(Window* w) {
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (NeedsPaint(w)) return w->hwnd;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
        if (Window* c = Find(*it))
            if (HWND found = SearchPaint(c)) return found;
    return nullptr;
}

} // namespace

void InvalidateTree(Window* w, const Region& rgn, UINT flags) {
    if (!(w->style & WS_VISIBLE) || w->message_only) return;
    Region part = Region::Combine(rgn, ClientArea(w), RGN_AND);
    if (flags & RDW_INVALIDATE) {
        PaintMarked(); // children's frames included
        if (!part.Empty()) {
            w->update = Region::Combine(w->update, part, RGN_OR);
            if (flags & RDW_ERASE) w->erase = true;
        }
        if (flags & RDW_FRAME) w->nc_dirty = true;
        if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
    } else if (flags & RDW_VALIDATE) {
        w->update = Region::Combine(w->update, part, RGN_DIFF);
        if (w->update.Empty() || (flags & RDW_NOERASE)) w->erase = false;
        if (flags & RDW_NOFRAME) w->nc_dirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
    }
    if (!ChildrenAffected(w, flags)) return;
    // Most invalidations are of one rectangle: its parts under the children are rectangles too.
    const bool simple = part.Kind() == SIMPLEREGION;
    const RECT part_box = part.Box();
    for (HWND ch : w->children) {
        Window* c = Find(ch);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        if (simple) {
            RECT u{};
            if (!Meet(&u, part_box, c->rect)) continue;
            const bool inside_client = u.left >= c->client.left && u.top >= c->client.top &&
                                       u.right <= c->client.right && u.bottom <= c->client.bottom;
            if ((flags & RDW_INVALIDATE) && !inside_client && HasFrame(c)) c->nc_dirty = true;
            InvalidateTree(c, Region(Offset(u, -c->client.left, -c->client.top)),
                           flags & ~(RDW_FRAME | RDW_NOFRAME));
            continue;
        }
        Region under = Region::Combine(part, Region(c->rect), RGN_AND);
        if (under.Empty()) continue;
        if ((flags & RDW_INVALIDATE) && !Region::Combine(under, Region(c->client), RGN_DIFF).Empty() &&
            HasFrame(c))
            c->nc_dirty = true;
        under.Offset(-c->client.left, -c->client.top);
        InvalidateTree(c, under, flags & ~(RDW_FRAME | RDW_NOFRAME));
    }
}

void InvalidateAll(Window* w, bool erase) {
    if (!VisibleChain(w)) return;
    if (HasFrame(w)) MarkFrameDirty(w);
    InvalidateTree(w, ClientArea(w), RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
}

void InvalidateParentArea(Window* w, const Region& area) {
    Window* p = Find(w->parent);
    if (!p || !p->parent || !VisibleChain(p) || area.Empty()) return;
    InvalidateTree(p, area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND FindPaintWindow(HWND filter) {
    if (filter) {
        Window* w = Find(filter);
        return w && VisibleChain(w) ? SearchPaint(w) : nullptr;
    }
    State& st = WindowSystem();
    if (st.none_to_paint_marks == st.paint_marks && st.none_to_paint_geometry == st.geometry) return nullptr;
    Window* desk = Find(st.desktop);
    if (!desk) return nullptr;
    for (HWND th : desk->children)
        if (Window* t = Find(th); t && VisibleChain(t))
            if (HWND found = SearchPaint(t)) return found;
    st.none_to_paint_marks = st.paint_marks;
    st.none_to_paint_geometry = st.geometry;
    return nullptr;
}

void MarkDirty(Window* top, const RECT& r) {
    if (EmptyRect(r)) return;
    Unite(&top->dirty, top->dirty, r);
}

void CopyWithinSurface(Window* top, const Region& to, int dx, int dy) {
    Surface& s = *top->surface;
    std::vector<RECT> rects = to.Rects();
    std::vector<uint32_t> moved;
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            moved.insert(moved.end(), s.Row(y - dy) + r.left - dx, s.Row(y - dy) + r.right - dx);
    const uint32_t* from = moved.data();
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; ++y, from += r.right - r.left)
            std::copy(from, from + (r.right - r.left), s.Row(y) + r.left);
    MarkDirty(top, to.Box());
}

PresentObserver& Observer() {
    static PresentObserver observer;
    return observer;
}

void PresentDirty() {
    Window* desk = Find(WindowSystem().desktop);
    if (!desk) return;
    std::vector<HWND> tops = desk->children;
    for (HWND th : tops) {
        Window* t = Find(th);
        if (!t || !t->surface || EmptyRect(t->dirty)) continue;
        RECT d = t->dirty;
        t->dirty = RECT{};
        if (!t->native || !VisibleChain(t)) continue;
        Backend().Present(th, *t->surface, d);
        if (Observer() && (t = Find(th))) Observer()(th, *t->surface, d);
    }
}

void ReleaseWindowDcs(HWND h) {
    auto& dcs = WindowSystem().dcs;
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->second.hwnd == h) {
            ReleaseSurfaceDC(it->first);
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
}

// The caller owns the returned region and must delete it. The region is a snapshot of the clip
// recorded when the context was made; an unknown context gives null.
HRGN DcClipRgn(HDC dc) {
    auto it = WindowSystem().dcs.find(dc);
    return it == WindowSystem().dcs.end() ? nullptr : MakeRgn(it->second.clip);
}

void DefaultNcPaint(HWND h) {
    Window* w = Find(h);
    if (!w || !HasFrame(w)) return;
    Window* top = TopLevel(w);
    if (!top || !top->surface) return;
    Region all = VisibleRegion(w, false);
    Region client = Region::Combine(all, VisibleRegion(w, true), RGN_AND);
    Region frame = Region::Combine(all, client, RGN_DIFF);
    Surface& s = *top->surface;
    FillSurface(s, frame, Argb(GetSysColor(15)));
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        POINT o = SurfaceOrigin(w, false);
        RECT in = NcInsets(w->style & ~WS_CAPTION, 0);
        RECT bar{o.x + in.left, o.y + in.top, o.x + (w->rect.right - w->rect.left) - in.right,
                 o.y + (w->client.top - w->rect.top)};
        bool active = WindowSystem().active == TopLevel(w)->hwnd;
        FillSurface(s, Region::Combine(frame, Region(bar), RGN_AND), Argb(GetSysColor(active ? 2 : 3)));
    }
    MarkDirty(top, frame.Box());
    InvalidateOverdrawn(w, frame.Rects(), true);
}

LRESULT DefaultEraseBackground(HWND h, HDC dc) {
    Window* w = Find(h);
    if (!w || !w->cls || !w->cls->background) return 0;
    HBRUSH brush = w->cls->background;
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // A class background may be a system colour index plus one instead of a brush handle, so a
    // value of 6 selects colour 5. Zero was already rejected as a null brush.
    if (v <= 31) brush = GetSysColorBrush(int(v) - 1);
    RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    FillRect(dc, &r, brush);
    return 1;
}

} // namespace plat::ui

using namespace plat::ui;

void plat::SetPresentObserver(PresentObserver observer) {
    Observer() = std::move(observer);
}

// A region takes precedence over a rectangle, and with neither the whole client area is used. A
// null or desktop handle redraws each top-level window in full, ignoring both. Marking comes
// before any immediate painting, so that painting sees the new update region.
BOOL RedrawWindow(HWND h, const RECT* rect, HRGN rgn, UINT flags) {
    if (!h || h == WindowSystem().desktop) {
        Window* desk = Find(WindowSystem().desktop);
        if (!desk) return TRUE;
        std::vector<HWND> tops = desk->children;
        for (HWND t : tops) RedrawWindow(t, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        return TRUE;
    }
    Window* w = Find(h);
    if (!w) return FALSE;
    plat::Region area = ClientArea(w);
    if (rgn) {
        plat::Region* r = plat::FindRegion(rgn);
        if (!r) return FALSE;
        area = *r;
    } else if (rect) {
        area = plat::Region(*rect);
    }
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) InvalidateTree(w, area, flags);
    if (flags & RDW_UPDATENOW)
        UpdateNow(h, flags);
    else if (flags & RDW_ERASENOW)
        EraseTree(h, flags);
    return TRUE;
}

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
    return RedrawWindow(h, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND h, HRGN rgn, BOOL erase) {
    return RedrawWindow(h, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// Children keep their own update regions, because RDW_NOCHILDREN stops the validation at this
// window.
BOOL ValidateRect(HWND h, const RECT* rect) {
    return RedrawWindow(h, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND h, HRGN rgn) {
    return RedrawWindow(h, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND h, LPRECT rect, BOOL erase) {
    Window* w = Find(h);
    if (!w) return FALSE;
    if (erase) EraseNow(h);
    // EraseNow sends WM_ERASEBKGND, whose handler may destroy the window, hence the second lookup.
    if (!(w = Find(h))) return FALSE;
    RECT box = w->update.Box();
    if (rect) *rect = box;
    return IsRectEmpty(&box) ? FALSE : TRUE;
}

int GetUpdateRgn(HWND h, HRGN out, BOOL erase) {
    Window* w = Find(h);
    plat::Region* dst = plat::FindRegion(out);
    if (!w || !dst) return ERROR;
    if (erase) EraseNow(h);
    if (!(w = Find(h))) return ERROR;
    *dst = w->update;
    return dst->Kind();
}

BOOL UpdateWindow(HWND h) {
    Window* w = Find(h);
    if (!w) return FALSE;
    if (VisibleChain(w) && NeedsPaint(w)) SendMessage(h, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
    Window* w = Find(h);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    TakenUpdate t = TakeUpdate(h);
    if (!(w = t.w)) return nullptr;
    HDC dc = MakeDc(w, true, &t.limit);
    if (!dc) return nullptr;
    ps->hdc = dc;
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    IntersectRect(&ps->rcPaint, &t.box, &client);
    if (t.erase) ps->fErase = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    ReleaseDC(h, ps->hdc);
    return TRUE;
}

// Unlike BeginPaint, this passes no limit, so drawing may reach the whole visible client area, and
// the update region stays as it was.
HDC GetDC(HWND h) {
    if (!h) {
        HDC dc = plat::CreateSurfaceDC(ScreenSurface(), POINT{0, 0}, nullptr);
        if (dc) WindowSystem().dcs[dc] = State::Dc{nullptr, plat::Region(RECT{0, 0, 1, 1})};
        return dc;
    }
    Window* w = Find(h);
    return w ? MakeDc(w, true, nullptr) : nullptr;
}

HDC GetWindowDC(HWND h) {
    if (!h) return GetDC(nullptr);
    Window* w = Find(h);
    return w ? MakeDc(w, false, nullptr) : nullptr;
}

int ReleaseDC(HWND, HDC dc) {
    auto& dcs = WindowSystem().dcs;
    auto it = dcs.find(dc);
    if (it == dcs.end()) return 0;
    Window* w = Find(it->second.hwnd);
    Window* top = w ? TopLevel(w) : nullptr;
    if (top && top->surface) {
        // Drawing after a presentation while the context was held is shown too.
        MarkDirty(top, it->second.drawable);
        if (plat::DcObject* d = plat::FindDc(dc); d && !d->touched.empty())
            InvalidateOverdrawn(w, std::move(d->touched), true,
                                it->second.geometry == WindowSystem().geometry);
    }
    dcs.erase(dc);
    plat::ReleaseSurfaceDC(dc);
    return 1;
}

bool plat::PaintChildOn(HDC dc, HWND child, const std::function<void(HDC, const RECT&)>& draw) {
    Window* c = Find(child);
    plat::DcObject* d = plat::FindDc(dc);
    if (!c || !d || d->memory || !WindowSystem().dcs.count(dc) || !VisibleChain(c) || !NeedsPaint(c))
        return false;
    Window* top = TopLevel(c);
    if (!top || !top->surface || d->external != top->surface.get()) return false;
    TakenUpdate t = TakeUpdate(child);
    if (!(c = t.w)) return false;
    const bool erase = t.erase;
    plat::Region clip = plat::Region::Combine(VisibleRegion(c, true), t.limit, RGN_AND);
    if (clip.Empty()) return true;
    MarkDirty(top, clip.Box());

    // The context stands for the child until it is given back.
    const POINT origin = SurfaceOrigin(c, true);
    const POINT parent_origin = d->origin;
    std::optional<plat::Region> parent_clip = std::move(d->base_clip);
    std::vector<RECT> parent_touched = std::move(d->touched);
    plat::DcState parent_state = std::move(d->st);
    std::vector<plat::DcState> parent_saved = std::move(d->saved);
    State::Dc parent_entry = WindowSystem().dcs.at(dc);
    d->origin = origin;
    d->base_clip = clip;
    d->touched.clear();
    d->st = plat::DefaultDcState();
    d->saved.clear();
    d->ClipChanged();
    clip.Offset(-origin.x, -origin.y);
    WindowSystem().dcs[dc] = State::Dc{child, std::move(clip)};

    if (erase) SendMessage(child, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if ((c = Find(child)))
        draw(dc, RECT{0, 0, c->client.right - c->client.left, c->client.bottom - c->client.top});

    std::vector<RECT> touched = std::move(d->touched);
    d->origin = parent_origin;
    d->base_clip = std::move(parent_clip);
    d->touched = std::move(parent_touched);
    d->st = std::move(parent_state);
    d->saved = std::move(parent_saved);
    d->ClipChanged();
    WindowSystem().dcs[dc] = std::move(parent_entry);
    if ((c = Find(child)) && !touched.empty()) InvalidateOverdrawn(c, std::move(touched), true);
    return true;
}
