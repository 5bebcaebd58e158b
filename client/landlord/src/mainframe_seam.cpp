// PLACEHOLDER main frame and window side of the launch object: an empty frame window that answers the
// invitation consent and the invitation timer, and records chat lines in the client's log. The main frame,
// table window, chat panel and invitation dialog replace all of this.
#include "mainframe_seam.h"

#include "app.h"
#include "client_log.h"
#include "platform/dialog.h"
#include "platform/user.h"

#include <cstdlib>

namespace {

class CPlaceholderMainFrame : public CFrameWnd {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kJoinTeamConsent) {
            theApp.FireAgreeOrNot(long(wParam));
            return 0;
        }
        if (message == WM_TIMER && wParam == kInvitationTimer) {
            theApp.m_bInvitationShown = 0;
            KillTimer(kInvitationTimer);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

CFrameWnd* CreateMainFrame() {
    auto* frame = new CPlaceholderMainFrame;
    if (!frame->Create(nullptr, "斗地主", WS_OVERLAPPEDWINDOW)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

bool IsMainFrame(CWnd* wnd) {
    return dynamic_cast<CPlaceholderMainFrame*>(wnd) != nullptr;
}

void ShowStartRefusal(const char* text) {
    MessageBox(nullptr, text, "斗地主", MB_OK | MB_ICONSTOP);
}

void ShowAdvertLine(const TextFormat& format, const char* link, const char* text) {
    ClientLog("advert line: color=%u face=%s link=%s text=%s", unsigned(format.m_crColor),
              format.m_szFaceName, link ? link : "(none)", text);
}

void ShowPlainLine(const TextFormat& format, const char* text) {
    ClientLog("plain line: color=%u style=%d,%d text=%s", unsigned(format.m_crColor), format.m_nStyle1,
              format.m_nStyle2, text);
}

void ShowInvitationDialog(const char* text, int timeout_ms, long joined_id) {
    ClientLog("invitation: %s (%d ms, id %ld)", text, timeout_ms, joined_id);
    // Without the dialog, the process tests accept at once in its stead.
    if (const char* v = std::getenv("ORVANE_TEST_ACCEPT_INVITATIONS"); v && *v == '1' && theApp.m_pMainWnd)
        theApp.m_pMainWnd->PostMessage(kJoinTeamConsent, WPARAM(joined_id), 0);
}

void DestroyInvitationDialog() {}

COLORREF TableWindowListColour() {
    return 0;
}
