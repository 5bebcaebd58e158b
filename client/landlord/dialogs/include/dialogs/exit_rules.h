// Whether the client may close now, must refuse, or asks the user with the exit dialog. The rules read the
// play table's and the application's state through ExitDesk, which the main frame and the table window fill
// over their play table; the exit dialog works through the same seam.
#pragma once

#include <platform/mfc/ui.h>

// What the rules and the exit dialog read.
struct ExitState {
    BOOL bReview = FALSE;              // the client only replays a saved hand
    BOOL bStartFailed = FALSE;         // a component failed at start-up
    BOOL bClosing = FALSE;             // the play table is closing already
    BOOL bRetried = FALSE;             // its connection failed or was restarted
    BOOL bPlayer = TRUE;               // a seated player, not a watcher
    BOOL bGameStarted = FALSE;         // the game has started
    BOOL bMyCardsDealt = FALSE;        // the local player's cards are dealt
    BOOL bHandInProgress = FALSE;      // the landlord is decided and the hand is being played
    BOOL bForcedExitForbidden = FALSE; // the local player may not force an exit
    BOOL bMainWindowIsFrame = TRUE;    // the application's main window is the main frame
};

// The play table's and the main window's side of leaving.
class ExitDesk {
public:
    virtual ExitState GetExitState() = 0;
    virtual void SendExit(short flag) = 0;
    virtual void SendLeaveBeforeStart() = 0;
    virtual void RequestExitVote() = 0;
    virtual BOOL CanRequestExitVote() = 0;
    virtual void SetClosing() = 0; // the play table's m_bClosing = 1
    virtual void PlayWave(LPCSTR name) = 0;
    virtual CWnd* GetMainWindow() = 0;
    virtual HINSTANCE GetStyleDll() = 0; // the style library, null when none is loaded

protected:
    ~ExitDesk() = default;
};

// Who applies the rules: the application's exit (the table window's exit operation and the table control's
// Exit event) or the main frame's close handling, which also closes at once after a failed start.
enum class ExitCaller { kAppExit, kMainFrame };
enum class ExitDecision { kClose, kRefuse, kAsk };

ExitDecision DecideExit(const ExitState& s, ExitCaller caller);

// Applies the rules: plays the refusal's sound and notice, or shows the exit dialog modally. TRUE when the
// client is to close now; the caller then closes (the main frame) or posts WM_CLOSE to the main window.
BOOL RunExitRules(ExitDesk& desk, ExitCaller caller);
// The application's exit command: the rules, then WM_CLOSE to the main window when the client may go.
void RunAppExit(ExitDesk& desk);

inline constexpr char kForcedExitRefused[] = "对不起,你被管理员禁止退出　或　强退次数过多,不允许强退";
