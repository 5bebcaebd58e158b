// The table control as the client meets it: registered by the registration program, created by class id
// as child 32770 of a container window whose event-sink map hears its events, and driven only through
// ITable and ICommTable.
#include "testing/golden.h"
#include "testing/process.h"

#include "table/table_iface.h"

#include <platform/clock.h>
#include <platform/comutil.h>
#include <platform/mfc/ui.h>
#include <platform/resource.h>
#include <platform/sound.h>
#include <platform/uitest.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kTableId = 32770;

std::string FullPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

std::string CardText(const card& c) {
    return std::to_string(c.m_nValue) + "/" + std::to_string(c.m_nColor);
}

// The container: the client's table window, reduced to its event-sink map.
class Container : public CWnd {
public:
    std::vector<std::string> events;
    std::vector<card> sent;
    ITable* table = nullptr;
    bool release_in_event = false;

    void OnRequestSend(SHORT num, LONG_PTR cards) {
        const auto* c = reinterpret_cast<const card*>(cards);
        sent.assign(c, c + num);
        std::string e = "RequestSend " + std::to_string(num);
        for (SHORT i = 0; i < num; ++i) e += " " + CardText(c[i]);
        events.push_back(e);
    }
    void OnTimeOut(SHORT loc) { events.push_back("TimeOut " + std::to_string(loc)); }
    void OnRequestDeal() { events.push_back("RequestDeal"); }
    void OnDClick(SHORT x, SHORT y) {
        events.push_back("DClick " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnGuoPai() { events.push_back("GuoPai"); }
    void OnPreTrick() { events.push_back("PreTrick"); }
    void OnNextTrick() { events.push_back("NextTrick"); }
    void OnDeclare(SHORT score) { events.push_back("Declare " + std::to_string(score)); }
    void OnSave() { events.push_back("Save"); }
    void OnPreNo() { events.push_back("PreNo"); }
    void OnNextNo() { events.push_back("NextNo"); }
    void OnPause() { events.push_back("Pause"); }
    void OnAutoReview() { events.push_back("AutoReview"); }
    void OnExit() {
        events.push_back("Exit");
        // A sink that lets the control go while the event is still being raised.
        if (release_in_event && table) std::exchange(table, nullptr)->Release();
    }
    void OnSetup() { events.push_back("Setup"); }

    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        namespace e = TableEventDisp;
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Container::OnRequestSend>(kTableId, e::RequestSend),
            plat::OnEvent<&Container::OnTimeOut>(kTableId, e::TimeOut),
            plat::OnEvent<&Container::OnRequestDeal>(kTableId, e::RequestDeal),
            plat::OnEvent<&Container::OnDClick>(kTableId, e::DClick),
            plat::OnEvent<&Container::OnGuoPai>(kTableId, e::GuoPai),
            plat::OnEvent<&Container::OnPreTrick>(kTableId, e::PreTrick),
            plat::OnEvent<&Container::OnNextTrick>(kTableId, e::NextTrick),
            plat::OnEvent<&Container::OnDeclare>(kTableId, e::Declare),
            plat::OnEvent<&Container::OnSave>(kTableId, e::Save),
            plat::OnEvent<&Container::OnPreNo>(kTableId, e::PreNo),
            plat::OnEvent<&Container::OnNextNo>(kTableId, e::NextNo),
            plat::OnEvent<&Container::OnPause>(kTableId, e::Pause),
            plat::OnEvent<&Container::OnAutoReview>(kTableId, e::AutoReview),
            plat::OnEvent<&Container::OnExit>(kTableId, e::Exit),
            plat::OnEvent<&Container::OnSetup>(kTableId, e::Setup),
        };
        return map;
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class TableControlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {FullPath(POKE_LIBRARY)}), 0);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {FullPath(TABLE_LIBRARY)}), 0);
    }

    void SetUp() override {
        plat::SetClock(&clock);
        CoInitialize(nullptr);
        pack = LoadLibrary(PACK_DIR "/landres01.dll");
        for (auto [slot, name] : {std::pair{&large, "CARDS_LARGE"}, std::pair{&back, "CARDS_BACK"},
                                  std::pair{&small, "CARDS_SMALL"}, std::pair{&felt, "TABLE_BK2"},
                                  std::pair{&list_left, "IDB_LISTLEFT"}, std::pair{&list_mid, "IDB_LISTMID"},
                                  std::pair{&list_right, "IDB_LISTRIGHT"}})
            *slot = LoadBitmap(pack, name);
        ASSERT_TRUE(large && back && felt) << plat::LastResourceError();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))),
                                  "table", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr));
        ASSERT_TRUE(
            ctl.CreateControl(CLSID_Table, nullptr, WS_VISIBLE, CRect(0, 0, 1024, 768), &host, kTableId));
        ASSERT_EQ(table.QueryFrom(ctl.GetControlUnknown()), S_OK);
        host.table = table.Get();
    }
    void TearDown() override {
        host.table = nullptr;
        table = nullptr;
        plat::test::ResetWindowSystem();
        for (HBITMAP b : {large, back, small, felt, list_left, list_mid, list_right})
            if (b) DeleteObject(b);
        if (pack) FreeLibrary(pack);
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    // The landlord play table's configuration, in its order.
    void Configure(short seats) {
        table->SetSubType(1);
        table->SetBkColor(LONG(RGB(0, 100, 60)));
        table->InitTable(seats, 1, 2);
        table->SetTimerOut(1000, 30);
        table->SetCardBitmap(LONG_PTR(large), LONG_PTR(back));
        table->SetSmallCardBitmap(LONG_PTR(small), 0);
        table->InitPoke(12, 13, 25, 0, RGB(0, 100, 60));
        table->SetBkBitmap(LONG_PTR(felt));
        table->SetAdvUrl(LONG_PTR("http://127.0.0.1/adv"));
        table->SetPokeSeparater(1);
        HBITMAP centre[5] = {};
        table->SetJiaoBitmap(5, LONG_PTR(centre));
        table->SetListBitmap(LONG_PTR(list_left), LONG_PTR(list_mid), LONG_PTR(list_right));
        table->SetControlButtonVisible(1);
        table->ResetSound(1);
        const char* nicks[] = {"我自己", "左边的高手", "对门老王", "右手"};
        for (short loc = 0; loc < seats; ++loc) {
            strncpy(persons[loc].nickname, nicks[loc], sizeof persons[loc].nickname - 1);
            strncpy(persons[loc].username, ("user" + std::to_string(loc)).c_str(), 31);
            table->SetPersonLocation(loc, 0, LONG_PTR(&persons[loc]));
        }
        plat::test::PumpMessages(); // the first paint lays the table out
    }

    HWND Button(int id) { return GetDlgItem(ctl.m_hWnd, id); }
    void Press(int id) { plat::test::Click(Button(id)); }
    // The card of the local hand at fan position i (the control of child window 300).
    void ClickHandCard(int i) { plat::test::Click(GetDlgItem(ctl.m_hWnd, 300), i * 12 + 4, 25 + 40); }

    plat::ManualClock clock;
    HMODULE pack = nullptr;
    HBITMAP large = nullptr, back = nullptr, small = nullptr, felt = nullptr;
    HBITMAP list_left = nullptr, list_mid = nullptr, list_right = nullptr;
    struct Person {
        uint32_t id = 0;
        char username[32] = {};
        char nickname[32] = {};
        char rest[308 - 68] = {};
    } persons[4];
    Container host;
    CWnd ctl;
    plat::ComPtr<ITable> table;
};

std::vector<card> Cards(std::initializer_list<std::pair<int, int>> value_colour) {
    std::vector<card> out;
    for (auto [v, c] : value_colour) out.push_back(card{c, v});
    return out;
}

std::vector<card> Deal25() {
    std::vector<card> out;
    for (int v : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        for (int c : {0, 1}) out.push_back(card{c, v});
    out.push_back(card{4, 17});
    return out;
}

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
    table->StartDeclare(1);
    table->SetDeclareScore(1, 1);
    table->StartDeclare(0);
    EXPECT_FALSE(IsWindowEnabled(Button(113))) << "1分 is below the highest bid";
    Press(115); // 3分
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Declare 3"}));
    table->SetDeclareScore(0, 3);
    table->SetLord(0, 3);
    EXPECT_FALSE(IsWindowVisible(Button(115)));
    std::vector<card> bottom = Cards({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {17, 4}, {18, 5}, {3, 2}, {3, 3}});
    table->SetLastCards(0, short(bottom.size()), bottom.data());

    // A trick: two cards selected by clicks, 出牌 pressed.
    table->StartOneTrick(0);
    table->ShowButtons();
    table->LightSend(1);
    table->LightGuoPai(1);
    ClickHandCard(0);
    ClickHandCard(1);
    Press(106); // 出牌
    ASSERT_EQ(host.sent.size(), 2u);
    std::vector<std::string> got = host.Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rfind("RequestSend 2 ", 0), 0u) << got[0];
    table->AfterSendCard();
    table->SetRecvCards(0, 2, host.sent.data(), 0, 1, 0, 0);
    table->StartChoice(1);
    std::vector<card> left = Cards({{5, 2}, {5, 3}});
    table->SetRecvCards(1, 2, left.data(), 0, 1, 0, 0);

    // Time-outs on the manual clock: 30 seconds, the ping at 15 left, then a countdown of 15.
    plat::test::ClearRecordedSounds();
    table->StartChoice(0);
    clock.advance(29 * 1000);
    EXPECT_TRUE(host.Take().empty());
    clock.advance(1000);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"TimeOut 0"}));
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
    Press(108);
    Press(109);
    Press(110);
    Press(111); // 自动出牌: a toggle, no event; play and pass are off while it is on
    Press(106);
    Press(111);
    Press(116);
    Press(124);
    plat::test::Click(ctl.m_hWnd, 500, 300, plat::MouseButton::kRight);
    // The labels right of the 设置 and 退出 icons act as their buttons.
    plat::test::Click(ctl.m_hWnd, 1024 - 110 + 10, 15);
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
    // In review mode the first tick of a clock kills it.
    table->StartChoice(1);
    clock.advance(5000);
    EXPECT_TRUE(host.Take().empty());
}

TEST_F(TableControlTest, WatchingRaisesNoPlayEvents) {
    table->InitTable(4, 0, 2);
    plat::test::PumpMessages();
    table->SetMoneyValue(5);
    table->StartDeclare(0);
    for (int id : {106, 107, 113, 114, 115, 119}) {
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
    host.release_in_event = true;
    Press(116);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Exit"}));
}

TEST_F(TableControlTest, LongCountdownsAndOversizedSignListsStayInBounds) {
    Configure(4);
    // Ten minutes and more show as 9:59: the clock has one minute digit.
    table->SetTimerOut(1000, 700);
    table->StartChoice(0);
    clock.advance(2000);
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
    table->get_BackColor(&colour);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    EXPECT_TRUE(host.Take().empty());

    // The type set early chooses the score list; a second InitTable changes nothing.
    table->InitTable(4, 1, 2);
    table->InitTable(3, 0, 2);
    plat::test::PumpMessages();
    table->SetMoneyValue(50);
    char text[32] = {};
    GetWindowText(Button(113), text, sizeof text);
    EXPECT_STREQ(text, "50金币");
    table->StartDeclare(0);
    Press(113);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"Declare 50"})) << "still playing, still four seats";
}

} // namespace
