// The main frame of the real client: its size limits and placement, the invitation's timer, and closing
// under the exit rules as the game stands at the server.
#include <landlord_testing/real_client.h>

#include <dialogs/close_dialog.h>
#include <framework/message.h>
#include <framework/table_messages.h>
#include <framework/timer_dialog.h>
#include <launch_file.h>

#include <platform/uitest_modal.h>
#include <testing/pump.h>

#include <algorithm>

namespace {

using landlordtest::GameState;
using landlordtest::RealClient;

constexpr int kBid3 = 115; // the table control's 3分

// A button of the modal pressed as a user's click is: taken by the loop, which then finds the modal ended
// (plat::test's clicks serve everything pending at once, the close the exit dialog posts included, while
// the close that showed the dialog is still running).
plat::test::ModalScript Press(int id) {
    return [id](HWND modal) { ::PostMessage(::GetDlgItem(modal, id), BM_CLICK, 0, 0); };
}

class MainFrameTest : public RealClient {
protected:
    bool MyTurnIn(const char* phase) {
        const GameState g = Game();
        return g.phase == phase && g.turn == kMySeat;
    }
    int LastAccepted() {
        const std::vector<int> types = AcceptedTypes();
        return types.empty() ? 0 : types.back();
    }
};

TEST_F(MainFrameTest, ItKeepsItsLimitsTheTableCoversItAndRestoredItSitsAtTenTen) {
    Start();
    CMainFrame& frame = Frame();
    for (int large : {1, 0}) {
        theApp.m_launch.m_bLargeLayout = large;
        MINMAXINFO info{};
        frame.SendMessage(WM_GETMINMAXINFO, 0, LPARAM(&info));
        EXPECT_EQ(info.ptMinTrackSize.x, large ? 800 : 640);
        EXPECT_EQ(info.ptMinTrackSize.y, large ? 600 : 480);
        EXPECT_EQ(info.ptMaxPosition.x, 0);
    }
    theApp.m_launch.m_bLargeLayout = 1;
    for (int show : {SW_SHOWMAXIMIZED, SW_RESTORE}) {
        frame.ShowWindow(show);
        plat::test::PumpMessages();
        CRect client, table;
        frame.GetClientRect(&client);
        Table().GetClientRect(&table);
        EXPECT_EQ(table.Size(), client.Size()) << show;
    }
    CRect r;
    frame.GetWindowRect(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(10, 10));
}

TEST_F(MainFrameTest, AnInvitationIsShownOnceUntilItsMinuteEnds) {
    Start();
    GAMESTR user = lobby::Game("bob");
    ASSERT_EQ(Lobby().Join_Team(&user, 42), S_OK);
    EXPECT_EQ(theApp.m_bInvitationShown, 1);
    clock.advance(59000);
    plat::test::PumpMessages();
    EXPECT_EQ(theApp.m_bInvitationShown, 1);
    clock.advance(1000);
    plat::test::PumpMessages();
    EXPECT_EQ(theApp.m_bInvitationShown, 0) << "timer 220 of the frame ended it";
}

TEST_F(MainFrameTest, ClosingFollowsTheExitRules) {
    Start();
    HWND hwnd = Frame().m_hWnd;
    theApp.m_pMe->forbidtype = PersonRecord::kNoForcedExit;
    // My cards are dealt, no landlord yet: the refusal, with its failure sound, and the window stays.
    PlayUntil([&] { return MyTurnIn("bidding"); });
    const size_t shown = plat::test::ShownModals().size();
    plat::test::ScriptModal([&](HWND) { clock.advance(3000); });
    Frame().SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hwnd));
    ASSERT_EQ(plat::test::ShownModals().size(), shown + 1);
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_TIMER_DIALOG));

    // Once I am the landlord the exit dialog asks; cancelled, the window stays.
    plat::test::Click(TableButton(kBid3));
    PlayUntil([&] { return Desk().m_bHandInProgress == 1; });
    plat::test::ScriptModal(plat::test::PressButton(IDCANCEL));
    Frame().SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hwnd));
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_GAME_CLOSE));

    // A forced exit while the hand is played leaves it to the server: asked, agreed, the frame closes and
    // nothing more is sent.
    const size_t accepted = AcceptedTypes().size();
    plat::test::ScriptModal(Press(IDC_FORCE_EXIT));
    plat::test::ScriptModal(Press(IDOK));
    Frame().SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(AcceptedTypes().size(), accepted);
}

TEST_F(MainFrameTest, TheToolbarsExitBeforeTheDealLeavesTheTableThroughTheSameRules) {
    Start();
    HWND hwnd = Frame().m_hWnd;
    plat::test::ScriptModal(Press(IDC_FORCE_EXIT));
    plat::test::Click(Table().m_btnExit);
    plat::test::PumpMessages();
    EXPECT_FALSE(::IsWindow(hwnd)) << "closed: the frame got the exit dialog's WM_CLOSE";
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_GAME_CLOSE));
    // The server heard me leave (the frame sent it before it went).
    ASSERT_TRUE(plat::test::PumpUntil([&] {
        const int last = LastAccepted();
        return last == MSG_LEAVE_BEFORE_START || last == MSG_PLAYER_EXIT;
    }));
}

} // namespace
