// The exit rules as a table, the exit dialog's two buttons in every state of the play table, its close box,
// the refusal notice, and a client closed twice over.
#include "dialog_fixture.h"

#include "dialogs/exit_rules.h"

#include <framework/timer_dialog.h>
#include <testing/golden.h>

namespace {

using dialogtest::DialogTest;
using plat::test::ScriptModal;

ExitState Review() {
    ExitState s;
    s.bReview = TRUE;
    return s;
}
// LeaveWithoutQuestion tests the seat right after review, so a watcher sends SendExit(0) whether
// or not the game has started.
ExitState Watcher() {
    ExitState s;
    s.bPlayer = FALSE;
    s.bGameStarted = TRUE;
    return s;
}
ExitState NotStarted() {
    // The defaults already describe a seated player whose game has not started.
    return ExitState{};
}
ExitState NotDealt() {
    ExitState s;
    s.bGameStarted = TRUE;
    return s;
}
// NotDealt, Bidding and Playing each add one flag to the state before: started, dealt, in
// progress. Bidding is the only one of them in which a forbidden forced exit is refused.
ExitState Bidding() {
    ExitState s = NotDealt();
    s.bMyCardsDealt = TRUE;
    return s;
}
ExitState Playing() {
    ExitState s = Bidding();
    s.bHandInProgress = TRUE;
    return s;
}
// Takes the state by value, so f changes a copy; f must take a reference for its change to show in
// the result.
template <class F> ExitState With(ExitState s, F f) {
    f(s);
    return s;
}

struct RuleCase {
    const char* name;
    ExitState state;
    ExitDecision appExit, mainFrame;
};

// Rows with two flags set pin the order of the rules. In "forbidden, start failed" the main frame
// gets kClose from the first test. The application's exit skips that test, finds no review,
// closing or retry, and then meets a seated player with cards dealt, no hand in progress and the
// exit forbidden: kRefuse. The two callers differ only after a failed start.
TEST(ExitRules, DecideByThePlayTablesState) {
    const ExitDecision C = ExitDecision::kClose, R = ExitDecision::kRefuse, A = ExitDecision::kAsk;
    auto forbidden = [](ExitState s) {
        s.bForcedExitForbidden = TRUE;
        return s;
    };
    const RuleCase cases[] = {
        {"bidding", Bidding(), A, A},
        {"playing", Playing(), A, A},
        {"review", Review(), C, C},
        {"closing", With(Playing(), [](ExitState& s) { s.bClosing = TRUE; }), C, C},
        {"retried", With(Bidding(), [](ExitState& s) { s.bRetried = TRUE; }), C, C},
        {"start failed", With(NotStarted(), [](ExitState& s) { s.bStartFailed = TRUE; }), A, C},
        {"forbidden while bidding", forbidden(Bidding()), R, R},
        {"forbidden, hand in play", forbidden(Playing()), A, A},
        {"forbidden watcher", forbidden(With(Bidding(), [](ExitState& s) { s.bPlayer = FALSE; })), A, A},
        {"forbidden, not dealt", forbidden(NotDealt()), A, A},
        {"forbidden but closing", forbidden(With(Bidding(), [](ExitState& s) { s.bClosing = TRUE; })), C, C},
        {"forbidden, start failed", forbidden(With(Bidding(), [](ExitState& s) { s.bStartFailed = TRUE; })),
         R, C},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(DecideExit(c.state, ExitCaller::kAppExit), c.appExit) << c.name;
        EXPECT_EQ(DecideExit(c.state, ExitCaller::kMainFrame), c.mainFrame) << c.name;
    }
}

// The user's answer to the timed question. With kNone no script is queued for a question; kRefuse
// is a click on cancel, not the decision of the same name.
enum class Reply { kNone, kAgree, kRefuse, kTimeout };

struct ButtonCase {
    const char* name;
    UINT button;
    ExitState state;
    Reply reply;
    const char* question; // null: none asked
    std::vector<std::string> log;
    // Compared both with m_bCloseClient and with the number of WM_CLOSE messages main receives,
    // since Finish posts one exactly when the flag is set.
    int closeClient;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitDialogTest : public DialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ExitDialogTest, EachButtonDoesWhatThePlayTablesStateMeans) {
    const ButtonCase& c = GetParam();
    desk.state = c.state;
    std::string asked;
    // DoModal blocks, so the scripts are queued beforehand. The first clicks a button of the exit
    // dialog; the second serves the question which that click opens inside it.
    ScriptModal([&](HWND dialog) { plat::test::Click(::GetDlgItem(dialog, int(c.button))); });
    if (c.reply != Reply::kNone)
        ScriptModal([&](HWND question) {
            // FromHandlePermanent returns only an object already attached to the handle, so the
            // cast proves that the question is a CTimerDialog.
            auto* q = dynamic_cast<CTimerDialog*>(CWnd::FromHandlePermanent(question));
            ASSERT_TRUE(q);
            asked = q->m_strText.GetString();
            if (c.reply == Reply::kTimeout) {
                // One millisecond short of the 8000 set in Ask the question must still be up; the
                // next one ends it, unanswered.
                clock.advance(7999);
                EXPECT_TRUE(::IsWindowVisible(question));
                clock.advance(1);
            } else {
                plat::test::Click(::GetDlgItem(question, c.reply == Reply::kAgree ? IDOK : IDCANCEL));
            }
        });
    CGameCloseDialog dialog(desk);
    // IDCANCEL even in the cases where the client closes, because Finish ends through OnCancel.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Delivers the posted WM_CLOSE, if one is still queued, before main.closes is checked.
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << "a question was expected";
    EXPECT_EQ(asked, c.question ? c.question : "");
    EXPECT_EQ(desk.log, c.log);
    EXPECT_EQ(dialog.m_bCloseClient, c.closeClient);
    EXPECT_EQ(main.closes, c.closeClient) << "WM_CLOSE posted to the main window";
}

const std::vector<std::string> kNothing;
// A seated player whose cards are not dealt leaves with the same two calls, so that case shares
// this log.
const std::vector<std::string> kWatcherExit{"SendExit(0)", "SetClosing"};
const std::vector<std::string> kLeaveBeforeStart{"SendLeaveBeforeStart", "SetClosing"};

// Three logs are easy to misread. Review logs nothing although the client closes. A forced exit
// agreed to during play logs SetClosing alone, as the server plays on. An agreed vote logs the
// request without SetClosing and leaves the client open. The vote's question is the same while
// bidding and in play, whereas the forced exit asks a different one in each.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ExitDialogTest,
    ::testing::Values(
        ButtonCase{"force in review", IDC_FORCE_EXIT, Review(), Reply::kNone, nullptr, kNothing, 1},
        ButtonCase{"force as watcher", IDC_FORCE_EXIT, Watcher(), Reply::kNone, nullptr, kWatcherExit, 1},
        ButtonCase{"force before start", IDC_FORCE_EXIT, NotStarted(), Reply::kNone, nullptr,
                   kLeaveBeforeStart, 1},
        ButtonCase{"force before my deal", IDC_FORCE_EXIT, NotDealt(), Reply::kNone, nullptr, kWatcherExit,
                   1},
        ButtonCase{"force in play, agreed",
                   IDC_FORCE_EXIT,
                   Playing(),
                   Reply::kAgree,
                   kAskTrustee,
                   {"SetClosing"},
                   1},
        ButtonCase{"force in play, refused", IDC_FORCE_EXIT, Playing(), Reply::kRefuse, kAskTrustee, kNothing,
                   0},
        ButtonCase{"force bidding, agreed",
                   IDC_FORCE_EXIT,
                   Bidding(),
                   Reply::kAgree,
                   kAskForcedExit,
                   {"SendExit(1)", "SetClosing"},
                   1},
        ButtonCase{"force bidding, refused", IDC_FORCE_EXIT, Bidding(), Reply::kRefuse, kAskForcedExit,
                   kNothing, 0},
        ButtonCase{"force bidding, unanswered", IDC_FORCE_EXIT, Bidding(), Reply::kTimeout, kAskForcedExit,
                   kNothing, 0},
        ButtonCase{"request as watcher", IDC_REQUEST_EXIT, Watcher(), Reply::kNone, nullptr, kWatcherExit, 1},
        ButtonCase{"request before start", IDC_REQUEST_EXIT, NotStarted(), Reply::kNone, nullptr,
                   kLeaveBeforeStart, 1},
        ButtonCase{"request bidding, agreed",
                   IDC_REQUEST_EXIT,
                   Bidding(),
                   Reply::kAgree,
                   kAskExitVote,
                   {"RequestExitVote"},
                   0},
        ButtonCase{"request in play, unanswered", IDC_REQUEST_EXIT, Playing(), Reply::kTimeout, kAskExitVote,
                   kNothing, 0},
        ButtonCase{"cancel", IDCANCEL, Playing(), Reply::kNone, nullptr, kNothing, 0}));

TEST_F(DialogTest, TheRequestButtonFollowsWhetherAnotherRequestMayBeSent) {
    for (BOOL allowed : {TRUE, FALSE}) {
        desk.canRequest = allowed;
        // Starts as the opposite of the expected value, so a script that never runs fails the
        // check.
        bool enabled = !allowed;
        ScriptModal([&](HWND dialog) {
            enabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_REQUEST_EXIT));
            plat::test::KeyPress(VK_ESCAPE);
        });
        CGameCloseDialog dialog(desk);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(bool(enabled), bool(allowed));
    }
}

TEST_F(DialogTest, TheCloseBoxCancelsEitherCaptionlessDialog) {
    // Kept outside the first script because the second click uses it too: both dialogs take their
    // size from the same background picture.
    CRect client;
    ScriptModal([&](HWND dialog) {
        ::GetClientRect(dialog, &client);
        // Inside the close box, which spans right - 40 to right - 10 and top + 10 to top + 40:
        // with a client 313 wide, x is 293 within 273 to 303.
        plat::test::Click(dialog, client.right - 20, client.top + 20);
    });
    CGameCloseDialog exit(desk);
    EXPECT_EQ(exit.DoModal(), IDCANCEL);
    EXPECT_EQ(exit.m_bCloseClient, 0);
    EXPECT_TRUE(desk.log.empty());

    ScriptModal([&](HWND dialog) { plat::test::Click(dialog, client.right - 20, client.top + 20); });
    CSetDialog settings(desk);
    settings.SetFeltDesk(&desk);
    EXPECT_EQ(settings.DoModal(), IDCANCEL);
    HKEY key = nullptr;
    // The registry is this test's own, so a missing key shows that OnOK did not run.
    EXPECT_NE(RegOpenKey(HKEY_CURRENT_USER, kSoundKey, &key), ERROR_SUCCESS) << "nothing written";
}

TEST_F(DialogTest, ABackgroundShapesTheDialogAndAnyPointDragsIt) {
    CRect before, after, box;
    ScriptModal([&](HWND dialog) {
        // GetWindowRgn copies into a region that must already exist; the copy belongs to the test,
        // which deletes it.
        HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(::GetWindowRgn(dialog, rgn), ERROR);
        ::GetRgnBox(rgn, &box);
        ::DeleteObject(rgn);
        ::GetWindowRect(dialog, &before);
        // The press is well below the close box, so it only drags. From (100, 120) to (130, 100)
        // is 30 to the right and 20 up; y grows downwards, hence the expected 30 and -20.
        plat::test::MouseDown(dialog, 100, 120);
        plat::test::MouseMove(dialog, 130, 100);
        plat::test::MouseUp(dialog, 130, 100);
        ::GetWindowRect(dialog, &after);
        plat::test::KeyPress(VK_ESCAPE);
    });
    CGameCloseDialog dialog(desk);
    dialog.DoModal();
    EXPECT_EQ(box, CRect(0, 0, 313, 154)) << "the background's size";
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, -20);
}

TEST_F(DialogTest, AForbiddenForcedExitIsRefusedWithANoticeAndTheSound) {
    desk.state = Bidding();
    desk.state.bForcedExitForbidden = TRUE;
    std::string shown;
    ScriptModal([&](HWND notice) {
        auto* n = dynamic_cast<CTimerDialog*>(CWnd::FromHandlePermanent(notice));
        ASSERT_TRUE(n);
        shown = n->m_strText.GetString();
        // With its buttons hidden the notice has to end by time. RunExitRules sets none, so
        // CTimerDialog's own default must run out within the 3000 ms below.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(notice, IDOK)));
        clock.advance(3000);
    });
    EXPECT_FALSE(RunExitRules(desk, ExitCaller::kAppExit));
    EXPECT_EQ(shown, kForcedExitRefused);
    EXPECT_EQ(desk.log, std::vector<std::string>{"PlayWave(IDW_FAIL)"});

    desk.log.clear();
    desk.state.bMainWindowIsFrame = FALSE; // the application shows it only over its main frame
    // No script is queued, since no notice may open; the exit is still refused, only silently.
    EXPECT_FALSE(RunExitRules(desk, ExitCaller::kAppExit));
    EXPECT_TRUE(desk.log.empty());
    ScriptModal([&](HWND) { clock.advance(3000); });
    EXPECT_FALSE(RunExitRules(desk, ExitCaller::kMainFrame)) << "the frame always shows it";
    EXPECT_EQ(desk.log, std::vector<std::string>{"PlayWave(IDW_FAIL)"});
}

TEST_F(DialogTest, AWatcherLeavingThroughTheFramesCloseEndsWithOneClose) {
    // The dialog posts WM_CLOSE and the frame closes itself as well: the late message finds no window.
    desk.state = Watcher();
    // The command alone: a test click would pump the posted message at once.
    ScriptModal([](HWND dialog) {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDC_FORCE_EXIT, BN_CLICKED),
                      LPARAM(::GetDlgItem(dialog, IDC_FORCE_EXIT)));
    });
    // A watcher is not let go by the rules themselves: DecideExit gives kAsk, and the dialog's
    // button then leaves without a question.
    ASSERT_TRUE(RunExitRules(desk, ExitCaller::kMainFrame));
    EXPECT_EQ(desk.log, (std::vector<std::string>{"SendExit(0)", "SetClosing"}));
    EXPECT_EQ(main.closes, 0) << "still queued when the dialog has ended";
    // Plays the frame closing itself once the rules return TRUE. Windows discards messages still
    // queued for a destroyed window, so the pump below delivers nothing and the count stays 0.
    main.DestroyWindow();
    plat::test::PumpMessages();
    EXPECT_EQ(main.closes, 0);
}

TEST_F(DialogTest, SnapshotOfTheExitDialog) {
    desk.state = Playing();
    // Puts the disabled face of the request button into the picture beside the two normal ones.
    desk.canRequest = FALSE;
    ScriptModal([&](HWND dialog) {
        // Lets pending paint messages run, so that the comparison sees a fully drawn window.
        plat::test::PumpMessages();
        EXPECT_TRUE(plat::test::WindowMatchesGolden(dialog, ORVANE_GOLDEN("exit_dialog.png")));
        plat::test::KeyPress(VK_ESCAPE);
    });
    CGameCloseDialog dialog(desk);
    dialog.DoModal();
}

} // namespace
