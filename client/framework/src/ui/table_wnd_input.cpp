// The table window's mouse: caption icons, moving the main window, the pane toggle, the splitters and
// the column border, cursors and the background.
#include "framework/table_wnd.h"

#include <cstdlib>

namespace {

bool In(const RECT& r, CPoint p) {
    return ::PtInRect(&r, p);
}

CWnd* MainWindow() {
    return AfxGetMainWnd();
}

} // namespace

// The skin message is answered here, ahead of the message map; the other messages go on to CWnd,
// which dispatches them to the handlers below.
LRESULT CVynTableWnd3_Adv3::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TABLE_RELOADSKIN) {
        OnReloadSkin();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Returns TRUE when the press hit an icon, and the caller must then stop, or the same press would
// also start a drag. The indices are those DrawCaptionIcons draws with: 0 minimises, 1 maximises
// or restores, 2 closes.
BOOL CVynTableWnd3_Adv3::PressCaptionIcon(CPoint point) {
    RECT r;
    GetCaptionButtonRect(2, &r);
    if (In(r, point)) {
        OnExit();
        return TRUE;
    }
    CWnd* main = MainWindow();
    GetCaptionButtonRect(1, &r);
    if (In(r, point)) {
        if (main) main->ShowWindow(main->IsZoomed() ? SW_SHOWNORMAL : SW_MAXIMIZE);
        Default();
        return TRUE;
    }
    GetCaptionButtonRect(0, &r);
    if (In(r, point)) {
        if (main) main->ShowWindow(SW_MINIMIZE);
        Default();
        return TRUE;
    }
    return FALSE;
}

// Notes where the drag starts, for OnMouseMove to measure from, and whether the press fell on the
// pane toggle, for OnLButtonUp to act on. State 0 means the toggle, -1 nothing.
void CVynTableWnd3_Adv3::PressSurface(CPoint point) {
    m_bButtonDown = TRUE;
    m_nDragX = point.x;
    m_nDragY = point.y;
    LayoutSplitters();
    m_nHitState = In(ToggleSpot(), point) ? 0 : -1;
    Default();
    CWnd* main = MainWindow();
    // Posted, not sent, so that this handler ends before the move loop starts. OnMoving then
    // carries the main window along; a maximised one stays where it is.
    if (main && !main->IsZoomed()) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CVynTableWnd3_Adv3::OnLButtonDown(UINT, CPoint point) {
    if (PressCaptionIcon(point)) return;
    PressSurface(point);
}

void CVynTableWnd3_Adv3::Capture() {
    if (::GetCapture() != m_hWnd) SetCapture();
}

void CVynTableWnd3_Adv3::OnMouseMove(UINT, CPoint point) {
    // TrackMouseEvent reports one leave and then expires. The flag avoids asking again on each
    // move and is cleared on leave and on button release.
    if (!m_bMouseTracked) {
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        if (::TrackMouseEvent(&t)) m_bMouseTracked = TRUE;
    }
    if (m_bButtonDown) {
        if (In(ColumnBorderZone(), point)) {
            m_nHitState = 14;
            Capture();
            // Ten pixels of slack before the column follows. Pressed at x 600 and moved to 615,
            // the right column narrows by 15 and 615 becomes the new origin. If the change is
            // refused the origin stays, so the distance goes on counting from there.
            if (std::abs(point.x - m_nDragX) > 10) {
                const BOOL moved = point.x > m_nDragX ? NarrowRightColumn(short(point.x - m_nDragX))
                                                      : WidenRightColumn(short(m_nDragX - point.x));
                if (moved) m_nDragX = point.x;
            }
        } else {
            for (int s = 0; s < 2; ++s) {
                // Band 0 is the upper splitter (state 3), band 1 the lower (state 4); the first
                // zone that holds the point wins.
                if (!In(s == 0 ? UpperSplitterZone() : LowerSplitterZone(), point)) continue;
                m_nHitState = int16_t(3 + s);
                const int dy = point.y - m_nDragY;
                if (s == 0 ? UpperBandMayMove(dy) : LowerBandMayMove(dy)) {
                    Capture();
                    // Just the band's rectangle moves during the drag, by the distance since the
                    // last step; the panes follow on release, through CommitSplitter.
                    if (std::abs(dy) > 5) {
                        ::OffsetRect(&m_rcSplitter[s], 0, dy);
                        m_nDragY = point.y;
                        DrawSplitterFeedback();
                    }
                }
                break;
            }
        }
    } else if (In(m_rcPaneTitle[0], point)) {
        m_nHitState = 10;
    } else if (In(m_rcPaneTitle[1], point)) {
        m_nHitState = 11;
    } else if (In(ColumnBorderZone(), point)) {
        m_nHitState = 14;
    }
    Default();
}

// Finishes what the press and the moves left in m_nHitState. A column drag (14) needs nothing
// here, since its width was already changed during the move.
void CVynTableWnd3_Adv3::OnLButtonUp(UINT, CPoint) {
    switch (m_nHitState) {
    case 0:
        if (m_bPaneExpanded[0])
            CollapsePane(0);
        else
            ExpandPane(0);
        RedrawMemoryDC();
        break;
    case 3:
    case 4: {
        // A band that never left its place commits nothing: the boundary would creep by a title height.
        const int s = m_nHitState - 3;
        if (BandMoved(s)) {
            // The new boundary is committed before the splitter handler runs, and the image is
            // redrawn last so that it shows the result.
            CommitSplitter(s);
            if (s == 0)
                OnUpperSplitterMoved();
            else
                OnLowerSplitterMoved();
            RedrawMemoryDC();
        }
        break;
    }
    }
    m_nHitState = -1;
    LayoutSplitters();
    ::ReleaseCapture();
    m_bButtonDown = FALSE;
    m_bMouseTracked = FALSE;
    Default();
}

// Leaving the window abandons a drag: the state is dropped without committing the splitter.
void CVynTableWnd3_Adv3::OnMouseLeave() {
    m_nHitState = -1;
    m_bMouseTracked = FALSE;
    m_bButtonDown = FALSE;
    ::ReleaseCapture();
}

BOOL CVynTableWnd3_Adv3::OnSetCursor(CWnd*, UINT, UINT) {
    switch (m_nHitState) {
    case 3:
    case 4:
    case 10:
    case 11: ::SetCursor(m_hCursorSizeNS); break;
    case 14: ::SetCursor(m_hCursorSizeWE); break;
    default: ::SetCursor(m_hCursorArrow); break;
    }
    // TRUE ends the handling, so the window class's cursor is not put back over this one.
    return TRUE;
}

BOOL CVynTableWnd3_Adv3::OnEraseBkgnd(CDC* pDC) {
    // While a splitter is dragged the old image must not be copied over the feedback drawn
    // straight onto the window.
    if (m_nHitState == 3 || m_nHitState == 4) return FALSE;
    if (m_dcMemory.m_hDC) {
        CRect c;
        GetClientRect(&c);
        pDC->BitBlt(0, 0, c.Width(), c.Height(), &m_dcMemory, 0, 0, SRCCOPY);
    }
    return FALSE;
}

HBRUSH CVynTableWnd3_Adv3::OnCtlColor(CDC*, CWnd*, UINT) {
    return nullptr;
}

// pRect is the place proposed for this window in the move loop. The main window takes its top left
// corner and keeps its own size. Clearing the button flag keeps later mouse moves from counting as
// a splitter drag.
void CVynTableWnd3_Adv3::OnMoving(UINT, LPRECT pRect) {
    m_bButtonDown = FALSE;
    CWnd* main = MainWindow();
    if (!main) return;
    CRect r;
    main->GetWindowRect(&r);
    main->MoveWindow(pRect->left, pRect->top, r.Width(), r.Height());
}

void CVynTableWnd3_Adv3::DrawSplitterFeedback() {
    if (m_nHitState != 3 && m_nHitState != 4) return;
    CClientDC dc(this);
    if (m_nHitState == 3) {
        // The title bar is drawn again first, because the upper band is then painted over it.
        const CRect bar(m_rcPaneTitle[0]);
        m_barPaneTitle.DrawTiledBar(&dc, bar.left, bar.top, bar.Width(), bar.Height());
    }
    dc.FillRect(&m_rcSplitter[m_nHitState - 3], &m_brSeparator);
}

void CVynTableWnd3_Adv3::AfterColumnChange() {
    CRect c;
    GetClientRect(&c);
    // The layout also redraws the image, so it must come before the erase that copies it.
    LayoutTableWnd(0, 0, c.Width(), c.Height());
    Invalidate(TRUE);
    RedrawComponents();
}

BOOL CVynTableWnd3_Adv3::WidenRightColumn(short amount) {
    if (m_rcGame.right - m_rcGame.left < 500) return FALSE;
    CRect c;
    GetClientRect(&c);
    ChangeRightWidth(amount, c.Width());
    AfterColumnChange();
    return TRUE;
}

BOOL CVynTableWnd3_Adv3::NarrowRightColumn(short amount) {
    if (m_rcPane[0].right - m_rcPane[0].left < 250) return FALSE;
    CRect c;
    GetClientRect(&c);
    ChangeRightWidth(-amount, c.Width());
    AfterColumnChange();
    return TRUE;
}

void CVynTableWnd3_Adv3::CollapsePane(int pane) {
    if (pane != 0) return;
    if (CollapseFirstPane()) OnUpperSplitterMoved();
}

void CVynTableWnd3_Adv3::ExpandPane(int pane) {
    if (pane != 0) return;
    // A bit mask: opening the pane can move either boundary or both, and each moved one is
    // reported.
    const int moved = ExpandFirstPane();
    if (moved & kLowerMoved) OnLowerSplitterMoved();
    if (moved & kUpperMoved) OnUpperSplitterMoved();
}
