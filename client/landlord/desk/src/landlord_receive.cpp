// The landlord receive loop: header and rest in turn, the checks, the framework's and the chat adapter's
// share, then the landlord messages; and the play table's timers around the end of a trick.
#include "desk/landlord_felt_desk_imp.h"

#include "services/landlord_services.h"

#include <framework/chat_imp.h>
#include <framework/globals.h>
#include <platform/comdisp.h>
#include <vynsock/net_iface.h>

#include <cstring>

using namespace LandlordDeskTimers;

namespace {

// The handlers in the order of the receive loop's table; the dispatcher has checked sizes and seats.
class LandlordHandlers final : public landlord::LandlordMessageTarget {
public:
    explicit LandlordHandlers(CLandLordFeltDeskImp& desk) : desk_(desk) {}

    void OnStartResult(int16_t hand, int16_t result) override { desk_.OnStartResult(hand, result); }
    void ShowStartSign(int16_t seat) override { desk_.ShowStartSign(seat); }
    void OnNewHand(int16_t firstBidder, landlord::CardBytes mine) override {
        desk_.DealCards(short(mine.size()), reinterpret_cast<const char*>(mine.data()));
        desk_.OnNewHand(firstBidder);
        desk_.StartBidding(firstBidder);
    }
    void OnBid(int16_t seat, int16_t next, int16_t bid) override { desk_.OnBid(seat, next, bid); }
    void OnLordDecided(int16_t seat, int16_t bid, landlord::CardBytes bottom) override {
        desk_.OnLordDecided(seat, bid);
        desk_.ShowBottomCards(seat, bottom);
        desk_.m_bHandInProgress = 1;
    }
    void ShowExposedCards(int16_t seat, landlord::CardBytes cards) override {
        desk_.ShowExposedCards(seat, cards);
    }
    BOOL OnPlayed(const PlayedRecord& played, landlord::CardBytes cards) override {
        return desk_.OnPlayed(played, cards);
    }
    void OnHandResult(landlord::CardBytes bottom,
                      const std::vector<landlord::SeatCards>& remaining) override {
        desk_.OnHandResult(bottom, remaining);
    }
    void OnScoreInfo(const ScoresRecord& scores) override {
        desk_.OnScoreInfo(reinterpret_cast<const char*>(&scores));
    }
    void OnSeatStates(int16_t hand, std::span<const int16_t> states) override {
        desk_.OnSeatStates(hand, states);
    }
    void OnDeal(const DealRecord& deal, std::span<const int16_t> bids, landlord::CardBytes mine) override {
        desk_.OnDeal(deal, bids, mine);
    }
    void OnRecoverState(const RecoverStateRecord& state, landlord::CardBytes remaining,
                        const std::vector<landlord::SeatCards>& trick) override {
        desk_.OnRecoverState(state, remaining, trick);
    }

private:
    CLandLordFeltDeskImp& desk_;
};

bool IsStateMessage(WORD type) {
    return type == MSG_SEAT_STATES || type == MSG_DEAL || type == MSG_RECOVER_STATE;
}

// The game messages that wait while the base skips them (a reconnection before the state message).
bool IsSkippable(WORD type) {
    switch (type) {
    case MSG_GAME_START:
    case MSG_READY:
    case MSG_NEW_HAND:
    case MSG_DECLARE:
    case MSG_LORD:
    case MSG_EXPOSED_CARDS:
    case MSG_PLAYED:
    case MSG_HAND_RESULT:
    case MSG_SCORES: return true;
    default: return false;
    }
}

} // namespace

void CLandLordFeltDeskImp_4::ReceiveNext(LONG length) {
    plat::DispatchMethod<LONG>(m_pNetwork.Get(), NetControlDisp::Receive, length);
}

void CLandLordFeltDeskImp_4::Reconnect() {
    m_bHeaderPhase = 1;
    ReconnectAfterFault("消息检验不合格,重连服务器");
}

void CLandLordFeltDeskImp_4::OnReceive(CWnd* pWnd, VARIANT data, LONG length) {
    DispatchScope scope(*this);
    if (m_bClosing) return; // the game is over here: nothing more is read or dispatched
    pWnd->KillTimer(DeskTimers::kDataWatchdog);
    pWnd->SetTimer(DeskTimers::kDataWatchdog, DeskTimers::kWatchdogPeriod);
    const BYTE* bytes = static_cast<const BYTE*>(plat::VariantToPointer(data));
    if (m_bHeaderPhase) {
        MessageHeader header{};
        if (!bytes || length != LONG(sizeof header)) return Reconnect();
        std::memcpy(&header, bytes, sizeof header);
        HeaderToHost(header);
        // A length no frame can have means the stream lost its place.
        if (!landlord::IsHeaderLengthSane(header)) return Reconnect();
        m_nKeptType = header.m_nType;
        m_nKeptLength = header.m_nLength;
        // A broken sequence reconnects; the rest is asked for all the same, and the reconnection's own first
        // request replaces the one refused meanwhile.
        CheckSequence(header);
        if (m_bClosing) return;
        ReceiveNext(LONG(header.m_nLength));
        m_bHeaderPhase = 0;
        return;
    }
    // The bytes live only as long as the event; the handlers may run modal loops.
    std::vector<BYTE> rest(bytes, bytes + (bytes && length > 0 ? length : 0));
    MessageHeader header{};
    header.m_nType = m_nKeptType;
    header.m_nLength = m_nKeptLength;
    header.m_nSequence = m_nLastRecvSeq;
    if (!VerifyMessageCheck(header, DWORD(rest.size()), rest.data())) return Reconnect();
    m_bHeaderPhase = 1;
    const WORD type = m_nKeptType;
    const char* body = reinterpret_cast<const char*>(rest.data());
    if (OnNetMessage(type, LONG(m_nKeptLength), pWnd, body, LONG(rest.size()))) return;
    if (m_pChat && m_pChat->OnNetMessage(type, long(m_nKeptLength), pWnd, body, long(rest.size()))) return;

    const size_t bodySize = rest.size() >= vyn::kTrailerBytes ? rest.size() - vyn::kTrailerBytes : 0;
    landlord::Dispatched done = landlord::Dispatched::kHandled;
    try {
        done = HandleGameMessage(type, {rest.data(), bodySize});
    } catch (const _com_error& e) {
        plat::ReportComError(e); // reading goes on: one failed call must not stall the table
    }
    if (IsStateMessage(type)) KillDeskTimer(DeskTimers::kStateWatchdog);
    if (m_bClosing) return;
    // A game message the table could not take (too short, or naming a seat beyond the table) leaves it not
    // knowing where the game stands, and the server waiting for a move it will never see: the state comes
    // again with a new entry.
    if (done == landlord::Dispatched::kDropped) return Reconnect();
    if (done == landlord::Dispatched::kTrickOver) {
        ReceiveNext(0);
        pWnd->SetTimer(kResumeReading, kResumeDelay);
    } else {
        ReceiveHeader();
    }
}

landlord::Dispatched CLandLordFeltDeskImp_4::HandleGameMessage(WORD type, std::span<const BYTE> body) {
    if (m_bSkipGameMessages && IsSkippable(type)) return landlord::Dispatched::kHandled;
    LandlordHandlers handlers(*this);
    return landlord::DispatchLandlordMessage(type, body, g_nSeatCount, handlers);
}

void CLandLordFeltDeskImp::OnTimer(CWnd* pWnd, int id) {
    DispatchScope scope(*this);
    if (m_services.IsReview() || m_bClosing) {
        if (UINT_PTR(id) != kReviewStep) {
            pWnd->KillTimer(UINT_PTR(id));
            return;
        }
        if (size_t(m_nReviewPos) == m_vPlays.size()) pWnd->KillTimer(kReviewStep);
        ReviewStep();
        return;
    }
    if (OnNetTimer(pWnd, id)) return;
    if (UINT_PTR(id) == kResumeReading) {
        pWnd->KillTimer(kResumeReading);
        ReceiveHeader();
    } else if (UINT_PTR(id) == kNextTrick) {
        pWnd->KillTimer(kNextTrick);
        StartNextTrick(m_nNextLeadSeat);
        m_nNextLeadSeat = -1;
    }
}
