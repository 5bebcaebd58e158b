// Internal: the rectangle helpers as inline code, for the library's own drawing and window code (the
// exported ones are calls across the library boundary, too dear in its inner loops).
#pragma once

#include "platform/base.h"

namespace plat {

inline bool EmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// *out = a meet b; false (and *out empty) when that is empty.
inline bool Meet(RECT* out, const RECT& a, const RECT& b) {
    const RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                 a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (EmptyRect(r)) {
        *out = RECT{0, 0, 0, 0};
        return false;
    }
    *out = r;
    return true;
}

// *out = the smallest rectangle holding a and b, empty ones left out; false when both are empty.
inline bool Unite(RECT* out, const RECT& a, const RECT& b) {
    const bool ea = EmptyRect(a), eb = EmptyRect(b);
    if (ea && eb) {
        *out = RECT{0, 0, 0, 0};
        return false;
    }
    if (ea || eb) {
        *out = ea ? b : a;
        return true;
    }
    *out = RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    return true;
}

} // namespace plat
