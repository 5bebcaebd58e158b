// Rectangles, frames, edges, regions and pixels.
#include "gdi/raster.h"
#include "gdi/shape_rows.h"

#include <algorithm>

namespace plat {
namespace {

struct Drawing {
    DcObject* dc = nullptr;
    Canvas c;
    bool ok = false;
};

// Keeps two failures apart: dc is null for an unknown handle, while ok is false when the DC exists
// but Prepare fails. FillRect, for one, reports failure for the first and success with nothing
// drawn for the second.
Drawing Begin(HDC h) {
    Drawing d;
    d.dc = FindDc(h);
    if (d.dc) d.ok = d.dc->Prepare(&d.c);
    return d;
}

void FillSurface(const Canvas& c, const RECT& r, uint32_t px) {
    FillPaint(c, r, SolidPaint(px, c));
}

bool InClip(const Canvas& c, int x, int y) {
    for (const RECT& k : *c.clip)
        if (x >= k.left && x < k.right && y >= k.top && y < k.bottom) return true;
    return false;
}

// The four strips of r's border (w wide at the sides, h high at top and bottom), each pixel once.
template <class F> void ForEachBorderStrip(const RECT& r, int w, int h, F f) {
    // Widths are taken in 64 bits so that far-apart edges can't overflow.
    int64_t rw = int64_t(r.right) - r.left, rh = int64_t(r.bottom) - r.top;
    if (rw <= 0 || rh <= 0) return;
    // Once opposite strips would touch or overlap, the whole rectangle is passed once. A rectangle
    // 2 wide with w = 1 takes this path.
    if (2 * w >= rw || 2 * h >= rh) {
        f(r);
        return;
    }
    f(RECT{r.left, r.top, r.right, r.top + h});
    f(RECT{r.left, r.bottom - h, r.right, r.bottom});
    // The side strips leave out the corners already covered by the top and bottom. A 10 x 5
    // rectangle with one-pixel borders gets 10 + 10 + 3 + 3 = 26 pixels.
    f(RECT{r.left, r.top + h, r.left + w, r.bottom - h});
    f(RECT{r.right - w, r.top + h, r.right, r.bottom - h});
}

// Draws one ring, one pixel thick, and shrinks rc past the sides it drew, so a second call lands
// just inside the first. Bottom and right come last and therefore own the top-right and
// bottom-left corners.
void Edge(const Canvas& c, RECT& rc, UINT flags, COLORREF tl, COLORREF br) {
    uint32_t a = ToPixel(tl), b = ToPixel(br);
    if (flags & BF_TOP) FillSurface(c, RECT{rc.left, rc.top, rc.right, rc.top + 1}, a);
    if (flags & BF_LEFT) FillSurface(c, RECT{rc.left, rc.top, rc.left + 1, rc.bottom}, a);
    if (flags & BF_BOTTOM) FillSurface(c, RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom}, b);
    if (flags & BF_RIGHT) FillSurface(c, RECT{rc.right - 1, rc.top, rc.right, rc.bottom}, b);
    // Shrinking waits until all sides are drawn, since each strip is measured from the full
    // rectangle.
    if (flags & BF_TOP) ++rc.top;
    if (flags & BF_LEFT) ++rc.left;
    if (flags & BF_BOTTOM) --rc.bottom;
    if (flags & BF_RIGHT) --rc.right;
}

// Fills the shape's rows with the brush and outlines them with the pen (pw pixels wide). Corners are
// ellipses ew x eh (negative: the whole rectangle, an ellipse).
void DrawShape(Drawing& d, const RECT& r, int ew, int eh) {
    PenObject* pen = FindPen(d.dc->st.pen);
    int pw = pen && pen->style != PS_NULL ? pen->width : 0;
    RECT sr = ToSurface(d.c, r);
    int w = sr.right - sr.left, h = sr.bottom - sr.top;
    // A corner ellipse can't be larger than the shape: for w = 100, ew = 20 gives rx = 10, and ew
    // = 300 or -1 gives 50.
    double rx = (ew < 0 ? w : std::min(ew, w)) / 2.0, ry = (eh < 0 ? h : std::min(eh, h)) / 2.0;
    // Rows outside the clip are never computed.
    int from = std::max(sr.top, d.c.clip_box.top), to = std::min(sr.bottom, d.c.clip_box.bottom);
    auto outer = ShapeRows(sr, rx, ry, from, to);
    // The area inside the pen is the same shape moved in by pw on each side, with radii smaller by
    // pw. What lies between the two shapes is the outline.
    RECT in{sr.left + pw, sr.top + pw, sr.right - pw, sr.bottom - pw};
    // ShapeRows starts at the shape's own top when asked for an earlier row, so in_from must be
    // the row that inner[0] really describes.
    int in_from = std::max(from, int(in.top));
    auto inner = ShapeRows(in, rx - pw, ry - pw, in_from, to);
    Paint brush;
    // With a stale brush the inside is left unpainted, but the outline is still drawn.
    if (!ResolveBrush(d.dc, d.dc->st.brush, d.c, &brush)) brush = Paint();
    Paint ink = pen ? SolidPaint(ToPixel(pen->color), d.c) : Paint();
    for (size_t i = 0; i < outer.size(); ++i) {
        int y = from + int(i);
        auto [a, b] = outer[i];
        // Converts the row to an index into inner. With sr.top = 0, from = 0 and pw = 3, in_from
        // is 3: row 5 reads inner[2], while row 1 gives -2 and is all pen.
        int j = y - in_from;
        bool has_inner = j >= 0 && j < int(inner.size()) && inner[size_t(j)].second > inner[size_t(j)].first;
        if (!has_inner) {
            FillPaint(d.c, RECT{a, y, b, y + 1}, pw ? ink : brush);
            continue;
        }
        auto [ia, ib] = inner[size_t(j)];
        // The brush covers only the inner span and the pen the two pieces beside it, so no pixel
        // of the row is painted twice.
        FillPaint(d.c, RECT{ia, y, ib, y + 1}, brush);
        if (pw) {
            FillPaint(d.c, RECT{a, y, ia, y + 1}, ink);
            FillPaint(d.c, RECT{ib, y, b, y + 1}, ink);
        }
    }
    QuantizeMono(d.c, sr);
}

} // namespace

// The DC's background colour stays at c afterwards, which also affects later opaque text.
// Draw3dRect thus leaves it at br.
void FillSolidRect(HDC dc, const RECT& r, COLORREF c) {
    SetBkColor(dc, c);
    Drawing d = Begin(dc);
    if (d.ok) FillSurface(d.c, ToSurface(d.c, r), ToPixel(c));
}

void Draw3dRect(HDC dc, const RECT& r, COLORREF tl, COLORREF br) {
    // The tl strips stop one pixel short, leaving the top-right and bottom-left corners to br. For
    // a 10 x 5 rectangle at the origin, the top covers x 0 to 8 and the left y 0 to 3.
    FillSolidRect(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
    FillSolidRect(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    FillSolidRect(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
    FillSolidRect(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
}

} // namespace plat

using namespace plat;

int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
    Drawing d = Begin(dc);
    if (!d.dc || !r) return 0;
    Paint p;
    // The brush is checked before ok, so a stale brush fails even when there is nothing to draw
    // on.
    if (!ResolveBrush(d.dc, brush, d.c, &p)) return 0;
    if (d.ok) {
        RECT sr = ToSurface(d.c, *r);
        FillPaint(d.c, sr, p);
        QuantizeMono(d.c, sr);
    }
    return 1;
}

int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
    Drawing d = Begin(dc);
    if (!d.dc || !r) return 0;
    Paint p;
    if (!ResolveBrush(d.dc, brush, d.c, &p)) return 0;
    // Rectangles up to two pixels wide or high are filled whole.
    if (d.ok) ForEachBorderStrip(ToSurface(d.c, *r), 1, 1, [&](const RECT& s) { FillPaint(d.c, s, p); });
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* r) {
    Drawing d = Begin(dc);
    if (!d.dc || !r) return FALSE;
    // Code 0x55 ignores the pattern, so the empty Paint passes FillRop's check. Inverting the same
    // area twice restores its colours.
    if (d.ok) FillRop(d.c, ToSurface(d.c, *r), Paint(), 0x55);
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
    Drawing d = Begin(dc);
    Region* region = FindRegion(rgn);
    Paint p;
    if (!d.dc || !region || !ResolveBrush(d.dc, brush, d.c, &p)) return FALSE;
    if (!d.ok) return TRUE;
    // The region holds logical coordinates, so each rectangle is moved to the surface separately.
    for (RECT k : region->Rects()) FillPaint(d.c, ToSurface(d.c, k), p);
    QuantizeMono(d.c, ToSurface(d.c, region->Box()));
    return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
    Region* region = FindRegion(rgn);
    if (!region) return FALSE;
    // Negative thicknesses count as zero. If both are zero, inner equals the region and the frame
    // is empty.
    w = std::max(w, 0);
    h = std::max(h, 0);
    Region inner = *region;
    // A point stays in inner only if the region also covers it when shifted by w both ways and by
    // h both ways. For a region spanning x 0 to 10 with w = 2, the shifted copies span 2 to 12 and
    // -2 to 8, so inner keeps 2 to 8 and the frame gets 0 to 2 and 8 to 10.
    for (auto [dx, dy] : {std::pair{w, 0}, {-w, 0}, {0, h}, {0, -h}}) {
        Region moved = *region;
        moved.Offset(dx, dy);
        inner = Region::Combine(inner, moved, RGN_AND);
    }
    // FillRgn takes a handle, so the frame needs a temporary region object, deleted again once it
    // is filled.
    HRGN frame = CreateRectRgn(0, 0, 0, 0);
    *FindRegion(frame) = Region::Combine(*region, inner, RGN_DIFF);
    BOOL ok = FillRgn(dc, frame, brush);
    DeleteObject(frame);
    return ok;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Drawing d = Begin(dc);
    if (!d.dc) return FALSE;
    if (!d.ok) return TRUE;
    PenObject* pen = FindPen(d.dc->st.pen);
    int pw = pen && pen->style != PS_NULL ? pen->width : 0;
    // The corners may come in either order here, while Ellipse and RoundRect draw nothing for
    // reversed ones.
    RECT sr = ToSurface(d.c, RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                  std::max(top, bottom)});
    Paint brush;
    if (!ResolveBrush(d.dc, d.dc->st.brush, d.c, &brush)) brush = Paint();
    if (pw == 0) {
        // Without a pen the fill stops one pixel short on the right and bottom.
        FillPaint(d.c, RECT{sr.left, sr.top, sr.right - 1, sr.bottom - 1}, brush);
    } else {
        // The border lies wholly inside the rectangle: 0 to 10 with pw = 2 leaves 2 to 8 for the
        // brush. pw is nonzero only when a pen was found, so pen can be read below.
        FillPaint(d.c, RECT{sr.left + pw, sr.top + pw, sr.right - pw, sr.bottom - pw}, brush);
        Paint ink = SolidPaint(ToPixel(pen->color), d.c);
        ForEachBorderStrip(sr, pw, pw, [&](const RECT& s) { FillPaint(d.c, s, ink); });
    }
    QuantizeMono(d.c, sr);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    Drawing d = Begin(dc);
    if (!d.dc) return FALSE;
    // Negative corner sizes make DrawShape use half of each side as radius. An empty or reversed
    // rectangle still returns TRUE.
    if (d.ok && right > left && bottom > top) DrawShape(d, RECT{left, top, right, bottom}, -1, -1);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh) {
    Drawing d = Begin(dc);
    if (!d.dc) return FALSE;
    if (d.ok && right > left && bottom > top)
        DrawShape(d, RECT{left, top, right, bottom}, std::max(ew, 0), std::max(eh, 0));
    return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT r, UINT edge, UINT flags) {
    Drawing d = Begin(dc);
    if (!d.dc || !r) return FALSE;
    RECT rc = ToSurface(d.c, *r);
    COLORREF otl, obr, itl, ibr;
    if (flags & BF_MONO) {
        otl = obr = GetSysColor(COLOR_WINDOWFRAME);
        itl = ibr = GetSysColor(COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
        otl = obr = GetSysColor(COLOR_3DSHADOW);
        itl = ibr = GetSysColor(COLOR_3DFACE);
    } else {
        bool raised_outer = edge & BDR_RAISEDOUTER, raised_inner = edge & BDR_RAISEDINNER;
        otl = GetSysColor(raised_outer ? COLOR_3DLIGHT : COLOR_3DSHADOW);
        obr = GetSysColor(raised_outer ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT);
        itl = GetSysColor(raised_inner ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW);
        ibr = GetSysColor(raised_inner ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    }
    // Without a usable surface, the empty clip list suppresses the drawing while Edge still
    // shrinks rc, so BF_ADJUST gives the caller the same result. The list is static because the
    // canvas keeps only a pointer to it.
    Canvas none = d.c;
    static const std::vector<RECT> kNothing;
    if (!d.ok) none.clip = &kNothing;
    // The order matters: the outer ring shrinks rc for the inner one, and BF_MIDDLE then fills
    // what both have left.
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) Edge(none, rc, flags, otl, obr);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) Edge(none, rc, flags, itl, ibr);
    if (flags & BF_MIDDLE)
        FillSurface(none, rc, ToPixel(GetSysColor(flags & BF_MONO ? COLOR_WINDOW : COLOR_3DFACE)));
    // Converts back to logical coordinates. With both rings on all four sides, 0 to 20 becomes 2
    // to 18.
    if (flags & BF_ADJUST)
        *r = RECT{rc.left - d.c.dx, rc.top - d.c.dy, rc.right - d.c.dx, rc.bottom - d.c.dy};
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* r) {
    Drawing d = Begin(dc);
    if (!d.dc || !r) return FALSE;
    if (!d.ok) return TRUE;
    // Every other pixel of the border inverted, in step with the device grid, so drawing twice erases.
    ForEachBorderStrip(ToSurface(d.c, *r), 1, 1, [&](const RECT& s) {
        ForEachClipped(d.c, s, [&](const RECT& k) {
            for (int y = k.top; y < k.bottom; ++y) {
                uint32_t* row = d.c.surface->Row(y);
                // Parity is counted from the device origin, so the same pixels are chosen wherever
                // the canvas sits on the surface. The XOR leaves alpha alone, and it relies on the
                // strips visiting each pixel once: a second visit would undo the first.
                for (int x = k.left; x < k.right; ++x)
                    if (((x - d.c.dev_x + y - d.c.dev_y) & 1) == 0) row[x] ^= 0x00FFFFFFu;
            }
        });
    });
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) {
    Drawing d = Begin(dc);
    if (!d.ok || !InClip(d.c, x + d.c.dx, y + d.c.dy)) return CLR_INVALID;
    uint32_t px = d.c.mono ? ToMono(ToPixel(c)) : ToPixel(c);
    d.c.surface->Row(y + d.c.dy)[x + d.c.dx] = px;
    // Returns the colour actually stored, which on a monochrome canvas can differ from c.
    return ToColorRef(px);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    Drawing d = Begin(dc);
    // Reading obeys the clip as well: a pixel outside it gives CLR_INVALID even if the surface
    // holds it.
    if (!d.ok || !InClip(d.c, x + d.c.dx, y + d.c.dy)) return CLR_INVALID;
    return ToColorRef(d.c.surface->Row(y + d.c.dy)[x + d.c.dx]);
}

namespace {

// Shaped regions are for windows: their rectangle is kept within +-32768.
RECT RegionRect(int left, int top, int right, int bottom) {
    // The limit also bounds the work, as ShapeRows then makes at most 65536 rows.
    auto c = [](int v) { return std::clamp(v, -32768, 32768); };
    return RECT{c(std::min(left, right)), c(std::min(top, bottom)), c(std::max(left, right)),
                c(std::max(top, bottom))};
}

} // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    RECT r = RegionRect(left, top, right, bottom);
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    // The empty rectangle only provides a handle; its region is replaced in place. Rows are listed
    // from r.top downwards, one span each.
    if (Region* region = FindRegion(h))
        *region = Region::FromRows(r.top, ShapeRows(r, (r.right - r.left) / 2.0, (r.bottom - r.top) / 2.0));
    return h;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh) {
    RECT r = RegionRect(left, top, right, bottom);
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    // Corner sizes are held between zero and the side, then halved: ew = 30 on a width of 20 gives
    // rx = 10.
    double rx = std::min(std::max(ew, 0), int(r.right - r.left)) / 2.0;
    double ry = std::min(std::max(eh, 0), int(r.bottom - r.top)) / 2.0;
    if (Region* region = FindRegion(h)) *region = Region::FromRows(r.top, ShapeRows(r, rx, ry));
    return h;
}
