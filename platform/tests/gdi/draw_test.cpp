/*
 * Checks GDI drawing by painting on small in-memory surfaces and reading pixels back. Each test
 * builds its own windows and bitmaps, so no DC state passes from one to another. Drawing calls
 * take the DC's logical coordinates while At, Count and Ink look at the surface itself; the two
 * differ once a window is given an origin or a viewport is set. Pens, brushes and bitmaps are
 * selected out of a DC before they are deleted, since GDI does not delete an object that is still
 * in use. The last two tests look at extreme coordinates and at blending under a finely cut clip.
 */
#include "gdi_test_util.h"

#include <functional>

using namespace gdi_test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A pixel of the surface and the colour it must have after drawing. The cases probe just inside
// and just outside a shape, so a border off by one shows.
struct Probe {
    int x, y;
    COLORREF c;
};

} // namespace

TEST(GdiDraw, PrimitivesPaintTheRightPixels) {
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"FillRect excludes right and bottom",
         [](HDC dc) {
             Fill(dc, {2, 2, 5, 4}, kRed);
         },
         {{2, 2, kRed}, {4, 3, kRed}, {5, 3, kWhite}, {4, 4, kWhite}, {1, 2, kWhite}}},
        {"FillRect with a system colour index",
         [](HDC dc) {
             RECT r{0, 0, 3, 3};
             // FillRect takes a system colour index plus one in place of a brush; the one keeps
             // index 0 apart from a null handle.
             FillRect(dc, &r, HBRUSH(COLOR_BTNSHADOW + 1));
         },
         {{1, 1, GetSysColor(COLOR_BTNSHADOW)}}},
        {"FrameRect is one pixel wide",
         [](HDC dc) {
             HBRUSH b = CreateSolidBrush(kBlue);
             RECT r{1, 1, 6, 6};
             // The frame lies inside the rectangle: from 1 to 6 exclusive, its last row and column
             // are 5, and (6, 6) stays white.
             FrameRect(dc, &r, b);
             DeleteObject(b);
         },
         {{1, 1, kBlue}, {5, 5, kBlue}, {5, 1, kBlue}, {3, 3, kWhite}, {6, 6, kWhite}}},
        {"Rectangle: pen border, brush inside",
         [](HDC dc) {
             HPEN pen = CreatePen(PS_SOLID, 1, kBlue);
             HBRUSH br = CreateSolidBrush(kRed);
             // The old pen and brush are kept to be selected back, which must come before the new
             // ones are deleted.
             HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, br);
             Rectangle(dc, 1, 1, 7, 7);
             SelectObject(dc, op), SelectObject(dc, ob);
             DeleteObject(pen), DeleteObject(br);
         },
         {{1, 1, kBlue}, {6, 6, kBlue}, {3, 3, kRed}, {7, 7, kWhite}}},
        {"Rectangle with the null brush keeps the inside",
         [](HDC dc) {
             // No pen is selected, so the border comes out in the DC's default black pen.
             HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 1, 1, 7, 7);
             SelectObject(dc, ob);
         },
         {{1, 1, RGB(0, 0, 0)}, {3, 3, kWhite}}},
        {"LineTo excludes the end point",
         [](HDC dc) {
             MoveToEx(dc, 1, 2, nullptr);
             LineTo(dc, 6, 2);
         },
         {{1, 2, RGB(0, 0, 0)}, {5, 2, RGB(0, 0, 0)}, {6, 2, kWhite}, {1, 3, kWhite}}},
        {"Dotted pen leaves gaps, in the background colour when opaque",
         [](HDC dc) {
             HPEN pen = CreatePen(PS_DOT, 1, kRed);
             HGDIOBJ op = SelectObject(dc, pen);
             SetBkColor(dc, kBlue);
             MoveToEx(dc, 0, 1, nullptr);
             LineTo(dc, 12, 1);
             // The first line is drawn in the default opaque mode, which fills the gaps with blue;
             // the second leaves them white. The probes fit dots and gaps of three pixels: 0 to 2
             // red, 3 in a gap, 6 red again.
             SetBkMode(dc, TRANSPARENT);
             MoveToEx(dc, 0, 3, nullptr);
             LineTo(dc, 12, 3);
             SelectObject(dc, op);
             DeleteObject(pen);
         },
         {{0, 1, kRed}, {2, 1, kRed}, {3, 1, kBlue}, {6, 1, kRed}, {3, 3, kWhite}, {6, 3, kRed}}},
        {"Diagonal line",
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             LineTo(dc, 5, 5);
         },
         {{0, 0, RGB(0, 0, 0)}, {4, 4, RGB(0, 0, 0)}, {5, 5, kWhite}, {1, 0, kWhite}}},
        {"Ellipse fills its middle, not its corners",
         [](HDC dc) {
             // The shape touches the middle of the left side at (0, 5) but leaves the corners of
             // its 10 x 10 box white.
             HGDIOBJ ob = SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, 0, 0, 10, 10);
             SelectObject(dc, ob);
         },
         {{5, 5, RGB(0, 0, 0)}, {0, 0, kWhite}, {9, 9, kWhite}, {0, 5, RGB(0, 0, 0)}}},
        {"PatBlt DSTINVERT, BLACKNESS",
         [](HDC dc) {
             // Inverting the white ground gives black, so both operations are probed for the same
             // colour, each beside pixels it must not touch.
             PatBlt(dc, 0, 0, 2, 2, DSTINVERT);
             PatBlt(dc, 4, 4, 2, 2, BLACKNESS);
         },
         {{1, 1, RGB(0, 0, 0)}, {2, 2, kWhite}, {5, 5, RGB(0, 0, 0)}}},
        {"PatBlt PATINVERT with the selected brush",
         [](HDC dc) {
             HBRUSH b = CreateSolidBrush(RGB(0, 255, 0));
             HGDIOBJ ob = SelectObject(dc, b);
             // The brush is XORed into the ground: white 255,255,255 with green 0,255,0 gives
             // 255,0,255.
             PatBlt(dc, 0, 0, 3, 3, PATINVERT);
             SelectObject(dc, ob);
             DeleteObject(b);
         },
         {{1, 1, RGB(255, 0, 255)}, {3, 3, kWhite}}},
        {"Negative sizes draw nothing",
         [](HDC dc) { PatBlt(dc, 5, 5, -3, -3, BLACKNESS); },
         {{4, 4, kWhite}, {5, 5, kWhite}, {3, 3, kWhite}}},
        {"Draw3dRect: top-left and bottom-right colours",
         [](HDC dc) {
             // The corners shared by both colours, (4, 0) and (0, 4), belong to the bottom-right
             // one, and the inside is not filled.
             plat::Draw3dRect(dc, RECT{0, 0, 5, 5}, kRed, kBlue);
         },
         {{0, 0, kRed}, {3, 0, kRed}, {4, 0, kBlue}, {0, 4, kBlue}, {4, 4, kBlue}, {2, 2, kWhite}}},
    };
    for (const Case& c : cases) {
        // A new window for each case, so a background mode or colour left set by one cannot reach
        // the next.
        Window win(12, 12);
        c.draw(win.dc);
        for (const Probe& p : c.probes)
            EXPECT_EQ(win.At(p.x, p.y), p.c) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST(GdiDraw, DrawEdgeStylesAndAdjust) {
    // System colour indexes for the two rings of an edge, each split into top-left and
    // bottom-right. The etched edge joins the outer ring of the sunken one with the inner ring of
    // the raised one; the bump does the reverse.
    struct Case {
        UINT edge;
        int outer_tl, outer_br, inner_tl, inner_br;
    } cases[] = {
        {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        {EDGE_SUNKEN, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {EDGE_ETCHED, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        {EDGE_BUMP, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const Case& c : cases) {
        Window win(12, 12);
        RECT r{0, 0, 10, 10};
        // BF_ADJUST shrinks r by the two rings on each side, from 0..10 to 2..8, and BF_MIDDLE
        // fills what remains with the face colour.
        DrawEdge(win.dc, &r, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE);
        EXPECT_EQ(win.At(0, 5), GetSysColor(c.outer_tl)) << c.edge;
        EXPECT_EQ(win.At(9, 5), GetSysColor(c.outer_br)) << c.edge;
        // Pixels 1 and 8 lie on the inner ring, 0 and 9 on the outer. A left or top side stands
        // for one colour, a right or bottom side for the other.
        EXPECT_EQ(win.At(1, 5), GetSysColor(c.inner_tl)) << c.edge;
        EXPECT_EQ(win.At(5, 8), GetSysColor(c.inner_br)) << c.edge;
        EXPECT_EQ(win.At(5, 5), GetSysColor(COLOR_3DFACE)) << c.edge;
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.bottom, 8);
    }
}

TEST(GdiDraw, FocusRectDrawnTwiceVanishes) {
    Window win(12, 12);
    RECT r{1, 1, 9, 9};
    DrawFocusRect(win.dc, &r);
    // The ring around the 8 x 8 area has 28 pixels and is dotted, so only some turn black; the
    // bound does not fix where the dots fall.
    EXPECT_GT(win.Count({0, 0, 12, 12}, RGB(0, 0, 0)), 10);
    EXPECT_EQ(win.At(4, 4), kWhite);
    // The dots are inverted, not painted, so a second drawing restores the ground: all 12 x 12 =
    // 144 pixels are white again.
    DrawFocusRect(win.dc, &r);
    EXPECT_EQ(win.Count({0, 0, 12, 12}, kWhite), 144);
}

TEST(GdiDraw, PatternBrushesTileFromTheBrushOrigin) {
    // 2 x 1 pattern: red, blue. A monochrome pattern takes the DC's text (0) and background (1) colours.
    HBITMAP pat = CreateBitmap(2, 1, 1, 32, nullptr);
    {
        HDC m = CreateCompatibleDC(nullptr);
        HGDIOBJ o = SelectObject(m, pat);
        SetPixel(m, 0, 0, kRed);
        SetPixel(m, 1, 0, kBlue);
        // The bitmap leaves the DC before the DC is deleted, and is free again to make a brush
        // from.
        SelectObject(m, o);
        DeleteDC(m);
    }
    HBRUSH b = CreatePatternBrush(pat);
    DeleteObject(pat); // the brush has its own copy
    Window win(8, 2, POINT{1, 0});
    RECT r{0, 0, 4, 1};
    FillRect(win.dc, &r, b);
    // The DC's device origin lies at surface x = 1, and so does the pattern's.
    EXPECT_EQ(win.At(1, 0), kRed);
    // The fill covers surface columns 1 to 4. Counted from the surface's own left edge instead,
    // the pattern would put blue at column 1.
    EXPECT_EQ(win.At(2, 0), kBlue);
    EXPECT_EQ(win.At(3, 0), kRed);
    DeleteObject(b);

    // Two bytes for four pixels, because CreateBitmap expects each row padded to 16 bits.
    const BYTE bits[2] = {0x40, 0}; // 0 1 0 0 ...
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HBRUSH mb = CreatePatternBrush(mono);
    Window w2(4, 1);
    // Set after the brush was made: a monochrome pattern has no colours of its own and takes the
    // DC's at the time of the fill.
    SetTextColor(w2.dc, kRed);
    SetBkColor(w2.dc, kBlue);
    r = RECT{0, 0, 4, 1};
    FillRect(w2.dc, &r, mb);
    EXPECT_EQ(w2.At(0, 0), kRed);
    EXPECT_EQ(w2.At(1, 0), kBlue);
    DeleteObject(mb);
    DeleteObject(mono);
}

TEST(GdiDraw, ClipRegionsLimitDrawing) {
    Window win(20, 20);
    HRGN rgn = CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(SelectClipRgn(win.dc, rgn), SIMPLEREGION);
    DeleteObject(rgn); // the DC keeps a copy
    // The hole makes the region complex but leaves its box unchanged, so the box still ends at 10.
    ExcludeClipRect(win.dc, 2, 2, 4, 4);
    RECT box;
    EXPECT_EQ(GetClipBox(win.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 10);
    // A rectangle is visible when any of it is inside the region, not merely inside its box.
    const RECT hole{2, 2, 4, 4}, edge{3, 3, 5, 5}, beyond{12, 0, 15, 5}, flipped{5, 5, 3, 3};
    // The hole's pixels are all cut out. The next rectangle reaches (4, 4), just past the hole,
    // and is visible; the one from x = 12 is beyond the region. The flipped one counts as (3,
    // 3)-(5, 5).
    EXPECT_FALSE(RectVisible(win.dc, &hole));
    EXPECT_TRUE(RectVisible(win.dc, &edge));
    EXPECT_FALSE(RectVisible(win.dc, &beyond));
    EXPECT_TRUE(RectVisible(win.dc, &flipped));
    Fill(win.dc, {0, 0, 20, 20}, kRed);
    EXPECT_EQ(win.At(0, 0), kRed);
    EXPECT_EQ(win.At(3, 3), kWhite);
    EXPECT_EQ(win.At(10, 10), kWhite);
    // Narrows the present clip instead of replacing it: 0..10 and 5..30 leave 5..10, so (4, 4)
    // keeps the red of the fill before.
    IntersectClipRect(win.dc, 5, 5, 30, 30);
    Fill(win.dc, {0, 0, 20, 20}, kBlue);
    EXPECT_EQ(win.At(5, 5), kBlue);
    EXPECT_EQ(win.At(4, 4), kRed);
    // A null region takes the clip away, and (15, 15), outside it until now, can be painted.
    EXPECT_EQ(SelectClipRgn(win.dc, nullptr), SIMPLEREGION);
    Fill(win.dc, {15, 15, 16, 16}, kBlue);
    EXPECT_EQ(win.At(15, 15), kBlue);
    // Combining adds to the DC's clip.
    HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(18, 18, 20, 20);
    SelectClipRgn(win.dc, a);
    EXPECT_EQ(ExtSelectClipRgn(win.dc, b, RGN_OR), COMPLEXREGION);
    // Null is accepted only with RGN_COPY. The failed call must leave the clip as it was, which
    // the count shows: two squares of 2 x 2 make 8 pixels.
    EXPECT_EQ(ExtSelectClipRgn(win.dc, nullptr, RGN_AND), ERROR);
    Fill(win.dc, {0, 0, 20, 20}, RGB(1, 1, 1));
    EXPECT_EQ(win.Count({0, 0, 20, 20}, RGB(1, 1, 1)), 8);
    DeleteObject(a), DeleteObject(b);
    // An elliptic region clips to its shape.
    HRGN ell = CreateEllipticRgn(0, 0, 20, 20);
    SelectClipRgn(win.dc, ell);
    Fill(win.dc, {0, 0, 20, 20}, RGB(0, 255, 0));
    EXPECT_EQ(win.At(10, 10), RGB(0, 255, 0));
    // The corner lies inside the ellipse's box but outside its shape.
    EXPECT_NE(win.At(0, 19), RGB(0, 255, 0));
    DeleteObject(ell);
}

TEST(GdiDraw, SurfaceDcOriginClipAndViewport) {
    // A child window at (10, 5) on its parent's surface, visible only inside (10, 5)-(20, 10).
    HRGN vis = CreateRectRgn(10, 5, 20, 10);
    Window win(30, 30, POINT{10, 5}, vis);
    DeleteObject(vis);
    RECT box;
    GetClipBox(win.dc, &box);
    // The clip box is given in the DC's coordinates: (10, 5)-(20, 10) on the surface, less the
    // origin (10, 5), is (0, 0)-(10, 5).
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 5);
    // Of the first rectangle only the pixel (9, 4) is visible, which is enough; the second starts
    // at y = 5, the first row below the visible part.
    const RECT inside{9, 4, 12, 6}, outside{0, 5, 10, 9};
    EXPECT_TRUE(RectVisible(win.dc, &inside));
    EXPECT_FALSE(RectVisible(win.dc, &outside));
    // Far larger than the visible part on every side, so what is painted must be exactly that
    // part, with nothing on the parent around it.
    Fill(win.dc, {-5, -5, 100, 100}, kRed);
    EXPECT_EQ(win.Ink(), (RECT{10, 5, 20, 10}));
    // Clip regions are in device coordinates, so they follow the origin too.
    HRGN one = CreateRectRgn(0, 0, 1, 1);
    SelectClipRgn(win.dc, one);
    DeleteObject(one);
    Fill(win.dc, {0, 0, 5, 5}, kBlue);
    EXPECT_EQ(win.At(10, 5), kBlue);
    EXPECT_EQ(win.At(11, 5), kRed);
    SelectClipRgn(win.dc, nullptr);
    // The viewport origin adds to the window's: (10, 5) and (2, 1) put logical (0, 0) at (12, 6)
    // on the surface.
    SetViewportOrgEx(win.dc, 2, 1, nullptr);
    EXPECT_EQ(SetPixel(win.dc, 0, 0, RGB(0, 255, 0)), RGB(0, 255, 0));
    EXPECT_EQ(win.At(12, 6), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(win.dc, 0, 0), RGB(0, 255, 0));
    // With both origins added this is (62, 56), off the 30 x 30 surface, so there is no pixel to
    // read.
    EXPECT_EQ(GetPixel(win.dc, 50, 50), CLR_INVALID);
}

TEST(GdiDraw, FillAndFrameRegions) {
    Window win(20, 20);
    HRGN rr = CreateRoundRectRgn(0, 0, 20, 20, 15, 15);
    HBRUSH b = CreateSolidBrush(kRed);
    FillRgn(win.dc, rr, b);
    EXPECT_EQ(win.At(10, 10), kRed);
    EXPECT_EQ(win.At(0, 0), kWhite);
    // The middle of the left side belongs to the region; only its corners are rounded off.
    EXPECT_EQ(win.At(0, 10), kRed);
    HRGN sq = CreateRectRgn(2, 2, 8, 8);
    Window w2(10, 10);
    // The frame is drawn inside the region: for 2..8 its outermost pixels are 2 and 7, and the
    // middle is kept.
    FrameRgn(w2.dc, sq, b, 1, 1);
    EXPECT_EQ(w2.At(2, 2), kRed);
    EXPECT_EQ(w2.At(7, 4), kRed);
    EXPECT_EQ(w2.At(4, 4), kWhite);
    DeleteObject(rr), DeleteObject(sq), DeleteObject(b);
}

TEST(GdiDraw, ExtremeCoordinatesStayInsideTheSurface) {
    constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
    Window win(16, 16);
    MemoryBitmap src(4, 4, kRed);
    // The drawing calls here have no expected pixels; the test needs them to return. A rectangle
    // from kMin to kMax is 4294967295 wide, more than an int holds, so sizes and sums with an
    // origin can overflow.
    auto ico_free = [&] {
        Fill(win.dc, {kMin, kMin, kMax, kMax}, kBlue);
        BitBlt(win.dc, kMin, kMin, kMax, kMax, src.dc, kMin, kMax, SRCCOPY);
        BitBlt(win.dc, 0, 0, kMax, kMax, src.dc, 0, 0, SRCINVERT);
        // The source starts far outside the 4 x 4 bitmap, and its start plus its width is beyond
        // an int as well.
        StretchBlt(win.dc, kMin / 2, 0, kMax, kMax, src.dc, kMax - 2, 0, kMax, 3, SRCCOPY);
        TransparentBlt(win.dc, 0, 0, 1 << 30, 1 << 30, src.dc, 0, 0, 4, 4, RGB(0, 0, 0));
        PatBlt(win.dc, kMax - 1, kMax - 1, kMax, kMax, PATCOPY);
        Rectangle(win.dc, kMin, kMin, kMax, kMax);
        Ellipse(win.dc, kMin, kMin, kMax, kMax);
        RoundRect(win.dc, kMin, 0, kMax, 10, kMax, kMax);
        MoveToEx(win.dc, kMin, 3, nullptr);
        LineTo(win.dc, kMax, 3);
        TextOut(win.dc, kMax - 5, kMax - 5, "ab", 2);
        RECT r{kMin, kMin, kMax, kMax};
        DrawText(win.dc, "ab cd", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        DrawEdge(win.dc, &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
        DrawFocusRect(win.dc, &r);
        SetViewportOrgEx(win.dc, kMax, kMin, nullptr);
        Fill(win.dc, {0, 0, 100, 100}, kRed);
        // Back to the origin, so that the shapes drawn after this land on the surface again.
        SetViewportOrgEx(win.dc, 0, 0, nullptr);
    };
    ico_free();
    HPEN wide = CreatePen(PS_SOLID, kMax, kRed);
    SelectObject(win.dc, wide);
    Rectangle(win.dc, 0, 0, 16, 16);
    Ellipse(win.dc, 2, 2, 14, 14);
    // The stock pen replaces the wide one, which could not be deleted while selected.
    SelectObject(win.dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    HRGN big = CreateEllipticRgn(kMin, kMin, kMax, kMax);
    RECT box;
    EXPECT_EQ(GetRgnBox(big, &box), COMPLEXREGION);
    // The region's box is held to a limit far below the kMax asked for.
    EXPECT_LE(box.right, 32768);
    DeleteObject(big);
}

// Text and alpha icons blend the same, to the bit and the alpha, whether a row is drawn whole (several
// pixels at a time) or cut by the clip into single pixels, over a background that is partly not opaque.
TEST(GdiDraw, BlendsAreTheSameWhateverTheClipCutsThemInto) {
    const int w = 96, h = 40;
    // Every seventh row is mostly transparent, the others opaque. The colour differs with x and y,
    // so a misplaced pixel shows. Its largest value, 95 * 2621 + 39 * 40503 = 1828612, is below
    // 2^24 and never runs into the alpha.
    auto background = [&](Window& win) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                win.surface.Row(y)[x] =
                    (y % 7 == 3 ? 0x40000000u : 0xFF000000u) | uint32_t(x * 2621 + y * 40503);
    };
    // Every other column from `first`: spans of one pixel that the region does not merge.
    auto columns = [&](int first) {
        // Starts as an empty region for CombineRgn to add to. The caller owns the result and
        // deletes it.
        HRGN all = CreateRectRgn(0, 0, 0, 0);
        for (int x = first; x < w; x += 2) {
            HRGN col = CreateRectRgn(x, 0, x + 1, h);
            CombineRgn(all, all, col, RGN_OR);
            DeleteObject(col);
        }
        return all;
    };
    BITMAPINFO bmi{};
    // The negative height makes the rows run from the top, so bits[y * 16 + x] is the pixel at (x,
    // y).
    bmi.bmiHeader = {sizeof bmi.bmiHeader, 16, -8, 1, 32, 0, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(16, 8, 1, 1, nullptr);
    // Both ends of the range, their neighbours and the middle, where rounding in a blend is
    // likeliest to differ. The diagonal below puts each value into every column.
    const uint32_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            static_cast<uint32_t*>(bits)[y * 16 + x] =
                alphas[(x + y) % 8] << 24 | uint32_t(0x10A0F0 + x * 0x0B0407);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    HFONT font = CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    // Both surfaces are drawn by this one function, so only the clip can make them differ. The
    // second icon's size of 0 asks for its own size, 16 x 8.
    auto draw = [&](HDC dc) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(200, 30, 90));
        RECT r{2, 2, w, 22};
        DrawText(dc, "玩家 Agw", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        DrawIconEx(dc, 5, 24, icon, 16, 8, 0, nullptr, DI_NORMAL);
        DrawIconEx(dc, 40, 24, icon, 0, 0, 0, nullptr, DI_NORMAL);
    };
    Window whole(w, h);
    background(whole);
    draw(whole.dc);
    Window cut(w, h);
    background(cut);
    // The even columns, then the odd ones, on the same pixels: the surface is handed to each pass
    // and taken back. Together they cover each column exactly once; a column drawn twice would be
    // blended twice and differ from the whole drawing.
    for (int first : {0, 1}) {
        HRGN clip = columns(first);
        Window pass(w, h, POINT{0, 0}, clip);
        pass.surface = cut.surface;
        draw(pass.dc);
        cut.surface = pass.surface;
        DeleteObject(clip);
    }
    // Without this check the comparison below would also hold if neither surface had been drawn
    // on.
    Window untouched(w, h);
    background(untouched);
    EXPECT_NE(whole.surface.pixels, untouched.surface.pixels) << "the text and icons drew";
    // Pixels are compared with their alpha, and ASSERT stops at the first difference instead of
    // reporting up to 3840 of them.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(whole.surface.At(x, y), cut.surface.At(x, y)) << x << "," << y;
    DeleteObject(font);
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
}
