// CTableWndT: the landlord table window. On the skinned table window it owns the game manager and through it
// creates every component in a fixed order, places them in the game area and the three panes of the right
// column, opens the page and help addresses, shows the settings dialog, reloads the skin after a style
// change and routes every event of the controls to the play table, the adapters or the application. A
// template over the game manager, whose play table may be the landlord's or a test's.
#pragma once

#include <dialogs/exit_rules.h>
#include <dialogs/set_dialog.h>
#include <framework/chat_message.h>
#include <framework/felt_desk_imp.h>
#include <framework/table_messages.h>
#include <framework/table_wnd.h>
#include <framework/timer_dialog.h>
#include <game/landlord_show_board_imp.h>
#include <playerlist/table_show_elements.h>
#include <services/landlord_services.h>

#include <platform/comutil.h>
#include <platform/process.h>
#include <platform/resource.h>

#include <outside/browser_iface.h>
#include <seating/roster_iface.h>
#include <showboard/showboard_iface.h>
#include <table/table_iface.h>
#include <talk/talk_iface.h>
#include <vynsock/net_iface.h>

#include <optional>
#include <type_traits>

namespace TableWndIds {
inline constexpr UINT kTableWnd = 33024;
inline constexpr UINT kRules = 32769;
inline constexpr UINT kTable = 32770;
inline constexpr UINT kPersonList = 32777;
inline constexpr UINT kChat = 32784;
inline constexpr UINT kBoard = 32785;
inline constexpr UINT kAdvert = 36872;
inline constexpr UINT_PTR kAdvertTimer = 230;
inline constexpr UINT kAdvertDelay = 5000;
inline constexpr LONG kNetConfigure = 60000;
// The style menu's commands.
inline constexpr UINT kCmdPlain = 32768, kCmdStyle1 = 32769, kCmdStyle2 = 32770, kCmdSound = 32771;
} // namespace TableWndIds

// A modal notice without buttons.
inline void ShowTableNotice(const char* text, int ms) {
    CTimerDialog notice;
    notice.SetText(text);
    notice.SetTimeout(ms);
    notice.HideButtons();
    notice.DoModal();
}

template <class Manager> class CTableWndT : public CVynTableWnd3_Adv4 {
protected:
    LandlordServices& m_app;

public:
    using Desk = std::remove_pointer_t<decltype(Manager::m_pFeltDesk)>;

    explicit CTableWndT(LandlordServices& app)
        : m_app(app), m_GameManager(app, LandlordBoardSources{[&app] { return app.GetStyleDll(); },
                                                              [this] { return m_crBoardBk; }}),
          m_exit(*this), m_settings(*this) {
        m_nRightWidth = app.Launch().m_bLargeLayout ? 310 : 250;
        m_strTitle = "澜星游戏－斗地主";
    }

    Manager m_GameManager;

    Desk* FeltDesk() const { return m_GameManager.m_pFeltDesk; }
    // The play table's ITable, null without a table control.
    plat::ComPtr<ITable> TableControl() const {
        plat::ComPtr<ITable> table;
        if (Desk* d = FeltDesk(); d && d->m_pTable) d->m_pTable->QueryInterface(ITable::iid, table.PutVoid());
        return table;
    }
    ExitDesk& GetExitDesk() { return m_exit; }
    // A dispatch of the play table for as long as it is held; none without a play table.
    std::optional<typename Desk::DispatchScope> DispatchOfDesk() const {
        if (Desk* d = FeltDesk()) return std::optional<typename Desk::DispatchScope>(std::in_place, *d);
        return std::nullopt;
    }

    // ---- Table-window operations ----------------------------------------------------------------------
    void CreateComponents() override {
        const TableLaunch& launch = m_app.Launch();
        Manager& m = m_GameManager;
        m.NewFeltDesk(launch.m_nSubType);
        m.SetGameTypes(launch.m_nServiceType, launch.m_nGameType, launch.m_nSubType);
        m.SetPlayerFlag(launch.m_bPlayer);
        m.SetReviewFlag(launch.m_bReview);
        m.SetDoubleStyleFlag(launch.m_nDoubleStyle);
        m.CreateNetworkControl(this, launch.m_nSeatNum);
        // Without the network control the play table can neither connect nor send.
        if (!launch.m_bReview && !m.m_pNetwork) m_app.MarkStartFailed();
        m_bBoardCreated = m.CreateShowBoard(this, this);
        if (!m_bBoardCreated) m_app.MarkStartFailed();
        m_bListCreated = m.CreatePersonList(this, this);
        if (m_bListCreated)
            m.m_pPersonList->FillPersonList();
        else
            m_app.MarkStartFailed();
        m_bChatCreated = m.CreateChat(this, this);
        if (!m_bChatCreated) m_app.MarkStartFailed();
        m_bDeskCreated = m.CreateFeltDesk(this, this);
        if (!m_bDeskCreated) m_app.MarkStartFailed();
        // The skins only of what exists: each adapter's skin talks to its control.
        if (m_bChatCreated) m.m_pChat->ApplySkin();
        if (m_bBoardCreated) m.m_pShowBoard->ApplySkin();
        if (m_bDeskCreated) FeltDesk()->ApplySkin();
        if (m_bListCreated) m.m_pPersonList->ApplySkin();
        if (IChatControl* chat = ChatControl()) chat->SetBkColor(ULONG(m_crChatBk));
        m_hTitleIcon = HICON(::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(102), IMAGE_ICON,
                                         ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0));
        CreateToolTips();
        SetTimer(TableWndIds::kAdvertTimer, TableWndIds::kAdvertDelay);
    }

    void ResetPaneHeights(int cy, short columnHeight) override {
        if (m_nPaneHeight[0] != 0 && cy == s_nLastHeight) {
            if (m_bPaneExpanded[1]) ShowPart(ListWnd());
            if (m_bPaneExpanded[2]) ShowPart(ChatWnd());
            if (m_bPaneExpanded[0]) ShowPart(BoardWnd());
            if (m_bListCreated) m_GameManager.m_pPersonList->RefreshList();
            return;
        }
        s_nLastHeight = cy;
        m_nPaneHeight[0] = int16_t(columnHeight / 2);
        m_nPaneHeight[1] = int16_t(columnHeight / 6);
        m_nPaneHeight[2] = int16_t(columnHeight * 2 / 6);
        for (BOOL& expanded : m_bPaneExpanded) expanded = TRUE;
        ShowPart(BoardWnd());
        ShowPart(ListWnd());
        ShowPart(ChatWnd());
    }

    void PlaceComponents() override {
        for (int pane = 0; pane < 3; ++pane) PlacePane(pane);
        const RECT& g = m_rcGame;
        if (m_bDeskCreated)
            m_GameManager.MoveFeltDesk(g.left + m_nGameInsetLeft, g.top + m_nGameInsetTop,
                                       g.right - m_nGameInsetRight - g.left - m_nGameInsetLeft,
                                       g.bottom - m_nGameInsetBottom - g.top - m_nGameInsetTop);
    }

    void RedrawComponents() override {
        for (CWnd* w : {ChatWnd(), TableWnd(), BoardWnd(), ListWnd()})
            if (w && w->m_hWnd) w->Invalidate(TRUE);
    }

    void OnUpperSplitterMoved() override {
        TogglePane(0, 40);
        TogglePane(1, 40);
        RedrawPaneTitles();
    }
    void OnLowerSplitterMoved() override {
        TogglePane(1, 40);
        TogglePane(2, 50);
        RedrawPaneTitles();
    }

    // The browser gets the address as its one argument, and only an http or https address.
    void OpenPageUrl() override { OpenAddress(m_app.Launch().m_strPageUrl); }
    void OpenHelpUrl() override { OpenAddress(m_app.Launch().m_strHelpUrl); }

    void ShowSetupDialog() override {
        CSetDialog dialog(m_app);
        if (FeltDesk()) dialog.SetFeltDesk(&m_settings);
        dialog.DoModal();
    }

    void OnExit() override { m_app.OnAppExit(); }

    CCaptionShowElements* GetCaptionElement() override { return &m_app.ShowElements().m_Caption; }

    // The old library goes only once the new one is in: sounds and pictures never point into a freed one.
    HINSTANCE ReloadSkinDll() override {
        HINSTANCE fresh = m_app.LoadStyleLibrary(m_app.GetStyle());
        if (!fresh) return nullptr;
        if (HINSTANCE old = m_app.GetStyleDll()) FreeLibrary(old);
        m_app.SetStyleDll(fresh);
        return fresh;
    }

    void ApplySkinToComponents(HINSTANCE hSkin) override {
        Manager& m = m_GameManager;
        // The table gets the new background before the old one is deleted.
        HBITMAP oldBk = g_hTableBk;
        g_hTableBk = hSkin ? LoadBitmap(hSkin, "TABLE_BK2") : nullptr;
        IShowBoard* board = m.m_pShowBoard->Control();
        Require(board, IShowBoard::iid);
        board->SetColor(LONG(m_crBoardBk), 0);
        board->InitScrollBar(LONG_PTR(hSkin), 0);
        IPersonListControl* list = m.m_pPersonList->Control();
        Require(list, IPersonListControl::iid);
        list->SetSkinModule(hSkin, 0);
        list->SetBkColor(m_crPersonListBk);
        plat::ComPtr<ITable> table = TableControl();
        Require(table.Get(), ITable::iid);
        table->SetJiaoBitmap(5, LONG_PTR(m_hJiaoBitmaps));
        table->SetListBitmap(LONG_PTR(m_hListBitmaps[0]), LONG_PTR(m_hListBitmaps[1]),
                             LONG_PTR(m_hListBitmaps[2]));
        table->SetBkColor(LONG(m_crFrameFill));
        table->SetBkBitmap(LONG_PTR(g_hTableBk));
        if (oldBk) DeleteObject(oldBk);
        IChatControl* chat = ChatControl();
        Require(chat, IChatControl::iid);
        chat->SetBkColor(ULONG(m_crChatBk));
        table->Update(-1);
        table->SetControlButtonVisible(m_bShowToolbar == 1 ? 0 : 1);
        RedrawComponents();
    }

    void DrawWindow(CDC* pDC) override {
        CVynTableWnd3_Adv4::DrawWindow(pDC);
        if (m_bShowToolbar == 1) DrawToolbarLabels(pDC);
    }
    void Repaint() override {
        if (!m_hWnd) return;
        CClientDC dc(this);
        DrawWindow(&dc);
    }

    void OnPrevRound() override { OnPreTrick(); }
    void OnNextRound() override { OnNextTrick(); }
    void OnSaveHand() override { OnSave(); }
    void OnAutoPlay() override {
        plat::ComPtr<ITable> table = TableControl();
        Require(table.Get(), ITable::iid);
        table->SetAutoSend(m_btnAutoPlay.GetToggleState() ? 1 : 0);
    }

    // ---- Network control ------------------------------------------------------------------------------
    void OnSockConnectResult(SHORT result) {
        Desk* d = FeltDesk();
        if (result == 1 && d) {
            IDispatch* net = d->m_pNetwork.Get();
            plat::DispatchMethod(net, NetControlDisp::Configure, TableWndIds::kNetConfigure);
            d->m_bHeaderPhase = 1; // the failure count starts again with the login reply, not here
            const TableLaunch& launch = m_app.Launch();
            PersonRecord* me = m_app.Me();
            EnterTableBody body;
            if (me) {
                body.m_nId = me->id;
                body.m_nDesk = d->GetServerDeskNo(me->deskno, me->seatno);
                body.m_nSeat = d->GetServerSeatNo(me->deskno, me->seatno);
                body.m_nWatchNo = me->watchno;
            }
            body.m_nServiceType = launch.m_nServiceType;
            body.m_nGameType = launch.m_nGameType;
            body.m_nSubType = launch.m_nSubType;
            MessageBuffer frame = PackEnterTable(body);
            plat::DispatchMethod<SHORT>(net, NetControlDisp::Send, LONG_PTR(frame.GetFrame()),
                                        SHORT(frame.GetFrameLength()), SHORT(0));
            plat::DispatchMethod<LONG>(net, NetControlDisp::Receive, LONG(vyn::kHeaderBytes));
            SetTimer(DeskTimers::kEntryWatchdog, DeskTimers::kEntryWatchdogPeriod);
        } else if (result == 0) {
            ShowTableNotice("游戏服务器连接失败", 2000);
        }
    }
    void OnSockDataArrived(VARIANT data, LONG length) {
        if (Desk* d = FeltDesk()) d->OnReceive(this, data, length);
    }

    // ---- Person list ------------------------------------------------------------------------------------
    void OnPersonMenu(PersonRecord* person) { m_GameManager.m_pPersonList->ShowPersonPopup(person); }
    void OnPersonIgnored(LONG) {}
    void OnPersonPicked(PersonRecord* person) {
        if (person) m_GameManager.m_pChat->PutInputText(person->nickname);
    }

    // ---- Chat -------------------------------------------------------------------------------------------
    void OnChatSubmit(LONG_PTR format, LONG value, LONG_PTR text) {
        auto* f = reinterpret_cast<TextFormat*>(format);
        auto* t = reinterpret_cast<const char*>(text);
        PersonRecord* me = m_app.Me();
        Desk* d = FeltDesk();
        if (me && me->IsChatForbidden()) {
            if (d) d->PlayWave("IDW_FAIL");
            ShowTableNotice("对不起，这段时间你被剥夺聊天的权利", 4000);
            return;
        }
        if (d && d->m_bGameStarted) {
            d->RestartKeepAlive();
            m_GameManager.m_pChat->SendChat(f, value, t);
        } else {
            m_GameManager.m_pChat->SendChatOnStart(f, value, t);
        }
    }
    void OnChatEvent2() { m_GameManager.m_pChat->OnChatControlEvent2(); }
    void OnChatEvent3() { m_GameManager.m_pChat->OnChatControlEvent3(); }
    void OnPhraseSubmit(LONG_PTR format, LONG value, LONG_PTR key) {
        m_GameManager.m_pChat->SendPhrase(reinterpret_cast<TextFormat*>(format), value,
                                          reinterpret_cast<const char*>(key));
    }
    void OnSaveLogRequest() { m_GameManager.m_pChat->SaveChatLog(); }

    // ---- Table control ----------------------------------------------------------------------------------
    void OnRequestSend(SHORT num, LONG_PTR cards) {
        if (Desk* d = FeltDesk()) d->OnRequestSend(num, reinterpret_cast<card*>(cards));
    }
    void OnTableTimeOut(SHORT loc) {
        if (Desk* d = FeltDesk()) d->OnTimeOut(loc);
    }
    void OnRequestDeal() {
        if (Desk* d = FeltDesk()) d->OnRequestDeal();
    }
    void OnTableAutoSend() {
        if (Desk* d = FeltDesk()) d->OnTimeOut(0);
    }
    void OnGuoPai() {
        if (Desk* d = FeltDesk()) d->SendPass();
    }
    void OnPreTrick() {
        Desk* d = FeltDesk();
        if (!d) return;
        if (g_bReview) {
            d->ReviewPrevTrick();
        } else if (d->m_nTrickNo > 1) {
            --d->m_nTrickNo;
            d->ShowTrick();
        }
    }
    void OnNextTrick() {
        Desk* d = FeltDesk();
        if (!d) return;
        if (g_bReview) {
            d->ReviewNextTrick();
        } else {
            ++d->m_nTrickNo;
            d->ShowTrick();
        }
    }
    void OnDeclare(SHORT score) {
        if (Desk* d = FeltDesk()) d->SendBid(score);
    }
    void OnSave() {
        if (Desk* d = FeltDesk()) d->SaveHand();
    }
    void OnPreNo() {
        if (Desk* d = FeltDesk(); d && g_bReview) d->ReviewStepBack();
    }
    void OnNextNo() {
        if (Desk* d = FeltDesk(); d && g_bReview) d->ReviewStep();
    }
    void OnTablePause() {
        if (Desk* d = FeltDesk()) d->OnPause();
    }
    void OnAutoReview() {
        if (Desk* d = FeltDesk(); d && g_bReview) {
            if constexpr (requires { d->AutoReviewStep(); }) d->AutoReviewStep();
        }
    }
    void OnExpose() {
        if (Desk* d = FeltDesk()) d->SendExpose();
    }
    void OnTableExit() { OnExit(); }
    void OnTableSetup() { ShowSetupDialog(); }

    // ---- Rules engine -----------------------------------------------------------------------------------
    void OnStartNewHand(SHORT firstloc) {
        if (Desk* d = FeltDesk()) d->StartTrick(firstloc);
    }
    void OnExitOneHand() {
        if (Desk* d = FeltDesk()) d->OnExitOneHand();
    }
    void OnStartNewTrick(SHORT loc) {
        if (Desk* d = FeltDesk()) d->RecordTrickStart(loc);
    }
    void OnExitOneTrick(SHORT, LONG, SHORT, LONG_PTR, SHORT) {
        if (Desk* d = FeltDesk()) d->OnExitOneTrick();
    }
    void OnLightSend(SHORT issend) {
        if (Desk* d = FeltDesk()) d->LightSendButton(issend);
    }
    void OnLightGuo(SHORT isguo) {
        if (Desk* d = FeltDesk()) d->LightPassButton(isguo);
    }
    void OnAutoGuoPai() { OnGuoPai(); }
    void OnAutoDeclare() { OnDeclare(0); }
    void OnCloseAutoSend() {
        plat::ComPtr<ITable> table = TableControl();
        Require(table.Get(), ITable::iid);
        table->SetAutoSend(0);
    }

    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        using W = CTableWndT;
        using namespace TableWndIds;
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

protected:
    // Every message and control event of this window runs as a dispatch of the play table: a close of the
    // main window asked for in a nested loop under it waits until it has returned.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        auto dispatch = DispatchOfDesk();
        return CVynTableWnd3_Adv4::WindowProc(message, wParam, lParam);
    }
    HRESULT OnEvent(UINT id, DISPID dispid, DISPPARAMS* params) override {
        auto dispatch = DispatchOfDesk();
        return CVynTableWnd3_Adv4::OnEvent(id, dispid, params);
    }

    void OnTimer(UINT_PTR id) override {
        if (id == TableWndIds::kAdvertTimer) {
            const TableLaunch& launch = m_app.Launch();
            CString address;
            address.Format("%s?type=%d&subtype=%d&roomid=%d", launch.m_strGameAdvUrl.GetString(),
                           launch.m_nGameType, launch.m_nSubType, launch.m_nRoomId);
            NavigateAdvert(address);
            KillTimer(TableWndIds::kAdvertTimer);
            return;
        }
        if (Desk* d = FeltDesk()) d->OnTimer(this, int(id));
    }

    BOOL OnCmdMsg(UINT nID, int nCode) override {
        using namespace TableWndIds;
        if (nCode == 0 && nID >= kCmdPlain && nID <= kCmdSound && FeltDesk()) {
            OnStyleCommand(nID);
            return TRUE;
        }
        return CVynTableWnd3_Adv4::OnCmdMsg(nID, nCode);
    }

private:
    // What the exit rules and the exit dialog read and do, over the play table.
    class DeskExit : public ExitDesk {
    public:
        explicit DeskExit(CTableWndT& wnd) : w(wnd) {}
        ExitState GetExitState() override {
            ExitState s;
            const TableLaunch& launch = w.m_app.Launch();
            s.bReview = launch.m_bReview;
            s.bStartFailed = w.m_app.StartFailed();
            s.bPlayer = launch.m_bPlayer;
            if (PersonRecord* me = w.m_app.Me()) s.bForcedExitForbidden = me->IsForcedExitForbidden();
            CWnd* main = AfxGetMainWnd();
            s.bMainWindowIsFrame = main && w.GetParent() && main->m_hWnd == w.GetParent()->m_hWnd;
            if (Desk* d = w.FeltDesk()) {
                s.bClosing = d->m_bClosing;
                s.bRetried = d->m_bRetried;
                s.bGameStarted = d->m_bGameStarted;
                s.bMyCardsDealt = d->m_bMyCardsDealt;
                s.bHandInProgress = d->m_bHandInProgress;
            }
            return s;
        }
        void SendExit(short flag) override {
            if (Desk* d = w.FeltDesk()) d->SendExit(flag);
        }
        void SendLeaveBeforeStart() override {
            if (Desk* d = w.FeltDesk()) d->SendLeaveBeforeStart();
        }
        void RequestExitVote() override {
            if (Desk* d = w.FeltDesk()) d->RequestExitVote();
        }
        BOOL CanRequestExitVote() override {
            Desk* d = w.FeltDesk();
            if (!d) return FALSE;
            if constexpr (requires { d->CanRequestExitVote(); })
                return d->CanRequestExitVote();
            else
                return d->m_bExitVoteAllowed && d->m_nExitRequests < 2;
        }
        void SetClosing() override {
            if (Desk* d = w.FeltDesk()) d->m_bClosing = 1;
        }
        void PlayWave(LPCSTR name) override {
            if (Desk* d = w.FeltDesk())
                d->PlayWave(name);
            else
                w.m_app.PlayWave(name);
        }
        CWnd* GetMainWindow() override { return AfxGetMainWnd(); }
        HINSTANCE GetStyleDll() override { return w.m_app.GetStyleDll(); }

    private:
        CTableWndT& w;
    };

    // The settings dialog's side of the play table: its sound flag and its parent, this window.
    class DeskSettings : public SettingsDesk {
    public:
        explicit DeskSettings(CTableWndT& wnd) : w(wnd) {}
        LONG GetSoundFlag() override { return w.FeltDesk() ? w.FeltDesk()->m_bSound : 1; }
        void SetSoundFlag(LONG sound) override {
            if (Desk* d = w.FeltDesk()) d->m_bSound = sound;
        }
        CWnd* GetParentWnd() override { return w.FeltDesk() ? w.FeltDesk()->m_pParentWnd : &w; }

    private:
        CTableWndT& w;
    };

    static void Require(void* itf, REFIID iid) {
        if (!itf) throw _com_error(E_POINTER, iid);
    }
    static void ShowPart(CWnd* w) {
        if (w && w->m_hWnd) w->ShowWindow(SW_SHOW);
    }
    static void OpenAddress(const CString& address) {
        if (!address.IsEmpty())
            ::ShellExecuteA(nullptr, "open", address.GetString(), nullptr, nullptr, SW_SHOWNORMAL);
    }

    CWnd* BoardWnd() const { return m_GameManager.m_pShowBoard->ControlWindow(); }
    CWnd* ListWnd() const { return &m_GameManager.m_pPersonList->ControlWindow(); }
    CWnd* ChatWnd() const { return m_GameManager.m_pChat->ControlWindow(); }
    CWnd* TableWnd() const { return FeltDesk() ? &FeltDesk()->m_wndTable : nullptr; }
    IChatControl* ChatControl() const { return m_GameManager.m_pChat->Control(); }

    void PlacePane(int pane) {
        const RECT& r = m_rcPane[pane];
        const int x = r.left + m_nPaneInsetLeft, y = r.top + m_nPaneTitleHeight;
        const int cx = r.right - m_nPaneInsetRight - r.left - m_nPaneInsetLeft;
        const int cy = r.bottom - r.top - m_nPaneTitleHeight;
        // A component that was not made is not placed.
        switch (pane) {
        case 0:
            if (m_bBoardCreated) m_GameManager.MoveShowBoard(x, y, cx, cy);
            break;
        case 1:
            if (m_bListCreated) m_GameManager.m_pPersonList->Move(x, y, cx, cy);
            break;
        default:
            if (m_bChatCreated) m_GameManager.MoveChat(x, y, cx, cy);
            break;
        }
    }
    // A pane of `limit` pixels or less hides its component; a taller one places and shows it.
    void TogglePane(int pane, int limit) {
        CWnd* w = pane == 0 ? BoardWnd() : pane == 1 ? ListWnd() : ChatWnd();
        if (m_rcPane[pane].bottom - m_rcPane[pane].top <= limit) {
            if (w && w->m_hWnd) w->ShowWindow(SW_HIDE);
            m_bPaneExpanded[pane] = FALSE;
            return;
        }
        PlacePane(pane);
        ShowPart(w);
        m_bPaneExpanded[pane] = TRUE;
        if (pane == 1 && m_bListCreated) m_GameManager.m_pPersonList->RefreshList();
        if (pane == 2 && w && w->m_hWnd) w->Invalidate(TRUE);
    }

    void NavigateAdvert(const CString& address) {
        IUnknown* control = m_wndAdvert.GetControlUnknown();
        if (!control) return;
        plat::ComPtr<IDispatch> browser;
        if (SUCCEEDED(control->QueryInterface(IID_IDispatch, browser.PutVoid())))
            plat::DispatchMethod(browser.Get(), BrowserDisp::Navigate, plat::Bstr(address.GetString()));
    }

    void OnStyleCommand(UINT id) {
        using namespace TableWndIds;
        Desk* d = FeltDesk();
        CMenu* styles = m_menu.GetSubMenu(0);
        if (id == kCmdSound) {
            const bool on = styles && (styles->GetMenuState(kCmdSound, MF_BYCOMMAND) & MF_CHECKED);
            d->SetSound(on ? 0 : 1);
            if (styles) styles->CheckMenuItem(kCmdSound, MF_BYCOMMAND | (on ? MF_UNCHECKED : MF_CHECKED));
            return;
        }
        if (styles && (styles->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)) return;
        for (UINT other : {kCmdPlain, kCmdStyle1, kCmdStyle2})
            if (styles)
                styles->CheckMenuItem(other, MF_BYCOMMAND | (other == id ? MF_CHECKED : MF_UNCHECKED));
        const size_t entry = id - kCmdStyle1;
        LONG style = 0;
        if (id != kCmdPlain && entry < d->m_vGdiObjects.size())
            style = LONG(LONG_PTR(d->m_vGdiObjects[entry]));
        d->SelectCardStyle(style);
    }

    DeskExit m_exit;
    DeskSettings m_settings;
    BOOL m_bBoardCreated = FALSE, m_bListCreated = FALSE, m_bChatCreated = FALSE, m_bDeskCreated = FALSE;
    inline static int s_nLastHeight = 0;
};
