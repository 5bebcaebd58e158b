// The table window's event-sink map on the real client: each event raised at the window as the control's
// connection point raises it, and held by what its handler does to the table control, the chat panel, the
// server or the screen.
#include <landlord_testing/real_client.h>

#include <dialogs/close_dialog.h>
#include <dialogs/set_dialog.h>
#include <framework/chat_imp.h>
#include <framework/chat_message.h>
#include <framework/globals.h>
#include <framework/timer_dialog.h>

#include <platform/uitest_modal.h>
#include <testing/pump.h>

#include <vynsock/net_iface.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using landlordtest::RealClient;
using namespace TableWndIds;

// The chat panel's input line.
constexpr int kChatInput = 1001;

VARIANT I2(SHORT v) {
    VARIANT r{};
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}
VARIANT I4(LONG v) {
    VARIANT r{};
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}
VARIANT Ptr(const void* p) {
    VARIANT r{};
    r.vt = VT_I8;
    r.llVal = LONGLONG(reinterpret_cast<LONG_PTR>(p));
    return r;
}

class TableEventsTest : public RealClient {
protected:
    // The chat log is written in the working directory: this process's own, not one shared with the other
    // test processes that start a client.
    void SetUp() override {
        home = std::filesystem::current_path();
        std::filesystem::current_path(std::getenv("ORVANE_TEST_DIR"));
        RealClient::SetUp();
    }
    void TearDown() override {
        RealClient::TearDown();
        std::filesystem::current_path(home);
    }
    // Raises one control event at the table window, arguments in their declared order.
    HRESULT Fire(UINT ctl, DISPID id, std::vector<VARIANT> args = {}) {
        std::vector<VARIANT> reversed(args.rbegin(), args.rend());
        DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
        return Table().OnEvent(ctl, id, &params);
    }
    std::string ChatInput() {
        char text[256] = {};
        ::GetWindowText(ChatItem(kChatInput), text, sizeof text);
        return text;
    }
    size_t Accepted() { return AcceptedTypes().size(); }
    bool MyTurnToBid() {
        const landlordtest::GameState g = Game();
        return g.phase == "bidding" && g.turn == kMySeat;
    }

    std::filesystem::path home;
};

TEST_F(TableEventsTest, PersonListEventsShowThePersonsCardAndPutTheNicknameIntoTheChatInput) {
    Start();
    PersonRecord* robot = nullptr;
    for (PersonRecord* p : theApp.m_vPersons.List())
        if (p != theApp.m_pMe) robot = p;
    ASSERT_TRUE(robot);

    // 1: the person's card, a pop-up menu of six lines over the window.
    const size_t shown = plat::test::ShownModals().size();
    plat::test::ScriptModal(plat::test::PressKey(VK_ESCAPE));
    EXPECT_EQ(Fire(kPersonList, 1, {Ptr(robot)}), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), shown + 1);
    EXPECT_EQ(plat::test::ShownModals().back().kind, plat::test::ModalKind::kMenu);
    EXPECT_EQ(plat::test::ShownModals().back().items.size(), 6u);

    // 2 and 3 are ignored; 4 puts the picked person's nickname into the chat input.
    const size_t sent = Accepted();
    Fire(kPersonList, 2, {I4(7)});
    Fire(kPersonList, 3, {I4(7)});
    EXPECT_EQ(ChatInput(), "");
    EXPECT_EQ(Fire(kPersonList, 4, {Ptr(robot)}), S_OK);
    EXPECT_EQ(ChatInput(), robot->nickname);
    EXPECT_EQ(plat::test::ShownModals().size(), shown + 1);
    EXPECT_EQ(Accepted(), sent);
}

TEST_F(TableEventsTest, ChatEventsSendALineAndAPhraseAndSaveTheLog) {
    Start();
    CVynChatImp& chat = *Table().m_GameManager.m_pChat;
    TextFormat format;

    // 1: a line typed into the panel goes to the table and comes back into the log.
    const char line[] = "大家好";
    EXPECT_EQ(Fire(kChat, 1, {Ptr(&format), I4(0), Ptr(line)}), S_OK);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !AcceptedBody(MSG_DESK_CHAT).empty() && Settled(); }));

    // 2 and 3 do nothing.
    const size_t sent = Accepted(), shown = plat::test::ShownModals().size();
    EXPECT_EQ(Fire(kChat, 2), S_OK);
    EXPECT_EQ(Fire(kChat, 3), S_OK);
    plat::test::PumpMessages();
    EXPECT_EQ(Accepted(), sent);
    EXPECT_EQ(plat::test::ShownModals().size(), shown);

    // 4: the phrase of that key goes out as a chat line; a key that is no phrase sends nothing.
    chat.GetPhraseList().push_back({"wave", "", "再会了"});
    EXPECT_EQ(Fire(kChat, 4, {Ptr(&format), I4(0), Ptr("nothing")}), S_OK);
    EXPECT_EQ(Fire(kChat, 4, {Ptr(&format), I4(0), Ptr("wave")}), S_OK);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Accepted() > sent && Settled(); }));
    const std::vector<int> types = AcceptedTypes();
    ASSERT_EQ(types.size(), sent + 1);
    EXPECT_EQ(types.back(), MSG_DESK_CHAT);

    // 5: the log saved where the file dialog says, with the line that came back.
    const std::string path = std::string(std::getenv("ORVANE_TEST_DIR")) + "/chat.txt";
    std::filesystem::remove(path); // no question about replacing it
    plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
    EXPECT_EQ(Fire(kChat, 5), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), shown + 1);
    EXPECT_EQ(plat::test::ShownModals().back().kind, plat::test::ModalKind::kFileDialog);
    std::ifstream saved(path);
    const std::string log((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find(line), std::string::npos) << log;
}

TEST_F(TableEventsTest, TheTablesSaveAsksForAFileItsExitAsksTheExitQuestionAndItsSetupShowsTheSettings) {
    Start();
    const size_t shown = plat::test::ShownModals().size();
    plat::test::ScriptModal(plat::test::PressButton(IDCANCEL));
    EXPECT_EQ(Fire(kTable, 17), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), shown + 1);
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_GAME_CLOSE));
    plat::test::PumpMessages();
    EXPECT_TRUE(::IsWindow(Frame().m_hWnd)) << "the question was cancelled";

    plat::test::ScriptModal(plat::test::PressButton(IDCANCEL));
    EXPECT_EQ(Fire(kTable, 18), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), shown + 2);
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_SETTINGS));

    plat::test::ScriptModal(plat::test::PressButton(IDCANCEL));
    EXPECT_EQ(Fire(kTable, 11), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), shown + 3);
    EXPECT_EQ(plat::test::ShownModals().back().kind, plat::test::ModalKind::kFileDialog);
}

TEST_F(TableEventsTest, TheTrickStepsMoveTheTrickNumberAndReviewStepsDoNothingOutsideReview) {
    Start();
    CLandLordFeltDeskImp& desk = Desk();
    struct Case {
        DISPID id;
        SHORT before, after;
    };
    for (const Case& c : {Case{8, 3, 2}, Case{8, 1, 1}, Case{9, 1, 2}, Case{9, 40, 41}, Case{12, 3, 3},
                          Case{13, 3, 3}, Case{15, 3, 3}}) {
        desk.m_nTrickNo = c.before;
        EXPECT_EQ(Fire(kTable, c.id), S_OK);
        EXPECT_EQ(desk.m_nTrickNo, c.after) << "event " << c.id << " at trick " << c.before;
    }
}

TEST_F(TableEventsTest, AFailedConnectionShowsItsNoticeForTwoSeconds) {
    Start();
    const size_t sent = Accepted();
    plat::test::ScriptModal([&](HWND) { clock.advance(2000); });
    EXPECT_EQ(Fire(kNetControlId, 1, {I2(0)}), S_OK);
    ASSERT_FALSE(plat::test::ShownModals().empty());
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_TIMER_DIALOG));
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << "the notice closed on its time-out";
    EXPECT_EQ(Accepted(), sent);
}

TEST_F(TableEventsTest, TheEngineSwitchesAutomaticPlayOffAndTheTablesDeclareBids) {
    Start();
    plat::test::Click(Table().m_btnAutoPlay); // the table plays for me: one second a turn
    ASSERT_TRUE(Table().m_btnAutoPlay.GetToggleState());
    EXPECT_EQ(Fire(kRules, 16), S_OK);
    PlayUntil([&] { return MyTurnToBid(); });

    // My bidding turn has the bidding countdown again: five seconds on, nothing was bid for me.
    const size_t sent = Accepted();
    for (int second = 0; second < 5; ++second) {
        clock.advance(1000);
        plat::test::PumpMessages();
    }
    EXPECT_EQ(Accepted(), sent);
    EXPECT_TRUE(MyTurnToBid());

    // The table's declare event bids what it carries.
    EXPECT_EQ(Fire(kTable, 10, {I2(3)}), S_OK);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Accepted() > sent; }));
    EXPECT_EQ(Game().bid, 3);
}

} // namespace
