// The layout of the seats and of the landlord view at two window sizes, for three and four seats, on a
// wide and a narrow screen (the two cache sizes). The expected rectangles were worked out from the layout
// formulas by a separate script, not from this code.
#include "core/layout.h"
#include "rect_print.h"
#include "table_harness.h"

#include <gtest/gtest.h>

namespace {

// What one seat should show after the paints, in pixels of the control window. The avatar is 32 x
// 32, the ready sign is another 32 x 32 next to it or above it, and the name takes 100 x 40 from
// the avatar's edge. Seat 0 sits at the bottom middle: at 1024 wide its avatar starts at 1024 / 2
// - 16 = 496. The side seats are centred in the space above the local hand: (615 - 32) / 2 = 291.
struct SeatRow {
    int loc;
    // With three seats the sign shares the ready sign's rectangle and the clock is 96 wide, beyond
    // the ready sign. With four seats the clock is 52 wide and overlaps the ready sign, and the
    // 24-wide sign moves past it. The side seats hold no hand cards here, so with three seats
    // their hand areas have no width but keep a place: top 328 is the avatar's bottom, 323, plus
    // 5.
    RECT avatar, ready, clock, name, sign, played, hand1, hand2;
};

// The inputs of a case (seats, window size, screen width) followed by what must come out. kCases
// fills the fields by position, so their order is part of the table: two RECT fields swapped here
// would still compile and compare the wrong areas.
struct LayoutCase {
    short seats;
    int W, H, screen;
    std::vector<SeatRow> seat;
    // The play row is 96 x 27, centred, and stands on the top edge of the local hand: (1024 - 96)
    // / 2 = 464 and 615 - 27 = 588. The start button begins 10 pixels to its right, 560 + 10 =
    // 570, and is 48 wide.
    RECT play_row, start;
    // Just the origin is kept: four bid buttons of 48 pixels make a row of 192, so x is (1024 -
    // 192) / 2 = 416, and y is 32 above the hand, 615 - 32 = 583.
    POINT bid;
    // Exit and setup hang from the right edge: 1024 - 74 = 950 and 1024 - 134 = 890. The widths of
    // the card areas follow the number of cards, 71 for one and 15 for each further one: 25 cards
    // give 71 + 24 * 15 = 431, the eight covered ones 176, the three bottom ones 101. The hand
    // ends at the avatar's top, 736, and is 96 + 25 = 121 high, so it starts at 615.
    RECT exit, setup, hand, covered, bottom;
    // A 560 x 480 window gets a cache larger than itself, 720 x 650 or 580 x 500 depending on the
    // screen; a 1024 x 768 window gets one of its own size.
    SIZE cache;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.seats << " seats, " << c.W << " x " << c.H << ", screen " << c.screen;
}

// Eight cases: three and four seats, each at two window sizes, each on two screens. The screen
// width changes two things here: the top of the covered cards (90 at 1024, 50 at 800) and the
// cache size of the small window. The seat count moves the bottom cards from 30 down to 60,
// because with four seats location 2 has its avatar at the top middle. A changed formula has to be
// carried through the cases it touches.
const LayoutCase kCases[] = {
    {3,
     1024,
     768,
     1024,
     {{0,
       {496, 736, 528, 768},
       {464, 736, 496, 768},
       {400, 736, 496, 768},
       {528, 736, 628, 776},
       {464, 736, 496, 768},
       {461, 492, 562, 588},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 291, 32, 323},
       {0, 259, 32, 291},
       {32, 259, 128, 291},
       {32, 291, 132, 331},
       {0, 259, 32, 291},
       {205, 307, 306, 403},
       {0, 328, 0, 424},
       {0, 328, 0, 392}},
      {2,
       {992, 291, 1024, 323},
       {992, 259, 1024, 291},
       {896, 259, 992, 291},
       {892, 291, 992, 331},
       {992, 259, 1024, 291},
       {717, 307, 818, 403},
       {1024, 328, 1024, 424},
       {1024, 328, 1024, 392}}},
     {464, 588, 560, 615},
     {570, 588, 618, 615},
     {416, 583},
     {950, 5, 974, 29},
     {890, 5, 914, 29},
     {296, 615, 727, 736},
     {424, 90, 600, 186},
     {461, 30, 562, 126},
     {1024, 768}},
    {3,
     1024,
     768,
     800,
     {{0,
       {496, 736, 528, 768},
       {464, 736, 496, 768},
       {400, 736, 496, 768},
       {528, 736, 628, 776},
       {464, 736, 496, 768},
       {461, 492, 562, 588},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 291, 32, 323},
       {0, 259, 32, 291},
       {32, 259, 128, 291},
       {32, 291, 132, 331},
       {0, 259, 32, 291},
       {205, 307, 306, 403},
       {0, 328, 0, 424},
       {0, 328, 0, 392}},
      {2,
       {992, 291, 1024, 323},
       {992, 259, 1024, 291},
       {896, 259, 992, 291},
       {892, 291, 992, 331},
       {992, 259, 1024, 291},
       {717, 307, 818, 403},
       {1024, 328, 1024, 424},
       {1024, 328, 1024, 392}}},
     {464, 588, 560, 615},
     {570, 588, 618, 615},
     {416, 583},
     {950, 5, 974, 29},
     {890, 5, 914, 29},
     {296, 615, 727, 736},
     {424, 50, 600, 146},
     {461, 30, 562, 126},
     {1024, 768}},
    {3,
     560,
     480,
     1024,
     {{0,
       {264, 448, 296, 480},
       {232, 448, 264, 480},
       {168, 448, 264, 480},
       {296, 448, 396, 488},
       {232, 448, 264, 480},
       {229, 204, 330, 300},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 147, 32, 179},
       {0, 115, 32, 147},
       {32, 115, 128, 147},
       {32, 147, 132, 187},
       {0, 115, 32, 147},
       {89, 163, 190, 259},
       {0, 184, 0, 280},
       {0, 184, 0, 248}},
      {2,
       {528, 147, 560, 179},
       {528, 115, 560, 147},
       {432, 115, 528, 147},
       {428, 147, 528, 187},
       {528, 115, 560, 147},
       {369, 163, 470, 259},
       {560, 184, 560, 280},
       {560, 184, 560, 248}}},
     {232, 300, 328, 327},
     {338, 300, 386, 327},
     {184, 295},
     {486, 5, 510, 29},
     {426, 5, 450, 29},
     {64, 327, 495, 448},
     {192, 90, 368, 186},
     {229, 30, 330, 126},
     {720, 650}},
    {3,
     560,
     480,
     800,
     {{0,
       {264, 448, 296, 480},
       {232, 448, 264, 480},
       {168, 448, 264, 480},
       {296, 448, 396, 488},
       {232, 448, 264, 480},
       {229, 204, 330, 300},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 147, 32, 179},
       {0, 115, 32, 147},
       {32, 115, 128, 147},
       {32, 147, 132, 187},
       {0, 115, 32, 147},
       {89, 163, 190, 259},
       {0, 184, 0, 280},
       {0, 184, 0, 248}},
      {2,
       {528, 147, 560, 179},
       {528, 115, 560, 147},
       {432, 115, 528, 147},
       {428, 147, 528, 187},
       {528, 115, 560, 147},
       {369, 163, 470, 259},
       {560, 184, 560, 280},
       {560, 184, 560, 248}}},
     {232, 300, 328, 327},
     {338, 300, 386, 327},
     {184, 295},
     {486, 5, 510, 29},
     {426, 5, 450, 29},
     {64, 327, 495, 448},
     {192, 50, 368, 146},
     {229, 30, 330, 126},
     {580, 500}},
    {4,
     1024,
     768,
     1024,
     {{0,
       {496, 736, 528, 768},
       {464, 736, 496, 768},
       {444, 736, 496, 768},
       {528, 736, 628, 776},
       {420, 736, 444, 768},
       {461, 492, 562, 588},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 291, 32, 323},
       {0, 259, 32, 291},
       {0, 259, 52, 291},
       {32, 291, 132, 331},
       {0, 235, 24, 267},
       {205, 307, 306, 403},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {2,
       {496, 0, 528, 32},
       {464, 0, 496, 32},
       {444, 0, 496, 32},
       {528, 0, 628, 40},
       {420, 0, 444, 32},
       {461, 64, 562, 160},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {3,
       {992, 291, 1024, 323},
       {992, 259, 1024, 291},
       {972, 259, 1024, 291},
       {892, 291, 992, 331},
       {972, 235, 996, 267},
       {717, 307, 818, 403},
       {0, 0, 0, 0},
       {0, 0, 0, 0}}},
     {464, 588, 560, 615},
     {570, 588, 618, 615},
     {416, 583},
     {950, 5, 974, 29},
     {890, 5, 914, 29},
     {296, 615, 727, 736},
     {424, 90, 600, 186},
     {461, 60, 562, 156},
     {1024, 768}},
    {4,
     1024,
     768,
     800,
     {{0,
       {496, 736, 528, 768},
       {464, 736, 496, 768},
       {444, 736, 496, 768},
       {528, 736, 628, 776},
       {420, 736, 444, 768},
       {461, 492, 562, 588},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 291, 32, 323},
       {0, 259, 32, 291},
       {0, 259, 52, 291},
       {32, 291, 132, 331},
       {0, 235, 24, 267},
       {205, 307, 306, 403},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {2,
       {496, 0, 528, 32},
       {464, 0, 496, 32},
       {444, 0, 496, 32},
       {528, 0, 628, 40},
       {420, 0, 444, 32},
       {461, 64, 562, 160},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {3,
       {992, 291, 1024, 323},
       {992, 259, 1024, 291},
       {972, 259, 1024, 291},
       {892, 291, 992, 331},
       {972, 235, 996, 267},
       {717, 307, 818, 403},
       {0, 0, 0, 0},
       {0, 0, 0, 0}}},
     {464, 588, 560, 615},
     {570, 588, 618, 615},
     {416, 583},
     {950, 5, 974, 29},
     {890, 5, 914, 29},
     {296, 615, 727, 736},
     {424, 50, 600, 146},
     {461, 60, 562, 156},
     {1024, 768}},
    {4,
     560,
     480,
     1024,
     {{0,
       {264, 448, 296, 480},
       {232, 448, 264, 480},
       {212, 448, 264, 480},
       {296, 448, 396, 488},
       {188, 448, 212, 480},
       {229, 204, 330, 300},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 147, 32, 179},
       {0, 115, 32, 147},
       {0, 115, 52, 147},
       {32, 147, 132, 187},
       {0, 91, 24, 123},
       {89, 163, 190, 259},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {2,
       {264, 0, 296, 32},
       {232, 0, 264, 32},
       {212, 0, 264, 32},
       {296, 0, 396, 40},
       {188, 0, 212, 32},
       {229, 64, 330, 160},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {3,
       {528, 147, 560, 179},
       {528, 115, 560, 147},
       {508, 115, 560, 147},
       {428, 147, 528, 187},
       {508, 91, 532, 123},
       {369, 163, 470, 259},
       {0, 0, 0, 0},
       {0, 0, 0, 0}}},
     {232, 300, 328, 327},
     {338, 300, 386, 327},
     {184, 295},
     {486, 5, 510, 29},
     {426, 5, 450, 29},
     {64, 327, 495, 448},
     {192, 90, 368, 186},
     {229, 60, 330, 156},
     {720, 650}},
    {4,
     560,
     480,
     800,
     {{0,
       {264, 448, 296, 480},
       {232, 448, 264, 480},
       {212, 448, 264, 480},
       {296, 448, 396, 488},
       {188, 448, 212, 480},
       {229, 204, 330, 300},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {1,
       {0, 147, 32, 179},
       {0, 115, 32, 147},
       {0, 115, 52, 147},
       {32, 147, 132, 187},
       {0, 91, 24, 123},
       {89, 163, 190, 259},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {2,
       {264, 0, 296, 32},
       {232, 0, 264, 32},
       {212, 0, 264, 32},
       {296, 0, 396, 40},
       {188, 0, 212, 32},
       {229, 64, 330, 160},
       {0, 0, 0, 0},
       {0, 0, 0, 0}},
      {3,
       {528, 147, 560, 179},
       {528, 115, 560, 147},
       {508, 115, 560, 147},
       {428, 147, 528, 187},
       {508, 91, 532, 123},
       {369, 163, 470, 259},
       {0, 0, 0, 0},
       {0, 0, 0, 0}}},
     {232, 300, 328, 327},
     {338, 300, 386, 327},
     {184, 295},
     {486, 5, 510, 29},
     {426, 5, 450, 29},
     {64, 327, 495, 448},
     {192, 50, 368, 146},
     {229, 60, 330, 156},
     {580, 500}},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Fills a table with a known number of cards in each area, paints it, and compares both the
// rectangles stored in the view and the places of the real child windows. The card counts matter
// because the expected widths are derived from them.
TEST_P(LayoutTest, EveryAreaLiesWhereTheFormulasPutIt) {
    const LayoutCase& c = GetParam();
    HarnessOptions o;
    o.seats = c.seats;
    o.size = SIZE{c.W, c.H};
    // Set explicitly, since 0 would take the width of the display the test runs on and the covered
    // cards and the cache would then depend on the machine.
    o.screen_width = c.screen;
    TableHarness t(o);
    CLandlordPokeTable_4& v = t.View();
    t.SeatEveryone();
    t.DealToHand(Deal(25));
    // The last argument 0 leaves the local hand alone. The cards shown for location 0 are also the
    // first ones of the deal, and the expected hand is still 25 cards, 431 pixels, wide.
    for (short loc = 0; loc < c.seats; ++loc) v.ShowPlayedCards(loc, 3, Deal(3, 10 * loc).data(), 0);
    for (int i = 0; i < 8; ++i) v.m_pCoveredCards->AddCard(2, 0);
    v.ShowCoveredBottom(TRUE);
    v.m_pBottomCards->AddCard(14, 0);
    v.m_pBottomCards->AddCard(13, 1);
    v.m_pBottomCards->AddCard(12, 2);
    v.ShowBottomArea(TRUE);
    // A paint works out the layout after it has drawn the seats, so the second paint is the first
    // one that starts from the final rectangles.
    t.Repaint();
    t.Repaint();

    for (const SeatRow& row : c.seat) {
        SCOPED_TRACE(::testing::Message() << "location " << row.loc);
        auto* seat = v.LandlordLocation(row.loc);
        EXPECT_EQ(seat->m_rcAvatar, row.avatar);
        EXPECT_EQ(seat->m_rcReady, row.ready);
        EXPECT_EQ(seat->m_rcClock, row.clock);
        EXPECT_EQ(seat->m_rcName, row.name);
        EXPECT_EQ(seat->m_rcSign, row.sign);
        EXPECT_EQ(seat->m_rcPlayed, row.played);
        // The stored rectangle may be right while the window was not moved to it, so the window is
        // checked on its own.
        EXPECT_EQ(ChildRect(seat->m_hPlayedWnd), row.played);
        EXPECT_EQ(seat->m_rcHand1, row.hand1);
        EXPECT_EQ(seat->m_rcHand2, row.hand2);
    }
    EXPECT_EQ(v.m_rcPlayRow, c.play_row);
    EXPECT_EQ(v.m_rcStart, c.start);
    EXPECT_EQ(v.m_ptBidOrigin, c.bid);
    EXPECT_EQ(v.m_rcExit, c.exit);
    EXPECT_EQ(v.m_rcSetup, c.setup);
    EXPECT_EQ(ChildRect(t.table.hand), c.hand);
    EXPECT_EQ(ChildRect(v.m_hCoveredWnd), c.covered);
    EXPECT_EQ(ChildRect(v.m_hBottomWnd), c.bottom);
    // Compared as a whole, because the cache is chosen from the window size and the screen width
    // together.
    EXPECT_EQ(v.m_szBkCache, c.cache);

    // The buttons follow their rows.
    const RECT& p = c.play_row;
    EXPECT_EQ(ChildRect(v.m_btnSend), (RECT{p.left, p.top, p.left + 48, p.top + 27}));
    EXPECT_EQ(ChildRect(v.m_btnPass), (RECT{p.left + 48, p.top, p.left + 96, p.top + 27}));
    // The pass button is the fourth of the row, three widths of 48 from the origin: at 1024 x 768
    // it is {560, 583, 608, 607}.
    EXPECT_EQ(ChildRect(v.m_btnBidPass), (RECT{c.bid.x + 144, c.bid.y, c.bid.x + 192, c.bid.y + 24}));
    // The toolbar does not depend on the window size: the pause button lies four steps of 24 to
    // the right of x = 140.
    EXPECT_EQ(ChildRect(v.m_btnPause), (RECT{140 + 96, 0, 140 + 120, 24}));
    EXPECT_EQ(ChildRect(v.m_btnExit), (RECT{c.exit.left, c.exit.top, c.exit.left + 24, c.exit.top + 24}));
}

INSTANTIATE_TEST_SUITE_P(Tables, LayoutTest, ::testing::ValuesIn(kCases));

TEST(LayoutFormulas, AHandWiderThanTheTableStartsAtTheLeftEdge) {
    // (400 - 431) / 2 is negative, so left is held at 0 and the hand runs over the right edge. The
    // bottom is 300 - 32 = 268 and the height 96 + 25 = 121, which gives the top of 147. At 500
    // wide the hand is centred again: 69 / 2 = 34.
    EXPECT_EQ(table_layout::MyHandRect(400, 300, 25, SIZE{431, 96}), (RECT{0, 147, 431, 268}));
    EXPECT_EQ(table_layout::MyHandRect(500, 300, 25, SIZE{431, 96}), (RECT{34, 147, 465, 268}));
}

TEST(LayoutFormulas, LocationsOutsideTheTableGetEmptyRectangles) {
    const RECT empty{0, 0, 0, 0};
    // One past the last seat for both table sizes, a negative location, and a seat count that has
    // no layout even for location 0.
    for (auto [seats, loc] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{4, -1}, std::pair{2, 0}}) {
        table_layout::SeatInfo s = table_layout::SeatInfoRects(seats, loc, 1024, 768, 25, SIZE{101, 96});
        EXPECT_EQ(s.avatar, empty);
        EXPECT_EQ(s.clock, empty);
        EXPECT_EQ(table_layout::PlayedRect(seats, loc, 1024, 768, 25, SIZE{101, 96}, 3, 500, s.avatar),
                  empty);
    }
}

TEST(LayoutFormulas, AnEmptyPlayedAreaIsEmptyAndALeftAreaTooWideStartsAtTheAvatar) {
    const RECT avatar{0, 100, 32, 132};
    // No cards means all zeros, although the card height of 96 and the avatar are valid; the area
    // does not keep a position.
    EXPECT_EQ(table_layout::PlayedRect(4, 1, 1024, 768, 25, SIZE{0, 96}, 0, 500, avatar), (RECT{0, 0, 0, 0}));
    // Half the table is 150 pixels: (150 - 431) / 2 is negative.
    EXPECT_EQ(table_layout::PlayedRect(3, 1, 300, 768, 25, SIZE{431, 96}, 25, 500, avatar),
              (RECT{32, 307, 463, 403}));
}

TEST(LayoutFormulas, TheCentredSecondHandAreaOfTheLocalSeatIsEmpty) {
    // The result for the local seat has no size but is not all zeros: it is the middle of the
    // table, (512, 384). For location 2 the width is centred, (1024 - 200) / 2 = 412, and the area
    // ends at 344, above the middle line.
    EXPECT_EQ(table_layout::CentredHandRect(0, 1024, 768, SIZE{200, 80}), (RECT{512, 384, 512, 384}));
    EXPECT_EQ(table_layout::CentredHandRect(2, 1024, 768, SIZE{200, 80}), (RECT{412, 264, 612, 344}));
}

} // namespace
