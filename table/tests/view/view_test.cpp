// The table view: drawing order, the background cache, bid-button enabling, the selection handed to the
// play path, the seats' name lines and signs, and what out-of-range locations do.
#include "rect_print.h"
#include "table_harness.h"

#include "core/table_art.h"
#include "core/table_ids.h"
#include "platform/resource.h"
#include "platform/uitest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The module's art with the ready, bid and landlord signs replaced by solid squares whose pixels the
// tests can tell apart.
class SolidSignArt : public TableArt {
public:
    // Installs itself for as long as it lives. A test declares it before its TableHarness, so that
    // the art is in place when the table is built and is taken out after the table is gone.
    SolidSignArt() { SetTableArt(this); }
    ~SolidSignArt() override { SetTableArt(nullptr); }
    HICON LoadIcon(HINSTANCE module, int id) override {
        switch (id) {
        case table_ids::kIconReady: return Solid(kReady);
        case table_ids::kIconBid1:
        case table_ids::kIconBid1 + 1:
        // The three bid signs share one colour: the tests can tell that a bid sign is drawn, not
        // which one.
        case table_ids::kIconBid1 + 2: return Solid(kBid);
        case table_ids::kIconLord: return Solid(kLord);
        // Other icons, such as those of the buttons, still come from the module.
        default: return ::LoadIcon(module, MAKEINTRESOURCE(id));
        }
    }
    HBITMAP LoadBitmap(HINSTANCE module, int id) override {
        return ::LoadBitmap(module, MAKEINTRESOURCE(id));
    }
    // An empty span: no sound is found while this art is installed.
    std::span<const uint8_t> FindWave(HINSTANCE, const char*) override { return {}; }

    static constexpr COLORREF kReady = RGB(0, 170, 0), kBid = RGB(250, 160, 0), kLord = RGB(200, 0, 0);

private:
    static HICON Solid(COLORREF c) {
        HBITMAP colour = DrawLabelBitmap(32, 32, c, c, "");
        // The mask has one bit per pixel, so 32 pixels take 4 bytes a row. Zero bits in an icon's
        // mask mean opaque, which makes the whole square cover what lies under it.
        std::vector<uint8_t> bits(4 * 32, 0);
        HBITMAP mask = CreateBitmap(32, 32, 1, 1, bits.data());
        ICONINFO ii{TRUE, 0, 0, mask, colour};
        HICON icon = CreateIconIndirect(&ii);
        // CreateIconIndirect copies both bitmaps, so they are still ours to delete.
        DeleteObject(mask);
        DeleteObject(colour);
        return icon;
    }
};

// ---- Drawing order ----

std::vector<std::string>* g_log = nullptr;

// Notes its location and then draws as usual. It writes through g_log, which must point to a log
// before a seat is drawn.
class RecordingSeat : public CLandlordTableLocation {
public:
    using CLandlordTableLocation::CLandlordTableLocation;
    void DrawInfo(HDC dc) override {
        g_log->push_back("seat " + std::to_string(m_nLocation));
        CLandlordTableLocation::DrawInfo(dc);
    }
};

// Logs the steps of DrawTable and passes each on to the real view, so the order is recorded
// without changing what happens. The seats are logged by RecordingSeat, which CreateLocations puts
// in place.
class RecordingView : public CLandlordPokeTable_4 {
public:
    using CLandlordPokeTable_4::CLandlordPokeTable_4;
    // Stands in for the base version, so it has to set the seat count itself and add the seats in
    // ascending order, which keeps a seat's index equal to its location.
    void CreateLocations(short num, short) override {
        m_nSeatCount = num;
        for (short loc = 0; loc < num; ++loc)
            m_vLocations.push_back(std::make_unique<RecordingSeat>(m_hCtlWnd, num, loc, this));
    }
    void RenderBackground(HDC dc, const RECT* client) override {
        g_log->push_back("background");
        CLandlordPokeTable_4::RenderBackground(dc, client);
    }
    void CalcLayout() override {
        g_log->push_back("layout");
        CLandlordPokeTable_4::CalcLayout();
    }
    void PlaceButtons() override {
        g_log->push_back("buttons");
        CLandlordPokeTable_4::PlaceButtons();
    }
};

TEST(DrawingOrder, BackgroundThenEverySeatThenLayoutAndButtons) {
    std::vector<std::string> log;
    // Set before the harness is built, because building and seating can already run the logged
    // methods.
    g_log = &log;
    HarnessOptions o;
    o.make_view = [](HWND hand, HWND ctl) { return std::make_unique<RecordingView>(hand, ctl); };
    TableHarness t(o);
    t.SeatEveryone();
    HDC dc = GetDC(t.Window());
    // Drops what construction and seating have logged; just the DrawTable call below is to be
    // compared.
    log.clear();
    t.View().DrawTable(dc);
    // The layout comes after the seats, so a seat is drawn with the rectangles of the paint
    // before. This is why tests that need final positions repaint first, or twice.
    EXPECT_EQ(log, (std::vector<std::string>{"background", "seat 0", "seat 1", "seat 2", "seat 3", "layout",
                                             "buttons"}));
    // While cards are being added the seats are not drawn at all.
    log.clear();
    // The flag also skips the layout and the buttons, so the windows stay where they are during
    // the adding.
    t.View().m_bAddingCards = TRUE;
    t.View().DrawTable(dc);
    EXPECT_EQ(log, (std::vector<std::string>{"background"}));
    ReleaseDC(t.Window(), dc);
    g_log = nullptr;
}

TEST(DrawingOrder, TheLandlordSignCoversTheBidSignWhichCoversTheReadySign) {
    SolidSignArt art;
    HarnessOptions o;
    o.seats = 3; // the signs share the ready sign's place
    TableHarness t(o);
    t.SeatEveryone();
    CLandlordPokeTable_4& v = t.View();
    auto* seat = v.LandlordLocation(1);
    seat->m_bReady = TRUE;
    v.m_bBidding = TRUE;
    // The state now calls for two signs at once: ready, and a bid of two units while the bidding
    // runs.
    seat->m_nDeclareScore = 2;
    t.Repaint();
    const RECT r = seat->m_rcReady;
    const COLORREF ready = SolidSignArt::kReady, bid = SolidSignArt::kBid, lord = SolidSignArt::kLord;
    // Two points are probed. Near the corner the bid sign lies on top; at offset 22 the ready sign
    // still shows, because the bid sign does not reach that far. The landlord sign further down
    // covers both points.
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), r.left + 1, r.top + 1), bid);
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), r.left + 22, r.top + 22), ready);
    v.m_nLordLocation = 1;
    t.Repaint();
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), r.left + 1, r.top + 1), lord);
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), r.left + 22, r.top + 22), lord);
}

// ---- Seats ----

struct NameCase {
    // Raw bytes as the table receives them; the limit of the name line is counted in bytes, not
    // characters.
    const char* nickname;
    int cards_left;
    bool four_seats;
    // The whole first line as drawn, the count of cards left included.
    const char* shown;
};

// The nickname is CP936, so the case is named by its length.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << strlen(c.nickname) << "-byte name, " << c.cards_left << " left, " << (c.four_seats ? 4 : 3)
        << " seats";
}

class SeatNames : public ::testing::TestWithParam<NameCase> {};

// Four rules show in the cases. The count is put in front for 1 to 10 cards and four seats. A line
// of up to 16 bytes stays whole. A longer one is cut to eight characters, wide or not, plus two
// dots. The count is part of what is cut: with 7 cards left, its four characters leave four for
// the nickname.
TEST_P(SeatNames, FirstLine) {
    const NameCase& c = GetParam();
    EXPECT_EQ(SeatNameLine(c.nickname, c.cards_left, c.four_seats), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SeatNames,
    ::testing::Values(NameCase{"abcdefghijklmnop", 13, true, "abcdefghijklmnop"},     // 16 bytes: whole
                      NameCase{"abcdefghijklmnopq", 13, true, "abcdefgh.."},          // 17 bytes: cut
                      NameCase{"对门老王和他的朋友", 13, true, "对门老王和他的朋.."}, // eight wide characters
                      NameCase{"老王", 10, true, "(剩10)老王"}, NameCase{"老王", 1, true, "(剩1)老王"},
                      NameCase{"老王", 11, true, "老王"}, NameCase{"老王", 0, true, "老王"},
                      NameCase{"老王", 5, false, "老王"}, // three seats never count
                      NameCase{"(剩7)对门老王和他", 7, false, "(剩7)对门老王.."},
                      NameCase{"老王和他的朋友们", 7, true, "(剩7)老王和他.."}));

TEST(Seats, ASeatWithoutAPersonDrawsNothingAndBidSignsNeedOneToThreeUnits) {
    SolidSignArt art;
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    t.Repaint();
    auto* seat = v.LandlordLocation(3);
    const COLORREF bk = RGB(0, 110, 70), bid = SolidSignArt::kBid;
    // Everything a bid sign needs is set except the person, so the background colour at the sign's
    // place is due to the empty seat alone.
    v.m_bBidding = TRUE;
    seat->m_nDeclareScore = 1;
    v.UpdateLocation(3);
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), seat->m_rcSign.left + 2, seat->m_rcSign.top + 2), bk);
    t.SeatEveryone();
    // The sign depends on the whole units in the score: 150 / 50 is 3 and shows one, 49 / 50 is 0
    // and does not, 4 is above the range. A unit of 0 must give no sign instead of a division by
    // zero.
    struct {
        long unit;
        short score;
        bool sign;
    } cases[] = {{1, 1, true},    {1, 3, true},  {1, 4, false}, {50, 49, false},
                 {50, 150, true}, {0, 1, false}, {1, -1, false}};
    for (const auto& c : cases) {
        v.m_nBetUnit = c.unit;
        seat->m_nDeclareScore = c.score;
        t.Repaint();
        EXPECT_EQ(plat::test::ClientPixel(t.Window(), seat->m_rcSign.left + 2, seat->m_rcSign.top + 2) == bid,
                  c.sign)
            << c.unit << " " << c.score;
    }
}

TEST(Seats, TheLocalSeatHasNoHandAreas) {
    TableHarness t;
    auto* me = t.View().LandlordLocation(0);
    EXPECT_EQ(me->m_hHandWnd1, nullptr);
    EXPECT_EQ(me->m_pHandCards2, nullptr);
    // Both calls must cope with a seat that has no hand windows. Centring still leaves a
    // rectangle, the point in the middle of 1024 x 768.
    me->ShowHandArea1(TRUE);
    me->CentreHandArea2();
    EXPECT_EQ(me->m_rcHand2, (RECT{512, 384, 512, 384}));
    EXPECT_NE(t.View().LandlordLocation(1)->m_hHandWnd2, nullptr);
}

// A paint stacks each seat's played cards just below its hand area (the first with three seats, the second
// with four), also after something raised them, and moves them where they belong.
TEST(Seats, PlayedCardsLieJustBelowTheSeatsHandAfterAPaint) {
    for (short seats : {short(3), short(4)}) {
        HarnessOptions o;
        o.seats = seats;
        TableHarness t(o);
        t.SeatEveryone();
        t.Repaint();
        // Starts at 1 because the local seat has no hand windows to lie under.
        for (int loc = 1; loc < seats; ++loc) {
            auto* seat = t.View().LandlordLocation(loc);
            // Puts the window on top and in a wrong place on purpose, so the next paint has to
            // correct both its order and its rectangle.
            SetWindowPos(seat->m_hPlayedWnd, HWND_TOP, 5, 5, 10, 10, SWP_NOACTIVATE);
        }
        t.Repaint();
        for (int loc = 1; loc < seats; ++loc) {
            auto* seat = t.View().LandlordLocation(loc);
            HWND hand = seats == 3 ? seat->m_hHandWnd1 : seat->m_hHandWnd2;
            // GW_HWNDNEXT is the window directly below in the z-order, so nothing may lie between
            // the hand and the played cards.
            EXPECT_EQ(GetWindow(hand, GW_HWNDNEXT), seat->m_hPlayedWnd)
                << seats << " seats, location " << loc;
            EXPECT_EQ(ChildRect(seat->m_hPlayedWnd), seat->m_rcPlayed) << seats << " seats, location " << loc;
        }
    }
}

// ---- Bid buttons ----

struct BidCase {
    // Both in the same money: what counts is the highest bid in whole units.
    long highest, unit;
    BidEnabling enabled;
};

void PrintTo(const BidCase& c, std::ostream* os) {
    *os << "highest " << c.highest << ", unit " << c.unit;
}

class BidEnablingTable : public ::testing::TestWithParam<BidCase> {};

// The highest bid is divided by the unit, and buttons up to the result are disabled: 100 / 50 = 2
// leaves just the third. 1 / 50 is 0, as if nobody had bid. A result above 3, as with 4 and 1,
// enables all three again.
TEST_P(BidEnablingTable, ByHighestBidAndUnit) {
    const BidCase& c = GetParam();
    EXPECT_EQ(BidButtonsEnabled(c.highest, c.unit), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Bids, BidEnablingTable,
    ::testing::Values(BidCase{0, 1, {true, true, true}}, BidCase{1, 1, {false, true, true}},
                      BidCase{2, 1, {false, false, true}}, BidCase{3, 1, {false, false, false}},
                      BidCase{4, 1, {true, true, true}}, BidCase{50, 50, {false, true, true}},
                      BidCase{100, 50, {false, false, true}}, BidCase{150, 50, {false, false, false}},
                      BidCase{1, 50, {true, true, true}}));

TEST(BidButtons, ShownWithTheirEnablingCaptionsAndThePassAlwaysEnabled) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    v.SetMoneyValue(50);
    // Set before StartDeclare, which works out the enabling when it shows the buttons. With a unit
    // of 50, a highest bid of 100 rules out the first two.
    v.m_nHighestBid = 100;
    v.StartDeclare(0);
    EXPECT_TRUE(v.m_bBidding);
    CGameButton* bids[] = {&v.m_btnBid1, &v.m_btnBid2, &v.m_btnBid3, &v.m_btnBidPass};
    const char* captions[] = {"50金币", "100金币", "150金币", "过牌"};
    const bool enabled[] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        char text[32] = {};
        GetWindowText(*bids[i], text, sizeof text);
        EXPECT_STREQ(text, captions[i]);
        EXPECT_TRUE(bids[i]->IsWindowVisible());
        EXPECT_EQ(bool(bids[i]->IsWindowEnabled()), enabled[i]) << i;
    }
    // When another seat bids, the local buttons go away, the pass button with them.
    v.StartDeclare(1);
    for (CGameButton* b : bids) EXPECT_FALSE(b->IsWindowVisible());
}

TEST(BidButtons, SetLordEndsTheBidding) {
    TableHarness t;
    t.SeatEveryone();
    CLandlordPokeTable_4& v = t.View();
    v.StartDeclare(0);
    ASSERT_TRUE(v.m_bBidding);
    v.SetLord(2, 3);
    EXPECT_FALSE(v.m_bBidding);
    EXPECT_EQ(v.m_nLordLocation, 2);
    EXPECT_EQ(v.m_nHighestBid, 3);
    EXPECT_FALSE(v.m_btnBid1.IsWindowVisible());
    // The local countdown after the bidding is the table's own again.
    v.StartClock(0);
    // 30 seconds is what the local clock starts from until SetTimerOut gives another number, here
    // 20.
    EXPECT_EQ(v.Location(0)->m_nClockCount, 30);
    v.SetTimerOut(1000, 20);
    v.StartClock(0);
    EXPECT_EQ(v.Location(0)->m_nClockCount, 20);
    v.SetLord(4, 1); // the seat count: no seat
    EXPECT_EQ(v.m_nLordLocation, 4);
    // Beyond the seat count the call is refused and the former value stays.
    v.SetLord(5, 2);
    EXPECT_EQ(v.m_nLordLocation, 4);
}

// ---- Background cache ----

TEST(BackgroundCache, RebuiltOnlyWhenTheClientOutgrowsItOrTheBackgroundChanges) {
    HarnessOptions o;
    o.size = SIZE{500, 400};
    // Fixes the smallest cache at 720 x 650 whatever display the test runs on; the 500 x 400
    // client is smaller, so it gets that size.
    o.screen_width = 1024;
    TableHarness t(o);
    CLandlordPokeTable_4& v = t.View();
    t.Repaint();
    ASSERT_EQ(v.m_szBkCache, (SIZE{720, 650}));
    HBITMAP first = v.m_hBkCache;
    t.frame.MoveWindow(0, 0, 1024, 768);
    t.Repaint();
    // Larger than before but still inside 720 x 650, so the same bitmap must serve.
    t.table.MoveWindow(0, 0, 700, 600);
    t.Repaint();
    EXPECT_EQ(v.m_hBkCache, first) << "a client inside the cache keeps it";
    // The cache was painted whole, so the grown area shows the background, not unpainted pixels.
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), 690, 590), RGB(0, 110, 70));
    // 1000 x 700 is outside the cache in both directions, and the new one takes exactly the
    // client's size.
    t.table.MoveWindow(0, 0, 1000, 700);
    t.Repaint();
    EXPECT_EQ(v.m_szBkCache, (SIZE{1000, 700}));
    // Without this flag the 1000 x 700 cache would be kept, since 800 x 600 fits into it.
    v.m_bBkChanged = TRUE;
    t.table.MoveWindow(0, 0, 800, 600);
    t.Repaint();
    // The width of 800 is over 720, so the client's size is taken as it is; the height is not
    // raised to 650.
    EXPECT_EQ(v.m_szBkCache, (SIZE{800, 600}));
    EXPECT_FALSE(v.m_bBkChanged);
}

TEST(BackgroundCache, TheCentreBitmapSitsTwentyPixelsAboveTheMiddle) {
    TableHarness t;
    t.Repaint();
    // 160 x 60 at ((1024 - 160) / 2, (768 - 60) / 2 - 20).
    EXPECT_NE(plat::test::ClientPixel(t.Window(), 432 + 5, 334 + 5), RGB(0, 110, 70));
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), 432 + 5, 334 - 2), RGB(0, 110, 70));
    EXPECT_EQ(plat::test::ClientPixel(t.Window(), 432 - 2, 334 + 5), RGB(0, 110, 70));
}

// ---- The local hand ----

TEST(Selection, HandedOverAsCardsFromTheTaskAllocator) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    t.DealToHand(Deal(25));
    // A value the call could not produce by itself, so that a written 0 can be told from an
    // untouched number.
    short num = 7;
    EXPECT_EQ(v.GetSelectedCardArray(&num), nullptr);
    EXPECT_EQ(num, 0);
    t.ClickHandCard(3);
    t.ClickHandCard(4);
    card* cards = v.GetSelectedCardArray(&num);
    ASSERT_NE(cards, nullptr);
    ASSERT_EQ(num, 2);
    short value = 0, colour = 0;
    // The array follows the order of the hand: the card at position 3 comes first, then the one at
    // 4.
    t.Hand().GetCardAt(3, &value, &colour);
    EXPECT_EQ(cards[0].m_nValue, value);
    EXPECT_EQ(cards[0].m_nColor, colour);
    t.Hand().GetCardAt(4, &value, &colour);
    EXPECT_EQ(cards[1].m_nValue, value);
    EXPECT_EQ(cards[1].m_nColor, colour);
    // The array belongs to the caller, who must release it with the COM task allocator and not
    // with delete or free.
    CoTaskMemFree(cards);

    // The two cards are still selected, so null and 0 here come from the failed allocation, not
    // from an empty selection.
    plat::FailNextTaskAllocations(1);
    EXPECT_EQ(v.GetSelectedCardArray(&num), nullptr);
    EXPECT_EQ(num, 0);

    v.m_bPlaying = FALSE;
    num = 7;
    EXPECT_EQ(v.GetSelectedCardArray(&num), nullptr);
    EXPECT_EQ(num, 7) << "watching answers nothing";
}

TEST(Selection, AHandWiderThanTheTableIsNarrowedToFitAndEveryCardIsInReach) {
    // A landlord's 33 cards of four seats at the skin's spacing are wider than a 500-pixel table; 17 are not.
    for (int cards : {17, 33}) {
        TableHarness t(HarnessOptions{.size = SIZE{500, 600}});
        CLandlordPokeTable_4& v = t.View();
        t.DealToHand(Deal(cards));
        const SIZE fan = t.Hand().GetSize();
        // One full card of 71 and a strip for each further card. At a spacing of 15, 17 cards take
        // 71 + 16 * 15 = 311 and fit, while 33 take 551 and must be pushed closer together.
        const int spaced = 71 + (cards - 1) * v.m_nXSpacing;
        if (spaced <= 500) {
            EXPECT_EQ(fan.cx, spaced) << cards << " cards keep the skin's spacing";
            continue;
        }
        EXPECT_LE(fan.cx, 500) << cards;
        EXPECT_GE(v.m_rcMyHand.left, 0);
        EXPECT_LE(v.m_rcMyHand.right, 500);
        // The last card, then the first, clicked: both stand up.
        t.ClickHandCard(cards - 1);
        t.ClickHandCard(0);
        EXPECT_EQ(t.Hand().GetSelectedCount(), 2) << cards;
    }
}

TEST(Selection, PlayingTheSelectionTakesItOutOfTheHand) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    t.DealToHand(Deal(25));
    short value = 0, colour = 0;
    t.Hand().GetCardAt(0, &value, &colour);
    // The record takes colour first and value second, the reverse of GetCardAt's arguments.
    card played{colour, value};
    // The last argument 1 also takes the card out of the local hand, so 25 become 24.
    v.ShowPlayedCards(0, 1, &played, 1);
    EXPECT_EQ(t.Hand().GetCardCount(), 24);
    EXPECT_EQ(t.Played(0).GetCardCount(), 1);
    EXPECT_TRUE(IsWindowVisible(v.Location(0)->m_hPlayedWnd));
}

TEST(ExposedLandlord, PlaysComeOutOfTheShownHand) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    t.SeatEveryone();
    std::vector<card> hand = Deal(5, 30);
    // Lord and exposed flag are set before the cards are handed over; after that the seat's second
    // hand window shows them.
    v.SetLord(2, 3);
    v.m_bExposed = TRUE;
    v.ShowLeftCards(2, short(hand.size()), hand.data());
    auto* seat = v.LandlordLocation(2);
    EXPECT_EQ(seat->m_pHandCards2->GetCardCount(), 5);
    EXPECT_TRUE(IsWindowVisible(seat->m_hHandWnd2));
    // The same first two cards are played, so 5 - 2 = 3 must stay in the shown hand.
    v.ShowPlayedCards(2, 2, hand.data(), 1);
    EXPECT_EQ(seat->m_pHandCards2->GetCardCount(), 3);
    EXPECT_EQ(seat->m_pPlayedCards->GetCardCount(), 2);
}

// ---- Buttons ----

TEST(Buttons, ControlButtonsShowTheToolbarAndHideTheReviewButtons) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    // Shown first, so that its disappearance below is the work of ShowControlButtons.
    v.m_btnPrevStep.ShowWindow(SW_SHOW);
    v.ShowControlButtons(TRUE);
    for (CGameButton* b : {&v.m_btnPrevTrick, &v.m_btnNextTrick, &v.m_btnSave, &v.m_btnAutoPlay})
        EXPECT_TRUE(b->IsWindowVisible());
    for (CGameButton* b : {&v.m_btnPrevStep, &v.m_btnNextStep, &v.m_btnPause})
        EXPECT_FALSE(b->IsWindowVisible());
    v.ShowControlButtons(FALSE);
    EXPECT_FALSE(v.m_btnSave.IsWindowVisible());
    EXPECT_FALSE(v.m_btnPause.IsWindowVisible());
}

TEST(Buttons, StyleZeroHidesToolbarAndIconButtonsAtEveryLayout) {
    HarnessOptions o;
    o.control_style = 0;
    TableHarness t(o);
    CLandlordPokeTable_4& v = t.View();
    // A second round shows that the hiding is repeated at a later paint, after the button was
    // shown by hand again.
    for (int i = 0; i < 2; ++i) {
        v.m_btnExit.ShowWindow(SW_SHOW);
        t.Repaint();
        EXPECT_FALSE(v.m_btnSave.IsWindowVisible());
        EXPECT_FALSE(v.m_btnExit.IsWindowVisible());
        EXPECT_FALSE(v.m_btnSetup.IsWindowVisible());
    }
}

// A paint that covers only part of the table draws there what a full one does: the icon labels (in white)
// and each name line come back when a paint covers just them, wherever the buttons stand.
TEST(Buttons, LabelsAndNameLinesComeBackWhenAPaintCoversJustThem) {
    TableHarness t;
    t.SeatEveryone();
    t.Repaint();
    t.Repaint(); // the icon buttons are shown by the first layout
    CLandlordPokeTable_4& v = t.View();
    auto pixels = [&](const RECT& r) {
        std::vector<COLORREF> p;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) p.push_back(plat::test::ClientPixel(t.Window(), x, y));
        return p;
    };
    // Counts near-white pixels. It guards against a comparison of two areas that both lack the
    // label, which would be equal as well.
    auto light = [](const std::vector<COLORREF>& p) {
        return std::count_if(p.begin(), p.end(), [](COLORREF c) {
            return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200;
        });
    };
    // Ten parts: the two icon labels first, which the check on i < 2 relies on, then two lines of
    // 20 pixels for each of the four seats.
    std::vector<RECT> parts;
    for (const RECT& icon : {v.m_rcSetup, v.m_rcExit})
        parts.push_back({icon.right, icon.top, icon.right + 30, icon.bottom});
    for (int loc = 0; loc < 4; ++loc)
        for (int line = 0; line < 2; ++line) {
            const RECT& n = v.Location(loc)->m_rcName;
            parts.push_back({n.left, n.top + 20 * line, n.left + 100, n.top + 20 * line + 20});
        }
    for (size_t i = 0; i < parts.size(); ++i) {
        const RECT& part = parts[i];
        const std::vector<COLORREF> full = pixels(part);
        if (i < 2) {
            EXPECT_GT(light(full), 0) << "label " << i;
        }
        HDC dc = GetDC(t.Window());
        // Blackens the part, so that old pixels cannot pass for redrawn ones.
        FillRect(dc, &part, HBRUSH(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(t.Window(), dc);
        // Invalidates just this rectangle, and RDW_UPDATENOW paints before the call returns.
        RedrawWindow(t.Window(), &part, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        plat::test::PumpMessages();
        EXPECT_EQ(pixels(part), full) << "part " << i;
    }
}

TEST(Buttons, ToolbarButtonsHaveTooltipsWithTheirCaptions) {
    TableHarness t;
    ASSERT_NE(t.View().m_hToolTip, nullptr);
    // Four buttons for tricks, saving and automatic play, and three for stepping and pausing.
    EXPECT_EQ(SendMessage(t.View().m_hToolTip, TTM_GETTOOLCOUNT, 0, 0), 7);
}

TEST(Buttons, PlayButtonsGrowWhenShownAndShrinkAtTheNextLayout) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    t.Repaint();
    v.ShowPlayButtons();
    const RECT row = v.m_rcPlayRow;
    // Showing enlarges a button from 48 x 27 to 52 x 36, and the second one moves right by the new
    // width. The next paint runs the layout and brings the small size back.
    EXPECT_EQ(ChildRect(v.m_btnPass), (RECT{row.left + 52, row.top, row.left + 104, row.top + 36}));
    EXPECT_EQ(ChildRect(v.m_btnSend), (RECT{row.left, row.top, row.left + 52, row.top + 36}))
        << "where it was";
    EXPECT_FALSE(v.m_btnSend.IsWindowEnabled());
    t.Repaint();
    EXPECT_EQ(ChildRect(v.m_btnPass), (RECT{row.left + 48, row.top, row.left + 96, row.top + 27}));
    EXPECT_EQ(ChildRect(v.m_btnSend), (RECT{row.left, row.top, row.left + 48, row.top + 27}));
}

// ---- Tricks and out-of-range locations ----

TEST(Tricks, ANewTrickEmptiesThePlayedAreasAndGivesTheTurnOnlyToTheLocalLeader) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    // Gives each seat two played cards, so that the zero counts below prove a clearing.
    for (short loc = 0; loc < 4; ++loc) v.ShowPlayedCards(loc, 2, Deal(2, loc * 5).data(), 0);
    v.StartOneTrick(2);
    EXPECT_EQ(v.m_nTrickNo, 1);
    EXPECT_FALSE(v.m_bMyTurn);
    for (short loc = 0; loc < 4; ++loc) EXPECT_EQ(t.Played(loc).GetCardCount(), 0);
    v.StartOneTrick(0);
    EXPECT_TRUE(v.m_bMyTurn);
    // Location -1 leads for nobody: it must take the turn away again after the local seat had it.
    v.StartOneTrick(-1);
    EXPECT_FALSE(v.m_bMyTurn);
}

TEST(Locations, OutsideTheSeatsNothingHappens) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    std::vector<card> cards = Deal(3);
    // Values on both sides of the valid range 0 to 3: just outside it, and far beyond.
    for (short loc : {-2, -1, 4, 5, 300}) {
        v.ShowPlayedCards(loc, 3, cards.data(), 1);
        v.RecoverPlayedCards(loc, 3, cards.data());
        v.ShowLeftCards(loc, 3, cards.data());
        v.ShowHandInReview(loc, 3, cards.data());
        v.StopClock(loc);
        v.DrawClock(loc);
        v.DrawLocationInfo(loc);
        v.UpdateLocation(loc == -1 ? -2 : loc);
    }
    v.ShowLeftCards(0, 3, cards.data()); // the local seat shows no left cards
    // The calls above must not have put their cards on a real seat either.
    for (short loc = 0; loc < 4; ++loc) EXPECT_EQ(t.Played(loc).GetCardCount(), 0);
}

TEST(Locations, TheClockOfAnotherSeatCountsUpAndStopsAtFiveMinutes) {
    TableHarness t;
    CLandlordPokeTable_4& v = t.View();
    v.StartClock(2);
    // The manual clock drives the timer, so 299 seconds pass at once. The count stands one below
    // its limit; five more seconds must raise it to 300 and no further.
    t.clock.advance(299 * 1000);
    EXPECT_EQ(v.Location(2)->m_nClockCount, 299);
    t.clock.advance(5 * 1000);
    EXPECT_EQ(v.Location(2)->m_nClockCount, 300);
}

} // namespace
