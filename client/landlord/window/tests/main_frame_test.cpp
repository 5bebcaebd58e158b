// The main frame around the table window: its size limits and placement, the invitation's consent and
// timer, and closing under the exit rules.
#include "window_fixture.h"

#include <dialogs/close_dialog.h>

namespace windowtest {
namespace {

class MainFrameTest : public WindowFixture {};

TEST_F(MainFrameTest, TheWindowKeepsItsLimitsAndTheTableCoversIt) {
    for (int large : {1, 0}) {
        app.launch.m_bLargeLayout = large;
        MainFrame* frame = OpenFrame();
        ASSERT_TRUE(frame);
        MINMAXINFO info{};
        frame->SendMessage(WM_GETMINMAXINFO, 0, LPARAM(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, large ? 800 : 640);
        EXPECT_EQ(info.ptMinTrackSize.y, large ? 600 : 480);
        EXPECT_EQ(info.ptMaxPosition.x, 0);
        CRect client, table;
        frame->GetClientRect(&client);
        frame->m_wndTable.GetClientRect(&table);
        EXPECT_EQ(table.Size(), client.Size());
        frame->DestroyWindow();
    }
}

TEST_F(MainFrameTest, RestoringPutsTheWindowAtTenTen) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    frame->ShowWindow(SW_RESTORE);
    plat::test::PumpMessages();
    CRect r;
    frame->GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(10, 10));
    frame->DestroyWindow();
}

TEST_F(MainFrameTest, TheInvitationConsentReachesTheLobbyAndItsTimerEndsOnce) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->SendMessage(MainFrameIds::kJoinTeamConsent, 1234, 0), 0);
    frame->SetTimer(MainFrameIds::kInvitationTimer, 60000);
    clock.advance(60000);
    plat::test::PumpMessages();
    clock.advance(60000);
    plat::test::PumpMessages();
    EXPECT_EQ(app.log, (std::vector<std::string>{"AgreeOrNot(1234)", "InvitationTimerEnded"}));
    // Other timers of the frame belong to the play table.
    calls.clear();
    frame->SetTimer(201, 10);
    clock.advance(10);
    plat::test::PumpMessages();
    frame->KillTimer(201);
    EXPECT_EQ(calls, std::vector<std::string>{"OnTimer(201)"});
    frame->DestroyWindow();
}

TEST_F(MainFrameTest, ClosingFollowsTheExitRules) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    LandDesk& desk = *frame->m_wndTable.FeltDesk();
    HWND hwnd = frame->m_hWnd;

    // During the bidding a player whose forced exits are forbidden is refused, with the failure sound.
    app.launch.m_bPlayer = 1;
    desk.m_bGameStarted = 1;
    desk.m_bMyCardsDealt = 1;
    app.me.forbidtype = PersonRecord::kNoForcedExit;
    plat::test::ScriptModal([&](HWND) { clock.advance(3000); });
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hwnd));
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(desk.waves, std::vector<std::string>{"IDW_FAIL"});

    // Once the landlord is decided the same player gets the exit dialog; cancel keeps the window.
    desk.m_bHandInProgress = 1;
    plat::test::ScriptModal(plat::test::PressButton(IDCANCEL));
    frame->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hwnd));
    ASSERT_EQ(plat::test::ShownModals().size(), 2u);
    EXPECT_EQ(plat::test::ShownModals()[1].template_id, int(IDD_GAME_CLOSE));

    // A watcher's forced exit sends the watcher's exit and closes; the dialog's own WM_CLOSE, posted to
    // the frame that is gone by then, is dropped.
    app.launch.m_bPlayer = 0;
    calls.clear();
    plat::test::ScriptModal(plat::test::PressButton(IDC_FORCE_EXIT));
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(calls, (std::vector<std::string>{"SendExit(0)"}));
    EXPECT_EQ(LandDesk::destroyed, 1);
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ShownModals().size(), 3u);
}

TEST_F(MainFrameTest, TheTableWindowsExitClosesTheFrameThroughTheSameRules) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    HWND hwnd = frame->m_hWnd;
    CWinApp process("landlord");
    process.m_pMainWnd = frame;
    app.launch.m_bPlayer = 0;
    plat::test::ScriptModal(plat::test::PressButton(IDC_FORCE_EXIT));
    frame->m_wndTable.OnExit();
    plat::test::PumpMessages();
    EXPECT_FALSE(::IsWindow(hwnd)) << "closing, the frame's own rule lets it go without a second question";
    EXPECT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(process.m_pMainWnd, nullptr);
}

} // namespace
} // namespace windowtest
