// The client's main frame and its window side: the table window over the landlord play table, the chat
// lines and the invitation dialog the launch object asks for, and the automatic hand of the demo.
#include "app/main_frame.h"

#include "app/app.h"
#include "client_log.h"

#include <desk/game_chat_imp.h>
#include <desk/landlord_felt_desk_imp.h>
#include <framework/exit_vote_dialog.h>
#include <playerlist/table_person_list_imp.h>
#include <window/game_managers.h>
#include <window/main_frame.h>

#include <platform/mfc/doc.h>
#include <platform/uitest_modal.h>
#include <platform/user.h>

#include <cstdlib>
#include <memory>
#include <string>

class CLandLordFeltDeskImp_3; // named by the game manager; the four-seat class serves three seats too

namespace {

void DemoHandEnded();

// The landlord play table; in the demo's automatic hand it also reports the hand's end.
class CClientFeltDesk : public CLandLordFeltDeskImp_4 {
public:
    using CLandLordFeltDeskImp_4::CLandLordFeltDeskImp_4;
    void OnScoreInfo(const char* body) override {
        CLandLordFeltDeskImp_4::OnScoreInfo(body);
        DemoHandEnded();
    }
};

using CLandlordGameManager = CGameManager<CLandLordFeltDeskImp_3, CClientFeltDesk, CLandLordShowBoardImp,
                                          CGameChatImp, CTablePersonListImp>;
using CTableWnd = CTableWndT<CLandlordGameManager>;
using CMainFrame = CMainFrameT<CTableWnd>;

CMainFrame* Frame() {
    return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

CTableWnd* Table() {
    CMainFrame* frame = Frame();
    return frame && frame->HasTable() ? &frame->m_wndTable : nullptr;
}

const char* DemoDir() {
    const char* dir = std::getenv("ORVANE_DEMO_DIR");
    return dir && *dir ? dir : nullptr;
}

// The hand is over: the window as the person sees it, the hand saved through the play table's own save (its
// file dialog and notice answered as a person would), then the client leaves, the play table closing.
void DemoHandEnded() {
    static bool done = false;
    CMainFrame* frame = Frame();
    CTableWnd* table = Table();
    if (!DemoDir() || done || !frame || !table || !table->FeltDesk()) return;
    done = true;
    const std::string dir = DemoDir();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const bool shot = plat::WriteWindowPng(frame->m_hWnd, dir + "/table.png");
    plat::test::ScriptModal(plat::test::AnswerFileDialog(dir + "/hand.lld"));
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    table->FeltDesk()->SaveHand();
    ClientLog("demo: hand over; screenshot %s, hand saved", shot ? "written" : "failed");
    table->FeltDesk()->m_bClosing = 1;
    frame->PostMessage(WM_CLOSE);
}

} // namespace

void StartDemoIfAsked() {
    CTableWnd* table = Table();
    if (!DemoDir() || !table) return;
    // The start button answers itself after a second, and the table plays each of my turns as it comes.
    if (plat::ComPtr<ITable> t = table->TableControl()) {
        t->SetStartTimerOut(1000);
        t->SetAutoSend(1);
    }
    ClientLog("demo: automatic play");
}

CVynTableWnd3_Adv4* MainTableWindow() {
    return Table();
}

ExitDesk* MainExitDesk() {
    CTableWnd* table = Table();
    return table ? &table->GetExitDesk() : nullptr;
}

CVynChatImp* MainChat() {
    CTableWnd* table = Table();
    return table ? table->m_GameManager.m_pChat : nullptr;
}

CFrameWnd* CreateMainFrame() {
    auto* frame = new CMainFrame(theApp);
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

const CRuntimeClass* MainFrameClass() {
    return RUNTIME_CLASS(CMainFrame);
}

bool IsMainFrame(CWnd* wnd) {
    return wnd && dynamic_cast<CMainFrame*>(wnd) != nullptr;
}

void ShowStartRefusal(const char* text) {
    MessageBox(nullptr, text, "斗地主", MB_OK | MB_ICONSTOP);
}

void PlayNoticeSound(const char* name) {
    if (CTableWnd* table = Table(); table && table->FeltDesk()) table->FeltDesk()->PlayWave(name);
}

void ShowAdvertLine(const TextFormat& format, const char* link, const char* text) {
    ClientLog("advert line: color=%u face=%s link=%s text=%s", unsigned(format.m_crColor),
              format.m_szFaceName, link ? link : "(none)", text);
    TextFormat f = format;
    if (CTableWnd* table = Table()) table->m_GameManager.m_pChat->ShowAdvertLine(&f, link, text);
}

void ShowPlainLine(const TextFormat& format, const char* text) {
    ClientLog("plain line: color=%u style=%d,%d text=%s", unsigned(format.m_crColor), format.m_nStyle1,
              format.m_nStyle2, text);
    TextFormat f = format;
    if (CTableWnd* table = Table()) table->m_GameManager.m_pChat->ShowLine(&f, text);
}

COLORREF TableWindowListColour() {
    CTableWnd* table = Table();
    return table ? table->m_crPersonListBk : 0;
}
