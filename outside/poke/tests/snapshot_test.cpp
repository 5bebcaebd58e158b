// Snapshots of fans and of the generated card art, compared with goldens looked at by a person.
#include "poke_fixture.h"
#include "testing/golden.h"

#include <platform/gdi_image.h>

namespace felto::test {
namespace {

// 27 cards of a four-seat hand (two decks), in no order.
const std::vector<std::pair<SHORT, SHORT>> kHand = {
    {3, 0},  {3, 2},  {4, 1},  {5, 3},  {5, 3},  {6, 0},  {7, 2},  {8, 1},  {8, 1},
    {9, 3},  {10, 0}, {10, 2}, {11, 1}, {11, 3}, {12, 0}, {12, 2}, {13, 1}, {13, 3},
    {14, 0}, {14, 2}, {2, 1},  {2, 3},  {2, 0},  {17, 4}, {17, 4}, {18, 5}, {4, 2},
};

// Deals the 27 cards of kHand as a row, raises three by real clicks on the control's window and
// compares the host window with its golden. The width and the selection are checked first, so a
// wrong layout shows as a number before it shows as a picture.
TEST_F(PokeTest, SnapshotOfAWholeHandWithThreeCardsRaised) {
    HWND host = Host(10, 10, 560, 120);
    poke->InitCards(2, 18, 16, 20, 0, 0, RGB(24, 110, 60), art.back, art.large);
    Deal(kHand);
    LONG w = 0, h = 0;
    poke->GetSize(&w, &h);
    // The last card shows its full 71 pixels and each of the 26 before it an 18 pixel strip: 71 +
    // 468 = 539.
    EXPECT_EQ(w, 71 + 26 * 18);
    MoveWindow(host, 10, 10, w, h, TRUE);
    plat::test::PumpMessages();
    HWND view = GetWindow(host, GW_CHILD);
    // Position 3 starts at x = 54, so the click at 58 lands inside its 18 pixel strip; further
    // right the next card would cover it.
    for (int position : {3, 11, 26}) plat::test::Click(view, position * 18 + 4, 60);
    EXPECT_EQ(Selected(), (std::vector<SHORT>{3, 11, 26}));
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(host, ORVANE_GOLDEN("hand_27_three_raised.png")));
}

TEST_F(PokeTest, SnapshotOfAVerticalFanOfTwelve) {
    HWND host = Host(10, 10, 80, 360);
    poke->InitCards(2, 16, 22, 0, 0, 0, RGB(24, 110, 60), art.back, art.large);
    poke->SetVertical(1);
    poke->SetTrump(0, 1);
    Deal(std::vector<std::pair<SHORT, SHORT>>(kHand.begin(), kHand.begin() + 12));
    LONG w = 0, h = 0;
    poke->GetSize(&w, &h);
    // Now the step is the third argument of InitCards: 96 + 11 * 22 = 338.
    EXPECT_EQ(h, 96 + 11 * 22);
    MoveWindow(host, 10, 10, w, h, TRUE);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(host, ORVANE_GOLDEN("vertical_12.png")));
}

TEST_F(PokeTest, SnapshotOfTheLargeFaceSheet) {
    plat::Surface sheet;
    ASSERT_TRUE(plat::CopyBitmapPixels(art.large, &sheet));
    EXPECT_TRUE(plat::test::MatchesGolden(sheet, ORVANE_GOLDEN("cards_large.png")));
}

TEST_F(PokeTest, SnapshotOfTheCardBacks) {
    // Each style's back, then the small back, side by side on the table colour.
    plat::Surface all;
    // Slots are 80 wide, so 71 pixel cards pasted from x = 4 stay apart.
    all.Resize(4 * 80, 100);
    for (uint32_t& p : all.pixels) p = 0xFF186E3Cu;
    int x = 4;
    auto paste = [&](HBITMAP b) {
        // ASSERT_TRUE needs a function returning void and leaves only this lambda.
        plat::Surface s;
        ASSERT_TRUE(plat::CopyBitmapPixels(b, &s));
        for (int y = 0; y < s.height && y + 2 < all.height; ++y)
            for (int i = 0; i < s.width && x + i < all.width; ++i) all.Row(y + 2)[x + i] = s.At(i, y);
        x += 80;
    };
    for (const char* file : {"landres01.dll", "landres11.dll", "landres21.dll"}) {
        HMODULE m = LoadLibrary((std::string(PACK_DIR) + "\\" + file).c_str());
        HBITMAP back = LoadBitmap(m, "CARDS_BACK");
        paste(back);
        // The pixels are already copied into the sheet, so bitmap and library can go.
        DeleteObject(back);
        FreeLibrary(m);
    }
    paste(art.small_back);
    EXPECT_TRUE(plat::test::MatchesGolden(all, ORVANE_GOLDEN("card_backs.png")));
}

} // namespace
} // namespace felto::test
