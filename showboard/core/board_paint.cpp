// Layout, painting through the canvas, and the board's side of scrolling.
#include "core/board.h"

#include <algorithm>

namespace showboard {

void Board::Refresh() {
    auto before = Inks();
    LayoutBoard();
    RepaintChanged(before);
    m_bLayoutStale = false;
}

bool Board::PaintBoxMeets(const RECT& r) const {
    RECT meet{};
    return IntersectRect(&meet, &m_rcPaint, &r);
}

bool Board::PaintShows(const RECT& r) const {
    if (!PaintBoxMeets(r)) return false;
    if (!m_hPaintDC) return true;
    RECT shown = r;
    OffsetRect(&shown, -m_nScrollX, -m_nScrollY);
    return ::RectVisible(m_hPaintDC, &shown);
}

std::vector<std::pair<CDrawElement*, RECT>> Board::Inks() {
    std::vector<std::pair<CDrawElement*, RECT>> out;
    for (auto& e : m_Root.m_Children) {
        if (auto* row = dynamic_cast<CRow*>(e.get())) {
            for (auto& c : row->m_Children) out.emplace_back(c.get(), c->Ink());
        } else {
            out.emplace_back(e.get(), e->Ink());
        }
    }
    return out;
}

void Board::InvalidateCanvas(const RECT& r) {
    if (IsRectEmpty(&r)) return;
    RECT shown = r;
    OffsetRect(&shown, -m_nScrollX, -m_nScrollY);
    ::InvalidateRect(m_hWnd, &shown, TRUE);
}

void Board::RepaintChanged(const std::vector<std::pair<CDrawElement*, RECT>>& before) {
    auto after = Inks();
    for (size_t i = 0; i < after.size(); ++i) {
        auto& [e, ink] = after[i];
        const bool moved = i >= before.size() || before[i].first != e || !EqualRect(&before[i].second, &ink);
        if (!moved && !e->m_bChanged) continue;
        if (i < before.size() && before[i].first == e) InvalidateCanvas(before[i].second);
        InvalidateCanvas(ink);
        e->m_bChanged = false;
    }
    // Card windows go to their places before the board paints, so that it paints what they uncover in the
    // same paint; and once the changes of the moment are made, so that they move and size once.
    if (!m_bPlacePosted && m_hWnd && ::PostMessage(m_hWnd, kPlaceCardsMessage, 0, 0)) m_bPlacePosted = true;
}

void Board::PlaceCards() {
    m_bPlacePosted = false;
    for (CPokeElement* poke : CardElements()) poke->Place(m_nScrollX, m_nScrollY);
}

void Board::PaintCards(HDC pass) {
    // The paint's layout is the last of the moment: the windows go to their places now, not with the
    // message it posted.
    PlaceCards();
    for (CPokeElement* poke : CardElements()) poke->PaintWindow(pass);
}

void Board::RedrawAll() {
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Board::LayoutBoard() {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    LayoutBoard(client.right, client.bottom);
}

void Board::LayoutBoard(int cx, int cy) {
    m_Root.Layout(0, 0, short(cx - 20), short(cy - 20));
    m_szLaidOut = SIZE{cx, cy};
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
        m_hCanvasBitmap = ::CreateCompatibleBitmap(dc, kCanvasWidth, kCanvasHeight);
        m_hCanvasDC = ::CreateCompatibleDC(dc);
        m_hOldCanvasBitmap = ::SelectObject(m_hCanvasDC, m_hCanvasBitmap);
    }
    // Painted before anything set the colours: the stock colours as they stand.
    if (!m_hBackBrush) SetColor(m_clrBackColor, m_clrForeColor);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    RECT painted{}, canvas{0, 0, kCanvasWidth, kCanvasHeight};
    ::GetClipBox(dc, &painted);
    // The canvas copy covers the rest: nothing to fill when the paint lies within the copy.
    const RECT copied{0, 0, std::min<int>(client.right - 15, kCanvasWidth - m_nScrollX),
                      std::min<int>(client.bottom - 15, kCanvasHeight - m_nScrollY)};
    RECT meet{};
    if (!IsRectEmpty(&painted) && !(IntersectRect(&meet, &painted, &copied) && EqualRect(&meet, &painted))) {
        const int saved = ::SaveDC(dc);
        ::ExcludeClipRect(dc, copied.left, copied.top, copied.right, copied.bottom);
        ::FillRect(dc, &client, m_hBackBrush);
        ::RestoreDC(dc, saved);
    }
    // The canvas keeps what it holds: only the part the window paints now is drawn anew, unless its colours
    // changed.
    OffsetRect(&painted, m_nScrollX, m_nScrollY);
    m_hPaintDC = dc;
    if (m_bCanvasStale) {
        m_bCanvasStale = false;
        painted = canvas;
        m_hPaintDC = nullptr;
        InvalidateBoard();
    }
    if (IntersectRect(&painted, &painted, &canvas)) {
        const int saved = ::SaveDC(m_hCanvasDC);
        ::IntersectClipRect(m_hCanvasDC, painted.left, painted.top, painted.right, painted.bottom);
        ::FillRect(m_hCanvasDC, &painted, m_hBackBrush);
        // Elements that draw nothing the window shows are left out.
        m_rcPaint = painted;
        m_Root.Paint(m_hCanvasDC, m_nScrollX, m_nScrollY);
        m_rcPaint = RECT{};
        ::RestoreDC(m_hCanvasDC, saved);
    }
    m_hPaintDC = nullptr;
    // The layout serves the next paint; laid out again only when the elements or the size changed since.
    if (m_bLayoutStale || client.right != m_szLaidOut.cx || client.bottom != m_szLaidOut.cy) Refresh();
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
    int cw = client.right, ch = client.bottom;
    // Only this code moves the bars: they stand where they belong while the size holds.
    if (cw == m_szBarsPlaced.cx && ch == m_szBarsPlaced.cy) return;
    m_szBarsPlaced = SIZE{cw, ch};
    // A bar that stays where it is keeps its picture (it draws itself when painted).
    auto place = [&](auto& bar, RECT to) {
        if (MoveChild(bar.m_hWnd, m_hWnd, to)) bar.UpdateThumb();
    };
    place(m_VScrollBar, RECT{cw - 16, 0, cw, ch});
    place(m_HScrollBar, RECT{0, ch - 16, cw - 16, ch});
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
