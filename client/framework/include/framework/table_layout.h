// The table window's arithmetic, free of windows: the skin numbers it is laid out by, the rectangles of
// the game area, the three panes, their title bars and the splitters, the zones the mouse is tested
// against, and the pane and column changes the mouse makes. Sums of skin numbers are 16-bit where the
// window computes them so.
#pragma once

#include "platform/base.h"
#include "platform/rect.h"

#include <cstdint>

struct TableLayout {
    int16_t m_nRightWidth = 300;

    int16_t m_nGameInsetLeft = 0;
    int16_t m_nGameInsetTop = 0;
    int16_t m_nGameInsetRight = 0;
    int16_t m_nGameInsetBottom = 0;
    int16_t m_nToolbarLeft = 0;
    int16_t m_nGameTop = 0;
    int16_t m_nSkin111 = 0;
    int16_t m_nColumnTop = 0;
    int16_t m_nGameLeft = 0;
    int16_t m_nColumnRight = 0;
    int16_t m_nCaptionHeight = 0;
    int16_t m_nBottomMargin = 0;
    int16_t m_nPaneInsetLeft = 0;
    int16_t m_nPaneInsetRight = 0;
    int16_t m_nAdvertTop = 0;
    int16_t m_nColumnReserve = 0;
    int16_t m_nAdvertHeight = 0;
    int16_t m_nCaptionStyle = 0;
    int16_t m_bTitleFullWidth = 0;
    int16_t m_nTitleLeft = 0;
    int16_t m_nTitleRight = 0;
    int16_t m_nTitleTop = 0;
    int16_t m_nTitleBottom = 0;
    int16_t m_nSkin129 = 0;
    int16_t m_nCaptionIconTop = 0;
    int16_t m_nCaptionIconWidth = 0;
    int16_t m_nCaptionIconHeight = 0;

    BOOL m_bPaneExpanded[3] = {TRUE, TRUE, TRUE};
    int16_t m_nPaneHeight[3] = {};
    int16_t m_nPaneTitleHeight = 24;

    RECT m_rcGame{};
    RECT m_rcPane[3]{};
    RECT m_rcSplitter[2]{};
    RECT m_rcPaneTitle[3]{}; // second pane, third pane, first pane

    // The height the right column shares among its panes (16-bit, as the window computes it).
    int16_t ColumnHeight(int cy) const;
    // Game area and panes for the client rectangle (x, y, cx, cy), from the current pane heights.
    void LayoutPanes(int x, int y, int cx, int cy);
    // Where the advert browser goes.
    RECT AdvertRect(int y) const;
    void LayoutPaneTitles();
    void LayoutSplitters();
    // The right column's frame: from the first pane's left, at the column top, down to the game bottom.
    RECT ColumnFrameRect() const;

    // Caption icons by index: 0 minimise, 1 maximise or restore, 2 close.
    RECT CaptionButtonRect(int index, const RECT& client) const;
    RECT ToggleSpot() const;
    RECT UpperSplitterZone() const;
    RECT LowerSplitterZone() const;
    RECT ColumnBorderZone() const;

    // Whether a splitter band may move by dy (the band stays inside its limits).
    bool UpperBandMayMove(int dy) const;
    bool LowerBandMayMove(int dy) const;
    // The band has left the place the layout gave it.
    bool BandMoved(int splitter) const;
    // A released band: its bottom less 5 becomes the boundary below pane `splitter` (0 or 1).
    void CommitSplitter(int splitter);

    void RecomputePaneHeights();
    // The first pane. Collapsing is refused while neither other pane is expanded.
    bool CollapseFirstPane();
    // Which neighbours must hear of it: kUpperMoved, kLowerMoved (both: lower first).
    enum : int { kUpperMoved = 1, kLowerMoved = 2 };
    int ExpandFirstPane();

    // The right column's new width after a column drag, kept within 0 ... the client width.
    void ChangeRightWidth(int amount, int clientWidth);
};

// The toolbar class's part: its skin numbers and button rectangles.
struct ToolbarLayout {
    int32_t m_bShowToolbar = 0;
    int32_t m_nToolbarIndent = 0;
    int32_t m_nToolbarTop = 0;
    COLORREF m_crToolbarFace = 0;

    RECT m_rcSetupButton{};
    RECT m_rcExitButton{};
    RECT m_rcToolbarRow{};

    void LayoutToolbar(const TableLayout& t, int x, int y, int cx);
    // Label zones: each button rectangle widened 25 pixels to the right.
    RECT SetupLabelZone() const;
    RECT ExitLabelZone() const;
};
