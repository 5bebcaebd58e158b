// A headless landlord client as the table window would host it: the application's services, a host window
// whose event-sink map routes the network control's, the table control's and the rules engine's events to
// the play table as the table window does, the game manager's network control and pictures, the score
// board, the chat adapter and the play table, connected to a game server on loopback. No test framework:
// the benchmarks use it too. The controls must be registered in the process's registry first.
#pragma once

#include "desk/game_chat_imp.h"
#include "desk/landlord_felt_desk_imp.h"

#include "playerlist/table_show_elements.h"
#include "services_stub.h"

#include <framework/connection_settings.h>
#include <framework/game_manager.h>
#include <framework/person_store.h>
#include <platform/comdisp.h>
#include <platform/loop.h>
#include <platform/mfc/ctlhost.h>
#include <platform/resource.h>
#include <table/table_iface.h>
#include <vynsock/net_iface.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace landlord::host {

// The application object as the play table, the chat adapter and the board ask it.
struct HostServices : landlordtest::ServicesStub {
    BOOL review = FALSE;

    HostServices() { tableAdv = "http://127.0.0.1/advert"; }
    BOOL IsReview() override { return review; }
    PersonRecord* FindPersonAtDesk(short, short seat, short status) override {
        return persons.FindBySeat(seat, status); // one desk, no double style
    }
};

// The table window's part: connecting, and every control event to the play table.
class HostWnd : public CWnd {
public:
    // Not owned. LandlordHost sets it before the table creates its controls and clears it before
    // the table is destroyed, so every handler checks it first.
    CLandLordFeltDeskImp_4* desk = nullptr;
    // One entry per connect result, so a client that connected, dropped and connected again holds
    // {1, 1}.
    std::vector<SHORT> connectResults;
    // Counts arrivals even without a desk; a test notes the number and pumps messages until it
    // changes.
    int deliveries = 0;

    void OnTimer(UINT_PTR id) override {
        if (desk) desk->OnTimer(this, int(id));
    }
    // What the components leave uncovered, as a table window shows its frame there.
    BOOL OnEraseBkgnd(CDC* dc) override {
        RECT r{};
        ::GetClientRect(m_hWnd, &r);
        ::FillRect(dc->m_hDC, &r, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
        return TRUE;
    }
    // Connected: the entry message and the first header, as the table window does on every connect.
    void OnConnectResult(SHORT result) {
        connectResults.push_back(result);
        if (result == 1 && desk) {
            plat::DispatchMethod(desk->m_pNetwork.Get(), NetControlDisp::Configure, LONG(60000));
            desk->m_bHeaderPhase = 1;
            PersonRecord* me = desk->GetMe();
            MessageBuffer entry = PackEnterTable({me->id, desk->GetServerDeskNo(me->deskno, me->seatno),
                                                  desk->GetServerSeatNo(me->deskno, me->seatno), me->watchno,
                                                  g_nServiceType, g_nGameType, g_nSubType});
            plat::DispatchMethod<SHORT>(desk->m_pNetwork.Get(), NetControlDisp::Send,
                                        reinterpret_cast<LONG_PTR>(entry.GetFrame()),
                                        SHORT(entry.GetFrameLength()), SHORT(0));
            plat::DispatchMethod<LONG>(desk->m_pNetwork.Get(), NetControlDisp::Receive, LONG(32));
            SetTimer(DeskTimers::kEntryWatchdog, DeskTimers::kEntryWatchdogPeriod);
        }
        Wake();
    }
    void OnDataArrived(VARIANT data, LONG length) {
        ++deliveries;
        if (desk) desk->OnReceive(this, data, length);
        Wake();
    }
    void OnRequestSend(SHORT num, LONG_PTR cards) {
        if (desk) desk->OnRequestSend(num, reinterpret_cast<card*>(cards));
    }
    void OnTimeOut(SHORT loc) {
        if (desk) desk->OnTimeOut(loc);
    }
    void OnRequestDeal() {
        if (desk) desk->OnRequestDeal();
    }
    void OnAutoSend() { OnTimeOut(0); }
    void OnGuoPai() {
        if (desk) desk->SendPass();
    }
    void OnDeclare(SHORT score) {
        if (desk) desk->SendBid(score);
    }
    void OnSave() {
        if (desk) desk->SaveHand();
    }
    // The review buttons, and the trick buttons outside review.
    void OnPreNo() {
        if (desk && g_bReview) desk->ReviewStepBack();
    }
    void OnNextNo() {
        if (desk && g_bReview) desk->ReviewStep();
    }
    void OnAutoReview() {
        if (desk && g_bReview) desk->AutoReviewStep();
    }
    void OnPreTrick() {
        if (!desk) return;
        if (g_bReview) {
            desk->ReviewPrevTrick();
        } else if (desk->m_nTrickNo > 1) {
            --desk->m_nTrickNo;
            desk->ShowTrick();
        }
    }
    void OnNextTrick() {
        if (!desk) return;
        if (g_bReview) {
            desk->ReviewNextTrick();
        } else {
            ++desk->m_nTrickNo;
            desk->ShowTrick();
        }
    }
    void OnExpose() {
        if (desk) desk->SendExpose();
    }
    void OnStartNewHand(SHORT loc) {
        if (desk) desk->StartTrick(loc);
    }
    void OnStartNewTrick(SHORT loc) {
        if (desk) desk->RecordTrickStart(loc);
    }
    void OnLightSend(SHORT on) {
        if (desk) desk->LightSendButton(on);
    }
    void OnLightGuo(SHORT on) {
        if (desk) desk->LightPassButton(on);
    }
    void OnAutoDeclare() { OnDeclare(0); }
    void OnCloseAutoSend() {
        if (desk) desk->m_pITable.Call(&ITable::SetAutoSend, SHORT(0));
    }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        constexpr UINT net = 20481, table = LandlordDeskIds::kTable, rules = LandlordDeskIds::kArithmetic;
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&HostWnd::OnConnectResult>(net, 1),
            plat::OnEvent<&HostWnd::OnDataArrived>(net, 2),
            plat::OnEvent<&HostWnd::OnRequestSend>(table, TableEventDisp::RequestSend),
            plat::OnEvent<&HostWnd::OnTimeOut>(table, TableEventDisp::TimeOut),
            plat::OnEvent<&HostWnd::OnRequestDeal>(table, TableEventDisp::RequestDeal),
            plat::OnEvent<&HostWnd::OnAutoSend>(table, TableEventDisp::AutoSend),
            plat::OnEvent<&HostWnd::OnGuoPai>(table, TableEventDisp::GuoPai),
            plat::OnEvent<&HostWnd::OnDeclare>(table, TableEventDisp::Declare),
            plat::OnEvent<&HostWnd::OnSave>(table, TableEventDisp::Save),
            plat::OnEvent<&HostWnd::OnPreNo>(table, TableEventDisp::PreNo),
            plat::OnEvent<&HostWnd::OnNextNo>(table, TableEventDisp::NextNo),
            plat::OnEvent<&HostWnd::OnAutoReview>(table, TableEventDisp::AutoReview),
            plat::OnEvent<&HostWnd::OnPreTrick>(table, TableEventDisp::PreTrick),
            plat::OnEvent<&HostWnd::OnNextTrick>(table, TableEventDisp::NextTrick),
            plat::OnEvent<&HostWnd::OnExpose>(table, TableEventDisp::Expose),
            plat::OnEvent<&HostWnd::OnStartNewHand>(rules, ArithmeticEvent::StartNewHand),
            plat::OnEvent<&HostWnd::OnStartNewTrick>(rules, ArithmeticEvent::StartNewTrick),
            plat::OnEvent<&HostWnd::OnLightSend>(rules, ArithmeticEvent::LightSend),
            plat::OnEvent<&HostWnd::OnLightGuo>(rules, ArithmeticEvent::LightGuo),
            plat::OnEvent<&HostWnd::OnGuoPai>(rules, ArithmeticEvent::AutoGuoPai),
            plat::OnEvent<&HostWnd::OnAutoDeclare>(rules, ArithmeticEvent::AutoDeclare),
            plat::OnEvent<&HostWnd::OnCloseAutoSend>(rules, ArithmeticEvent::CloseAutoSend),
        };
        return map;
    }

private:
    // Each event wakes a loop that looks at its condition after messages only.
    static void Wake() { PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0); }
};

// The game manager reduced to the network control and the shared pictures of the style library.
class HostManager : public CVynPokeGameManager {
public:
    // Borrowed from LandlordHost, which frees the library after this manager is gone; it must be
    // set before the pictures are loaded.
    HMODULE pack = nullptr;
    void LoadCardBitmaps() override {
        g_hCardsLarge = LoadBitmap(pack, "CARDS_LARGE");
        g_hCardsBack = LoadBitmap(pack, "CARDS_BACK");
        g_hCardsSmall = LoadBitmap(pack, "CARDS_SMALL");
        g_hTableBk = LoadBitmap(pack, "TABLE_BK2");
    }
    // LandlordHost creates and places the board, chat and play table itself, so the manager's own
    // steps do nothing and the creating ones report success.
    void StartComponents() override {}
    void ReapplyChatSkin() override {}
    BOOL CreateShowBoard(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateExtraComponent(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateChat(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateFeltDesk(CWnd*, CWnd*) override { return TRUE; }
    void MoveExtraComponent(int, int, int, int) override {}
    void MoveShowBoard(int, int, int, int) override {}
    void MoveFeltDesk(int, int, int, int) override {}
    void MoveChat(int, int, int, int) override {}
    // The picture handles are globals shared by the process. Each is set to null as it is deleted,
    // so a later manager cannot delete a stale one.
    ~HostManager() override {
        for (HBITMAP* b : {&g_hCardsLarge, &g_hCardsBack, &g_hCardsSmall, &g_hTableBk})
            if (*b) DeleteObject(std::exchange(*b, nullptr));
    }
};

// Who the local client is.
struct Seat {
    DWORD id = 4711;
    short desk = 1;
    short seat = 0;
    short watchno = -1; // a watcher's number, -1 for a player
    short seats = 4;
};

// One client: Open creates every component and connects (or, in review mode, loads the hand file).
// A play table that counts the scores it took (hands seen to their end).
class ScoreCountingDesk : public CLandLordFeltDeskImp_4 {
public:
    using CLandLordFeltDeskImp_4::CLandLordFeltDeskImp_4;
    int scores = 0;
    void OnScoreInfo(const char* body) override {
        CLandLordFeltDeskImp_4::OnScoreInfo(body);
        ++scores;
    }
};

class LandlordHost {
public:
    // Declared first and so destroyed last, as the components below reach it through the global
    // services pointer.
    HostServices services;
    HostWnd wnd;
    std::unique_ptr<HostManager> manager;
    std::unique_ptr<CLandLordShowBoardImp> board;
    std::unique_ptr<CGameChatImp> chat;
    std::unique_ptr<CLandLordFeltDeskImp_4> desk;

    // The play table to create; a test may count what it handles.
    std::function<std::unique_ptr<CLandLordFeltDeskImp_4>(LandlordServices&)> makeDesk =
        [](LandlordServices& s) { return std::make_unique<CLandLordFeltDeskImp_4>(s); };

    LandlordHost() = default;
    ~LandlordHost() { Close(); }
    LandlordHost(const LandlordHost&) = delete;
    LandlordHost& operator=(const LandlordHost&) = delete;

    // pack: the style library's pack path ("...\\landres01.dll").
    // connect false: nothing is connected (a test hands the play table a network of its own).
    bool Open(const char* pack, const Seat& who, int port, bool withChat = true, bool connect = true) {
        services.style = LoadLibrary(pack);
        if (!services.style) return false;
        if (!wnd.CreateEx(0, nullptr, "table window", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000,
                          700, nullptr, nullptr))
            return false;
        const bool player = who.watchno == -1;
        manager = std::make_unique<HostManager>();
        manager->pack = services.style;
        manager->SetPlayerFlag(player ? 1 : 0);
        manager->SetReviewFlag(services.review ? 1 : 0);
        manager->SetDoubleStyleFlag(0);
        manager->SetGameTypes(1, 2, 0);
        manager->CreateNetworkControl(&wnd, who.seats);
        PersonRecord me;
        me.id = who.id;
        std::snprintf(me.username, sizeof me.username, "user%u", unsigned(who.id));
        std::snprintf(me.nickname, sizeof me.nickname, "p%u", unsigned(who.id));
        me.deskno = who.desk;
        me.seatno = who.seat;
        me.watchno = who.watchno;
        me.status = player ? 4 : 5;
        services.persons.Add(me);
        services.myId = who.id;
        services.connection.m_strServerAddress = "127.0.0.1";
        services.connection.m_nServerPort = port;

        board = std::make_unique<CLandLordShowBoardImp>(
            LandlordBoardSources{[this] { return services.style; }, [] { return COLORREF(0); }});
        if (!board->Create(&wnd, &wnd)) return false;
        board->Move(800, 0, 200, 400);
        if (withChat) {
            chat = std::make_unique<CGameChatImp>(services);
            if (chat->Create(&wnd, &wnd)) {
                chat->SetNetControl(manager->m_pNetwork);
                chat->Move(800, 400, 200, 300);
            }
        }
        desk = makeDesk(services);
        desk->SetChat(chat.get());
        desk->SetShowBoards(board.get(), nullptr);
        desk->SetNetwork(manager->m_pNetwork);
        wnd.desk = desk.get();
        if (!desk->Create(&wnd, &wnd)) return false;
        desk->ApplySkin();
        desk->Move(0, 0, 800, 600);
        if (services.review)
            desk->LoadReview();
        else if (connect)
            desk->ConnectGameServer();
        return true;
    }
    void Close() {
        wnd.desk = nullptr;
        desk.reset();
        chat.reset();
        board.reset();
        if (manager) manager->CloseNetworkControl();
        manager.reset();
        if (wnd.m_hWnd) wnd.DestroyWindow();
        if (services.style) FreeLibrary(std::exchange(services.style, nullptr));
    }

    // The table control's window and its buttons.
    HWND Table() const { return desk->m_wndTable.m_hWnd; }
    // Needs the play table, so it may be called only once Open has got as far as creating it.
    HWND Button(int id) const { return GetDlgItem(Table(), id); }
    // Visible is not enough: a bid button can be shown but disabled, and a click on it would then
    // do nothing.
    bool Ready(int id) const {
        return Button(id) && IsWindowVisible(Button(id)) && IsWindowEnabled(Button(id));
    }
};

} // namespace landlord::host
