// The client's main frame seen from the application: the table window over the landlord play table, the
// chat lines and the invitation dialog the launch object asks for.
#include "app/main_frame.h"

#include "app/app.h"
#include "client_log.h"

#include <framework/chat_imp.h>
#include <framework/exit_vote_dialog.h>
#include <window/main_frame.h>

#include <platform/mfc/doc.h>
#include <platform/user.h>

namespace {

CMainFrame* Frame() {
    return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

// The table window is a member of the frame, so this pointer is good only while the frame lives.
// Null comes back when there is no main window, when it is of another class, or when the frame has
// no table yet; the functions below then do nothing or return an empty value.
CTableWnd* Table() {
    CMainFrame* frame = Frame();
    return frame && frame->HasTable() ? &frame->m_wndTable : nullptr;
}

} // namespace

CVynTableWnd3_Adv4* MainTableWindow() {
    return Table();
}

CFrameWnd* NewMainFrame() {
    return new CMainFrame(theApp);
}

bool LoadMainFrame(CFrameWnd* frame) {
    return frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW);
}

const CRuntimeClass* MainFrameClass() {
    return RUNTIME_CLASS(CMainFrame);
}

ExitDesk* MainExitDesk() {
    CTableWnd* table = Table();
    return table ? &table->GetExitDesk() : nullptr;
}

bool IsMainFrame(CWnd* wnd) {
    return wnd && dynamic_cast<CMainFrame*>(wnd) != nullptr;
}

// The box has no owner window, because CStartGame::ShowWindow refuses before it creates the main
// frame.
void ShowStartRefusal(const char* text) {
    MessageBox(nullptr, text, "斗地主", MB_OK | MB_ICONSTOP);
}

void PlayNoticeSound(const char* name) {
    if (CTableWnd* table = Table(); table && table->FeltDesk()) table->FeltDesk()->PlayWave(name);
}

void ShowAdvertLine(const TextFormat& format, const char* link, const char* text) {
    ClientLog("advert line: color=%u face=%s link=%s text=%s", unsigned(format.m_crColor),
              format.m_szFaceName, link ? link : "(none)", text);
    // The chat call takes a plain pointer, so it gets a local copy and the caller's const format
    // stays as it was.
    TextFormat f = format;
    if (CTableWnd* table = Table()) table->m_GameManager.m_pChat->ShowAdvertLine(&f, link, text);
}

void ShowPlainLine(const TextFormat& format, const char* text) {
    ClientLog("plain line: color=%u style=%d,%d text=%s", unsigned(format.m_crColor), format.m_nStyle1,
              format.m_nStyle2, text);
    TextFormat f = format;
    if (CTableWnd* table = Table()) table->m_GameManager.m_pChat->ShowLine(&f, text);
}

// Without a table the answer is 0, which is black as a COLORREF.
COLORREF TableWindowListColour() {
    CTableWnd* table = Table();
    return table ? table->m_crPersonListBk : 0;
}
