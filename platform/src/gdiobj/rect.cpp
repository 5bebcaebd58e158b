/*
 * Implements the rectangle calls on the same inline helpers that the drawing code uses, so both
 * agree on what is empty. A null pointer makes a call return FALSE and write nothing, except that
 * IsRectEmpty counts null as empty. Intersection, union and subtraction finish their result before
 * writing dst, so dst may also be a source.
 */
#include "platform/rect.h"

#include "gdiobj/rect_ops.h"

#include <algorithm>

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r) {
    return !r || plat::EmptyRect(*r);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && plat::SameRect(*a, *b);
}

BOOL PtInRect(const RECT* r, POINT pt) {
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Negative amounts shrink without clamping: (0, 0, 10, 10) with dx -6 gets left 6 and right 4,
// which IsRectEmpty reports as empty.
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    return plat::Meet(dst, *a, *b) ? TRUE : FALSE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    return plat::Unite(dst, *a, *b) ? TRUE : FALSE;
}

// Taking (6, 0, 20, 10) from (0, 0, 10, 10) leaves (0, 0, 6, 10), while a cut through the middle
// or a corner leaves a unchanged.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    RECT r = *a;
    RECT i;
    if (IntersectRect(&i, a, b)) {
        // Only a cut that removes a whole side changes the rectangle.
        if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left)
                r.left = i.right;
            else if (i.right == r.right)
                r.right = i.left;
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top)
                r.top = i.bottom;
            else if (i.bottom == r.bottom)
                r.bottom = i.top;
        }
    }
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
