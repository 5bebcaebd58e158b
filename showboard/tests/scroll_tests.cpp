// The skinned bars scroll the board by arrow, page and drag, with the arrows' repeat on the manual clock.
#include "board_fixture.h"

namespace showboard::test {
namespace {

using plat::test::MouseDown;
using plat::test::MouseMove;
using plat::test::MouseUp;

constexpr int kHBar = 201, kVBar = 202;

// A 300 x 300 board: canvas 350 x 600, so x scrolls 0..50 and y 0..300. The vertical bar is 16 x 300 at
// the right (down arrow at y 271..285, thumb from y 14), the horizontal one 284 x 16 at the bottom (right
// arrow at x 270..284, thumb from x 14).
class ScrollTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        MakeBoard(300, 300);
    }
    int X() { return GetScrollPos(Board(), SB_HORZ); }
    int Y() { return GetScrollPos(Board(), SB_VERT); }
    void Click(int bar, int x, int y) {
        MouseDown(Bar(bar), x, y);
        MouseUp(Bar(bar), x, y);
    }
};

TEST_F(ScrollTest, AHeldArrowRepeatsFirstAt300MsThenEvery50) {
    MouseDown(Bar(kVBar), 5, 275);
    clock.advance(299);
    EXPECT_EQ(Y(), 0);
    clock.advance(1);
    EXPECT_EQ(Y(), 20);
    clock.advance(100);
    EXPECT_EQ(Y(), 60);
    MouseUp(Bar(kVBar), 5, 275);
    EXPECT_EQ(Y(), 80) << "releasing over the arrow adds one step";
    clock.advance(1000);
    EXPECT_EQ(Y(), 80) << "nothing repeats after the release";

    Click(kVBar, 5, 5);
    EXPECT_EQ(Y(), 60);
}

TEST_F(ScrollTest, AReleaseWithinTheDelayStepsOnceAndLeavesNoTimerBehind) {
    MouseDown(Bar(kHBar), 275, 5);
    clock.advance(100);
    MouseUp(Bar(kHBar), 275, 5);
    EXPECT_EQ(X(), 20);
    clock.advance(1000);
    EXPECT_EQ(X(), 20);
    MouseDown(Bar(kHBar), 275, 5); // a new press waits its own 300 ms
    clock.advance(299);
    EXPECT_EQ(X(), 20);
    clock.advance(1);
    EXPECT_EQ(X(), 40);
    MouseUp(Bar(kHBar), 275, 5);
    EXPECT_EQ(X(), 50) << "not beyond extent - page";
}

TEST_F(ScrollTest, ReleasingOverAnArrowStepsOnTheHorizontalBarOnly) {
    MouseDown(Bar(kHBar), 100, 5); // on the span
    MouseUp(Bar(kHBar), 275, 5);   // over the right arrow
    EXPECT_EQ(X(), 20);
    MouseDown(Bar(kVBar), 5, 150);
    MouseUp(Bar(kVBar), 5, 275);
    EXPECT_EQ(Y(), 0) << "the vertical arrows step only when pressed there";
}

TEST_F(ScrollTest, TheSpanPagesTowardThePointAndTheThumbAloneDoesNothing) {
    Click(kVBar, 5, 20); // on the thumb
    EXPECT_EQ(Y(), 0);
    Click(kVBar, 5, 150);
    EXPECT_EQ(Y(), 300) << "one page of the client height, not beyond the end";
    Click(kVBar, 5, 20); // now above the thumb
    EXPECT_EQ(Y(), 0);
    Click(kHBar, 150, 5);
    EXPECT_EQ(X(), 50);
}

TEST_F(ScrollTest, DraggingTheThumbScrollsByTheTrackLengths) {
    // Vertical drag track H - 43 = 257 for 600: the thumb's top at 135 - 14 = 121 is 107 px along it.
    MouseDown(Bar(kVBar), 5, 20);
    MouseMove(Bar(kVBar), 5, 135);
    EXPECT_EQ(Y(), 107 * 600 / 257);
    MouseMove(Bar(kVBar), 5, 400); // the thumb beyond the track: nothing sent
    EXPECT_EQ(Y(), 249);
    MouseUp(Bar(kVBar), 5, 400);
    EXPECT_EQ(Y(), 249);

    // Horizontal track W - 43 = 241 for 350: 72 px along it is 104, kept to extent - page.
    MouseDown(Bar(kHBar), 20, 5);
    MouseMove(Bar(kHBar), 100, 5);
    EXPECT_EQ(X(), 50);
    MouseUp(Bar(kHBar), 100, 5);
}

TEST_F(ScrollTest, ScrollingMovesTheCanvasUnderTheWindow) {
    const COLORREF red = RGB(200, 0, 0);
    board->AddString(1, 0, 4, Ptr("HHHH"), 0, 0, 0);
    board->SetTextColor(0, 1, LONG(red));
    board->SetRowHeight(60);
    Paint();
    RECT at = InkOf(red);
    Click(kVBar, 5, 275);
    Click(kHBar, 275, 5);
    Paint();
    RECT moved = InkOf(red);
    EXPECT_EQ(moved.top, at.top - 20);
    EXPECT_EQ(moved.right, at.right - 20);
}

TEST_F(ScrollTest, TextsBelowTheWindowAreDrawnOnceScrolledIntoIt) {
    const COLORREF blue = RGB(0, 0, 200);
    for (SHORT id = 1; id <= 5; ++id) board->AddString(id, 0, 1, Ptr("H"), 0, 0, 0);
    board->AddString(6, 0, 4, Ptr("HHHH"), 0, 0, 0); // canvas y 300..360: out of the window
    board->SetTextColor(0, 6, LONG(blue));
    board->SetRowHeight(60);
    Paint();
    EXPECT_EQ(InkOf(blue, {0, 0, 284, 284}), RECT{});
    SendMessage(Board(), WM_VSCROLL, SB_BOTTOM, 0);
    Paint();
    EXPECT_EQ(Y(), 300);
    RECT shown = InkOf(blue, {0, 0, 284, 284});
    EXPECT_GT(shown.top, 10);
    EXPECT_LT(shown.bottom, 50);
}

TEST_F(ScrollTest, APageLargerThanTheCanvasNeverScrolls) {
    control.DestroyWindow();
    board.Reset();
    MakeBoard(300, 700);
    Click(kVBar, 5, 150);
    Click(kVBar, 5, 700 - 25);
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollTest, AnEmptyRangeOrAZeroTrackNeverDivides) {
    control.DestroyWindow();
    board.Reset();
    // Created empty, as the client does: no size yet, so no range; the bars are drawn all the same.
    MakeBoard(0, 0);
    Paint();
    ::SetWindowPos(Board(), nullptr, 0, 0, 59, 300, SWP_NOZORDER); // horizontal track 59 - 16 - 43 = 0
    Paint();
    MouseDown(Bar(kHBar), 20, 5);
    MouseMove(Bar(kHBar), 25, 5);
    MouseUp(Bar(kHBar), 25, 5);
    EXPECT_EQ(X(), 0);
    ::SetWindowPos(Board(), nullptr, 0, 0, 300, 43, SWP_NOZORDER); // vertical bar of 43: no drag track
    Paint();
    MouseDown(Bar(kVBar), 5, 20);
    MouseMove(Bar(kVBar), 5, 25);
    MouseUp(Bar(kVBar), 5, 25);
    EXPECT_EQ(Y(), 0);
}

} // namespace
} // namespace showboard::test
