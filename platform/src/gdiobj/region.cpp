/*
 * Regions are kept as sorted bands of x-spans, and the region calls work on them through handles.
 * Combining cuts both inputs at all their band edges, tests one row per slab, sweeps the span
 * edges of that row and hands the outcome to AppendBand, which restores the merged form. Equality
 * compares bands directly, so it depends on that form being kept by whatever builds or changes a
 * region. The handle calls look a region up with FindRegion and replace or shift its contents in
 * place, so the handle stays the same.
 */
#include "gdiobj/gdiobj.h"

#include <algorithm>
#include <climits>

namespace plat {
namespace {

using Spans = std::vector<std::pair<int, int>>;

// Spans of `band` covering y, or null.
const Spans* SpansAt(const std::vector<Region::Band>& bands, int y) {
    // Works because the bottoms ascend with the bands. With bands 0..10 and 20..30, y = 10 skips
    // the first (10 < 10 is false) and lands on the second, whose top of 20 then rules it out:
    // bottoms are exclusive and gaps give null.
    auto it = std::upper_bound(bands.begin(), bands.end(), y,
                               [](int v, const Region::Band& b) { return v < b.bottom; });
    if (it == bands.end() || y < it->top) return nullptr;
    return &it->spans;
}

bool Inside(const Spans* s, int x) {
    if (!s) return false;
    for (auto& [l, r] : *s)
        if (x >= l && x < r) return true;
    return false;
}

bool Apply(bool a, bool b, int mode) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Combines two span lists by sweeping their edges.
Spans CombineSpans(const Spans* a, const Spans* b, int mode) {
    std::vector<int> xs;
    if (a)
        for (auto& [l, r] : *a) xs.insert(xs.end(), {l, r});
    if (b)
        for (auto& [l, r] : *b) xs.insert(xs.end(), {l, r});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    // Between two neighbouring edges membership cannot change, so testing the left edge decides
    // the whole piece. XOR of [0,10) and [5,15) has edges 0, 5, 10, 15 and keeps [0,5) and
    // [10,15).
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!Apply(Inside(a, xs[i]), Inside(b, xs[i]), mode)) continue;
        // Joins a piece that touches the previous one. Without this, OR of the same two spans
        // would stay as three pieces instead of [0,15) and compare unequal to the same area made
        // from one rectangle.
        if (!out.empty() && out.back().second == xs[i])
            out.back().second = xs[i + 1];
        else
            out.emplace_back(xs[i], xs[i + 1]);
    }
    return out;
}

// Bands must arrive top to bottom, since only the last one is considered for merging. Empty spans
// add nothing, which leaves a gap and keeps stored bands non-empty.
void AppendBand(std::vector<Region::Band>& bands, int top, int bottom, Spans spans) {
    if (spans.empty() || top >= bottom) return;
    if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
        bands.back().bottom = bottom;
        return;
    }
    bands.push_back(Region::Band{top, bottom, std::move(spans)});
}

} // namespace

Region::Region(const RECT& r) {
    if (r.right > r.left && r.bottom > r.top) bands_.push_back(Band{r.top, r.bottom, {{r.left, r.right}}});
}

RECT Region::Box() const {
    if (bands_.empty()) return RECT{0, 0, 0, 0};
    // Spans are sorted within a band, so its first and last give the extremes, but each band has
    // to be looked at. front() and back() rely on no band having an empty span list.
    RECT box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (auto& b : bands_) {
        box.left = std::min(box.left, b.spans.front().first);
        box.right = std::max(box.right, b.spans.back().second);
    }
    return box;
}

int Region::Kind() const {
    if (bands_.empty()) return NULLREGION;
    return bands_.size() == 1 && bands_[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const {
    return Inside(SpansAt(bands_, y), x);
}

bool Region::Intersects(const RECT& r) const {
    for (auto& b : bands_) {
        if (b.bottom <= r.top || b.top >= r.bottom) continue;
        for (auto& [l, rr] : b.spans)
            if (l < r.right && rr > r.left) return true;
    }
    return false;
}

// Moving all edges by the same amount keeps order, gaps and merging intact, so the bands need no
// rebuilding.
void Region::Offset(int dx, int dy) {
    for (auto& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (auto& s : b.spans) {
            s.first += dx;
            s.second += dx;
        }
    }
}

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> out;
    for (auto& b : bands_)
        for (auto& [l, r] : b.spans) out.push_back(RECT{l, b.top, r, b.bottom});
    return out;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    std::vector<int> ys;
    for (auto& band : a.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    for (auto& band : b.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    // Rows 0..10 combined with rows 5..15 give the slabs 0..5, 5..10 and 10..15; neither input
    // changes inside a slab, so its top row stands for all of it.
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const Spans* sa = SpansAt(a.bands_, ys[i]);
        const Spans* sb = SpansAt(b.bands_, ys[i]);
        if (!sa && !sb) continue;
        AppendBand(out.bands_, ys[i], ys[i + 1], CombineSpans(sa, sb, mode));
    }
    return out;
}

Region Region::FromRows(int top, const std::vector<std::pair<int, int>>& rows) {
    Region out;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Equal neighbouring rows collapse in AppendBand: from top 3, the rows [0,4), [0,4), [1,4)
        // become the bands 3..5 and 5..6.
        int y = top + int(i);
        Spans spans;
        if (rows[i].second > rows[i].first) spans.push_back(rows[i]);
        AppendBand(out.bands_, y, y + 1, std::move(spans));
    }
    return out;
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i].top != o.bands_[i].top || bands_[i].bottom != o.bands_[i].bottom ||
            bands_[i].spans != o.bands_[i].spans)
            return false;
    return true;
}

} // namespace plat

using namespace plat;

// Corners may come in any order. Equal edges still produce a valid handle, to an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return reinterpret_cast<HRGN>(AddGdiObject(std::make_unique<RegionObject>(Region(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}))));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    Region* r = FindRegion(rgn);
    if (!r) return FALSE;
    *r = Region(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

// The destination must already exist and may also be a source, because Combine builds a separate
// result before it is assigned.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
    Region* d = FindRegion(dst);
    Region* a = FindRegion(src1);
    // A copy ignores src2, so the first source stands in to pass the null check below.
    Region* b = mode == RGN_COPY ? a : FindRegion(src2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    *d = Region::Combine(*a, *b, mode);
    return d->Kind();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    Region* r = FindRegion(rgn);
    if (!r) return ERROR;
    r->Offset(dx, dy);
    return r->Kind();
}

int GetRgnBox(HRGN rgn, LPRECT box) {
    Region* r = FindRegion(rgn);
    if (!r || !box) return ERROR;
    *box = r->Box();
    return r->Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    Region* r = FindRegion(rgn);
    return r && r->Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
    Region* r = FindRegion(rgn);
    return r && rc && r->Intersects(*rc);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = FindRegion(a);
    Region* rb = FindRegion(b);
    return ra && rb && *ra == *rb;
}
