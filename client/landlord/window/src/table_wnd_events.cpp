// The table window's event-sink map: where every event of the network, player-list, chat and table
// controls and the rules engine enters the client, and its timers and style commands.
#include "window/table_wnd.h"

#include <framework/chat_imp.h>
#include <framework/globals.h>
#include <framework/table_messages.h>
#include <framework/timer_dialog.h>

#include <platform/comdisp.h>

#include <outside/browser_iface.h>
#include <talk/talk_iface.h>
#include <vynsock/net_iface.h>

namespace {

// A modal notice without buttons.
void ShowTableNotice(const char* text, int ms) {
    // DoModal runs its own message loop until the time is up, so other events can reach the client
    // before this function returns.
    CTimerDialog notice;
    notice.SetText(text);
    notice.SetTimeout(ms);
    notice.HideButtons();
    notice.DoModal();
}

} // namespace

// ---- Network control ----

void CTableWnd::OnSockConnectResult(SHORT result) {
    // Result 1 with a desk logs in, and 0 shows a notice; any other value, or success without a
    // desk, does nothing. The login runs in a fixed order: configure the control, send the enter
    // message, ask for the reply's header, then start the watchdog.
    Desk* d = FeltDesk();
    if (result == 1 && d) {
        IDispatch* net = d->m_pNetwork.Get();
        plat::DispatchMethod(net, NetControlDisp::Configure, TableWndIds::kNetConfigure);
        d->m_bHeaderPhase = 1; // the failure count starts again with the login reply, not here
        const TableLaunch& launch = m_app.Launch();
        PersonRecord* me = m_app.Me();
        EnterTableBody body;
        // Without an own record, the person, desk, seat and watch numbers keep the defaults of
        // EnterTableBody.
        if (me) {
            body.m_nId = me->id;
            // Desk and seat are translated together from the client's numbering to the server's,
            // both from the same pair of local numbers.
            body.m_nDesk = d->GetServerDeskNo(me->deskno, me->seatno);
            body.m_nSeat = d->GetServerSeatNo(me->deskno, me->seatno);
            body.m_nWatchNo = me->watchno;
        }
        body.m_nServiceType = launch.m_nServiceType;
        body.m_nGameType = launch.m_nGameType;
        body.m_nSubType = launch.m_nSubType;
        // The frame's address goes to the control as an integer, so the buffer is a local that
        // lives until the call has returned.
        MessageBuffer frame = PackEnterTable(body);
        plat::DispatchMethod<SHORT>(net, NetControlDisp::Send, LONG_PTR(frame.GetFrame()),
                                    SHORT(frame.GetFrameLength()), SHORT(0));
        // Asks for exactly one header, which matches m_bHeaderPhase set above: the desk takes the
        // next data as a header, not as a body.
        plat::DispatchMethod<LONG>(net, NetControlDisp::Receive, LONG(vyn::kHeaderBytes));
        // The timer belongs to this window, so it comes back through CTableWnd::OnTimer, which
        // passes it to the desk.
        SetTimer(DeskTimers::kEntryWatchdog, DeskTimers::kEntryWatchdogPeriod);
    } else if (result == 0) {
        ShowTableNotice("游戏服务器连接失败", 2000);
    }
}

void CTableWnd::OnSockDataArrived(VARIANT data, LONG length) {
    if (Desk* d = FeltDesk()) d->OnReceive(this, data, length);
}

// ---- Person list ----

void CTableWnd::OnPersonMenu(PersonRecord* person) {
    m_GameManager.m_pPersonList->ShowPersonPopup(person);
}

void CTableWnd::OnPersonPicked(PersonRecord* person) {
    // Picking a person puts the nickname into the chat input; an event without a person is
    // ignored.
    if (person) m_GameManager.m_pChat->PutInputText(person->nickname);
}

// ---- Chat ----

void CTableWnd::OnChatSubmit(LONG_PTR format, LONG value, LONG_PTR text) {
    // The control passes its pointers as integers. They are cast back here and handed on within
    // the same event.
    auto* f = reinterpret_cast<TextFormat*>(format);
    auto* t = reinterpret_cast<const char*>(text);
    PersonRecord* me = m_app.Me();
    Desk* d = FeltDesk();
    // Checked before either way of sending, so a player barred from chat gets the sound and the
    // notice and nothing goes out. A missing own record does not count as barred.
    if (me && me->IsChatForbidden()) {
        if (d) d->PlayWave("IDW_FAIL");
        ShowTableNotice("对不起，这段时间你被剥夺聊天的权利", 4000);
        return;
    }
    // Chat takes one of two routes: SendChat once the game has started, with the keep-alive
    // restarted first, and SendChatOnStart before that or when there is no desk.
    if (d && d->m_bGameStarted) {
        d->RestartKeepAlive();
        m_GameManager.m_pChat->SendChat(f, value, t);
    } else {
        m_GameManager.m_pChat->SendChatOnStart(f, value, t);
    }
}

void CTableWnd::OnChatEvent2() {
    m_GameManager.m_pChat->OnChatControlEvent2();
}

void CTableWnd::OnChatEvent3() {
    m_GameManager.m_pChat->OnChatControlEvent3();
}

void CTableWnd::OnPhraseSubmit(LONG_PTR format, LONG value, LONG_PTR key) {
    m_GameManager.m_pChat->SendPhrase(reinterpret_cast<TextFormat*>(format), value,
                                      reinterpret_cast<const char*>(key));
}

void CTableWnd::OnSaveLogRequest() {
    m_GameManager.m_pChat->SaveChatLog();
}

// ---- Table control ----

void CTableWnd::OnRequestSend(SHORT num, LONG_PTR cards) {
    // The control hands over the address of its cards as an integer; it becomes a card pointer
    // again here, and num goes along with it.
    if (Desk* d = FeltDesk()) d->OnRequestSend(num, reinterpret_cast<card*>(cards));
}

void CTableWnd::OnTableTimeOut(SHORT loc) {
    if (Desk* d = FeltDesk()) d->OnTimeOut(loc);
}

void CTableWnd::OnRequestDeal() {
    if (Desk* d = FeltDesk()) d->OnRequestDeal();
}

void CTableWnd::OnTableAutoSend() {
    // An automatic send is treated as a time-out at location 0, so it takes the same path as
    // OnTableTimeOut with that location.
    if (Desk* d = FeltDesk()) d->OnTimeOut(0);
}

void CTableWnd::OnGuoPai() {
    if (Desk* d = FeltDesk()) d->SendPass();
}

// In a review the desk steps through the recorded game. Otherwise the trick number goes down by
// one and stops at 1: from 2 it shows trick 1, from 1 it does nothing.
void CTableWnd::OnPreTrick() {
    Desk* d = FeltDesk();
    if (!d) return;
    if (g_bReview) {
        d->ReviewPrevTrick();
    } else if (d->m_nTrickNo > 1) {
        --d->m_nTrickNo;
        d->ShowTrick();
    }
}

void CTableWnd::OnNextTrick() {
    Desk* d = FeltDesk();
    if (!d) return;
    if (g_bReview) {
        d->ReviewNextTrick();
    } else {
        ++d->m_nTrickNo;
        d->ShowTrick();
    }
}

void CTableWnd::OnDeclare(SHORT score) {
    if (Desk* d = FeltDesk()) d->SendBid(score);
}

void CTableWnd::OnSave() {
    if (Desk* d = FeltDesk()) d->SaveHand();
}

void CTableWnd::OnPreNo() {
    // Steps exist just in a review; during a live game the button has no effect.
    if (Desk* d = FeltDesk(); d && g_bReview) d->ReviewStepBack();
}

void CTableWnd::OnNextNo() {
    if (Desk* d = FeltDesk(); d && g_bReview) d->ReviewStep();
}

void CTableWnd::OnTablePause() {
    if (Desk* d = FeltDesk()) d->OnPause();
}

void CTableWnd::OnAutoReview() {
    if (Desk* d = FeltDesk(); d && g_bReview) d->AutoReviewStep();
}

void CTableWnd::OnExpose() {
    if (Desk* d = FeltDesk()) d->SendExpose();
}

// Copies the toggle button's state to the table control as 1 or 0. Without a table control it
// throws, unlike the handlers that quietly ignore a missing desk.
void CTableWnd::OnAutoPlay() {
    plat::ComPtr<ITable> table = TableControl();
    if (!table) throw _com_error(E_POINTER, ITable::iid);
    table->SetAutoSend(m_btnAutoPlay.GetToggleState() ? 1 : 0);
}

// ---- Rules engine ----

void CTableWnd::OnStartNewHand(SHORT firstloc) {
    // The rules engine's events go straight to the desk, which holds the state of the hand.
    // Without a desk they are dropped.
    if (Desk* d = FeltDesk()) d->StartTrick(firstloc);
}

void CTableWnd::OnExitOneHand() {
    if (Desk* d = FeltDesk()) d->OnExitOneHand();
}

void CTableWnd::OnStartNewTrick(SHORT loc) {
    if (Desk* d = FeltDesk()) d->RecordTrickStart(loc);
}

// The arguments are not used, but they stay in the signature, since the sink map's entry is built
// from the handler's type.
void CTableWnd::OnExitOneTrick(SHORT, LONG, SHORT, LONG_PTR, SHORT) {
    if (Desk* d = FeltDesk()) d->OnExitOneTrick();
}

void CTableWnd::OnLightSend(SHORT issend) {
    if (Desk* d = FeltDesk()) d->LightSendButton(issend);
}

void CTableWnd::OnLightGuo(SHORT isguo) {
    if (Desk* d = FeltDesk()) d->LightPassButton(isguo);
}

void CTableWnd::OnCloseAutoSend() {
    plat::ComPtr<ITable> table = TableControl();
    if (!table) throw _com_error(E_POINTER, ITable::iid);
    table->SetAutoSend(0);
}

// Matches a control's id and its event number to a handler: event 9 of kTable runs OnNextTrick,
// event 9 of another control does not. The numbers have gaps, such as 5 for kTable, so an entry's
// position in the array says nothing about its number.
std::span<const plat::EventSinkEntry> CTableWnd::GetEventSinkMap() const {
    using W = CTableWnd;
    using namespace TableWndIds;
    // Static, because the returned span points into the array and is used after this function has
    // ended.
    static constexpr plat::EventSinkEntry map[] = {
        plat::OnEvent<&W::OnSockConnectResult>(kNetControlId, 1),
        plat::OnEvent<&W::OnSockDataArrived>(kNetControlId, 2),
        plat::OnEvent<&W::OnPersonMenu>(kPersonList, 1),
        plat::OnEvent<&W::OnPersonIgnored>(kPersonList, 3),
        plat::OnEvent<&W::OnPersonPicked>(kPersonList, 4),
        plat::OnEvent<&W::OnChatSubmit>(kChat, 1),
        plat::OnEvent<&W::OnChatEvent2>(kChat, 2),
        plat::OnEvent<&W::OnChatEvent3>(kChat, 3),
        plat::OnEvent<&W::OnPhraseSubmit>(kChat, 4),
        plat::OnEvent<&W::OnSaveLogRequest>(kChat, 5),
        plat::OnEvent<&W::OnRequestSend>(kTable, 2),
        plat::OnEvent<&W::OnTableTimeOut>(kTable, 3),
        plat::OnEvent<&W::OnRequestDeal>(kTable, 4),
        plat::OnEvent<&W::OnTableAutoSend>(kTable, 6),
        plat::OnEvent<&W::OnGuoPai>(kTable, 7),
        plat::OnEvent<&W::OnPreTrick>(kTable, 8),
        plat::OnEvent<&W::OnNextTrick>(kTable, 9),
        plat::OnEvent<&W::OnDeclare>(kTable, 10),
        plat::OnEvent<&W::OnSave>(kTable, 11),
        plat::OnEvent<&W::OnPreNo>(kTable, 12),
        plat::OnEvent<&W::OnNextNo>(kTable, 13),
        plat::OnEvent<&W::OnTablePause>(kTable, 14),
        plat::OnEvent<&W::OnAutoReview>(kTable, 15),
        plat::OnEvent<&W::OnExpose>(kTable, 16),
        plat::OnEvent<&W::OnTableExit>(kTable, 17),
        plat::OnEvent<&W::OnTableSetup>(kTable, 18),
        plat::OnEvent<&W::OnStartNewHand>(kRules, 1),
        plat::OnEvent<&W::OnExitOneHand>(kRules, 2),
        plat::OnEvent<&W::OnStartNewTrick>(kRules, 3),
        plat::OnEvent<&W::OnExitOneTrick>(kRules, 4),
        plat::OnEvent<&W::OnLightSend>(kRules, 10),
        plat::OnEvent<&W::OnLightGuo>(kRules, 11),
        plat::OnEvent<&W::OnAutoGuoPai>(kRules, 14),
        plat::OnEvent<&W::OnAutoDeclare>(kRules, 15),
        plat::OnEvent<&W::OnCloseAutoSend>(kRules, 16),
    };
    return map;
}

// ---- Timers and the style commands ----

LRESULT CTableWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Marks the desk as in a dispatch for as long as the message is handled. CMainFrame::OnClose
    // sees the mark and holds the close, so the table is not freed under a running handler. The
    // guard also ends when a handler throws.
    auto dispatch = DispatchOfDesk();
    return CVynTableWnd3_Adv4::WindowProc(message, wParam, lParam);
}

HRESULT CTableWnd::OnEvent(UINT id, DISPID dispid, DISPPARAMS* params) {
    // Control events arrive as COM calls and need not pass through WindowProc, so they take a
    // guard of their own.
    auto dispatch = DispatchOfDesk();
    return CVynTableWnd3_Adv4::OnEvent(id, dispid, params);
}

void CTableWnd::OnTimer(UINT_PTR id) {
    if (id == TableWndIds::kAdvertTimer) {
        const TableLaunch& launch = m_app.Launch();
        CString address;
        // Type 3, subtype 1 and room 12 append "?type=3&subtype=1&roomid=12" to the advert
        // address.
        address.Format("%s?type=%d&subtype=%d&roomid=%d", launch.m_strGameAdvUrl.GetString(),
                       launch.m_nGameType, launch.m_nSubType, launch.m_nRoomId);
        NavigateAdvert(address);
        // Windows timers repeat, so this one is killed after its first tick and the page is loaded
        // once.
        KillTimer(TableWndIds::kAdvertTimer);
        return;
    }
    if (Desk* d = FeltDesk()) d->OnTimer(this, int(id));
}

BOOL CTableWnd::OnCmdMsg(UINT nID, int nCode) {
    using namespace TableWndIds;
    // Takes plain menu commands (code 0) from kCmdPlain to kCmdSound, so the style ids have to lie
    // between these two. The desk is tested here because OnStyleCommand uses it without a test of
    // its own.
    if (nCode == 0 && nID >= kCmdPlain && nID <= kCmdSound && FeltDesk()) {
        OnStyleCommand(nID);
        return TRUE;
    }
    return CVynTableWnd3_Adv4::OnCmdMsg(nID, nCode);
}

void CTableWnd::NavigateAdvert(const CString& address) {
    IUnknown* control = m_wndAdvert.GetControlUnknown();
    // With no advert control there is nothing to navigate, and the client goes on without the
    // page.
    if (!control) return;
    plat::ComPtr<IDispatch> browser;
    if (SUCCEEDED(control->QueryInterface(IID_IDispatch, browser.PutVoid())))
        plat::DispatchMethod(browser.Get(), BrowserDisp::Navigate, plat::Bstr(address.GetString()));
}

void CTableWnd::OnStyleCommand(UINT id) {
    using namespace TableWndIds;
    Desk* d = FeltDesk();
    CMenu* styles = m_menu.GetSubMenu(0);
    if (id == kCmdSound) {
        // The menu's check mark serves as the sound state: checked means on, and the command turns
        // it over. Without a menu it reads as off, so the command switches the sound on.
        const bool on = styles && (styles->GetMenuState(kCmdSound, MF_BYCOMMAND) & MF_CHECKED);
        d->SetSound(on ? 0 : 1);
        if (styles) styles->CheckMenuItem(kCmdSound, MF_BYCOMMAND | (on ? MF_UNCHECKED : MF_CHECKED));
        return;
    }
    // The style already checked is left alone, so the cards are not set a second time.
    if (styles && (styles->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)) return;
    // Clears the other two marks, so that the three styles behave like radio buttons.
    for (UINT other : {kCmdPlain, kCmdStyle1, kCmdStyle2})
        if (styles) styles->CheckMenuItem(other, MF_BYCOMMAND | (other == id ? MF_CHECKED : MF_UNCHECKED));
    // kCmdStyle1 gives entry 0. For an id below it the unsigned subtraction wraps to a huge
    // number, which the tests below turn away.
    const size_t entry = id - kCmdStyle1;
    LONG style = 0;
    // The plain style, and a style with no entry in the desk's list, leave 0 for SelectCardStyle.
    if (id != kCmdPlain && entry < d->m_vGdiObjects.size()) style = LONG(LONG_PTR(d->m_vGdiObjects[entry]));
    d->SelectCardStyle(style);
}
