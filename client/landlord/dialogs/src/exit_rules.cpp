#include "dialogs/exit_rules.h"

#include "dialogs/close_dialog.h"

#include <framework/timer_dialog.h>

// The first match wins, so bClosing overrides a forbidden exit. A refusal applies only between
// hands: with bHandInProgress set, the same player gets the dialog.
ExitDecision DecideExit(const ExitState& s, ExitCaller caller) {
    if (caller == ExitCaller::kMainFrame && (s.bStartFailed || s.bReview)) return ExitDecision::kClose;
    if (s.bReview || s.bClosing || s.bRetried) return ExitDecision::kClose;
    if (!s.bHandInProgress && s.bMyCardsDealt && s.bPlayer && s.bForcedExitForbidden)
        return ExitDecision::kRefuse;
    return ExitDecision::kAsk;
}

BOOL RunExitRules(ExitDesk& desk, ExitCaller caller) {
    const ExitState s = desk.GetExitState();
    switch (DecideExit(s, caller)) {
    case ExitDecision::kClose: return TRUE;
    case ExitDecision::kRefuse:
        // The application shows the refusal only over the main frame; the frame always does.
        if (caller == ExitCaller::kMainFrame || s.bMainWindowIsFrame) {
            desk.PlayWave("IDW_FAIL");
            CTimerDialog notice;
            notice.SetText(kForcedExitRefused);
            notice.HideButtons();
            notice.DoModal();
        }
        return FALSE;
    case ExitDecision::kAsk: {
        CGameCloseDialog dialog(desk);
        dialog.DoModal();
        // Still 0 after a cancel, which keeps the client open.
        return dialog.m_bCloseClient;
    }
    }
    return FALSE;
}

void RunAppExit(ExitDesk& desk) {
    // The exit dialog may have closed the frame, and the desk with it: after the rules only the main window
    // is asked for.
    if (!RunExitRules(desk, ExitCaller::kAppExit)) return;
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) main->PostMessage(WM_CLOSE);
}
