/*
 * Feeds simulated mouse, keyboard and wheel input into small window trees and checks which window
 * receives which message, with what coordinates and flags. Tests act through the input helpers,
 * then read the message log g_log with lookups such as Who and Seen. Where a window must answer or
 * react to a message, a test installs g_on, which returns a result to answer it or nullopt to let
 * normal handling go on. The log is cumulative, so it is cleared before a step whose messages are
 * to be counted alone.
 */
#include "ui_fixture.h"

#include "platform/region.h"

using namespace uitest;
using plat::test::Click;
using plat::test::MouseDown;
using plat::test::MouseMove;
using plat::test::MouseUp;
using plat::test::ScreenPoint;

namespace {

// Gives each test one top-level window with two children side by side and a grandchild g inside a.
// Their client origins on screen are (100,100) for top, (110,110) for a, (115,115) for g and
// (250,110) for b; the expected coordinates below follow from these.
class InputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        top = Top(100, 100, 300, 200);
        a = Child(top, 1, 10, 10, 100, 100);
        g = Child(a, 11, 5, 5, 20, 20);
        b = Child(top, 2, 150, 10, 100, 100);
        // Creation leaves messages behind; they are served and then dropped from the log so that
        // tests see only their own.
        Pump();
        g_log.clear();
    }
    // Client point of the last message m.
    POINT LastPoint(UINT m) {
        // The macros keep the sign, which matters under capture, where a point left of or above
        // the window is negative. With nothing logged the result is (-999,-999), a value that the
        // tests here do not expect.
        auto v = Of(m);
        return v.empty() ? POINT{-999, -999} : POINT{GET_X_LPARAM(v.back().lp), GET_Y_LPARAM(v.back().lp)};
    }
    HWND top{}, a{}, g{}, b{};
};

TEST_F(InputTest, ClickGoesToTheDeepestVisibleEnabledChild) {
    Click(g, 3, 4);
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{g}));
    EXPECT_EQ(Who(WM_LBUTTONUP), (std::vector<HWND>{g}));
    EXPECT_EQ(LastPoint(WM_LBUTTONDOWN).x, 3);
    EXPECT_EQ(LastPoint(WM_LBUTTONDOWN).y, 4);

    struct Case {
        const char* what;
        std::function<void()> change;
        HWND expect;
    };
    // Each change takes g out of the hit test at (3,4), so the click must fall through to a. The
    // region case works because x = 3 lies left of the region's x range of 10 to 20.
    Case cases[] = {
        {"hidden child is skipped", [&] { ShowWindow(g, SW_HIDE); }, a},
        {"disabled child passes the click to its parent", [&] { EnableWindow(g, FALSE); }, a},
        {"region excludes the point", [&] { SetWindowRgn(g, CreateRectRgn(10, 0, 20, 20), FALSE); }, a},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case first, so that each change acts alone on a visible, enabled g
        // without a region.
        ShowWindow(g, SW_SHOWNA);
        EnableWindow(g, TRUE);
        SetWindowRgn(g, nullptr, FALSE);
        c.change();
        clock.advance(1000); // no double click
        g_log.clear();
        Click(g, 3, 4);
        EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{c.expect}));
    }
    // Inside the region it is the child again.
    SetWindowRgn(g, CreateRectRgn(10, 0, 20, 20), FALSE);
    ShowWindow(g, SW_SHOWNA);
    EnableWindow(g, TRUE);
    g_log.clear();
    // x = 12 is within the region, so the same window that let (3,4) through takes this click.
    Click(g, 12, 4);
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{g}));
    EXPECT_EQ(WindowFromPoint(ScreenPoint(g, 12, 4)), g);
    EXPECT_EQ(WindowFromPoint(ScreenPoint(g, 3, 4)), a);
    // This lookup goes no deeper than direct children, so it answers a and never g.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{20, 20}), a);
}

TEST_F(InputTest, OverlappingSiblingsTheTopOneWins) {
    SetWindowPos(b, nullptr, 50, 10, 100, 100, SWP_NOZORDER); // b now overlaps a, below it
    // The point is inside both children: a spans x 10 to 110 of top and b now spans 50 to 150.
    Click(top, 80, 60);
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{a}));
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    g_log.clear();
    Click(top, 80, 60);
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{b}));
}

TEST_F(InputTest, CaptureRedirectsEverythingUntilReleased) {
    SetCapture(a);
    EXPECT_EQ(GetCapture(), a);
    MouseMove(b, 10, 10);
    // The point (10,10) of b is (260,120) on screen, which is (150,10) from a's origin at
    // (110,110).
    Click(b, 10, 10);
    EXPECT_EQ(Who(WM_MOUSEMOVE), (std::vector<HWND>{a, a})); // Click moves again
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{a}));
    EXPECT_EQ(LastPoint(WM_LBUTTONDOWN).x, 150); // in a's client coordinates
    MouseMove(POINT{5, 5});                      // outside every window
    EXPECT_EQ(Who(WM_MOUSEMOVE).back(), a);
    EXPECT_EQ(LastPoint(WM_MOUSEMOVE).x, 5 - 110);
    g_log.clear();
    // Taking the capture directly from a notifies a as the loser, just as the release below
    // notifies b.
    SetCapture(b);
    EXPECT_EQ(Who(WM_CAPTURECHANGED), (std::vector<HWND>{a}));
    ReleaseCapture();
    EXPECT_EQ(Who(WM_CAPTURECHANGED), (std::vector<HWND>{a, b}));
    EXPECT_EQ(GetCapture(), nullptr);
    Click(b, 10, 10);
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{b}));
}

TEST_F(InputTest, CaptionHitDragsATopLevelWindow) {
    HWND dlg = Top(500, 300, 100, 80);
    // Answering HTCAPTION makes an ordinary window draggable: the press arrives as
    // WM_NCLBUTTONDOWN and default handling starts the move.
    g_on = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == dlg && m == WM_NCHITTEST) return HTCAPTION;
        return std::nullopt;
    };
    POINT p{520, 310};
    MouseMove(p);
    MouseDown(p);
    // The window follows the pointer's total travel from the press: (520,310) to (560,335) is
    // +40,+25, taking the origin from (500,300) to (540,325). The two moves yield the two
    // WM_MOVING messages counted below.
    MouseMove(POINT{550, 330});
    MouseMove(POINT{560, 335});
    MouseUp(POINT{560, 335});
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 540);
    EXPECT_EQ(r.top, 325);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(Seen(dlg, {WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_EQ(Seen(dlg, {WM_MOVING}).size(), 2u);
    EXPECT_TRUE(Seen(dlg, {WM_LBUTTONUP, WM_NCLBUTTONUP}).empty()); // the move took the release
    // Afterwards the mouse is ordinary again.
    g_log.clear();
    MouseMove(POINT{600, 400});
    EXPECT_TRUE(Seen(dlg, {WM_MOVING}).empty());
}

TEST_F(InputTest, PostedCaptionPressOnAChildMovesTheMainWindowThroughWmMoving) {
    // A caption-less surface that starts the move itself and carries it over to its top-level window.
    HWND frame = Top(50, 50, 400, 300);
    HWND surface = Child(frame, 9, 0, 0, 400, 300);
    g_on = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (h == surface && m == WM_LBUTTONDOWN) {
            // Posting instead of sending lets the button-down handler return before the move
            // starts.
            PostMessage(h, WM_NCLBUTTONDOWN, HTCAPTION, l);
            return 0;
        }
        if (h == surface && m == WM_MOVING) {
            auto* r = reinterpret_cast<RECT*>(l);
            RECT fr;
            GetWindowRect(frame, &fr);
            // The surface fills the frame from its client origin, so the rectangle proposed for
            // the surface also gives the frame's new corner. The size is read from the frame
            // itself and stays unchanged.
            MoveWindow(frame, r->left, r->top, fr.right - fr.left, fr.bottom - fr.top, TRUE);
            return TRUE;
        }
        return std::nullopt;
    };
    MouseDown(surface, 100, 100);
    // The pointer travels +30,-10 from the press, which takes the frame from (50,50) to (80,40).
    MouseMove(surface, 130, 90);
    MouseUp(surface, 130, 90);
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 40);
    GetWindowRect(surface, &r);
    EXPECT_EQ(r.left, 80); // still at the frame's client origin
    EXPECT_EQ(r.top, 40);
}

TEST_F(InputTest, BorderDragSizesWithinTheTrackingLimits) {
    HWND h = CreateWindowEx(0, ClassName(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    g_on = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // Only the minimum is replaced; returning nullopt leaves the other limits as they were.
        if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{350, 250};
        return std::nullopt;
    };
    POINT edge{499, 250}; // on the right frame
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTRIGHT);
    MouseMove(edge);
    MouseDown(edge);
    // The window spans x 100 to 500. Dragging its right edge from 499 to 539 adds 40, so right
    // becomes 540 while left stays put.
    MouseMove(POINT{539, 250});
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right, 540);
    // Unlimited, the edge would end 199 left of where it began, for a width of 201; the limit of
    // 350 applies and left must not move to make up for it.
    MouseMove(POINT{300, 250}); // far too small: held at the minimum
    MouseUp(POINT{300, 250});
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 350);
    EXPECT_FALSE(Seen(h, {WM_SIZING}).empty());
}

TEST_F(InputTest, LeaveTrackingReportsLeavingOnce) {
    g_on = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEMOVE) {
            // Leave tracking is a one-shot request, so it is renewed on each move. That also arms
            // it for g once the pointer enters it.
            TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, h, 0};
            TrackMouseEvent(&t);
        }
        return std::nullopt;
    };
    MouseMove(a, 50, 50);
    MouseMove(a, 60, 50);
    EXPECT_TRUE(Who(WM_MOUSELEAVE).empty());
    MouseMove(g, 2, 2); // into a's child: a is left
    EXPECT_EQ(Who(WM_MOUSELEAVE), (std::vector<HWND>{a}));
    MouseMove(POINT{0, 0}); // off every window
    EXPECT_EQ(Who(WM_MOUSELEAVE), (std::vector<HWND>{a, g}));
    // Asking while the mouse is elsewhere reports the leave at once.
    g_on = nullptr;
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, b, 0};
    TrackMouseEvent(&t);
    Pump();
    EXPECT_EQ(Who(WM_MOUSELEAVE).back(), b);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndTheTime) {
    Click(a, 50, 50);
    // One pixel away still counts as the same spot for a double click.
    Click(a, 51, 50);
    EXPECT_EQ(Seen(a, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    g_log.clear();
    Click(a, 50, 50);
    // One millisecond past the limit turns the second press back into a plain button-down.
    clock.advance(GetDoubleClickTime() + 1);
    Click(a, 50, 50);
    EXPECT_EQ(Seen(a, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    // This class lacks the double-click style, so even two quick clicks are plain presses. The
    // child starts at x = 260, clear of b, which ends at 250.
    HWND plain = Child(top, 5, 260, 10, 30, 30, WS_CHILD | WS_VISIBLE, ClassName(false));
    g_log.clear();
    Click(plain, 5, 5);
    Click(plain, 5, 5);
    EXPECT_EQ(Seen(plain, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, KeyFlagsRightButtonAndWheel) {
    plat::test::KeyDown(VK_SHIFT);
    MouseDown(a, 5, 5);
    MouseMove(a, 6, 5);
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().wp, WPARAM(MK_LBUTTON | MK_SHIFT));
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
    MouseUp(a, 6, 5);
    plat::test::KeyUp(VK_SHIFT);
    // The flags were logged when the button went up: Shift was still held then, while the left
    // button no longer counts as down.
    EXPECT_EQ(Of(WM_LBUTTONUP).back().wp, WPARAM(MK_SHIFT));
    Click(b, 7, 8, plat::MouseButton::kRight);
    EXPECT_EQ(Who(WM_RBUTTONDOWN), (std::vector<HWND>{b}));
    // The wheel goes to the focus window and climbs to the parents that do not take it.
    SetFocus(g);
    g_log.clear();
    // The pointer is over b, yet the wheel starts at the focus window g and no message goes to b.
    plat::test::Wheel(-WHEEL_DELTA, ScreenPoint(b, 1, 1));
    EXPECT_EQ(Who(WM_MOUSEWHEEL), (std::vector<HWND>{g, a, top}));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Of(WM_MOUSEWHEEL).front().wp), -WHEEL_DELTA);
}

TEST_F(InputTest, FocusKeysAndCharacters) {
    SetFocus(a);
    g_log.clear();
    SetFocus(b);
    ASSERT_EQ(Of(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(Of(WM_KILLFOCUS)[0].hwnd, a);
    // The wParam of WM_KILLFOCUS names the window that gains the focus.
    EXPECT_EQ(reinterpret_cast<HWND>(Of(WM_KILLFOCUS)[0].wp), b);
    EXPECT_EQ(Who(WM_SETFOCUS), (std::vector<HWND>{b}));
    g_log.clear();
    plat::test::KeyPress(VK_RETURN);
    // Text input produces WM_CHAR alone, without key messages around it. The character arrives as
    // two of them, carrying the literal's first two bytes in order.
    plat::test::Char("牌");
    EXPECT_EQ(Seen(b, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_CHAR, WM_CHAR}));
    auto chars = Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wp, WPARAM('\r'));
    // The BYTE cast keeps a char above 127 from being sign-extended when it widens to WPARAM.
    EXPECT_EQ(chars[1].wp, WPARAM(BYTE("牌"[0])));
    EXPECT_EQ(chars[2].wp, WPARAM(BYTE("牌"[1])));
    // Disabling the focus window takes the focus away and blocks its input.
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    g_log.clear();
    Click(b, 5, 5);
    EXPECT_EQ(Who(WM_LBUTTONDOWN), (std::vector<HWND>{top})); // a disabled child's click reaches its parent
}

TEST_F(InputTest, ClickActivatesAndADisabledTopLevelTakesNoInput) {
    HWND other = Top(600, 100, 100, 100);
    // Creating a visible top-level window activates it, so the click on a below has an activation
    // to take back.
    EXPECT_EQ(GetActiveWindow(), other);
    g_log.clear();
    Click(a, 50, 50);
    EXPECT_EQ(GetActiveWindow(), top);
    auto acts = Of(WM_ACTIVATE);
    ASSERT_EQ(acts.size(), 2u);
    // The window losing activation is told first, then the one gaining it.
    EXPECT_EQ(acts[0].hwnd, other);
    EXPECT_EQ(LOWORD(acts[0].wp), WA_INACTIVE);
    EXPECT_EQ(acts[1].hwnd, top);
    EXPECT_EQ(LOWORD(acts[1].wp), WA_CLICKACTIVE);
    // The question starts at the clicked child and climbs to its parent when the child leaves it
    // to default handling.
    EXPECT_EQ(Who(WM_MOUSEACTIVATE), (std::vector<HWND>{a, top}));
    // An owner disabled by a modal window: nothing reaches it.
    EnableWindow(top, FALSE);
    g_log.clear();
    Click(a, 50, 50);
    plat::test::KeyPress('A');
    EXPECT_TRUE(Seen(nullptr, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN}).empty());
}

} // namespace
