#include "gdiobj/gdiobj.h"

#include <algorithm>
#include <climits>

namespace plat {
namespace {

using Spans = std::vector<std::pair<int, int>>;

// Spans of `band` covering y, or null.
const Spans* SpansAt(const std::vector<Region::Band>& bands, int y) {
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

// Combines two sorted lists of disjoint spans, sweeping their edges in order.
Spans CombineSpans(const Spans* a, const Spans* b, int mode) {
    static const Spans kNone;
    const Spans& sa = a ? *a : kNone;
    const Spans& sb = b ? *b : kNone;
    Spans out;
    out.reserve(sa.size() + sb.size());
    size_t i = 0, j = 0;
    bool in_a = false, in_b = false;
    int x = INT_MIN;
    // The next edge of a list: its span's left when outside it, its right when inside.
    auto edge = [](const Spans& s, size_t k, bool inside) {
        return k < s.size() ? (inside ? s[k].second : s[k].first) : INT_MAX;
    };
    while (true) {
        int next = std::min(edge(sa, i, in_a), edge(sb, j, in_b));
        if (next == INT_MAX) break;
        if (Apply(in_a, in_b, mode) && x < next) {
            if (!out.empty() && out.back().second == x)
                out.back().second = next;
            else
                out.emplace_back(x, next);
        }
        x = next;
        if (edge(sa, i, in_a) == next) {
            if (in_a) ++i;
            in_a = !in_a;
        }
        if (edge(sb, j, in_b) == next) {
            if (in_b) ++j;
            in_b = !in_b;
        }
    }
    return out;
}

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
    if (a.Empty() || b.Empty()) {
        if (mode == RGN_AND) return Region();
        if (a.Empty()) return mode == RGN_DIFF ? Region() : b;
        return a;
    }
    // One sweep down both band lists: between two successive band edges neither region changes.
    Region out;
    const auto& ba = a.bands_;
    const auto& bb = b.bands_;
    size_t i = 0, j = 0;
    int y = std::min(ba[0].top, bb[0].top);
    while (i < ba.size() || j < bb.size()) {
        const Spans* sa = i < ba.size() && ba[i].top <= y ? &ba[i].spans : nullptr;
        const Spans* sb = j < bb.size() && bb[j].top <= y ? &bb[j].spans : nullptr;
        int next = INT_MAX;
        if (i < ba.size()) next = std::min(next, sa ? ba[i].bottom : ba[i].top);
        if (j < bb.size()) next = std::min(next, sb ? bb[j].bottom : bb[j].top);
        if (sa || sb) AppendBand(out.bands_, y, next, CombineSpans(sa, sb, mode));
        y = next;
        if (i < ba.size() && ba[i].bottom <= y) ++i;
        if (j < bb.size() && bb[j].bottom <= y) ++j;
    }
    return out;
}

Region Region::FromRows(int top, const std::vector<std::pair<int, int>>& rows) {
    Region out;
    for (size_t i = 0; i < rows.size(); ++i) {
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
