// The table window's arithmetic at three window sizes, after splitter drags and the pane toggle.
#include "framework/table_layout.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks the rectangles that TableLayout and ToolbarLayout compute, with plain numbers and no
// window. Skinned fills in the skin numbers, Layout shares out the column height and places panes
// and splitter bands, and the tests compare the results with fixed rectangles, many of them in the
// tables kSizes and kChanges. The order matters: the pane heights have to be set before
// LayoutPanes stacks the panes from them, and the bands are placed after that. The two RECT
// operators let the test macros compare and print rectangles.
static std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
// Both operators stand outside the unnamed namespace below. RECT is a global type, and the test
// library's templates find its operators by argument-dependent lookup, which searches the global
// namespace but not an unnamed one inside it.
static bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

// The skin numbers of these tests, and the landlord window's shares of the column: a half, a sixth, a third.
TableLayout Skinned() {
    // The right column's width is not set here, so its default of 300 applies: at cx 1024 the game
    // area ends at 5 + 1024 - 300 = 729.
    TableLayout t;
    t.m_nGameLeft = 5;
    t.m_nGameTop = 30;
    t.m_nColumnTop = 30;
    t.m_nColumnRight = 6;
    t.m_nCaptionHeight = 28;
    t.m_nBottomMargin = 6;
    t.m_nPaneInsetLeft = 4;
    t.m_nPaneInsetRight = 4;
    t.m_nAdvertTop = 4;
    t.m_nAdvertHeight = 60;
    t.m_nColumnReserve = 10;
    t.m_nGameInsetTop = 8;
    t.m_nCaptionIconTop = 6;
    t.m_nCaptionIconWidth = 16;
    t.m_nCaptionIconHeight = 14;
    return t;
}

void Layout(TableLayout& t, int cx, int cy) {
    // Whole-number division rounds toward zero: 660 gives 330, 110 and 220, and the -8 of the
    // smallest window gives -4, -1 and -2.
    const int16_t h = t.ColumnHeight(cy);
    t.m_nPaneHeight[0] = int16_t(h / 2);
    t.m_nPaneHeight[1] = int16_t(h / 6);
    t.m_nPaneHeight[2] = int16_t(h / 3);
    t.LayoutPanes(0, 0, cx, cy);
    t.LayoutSplitters();
}

struct Expected {
    int cx, cy;
    int16_t column;
    RECT game, advert;
    RECT pane[3];
    RECT title[3]; // second, third, first pane
    RECT splitter[2];
};

// In the first entry the column is 768 - 108 = 660 high. The panes start at 94, the advert's
// bottom, and end at 424, 534 and 754. Title bars are 4 in from both sides and 24 high, and a band
// reaches 5 beyond its title bar above and below: 424 - 5 = 419 to 448 + 5 = 453.
const Expected kSizes[] = {
    {1024,
     768,
     660,
     {5, 30, 729, 762},
     {733, 34, 1014, 94},
     {{729, 94, 1018, 424}, {729, 424, 1018, 534}, {729, 534, 1018, 754}},
     {{733, 424, 1014, 448}, {733, 534, 1014, 558}, {733, 94, 1014, 118}},
     {{729, 419, 1018, 453}, {729, 529, 1018, 563}}},
    {800,
     600,
     492,
     {5, 30, 505, 594},
     {509, 34, 790, 94},
     {{505, 94, 794, 340}, {505, 340, 794, 422}, {505, 422, 794, 586}},
     {{509, 340, 790, 364}, {509, 422, 790, 446}, {509, 94, 790, 118}},
     {{505, 335, 794, 369}, {505, 417, 794, 451}}},
    // Narrower than the right column and shorter than what the column takes: inverted rectangles and
    // negative heights, as the arithmetic gives them.
    {250,
     100,
     -8,
     {5, 30, -45, 94},
     {-41, 34, 240, 94},
     {{-45, 94, 244, 90}, {-45, 90, 244, 89}, {-45, 89, 244, 87}},
     {{-41, 90, 240, 114}, {-41, 89, 240, 113}, {-41, 94, 240, 118}},
     {{-45, 85, 244, 119}, {-45, 84, 244, 118}}},
};

TEST(TableLayoutTest, EveryRectangleAtThreeSizes) {
    for (const Expected& e : kSizes) {
        SCOPED_TRACE(testing::Message() << e.cx << " x " << e.cy);
        TableLayout t = Skinned();
        EXPECT_EQ(t.ColumnHeight(e.cy), e.column);
        Layout(t, e.cx, e.cy);
        EXPECT_EQ(t.m_rcGame, e.game);
        EXPECT_EQ(t.m_rcGame.right - t.m_rcGame.left, e.cx - 300) << "the game area is cx - W wide";
        EXPECT_EQ(t.AdvertRect(0), e.advert);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.m_rcPane[i], e.pane[i]) << "pane " << i;
            EXPECT_EQ(t.m_rcPaneTitle[i], e.title[i]) << "title " << i;
        }
        for (int s = 0; s < 2; ++s) EXPECT_EQ(t.m_rcSplitter[s], e.splitter[s]) << "splitter " << s;
    }
}

TEST(TableLayoutTest, ColumnHeightIsSixteenBit) {
    TableLayout t = Skinned();
    // 32967 - 108 = 32859 does not fit into 16 bits and wraps to 32859 - 65536 = -32677.
    EXPECT_EQ(t.ColumnHeight(32767 + 200), int16_t(32967 - 108));
}

TEST(TableLayoutTest, PanesOfHeightZeroCollapseUnderTheAdvert) {
    TableLayout t = Skinned();
    t.LayoutPanes(0, 0, 1024, 768);
    for (const RECT& p : t.m_rcPane) EXPECT_EQ(p, (RECT{729, 94, 1018, 94}));
    for (const RECT& r : t.m_rcPaneTitle) EXPECT_EQ(r.bottom - r.top, 24);
}

// A drag of a splitter band as the mouse makes it: steps within the limits move the band, then the release
// commits its bottom less 5.
enum class Op { kUpper, kLower, kCollapse, kCollapseExpand, kExpandBelowCollapsedSecond };
struct AfterChange {
    int cx, cy;
    Op op;
    int dy;
    bool allowed;
    RECT pane[3];
};

// The upper band, 419 to 453, dragged by 40 ends at 493; less 5 that is 488, or 424 + 40 + 24.
// Collapsing leaves the first pane 30 high and gives the rest to the second. Expanding again takes
// half of the second pane's 410, so the boundary lies at 124 + 205 = 329. When the second is
// collapsed too, half of the third pane's 220 is taken and the second slides down by 110.
const AfterChange kChanges[] = {
    // The second pane's top moves by the drag plus the title height.
    {1024, 768, Op::kUpper, 40, true, {{729, 94, 1018, 488}, {729, 488, 1018, 534}, {729, 534, 1018, 754}}},
    {1024, 768, Op::kUpper, -100, true, {{729, 94, 1018, 348}, {729, 348, 1018, 534}, {729, 534, 1018, 754}}},
    {1024, 768, Op::kUpper, 60, false, {{729, 94, 1018, 424}, {729, 424, 1018, 534}, {729, 534, 1018, 754}}},
    {1024, 768, Op::kLower, 100, true, {{729, 94, 1018, 424}, {729, 424, 1018, 658}, {729, 658, 1018, 754}}},
    {1024, 768, Op::kLower, 200, false, {{729, 94, 1018, 424}, {729, 424, 1018, 534}, {729, 534, 1018, 754}}},
    {1024, 768, Op::kCollapse, 0, true, {{729, 94, 1018, 124}, {729, 124, 1018, 534}, {729, 534, 1018, 754}}},
    {1024,
     768,
     Op::kCollapseExpand,
     0,
     true,
     {{729, 94, 1018, 329}, {729, 329, 1018, 534}, {729, 534, 1018, 754}}},
    {1024,
     768,
     Op::kExpandBelowCollapsedSecond,
     0,
     true,
     {{729, 94, 1018, 534}, {729, 534, 1018, 644}, {729, 644, 1018, 754}}},
    {800, 600, Op::kUpper, 20, true, {{505, 94, 794, 384}, {505, 384, 794, 422}, {505, 422, 794, 586}}},
    {800, 600, Op::kLower, -40, true, {{505, 94, 794, 340}, {505, 340, 794, 406}, {505, 406, 794, 586}}},
    {800,
     600,
     Op::kCollapseExpand,
     0,
     true,
     {{505, 94, 794, 273}, {505, 273, 794, 422}, {505, 422, 794, 586}}},
    // The narrow window: no band fits its limits; the toggle still moves the boundary.
    {250, 100, Op::kUpper, 6, false, {{-45, 94, 244, 90}, {-45, 90, 244, 89}, {-45, 89, 244, 87}}},
    {250, 100, Op::kLower, -6, false, {{-45, 94, 244, 90}, {-45, 90, 244, 89}, {-45, 89, 244, 87}}},
    {250, 100, Op::kCollapse, 0, true, {{-45, 94, 244, 124}, {-45, 124, 244, 89}, {-45, 89, 244, 87}}},
};

TEST(TableLayoutTest, AfterEachSplitterDragAndPaneToggle) {
    for (const AfterChange& c : kChanges) {
        SCOPED_TRACE(testing::Message() << c.cx << " x " << c.cy << ", op " << int(c.op) << ", dy " << c.dy);
        TableLayout t = Skinned();
        Layout(t, c.cx, c.cy);
        bool done = true;
        switch (c.op) {
        case Op::kUpper:
        case Op::kLower: {
            const int s = c.op == Op::kUpper ? 0 : 1;
            // Permission is asked before the band is moved. A refused step changes nothing, so the
            // comparison of the panes below serves both outcomes.
            done = s == 0 ? t.UpperBandMayMove(c.dy) : t.LowerBandMayMove(c.dy);
            if (done) {
                ::OffsetRect(&t.m_rcSplitter[s], 0, c.dy);
                EXPECT_TRUE(t.BandMoved(s));
                t.CommitSplitter(s);
            }
            break;
        }
        case Op::kCollapse: done = t.CollapseFirstPane(); break;
        case Op::kCollapseExpand:
            ASSERT_TRUE(t.CollapseFirstPane());
            EXPECT_EQ(t.ExpandFirstPane(), TableLayout::kUpperMoved);
            break;
        case Op::kExpandBelowCollapsedSecond:
            // The flags are set by hand while the rectangles stay as laid out. Both boundaries are
            // reported because the second pane keeps its height of 110 and moves as a whole.
            t.m_bPaneExpanded[0] = FALSE;
            t.m_bPaneExpanded[1] = FALSE;
            EXPECT_EQ(t.ExpandFirstPane(), TableLayout::kUpperMoved | TableLayout::kLowerMoved);
            break;
        }
        EXPECT_EQ(done, c.allowed);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.m_rcPane[i], c.pane[i]) << "pane " << i;
            // The stored heights must follow the rectangles, even where a pane is inverted: 124 to
            // 89 is a height of -35.
            EXPECT_EQ(t.m_nPaneHeight[i], int16_t(c.pane[i].bottom - c.pane[i].top)) << "height " << i;
        }
        // Places the bands anew from the changed panes. After the drag by 40 the upper band stands
        // at 459; laid out again it starts at 483, because the pane's top went 24 further than the
        // mouse.
        t.LayoutSplitters();
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(t.m_rcSplitter[s].top, c.pane[s + 1].top - 5);
            EXPECT_EQ(t.m_rcSplitter[s].bottom, c.pane[s + 1].top + 24 + 5) << "10 taller than a title bar";
        }
    }
}

TEST(TableLayoutTest, CollapsingTheOnlyExpandedPaneIsRefused) {
    TableLayout t = Skinned();
    Layout(t, 1024, 768);
    // With the other two closed there is no expanded pane to take over the room, so both the flag
    // and the rectangle must stay as they were.
    t.m_bPaneExpanded[1] = t.m_bPaneExpanded[2] = FALSE;
    EXPECT_FALSE(t.CollapseFirstPane());
    EXPECT_TRUE(t.m_bPaneExpanded[0]);
    EXPECT_EQ(t.m_rcPane[0].bottom, 424);
}

TEST(TableLayoutTest, ABandThatDidNotMoveIsNotABandMoved) {
    TableLayout t = Skinned();
    Layout(t, 1024, 768);
    EXPECT_FALSE(t.BandMoved(0));
    EXPECT_FALSE(t.BandMoved(1));
    ::OffsetRect(&t.m_rcSplitter[1], 0, 6);
    ::OffsetRect(&t.m_rcSplitter[1], 0, -6);
    EXPECT_FALSE(t.BandMoved(1)) << "back where it started";
}

TEST(TableLayoutTest, ZonesOfTheMouse) {
    TableLayout t = Skinned();
    Layout(t, 1024, 768);
    const RECT client{0, 0, 1024, 768};
    // The three buttons end at 1024 - 8 = 1016 and are 16 wide each, which puts their left sides
    // at 968, 984 and 1000.
    EXPECT_EQ(t.CaptionButtonRect(0, client), (RECT{968, 6, 984, 20}));
    EXPECT_EQ(t.CaptionButtonRect(1, client), (RECT{984, 6, 1000, 20}));
    EXPECT_EQ(t.CaptionButtonRect(2, client), (RECT{1000, 6, 1016, 20}));
    EXPECT_EQ(t.ToggleSpot(), (RECT{825, 94, 841, 110}));
    // A splitter's zone is wider than its band: it reaches 50 above and 50 below the band's top,
    // here 419. The column border's zone runs from 200 left to 60 right of the game area's edge at
    // 729.
    EXPECT_EQ(t.UpperSplitterZone(), (RECT{729, 369, 1018, 469}));
    EXPECT_EQ(t.LowerSplitterZone(), (RECT{729, 479, 1018, 579}));
    EXPECT_EQ(t.ColumnBorderZone(), (RECT{529, 58, 789, 762}));
}

TEST(TableLayoutTest, ColumnWidthStaysWithinTheClientWidth) {
    TableLayout t = Skinned();
    // Each call adds to the width left by the one before: 300 + 11 = 311, then 2311 is cut to
    // 1024, then 1024 - 3000 is raised to 0.
    t.ChangeRightWidth(11, 1024);
    EXPECT_EQ(t.m_nRightWidth, 311);
    t.ChangeRightWidth(2000, 1024);
    EXPECT_EQ(t.m_nRightWidth, 1024);
    t.ChangeRightWidth(-3000, 1024);
    EXPECT_EQ(t.m_nRightWidth, 0);
}

TEST(TableLayoutTest, ToolbarRectanglesBesideTheGameArea) {
    TableLayout t = Skinned();
    t.m_nToolbarLeft = 40;
    ToolbarLayout b;
    b.m_nToolbarIndent = 6;
    b.m_nToolbarTop = 10;
    // LayoutPanes has not run, so the edge at 729 comes from the skin numbers and the width passed
    // in. The exit button ends at 729 - 50 = 679 and the setup button stands 60 to its left. The
    // row starts at 40 + 6 = 46 and is 96 wide, room for four 24-pixel buttons.
    b.LayoutToolbar(t, 0, 0, 1024);
    EXPECT_EQ(b.m_rcExitButton, (RECT{655, 40, 679, 64})) << "50 pixels left of the game area's right edge";
    EXPECT_EQ(b.m_rcSetupButton, (RECT{595, 40, 619, 64}));
    EXPECT_EQ(b.m_rcToolbarRow, (RECT{46, 40, 142, 64}));
    // A label zone starts with its button and is 49 wide, so it takes in the label as well. The
    // setup zone ends at 644, 11 short of the exit button.
    EXPECT_EQ(b.SetupLabelZone(), (RECT{595, 40, 644, 64}));
    EXPECT_EQ(b.ExitLabelZone(), (RECT{655, 40, 704, 64}));
}

} // namespace
