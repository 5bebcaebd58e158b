// The exit dialog: a forced exit, a request to the other players to let me leave (an exit vote), or
// cancel. What each means follows the play table's state; m_bCloseClient tells the caller to close.
#pragma once

#include "dialogs/exit_rules.h"

#include <framework/game_button.h>
#include <platform/mfc/ui.h>

inline constexpr UINT IDD_GAME_CLOSE = 159;
inline constexpr UINT IDC_FORCE_EXIT = 160;
inline constexpr UINT IDC_REQUEST_EXIT = 161;

class CGameCloseDialog : public CDialog {
public:
    explicit CGameCloseDialog(ExitDesk& desk, CWnd* pParent = nullptr);

    int m_bCloseClient = 0;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnForceExit();
    void OnRequestExit();

private:
    // Review, a watcher, a game not started or my cards not dealt: leaving needs no question.
    bool LeaveWithoutQuestion(const ExitState& s);
    // Posts WM_CLOSE to the main window when the client is to close, then closes as cancel.
    void Finish();

    ExitDesk& m_desk;
    CGameButton m_btnForce;
    CGameButton m_btnRequest;
    CGameButton m_btnCancel;
    CRgn m_rgn;
    CBitmap m_bmpBk;
    CBitmap m_bmpButton;
    CBitmap m_bmpDisabled;
};

// The questions of the exit dialog, 8000 ms, the time-out counting as cancel.
inline constexpr char kAskTrustee[] = "将进入服务器托管状态，同意吗";
inline constexpr char kAskForcedExit[] = "你想招惹众怒吗？";
inline constexpr char kAskExitVote[] = "你想当逃兵吗？";
