/*
 * Checks region and rectangle calls against results worked out by hand and, for random shapes,
 * against boolean logic applied point by point. Most region tests hold their handles in a small
 * owner type, combine them into a destination region that already exists, then probe single points
 * or compare whole regions. The stale-handle test uses raw handles instead, because it deletes
 * them itself and compares the live object count with its starting value. Right and bottom edges
 * are exclusive throughout.
 */
#include "gdiobj/gdiobj.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Owns one region and deletes it at the end of its scope, also when a failed ASSERT leaves the
// test early. It must not be copied, or two owners would delete the same handle.
struct Rgn {
    HRGN h;
    Rgn(int l, int t, int r, int b) : h(CreateRectRgn(l, t, r, b)) {}
    ~Rgn() { DeleteObject(h); }
};

TEST(Region, CombineModesCoverTheRightPoints) {
    // Two overlapping squares: a = [0,10)x[0,10), b = [5,15)x[5,15).
    struct Case {
        // The mode, the kind of region expected from it, and whether each of the four probed
        // points should be inside.
        int mode;
        int kind;
        bool in_a_only, in_both, in_b_only, outside;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, false, true, false, false},
        {RGN_OR, COMPLEXREGION, true, true, true, false},
        {RGN_XOR, COMPLEXREGION, true, false, true, false},
        {RGN_DIFF, COMPLEXREGION, true, false, false, false},
        {RGN_COPY, SIMPLEREGION, true, true, false, false},
    };
    for (const auto& c : cases) {
        Rgn a(0, 0, 10, 10), b(5, 5, 15, 15), d(0, 0, 0, 0);
        // AND leaves the single square [5,10)x[5,10), a simple region. DIFF leaves an L shape,
        // which takes more than one rectangle and so is complex.
        EXPECT_EQ(CombineRgn(d.h, a.h, b.h, c.mode), c.kind) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d.h, 2, 2)), c.in_a_only) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d.h, 7, 7)), c.in_both) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d.h, 12, 12)), c.in_b_only) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d.h, 20, 1)), c.outside) << c.mode;
        // x = 10 is just past a's right edge and y = 2 is above b, so no mode may contain this
        // point.
        EXPECT_FALSE(PtInRegion(d.h, 10, 2)) << "right edge is exclusive, mode " << c.mode;
    }
}

// Regions built from random rectangles by every mode hold exactly the points the modes say, and the same
// area built point by point is equal (the sweep keeps the canonical form).
TEST(Region, RandomCombinationsHoldTheRightPoints) {
    std::mt19937 rng(7);
    auto add = [&](HRGN to, int mode) {
        // Left and top are 0 to 19 and the sides 1 to 12, so no edge passes 31 and the grid
        // scanned below, -1 to 33, encloses every shape.
        int l = int(rng() % 20), t = int(rng() % 20);
        Rgn r(l, t, l + 1 + int(rng() % 12), t + 1 + int(rng() % 12));
        CombineRgn(to, to, r.h, mode);
    };
    const int modes[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF};
    auto apply = [](int mode, bool a, bool b) {
        return mode == RGN_AND ? a && b : mode == RGN_OR ? a || b : mode == RGN_XOR ? a != b : a && !b;
    };
    for (int round = 0; round < 200; ++round) {
        Rgn a(0, 0, 0, 0), b(0, 0, 0, 0);
        for (int k = 0; k < 4; ++k) {
            // Starting from empty, AND and DIFF keep a empty until an OR or XOR adds something, so
            // empty operands are covered too. b only ever grows.
            add(a.h, modes[rng() % 4]);
            add(b.h, RGN_OR);
        }
        for (int mode : modes) {
            Rgn c(0, 0, 0, 0), again(0, 0, 0, 0);
            CombineRgn(c.h, a.h, b.h, mode);
            for (int y = -1; y < 34; ++y)
                for (int x = -1; x < 34; ++x) {
                    const bool in = PtInRegion(c.h, x, y);
                    ASSERT_EQ(in, apply(mode, PtInRegion(a.h, x, y), PtInRegion(b.h, x, y)))
                        << "round " << round << " mode " << mode << " at " << x << "," << y;
                    if (!in) continue;
                    // One pixel at a time, so the rebuilt region reaches the same area by a very
                    // different sequence of merges.
                    Rgn dot(x, y, x + 1, y + 1);
                    CombineRgn(again.h, again.h, dot.h, RGN_OR);
                }
            EXPECT_TRUE(EqualRgn(again.h, c.h)) << "round " << round << " mode " << mode;
        }
    }
}

TEST(Region, CanonicalFormMakesEqualAreasEqual) {
    // Two halves side by side, and top and bottom halves, make the same square.
    Rgn l(0, 0, 5, 10), r(5, 0, 10, 10), t(0, 0, 10, 4), b(0, 4, 10, 10), x(0, 0, 0, 0), y(0, 0, 0, 0);
    // The halves share the edge x = 5 and must merge into one rectangle; otherwise the kind would
    // be complex and the comparison with y would fail.
    EXPECT_EQ(CombineRgn(x.h, l.h, r.h, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(y.h, t.h, b.h, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(x.h, y.h));
    RECT box;
    EXPECT_EQ(GetRgnBox(x.h, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    // A hole punched and filled again.
    Rgn hole(3, 3, 6, 6);
    EXPECT_EQ(CombineRgn(x.h, x.h, hole.h, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(x.h, 4, 4));
    // Filling the hole must also remove the splits it caused, or the region would no longer equal
    // the untouched square in y.
    EXPECT_EQ(CombineRgn(x.h, x.h, hole.h, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(x.h, y.h));
}

TEST(Region, OffsetRectTestAndEmpty) {
    Rgn a(0, 0, 4, 4), b(10, 10, 12, 12), d(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d.h, a.h, b.h, RGN_AND), NULLREGION);
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(GetRgnBox(d.h, &box), NULLREGION);
    EXPECT_TRUE(IsRectEmpty(&box));
    // The square moves to [10,14)x[10,14), so (13,13) is its last point. The probe rectangle
    // touches just that point, while the other one overlaps only the old position.
    EXPECT_EQ(OffsetRgn(a.h, 10, 10), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(a.h, 13, 13));
    RECT probe{13, 13, 20, 20}, away{0, 0, 5, 5};
    EXPECT_TRUE(RectInRegion(a.h, &probe));
    EXPECT_FALSE(RectInRegion(a.h, &away));
}

TEST(GdiObjects, StaleHandlesAreRefused) {
    size_t before = plat::LiveGdiObjectCount();
    HRGN a = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetObjectType(a), DWORD(OBJ_REGION));
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_FALSE(DeleteObject(a));
    EXPECT_EQ(GetObjectType(a), 0u);
    HRGN b = CreateRectRgn(0, 0, 2, 2); // reuses the slot with a new generation
    EXPECT_NE(a, b);
    // The old handle must fail even though (0,0) lies inside the live region b.
    EXPECT_FALSE(PtInRegion(a, 0, 0));
    EXPECT_TRUE(PtInRegion(b, 1, 1));
    DeleteObject(b);
    EXPECT_EQ(plat::LiveGdiObjectCount(), before);
    EXPECT_EQ(CombineRgn(nullptr, nullptr, nullptr, RGN_OR), ERROR);
}

TEST(Rect, IntersectUnionSubtract) {
    RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, r;
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_TRUE((r.left == 5 && r.top == 5 && r.right == 10 && r.bottom == 10));
    EXPECT_TRUE(UnionRect(&r, &a, &b));
    EXPECT_EQ(r.right, 15);
    RECT far{20, 20, 30, 30};
    // A failed intersection also empties the result, replacing the union left in r.
    EXPECT_FALSE(IntersectRect(&r, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&r));
    // Subtraction shrinks a only because this part spans its full height; what remains runs from x
    // = 5 to 10.
    RECT left_half{0, 0, 5, 10};
    EXPECT_TRUE(SubtractRect(&r, &a, &left_half));
    EXPECT_EQ(r.left, 5);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 0}));
}

} // namespace
