// Internal: the rows of a rounded rectangle (an ellipse when the radii are half the sides).
#pragma once

#include "platform/base.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace plat {

// One [left, right) span per row of r from row `from` (r.top when below it) to row `to` (r.bottom when
// above it); corners are quarter ellipses of radii rx, ry.
inline std::vector<std::pair<int, int>> ShapeRows(const RECT& r, double rx, double ry, int from = INT32_MIN,
                                                  int to = INT32_MAX) {
    std::vector<std::pair<int, int>> rows;
    from = std::max(from, int(r.top));
    to = std::min(to, int(r.bottom));
    if (r.right <= r.left || to <= from) return rows;
    rows.reserve(size_t(to - from));
    for (int y = from; y < to; ++y) {
        double fy = y + 0.5, dy = 0;
        if (ry > 0 && fy < r.top + ry) dy = (r.top + ry - fy) / ry;
        if (ry > 0 && fy > r.bottom - ry) dy = (fy - (r.bottom - ry)) / ry;
        double inset = rx > 0 ? rx * (1 - std::sqrt(std::max(0.0, 1 - dy * dy))) : 0;
        int cut = int(std::lround(inset));
        rows.emplace_back(r.left + cut, r.right - cut);
    }
    return rows;
}

} // namespace plat
