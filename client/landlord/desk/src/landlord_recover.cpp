// Entering a running game: the server's seat states between hands, the deal during the bidding and the
// state of the play rebuild the table, the rules engine and the boards. Each ends the skipping of game
// messages that a reconnection started.
#include "desk/landlord_felt_desk_imp.h"

#include <framework/globals.h>
#include <framework/seat_map.h>

namespace {

bool IsPlayer() {
    return g_bIsPlayer != 0;
}

} // namespace

// The engine's number is read before it is overwritten, or the two could never differ. Coming back
// to hand 5 with 5 known keeps the records; finding hand 6 clears them.
void CLandLordFeltDeskImp::ForgetOtherHand(short hand) {
    SHORT known = 0;
    m_pIArithmetic.Call(&IArithmetic::GetHandNo, &known);
    if (known != hand) {
        // What was recorded belongs to another hand; a save must not mix the two.
        m_vTricks.clear();
        m_vPlays.clear();
    }
    m_pIArithmetic.Call(&IArithmetic::SetHandNo, SHORT(hand));
}

void CLandLordFeltDeskImp::SetMyHand(const std::vector<card>& cards) {
    const SHORT n = SHORT(cards.size());
    // The interfaces take a pointer to non-const cards, hence the cast.
    card* data = const_cast<card*>(cards.data());
    // Both hands are emptied before they are filled, so a second recovery replaces the cards and
    // does not double them.
    m_pIArithmetic.Call(&IArithmetic::DeleteAllFromMyHand);
    m_pIArithmetic.Call(&IArithmetic::AddCardsToMyHand, n, data);
    m_pIArithmetic.Call(&IArithmetic::DeleteCardsFromMyHand, SHORT(0), LONG_PTR(0));
    m_pITable.Call(&ITable::DeleteAllFromMyHand);
    m_pITable.Call(&ITable::AddCardsToMyHandWithSort, n, data);
}

// No hand is running, so OnStartResult sets the hand number's start first, and the seat states are
// then applied on top of it.
void CLandLordFeltDeskImp::OnSeatStates(short hand, std::span<const int16_t> states) {
    m_bSkipGameMessages = 0;
    m_bHandInProgress = 0;
    OnStartResult(hand, 1);
    ApplySeatStates(states);
    if (m_pLordBoard) {
        m_pLordBoard->SetLordLine(" ");
        m_pLordBoard->SetScoreLine(0);
    }
}

void CLandLordFeltDeskImp::ApplySeatStates(std::span<const int16_t> states) {
    const short mine = GetMySeatNo();
    // Stops at the shorter of the list and the table, so extra or missing states do no harm.
    for (short i = 0; i < short(states.size()) && i < g_nSeatCount; ++i) {
        const short v = states[size_t(i)];
        if (i == mine) {
            if (v == -1) {
                m_pITable.Call(&ITable::StartDeal);
            } else {
                m_pITable.Call(&ITable::HideStartButton);
                m_pITable.Call(&ITable::ShowButtons);
            }
        }
        if (v == 1) ShowStartSign(i);
    }
}

void CLandLordFeltDeskImp::OnDeal(const DealRecord& deal, std::span<const int16_t> bids,
                                  landlord::CardBytes mine) {
    m_bSkipGameMessages = 0;
    m_bHandInProgress = 0;
    m_bGameStarted = 1;
    m_bMyCardsDealt = 1;
    // Must come before the cards are set, while the engine still knows the hand it held before.
    ForgetOtherHand(deal.m_nHandNo);
    m_pITable.Call(&ITable::SetTrump, SHORT(2), SHORT(0));
    m_pITable.Call(&ITable::ShowButtons);
    if (m_pTrickBoard) m_pTrickBoard->ShowHandAndTrick(deal.m_nHandNo, 1);
    if (m_pLordBoard) {
        m_pLordBoard->SetLordLine(" ");
        m_pLordBoard->SetScoreLine(0);
    }
    std::vector<card> cards;
    FromCharsToCards(short(mine.size()), reinterpret_cast<const char*>(mine.data()), cards);
    // An empty list leaves the hands in table and engine as they are, though the count below is
    // still set to 0.
    if (!cards.empty()) SetMyHand(cards);
    m_pITable.Call(&ITable::SetDealNum, SHORT(-1), SHORT(cards.size()));
    const short b = GetLocFromSeatNo(deal.m_nTurn);
    m_pIArithmetic.Call(&IArithmetic::StartDeclare, b);
    m_pITable.Call(&ITable::StartDeclare, b);
    // A negative entry is a seat without a bid to show, while 0 is shown as a bid: of 1, 0, -1 the
    // first two appear.
    for (short i = 0; i < short(bids.size()) && i < g_nSeatCount; ++i)
        if (bids[size_t(i)] >= 0)
            m_pITable.Call(&ITable::SetDeclareScoreInRecover, GetLocFromSeatNo(i), SHORT(bids[size_t(i)]));
    // Repeated after the earlier bids are restored, so that the table ends on the seat the server
    // named.
    m_pITable.Call(&ITable::StartDeclare, b);
}

void CLandLordFeltDeskImp::RecoverHand(const RecoverStateRecord& state, landlord::CardBytes remaining) {
    m_bGameStarted = 1;
    m_bMyCardsDealt = 1;
    ForgetOtherHand(state.m_nHandNo);
    m_pITable.Call(&ITable::SetTrump, SHORT(2), SHORT(0));
    m_pITable.Call(&ITable::ShowButtons);
    std::vector<card> cards;
    FromCharsToCards(short(remaining.size()), reinterpret_cast<const char*>(remaining.data()), cards);
    if (!cards.empty()) SetMyHand(cards);
    m_pITable.Call(&ITable::ClearAllSend);
    // Finished tricks are counted, so 4 done means that trick 5 is running.
    const SHORT t = SHORT(state.m_nTricksDone + 1);
    m_pITable.Call(&ITable::SetTrickNo, t);
    m_pIArithmetic.Call(&IArithmetic::SetTrickNo, t, SHORT(-1));
    // Kept equal to the engine's number; otherwise ShowPlay would take the next play for the start
    // of another trick.
    m_nTrickNo = t;
    if (m_pTrickBoard) {
        m_pTrickBoard->ShowHandAndTrick(state.m_nHandNo, t);
        m_pTrickBoard->ClearCardLines();
    }
    const SHORT bid = SHORT(state.m_nBid);
    if (m_pLordBoard) {
        m_pLordBoard->SetLordLine(NameAtMyDesk(state.m_nLordSeat));
        m_pLordBoard->SetScoreLine(bid);
    }
    // The index stays below 4 even if the seat count is larger, which keeps it within the counts
    // this code reads from the record.
    for (short i = 0; i < g_nSeatCount && i < 4; ++i)
        m_pITable.Call(&ITable::SetDealNum, GetLocFromSeatNo(i), state.m_nCardsLeft[i]);
    const short d = GetLocFromSeatNo(state.m_nLordSeat);
    // The bidding is over: one that a lost connection interrupted must not leave its buttons to be pressed.
    m_pITable.Call(&ITable::SetLord, d, bid);
    m_pITable.Call(&ITable::SetDeclareScore_MultipleInRecover, SHORT(0), d, bid, SHORT(0));
    m_pIArithmetic.Call(&IArithmetic::SetDeclareScore_MultipleInRecover, SHORT(0), d, bid, SHORT(0));
}

// RecoverHand goes first because it clears the cards sent on the table; the plays of the running
// trick are drawn after it, and the turn is set last.
void CLandLordFeltDeskImp::OnRecoverState(const RecoverStateRecord& state, landlord::CardBytes remaining,
                                          const std::vector<landlord::SeatCards>& trick) {
    m_bSkipGameMessages = 0;
    RecoverHand(state, remaining);
    m_bHandInProgress = 1;
    if (trick.empty()) {
        // Nobody to lead: no seat's clock may start for a seat the server did not name.
        if (state.m_nTurn >= 0) StartNextTrick(state.m_nTurn);
        PersonRecord* me = GetMe();
        // Exposing is offered only to the landlord and only before the first trick is finished:
        // with 0 tricks done and both seats 2 it is lit, with 1 done it is not.
        const bool myLead = state.m_nTricksDone == 0 && me && me->seatno == state.m_nLordSeat;
        m_pITable.Call(&ITable::LightExpose, SHORT(myLead ? 1 : 0));
        return;
    }
    m_pIArithmetic.Call(&IArithmetic::StartOneTrickInRecover, GetLocFromSeatNo(trick.front().seat));
    for (size_t i = 0; i + 1 < trick.size(); ++i) ShowRecoveredPlay(trick[i].seat, trick[i].cards, false);
    const landlord::SeatCards& last = trick.back();
    if (state.m_nTurn == GetMySeatNo()) {
        ShowRecoveredPlay(last.seat, last.cards, true);
        // Place 0 is my own, so no mapping is needed.
        m_pITable.Call(&ITable::StartChoice, SHORT(0));
        if (IsPlayer()) {
            m_pITable.Call(&ITable::LightSend, SHORT(1));
            // The server's flag is negative: 0 allows passing and lights the button.
            m_pITable.Call(&ITable::LightGuoPai, SHORT(state.m_nNoPass == 0 ? 1 : 0));
        }
    } else {
        ShowRecoveredPlay(last.seat, last.cards, false);
        // A negative turn starts no clock.
        if (state.m_nTurn >= 0) m_pITable.Call(&ITable::StartChoice, GetLocFromSeatNo(state.m_nTurn));
    }
}

// Draws the play without adding it to m_vTricks or m_vPlays. The next place is given as -1, since
// OnRecoverState sets the turn on the table itself.
void CLandLordFeltDeskImp::ShowRecoveredPlay(short seat, landlord::CardBytes bytes, bool aboutMe) {
    const short l = GetLocFromSeatNo(seat);
    if (bytes.empty()) {
        m_pITable.Call(&ITable::SetRecvCardsInRecover, l, SHORT(0), nullptr);
        // A pass reaches the engine only for a player, and through the AboutMe call whatever
        // aboutMe says.
        if (IsPlayer())
            m_pIArithmetic.Call(&IArithmetic::SetRecvCardsInRecover_AboutMe, l, l, SHORT(-1), SHORT(0),
                                nullptr);
        return;
    }
    std::vector<card> cards;
    FromCharsToCards(short(bytes.size()), reinterpret_cast<const char*>(bytes.data()), cards);
    const SHORT c = SHORT(cards.size());
    m_pITable.Call(&ITable::SetRecvCardsInRecover, l, c, cards.data());
    // Only the play a player must answer takes the AboutMe call; earlier plays, and all plays with
    // cards at a watcher's table, take the plain one.
    if (IsPlayer() && aboutMe)
        m_pIArithmetic.Call(&IArithmetic::SetRecvCardsInRecover_AboutMe, l, l, SHORT(-1), c, cards.data());
    else
        m_pIArithmetic.Call(&IArithmetic::SetRecvCardsInRecover, l, l, SHORT(-1), c, cards.data());
    if (m_pTrickBoard) m_pTrickBoard->AddCardLine(NameOfSeat(seat), c, cards.data(), 10, 25, 2, 0, 0);
}
