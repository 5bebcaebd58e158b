/*
 * Runs the client's outer window, which holds the table window as its child and keeps it as large
 * as its own client area. The frame has no system title bar, so after non-client messages it has
 * the child draw the caption. OnCreate sets m_bCreated last, and until then OnSize does no layout.
 * Timers, the close and one private message pass on to the play table, the exit rules or the
 * application.
 */
#include "window/main_frame.h"

#include <dialogs/exit_rules.h>

#include <algorithm>

CMainFrame::CMainFrame(LandlordServices& app) : m_wndTable(app), m_app(app) {}

void CMainFrame::DrawCaptionIfTable() {
    if (HasTable()) m_wndTable.DrawCaption();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // Without WS_CAPTION Windows draws no title bar of its own over the one the table window
    // paints.
    cs.style &= ~WS_CAPTION;
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    SetMenu(nullptr);
    // A table window that could not be made fails the start; the frame then closes at once.
    if (!m_wndTable.CreateTableWnd(TableWndIds::kTableWnd, this)) m_app.MarkStartFailed();
    if (HasTable()) m_wndTable.LoadSkin(m_app.GetStyleDll(), AfxGetInstanceHandle());
    // Set last, so sizes that arrive during creation do not lay out a table window whose skin is
    // not loaded yet.
    m_bCreated = 1;
    return 0;
}

// The client area takes in the side borders and the top, as far as the window reaches.
void CMainFrame::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* p) {
    // Kept before the base call, which replaces rgrc[0] with the client rectangle.
    const RECT window = p->rgrc[0];
    CFrameWnd::OnNcCalcSize(bCalcValidRects, p);
    RECT& c = p->rgrc[0];
    // With a window left of 100, a base client left of 104 becomes 102, while 101 would give 99
    // and is held at 100.
    c.left = std::max(window.left, c.left - 2);
    c.right = std::min(window.right, c.right + 2);
    c.top = std::max(window.top, c.top - (::GetSystemMetrics(SM_CYCAPTION) + 2));
}

// The base is not called, so the system's own title drawing is skipped; TRUE lets the change of
// activation go on.
BOOL CMainFrame::OnNcActivate(BOOL) {
    DrawCaptionIfTable();
    return TRUE;
}

void CMainFrame::OnNcPaint() {
    CFrameWnd::OnNcPaint();
    DrawCaptionIfTable();
}

void CMainFrame::OnSizing(UINT side, LPRECT r) {
    CFrameWnd::OnSizing(side, r);
    DrawCaptionIfTable();
}

void CMainFrame::OnMoving(UINT side, LPRECT r) {
    CFrameWnd::OnMoving(side, r);
    DrawCaptionIfTable();
}

void CMainFrame::OnNcLButtonDown(UINT hit, CPoint point) {
    CFrameWnd::OnNcLButtonDown(hit, point);
    DrawCaptionIfTable();
}

void CMainFrame::OnInitMenuPopup(CMenu* menu, UINT index, BOOL sys) {
    CFrameWnd::OnInitMenuPopup(menu, index, sys);
    DrawCaptionIfTable();
}

void CMainFrame::OnNcMouseMove(UINT hit, CPoint point) {
    switch (hit) {
    case HTCAPTION:
    case HTSYSMENU:
    case HTSIZE:
    case HTMENU:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
    case HTBORDER:
    case HTCLOSE: DrawCaptionIfTable(); return;
    default: CFrameWnd::OnNcMouseMove(hit, point);
    }
}

// A press where the table window does not cover the frame drags the window.
void CMainFrame::OnLButtonDown(UINT flags, CPoint point) {
    CFrameWnd::OnLButtonDown(flags, point);
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CMainFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    // Runs on gaining and losing activation, so a press whose release went to another window does
    // not stay marked as held.
    m_wndTable.m_bButtonDown = FALSE;
    CFrameWnd::OnActivate(state, other, minimized);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    const bool large = m_app.Launch().m_bLargeLayout;
    info->ptMinTrackSize = {large ? 800 : 640, large ? 600 : 480};
    info->ptMaxPosition = {0, 0};
}

// TRUE tells Windows the background is done, which avoids a flash of the class brush before the
// table window paints.
BOOL CMainFrame::OnEraseBkgnd(CDC*) {
    if (IsZoomed() && HasTable()) {
        CRect c;
        GetClientRect(&c);
        m_wndTable.SetWindowPos(nullptr, 0, 0, c.Width(), c.Height(), SWP_NOZORDER);
    }
    return TRUE;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    // A minimised frame reports a size of 0 by 0, which would collapse the table's layout.
    if (!m_bCreated || type == SIZE_MINIMIZED) return;
    if (type != SIZE_MAXIMIZED) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(&wp);
        RECT& n = wp.rcNormalPosition;
        // Shifts the restored position to 10,10 and keeps its size: left 200, top 150 is offset by
        // -190, -140. The test also ends any nested OnSize, which finds the position already set.
        if (n.left != 10 || n.top != 10) {
            ::OffsetRect(&n, 10 - n.left, 10 - n.top);
            SetWindowPlacement(&wp);
        }
    }
    if (!HasTable()) return;
    m_wndTable.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER);
    m_wndTable.LayoutTableWnd(0, 0, cx, cy);
    m_wndTable.Repaint();
}

void CMainFrame::OnTimer(UINT_PTR id) {
    // Killing the timer makes the invitation end once; other ids go to the play table, if there is
    // one.
    if (id == MainFrameIds::kInvitationTimer) {
        m_app.InvitationTimerEnded();
        KillTimer(MainFrameIds::kInvitationTimer);
    } else if (auto* desk = m_wndTable.FeltDesk()) {
        desk->OnTimer(this, int(id));
    }
    CFrameWnd::OnTimer(id);
}

// Not under a handler of the play table (one in a nested loop would return into a freed table): the close
// waits until the handler has returned. The exit question runs as a dispatch itself, for the same reason.
void CMainFrame::OnClose() {
    if (auto* desk = m_wndTable.FeltDesk(); desk && desk->InDispatch()) {
        desk->HoldClose();
        return;
    }
    BOOL close;
    {
        // The guard ends with this block, before the base close destroys the windows. A second
        // WM_CLOSE while the question is open finds the desk in a dispatch and is held.
        auto dispatch = m_wndTable.DispatchOfDesk();
        close = RunExitRules(m_wndTable.GetExitDesk(), ExitCaller::kMainFrame);
    }
    if (close) CFrameWnd::OnClose();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MainFrameIds::kJoinTeamConsent) {
        m_app.FireAgreeOrNot(long(wParam));
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
