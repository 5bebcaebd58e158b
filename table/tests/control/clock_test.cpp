// The table control's clocks and timers on the manual clock: the local countdown and how it shortens, the
// ping, review mode, the start time-out, the bottom cards' timer, the clock face, and the hand control's
// request to play.
#include "table_control_fixture.h"

#include <platform/sound.h>
#include <platform/surface.h>

#include <functional>

namespace {

using namespace tabletest;

class TableClockTest : public TableControlTest {
protected:
    // Seconds from now until the local clock raises TimeOut(0); -1 when it does not within `limit`.
    int SecondsUntilTimeOut(int limit = 60) {
        for (int s = 1; s <= limit; ++s) {
            clock.advance(1000);
            for (const std::string& e : host.Take())
                if (e == "TimeOut 0") return s;
        }
        return -1;
    }
    // The control's window as composed now.
    std::vector<uint32_t> Pixels() {
        plat::Surface s;
        EXPECT_TRUE(plat::CaptureWindow(host.m_hWnd, &s));
        return s.pixels;
    }
    bool Visible(int id) { return IsWindowVisible(GetDlgItem(ctl.m_hWnd, id)); }
};

TEST_F(TableClockTest, EachTimeOutShortensTheNextCountdownUntilAPlayByHand) {
    Configure(4);
    table->ShowButtons();
    std::vector<int> countdowns;
    for (int i = 0; i < 5; ++i) {
        table->StartChoice(0);
        countdowns.push_back(SecondsUntilTimeOut());
    }
    EXPECT_EQ(countdowns, (std::vector<int>{30, 15, 7, 6, 6}));

    // A play or a pass by hand gives the whole countdown back once; the shortened value stays stored, so
    // the time-out after it shortens from there. A new hand forgets it, and so does SetTimerOut, though
    // the next countdown after a time-out is still half the new one.
    for (int button : {106, 107}) {
        SCOPED_TRACE(button);
        table->StartOneHand();
        countdowns.clear();
        for (int i = 0; i < 4; ++i) {
            if (i == 2) {
                table->LightSend(1);
                table->LightGuoPai(1);
                Press(button);
                host.Take();
            }
            table->StartChoice(0);
            countdowns.push_back(SecondsUntilTimeOut());
        }
        EXPECT_EQ(countdowns, (std::vector<int>{30, 15, 30, 7}));
    }
    table->SetTimerOut(1000, 20);
    table->StartChoice(0);
    EXPECT_EQ(SecondsUntilTimeOut(), 10);
}

TEST_F(TableClockTest, AutomaticPlayAndTheBiddingFixTheLocalCountdown) {
    struct Case {
        const char* name;
        std::function<void()> start;
        int seconds;
    };
    const Case cases[] = {
        {"automatic play", [&] { table->SetAutoSend(1), table->StartChoice(0); }, 1},
        {"the 自动出牌 toggle", [&] { Press(111), table->StartChoice(0); }, 1},
        {"bidding", [&] { table->StartDeclare(0); }, 30},
        {"bidding after a time-out",
         [&] {
             table->StartChoice(0);
             SecondsUntilTimeOut();
             table->StartDeclare(0);
         },
         30},
        {"bidding in automatic play", [&] { table->SetAutoSend(1), table->StartDeclare(0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure(4);
        table->SetTimerOut(1000, 20);
        table->LightSend(1);
        c.start();
        EXPECT_EQ(SecondsUntilTimeOut(), c.seconds);
        if (c.seconds == 1) {
            EXPECT_FALSE(IsWindowEnabled(Button(106))) << "出牌 is off in automatic play";
        }
        NewTable();
    }
}

TEST_F(TableClockTest, ThePingSoundsOnceWhenFifteenSecondsAreLeft) {
    struct Case {
        long countdown;
        short sound;
        int at; // the second whose tick sounds it; 0: never
    } cases[] = {{30, 1, 15}, {16, 1, 1}, {15, 1, 0}, {30, 0, 0}};
    Configure(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.countdown << " s, sound " << c.sound);
        table->SetTimerOut(1000, c.countdown);
        table->ResetSound(c.sound);
        table->StartChoice(0);
        plat::test::ClearRecordedSounds();
        int at = 0;
        for (int s = 1; s <= c.countdown; ++s) {
            clock.advance(1000);
            if (!at && !plat::test::RecordedSounds().empty()) at = s;
        }
        EXPECT_EQ(at, c.at);
        EXPECT_LE(plat::test::RecordedSounds().size(), 1u);
        EXPECT_EQ(host.Take(), std::vector<std::string>{"TimeOut 0"});
        table->StartOneHand();
    }
}

// The first tick of every timer kills it: no countdown, no start time-out, no bottom-card timer, and none
// comes back when review mode ends.
TEST_F(TableClockTest, ReviewModeEndsEveryTimerAtItsFirstTick) {
    Configure(3);
    table->SetReviewStyle(1);
    table->StartDeal();
    std::vector<card> bottom = Cards({{3, 0}, {4, 1}, {5, 2}});
    table->SetLastCards(0, short(bottom.size()), bottom.data());
    table->StartChoice(0);
    plat::test::PumpMessages();
    ASSERT_TRUE(Visible(112) && Visible(399));
    clock.advance(200 * 1000);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_TRUE(Visible(112)) << "开始 was not pressed";
    EXPECT_TRUE(Visible(399)) << "the bottom cards stay";
    table->SetReviewStyle(0);
    clock.advance(200 * 1000);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_TRUE(Visible(399));
}

TEST_F(TableClockTest, TheStartButtonPressesItselfAfterTheStartTimeOut) {
    Configure(4);
    table->StartDeal();
    clock.advance(119999);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_TRUE(Visible(112));
    clock.advance(1);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"RequestDeal"});
    EXPECT_FALSE(Visible(112));

    table->SetStartTimerOut(5000);
    table->StartDeal();
    clock.advance(4999);
    EXPECT_TRUE(host.Take().empty());
    clock.advance(1);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"RequestDeal"});

    // Pressed by hand, the time-out is gone with it.
    table->StartDeal();
    Press(112);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"RequestDeal"});
    clock.advance(10000);
    EXPECT_TRUE(host.Take().empty());
}

TEST_F(TableClockTest, TheLandlordsBottomCardsHideAfterEightSeconds) {
    Configure(3);
    std::vector<card> bottom = Cards({{3, 0}, {4, 1}, {5, 2}});
    table->SetLastCards(0, short(bottom.size()), bottom.data());
    EXPECT_TRUE(Visible(399));
    clock.advance(7999);
    EXPECT_TRUE(Visible(399));
    clock.advance(1);
    EXPECT_FALSE(Visible(399));
}

// The minutes take one digit: ten minutes and more are drawn as 9:59. The first tick draws the counter as
// the countdown starts.
TEST_F(TableClockTest, TheClockShowsNineFiftyNineForTenMinutesOrMore) {
    Configure(4);
    auto first_tick = [&](long countdown) {
        table->StartChoice(-1); // every clock stopped and wiped
        table->SetTimerOut(1000, countdown);
        table->StartChoice(0);
        clock.advance(1000);
        return Pixels();
    };
    const std::vector<uint32_t> nine_fifty_nine = first_tick(599);
    EXPECT_NE(first_tick(598), nine_fifty_nine) << "the clock is in the picture";
    EXPECT_EQ(first_tick(600), nine_fifty_nine);
    EXPECT_EQ(first_tick(700), nine_fifty_nine);
}

// The hand control asks to play on a double or right click; the table plays the selection only while it
// is my turn with 出牌 enabled and lit.
TEST_F(TableClockTest, ADoubleOrRightClickOnTheHandPlaysTheSelectionOnlyOnMyTurn) {
    struct Case {
        const char* name;
        std::function<void()> state;
        bool plays;
    };
    const Case cases[] = {
        {"my turn, lit", [&] { table->StartChoice(0), table->LightSend(1); }, true},
        {"not lit", [&] { table->LightSend(0), EnableWindow(Button(106), TRUE), table->StartChoice(0); },
         false},
        {"出牌 disabled", [&] { table->LightSend(1), table->ShowButtons(); }, false},
        {"after my play", [&] { table->LightSend(1), table->AfterSendCard(); }, false},
    };
    for (bool right : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (right ? ", right click" : ", double click"));
            Configure(3);
            std::vector<card> hand = Deal25();
            table->AddCardsToMyHandWithSort(SHORT(hand.size()), hand.data());
            table->ShowButtons();
            c.state();
            ClickHandCard(0);
            if (right)
                plat::test::Click(GetDlgItem(ctl.m_hWnd, 300), 4, 25 + 40, plat::MouseButton::kRight);
            else
                ClickHandCard(0); // the second click of a double click
            std::vector<std::string> got = host.Take();
            if (c.plays) {
                ASSERT_EQ(got.size(), 1u);
                EXPECT_EQ(got[0].rfind("RequestSend 1 ", 0), 0u) << got[0];
            } else {
                EXPECT_TRUE(got.empty()) << got[0];
            }
            NewTable();
        }
    }
}

} // namespace
