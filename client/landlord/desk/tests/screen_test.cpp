// The screen shows the state: over whole hands against the reference server, after every presentation of
// what a received frame changed and after every click, the client's window as presented equals a full
// repaint of the same windows from scratch, pixel for pixel.
#include "desk_fixture.h"

#include <platform/uitest_modal.h>

#include <testing/screen.h>

#include <algorithm>
#include <cstdio>

using namespace landlord::host;
using namespace landlord::test;

namespace {

constexpr int kSend = 106, kPass = 107, kStart = 112, kBid3 = 115, kBidPass = 119;

class ScreenTest : public LandlordDeskTest, public ::testing::WithParamInterface<short> {
protected:
    void TearDown() override {
        host.reset();
        screen.reset();
        LandlordDeskTest::TearDown();
    }
    void Open(const Seat& who) {
        std::string name =
            std::string("screen_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        screen = std::make_unique<plat::test::ScreenInvariant>(name);
        NewHost();
        ASSERT_TRUE(host->Open(PACK_DIR "\\landres01.dll", who, server.port));
        screen->Watch(host->wnd.m_hWnd);
    }
    void NewHost() {
        host = std::make_unique<LandlordHost>();
        host->makeDesk = [](LandlordServices& s) { return std::make_unique<ScoreCountingDesk>(s); };
    }
    // A table of GetParam() seats at the server, robots in the seats left ("fill") or in all of them ("all"),
    // and the client opened as `who`.
    void OpenTable(short desk, const char* robots, const Seat& who) {
        StartServer();
        Ask(R"({"cmd": "table", "desk": )" + std::to_string(desk) + R"(, "seats": )" +
            std::to_string(GetParam()) + R"(, "robots": ")" + robots + R"(", "pace": 0.005})");
        Open(who);
    }
    ScoreCountingDesk& Desk() { return static_cast<ScoreCountingDesk&>(*host->desk); }
    void Click(HWND button) {
        plat::test::Click(button);
        screen->Check();
    }
    bool BidShown() const { return IsWindowVisible(host->Button(kBidPass)) != 0; }
    bool Actionable() const {
        return host->desk->m_nNextLeadSeat != -1 || host->Ready(kStart) || BidShown() || host->Ready(kSend) ||
               host->Ready(kPass);
    }
    // Plays (or watches) until the scores of `hands` hands arrived: bids 3 when it can, leads its first card,
    // passes when following. The screen is looked at after each frame read and what it led to was served
    // (as well as whenever the loop goes to sleep), however the frames come.
    // A watcher's client may read a backlog of frames at once (the robots play on while it looks): it is
    // looked at least once a hand.
    void Play(int hands, int looksPerHand = 10) {
        for (int step = 0; step < 20000 && Desk().scores < hands; ++step) {
            const DWORD seen = Desk().m_nLastRecvSeq;
            ASSERT_TRUE(PumpUntil([&] {
                return Desk().scores >= hands || Actionable() || Desk().m_nLastRecvSeq != seen;
            })) << "step "
                << step;
            plat::test::PumpMessages();
            screen->Check();
            if (Desk().scores >= hands) break;
            if (host->desk->m_nNextLeadSeat != -1) {
                clock.advance(LandlordDeskTimers::kResumeDelay);
            } else if (host->Ready(kStart)) {
                Click(host->Button(kStart));
                ASSERT_TRUE(PumpUntil([&] { return !host->Ready(kStart); }));
            } else if (BidShown()) {
                Click(host->Button(host->Ready(kBid3) ? kBid3 : kBidPass));
                ASSERT_TRUE(PumpUntil([&] { return !BidShown(); }));
            } else if (host->Ready(kSend) && !host->Ready(kPass)) {
                plat::test::Click(GetDlgItem(host->Table(), 300), 4, 65);
                screen->Check();
                Click(host->Button(kSend));
            } else if (host->Ready(kPass)) {
                Click(host->Button(kPass));
            }
        }
        EXPECT_GE(Desk().scores, hands);
        EXPECT_GE(screen->checks(), hands * looksPerHand) << "the screen was looked at after the frames";
        EXPECT_EQ(screen->failures(), 0)
            << screen->failures() << " of " << screen->checks() << " looks: " << screen->first_failure();
    }

    std::unique_ptr<plat::test::ScreenInvariant> screen;
    std::unique_ptr<LandlordHost> host;
};

TEST_P(ScreenTest, PlayingHandsByClicks) {
    const short seats = GetParam();
    OpenTable(1, "fill", {4711, 1, 1, -1, seats});
    Play(3);
}

TEST_P(ScreenTest, WatchingARobotTable) {
    const short seats = GetParam();
    OpenTable(5, "all", {6001, 5, 1, 1, seats});
    Play(3, 1);
}

// A hand played, saved with 保存 and loaded for review: every step forward and back, and the automatic
// review to the end.
TEST_P(ScreenTest, ReviewingASavedHand) {
    const short seats = GetParam();
    OpenTable(3, "fill", {4714, 3, 1, -1, seats});
    Play(1);
    const std::string path =
        std::string(std::getenv("ORVANE_TEST_DIR")) + "/screen_review_" + std::to_string(seats) + ".lrd";
    std::remove(path.c_str()); // no question about replacing it
    plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
    plat::test::ScriptModal([](HWND) { plat::test::KeyPress(VK_RETURN); }); // 保存成功
    ASSERT_TRUE(IsWindowVisible(host->Button(110)));
    screen->Watch(nullptr); // the dialogs are windows of their own
    plat::test::Click(host->Button(110));
    ASSERT_EQ(plat::test::PendingModalScripts(), 0u);
    host.reset();

    screen->Watch(nullptr);
    NewHost();
    host->services.review = TRUE;
    host->services.reviewFile = path.c_str();
    ASSERT_TRUE(host->Open(PACK_DIR "\\landres01.dll", {4714, 3, 1, -1, seats}, server.port, false));
    screen->Watch(host->wnd.m_hWnd);
    const size_t plays = Desk().m_vPlays.size();
    ASSERT_GT(plays, 0u);
    auto step = [&](auto move) {
        (host->wnd.*move)();
        plat::test::PumpMessages();
        screen->Check();
    };
    for (size_t i = 0; i < plays; ++i) step(&HostWnd::OnNextNo);
    for (size_t i = 0; i < plays / 2; ++i) step(&HostWnd::OnPreNo);
    for (int i = 0; i < 3; ++i) step(&HostWnd::OnPreTrick);
    host->wnd.OnAutoReview();
    for (size_t i = 0; i < 2 * plays && size_t(Desk().m_nReviewPos) < plays; ++i) {
        clock.advance(DeskTimers::kAutoReviewPeriod);
        screen->Check();
    }
    EXPECT_EQ(size_t(Desk().m_nReviewPos), plays) << "every play shown";
    EXPECT_GT(screen->checks(), long(2 * plays));
    EXPECT_EQ(screen->failures(), 0) << screen->failures() << " of " << screen->checks()
                                     << " looks: " << screen->first_failure();
}

INSTANTIATE_TEST_SUITE_P(Seats, ScreenTest, ::testing::Values(short(4), short(3)));

} // namespace
