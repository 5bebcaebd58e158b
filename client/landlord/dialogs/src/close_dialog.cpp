/*
 * Shows the exit dialog and turns its buttons into calls on the ExitDesk. Both exit buttons read a
 * fresh ExitState and try LeaveWithoutQuestion first; a timed question decides only when that
 * declines. Their handlers end in Finish, which posts WM_CLOSE if m_bCloseClient is set and then
 * ends the dialog as cancel. The result of DoModal therefore does not tell whether the client
 * closes: the caller has to read m_bCloseClient.
 */
#include "dialogs/close_dialog.h"

#include "skinned_dialog.h"

#include <framework/timer_dialog.h>
#include <platform/resource.h>

namespace {

constexpr DWORD kOwnerDrawn = BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP;
constexpr plat::DialogItem kCloseItems[] = {
    {"Button", "强制退出", int(IDC_FORCE_EXIT), kOwnerDrawn, 0, 21, 36, 41, 22},
    {"Button", "请求退出", int(IDC_REQUEST_EXIT), kOwnerDrawn, 0, 62, 36, 41, 22},
    {"Button", "取消", IDCANCEL, kOwnerDrawn, 0, 103, 36, 41, 22},
};
// A pop-up without caption: the background picture shapes it.
constexpr plat::DialogTemplate kCloseTemplate[] = {
    {int(IDD_GAME_CLOSE), WS_POPUP | DS_SETFONT, 0, 0, 0, 179, 88, nullptr, "Arial", 9, kCloseItems},
};
const plat::DialogTemplateRegistrar kRegistrar(nullptr, kCloseTemplate);

// Messages the skin elements send their owners; this dialog has nothing to redo.
constexpr UINT kSkinChanged = WM_USER + 106;

// Blocks in a nested modal loop until the user answers or the time runs out. The answer is taken
// from m_bOK after the window has gone, not from DoModal's result.
bool Ask(CWnd* parent, const char* text) {
    CTimerDialog question(parent);
    question.SetTimeout(8000);
    question.SetText(text);
    question.ShowButtons();
    question.DoModal();
    return question.m_bOK != 0;
}

} // namespace

CGameCloseDialog::CGameCloseDialog(ExitDesk& desk, CWnd* pParent)
    : CDialog(IDD_GAME_CLOSE, pParent), m_desk(desk) {}

BOOL CGameCloseDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    HINSTANCE style = m_desk.GetStyleDll();
    // The bitmaps come first: ShapeToBackground takes the window's size from m_bmpBk, and
    // DressButton hands the other two to the buttons by pointer.
    landlord::LoadStyleBitmap(m_bmpBk, style, "IDB_EXITDLGBK");
    landlord::LoadStyleBitmap(m_bmpButton, style, "IDB_CLOSE_BUTTON_BK");
    landlord::LoadStyleBitmap(m_bmpDisabled, style, "IDB_CLOSE_BUTTON_DISABLE_BK");
    landlord::ShapeToBackground(*this, m_rgn, m_bmpBk);
    landlord::DressButton(m_btnForce, *this, IDC_FORCE_EXIT, &m_bmpButton, &m_bmpDisabled);
    landlord::DressButton(m_btnRequest, *this, IDC_REQUEST_EXIT, &m_bmpButton, &m_bmpDisabled);
    landlord::DressButton(m_btnCancel, *this, IDCANCEL, &m_bmpButton, &m_bmpDisabled);
    // Asked once, here: the button does not follow later changes while the dialog stays open.
    m_btnRequest.EnableWindow(m_desk.CanRequestExitVote());
    return TRUE;
}

void CGameCloseDialog::OnCancel() {
    CDialog::OnCancel();
}

BOOL CGameCloseDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_FORCE_EXIT) {
        OnForceExit();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_REQUEST_EXIT) {
        OnRequestExit();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CGameCloseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSkinChanged) return 0;
    return CDialog::WindowProc(message, wParam, lParam);
}

// The order of the tests matters: the seat comes before the game's progress, so a watcher of a
// running hand leaves with SendExit(0) and is not asked. Review sends nothing and does not mark
// the play table as closing. On false nothing has been sent and m_bCloseClient is untouched, so
// the caller must set it.
bool CGameCloseDialog::LeaveWithoutQuestion(const ExitState& s) {
    if (s.bReview) {
        m_bCloseClient = 1;
        return true;
    }
    if (!s.bPlayer)
        m_desk.SendExit(0);
    else if (!s.bGameStarted)
        m_desk.SendLeaveBeforeStart();
    else if (!s.bMyCardsDealt)
        m_desk.SendExit(0);
    else
        return false;
    m_desk.SetClosing();
    m_bCloseClient = 1;
    return true;
}

void CGameCloseDialog::OnForceExit() {
    const ExitState s = m_desk.GetExitState();
    if (!LeaveWithoutQuestion(s)) {
        if (s.bHandInProgress) {
            // The server plays the hand on: nothing is sent.
            m_bCloseClient = Ask(this, kAskTrustee);
            if (m_bCloseClient) m_desk.SetClosing();
        } else if (Ask(this, kAskForcedExit)) {
            // Flag 1 goes only with an exit the user has confirmed here; the exits without a
            // question send 0.
            m_desk.SendExit(1);
            m_desk.SetClosing();
            m_bCloseClient = 1;
        } else {
            m_bCloseClient = 0;
        }
    }
    Finish();
}

void CGameCloseDialog::OnRequestExit() {
    const ExitState s = m_desk.GetExitState();
    if (!LeaveWithoutQuestion(s)) {
        // Agreeing to a vote only sends the request: the client stays open whatever the answer.
        m_bCloseClient = 0;
        if (Ask(this, kAskExitVote)) m_desk.RequestExitVote();
    }
    Finish();
}

void CGameCloseDialog::Finish() {
    // Posted, not sent, so that this handler gets to OnCancel before the main window acts on the
    // message.
    if (m_bCloseClient)
        if (CWnd* main = m_desk.GetMainWindow()) main->PostMessage(WM_CLOSE);
    OnCancel();
}

BOOL CGameCloseDialog::OnEraseBkgnd(CDC* pDC) {
    if (landlord::PaintBackground(*this, pDC, m_bmpBk, "关　闭")) return TRUE;
    return CDialog::OnEraseBkgnd(pDC);
}

void CGameCloseDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    if (landlord::InCloseBox(*this, point)) OnCancel();
    CDialog::OnLButtonDown(nFlags, point);
    landlord::DragByBody(*this, point);
}
