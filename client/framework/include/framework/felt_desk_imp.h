// CVynPokeFeltDeskImp: the play-table controller. It owns the card table control and the rules engine,
// holds the network control, turns the game server's common messages into calls on the controls, and
// converts card bytes and seats. A game layer derives from it and fills the pure operations; the virtual
// operations keep their slot order, which the game layer relies on.
//
// Calls on the controls raise _com_error (E_POINTER for a missing control, the failed HRESULT naming the
// interface otherwise); nothing here catches them: the window layer reports one that escapes a message,
// timer or control event in a message box and goes on.
#pragma once

#include "framework/exit_vote_dialog.h"
#include "framework/person_list_imp.h"
#include "framework/show_board_imp.h"
#include "framework/show_elements.h"
#include "framework/timer_dialog.h"

#include <framework/card_code.h>
#include <framework/chat_message.h>
#include <framework/connection_settings.h>
#include <framework/globals.h>
#include <framework/hand_file.h>
#include <framework/person_store.h>
#include <framework/room_imp.h>
#include <framework/table_messages.h>
#include <platform/comutil.h>
#include <rules/arithmetic_iface.h>
#include <table/table_iface.h>

#include <memory>
#include <span>
#include <vector>

// One play of a trick: the seat and the cards played.
struct TrickPlay {
    SHORT m_nSeat = 0;
    std::vector<card> m_vCards;
};

// Timers of the play table, all on the parent window.
namespace DeskTimers {
inline constexpr UINT_PTR kKeepAlive = 201;
inline constexpr UINT_PTR kStateWatchdog = 203;
inline constexpr UINT_PTR kEntryWatchdog = 204;
inline constexpr UINT_PTR kDataWatchdog = 205;
inline constexpr UINT_PTR kExitVoteGuard = 212;
inline constexpr UINT_PTR kWatchKeepAlive = 215;
inline constexpr UINT kKeepAlivePeriod = 30000;
inline constexpr UINT kWatchdogPeriod = 45000;
inline constexpr UINT kEntryWatchdogPeriod = 56427000;
// flow and review
inline constexpr UINT_PTR kAutoReview = 210;
inline constexpr UINT kAutoReviewPeriod = 1000;
} // namespace DeskTimers

class CVynPokeFeltDeskImp : public VRoomImp, protected vyn::TableMessageTarget, public vyn::ExitVoteDesk {
public:
    CVynPokeFeltDeskImp();
    ~CVynPokeFeltDeskImp() override;

    void ApplySkin() override;
    void ReapplySkin() override {}
    BOOL Create(CWnd* pParent, CWnd* pOwner) override;
    void Move(int x, int y, int cx, int cy) override;
    int Reserved() override { return 0; }

    virtual void OnReceive(CWnd* pWnd, VARIANT data, LONG length) = 0;
    virtual void OnTimer(CWnd* pWnd, int id) = 0;
    // A common message with a valid header and trailer: length is the header's length field (body + 17),
    // body the bytes after the header. 1 when handled (the next header has then been asked for).
    virtual int OnNetMessage(LONG type, LONG length, CWnd* pWnd, const char* body, LONG count);
    virtual int OnNetTimer(CWnd* pWnd, int id);
    virtual void FromCharsToCards(short count, const char* bytes, std::vector<card>& out);
    // Writes nothing past capacity: a card string that does not fit is not written at all.
    virtual void FromCardsToChars(short& count, char* bytes, size_t capacity, const std::vector<card>& cards);
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual PersonRecord* FindPersonById(LONG id) = 0;
    virtual PersonRecord* FindPersonBySeat(short seat, short status) = 0;
    virtual PersonRecord* FindPersonAtDesk(short desk, short seat, short status) = 0;
    virtual HICON GetHeadIcon(PersonRecord* person) = 0;
    virtual void CloseMainWindow() = 0;
    virtual HBITMAP GetCardBitmap() = 0;
    virtual HBITMAP GetCardBackBitmap() = 0;
    virtual HBITMAP GetSmallCardBitmap() = 0;
    virtual HBITMAP GetTableBkBitmap() { return nullptr; }
    virtual short GetMySeatNo() = 0;
    virtual CString GetTableAdvUrl() = 0;
    virtual CString GetComInfo() = 0;
    virtual CString GetReviewFileName() = 0;
    virtual HBITMAP GetDialogBkBitmap() = 0;
    // Every known person; the store owns the records, and a removed one lives on until DeleteAll.
    virtual vyn::PersonStore& GetPersonList() = 0;
    virtual PersonRecord* GetMe() = 0;
    virtual BOOL CreateTableControl(CWnd* pParent) = 0;
    virtual BOOL CreateArithmeticControl(CWnd* pParent) = 0;
    virtual void ConnectGameServer() = 0;
    virtual void SendChatText(TextFormat* format, LONG value, const char* text) = 0;
    virtual void ShowSystemText(TextFormat* format, const char* text) = 0;
    virtual void SetShowBoards(CVynPokeShowBoardImp* trickBoard, CVynPokeShowBoardImp* reviewBoard);
    virtual void InitTableControl();
    virtual void InitArithmeticControl();
    virtual void OnStartResult(short hand, short ok);
    virtual void OnServerNotice(short kind);
    virtual void OnNewHand(short seat);
    virtual void ShowStartSign(short seat);
    virtual void OnRecvPlay() = 0;
    virtual void OnOtherDeskWait(short which);
    virtual void DealCards(short count, const char* bytes) = 0;
    virtual void Reserved3() = 0;
    void OnExitVoteRequest(DWORD id) override;
    virtual void ShowLeftCards(short seat, short count, const char* bytes);
    void OnExitVoteResult(DWORD voterId, short vote) override {}
    virtual void SetDealing(short done);
    virtual void OnPause() = 0;
    virtual void Reserved4(int a, int b) = 0;
    virtual void SendPlay(short count, card* cards) = 0;
    virtual void OnRequestSend(short count, card* cards);
    virtual void Reserved5(int a) = 0;
    virtual void OnRequestDeal() = 0;
    virtual void RequestExitVote();
    virtual void OnTimeOut(short loc);
    virtual void OnExitOneHand() = 0;
    virtual void OnExitOneTrick() = 0;
    virtual void OpenTableSetup();
    virtual void UpdatePersonLocation(short loc);
    virtual void SelectCardStyle(LONG style);
    virtual void InitGdiObjects() = 0;
    virtual void PlayWave(const char* name) = 0;
    // Its head icons bound the head pictures of newcomers (none: kept as sent).
    virtual CPersonListShowElements* GetPersonListSkin() = 0;
    virtual void AutoSend();
    virtual void OnScoreInfo(const char* body) = 0;
    virtual void SendExit(short flag);
    virtual void SendLeaveBeforeStart();
    void OnPlayerExit(DWORD id, short type) override;
    void OnPlayerOffline(DWORD id) override;
    virtual void ShowExitVote(LONG id, short refused);
    virtual void ShowTrick();
    virtual void StartTrick(short loc);
    virtual void RecordTrickStart(short loc);
    virtual void Reserved6(int a, int b) {}
    virtual void PrevTrick();
    virtual void NextTrick();
    virtual void SaveHand();
    virtual BOOL LoadReview();
    virtual void ReviewStepBack();
    virtual void ReviewStep();
    virtual void ReviewPrevTrick();
    virtual void ReviewNextTrick();
    virtual void ReviewShowPlay(const PlayRecord& play);
    virtual void GetHandOfSeat(short seat, std::vector<card>& out);
    virtual void RemoveReviewCards(short seat, short count, card* cards);
    virtual void RestartKeepAlive();

    // Server seats and screen locations; every call addressing a seat on the table converts first.
    short GetSeatNoFromLoc(short loc);
    short GetLocFromSeatNo(short seat);
    // Desk and seat as the server counts them in double style.
    short GetServerSeatNo(short desk, short seat) const;
    short GetServerDeskNo(short desk, short seat) const;
    short GetSeatNoFromServer(short desk, short seat) const;
    static short GetPairFirstDesk(short desk);
    static short GetPairSecondDesk(short desk);

    // Close, the proxy for the next connect, then Connect; the outcome comes as ConnectResult.
    BOOL ConnectServer(ConnectionSettings& settings);
    void SetPersonList(CVynPersonListImp* list) { m_pPersonList = list; }
    void SetSound(int flag);
    // The network control, handed over by the game manager before the first connection.
    void SetNetwork(IDispatch* network) { m_pNetwork = network; }
    void OnLoginReply(const LoginReply& reply) override;
    void ExitCannotConnect() override;

    // Sends one built frame on the network control, then restarts the keep-alive.
    void SendMessageFrame(MessageBuffer& frame);

    // exits and votes
    // The received-sequence rule, for every header the receive loop takes: 0 passes, a number above the
    // last passes and becomes the last, anything else closes and reconnects (counted).
    void CheckSequence(const MessageHeader& header);
    // The close dialog's request button: no request pending and fewer than two sent in this game.
    BOOL CanRequestExitVote();
    IDispatch* GetNetControl() override { return m_pNetwork.Get(); }

    // flow and review
    // My dealt cards: into my hand on the table and, for a player, the rules engine's.
    void DealMyCards(short count, const char* bytes);
    // Replaces my hand on the table (nothing for no cards).
    void ShowMyHand(const std::vector<card>& cards);
    // Review mode: starts (or restarts from the first play) the automatic review, timer 210.
    void AutoReviewStep();

    // ---- The play table's life and its window's ---------------------------------------------------------
    // Every way in from the window (network data, timers, the controls' events) holds a DispatchScope while
    // it runs. Handlers show notices and dialogs, and a close of the main window asked for in their nested
    // loops (by a handler, the desktop or a person) waits while any scope is held (HoldClose); it is asked
    // for again once the outermost scope ends. So the window, and this table with it, is never destroyed
    // under a handler.
    class DispatchScope {
    public:
        explicit DispatchScope(CVynPokeFeltDeskImp& desk) : m_desk(desk) { ++m_desk.m_nDispatchDepth; }
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        CVynPokeFeltDeskImp& m_desk;
    };
    BOOL InDispatch() const { return m_nDispatchDepth > 0; }
    void HoldClose() { m_bCloseHeld = 1; }
    // A close of the main window waits for the dispatch to return, or the game is over here: a handler
    // stops rather than starting anything new.
    BOOL Ending() const { return m_bCloseHeld || m_bClosing; }

    // ---- Fields, in declaration order ------------------------------------------------------------------
    CWnd* m_pParentWnd = nullptr;
    CWnd* m_pOwnerWnd = nullptr;
    plat::ComPtr<IDispatch> m_pNetwork;
    CWnd m_wndTable;
    plat::ComPtr<ICommTable> m_pTable;
    CWnd m_wndArithmetic;
    plat::ComPtr<ICommArithmetic> m_pArithmetic;
    std::vector<std::vector<TrickPlay>> m_vTricks;
    CVynPokeShowBoardImp* m_pTrickBoard = nullptr;
    CVynPokeShowBoardImp* m_pReviewBoard = nullptr;
    CVynPersonListImp* m_pPersonList = nullptr;
    std::vector<PlayRecord> m_vPlays;
    std::vector<PlayRecord> m_vHands;
    SHORT m_nTrickNo = 0;
    SHORT m_nRetryCount = 0;
    LONG m_bSkipGameMessages = 0;
    LONG m_bGameStarted = 0;
    LONG m_bMyCardsDealt = 0;
    LONG m_bClosing = 0;
    LONG m_bRetried = 0;
    LONG m_bDealing = 0;
    LONG m_bSound = 1;
    LONG m_bHeaderPhase = 1;
    SHORT m_nReviewPos = 0;
    SHORT m_nExitRequests = 0;
    LONG m_bExitVoteAllowed = 1;
    std::vector<HGDIOBJ> m_vGdiObjects;
    std::unique_ptr<CTimerDialog> m_pStatusDialog;
    std::unique_ptr<CExitTimerDialog> m_pVoteDialog;
    DWORD m_nLastRecvSeq = 0;
    // The common-message handlers' names for m_bClosing and m_bRetried: one flag each, so that the exit
    // rules see what those handlers set.
    LONG& m_bGameOver = m_bClosing;
    LONG& m_bConnectionLost = m_bRetried;

protected:
    // The common message handlers.
    void OnPersonState(DWORD id, short failureKind, short newState) override;
    void OnStartFailure(short noticeCode, short cause, DWORD id) override;
    void OnPlayerList(const std::vector<PlayerInfoRecord>& records) override;
    void OnWatcherList(const std::vector<WatcherInfoRecord>& records) override;
    void OnRefereeList(const std::vector<RefereeInfoRecord>& records) override;
    void OnWatcherEntered(const PlayerInfoRecord& record) override;
    void OnWatcherEntered(const WatcherInfoRecord& record) override;
    void OnRefereeEntered(const RefereeInfoRecord& record) override;
    void OnWatcherLeft(DWORD id) override;
    void OnFinishHandFirst(DWORD id) override;
    void OnRefereeLeft(DWORD id) override;

    // A broken connection (a refused sequence number, trailer or length): closed, and reconnected after the
    // notice, counted with the watchdogs' reconnections; the fourth failure ends the game instead.
    void ReconnectAfterFault(const char* notice);
    // Asks the network control for the next 32-byte header.
    void ReceiveHeader();
    void CloseStatusDialog();
    // Timers on the parent window.
    void SetDeskTimer(UINT_PTR id, UINT period);
    void KillDeskTimer(UINT_PTR id);

private:
    int m_nDispatchDepth = 0;
    LONG m_bCloseHeld = 0;

    short MyDesk();
    vyn::NewcomerRules Newcomers();
    template <typename Record> void MergeList(const std::vector<Record>& records);
    // A watcher or referee has arrived: listed, shown in the person list, announced.
    void Arrived(PersonRecord* person, bool referee);
    void Left(DWORD id, bool referee);
    void RefreshLocations();

    // exits and votes
    // One failure more against the common counter; false once it is the fourth (the count starts again).
    bool CountFailure();
    // The fourth failure: every watchdog stopped, the game ends for this client.
    void GiveUp(bool timedNotice);
    // Every timer of the play table, before a modal notice that ends the game.
    void KillPlayTableTimers();

    // flow and review
    // Each seat's cards at the start of the hand into m_vHands, mine into my hand, the others' as lines
    // of the review board when there is one; nameOf gives the line's caption for a seat.
    template <typename NameOf> void RebuildReviewPanel(NameOf nameOf);
};
