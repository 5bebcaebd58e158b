// CMainFrameT: the client's one top-level window, without menu and system caption, covered by the table
// window. It keeps the table window the size of its client area, lets it draw the caption, limits how small
// the window gets, takes the invitation's consent and timer, and closes only under the exit rules.
#pragma once

#include "window/table_wnd.h"

#include <dialogs/exit_rules.h>

#include <algorithm>

namespace MainFrameIds {
inline constexpr UINT kJoinTeamConsent = 0x4C8;
inline constexpr UINT_PTR kInvitationTimer = 220;
} // namespace MainFrameIds

template <class TableWnd> class CMainFrameT : public CFrameWnd {
    LandlordServices& m_app;

public:
    explicit CMainFrameT(LandlordServices& app) : m_app(app), m_wndTable(app) {}

    BOOL HasTable() const { return m_wndTable.m_hWnd != nullptr; }

    int m_bCreated = 0;
    TableWnd m_wndTable;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style &= ~WS_CAPTION;
        return CFrameWnd::PreCreateWindow(cs);
    }

    int OnCreate(LPCREATESTRUCT cs) override {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        SetMenu(nullptr);
        // A table window that could not be made fails the start; the frame then closes at once.
        if (!m_wndTable.CreateTableWnd(TableWndIds::kTableWnd, this)) m_app.MarkStartFailed();
        if (HasTable()) m_wndTable.LoadSkin(m_app.GetStyleDll(), AfxGetInstanceHandle());
        m_bCreated = 1;
        return 0;
    }

    // The client area takes in the side borders and the top, as far as the window reaches.
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* p) override {
        const RECT window = p->rgrc[0];
        CFrameWnd::OnNcCalcSize(bCalcValidRects, p);
        RECT& c = p->rgrc[0];
        c.left = std::max(window.left, c.left - 2);
        c.right = std::min(window.right, c.right + 2);
        c.top = std::max(window.top, c.top - (::GetSystemMetrics(SM_CYCAPTION) + 2));
    }
    BOOL OnNcActivate(BOOL) override {
        if (HasTable()) m_wndTable.DrawCaption();
        return TRUE;
    }
    void OnNcPaint() override {
        CFrameWnd::OnNcPaint();
        if (HasTable()) m_wndTable.DrawCaption();
    }
    void OnSizing(UINT side, LPRECT r) override {
        CFrameWnd::OnSizing(side, r);
        if (HasTable()) m_wndTable.DrawCaption();
    }
    void OnMoving(UINT side, LPRECT r) override {
        CFrameWnd::OnMoving(side, r);
        if (HasTable()) m_wndTable.DrawCaption();
    }
    void OnNcLButtonDown(UINT hit, CPoint point) override {
        CFrameWnd::OnNcLButtonDown(hit, point);
        if (HasTable()) m_wndTable.DrawCaption();
    }
    void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sys) override {
        CFrameWnd::OnInitMenuPopup(menu, index, sys);
        if (HasTable()) m_wndTable.DrawCaption();
    }
    void OnNcMouseMove(UINT hit, CPoint point) override {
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
        case HTCLOSE:
            if (HasTable()) m_wndTable.DrawCaption();
            return;
        default: CFrameWnd::OnNcMouseMove(hit, point);
        }
    }
    // A press where the table window does not cover the frame drags the window.
    void OnLButtonDown(UINT flags, CPoint point) override {
        CFrameWnd::OnLButtonDown(flags, point);
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override {
        m_wndTable.m_bButtonDown = FALSE;
        CFrameWnd::OnActivate(state, other, minimized);
    }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) override { return nullptr; }
    void OnGetMinMaxInfo(MINMAXINFO* info) override {
        const bool large = m_app.Launch().m_bLargeLayout;
        info->ptMinTrackSize = {large ? 800 : 640, large ? 600 : 480};
        info->ptMaxPosition = {0, 0};
    }
    BOOL OnEraseBkgnd(CDC*) override {
        if (IsZoomed() && HasTable()) {
            CRect c;
            GetClientRect(&c);
            m_wndTable.SetWindowPos(nullptr, 0, 0, c.Width(), c.Height(), SWP_NOZORDER);
        }
        return TRUE;
    }
    void OnSize(UINT type, int cx, int cy) override {
        CFrameWnd::OnSize(type, cx, cy);
        if (!m_bCreated || type == SIZE_MINIMIZED) return;
        if (type != SIZE_MAXIMIZED) {
            WINDOWPLACEMENT wp{};
            wp.length = sizeof wp;
            GetWindowPlacement(&wp);
            RECT& n = wp.rcNormalPosition;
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
    void OnTimer(UINT_PTR id) override {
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
    void OnClose() override {
        if (auto* desk = m_wndTable.FeltDesk(); desk && desk->InDispatch()) {
            desk->HoldClose();
            return;
        }
        BOOL close;
        {
            auto dispatch = m_wndTable.DispatchOfDesk();
            close = RunExitRules(m_wndTable.GetExitDesk(), ExitCaller::kMainFrame);
        }
        if (close) CFrameWnd::OnClose();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == MainFrameIds::kJoinTeamConsent) {
            m_app.FireAgreeOrNot(long(wParam));
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};
