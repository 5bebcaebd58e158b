// The landlord play table: the framework's play-table controller with the landlord's controls (the card
// table and the rules engine, created by class id), its receive loop and the game's course from the start
// signs to the scores, the senders of the local player's moves and the state messages that bring a client
// into a running hand. What it needs of the application object comes through LandlordServices; its chat
// adapter is the game manager's.
//
// Control calls raise _com_error as the base's do. The receive loop catches one raised by a landlord
// handler, reports it and still asks for the next header, so a single bad call does not stall the table.
#pragma once

#include <framework/felt_desk_imp.h>
#include <game/landlord_messages.h>
#include <game/landlord_show_board_imp.h>
#include <services/landlord_services.h>

class CVynChatImp;

class CLandLordFeltDeskImp : public CVynPokeFeltDeskImp {
public:
    explicit CLandLordFeltDeskImp(LandlordServices& services);
    ~CLandLordFeltDeskImp() override;

    int Reserved() override { return 0; }
    void OnReceive(CWnd*, VARIANT, LONG) override {}
    void OnTimer(CWnd* pWnd, int id) override;
    PersonRecord* FindPersonById(LONG id) override;
    PersonRecord* FindPersonBySeat(short seat, short status) override;
    PersonRecord* FindPersonAtDesk(short desk, short seat, short status) override;
    HICON GetHeadIcon(PersonRecord* person) override;
    void CloseMainWindow() override;
    HBITMAP GetCardBitmap() override;
    HBITMAP GetCardBackBitmap() override;
    HBITMAP GetSmallCardBitmap() override;
    HBITMAP GetTableBkBitmap() override;
    short GetMySeatNo() override;
    CString GetTableAdvUrl() override;
    CString GetComInfo() override;
    CString GetReviewFileName() override;
    HBITMAP GetDialogBkBitmap() override;
    vyn::PersonStore& GetPersonList() override;
    PersonRecord* GetMe() override;
    BOOL CreateTableControl(CWnd* pParent) override;
    BOOL CreateArithmeticControl(CWnd* pParent) override;
    void ConnectGameServer() override;
    void SendChatText(TextFormat* format, LONG value, const char* text) override;
    void ShowSystemText(TextFormat* format, const char* text) override;
    void SetShowBoards(CVynPokeShowBoardImp* trickBoard, CVynPokeShowBoardImp* reviewBoard) override;
    void InitTableControl() override;
    void OnRecvPlay() override {}
    void DealCards(short count, const char* bytes) override;
    void Reserved3() override {}
    void OnPause() override {}
    void Reserved4(int, int) override {}
    void SendPlay(short, card*) override {}
    void Reserved5(int) override {}
    void OnRequestDeal() override;
    void OnExitOneHand() override {}
    void OnExitOneTrick() override {}
    void InitGdiObjects() override;
    void PlayWave(const char* name) override;
    CPersonListShowElements* GetPersonListSkin() override;
    void AutoSend() override;
    void OnScoreInfo(const char*) override {}
    BOOL LoadReview() override;
    void RemoveReviewCards(short, short, card*) override {}
    virtual void Reserved7() {}
    virtual void SendPass() {}

    // The chat adapter the lines go to and come from (not owned; null: none), handed over by the game
    // manager.
    void SetChat(CVynChatImp* chat) { m_pChat = chat; }

    // The local player's moves (a watcher's client sends nothing).
    void SendBid(short score);
    void SendExpose();
    // The play and pass buttons, as the rules engine's events and the handlers switch them.
    void LightSendButton(short on);
    void LightPassButton(short on);

    // The game's course, in the order a hand is played (seats as the server counts them).
    void StartBidding(short seat);
    void OnBid(short seat, short next, short bid);
    void OnLordDecided(short seat, short bid);
    void ShowBottomCards(short seat, landlord::CardBytes cards);
    void ShowExposedCards(short seat, landlord::CardBytes cards);
    // TRUE when the play ended its trick: reading then pauses until timer 241.
    BOOL OnPlayed(const PlayedRecord& played, landlord::CardBytes cards);
    void ShowPlay(short seat, short next, landlord::CardBytes cards);
    void StartNextTrick(short seat);
    void OnHandResult(landlord::CardBytes bottom, const std::vector<landlord::SeatCards>& remaining);
    // Entering a running hand.
    void OnSeatStates(short hand, std::span<const int16_t> states);
    void OnDeal(const DealRecord& deal, std::span<const int16_t> bids, landlord::CardBytes mine);
    void OnRecoverState(const RecoverStateRecord& state, landlord::CardBytes remaining,
                        const std::vector<landlord::SeatCards>& trick);

    plat::ComPtr<ITable> m_pITable;
    plat::ComPtr<IArithmetic> m_pIArithmetic;
    CLandLordShowBoardImp* m_pLordBoard = nullptr;
    SHORT m_nNextLeadSeat = -1;
    SHORT m_bHandInProgress = 0;

protected:
    LandlordServices& m_services;
    CVynChatImp* m_pChat = nullptr;

    // Sends a built frame and restarts the keep-alive; nothing on a watcher's client.
    void SendGameFrame(MessageBuffer& frame);
    // A trick to record plays in, appended when the hand has none yet.
    std::vector<TrickPlay>& CurrentTrick();
    // Empties the histories when a state message brings another hand than the one recorded.
    void ForgetOtherHand(short hand);
    // The nickname of the person at my desk in that seat, or empty.
    CString NameAtMyDesk(short seat);
    // The trick board's name for a seat's cards: the nickname, or one blank.
    CString NameOfSeat(short seat);

private:
    void ApplySeatStates(std::span<const int16_t> states);
    void RecoverHand(const RecoverStateRecord& state, landlord::CardBytes remaining);
    void ShowRecoveredPlay(short seat, landlord::CardBytes cards, bool aboutMe);
    void SetMyHand(const std::vector<card>& cards);
};

class CLandLordFeltDeskImp_4 : public CLandLordFeltDeskImp {
public:
    using CLandLordFeltDeskImp::CLandLordFeltDeskImp;
    ~CLandLordFeltDeskImp_4() override = default;

    void OnReceive(CWnd* pWnd, VARIANT data, LONG length) override;
    void SendPlay(short count, card* cards) override;
    void OnScoreInfo(const char* body) override;
    void SendPass() override;

private:
    // The broken stream: a failed check, an impossible header or a game message the table cannot take.
    // Reconnects.
    void Reconnect();
    void ReceiveNext(LONG length);
    // The landlord part of one message: kTrickOver when the trick ended and reading pauses, kDropped when
    // the table could not take it.
    landlord::Dispatched HandleGameMessage(WORD type, std::span<const BYTE> body);

    WORD m_nKeptType = 0;
    DWORD m_nKeptLength = 0;
};

namespace LandlordDeskTimers {
inline constexpr UINT_PTR kNextTrick = 240;
inline constexpr UINT_PTR kResumeReading = 241;
inline constexpr UINT kNextTrickDelay = 1000;
inline constexpr UINT kResumeDelay = 1100;
inline constexpr UINT_PTR kReviewStep = 210;
} // namespace LandlordDeskTimers

// Control ids of the table control and the rules engine in the table window, where their events come from.
namespace LandlordDeskIds {
inline constexpr UINT kTable = 32770;
inline constexpr UINT kArithmetic = 32769;
} // namespace LandlordDeskIds
