// CMainFrame: the client's one top-level window, without menu and system caption, covered by the table
// window. It keeps the table window the size of its client area, lets it draw the caption, limits how small
// the window gets, takes the invitation's consent and timer, and closes only under the exit rules.
#pragma once

#include "window/table_wnd.h"

#include <services/landlord_services.h>

#include <platform/mfc/wnd.h>

namespace MainFrameIds {
inline constexpr UINT kJoinTeamConsent = 0x4C8;
inline constexpr UINT_PTR kInvitationTimer = 220;
} // namespace MainFrameIds

class CMainFrame : public CFrameWnd {
public:
    explicit CMainFrame(LandlordServices& app);

    BOOL HasTable() const { return m_wndTable.m_hWnd != nullptr; }

    int m_bCreated = 0;
    CTableWnd m_wndTable;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* p) override;
    BOOL OnNcActivate(BOOL) override;
    void OnNcPaint() override;
    void OnSizing(UINT side, LPRECT r) override;
    void OnMoving(UINT side, LPRECT r) override;
    void OnNcLButtonDown(UINT hit, CPoint point) override;
    void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sys) override;
    void OnNcMouseMove(UINT hit, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) override { return nullptr; }
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    BOOL OnEraseBkgnd(CDC*) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawCaptionIfTable();

    LandlordServices& m_app;
};
