/*
 * Keeps the drawing state of device contexts and turns it, on demand, into the Canvas that drawing
 * calls work on. The GDI entry points find their DcObject through FindDc and mostly just edit its
 * DcState; the costly part, the clip in surface pixels, is built lazily when Prepare or ClipKind
 * next needs it. That cached clip depends on the user clip, so code that edits st.clip must follow
 * up with ClipChanged or ClipNarrowed. Viewport and window origins need no such step, because the
 * user clip is held in device coordinates and Prepare works out the offsets afresh.
 */
#include "gdi/dc.h"

#include <algorithm>

namespace plat {

DcState DefaultDcState() {
    DcState st;
    st.brush = GetStockObject(WHITE_BRUSH);
    st.pen = GetStockObject(BLACK_PEN);
    st.font = GetStockObject(SYSTEM_FONT);
    return st;
}

// A memory DC starts on the stock bitmap, so it has a surface before the caller selects one. A
// surface DC gets its surface, origin and base clip from CreateSurfaceDC after construction, which
// works because the clip cache starts out invalid.
DcObject::DcObject(bool mem) : GdiObject(mem ? OBJ_MEMDC : OBJ_DC), memory(mem), st(DefaultDcState()) {
    if (memory) SelectBitmap(StockBitmap());
}

DcObject::~DcObject() {
    if (BitmapObject* b = FindBitmap(bitmap)) --b->selected;
}

// The selected counts must balance: the old bitmap gives up its count before the new one gains
// one, so selecting the same bitmap again goes 1, 0, 1. The cached clip belongs to the old
// bitmap's bounds and is dropped.
void DcObject::SelectBitmap(HGDIOBJ bmp) {
    if (BitmapObject* old = FindBitmap(bitmap)) --old->selected;
    bitmap = bmp;
    if (BitmapObject* b = FindBitmap(bitmap)) ++b->selected;
    cache_valid_ = false;
}

// Callers may pass corners in either order; the result has left <= right and top <= bottom. With
// zero origins, left 10 and right 4 come out as 4 and 10.
RECT DcObject::ToDevice(const RECT& r) const {
    POINT a = ToDevice(r.left, r.top);
    POINT b = ToDevice(r.right, r.bottom);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// On a null return for a memory DC *mono is left as it was, so callers set it beforehand.
Surface* DcObject::Source(bool* mono) {
    if (!memory) {
        *mono = false;
        return external;
    }
    BitmapObject* b = FindBitmap(bitmap);
    if (!b) return nullptr;
    *mono = b->mono;
    return &b->surface;
}

void DcObject::RebuildClip(const Surface& s) {
    Region r(RECT{0, 0, s.width, s.height});
    if (!memory && base_clip) r = Region::Combine(r, *base_clip, RGN_AND);
    if (st.clip) {
        // The user clip is moved from device to surface coordinates on a copy, since st.clip must
        // stay in device coordinates. With origin (20, 30), a clip of (0, 0, 10, 10) becomes (20,
        // 30, 30, 40). The base clip is in surface pixels already.
        Region user = *st.clip;
        user.Offset(memory ? 0 : origin.x, memory ? 0 : origin.y);
        r = Region::Combine(r, user, RGN_AND);
    }
    clip_ = std::move(r);
    rects_valid_ = false;
    cache_surface_ = &s;
    cache_w_ = s.width;
    cache_h_ = s.height;
    cache_valid_ = true;
}

Surface* DcObject::ClipFor(bool* mono) {
    Surface* s = Source(mono);
    if (!s) return nullptr;
    // The size is compared as well as the address: a surface resized in place keeps its address,
    // but its old bounds would cut drawing off or let it run past the pixels.
    if (!cache_valid_ || cache_surface_ != s || cache_w_ != s->width || cache_h_ != s->height)
        RebuildClip(*s);
    return s;
}

// Expects st.clip to hold the narrowed region already: when the cache is invalid nothing is done
// here, and the later rebuild picks the change up from st.clip.
void DcObject::ClipNarrowed(const Region& r, int mode) {
    if (!cache_valid_) return; // built from the parts at its next use
    Region in_surface = r;
    if (!memory) in_surface.Offset(origin.x, origin.y);
    // Leaving out what the clip does not hold changes nothing (a window a paint's clip has left out already).
    if (mode == RGN_DIFF && in_surface.Kind() == SIMPLEREGION && !clip_.Intersects(in_surface.Box())) return;
    clip_ = Region::Combine(clip_, in_surface, mode);
    rects_valid_ = false;
}

int DcObject::ClipKind() {
    bool mono = false;
    return ClipFor(&mono) ? clip_.Kind() : NULLREGION;
}

bool DcObject::Prepare(Canvas* c) {
    bool mono = false;
    Surface* s = ClipFor(&mono);
    if (!s) return false;
    // The rectangle list and box are taken from clip_ only when something draws, so a run of clip
    // changes does not extract them each time.
    if (!rects_valid_) {
        clip_rects_ = clip_.Rects();
        clip_box_ = clip_.Box();
        rects_valid_ = true;
    }
    c->surface = s;
    c->mono = mono;
    // The canvas points at this DC's own list, so it is good only while the DC lives and its clip
    // stays unchanged.
    c->clip = &clip_rects_;
    c->touched = external ? &touched : nullptr;
    c->clip_box = clip_box_;
    c->dev_x = memory ? 0 : origin.x;
    c->dev_y = memory ? 0 : origin.y;
    // Adds up both steps from logical to surface. With origin.x 100, viewport.x 10 and window.x 4,
    // dx is 106, so logical x 0 lands on surface column 106.
    c->dx = c->dev_x + st.viewport.x - st.window.x;
    c->dy = c->dev_y + st.viewport.y - st.window.y;
    return !clip_rects_.empty();
}

// Other kinds of GDI object come out of the same lookup, so the type is checked before the cast.
DcObject* FindDc(HDC h) {
    GdiObject* o = FindGdiObject(reinterpret_cast<HGDIOBJ>(h));
    return o && (o->Type() == OBJ_DC || o->Type() == OBJ_MEMDC) ? static_cast<DcObject*>(o) : nullptr;
}

void QuantizeMono(const Canvas& c, const RECT& r) {
    if (!c.mono) return;
    ForEachClipped(c, r, [&](const RECT& k) {
        for (int y = k.top; y < k.bottom; ++y) {
            uint32_t* row = c.surface->Row(y);
            for (int x = k.left; x < k.right; ++x) row[x] = ToMono(row[x]);
        }
    });
}

// Copies the region, so the caller's handle is not needed afterwards. When no region is found
// there is no base clip and the whole surface can be drawn on.
HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip) {
    Region* r = FindRegion(clip);
    return CreateSurfaceDC(surface, origin, r ? std::optional<Region>(*r) : std::nullopt);
}

// The DC keeps the bare surface pointer without owning it; the surface has to outlive the DC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, std::optional<Region> clip) {
    if (!surface) return nullptr;
    auto dc = std::make_unique<DcObject>(false);
    dc->external = surface;
    dc->origin = origin;
    dc->base_clip = std::move(clip);
    return reinterpret_cast<HDC>(AddGdiObject(std::move(dc)));
}

void ReleaseSurfaceDC(HDC dc) {
    DcObject* d = FindDc(dc);
    if (d && !d->memory) RemoveGdiObject(dc);
}

namespace {

// The region a DC without a clip region of its own stands for.
Region Everything() {
    // 2^28 is an eighth of the way to int overflow, which leaves room for RebuildClip to shift
    // this region by the DC's origin.
    constexpr int kFar = 1 << 28;
    return Region(RECT{-kFar, -kFar, kFar, kFar});
}

// r is in device coordinates. A DC without a user clip counts as unbounded, so RGN_DIFF with a
// rectangle leaves everything but that rectangle. The result is the kind of the whole effective
// clip, surface bounds and base clip included, not of the user region alone.
int CombineClip(DcObject* d, const Region& r, int mode) {
    if (mode == RGN_COPY) {
        d->st.clip = r;
    } else {
        d->st.clip =
            d->st.clip ? Region::Combine(*d->st.clip, r, mode) : Region::Combine(Everything(), r, mode);
    }
    // Intersecting or subtracting gives the same result on the combined clip as on the user clip,
    // so the cache can be narrowed in place. The other modes may bring back pixels that the cache
    // has already lost and need a rebuild.
    if (mode == RGN_AND || mode == RGN_DIFF)
        d->ClipNarrowed(r, mode);
    else
        d->ClipChanged();
    return d->ClipKind();
}

} // namespace

} // namespace plat

using namespace plat;

HDC CreateCompatibleDC(HDC) {
    return reinterpret_cast<HDC>(AddGdiObject(std::make_unique<DcObject>(true)));
}

// Memory DCs only; a surface DC ends through ReleaseSurfaceDC, which in turn ignores memory DCs.
BOOL DeleteDC(HDC dc) {
    DcObject* d = FindDc(dc);
    if (!d || !d->memory) return FALSE;
    return RemoveGdiObject(dc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    DcObject* d = FindDc(dc);
    GdiObject* o = FindGdiObject(obj);
    if (!d || !o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->Type()) {
    case OBJ_BRUSH: old = d->st.brush, d->st.brush = obj; break;
    case OBJ_PEN: old = d->st.pen, d->st.pen = obj; break;
    case OBJ_FONT: old = d->st.font, d->st.font = obj; break;
    // A bitmap goes through SelectBitmap, not a plain assignment, to keep its selected count and
    // the clip cache right. Surface DCs refuse it.
    case OBJ_BITMAP:
        if (!d->memory) return nullptr;
        old = d->bitmap;
        d->SelectBitmap(obj);
        break;
    case OBJ_REGION:
        // For a region the returned value is the clip kind cast to a handle, not the previous
        // object.
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(dc, reinterpret_cast<HRGN>(obj))));
    default: return nullptr;
    }
    return old;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    DcObject* d = FindDc(dc);
    if (!d) return nullptr;
    switch (type) {
    case OBJ_BRUSH: return d->st.brush;
    case OBJ_PEN: return d->st.pen;
    case OBJ_FONT: return d->st.font;
    case OBJ_BITMAP: return d->memory ? d->bitmap : nullptr;
    default: return nullptr;
    }
}

int SaveDC(HDC dc) {
    DcObject* d = FindDc(dc);
    if (!d) return 0;
    // Copies the whole state, user clip included. The selected bitmap is not part of DcState, so
    // RestoreDC does not bring it back.
    d->saved.push_back(d->st);
    return int(d->saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
    DcObject* d = FindDc(dc);
    if (!d || level == 0) return FALSE;
    int n = int(d->saved.size());
    // Negative levels count back from the newest: with three saved states, -1 means 3 and -2 means
    // 2. Restoring level 2 reads saved[1] and keeps only saved[0], so the restored level and those
    // above it are gone.
    int target = level < 0 ? n + level + 1 : level;
    if (target < 1 || target > n) return FALSE;
    d->st = d->saved[size_t(target - 1)];
    d->saved.resize(size_t(target - 1));
    d->ClipChanged();
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    DcObject* d = FindDc(dc);
    if (!d) return 0;
    bool mono = false;
    Surface* s = d->Source(&mono);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return mono ? 1 : 32;
    case PLANES: return 1;
    case HORZRES: return s ? s->width : 0;
    case VERTRES: return s ? s->height : 0;
    default: return 0;
    }
}

// Defines a setter that returns the old value and its getter; both answer 0 for an unknown DC. The
// setter stores v unchecked, so attributes that need masking or a range check have functions of
// their own.
#define DC_ATTR(Set, Get, field, T)                                                                          \
    T Set(HDC dc, T v) {                                                                                     \
        DcObject* d = FindDc(dc);                                                                            \
        if (!d) return T(0);                                                                                 \
        T old = T(d->st.field);                                                                              \
        d->st.field = v;                                                                                     \
        return old;                                                                                          \
    }                                                                                                        \
    T Get(HDC dc) {                                                                                          \
        DcObject* d = FindDc(dc);                                                                            \
        return d ? T(d->st.field) : T(0);                                                                    \
    }

COLORREF SetTextColor(HDC dc, COLORREF c) {
    DcObject* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->st.text;
    // Keeping 24 bits means that a stored colour can never equal CLR_INVALID, which stays a clear
    // sign of failure.
    d->st.text = c & 0xFFFFFF;
    return old;
}
COLORREF GetTextColor(HDC dc) {
    DcObject* d = FindDc(dc);
    return d ? d->st.text : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    DcObject* d = FindDc(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->st.bk;
    d->st.bk = c & 0xFFFFFF;
    return old;
}
COLORREF GetBkColor(HDC dc) {
    DcObject* d = FindDc(dc);
    return d ? d->st.bk : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode) {
    DcObject* d = FindDc(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = d->st.bk_mode;
    d->st.bk_mode = mode;
    return old;
}
DC_ATTR(SetStretchBltMode, GetStretchBltMode, stretch_mode, int)
DC_ATTR(SetTextAlign, GetTextAlign, align, UINT)
int GetBkMode(HDC dc) {
    DcObject* d = FindDc(dc);
    return d ? d->st.bk_mode : 0;
}

namespace {

// Shared by the origin setters; field picks the DcState point. The old value is handed out before
// the change, and offset adds to it instead of replacing it.
BOOL SetPoint(HDC dc, POINT DcState::*field, int x, int y, LPPOINT old, bool offset) {
    DcObject* d = FindDc(dc);
    if (!d) return FALSE;
    POINT& p = d->st.*field;
    if (old) *old = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

BOOL GetPoint(HDC dc, POINT DcState::*field, LPPOINT out) {
    DcObject* d = FindDc(dc);
    if (!d || !out) return FALSE;
    *out = d->st.*field;
    return TRUE;
}

} // namespace

BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old) {
    return SetPoint(dc, &DcState::brush_org, x, y, old, false);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old) {
    return SetPoint(dc, &DcState::viewport, x, y, old, false);
}
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old) {
    return SetPoint(dc, &DcState::viewport, dx, dy, old, true);
}
BOOL GetViewportOrgEx(HDC dc, LPPOINT org) {
    return GetPoint(dc, &DcState::viewport, org);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old) {
    return SetPoint(dc, &DcState::window, x, y, old, false);
}
BOOL GetWindowOrgEx(HDC dc, LPPOINT org) {
    return GetPoint(dc, &DcState::window, org);
}

int SelectClipRgn(HDC dc, HRGN rgn) {
    return ExtSelectClipRgn(dc, rgn, RGN_COPY);
}

// The region is taken in device coordinates and copied, with no viewport or window origin applied,
// unlike the rectangles of IntersectClipRect and ExcludeClipRect. A null handle with RGN_COPY
// removes the user clip; with other modes it is an error.
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
    DcObject* d = FindDc(dc);
    if (!d || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    Region* r = FindRegion(rgn);
    if (!r) {
        if (rgn || mode != RGN_COPY) return ERROR;
        d->st.clip.reset();
        d->ClipChanged();
        return d->ClipKind();
    }
    return CombineClip(d, *r, mode);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DcObject* d = FindDc(dc);
    if (!d) return ERROR;
    return CombineClip(d, Region(d->ToDevice(RECT{left, top, right, bottom})), RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DcObject* d = FindDc(dc);
    if (!d) return ERROR;
    return CombineClip(d, Region(d->ToDevice(RECT{left, top, right, bottom})), RGN_DIFF);
}

// Answers in logical coordinates by taking the canvas offset off again. The box reflects surface
// bounds and base clip too, unlike GetClipRgn, which knows only the user clip.
int GetClipBox(HDC dc, LPRECT box) {
    DcObject* d = FindDc(dc);
    if (!d || !box) return ERROR;
    Canvas c;
    if (!d->Prepare(&c)) {
        *box = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *box = RECT{c.clip_box.left - c.dx, c.clip_box.top - c.dy, c.clip_box.right - c.dx,
                c.clip_box.bottom - c.dy};
    return c.clip->size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipRgn(HDC dc, HRGN rgn) {
    DcObject* d = FindDc(dc);
    Region* r = FindRegion(rgn);
    if (!d || !r) return -1;
    // 0 means that no user clip is set, and rgn is then left untouched.
    if (!d->st.clip) return 0;
    *r = *d->st.clip;
    return 1;
}

BOOL PtVisible(HDC dc, int x, int y) {
    DcObject* d = FindDc(dc);
    Canvas c;
    if (!d || !d->Prepare(&c)) return FALSE;
    int sx = x + c.dx, sy = y + c.dy;
    for (const RECT& k : *c.clip)
        if (sx >= k.left && sx < k.right && sy >= k.top && sy < k.bottom) return TRUE;
    return FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    DcObject* d = FindDc(dc);
    Canvas c;
    if (!d || !rect || !d->Prepare(&c)) return FALSE;
    // The corners are put in order first, because Meet would be handed an inverted rectangle
    // otherwise.
    RECT r{std::min(rect->left, rect->right) + c.dx, std::min(rect->top, rect->bottom) + c.dy,
           std::max(rect->left, rect->right) + c.dx, std::max(rect->top, rect->bottom) + c.dy};
    RECT meet{};
    for (const RECT& k : *c.clip)
        if (Meet(&meet, r, k)) return TRUE;
    return FALSE;
}
