/*
 * Checks GDI block copies by drawing on small surfaces and reading the pixels back. The tests go
 * from combining colours through clipping, scaling and colour keys to monochrome masks and
 * overlapping copies. Each one builds its own surfaces, so none depends on another having run.
 * Expected results are worked out from colours and coordinates, with right and bottom edges
 * exclusive, so a changed size or offset means working out the counts and rectangles again.
 */
#include "gdi_test_util.h"

using namespace gdi_test;

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
} // namespace

TEST(GdiBlit, RasterOperationsCombineSourceAndDestination) {
    // The red bytes 0xF0 and 0x3C contain all four pairings of a source and a destination bit, so
    // a wrong two-operand operation shows up in that channel alone.
    const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0x3C, 0x3C, 0xFF), pat = RGB(0x11, 0x22, 0x33);
    // Inverting a colour also sets the unused top byte, which has to be masked off before
    // comparing.
    auto rgb = [](unsigned v) { return COLORREF(v & 0xFFFFFF); };
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expect;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, src},
        {"SRCPAINT", SRCPAINT, src | dst},
        {"SRCAND", SRCAND, src & dst},
        {"SRCINVERT", SRCINVERT, src ^ dst},
        {"SRCERASE", SRCERASE, rgb(src & ~dst)},
        {"NOTSRCCOPY", NOTSRCCOPY, rgb(~src)},
        {"MERGECOPY", MERGECOPY, src & pat},
        {"MERGEPAINT", MERGEPAINT, rgb(~src | dst)},
        {"PATCOPY", PATCOPY, pat},
        {"PATINVERT", PATINVERT, pat ^ dst},
        {"DSTINVERT", DSTINVERT, rgb(~dst)},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
        {"generic 0xE20746 (DSPDxax)", 0x00E20746, rgb(((pat ^ dst) & src) ^ dst)},
    };
    // The generic code takes the pattern where a source bit is 1 and keeps the destination where
    // it is 0. In red, 0x11 ^ 0x3C is 0x2D, & 0xF0 gives 0x20, ^ 0x3C gives 0x1C.
    for (const Case& c : cases) {
        MemoryBitmap s(4, 4, src), d(4, 4, dst);
        HBRUSH b = CreateSolidBrush(pat);
        HGDIOBJ old = SelectObject(d.dc, b);
        // The copy covers pixels 1 and 2 both ways, so corners (0, 0) and (3, 3) must keep the old
        // colour.
        EXPECT_TRUE(BitBlt(d.dc, 1, 1, 2, 2, s.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(d.At(1, 1), c.expect) << c.name;
        EXPECT_EQ(d.At(2, 2), c.expect) << c.name;
        EXPECT_EQ(d.At(0, 0), dst) << c.name;
        EXPECT_EQ(d.At(3, 3), dst) << c.name;
        // The brush must be out of the DC before it is deleted.
        SelectObject(d.dc, old);
        DeleteObject(b);
    }
}

TEST(GdiBlit, BlitsClipToTheSourceAndTheDestination) {
    // A 4 x 4 piece blitted at 8 x 8: only the piece's own pixels arrive.
    MemoryBitmap piece(4, 4, RGB(255, 0, 0));
    Window win(10, 10);
    EXPECT_TRUE(BitBlt(win.dc, 2, 2, 8, 8, piece.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(win.Ink(), (RECT{2, 2, 6, 6}));
    // Negative source offsets and a destination hanging off the surface.
    Window w2(10, 10);
    EXPECT_TRUE(BitBlt(w2.dc, 8, -1, 8, 8, piece.dc, -2, 0, SRCCOPY));
    EXPECT_EQ(w2.Count({0, 0, 10, 10}, RGB(255, 0, 0)), 0) << "source columns 0..1 land at x 10..11";
    Window w3(10, 10);
    BitBlt(w3.dc, 0, -1, 8, 8, piece.dc, -2, 0, SRCCOPY);
    // Source column 0 lands at x = 2 and column 3 at x = 5. Row 0 falls at y = -1 and is lost, so
    // rows 1 to 3 fill y 0 to 2.
    EXPECT_EQ(w3.Ink(), (RECT{2, 0, 6, 3}));
    // Stretching the source's four rows over the whole height reads no row beyond them.
    Window w4(10, 10);
    // Twenty source rows onto ten means two per target row, so the four real rows fill just the
    // first two.
    EXPECT_TRUE(StretchBlt(w4.dc, 0, 0, 4, 10, piece.dc, 0, 0, 4, 20, SRCCOPY));
    EXPECT_EQ(w4.Ink(), (RECT{0, 0, 4, 2}));
    // Zero or negative sizes draw nothing and succeed.
    Window w5(10, 10);
    EXPECT_TRUE(BitBlt(w5.dc, 0, 0, -4, 4, piece.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(StretchBlt(w5.dc, 0, 0, 4, 4, piece.dc, 0, 0, 0, -3, SRCCOPY));
    EXPECT_EQ(w5.Ink(), (RECT{0, 0, 0, 0}));
    EXPECT_FALSE(BitBlt(w5.dc, 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
}

TEST(GdiBlit, StretchBltScalesNearestNeighbour) {
    // 2 x 2 checker of red and blue, stretched to 6 x 4 and shrunk to 1 x 1.
    MemoryBitmap src(2, 2, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 0, 255));
    SetPixel(src.dc, 0, 1, RGB(0, 0, 255));
    Window win(8, 8);
    // HALFTONE is requested, yet the counts below demand pure red and blue: each source pixel
    // becomes a 3 x 2 block of 6 pixels with no blending.
    SetStretchBltMode(win.dc, HALFTONE);
    EXPECT_TRUE(StretchBlt(win.dc, 0, 0, 6, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(win.Count({0, 0, 3, 2}, RGB(255, 0, 0)), 6);
    EXPECT_EQ(win.Count({3, 0, 6, 2}, RGB(0, 0, 255)), 6);
    EXPECT_EQ(win.Count({0, 2, 3, 4}, RGB(0, 0, 255)), 6);
    EXPECT_EQ(win.At(6, 0), kWhite);
    Window w2(2, 2);
    StretchBlt(w2.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 2, SRCCOPY);
    // Which of the four pixels survives the shrink is left open; it must merely be drawn.
    EXPECT_NE(w2.At(0, 0), kWhite);
    EXPECT_EQ(w2.At(1, 1), kWhite);
}

TEST(GdiBlit, TransparentBltLeavesTheKeyColourOut) {
    MemoryBitmap card(6, 6, RGB(0, 255, 0));
    Fill(card.dc, {2, 2, 4, 4}, RGB(255, 0, 255));
    Window win(12, 12);
    Fill(win.dc, {0, 0, 12, 12}, RGB(10, 20, 30));
    EXPECT_TRUE(TransparentBlt(win.dc, 0, 0, 12, 12, card.dc, 0, 0, 6, 6, RGB(255, 0, 255)));
    EXPECT_EQ(win.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(win.At(5, 5), RGB(10, 20, 30));
    // Doubling turns the 2 x 2 key square into 4 x 4, so 16 background pixels remain.
    EXPECT_EQ(win.Count({0, 0, 12, 12}, RGB(10, 20, 30)), 16);
    // Unscaled, with a width that is no multiple of four.
    Window w2(8, 8);
    EXPECT_TRUE(TransparentBlt(w2.dc, 1, 1, 6, 6, card.dc, 0, 0, 6, 6, RGB(255, 0, 255)));
    // 36 pixels less the 4 of the key colour.
    EXPECT_EQ(w2.Count({0, 0, 8, 8}, RGB(0, 255, 0)), 32);
    EXPECT_EQ(w2.At(3, 3), RGB(255, 255, 255));
    EXPECT_EQ(w2.At(6, 6), RGB(0, 255, 0));
    EXPECT_EQ(w2.At(7, 7), RGB(255, 255, 255));
}

TEST(GdiBlit, MonochromeMaskMakesBlackTransparent) {
    // The score list's transparent copy: mask from the piece with black as background colour, AND the
    // mask, OR the piece.
    MemoryBitmap piece(4, 1, RGB(0, 0, 0));
    SetPixel(piece.dc, 1, 0, RGB(200, 100, 50));
    MemoryBitmap mask(4, 1, RGB(0, 0, 0), true);
    // A copy from colour to monochrome sets a bit where the pixel equals the source DC's
    // background colour, so this must come before the BitBlt.
    SetBkColor(piece.dc, RGB(0, 0, 0));
    BitBlt(mask.dc, 0, 0, 4, 1, piece.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.At(0, 0), kWhite) << "black became mask 1";
    EXPECT_EQ(mask.At(1, 0), kBlack);
    Window win(4, 1);
    Fill(win.dc, {0, 0, 4, 1}, RGB(9, 9, 9));
    // Going back to colour, set bits take the target's background colour and clear bits its text
    // colour. White and black make the AND keep or clear a pixel.
    SetBkColor(win.dc, kWhite);
    SetTextColor(win.dc, kBlack);
    // Pixel 0 stays 9 (9 & 255, then | 0), while pixel 1 is cleared to 0 and then takes the
    // piece's colour. With the two steps swapped, the AND would wipe out the picture.
    BitBlt(win.dc, 0, 0, 4, 1, mask.dc, 0, 0, SRCAND);
    BitBlt(win.dc, 0, 0, 4, 1, piece.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(win.At(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(win.At(1, 0), RGB(200, 100, 50));
    EXPECT_EQ(win.At(3, 0), RGB(9, 9, 9));
    // Drawing in colour on a monochrome bitmap gives black or white only.
    Fill(mask.dc, {0, 0, 4, 1}, RGB(200, 200, 200));
    EXPECT_EQ(mask.At(2, 0), kWhite);
}

TEST(GdiBlit, OverlappingCopyWithinOneSurface) {
    Window win(10, 1);
    for (int x = 0; x < 10; ++x) SetPixel(win.dc, x, 0, RGB(x, 0, 0));
    // Source x 0 to 5 overlaps target x 2 to 7. Copying left to right in place would overwrite
    // pixel 2 before it is read for x = 4, which must end up as 2.
    BitBlt(win.dc, 2, 0, 6, 1, win.dc, 0, 0, SRCCOPY);
    for (int x = 2; x < 8; ++x) EXPECT_EQ(win.At(x, 0), RGB(x - 2, 0, 0)) << x;
}
