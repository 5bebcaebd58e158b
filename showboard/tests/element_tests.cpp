// Rows, texts and icons added, changed and found through IShowBoard, read back from the window's pixels.
#include "board_fixture.h"

namespace showboard::test {
namespace {

constexpr COLORREF kRed = RGB(200, 0, 0), kGreen = RGB(0, 160, 0), kBlue = RGB(0, 0, 200),
                   kPurple = RGB(160, 0, 160);

class ElementTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        MakeBoard(300, 300);
    }
    void Text(SHORT id, SHORT parent, const char* s, COLORREF c, SHORT align = 0) {
        board->AddString(id, parent, SHORT(strlen(s)), Ptr(s), 0, align, 0);
        board->SetTextColor(parent, id, LONG(c));
    }
    void Show() {
        board->SetRowHeight(30); // a refresh: layout, then a repaint
        Paint();
    }
};

TEST_F(ElementTest, BoardListStacksTextsAndRowsWithFirstMatchLookups) {
    Text(5, 0, "HHHH", kRed);
    board->AddOneRow(5, 0, 0); // shares its id with the text above
    Text(6, 5, "HHH", kGreen); // FindRow skips the text: goes into the row
    Text(7, 5, "HH", kBlue);
    board->AddOneRow(5, 0, 0);    // a second row 5 never receives anything
    Text(9, 99, "lost", kPurple); // no row 99: nothing added
    Text(8, 0, "HHHHH", kPurple);
    Show();

    RECT a = InkOf(kRed), b = InkOf(kGreen), c = InkOf(kBlue), d = InkOf(kPurple);
    EXPECT_GE(a.left, 10) << "left-aligned text is indented 10 px";
    EXPECT_LT(a.left, 18);
    EXPECT_LT(a.bottom, 30);
    EXPECT_GE(b.top, 30) << "the row starts below the first text";
    EXPECT_LT(b.bottom, 60);
    EXPECT_EQ(c.top, b.top) << "children of a row sit side by side";
    EXPECT_GE(c.left - b.right, 28) << "the next child starts after the text, its 20 px and its indent";
    EXPECT_LT(c.left - b.right, 40);
    EXPECT_GE(d.top, 90) << "the empty second row takes one row height";
    EXPECT_LT(d.bottom, 120);

    const char* x = "XX";
    board->SetString(0, 5, 2, Ptr(x)); // (0, 5) names the text, the first element with id 5
    Paint();
    RECT changed = InkOf(kRed);
    EXPECT_LT(changed.right - changed.left, a.right - a.left) << "the text took the shorter string";
    EXPECT_EQ(InkOf(kGreen).top, b.top) << "the row stays where it was";
}

TEST_F(ElementTest, TextsWithoutTextTakeNoSpaceUntilTheyGetOne) {
    board->AddString(1, 0, 0, Ptr("ignored"), 0, 0, 0); // count 0: no text, str not read
    board->AddString(2, 0, 5, 0, 0, 0, 0);              // a null text counts as empty
    Text(3, 0, "HHH", kGreen);
    Show();
    EXPECT_LT(InkOf(kGreen).top, 30) << "the empty texts above take no space";

    const char* s = "HHHH";
    board->SetString(0, 1, 0, Ptr(s)); // the text without a character drawn: its space only
    board->SetTextColor(0, 1, LONG(kRed));
    Paint();
    EXPECT_EQ(InkOf(kRed).right, 0) << "count 0 draws no character";
    EXPECT_GE(InkOf(kGreen).top, 30) << "but the line takes its space";

    board->SetString(0, 1, 300, Ptr(s)); // a count beyond the text draws the text and reads no further
    Paint();
    RECT whole = InkOf(kRed);
    board->SetString(0, 1, 2, Ptr(s));
    Paint();
    RECT two = InkOf(kRed);
    EXPECT_GT(whole.right - whole.left, two.right - two.left + 8);
    EXPECT_EQ(two.left, whole.left);

    board->SetString(0, 42, 4, Ptr(s)); // nothing has that id
    board->SetString(7, 1, 4, Ptr(s));  // nor a row 7
    Paint();
    EXPECT_EQ(InkOf(kRed).right - InkOf(kRed).left, two.right - two.left);
}

TEST_F(ElementTest, TwoLineAndLoweredTexts) {
    Text(1, 0, "HH\nHHHHHH", kRed); // the second line is the longer: it gives the width
    Text(2, 0, "HH", kGreen);
    board->AddOneRow(3, 0, 0);
    board->AddString_WithTop(4, 3, 2, Ptr("HH"), 0, 0, 0);
    board->SetTextColor(3, 4, LONG(kBlue));
    board->AddString_WithTop(5, 3, 5, Ptr("H\nHHH"), 0, 0, 0);
    board->SetTextColor(3, 5, LONG(kPurple));
    Show();

    RECT first = InkOf(kRed, {0, 0, 300, 20}), second = InkOf(kRed, {0, 20, 300, 40});
    EXPECT_EQ(second.top - first.top, 20) << "the second line is drawn 20 px lower";
    EXPECT_GT(second.right - second.left, 2 * (first.right - first.left));
    RECT next = InkOf(kGreen);
    EXPECT_GE(next.top, 30);
    EXPECT_LT(next.top, 45) << "the element is one row high although its second line reaches below";

    RECT lowered = InkOf(kBlue), two = InkOf(kPurple, {0, 60, 300, 120});
    int row_top = 60;
    EXPECT_GE(lowered.top, row_top + 15) << "a one-line text placed 15 px lower";
    EXPECT_LT(two.top, row_top + 12) << "a two-line one keeps the row's top";
}

TEST_F(ElementTest, WordWrappedTextIsOnlyAsHighAsItsLines) {
    const char* s = "HH HH";
    board->AddString(1, 0, SHORT(strlen(s)), Ptr(s), 1, 0, 0);
    board->SetTextColor(0, 1, LONG(kRed));
    Text(2, 0, "HHH", kGreen);
    Show();
    RECT wrapped = InkOf(kRed), next = InkOf(kGreen);
    EXPECT_LT(wrapped.left, 8) << "word-wrapped text is not indented";
    EXPECT_LT(next.top, 30) << "one short line is lower than a row";
    EXPECT_GT(next.top, wrapped.bottom - 2);
}

TEST_F(ElementTest, AlignmentCentresOrFlushesInTheLayoutWidth) {
    Text(1, 0, "HHHH", kRed, 1);
    Text(2, 0, "HHHH", kGreen, 2);
    board->AddOneRow(3, 2, 0); // a right-aligned row of one text
    Text(4, 3, "HHHH", kBlue);
    Show();
    RECT c = InkOf(kRed), r = InkOf(kGreen), row = InkOf(kBlue);
    int width = 280; // client width - 20
    EXPECT_NEAR((c.left + c.right) / 2, width / 2 - 10, 3) << "centred: the text starts its 20 px box";
    EXPECT_NEAR(r.right, width - 20, 6) << "flush right: the 20 px box ends at the layout width";
    EXPECT_EQ(row.right, r.right) << "a right-aligned row ends there too: its child's indent is inside it";

    board->SetAlign(0, 1, 2); // drawn at once where it stands: the new alignment waits for a layout
    Paint();
    EXPECT_EQ(InkOf(kRed), c);
    board->SetRowHeight(30);
    Paint();
    EXPECT_EQ(InkOf(kRed).right, r.right);
}

TEST_F(ElementTest, ARepaintLaysOutWhatChangedSinceTheLastLayout) {
    board->AddString(1, 0, 4, Ptr("HHHH"), 0, 0, 0); // added: not laid out yet
    board->SetTextColor(0, 1, LONG(kRed));
    board->Redraw();
    Paint();
    RECT left = InkOf(kRed);
    EXPECT_GE(left.left, 10);
    EXPECT_LT(left.left, 18);

    board->SetAlign(0, 1, 2);
    board->Redraw(); // no refresh: the paint finds the new alignment
    Paint();
    RECT right = InkOf(kRed);
    EXPECT_GT(right.left, 200);
    EXPECT_EQ(right.top, left.top);
}

TEST_F(ElementTest, FocusHighlightsEveryTextOfTheIdUntilMoved) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    Text(1, 0, "HH", kRed);
    board->AddOneRow(2, 0, 0);
    Text(1, 2, "HH", kGreen); // same id inside a row
    Text(3, 0, "HH", kBlue);
    Show();
    board->SetFocus(0, 1, 1);
    Paint();
    EXPECT_EQ(Pixel(11, 2), highlight);
    EXPECT_EQ(Pixel(11, 32), highlight) << "every single-line text with that id";
    EXPECT_EQ(Pixel(11, 62), kPaper);
    board->SetFocus(0, 3, 0);
    Paint();
    EXPECT_EQ(Pixel(11, 2), highlight) << "isfocus 0 leaves the focus";
    board->SetFocus(0, 3, 1);
    Paint();
    EXPECT_EQ(Pixel(11, 2), kPaper);
    EXPECT_EQ(Pixel(11, 62), highlight);
    board->SetFocus(0, 9, 1); // nothing has id 9
    Paint();
    EXPECT_EQ(Pixel(11, 62), highlight);
}

TEST_F(ElementTest, BlinkingAlternatesOneAndTwoArrowsEverySecond) {
    Text(1, 0, "HH", kRed);
    board->SetString(0, 1, 1, Ptr("HH")); // the count does not shorten the blinking text
    Show();
    const RECT line{0, 0, 280, 30};
    int plain = CountNot(kPaper, line);
    board->FocusMe(1, 0, 1);
    board->FocusMe(1, 0, 1); // the same timer again
    clock.advance(999);
    EXPECT_EQ(CountNot(kPaper, line), plain);
    clock.advance(1);
    int one = CountNot(kPaper, line);
    EXPECT_GT(one, plain * 2) << "an arrow before the whole text";
    clock.advance(1000);
    int two = CountNot(kPaper, line);
    EXPECT_NE(two, one) << "two arrows, clipped to the text's box";
    clock.advance(1000);
    EXPECT_EQ(CountNot(kPaper, line), one);

    board->FocusMe(1, 0, 0);
    EXPECT_EQ(CountNot(kPaper, line), plain) << "stopping draws the plain text";
    clock.advance(3000);
    EXPECT_EQ(CountNot(kPaper, line), plain);
    board->FocusMe(1, 7, 1); // no row 7: nothing starts
    clock.advance(1000);
    EXPECT_EQ(CountNot(kPaper, line), plain);
}

} // namespace
} // namespace showboard::test
