// The table control through its interfaces: a whole hand, the review buttons, watching, automatic play,
// the bids, a sink that releases the control, and the calls that come before InitTable.
#include "table_control_fixture.h"

#include "testing/golden.h"

#include <platform/sound.h>

namespace {

using namespace tabletest;

// One long scenario in which each step builds on the state left by the one before, so moving or
// dropping a step changes what the later ones see, down to the final picture.
TEST_F(TableControlTest, AHandPlayedThroughTheInterfaces) {
    Configure(4);
    table->StartDeal();
    plat::test::PumpMessages();
    EXPECT_TRUE(IsWindowVisible(Button(112)));
    Press(112); // 开始
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"RequestDeal"}));

    table->StartOneHand();
    std::vector<card> hand = Deal25();
    table->AddCardsToMyHandWithSort_InDeal(short(hand.size()), hand.data());
    table->SetDealNum(-1, 25);

    // Bidding: the local player bids three units.
    table->SetMoneyValue(1);
    // Seat 1 bids 1 before the turn comes to seat 0. Button 113 stands for one unit, which does
    // not beat that bid, so it is disabled, while 115 still bids 3 x 1 = 3.
    table->StartDeclare(1);
    table->SetDeclareScore(1, 1);
    table->StartDeclare(0);
    EXPECT_FALSE(IsWindowEnabled(Button(113))) << "1分 is below the highest bid";
    Press(115); // 3分
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Declare 3"}));
    // The press raised the event; the test now answers as the client would, feeding the bid back
    // and naming seat 0 the lord, after which the bid buttons are hidden.
    table->SetDeclareScore(0, 3);
    table->SetLord(0, 3);
    EXPECT_FALSE(IsWindowVisible(Button(115)));
    // Four hands of 25 and these eight cards make 108, two full decks.
    std::vector<card> bottom = Cards({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {17, 4}, {18, 5}, {3, 2}, {3, 3}});
    table->SetLastCards(0, short(bottom.size()), bottom.data());

    // A trick: two cards selected by clicks, 出牌 pressed.
    table->StartOneTrick(0);
    table->ShowButtons();
    table->LightSend(1);
    table->LightGuoPai(1);
    // The two clicks land at x 4 and x 16 in child window 300. The step of 12 equals the first
    // argument of InitPoke in Configure, and the two have to change together.
    ClickHandCard(0);
    ClickHandCard(1);
    Press(106); // 出牌
    // Fatal on failure, because the data of this vector is passed on below with a fixed count of
    // two.
    ASSERT_EQ(host.sent.size(), 2u);
    std::vector<std::string> got = host.Take();
    ASSERT_EQ(got.size(), 1u);
    // Only the start of the text is compared; which two cards lie at the clicked positions depends
    // on how the hand is sorted.
    EXPECT_EQ(got[0].rfind("RequestSend 2 ", 0), 0u) << got[0];
    table->AfterSendCard();
    table->SetRecvCards(0, 2, host.sent.data(), 0, 1, 0, 0);
    table->StartChoice(1);
    std::vector<card> left = Cards({{5, 2}, {5, 3}});
    table->SetRecvCards(1, 2, left.data(), 0, 1, 0, 0);

    // Time-outs on the manual clock: 30 seconds, the ping at 15 left, then a countdown of 15.
    plat::test::ClearRecordedSounds();
    table->StartChoice(0);
    // Stops one second short, so the pair of checks pins the time-out to the thirtieth second. The
    // 14 and 1 seconds further down do the same for fifteen.
    clock.advance(29 * 1000);
    EXPECT_TRUE(host.Take().empty());
    clock.advance(1000);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"TimeOut 0"}));
    // The recorder was cleared just before this countdown, so the count covers these 30 seconds
    // alone.
    auto sounds = plat::test::RecordedSounds();
    ASSERT_EQ(sounds.size(), 1u) << "the ping, once, when 15 seconds are left";
    EXPECT_EQ(sounds[0].flags & SND_ASYNC, 0u) << "played synchronously";
    table->StartChoice(0);
    clock.advance(14 * 1000);
    EXPECT_TRUE(host.Take().empty());
    clock.advance(1000);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"TimeOut 0"}))
        << "the next countdown is shortened to 15";

    // The other buttons.
    table->LightGuoPai(1);
    Press(107); // 过牌
    // Buttons 108, 109 and 110 raise PreTrick, NextTrick and Save; 116 raises Exit and 124 Setup.
    // The right click raises DClick with its client coordinates.
    Press(108);
    Press(109);
    Press(110);
    Press(111); // 自动出牌: a toggle, no event; play and pass are off while it is on
    Press(106);
    // Turns the toggle off again, so the steps that follow run in the normal state.
    Press(111);
    Press(116);
    Press(124);
    plat::test::Click(ctl.m_hWnd, 500, 300, plat::MouseButton::kRight);
    // The labels right of the 设置 and 退出 icons act as their buttons.
    plat::test::Click(ctl.m_hWnd, 1024 - 110 + 10, 15);
    // With the control 1024 wide, the label clicks fall at x 924 for Setup and x 984 for Exit.
    // They are counted from the right edge, so they depend on the width chosen in SetUp.
    plat::test::Click(ctl.m_hWnd, 1024 - 50 + 10, 15);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"GuoPai", "PreTrick", "NextTrick", "Save", "Exit",
                                                     "Setup", "DClick 500,300", "Setup", "Exit"}));

    // The next trick, led by the left seat; the right seat's clock runs.
    table->StartOneTrick(1);
    std::vector<card> lead = Cards({{8, 0}, {8, 1}, {8, 2}}), top = Cards({{9, 0}, {9, 1}, {9, 2}});
    table->SetRecvCards(1, 3, lead.data(), 0, 1, 0, 0);
    table->StartChoice(2);
    table->SetRecvCards(2, 3, top.data(), 0, 1, 0, 0);
    table->StartChoice(3);
    // Well short of any time-out, and a fixed amount, so the running clock of seat 3 looks the
    // same in the picture on each run.
    clock.advance(3000);
    EXPECT_TRUE(plat::test::WindowMatchesGolden(host.m_hWnd, ORVANE_GOLDEN("control_after_trick.png")));
}

TEST_F(TableControlTest, ReviewButtonsBeforeTheFirstLayoutAndThePauseToggle) {
    Configure(4);
    table->SetReviewStyle(1);
    // Every layout hides the review buttons, so their presses reach them as messages, as a press that came
    // before the first layout would.
    auto press = [&](int id) {
        SendMessage(Button(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessage(Button(id), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    press(120);
    press(121);
    press(122);
    press(122);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"PreNo", "NextNo", "AutoReview", "Pause"}));
}

// Leaves Configure out in order to pass 0 as the second argument of InitTable, which makes the
// local player a watcher.
TEST_F(TableControlTest, WatchingRaisesNoPlayEvents) {
    table->InitTable(4, 0, 2);
    plat::test::PumpMessages();
    table->SetMoneyValue(5);
    table->StartDeclare(0);
    for (int id : {106, 107, 113, 114, 115, 119}) {
        // Shown and enabled by force, so that an empty log means the control itself turned the
        // press down, not that the button could not be pressed.
        ShowWindow(Button(id), SW_SHOW);
        EnableWindow(Button(id), TRUE);
        Press(id);
    }
    Press(112);
    EXPECT_TRUE(host.Take().empty());
}

// In automatic play the play buttons raise nothing, even pressed with a selection; the toggle ends it.
TEST_F(TableControlTest, AutomaticPlayRaisesNoPlayOrPass) {
    Configure(3);
    std::vector<card> hand = Deal25();
    table->AddCardsToMyHandWithSort(SHORT(hand.size()), hand.data());
    table->ShowButtons();
    plat::test::PumpMessages();
    ClickHandCard(0);
    table->SetAutoSend(1);
    for (int id : {106, 107}) {
        ShowWindow(Button(id), SW_SHOW);
        EnableWindow(Button(id), TRUE);
        Press(id);
    }
    EXPECT_TRUE(host.Take().empty()) << "SetAutoSend";
    table->SetAutoSend(0); // the flag only: the buttons stay as they are
    EnableWindow(Button(107), TRUE);
    Press(107);
    EnableWindow(Button(106), TRUE);
    Press(106);
    std::vector<std::string> after = host.Take();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], "GuoPai");
    EXPECT_EQ(after[1].rfind("RequestSend 1 ", 0), 0u) << after[1];
}

// The three bid buttons stand for one, two and three units, so a unit of 5 gives 5, 10 and 15.
// Button 119 declares 0 whatever the unit.
TEST_F(TableControlTest, BidsAreMultiplesOfTheBetUnit) {
    Configure(3);
    table->SetMoneyValue(5);
    table->StartDeclare(0);
    for (int id : {113, 114, 115, 119}) Press(id);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Declare 5", "Declare 10", "Declare 15", "Declare 0"}));
}

TEST_F(TableControlTest, ASinkMayReleaseTheControlInsideAnEvent) {
    Configure(4);
    table->AddRef(); // the reference the sink lets go
    // OnExit now releases the extra reference while the control is still raising the event. The
    // fixture's own reference is untouched and is let go in TearDown.
    host.release_in_event = true;
    Press(116);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Exit"}));
}

TEST_F(TableControlTest, OversizedSignListsStayInBounds) {
    Configure(4);
    // At most five sign bitmaps are read, however many the caller claims; none changes nothing.
    HBITMAP five[5] = {nullptr, nullptr, nullptr, nullptr, felt};
    table->SetJiaoBitmap(9, LONG_PTR(five));
    table->SetJiaoBitmap(0, LONG_PTR(five));
    table->SetJiaoBitmap(-2, LONG_PTR(five));
    table->Update(-1);
    EXPECT_TRUE(host.Take().empty());
}

// Before InitTable: the window exists (the client creates it visible), the view does not.
struct EarlyCall {
    const char* name;
    // A plain function pointer is enough, since the lambdas capture nothing; each makes a single
    // call on the table it is given.
    void (*call)(ITable*);
};

const EarlyCall kEarly[] = {
    // The eight the client may make first.
    {"SetBkColor", [](ITable* t) { t->SetBkColor(LONG(RGB(1, 2, 3))); }},
    {"SetSubType", [](ITable* t) { t->SetSubType(3); }},
    {"SetType", [](ITable* t) { t->SetType(401, 1); }},
    {"SetMoneyValue", [](ITable* t) { t->SetMoneyValue(50); }},
    {"SetListBitmap", [](ITable* t) { t->SetListBitmap(0, 0, 0); }},
    {"SetControlButtonVisible", [](ITable* t) { t->SetControlButtonVisible(1); }},
    {"ResetSound", [](ITable* t) { t->ResetSound(0); }},
    {"put_BackColor", [](ITable* t) { t->put_BackColor(5); }},
    // Everything else does nothing without the view.
    {"Update", [](ITable* t) { t->Update(-1); }},
    {"StartChoice", [](ITable* t) { t->StartChoice(0); }},
    {"StartGame", [](ITable* t) { t->StartGame(0); }},
    {"StartDeal", [](ITable* t) { t->StartDeal(); }},
    {"AddCardsToMyHandWithSort",
     [](ITable* t) {
         card c{0, 3};
         t->AddCardsToMyHandWithSort(1, &c);
     }},
    {"SetRecvCards",
     [](ITable* t) {
         card c{0, 3};
         t->SetRecvCards(0, 1, &c, 0, 1, 0, 0);
     }},
    {"SetPersonLocation", [](ITable* t) { t->SetPersonLocation(0, 0, 0); }},
    {"StartDeclare", [](ITable* t) { t->StartDeclare(0); }},
    {"SetLord", [](ITable* t) { t->SetLord(0, 3); }},
    {"SetScoreInfo", [](ITable* t) { t->SetScoreInfo(4, 0, 0); }},
    {"ShowScoreInfo", [](ITable* t) { t->ShowScoreInfo(1); }},
    {"SetJiaoBitmap", [](ITable* t) { t->SetJiaoBitmap(9, 0); }},
    {"SetLastCards",
     [](ITable* t) {
         card c{0, 3};
         t->SetLastCards(0, 1, &c);
     }},
    {"SetLastCardsInLast",
     [](ITable* t) {
         card c{0, 3};
         t->SetLastCardsInLast(0, 1, &c);
     }},
    {"GetMulti",
     [](ITable* t) {
         LONG m = 0;
         t->GetMulti(&m);
     }},
};

TEST_F(TableControlTest, BeforeInitTableOnlyTheEarlyMethodsCountAndNothingBreaks) {
    for (const EarlyCall& c : kEarly) {
        SCOPED_TRACE(c.name);
        c.call(table.Get());
    }
    // Messages that reach the window before the view exists.
    Press(106);
    Press(122);
    plat::test::Click(ctl.m_hWnd, 20, 20);
    clock.advance(5000);
    ULONG colour = 0;
    // put_BackColor(5) ran after SetBkColor in the loop, yet the colour of SetBkColor is the one
    // expected here.
    table->get_BackColor(&colour);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_TRUE(host.Take().empty());

    // The type set early chooses the score list; a second InitTable changes nothing.
    table->InitTable(4, 1, 2);
    // Had this call taken effect, the table would have three seats and a watching player, and the
    // bid below would raise no event.
    table->InitTable(3, 0, 2);
    plat::test::PumpMessages();
    table->SetMoneyValue(50);
    char text[32] = {};
    GetWindowText(Button(113), text, sizeof text);
    // Button 113 stands for one unit, here 1 x 50, followed by the word for gold coins.
    EXPECT_STREQ(text, "50金币");
    table->StartDeclare(0);
    Press(113);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Declare 50"})) << "still playing, still four seats";
}

} // namespace
