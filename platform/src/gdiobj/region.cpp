/*
 * Does set arithmetic on pixel regions and exposes it through region handles. Combine sweeps two
 * band lists from top to bottom, has CombineSpans merge the x-intervals of each strip, and passes
 * the strip to CloseBand, which drops it when empty or joins it to the band above when the two
 * match. That joining keeps equal areas equal in form, and operator== and Kind depend on it. The
 * exported functions look the handle up first, then call the Region method, and report a bad
 * handle as FALSE or ERROR.
 */
#include "gdiobj/gdiobj.h"

#include <algorithm>
#include <climits>

namespace plat {
namespace {

using Span = Region::Span;

// Decides whether a point belongs to the result, given its membership in a and in b. No mode
// yields true for a point outside both, so gaps never produce spans.
bool Apply(bool a, bool b, int mode) {
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Appends to out the combination of two sorted lists of disjoint spans, sweeping their edges in order.
template <class Spans>
void CombineSpans(const Span* a, size_t na, const Span* b, size_t nb, int mode, Spans& out) {
    if (na == 0 || nb == 0) {
        // One list alone is kept or dropped whole: its spans neither overlap nor touch already.
        const bool keep = na == 0 ? Apply(false, true, mode) : Apply(true, false, mode);
        // One of the counts is zero here, so na + nb is the length of the list that s points to.
        const Span* s = na == 0 ? b : a;
        if (keep)
            for (size_t k = 0; k < na + nb; ++k) out.push_back(s[k]);
        return;
    }
    // out already holds the spans of earlier bands. Without this mark, the first span of this band
    // could be glued onto the last span of the band above when their edges happen to match.
    const size_t start = out.size();
    size_t i = 0, j = 0;
    bool in_a = false, in_b = false;
    int x = INT_MIN;
    // The next edge of a list: its span's left when outside it, its right when inside.
    auto edge = [](const Span* s, size_t n, size_t k, bool inside) {
        return k < n ? (inside ? s[k].second : s[k].first) : INT_MAX;
    };
    // Each pass handles the stretch from x to the next edge, inside which membership is constant.
    // With a = [0, 10) and b = [5, 15), RGN_XOR emits [0, 5), skips 5 to 10 where both are inside,
    // and emits [10, 15).
    while (true) {
        const int ea = edge(a, na, i, in_a), eb = edge(b, nb, j, in_b);
        const int next = std::min(ea, eb);
        if (next == INT_MAX) break;
        // Extending the previous span when it ends at x keeps touching pieces as one: [0, 5) or
        // [5, 9) becomes [0, 9). Equality needs this, since it compares spans literally.
        if (Apply(in_a, in_b, mode) && x < next) {
            if (out.size() > start && out.back().second == x)
                out.back().second = next;
            else
                out.emplace_back(x, next);
        }
        x = next;
        // Both lists may have an edge at the same x, so both are tested. A list moves to its next
        // span only on leaving the current one.
        if (ea == next) {
            if (in_a) ++i;
            in_a = !in_a;
        }
        if (eb == next) {
            if (in_b) ++j;
            in_b = !in_b;
        }
    }
}

} // namespace

// An empty or inverted rectangle adds no band, which is how Empty() recognises an empty region.
Region::Region(const RECT& r) {
    if (r.right > r.left && r.bottom > r.top) {
        spans_.emplace_back(r.left, r.right);
        bands_.push_back(Band{r.top, r.bottom, 0, 1});
    }
}

void Region::CloseBand(int top, int bottom, unsigned first) {
    const unsigned count = unsigned(spans_.size()) - first;
    if (count == 0 || top >= bottom) {
        // Drops the spans the caller appended, so that no span is left without a band.
        spans_.resize(first);
        return;
    }
    if (!bands_.empty()) {
        Band& above = bands_.back();
        // Rows 0 and 1 that both hold [2, 8) end up as one band from 0 to 2 with a single span;
        // the second copy is removed to keep the span list free of gaps.
        if (above.bottom == top && above.count == count &&
            std::equal(spans_.begin() + first, spans_.end(), spans_.begin() + above.first)) {
            above.bottom = bottom;
            spans_.resize(first);
            return;
        }
    }
    bands_.push_back(Band{top, bottom, first, count});
}

RECT Region::Box() const {
    if (bands_.empty()) return RECT{0, 0, 0, 0};
    // Bands are sorted, so the first and last give the vertical extent; the horizontal one needs a
    // look at the outer spans of each band.
    RECT box{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (auto& b : bands_) {
        box.left = std::min(box.left, spans_[b.first].first);
        box.right = std::max(box.right, spans_[b.first + b.count - 1].second);
    }
    return box;
}

// The height is widened before multiplying, so 100000 by 100000 pixels gives 10000000000 instead
// of overflowing an int.
int64_t Region::Area() const {
    int64_t area = 0;
    for (auto& b : bands_)
        for (unsigned k = b.first; k < b.first + b.count; ++k)
            area += int64_t(b.bottom - b.top) * (spans_[k].second - spans_[k].first);
    return area;
}

int Region::Kind() const {
    if (bands_.empty()) return NULLREGION;
    return bands_.size() == 1 && bands_[0].count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The search finds the first band whose bottom lies below y. With bands 0 to 10 and 20 to 30, y =
// 10 finds the second, and the test against its top rejects the point as lying in the gap.
bool Region::Contains(int x, int y) const {
    auto it =
        std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || y < it->top) return false;
    for (unsigned k = it->first; k < it->first + it->count; ++k)
        if (x >= spans_[k].first && x < spans_[k].second) return true;
    return false;
}

bool Region::Intersects(const RECT& r) const {
    for (auto& b : bands_) {
        if (b.bottom <= r.top) continue;
        if (b.top >= r.bottom) break;
        for (unsigned k = b.first; k < b.first + b.count; ++k)
            if (spans_[k].first < r.right && spans_[k].second > r.left) return true;
    }
    return false;
}

// Moving everything by the same amount preserves order and gaps, so no bands need merging again.
void Region::Offset(int dx, int dy) {
    for (auto& b : bands_) {
        b.top += dy;
        b.bottom += dy;
    }
    for (auto& s : spans_) {
        s.first += dx;
        s.second += dx;
    }
}

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> out;
    out.reserve(spans_.size());
    for (auto& b : bands_)
        for (unsigned k = b.first; k < b.first + b.count; ++k)
            out.push_back(RECT{spans_[k].first, b.top, spans_[k].second, b.bottom});
    return out;
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    // With one side empty, RGN_AND gives nothing, RGN_DIFF gives a, and RGN_OR and RGN_XOR give
    // whichever side has pixels.
    if (a.Empty() || b.Empty()) {
        if (mode == RGN_AND) return Region();
        if (a.Empty()) return mode == RGN_DIFF ? Region() : b;
        return a;
    }
    if (mode == RGN_AND || mode == RGN_DIFF) {
        const RECT ba = a.Box(), bb = b.Box();
        RECT meet{};
        // Boxes that do not meet settle both modes without a sweep: nothing is shared, and nothing
        // is cut from a.
        if (!Meet(&meet, ba, bb)) return mode == RGN_AND ? Region() : a;
        if (mode == RGN_AND) {
            // A rectangle holding the other region's box leaves it as it is (a clip within its surface).
            if (a.Kind() == SIMPLEREGION && SameRect(meet, bb)) return b;
            if (b.Kind() == SIMPLEREGION && SameRect(meet, ba)) return a;
            if (a.Kind() == SIMPLEREGION && b.Kind() == SIMPLEREGION) return Region(meet);
        }
    }
    // One sweep down both band lists: between two successive band edges neither region changes.
    Region out;
    out.spans_.reserve(a.spans_.size() + b.spans_.size());
    out.bands_.reserve(a.bands_.size() + b.bands_.size());
    const auto& ba = a.bands_;
    const auto& bb = b.bands_;
    size_t i = 0, j = 0;
    int y = std::min(ba[0].top, bb[0].top);
    while (i < ba.size() || j < bb.size()) {
        // For a on rows 0 to 10 and b on rows 5 to 15, the strips are 0 to 5, 5 to 10 and 10 to
        // 15. When y lies in neither region, next is the nearest top and the gap is skipped.
        const bool ina = i < ba.size() && ba[i].top <= y, inb = j < bb.size() && bb[j].top <= y;
        int next = INT_MAX;
        if (i < ba.size()) next = std::min(next, ina ? ba[i].bottom : ba[i].top);
        if (j < bb.size()) next = std::min(next, inb ? bb[j].bottom : bb[j].top);
        if (ina || inb) {
            // Must be read before CombineSpans appends, because CloseBand takes everything from
            // here on as the new band.
            const unsigned first = unsigned(out.spans_.size());
            CombineSpans(ina ? &a.spans_[ba[i].first] : nullptr, ina ? ba[i].count : 0,
                         inb ? &b.spans_[bb[j].first] : nullptr, inb ? bb[j].count : 0, mode, out.spans_);
            out.CloseBand(y, next, first);
        }
        y = next;
        if (i < ba.size() && ba[i].bottom <= y) ++i;
        if (j < bb.size() && bb[j].bottom <= y) ++j;
    }
    return out;
}

// Builds one-pixel bands and lets CloseBand merge equal neighbours, so a plain rectangle given row
// by row becomes a single band.
Region Region::FromRows(int top, const std::vector<std::pair<int, int>>& rows) {
    Region out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int y = top + int(i);
        const unsigned first = unsigned(out.spans_.size());
        if (rows[i].second > rows[i].first) out.spans_.push_back(Span{rows[i].first, rows[i].second});
        out.CloseBand(y, y + 1, first);
    }
    return out;
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size() || spans_.size() != o.spans_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i)
        if (bands_[i].top != o.bands_[i].top || bands_[i].bottom != o.bands_[i].bottom ||
            bands_[i].count != o.bands_[i].count)
            return false;
    // Merged bands leave no gaps in the span list, so equal bands lay their spans out alike.
    return spans_ == o.spans_;
}

} // namespace plat

using namespace plat;

// Corners may come in either order: (10, 10, 0, 0) gives the region (0, 0, 10, 10). Zero width or
// height still creates an object, holding an empty region.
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

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
    Region* d = FindRegion(dst);
    Region* a = FindRegion(src1);
    // RGN_COPY ignores src2, so a stands in for it to pass the null check below. dst may also be a
    // source, since Combine returns a separate region before the assignment.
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

// An empty region is no error: box becomes all zeros and the result is NULLREGION.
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

// Two invalid handles do not compare equal.
BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = FindRegion(a);
    Region* rb = FindRegion(b);
    return ra && rb && *ra == *rb;
}
