// Timed notices and questions and the message dialog on the manual clock, answered by scripts as a user.
#include "framework/timer_dialog.h"

#include "testing/golden.h"

#include <platform/clock.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>

#include <gtest/gtest.h>

namespace {

using plat::test::ScriptModal;

// Drives timed notices, questions and the message dialog through a manual clock and simulated
// input, with a host window to centre them over. A dialog is given its timeout, text and buttons
// before it is shown. Modal ones block in DoModal, so their script is queued beforehand with
// ScriptModal and runs while the dialog is up; modeless ones are driven directly from the test.
// The clock is installed before any window exists and removed after the windows are reset, because
// the fixture owns it.
class TimerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 100, 50, 600, 400, nullptr, nullptr));
    }
    void TearDown() override {
        host.DestroyWindow();
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
    }
    // Screen coordinates, which lets a dialog be compared with the host window or the screen.
    static CRect WindowRect(HWND h) {
        CRect r;
        ::GetWindowRect(h, &r);
        return r;
    }
    // Pixels of the counter's place that are not the white inside.
    static int CounterInk(HWND dialog) {
        // Looks at 20 rows of 24 pixels and adds one for each that isn't white; 0 means nothing is
        // drawn there.
        int n = 0;
        for (int y = 25; y < 45; ++y)
            for (int x = 6; x < 30; ++x) n += plat::test::ClientPixel(dialog, x, y) != RGB(255, 255, 255);
        return n;
    }

    plat::ManualClock clock;
    CWnd host;
};

class NoticeTimeout : public TimerDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoticeTimeout, ANoticeCountsItsSecondsAndClosesItselfAtItsTimeout) {
    const int timeout = GetParam();
    CTimerDialog notice(&host);
    notice.SetTimeout(timeout);
    notice.SetText("不符合出牌规则");
    notice.HideButtons();
    const uint64_t start = clock.now();
    // Only queued here: the script runs inside the DoModal call below, and its last clock step is
    // what ends that call.
    ScriptModal([&](HWND dialog) {
        EXPECT_EQ(CounterInk(dialog), 0) << "nothing before the first second";
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, IDOK))) << "a notice has no buttons";
        EXPECT_EQ(WindowRect(dialog).Height(), 60);
        clock.advance(1000);
        EXPECT_EQ(notice.m_nSeconds, 1);
        EXPECT_GT(CounterInk(dialog), 0) << "[1]";
        // Together with the 1000 ms above and the 1 ms below this makes the timeout. For 2000 it
        // advances 999 to reach 1999, where the count is still 2000 / 1000 - 1 = 1.
        clock.advance(timeout - 1001);
        EXPECT_TRUE(::IsWindowVisible(dialog));
        EXPECT_EQ(notice.m_nSeconds, timeout / 1000 - 1);
        clock.advance(1);
    });
    // The return value is the same as for a press of the second button; m_bCancel tells the two
    // apart, as it stays 0 on a time-out.
    EXPECT_EQ(notice.DoModal(), IDCANCEL);
    EXPECT_EQ(clock.now() - start, uint64_t(timeout));
    EXPECT_EQ(notice.m_bOK, 0);
    EXPECT_EQ(notice.m_bCancel, 0) << "a time-out is no answer";
}

INSTANTIATE_TEST_SUITE_P(Timeouts, NoticeTimeout, ::testing::Values(2000, 4000, 8000));

TEST_F(TimerDialogTest, AQuestionIsAnsweredByEitherButton) {
    CTimerDialog question(&host);
    question.SetTimeout(4000);
    question.SetText("张三(zhang)要退出,你同意吗?");
    question.ShowButtons();
    ScriptModal(plat::test::PressButton(IDOK));
    EXPECT_EQ(question.DoModal(), IDOK);
    EXPECT_EQ(question.m_bOK, 1);

    // A new dialog, so no flag from the first answer can carry over.
    CTimerDialog again(&host);
    again.SetTimeout(4000);
    again.SetText("张三(zhang)要退出,你同意吗?");
    again.ShowButtons();
    ScriptModal(plat::test::PressKey(VK_RETURN)); // the default is the second button
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(again.m_bOK, 0);
    EXPECT_EQ(again.m_bCancel, 1);
}

TEST_F(TimerDialogTest, AQuestionLeftAloneCountsAsTheSecondButton) {
    CTimerDialog question(&host);
    question.SetTimeout(4000);
    question.SetText("同意吗?");
    question.ShowButtons();
    // No script answers this dialog. The clock moves on by itself while DoModal waits, so the test
    // ends without real waiting and exactly 4000 ms later.
    clock.set_auto_advance(true);
    const uint64_t start = clock.now();
    EXPECT_EQ(question.DoModal(), IDCANCEL);
    EXPECT_EQ(clock.now() - start, 4000u);
    EXPECT_EQ(question.m_bOK, 0);
}

TEST_F(TimerDialogTest, ButtonsSitAtTheSidesOfANarrowDialogAndCentredInAWideOne) {
    // The dialog's width follows its text, so a short and a long one are tried, and the measured
    // width picks the layout to expect.
    for (const char* text : {"好", "这是一段相当长的问题文字，你同意吗?"}) {
        CTimerDialog d;
        d.SetTimeout(60000);
        d.SetText(text);
        d.ShowButtons();
        d.ShowModeless(nullptr);
        CRect one, two, all;
        d.GetClientRect(&all);
        d.GetDlgItem(IDOK)->GetWindowRect(&one);
        d.GetDlgItem(IDCANCEL)->GetWindowRect(&two);
        // GetWindowRect gives screen coordinates; the expected positions are relative to the
        // client area.
        d.ScreenToClient(&one);
        d.ScreenToClient(&two);
        EXPECT_EQ(one.top, 50);
        EXPECT_EQ(one.Size(), CSize(50, 20));
        if (all.Width() > 150) {
            // Two buttons 50 wide, set 100 apart, span 150. In a client area 250 wide they start
            // at 50 and 150 and leave 50 free on both sides.
            EXPECT_EQ(one.left, (all.Width() - 150) / 2) << text;
            EXPECT_EQ(two.left - one.left, 100);
        } else {
            EXPECT_EQ(one.left, 10) << text;
            // Width less 60 is the button's 50 plus a margin of 10, mirroring the first button's
            // left margin.
            EXPECT_EQ(two.left, all.Width() - 60);
        }
        EXPECT_EQ(::GetFocus(), d.GetDlgItem(IDCANCEL)->m_hWnd);
        d.DestroyWindow();
    }
}

TEST_F(TimerDialogTest, AModelessNoticeIsCentredOverItsWindowAndTakenDownByCode) {
    auto* status = new CTimerDialog;
    // Long enough that the notice can't time out during the 3000 ms counted below.
    status->SetTimeout(150000);
    status->SetText("连接服务器，请稍候..");
    status->HideButtons();
    status->ShowModeless(&host);
    ASSERT_TRUE(status->m_hWnd);
    EXPECT_TRUE(status->IsWindowVisible());
    CRect r = WindowRect(status->m_hWnd), over = WindowRect(host.m_hWnd);
    EXPECT_EQ(r.left, over.left + (over.Width() - r.Width()) / 2);
    // The host has top 50 and height 400, so the notice belongs at 50 + (400 - 60) / 2 = 220.
    EXPECT_EQ(r.top, over.top + (over.Height() - 60) / 2);
    EXPECT_TRUE(GetWindowLong(status->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    clock.advance(3000);
    EXPECT_EQ(status->m_nSeconds, 3);

    // Hides the window and stops its timers, but the object and its count stay readable;
    // destroying the window and deleting the object are left to the owner.
    status->CloseDialog();
    EXPECT_FALSE(status->IsWindowVisible());
    // Passes the 150000 ms timeout as well, so both a counting and a closing timer would have
    // fired.
    clock.advance(200000);
    EXPECT_EQ(status->m_nSeconds, 3) << "its timers went with it";
    status->DestroyWindow();
    delete status;

    CTimerDialog never;
    // Both flags start at 1 so that a call that does nothing would leave a sum of 2.
    never.m_bOK = never.m_bCancel = 1;
    never.CloseDialog(); // no window: the flags only
    EXPECT_EQ(never.m_bOK + never.m_bCancel, 0);
}

TEST_F(TimerDialogTest, ANoticeIsDraggedByItsBody) {
    CTimerDialog d;
    d.SetTimeout(60000);
    d.SetText("拖动我");
    d.HideButtons();
    d.ShowModeless(nullptr);
    CRect before = WindowRect(d.m_hWnd);
    // Pressed on the body, away from any title bar. The move from (40, 30) to (70, 50) must shift
    // the window by 30 and 20.
    plat::test::MouseDown(d.m_hWnd, 40, 30);
    plat::test::MouseMove(d.m_hWnd, 70, 50);
    plat::test::MouseUp(d.m_hWnd, 70, 50);
    CRect after = WindowRect(d.m_hWnd);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 20);
    d.DestroyWindow();
}

TEST_F(TimerDialogTest, TheMessageDialogSitsBelowTheCentreAndEnterPressesOk) {
    CMessageDialog m(&host);
    m.SetText("正在重新连接服务器");
    ScriptModal([&](HWND dialog) {
        CRect r = WindowRect(dialog);
        EXPECT_EQ(r.Height(), 85);
        // One dialog height below the centred place: on a screen 600 high, (600 - 85) / 2 + 85 =
        // 342 with integer division.
        EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 85) / 2 + 85);
        EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2);
        // Enter means OK here, unlike in a timed question, where it presses the second button.
        plat::test::KeyPress(VK_RETURN);
    });
    EXPECT_EQ(m.DoModal(), IDOK);
}

TEST_F(TimerDialogTest, SnapshotsOfANoticeAndAQuestion) {
    CTimerDialog notice;
    notice.SetTimeout(8000);
    notice.SetText("不能连接服务器，游戏结束");
    notice.HideButtons();
    notice.ShowModeless(nullptr);
    clock.advance(2000);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(notice.m_hWnd, ORVANE_GOLDEN("timer_notice.png")));

    CTimerDialog question;
    question.SetTimeout(4000);
    question.SetText("李四(lisi)要退出,你同意吗?");
    question.ShowButtons();
    question.ShowModeless(nullptr);
    // No time passes after the question is shown, so its picture is taken before the first second
    // is counted, while the notice above was taken after two.
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(question.m_hWnd, ORVANE_GOLDEN("timer_question.png")));
}

} // namespace
