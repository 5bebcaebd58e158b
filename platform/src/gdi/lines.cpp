// Lines with the current pen, and polygons.
#include "gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace plat {
namespace {

// On/off run lengths of the styled pens (one pixel wide only, as styled pens are).
const std::vector<int>& DashPattern(int style) {
    // Runs alternate on and off, starting with on. Each pattern has an even number of runs, so the
    // parity test in DrawLine still holds after wrapping round to the first. An empty pattern
    // means an unbroken line.
    static const std::vector<int> kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
        kDashDotDot{9, 3, 3, 3, 3, 3}, kSolid{};
    switch (style) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return kSolid;
    }
}

// The box is a cheap first test; the pixel must then lie in one of the clip rectangles, whose
// right and bottom edges are exclusive. An empty list clips everything.
bool InClip(const Canvas& c, int x, int y) {
    if (x < c.clip_box.left || x >= c.clip_box.right || y < c.clip_box.top || y >= c.clip_box.bottom)
        return false;
    for (const RECT& k : *c.clip)
        if (x >= k.left && x < k.right && y >= k.top && y < k.bottom) return true;
    return false;
}

void Plot(const Canvas& c, int x, int y, int w, uint32_t px) {
    if (w <= 1) {
        // This writes straight to the row, so the clip test is what keeps x and y in bounds.
        if (InClip(c, x, y)) c.surface->Row(y)[x] = px;
        return;
    }
    // A wide pen stamps a w by w square around the point: w = 3 at x = 10 covers columns 9 to 11.
    int x0 = x - w / 2, y0 = y - w / 2;
    FillPaint(c, RECT{x0, y0, x0 + w, y0 + w}, SolidPaint(px, c));
}

// From (x0, y0) up to, not including, (x1, y1), in surface pixels.
void DrawLine(DcObject* d, const Canvas& c, int x0, int y0, int x1, int y1) {
    PenObject* pen = FindPen(d->st.pen);
    if (!pen || pen->style == PS_NULL) return;
    uint32_t ink = c.mono ? ToMono(ToPixel(pen->color)) : ToPixel(pen->color);
    uint32_t gap = c.mono ? ToMono(ToPixel(d->st.bk)) : ToPixel(d->st.bk);
    const std::vector<int>& dash = pen->width > 1 ? DashPattern(PS_SOLID) : DashPattern(pen->style);
    int w = pen->width;
    // Straight thin lines become one rectangle. Drawn backwards, it must still hold the start and
    // omit the end: x from 10 to 4 gives left = 5 and right = 11. A line of no length gives an
    // empty rectangle.
    if (dash.empty() && (x0 == x1 || y0 == y1) && w <= 1) {
        RECT r{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        if (x0 == x1) r.right = r.left + 1, r.top = y0 < y1 ? y0 : y1 + 1, r.bottom = y0 < y1 ? y1 : y0 + 1;
        if (y0 == y1) r.bottom = r.top + 1, r.left = x0 < x1 ? x0 : x1 + 1, r.right = x0 < x1 ? x1 : x0 + 1;
        FillPaint(c, r, SolidPaint(ink, c));
        return;
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's algorithm for all directions, with dy kept negative. From (0, 0) to (4, 2), err
    // starts at 4 - 2 = 2 and the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
    int err = dx + dy;
    size_t seg = 0;
    int left = dash.empty() ? 0 : dash[0];
    for (int x = x0, y = y0; x != x1 || y != y1;) {
        bool on = seg % 2 == 0;
        if (on)
            Plot(c, x, y, w, ink);
        else if (d->st.bk_mode == OPAQUE)
            Plot(c, x, y, w, gap);
        if (!dash.empty() && --left == 0) {
            seg = (seg + 1) % dash.size();
            left = dash[seg];
        }
        // Taken once, because both tests must see the error from before either step.
        int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

// Even-odd fill of the polygon's interior, sampling pixel centres.
void FillPolygon(const Canvas& c, const std::vector<POINT>& pts, const Paint& brush) {
    if (brush.none || pts.size() < 3) return;
    int top = pts[0].y, bottom = pts[0].y;
    for (const POINT& p : pts) top = std::min(top, int(p.y)), bottom = std::max(bottom, int(p.y));
    top = std::max(top, c.clip_box.top);
    bottom = std::min(bottom, c.clip_box.bottom);
    std::vector<double> xs;
    for (int y = top; y < bottom; ++y) {
        double fy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % pts.size()];
            // Vertices are whole numbers and fy ends in .5, so no vertex lies on the scanline.
            // Horizontal edges are skipped here, which also avoids dividing by zero below.
            if ((a.y <= fy) == (b.y <= fy)) continue;
            xs.push_back(a.x + (fy - a.y) * double(b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // A pixel is filled when its centre lies in the span: crossings at 2.0 and 5.0 give
            // columns 2 to 4. A centre on the left crossing counts, one on the right does not, so
            // adjoining shapes do not overlap.
            int l = int(std::ceil(xs[i] - 0.5)), r = int(std::ceil(xs[i + 1] - 0.5));
            FillPaint(c, RECT{l, y, r, y + 1}, brush);
        }
    }
}

} // namespace
} // namespace plat

using namespace plat;

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old) {
    DcObject* d = FindDc(dc);
    if (!d) return FALSE;
    if (old) *old = d->st.pos;
    d->st.pos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    DcObject* d = FindDc(dc);
    if (!d) return FALSE;
    Canvas c;
    if (d->Prepare(&c)) {
        DrawLine(d, c, d->st.pos.x + c.dx, d->st.pos.y + c.dy, x + c.dx, y + c.dy);
        QuantizeMono(c, c.clip_box);
    }
    // The position moves even when nothing could be drawn, and is stored without the surface
    // offset.
    d->st.pos = POINT{x, y};
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* pts, int count) {
    DcObject* d = FindDc(dc);
    if (!d || !pts || count < 2) return FALSE;
    Canvas c;
    if (!d->Prepare(&c)) return TRUE;
    std::vector<POINT> sp(pts, pts + count);
    for (POINT& p : sp) p.x += c.dx, p.y += c.dy;
    Paint brush;
    if (!ResolveBrush(d, d->st.brush, c, &brush)) brush = Paint();
    FillPolygon(c, sp, brush);
    // The modulo closes the outline. Each edge omits its end pixel, which the next edge draws as
    // its start. Dashes restart at each vertex.
    for (size_t i = 0; i < sp.size(); ++i) {
        const POINT& a = sp[i];
        const POINT& b = sp[(i + 1) % sp.size()];
        DrawLine(d, c, a.x, a.y, b.x, b.y);
    }
    QuantizeMono(c, c.clip_box);
    return TRUE;
}
