/*
 * Computes the rectangles of a table window: the game area, a right-hand column of three stacked
 * panes with titles and splitters, and the toolbar and caption buttons. LayoutPanes comes first,
 * because the other rectangles are mostly derived from m_rcGame and m_rcPane. Dragging a splitter
 * or folding the first pane changes the pane rectangles directly and then writes the heights back,
 * so that the next LayoutPanes keeps them. Nothing is drawn or moved on screen here.
 */
#include "framework/table_layout.h"

#include <algorithm>

namespace {

int16_t Height(const RECT& r) {
    return int16_t(r.bottom - r.top);
}

} // namespace

int16_t TableLayout::ColumnHeight(int cy) const {
    return int16_t(int16_t(cy) - m_nColumnReserve - m_nCaptionHeight - m_nAdvertHeight - m_nAdvertTop -
                   m_nBottomMargin);
}

void TableLayout::LayoutPanes(int x, int y, int cx, int cy) {
    // With x = 0, cx = 1000, a right width of 200 and a game left of 10, the game area runs from
    // 10 to 810, and the pane column starts at 810.
    m_rcGame =
        RECT{x + m_nGameLeft, y + m_nGameTop, x + cx - m_nRightWidth + m_nGameLeft, y + cy - m_nBottomMargin};
    RECT& first = m_rcPane[0];
    first.left = m_rcGame.right;
    first.top = y + m_nColumnTop + m_nAdvertTop + m_nAdvertHeight;
    first.right = x + cx - m_nColumnRight;
    first.bottom = first.top + m_nPaneHeight[0];
    // Each pane starts at the bottom of the one above, so the panes must be computed from top to
    // bottom.
    for (int i = 1; i < 3; ++i) {
        m_rcPane[i].left = first.left;
        m_rcPane[i].right = first.right;
        m_rcPane[i].top = m_rcPane[i - 1].bottom;
        m_rcPane[i].bottom = m_rcPane[i].top + m_nPaneHeight[i];
    }
    // Titles follow the panes here, but the splitter bands do not: LayoutSplitters needs its own
    // call after a new layout.
    LayoutPaneTitles();
}

RECT TableLayout::AdvertRect(int y) const {
    const RECT& first = m_rcPane[0];
    RECT r;
    r.left = first.left + m_nPaneInsetLeft;
    r.top = y + m_nColumnTop + m_nAdvertTop;
    r.right = first.right - m_nPaneInsetRight;
    // The advert ends where the first pane begins, so with the y given to LayoutPanes its height
    // is exactly m_nAdvertHeight.
    r.bottom = first.top;
    return r;
}

void TableLayout::LayoutPaneTitles() {
    // Titles are numbered differently from panes: title 0 belongs to pane 1, title 1 to pane 2 and
    // title 2 to pane 0.
    static constexpr int kPaneOfTitle[3] = {1, 2, 0};
    for (int t = 0; t < 3; ++t) {
        const RECT& pane = m_rcPane[kPaneOfTitle[t]];
        m_rcPaneTitle[t] = RECT{pane.left + m_nPaneInsetLeft, pane.top, pane.right - m_nPaneInsetRight,
                                pane.top + m_nPaneTitleHeight};
    }
}

void TableLayout::LayoutSplitters() {
    for (int s = 0; s < 2; ++s) {
        const RECT& pane = m_rcPane[s + 1];
        // Band s belongs to the boundary above pane s + 1 and covers that pane's title with 5
        // pixels to spare above and below.
        m_rcSplitter[s] = RECT{pane.left, pane.top - 5, pane.right, pane.top + m_nPaneTitleHeight + 5};
    }
}

RECT TableLayout::ColumnFrameRect() const {
    return RECT{m_rcPane[0].left, m_nColumnTop, m_rcPane[0].right, m_rcGame.bottom};
}

RECT TableLayout::CaptionButtonRect(int index, const RECT& client) const {
    RECT r;
    // Index 2 is the rightmost button, 8 pixels from the edge. With icons 20 wide and a client
    // right of 500 it spans 472 to 492, and index 0 spans 432 to 452.
    r.right = client.right - (2 - index) * m_nCaptionIconWidth - 8;
    r.left = r.right - m_nCaptionIconWidth;
    r.top = m_nCaptionIconTop;
    r.bottom = r.top + m_nCaptionIconHeight;
    return r;
}

RECT TableLayout::ToggleSpot() const {
    const RECT& first = m_rcPane[0];
    const int left = first.left + (first.right - first.left) / 3;
    return RECT{left, first.top, left + 16, first.top + 16};
}

RECT TableLayout::UpperSplitterZone() const {
    const RECT& s = m_rcSplitter[0];
    return RECT{s.left, s.top - 50, s.right, s.top + 50};
}

RECT TableLayout::LowerSplitterZone() const {
    const RECT& s = m_rcSplitter[1];
    return RECT{s.left, s.top - 50, s.right, s.top + 50};
}

RECT TableLayout::ColumnBorderZone() const {
    return RECT{m_rcPane[0].left - 200, m_rcGame.top + m_nGameInsetTop + 20, m_rcPane[0].left + 60,
                m_rcGame.bottom};
}

bool TableLayout::UpperBandMayMove(int dy) const {
    // The band must stay 30 pixels away from the top of the pane above and from the bottom of the
    // pane below. The lower band keeps 45 at the bottom instead.
    return m_rcSplitter[0].top + dy >= m_rcPane[0].top + 30 &&
           m_rcSplitter[0].bottom + dy <= m_rcPane[1].bottom - 30;
}

bool TableLayout::LowerBandMayMove(int dy) const {
    return m_rcSplitter[1].top + dy >= m_rcPane[1].top + 30 &&
           m_rcSplitter[1].bottom + dy <= m_rcPane[2].bottom - 45;
}

bool TableLayout::BandMoved(int splitter) const {
    // Compares the band with the place LayoutSplitters gives it, so a band not yet dragged reports
    // false.
    return m_rcSplitter[splitter].top != m_rcPane[splitter + 1].top - 5;
}

void TableLayout::CommitSplitter(int splitter) {
    const LONG boundary = m_rcSplitter[splitter].bottom - 5;
    m_rcPane[splitter].bottom = boundary;
    m_rcPane[splitter + 1].top = boundary;
    RecomputePaneHeights();
}

void TableLayout::RecomputePaneHeights() {
    // LayoutPanes builds the column from these heights; without this step the next layout would
    // undo the change.
    for (int i = 0; i < 3; ++i) m_nPaneHeight[i] = Height(m_rcPane[i]);
}

bool TableLayout::CollapseFirstPane() {
    // The first pane folds only while another pane is expanded. Otherwise nothing changes and the
    // caller gets false.
    if (!m_bPaneExpanded[1] && !m_bPaneExpanded[2]) return false;
    m_bPaneExpanded[0] = FALSE;
    // The folded pane keeps 30 pixels and the space it gives up goes to pane 1.
    m_rcPane[0].bottom = m_rcPane[1].top = m_rcPane[0].top + 30;
    RecomputePaneHeights();
    return true;
}

int TableLayout::ExpandFirstPane() {
    m_bPaneExpanded[0] = TRUE;
    if (m_bPaneExpanded[1]) {
        // Pane 1 gives up its upper half: if it spans 130 to 330, the new boundary is 330 - 100 =
        // 230.
        m_rcPane[0].bottom = m_rcPane[1].top = m_rcPane[1].bottom - Height(m_rcPane[1]) / 2;
        RecomputePaneHeights();
        return kUpperMoved;
    }
    if (m_bPaneExpanded[2]) {
        // With pane 1 folded the space comes from pane 2. If that is 300 high, its top moves down
        // by 150 and pane 1 slides down by 150 at unchanged height, so both boundaries move.
        const int16_t d = int16_t(Height(m_rcPane[2]) / 2);
        m_rcPane[2].top = m_rcPane[2].bottom - d;
        m_rcPane[1].top += d;
        m_rcPane[1].bottom += d;
        m_rcPane[0].bottom = m_rcPane[1].top;
        RecomputePaneHeights();
        return kLowerMoved | kUpperMoved;
    }
    // With both other panes folded no rectangle changes, although the first pane is now marked as
    // expanded.
    return 0;
}

void TableLayout::ChangeRightWidth(int amount, int clientWidth) {
    const int width = m_nRightWidth + int16_t(amount);
    // The inner clamp keeps the upper bound between 0 and the largest int16_t, as std::clamp needs
    // a bound not below 0 and the result must fit the field. A width of 300 changed by -400 ends
    // at 0.
    m_nRightWidth = int16_t(std::clamp(width, 0, std::clamp(clientWidth, 0, 32767)));
}

void ToolbarLayout::LayoutToolbar(const TableLayout& t, int x, int y, int cx) {
    const int top = y + t.m_nGameTop + m_nToolbarTop;
    // This is the right edge of the game area as LayoutPanes computes it, less 50 pixels, which
    // leaves room for the exit label.
    const int right = x + cx - t.m_nRightWidth + t.m_nGameLeft - 50;
    m_rcExitButton = RECT{right - 24, top, right, top + 24};
    // The gap of 36 pixels before the exit button holds the setup label: SetupLabelZone reaches 25
    // pixels into it and so stays clear of the exit button.
    m_rcSetupButton = RECT{right - 84, top, right - 60, top + 24};
    const int left = x + t.m_nToolbarLeft + m_nToolbarIndent;
    m_rcToolbarRow = RECT{left, top, left + 96, top + 24};
}

RECT ToolbarLayout::SetupLabelZone() const {
    RECT r = m_rcSetupButton;
    r.right += 25;
    return r;
}

RECT ToolbarLayout::ExitLabelZone() const {
    RECT r = m_rcExitButton;
    r.right += 25;
    return r;
}
