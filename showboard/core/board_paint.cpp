// Layout, painting through the canvas, and the board's side of scrolling.
#include "core/board.h"

#include <algorithm>

namespace showboard {

// Layout comes first because painting uses the rectangles that the layout stores.
void Board::Refresh() {
    LayoutBoard();
    RedrawAll();
}

void Board::RedrawAll() {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Board::LayoutBoard() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    LayoutBoard(client.right, client.bottom);
}

// Holds back 20 pixels at the right and the bottom, so content aligned right stays clear of the
// 16-pixel bars.
void Board::LayoutBoard(int cx, int cy) {
    m_Root.Layout(0, 0, short(cx - 20), short(cy - 20));
}

// Places the children side by side from x, then shifts them together by the row's alignment. With
// width 300 and children using 100, alignment 1 moves them by 100 and alignment 2 by 200. The row
// is at least m_nRowHeight tall, even with no children.
POINT Board::LayoutRow(CRow& row, short x, short y, short width, short height) {
    int cx = x;
    int bottom = row.m_Children.empty() ? y + m_nRowHeight : y;
    for (auto& c : row.m_Children) {
        POINT end = c->Layout(short(cx), y, width, height);
        cx = end.x;
        bottom = std::max<int>(bottom, std::max<int>(end.y, y + m_nRowHeight));
    }
    int used = cx - x;
    int dx = row.m_nAlign == 1 ? (width - used) / 2 : row.m_nAlign == 2 ? width - used : 0;
    if (dx != 0)
        for (auto& c : row.m_Children) {
            c->m_rc.left += dx;
            c->m_rc.right += dx;
        }
    return {cx + dx, bottom};
}

void Board::Paint(HDC dc) {
    if (!m_hCanvasDC) {
        // Made from the window's DC, because a bitmap compatible with a fresh memory DC would be
        // monochrome. Canvas and DC are then kept for later paints.
        m_hCanvasBitmap = ::CreateCompatibleBitmap(dc, kCanvasWidth, kCanvasHeight);
        m_hCanvasDC = ::CreateCompatibleDC(dc);
        m_hOldCanvasBitmap = ::SelectObject(m_hCanvasDC, m_hCanvasBitmap);
    }
    // Painted before anything set the colours: the stock colours as they stand.
    if (!m_hBackBrush) SetColor(m_clrBackColor, m_clrForeColor);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(dc, &client, m_hBackBrush);
    RECT canvas{0, 0, kCanvasWidth, kCanvasHeight};
    ::FillRect(m_hCanvasDC, &canvas, m_hBackBrush);
    // Texts and icons draw at unscrolled canvas positions and the blit below applies the offsets.
    // Card fans are windows of their own, so they need the offsets here.
    m_Root.Paint(m_hCanvasDC, m_nScrollX, m_nScrollY);
    LayoutBoard(); // serves the next paint
    if (m_clrBoardBack != m_clrBackColor || m_clrBoardText != m_clrForeColor)
        SetColor(m_clrBackColor, m_clrForeColor);
    ::BitBlt(dc, 0, 0, client.right - 15, client.bottom - 15, m_hCanvasDC, m_nScrollX, m_nScrollY, SRCCOPY);
    PlaceScrollBars();
}

void Board::PlaceScrollBars() {
    if (!m_HScrollBar.m_hWnd || !m_VScrollBar.m_hWnd) return;
    if (!m_VScrollBar.HasBitmaps()) InitScrollBar(nullptr);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // For a 300 by 200 client the vertical bar takes x 284 over the full height, and the
    // horizontal bar stops at 284 to leave it the corner.
    int cw = client.right, ch = client.bottom;
    ::SetWindowPos(m_VScrollBar.m_hWnd, nullptr, cw - 16, 0, 16, ch, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(m_HScrollBar.m_hWnd, nullptr, 0, ch - 16, cw - 16, 16, SWP_NOZORDER | SWP_NOACTIVATE);
    m_HScrollBar.UpdateThumb();
    m_VScrollBar.UpdateThumb();
}

void Board::OnSize(int cx, int cy) {
    PlaceScrollBars();
    LayoutBoard(cx, cy);
    m_nPageHeight = short(cy);
    m_nPageWidth = short(cx);
    m_nCanvasHeight = kCanvasHeight;
    m_nCanvasWidth = kCanvasWidth;
    // The scroll positions start again at 0, and the offsets with them, so bars and canvas agree.
    if (m_nScrollX != 0 || m_nScrollY != 0) InvalidateBoard();
    m_nScrollX = m_nScrollY = 0;
    SCROLLINFO si{
        sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, kCanvasHeight, UINT(cy), 0, 0};
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    si.nMax = kCanvasWidth;
    si.nPage = UINT(cx);
    ::SetScrollInfo(m_hWnd, SB_HORZ, &si, TRUE);
    m_HScrollBar.SetRange(kCanvasWidth);
    m_VScrollBar.SetRange(kCanvasHeight);
    // Placed a second time so that the thumbs are updated from the new ranges and offsets.
    PlaceScrollBars();
}

// Returns the new offset, held between 0 and extent - page. With extent 600 and page 200, a line
// down from 390 gives 410, cut to 400. A page larger than the extent pins the offset to 0, and
// codes not listed keep it. The horizontal codes share these values, so both bars use it.
short Board::Scroll(UINT code, UINT pos, short offset, short page, short extent) {
    int o = offset;
    switch (code) {
    case SB_LINEUP: o -= 20; break;
    case SB_LINEDOWN: o += 20; break;
    case SB_PAGEUP: o -= page; break;
    case SB_PAGEDOWN: o += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: o = int(pos); break;
    case SB_TOP: o = 0; break;
    case SB_BOTTOM: o = extent - page; break;
    default: break;
    }
    int last = std::max(0, extent - page);
    return short(std::clamp(o, 0, last));
}

// Only stores the offset and invalidates; the next Paint copies the canvas from there and moves
// the card windows.
void Board::OnHScroll(UINT nSBCode, UINT nPos) {
    m_nScrollX = Scroll(nSBCode, nPos, m_nScrollX, m_nPageWidth, m_nCanvasWidth);
    ::SetScrollPos(m_hWnd, SB_HORZ, m_nScrollX, TRUE);
    InvalidateBoard();
    m_HScrollBar.UpdateThumb();
}

void Board::OnVScroll(UINT nSBCode, UINT nPos) {
    m_nScrollY = Scroll(nSBCode, nPos, m_nScrollY, m_nPageHeight, m_nCanvasHeight);
    ::SetScrollPos(m_hWnd, SB_VERT, m_nScrollY, TRUE);
    InvalidateBoard();
    m_VScrollBar.UpdateThumb();
}

} // namespace showboard
