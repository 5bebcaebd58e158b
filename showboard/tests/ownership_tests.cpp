// Icons and bitmaps: what the board draws, what it deletes when released, and what stays the caller's.
#include "board_fixture.h"

#include "src/gdiobj/gdiobj.h"

#include <vector>

namespace showboard::test {
namespace {

HBITMAP Solid(int w, int h, COLORREF c) {
    uint32_t argb = 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    std::vector<uint32_t> bits(size_t(w * h), argb);
    return CreateBitmap(w, h, 1, 32, bits.data());
}

HICON SolidIcon(COLORREF c) {
    HBITMAP color = Solid(16, 16, c);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

bool Alive(HGDIOBJ h) {
    return plat::FindGdiObject(h) != nullptr;
}

constexpr COLORREF kRed = RGB(220, 0, 0), kGreen = RGB(0, 170, 0), kBlue = RGB(0, 0, 210);

TEST_F(BoardTest, IconsTakeTheirPlaceAndSetIconSwapsThem) {
    MakeBoard(300, 300);
    HICON red = SolidIcon(kRed), green = SolidIcon(kGreen);
    board->AddOneIcon(1, 0, Ptr(red), 16, 16, 0, 0);
    board->AddOneIcon(2, 0, 0, 16, 16, 0, 1); // no icon and isempty: no space
    board->AddOneIcon(3, 0, 0, 16, 16, 0, 0); // no icon: a row height of space
    board->AddOneRow(4, 0, 0);
    board->AddOneIcon(5, 4, Ptr(green), 16, 16, 1, 0); // centred in its row
    board->SetRowHeight(30);
    Paint();
    EXPECT_EQ(InkOf(kRed), (RECT{0, 0, 16, 16})) << "icons are not indented";
    EXPECT_EQ(InkOf(kGreen), (RECT{132, 60, 148, 76})) << "one row height below, centred in 280";

    HICON blue = SolidIcon(kBlue);
    board->SetIcon(0, 1, Ptr(blue));
    Paint();
    EXPECT_EQ(InkOf(kRed).right, 0);
    EXPECT_EQ(InkOf(kBlue), (RECT{0, 0, 16, 16}));
    board.Reset();
    control.DestroyWindow();
    EXPECT_TRUE(Alive(red)) << "a replaced icon goes back to the caller";
    EXPECT_FALSE(Alive(blue));
    EXPECT_FALSE(Alive(green));
    DestroyIcon(red);
}

TEST_F(BoardTest, AReleasedBoardFreesExactlyWhatItWasGiven) {
    HBITMAP face = Solid(13 * 4, 5 * 4, kRed), back = Solid(4, 4, kBlue);
    HBITMAP bk1 = Solid(10, 10, kGreen), bk2 = Solid(10, 10, kBlue);
    HICON kept = SolidIcon(kRed), owned = SolidIcon(kGreen), orphan = SolidIcon(kBlue);
    // A first board, painted and released, leaves what the platform keeps once made (stock objects, the
    // system colours' brushes); only then does the count show what a board itself leaves behind.
    MakeBoard(300, 300);
    board->AddString(9, 0, 2, Ptr("HH"), 0, 0, 0);
    board->SetRowHeight(20);
    Paint();
    board.Reset();
    control.DestroyWindow();
    const size_t before = plat::LiveGdiObjectCount();

    MakeBoard(300, 300);
    board->SetCardBitmap(Ptr(face), Ptr(back));
    board->SetSmallCardBitmap(Ptr(face), Ptr(back));
    board->SetBkBitmap(Ptr(bk1));
    board->SetBkBitmap(Ptr(bk2));
    board->SetBkBitmap(Ptr(bk2)); // the same bitmap twice is deleted once
    board->SetBkBitmap(0);        // the built-in pattern
    board->SetBkBitmap(0);
    board->SetColor(LONG(kPaper), 0);
    board->AddOneIcon(1, 0, Ptr(kept), 16, 16, 0, 0);
    board->SetIcon(0, 1, Ptr(owned));
    board->AddOneIcon(2, 0, Ptr(owned), 16, 16, 0, 0);   // one icon in two elements: destroyed once
    board->AddOneIcon(3, 77, Ptr(orphan), 16, 16, 0, 0); // no row 77: never the board's
    board->AddString(4, 0, 2, Ptr("HH"), 0, 0, 0);
    board->FocusMe(4, 0, 1);
    board->SetRowHeight(20);
    Paint();
    clock.advance(1000);

    board.Reset();
    control.DestroyWindow();
    EXPECT_TRUE(Alive(face) && Alive(back)) << "card bitmaps stay the caller's";
    EXPECT_FALSE(Alive(bk1)) << "the first background bitmap";
    EXPECT_FALSE(Alive(bk2)) << "a later one";
    EXPECT_TRUE(Alive(kept)) << "the icon SetIcon replaced";
    EXPECT_FALSE(Alive(owned));
    EXPECT_TRUE(Alive(orphan));
    EXPECT_EQ(plat::LiveGdiObjectCount(), before - 3)
        << "nothing else of the board is left: brushes, font, canvas, pattern, bar bitmaps";
    for (HGDIOBJ o : {HGDIOBJ(face), HGDIOBJ(back)}) DeleteObject(o);
    DestroyIcon(kept);
    DestroyIcon(orphan);
}

TEST_F(BoardTest, TheBuiltInPatternAndACallersBitmapBecomeTheBackground) {
    MakeBoard(300, 300);
    board->SetBkBitmap(0);
    board->Redraw();
    Paint();
    int dots = CountOf(RGB(0, 0, 0), {0, 0, 100, 100});
    EXPECT_EQ(dots, 100 * 5) << "the 10 x 10 pattern: five dots a tile, in the DC's text colour";
    board->SetBkBitmap(Ptr(Solid(10, 10, kGreen)));
    board->Redraw();
    Paint();
    EXPECT_EQ(CountOf(kGreen, {0, 0, 100, 100}), 100 * 100);
    board->SetColor(LONG(kBlue), 0);
    board->Redraw();
    Paint();
    EXPECT_EQ(CountOf(kBlue, {0, 0, 100, 100}), 100 * 100);
}

} // namespace
} // namespace showboard::test
