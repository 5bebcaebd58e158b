// The screen shows the state, on the real client started as the lobby starts it: over whole hands against
// the reference server (seeded deals, four seats and three), playing by clicks, watching a robot table and
// reviewing a saved hand, the main frame as presented equals a full repaint of the same windows from
// scratch, pixel for pixel, each time the loop goes to sleep with something new shown, after every click and
// whenever the client has read all the server sent.
#include <landlord_testing/real_client.h>

#include <platform/uitest_modal.h>
#include <testing/pump.h>
#include <testing/screen.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using landlordtest::GameState;
using landlordtest::RealClient;

// The table control's buttons and my hand's card area.
constexpr int kSend = 106, kPass = 107, kBid3 = 115, kBidPass = 119, kMyCards = 300;

class RealScreen : public RealClient, public ::testing::WithParamInterface<short> {
protected:
    // The screen is recorded from before the client starts.
    void SetUp() override {
        RealClient::SetUp();
        std::string name =
            std::string("real_screen_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        screen = std::make_unique<plat::test::ScreenInvariant>(name);
    }
    void TearDown() override {
        screen.reset();
        RealClient::TearDown();
    }
    // Watches the main frame from now on.
    void Watch() { screen->Watch(Frame().m_hWnd); }
    void Look() {
        plat::test::PumpMessages();
        screen->Check();
    }
    void Click(HWND h, int x = -1, int y = -1) {
        if (x < 0)
            plat::test::Click(h);
        else
            plat::test::Click(h, x, y);
        Look();
    }
    bool Ready(int id) {
        HWND b = TableButton(id);
        return b && ::IsWindowVisible(b) && ::IsWindowEnabled(b);
    }
    SHORT HandNo() {
        SHORT hand = 0;
        Desk().m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
        return hand;
    }
    // My turn by clicks: 3分 when I may (else 过牌), my lowest card led, a trick followed by 过牌.
    void MyTurn() {
        const GameState g = Game();
        if (g.phase == "bidding") {
            Click(TableButton(Ready(kBid3) ? kBid3 : kBidPass));
        } else if (Ready(kPass)) {
            Click(TableButton(kPass));
        } else {
            Click(::GetDlgItem(TableControl(), kMyCards), 4, 65);
            Click(TableButton(kSend));
        }
    }
    // Plays `hands` hands, looking at the screen each time the client has read all the server sent.
    void PlayHands(int hands) {
        const int start = Game().hands_played;
        PlayUntil(
            [&] {
                screen->Check();
                return Game().hands_played >= start + hands;
            },
            [&] { MyTurn(); });
    }
    void ExpectNoMismatch(long looks) {
        EXPECT_GE(screen->checks(), looks) << "the screen was looked at along the hands";
        EXPECT_EQ(screen->failures(), 0)
            << screen->failures() << " of " << screen->checks() << " looks: " << screen->first_failure();
    }

    std::unique_ptr<plat::test::ScreenInvariant> screen;
};

// 200 hands in all: 25 played and 75 watched at each seat count.
constexpr int kPlayed = 25, kWatched = 75;

TEST_P(RealScreen, PlayingHandsByClicks) {
    Start({.seats = GetParam(), .seed = 5});
    Watch();
    PlayHands(kPlayed);
    ExpectNoMismatch(kPlayed * 10);
}

// A robot-only table watched from seat 0, its frames coming as the robots play; the client pauses after
// each trick.
TEST_P(RealScreen, WatchingARobotTable) {
    Start({.seats = GetParam(), .seed = 5, .mode = "watch", .pace = 0.01});
    Watch();
    // Hands counted from the first the client knows of (it may enter before the table's state came).
    SHORT first = HandNo();
    auto watched = [&] {
        if (!first) first = HandNo();
        return first ? SHORT(HandNo() - first) : SHORT(0);
    };
    for (int step = 0; step < 100000 && watched() < kWatched; ++step) {
        const DWORD seen = Desk().m_nLastRecvSeq;
        ASSERT_TRUE(plat::test::PumpUntil([&] {
            return Desk().m_nLastRecvSeq != seen || Desk().m_nNextLeadSeat != -1;
        })) << "step "
            << step;
        Look();
        if (Desk().m_nNextLeadSeat != -1) clock.advance(LandlordDeskTimers::kResumeDelay);
    }
    EXPECT_GE(watched(), kWatched);
    // The client may read a backlog of frames at once (the robots play on while it looks): at least about
    // once a hand, at the pause after its last trick.
    ExpectNoMismatch(kWatched);
}

// A hand played, saved from the toolbar and reviewed: every step forward and back, the trick buttons, and
// the automatic review to the end.
TEST_P(RealScreen, ReviewingASavedHand) {
    Start({.seats = GetParam(), .seed = 5});
    Watch();
    PlayHands(1);
    const std::string path =
        std::string(std::getenv("ORVANE_TEST_DIR")) + "/screen_review_" + std::to_string(GetParam()) + ".lld";
    std::remove(path.c_str());
    plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
    plat::test::ScriptModal(plat::test::PressButton(IDOK)); // 保存成功
    screen->Watch(nullptr);                                 // the dialogs are windows of their own
    plat::test::Click(Table().m_btnSave);
    ASSERT_EQ(plat::test::PendingModalScripts(), 0u);
    const long played = screen->checks();

    EndClient();
    Start({.seats = GetParam(), .mode = "review", .review = path});
    ASSERT_FALSE(theApp.m_bStartFailed);
    Watch();
    Look();
    const size_t plays = Desk().m_vPlays.size();
    ASSERT_GT(plays, 0u);
    for (size_t i = 0; i < plays; ++i) {
        Table().OnNextNo();
        Look();
    }
    for (size_t i = 0; i < plays / 2; ++i) {
        Table().OnPreNo();
        Look();
    }
    for (int i = 0; i < 3; ++i) Click(Table().m_btnPrevRound);
    Click(Table().m_btnNextRound);
    Table().OnAutoReview();
    for (size_t i = 0; i < 2 * plays && size_t(Desk().m_nReviewPos) < plays; ++i) {
        clock.advance(DeskTimers::kAutoReviewPeriod);
        Look();
    }
    EXPECT_EQ(size_t(Desk().m_nReviewPos), plays) << "every play shown";
    ExpectNoMismatch(played + long(2 * plays));
}

INSTANTIATE_TEST_SUITE_P(Seats, RealScreen, ::testing::Values(short(4), short(3)),
                         [](const auto& info) { return std::to_string(info.param) + "Seats"; });

} // namespace
