// Hand, trick and play bookkeeping of the control, and the events that drive the table's buttons.
#include "core/arithmetic_control.h"

#include "core/lord2.h"

namespace rules {

// Keeps the engine's record of the hand, trick and play in step with what the table reports, and
// turns each change into sink events. StartOneHand, StartOneTrick and SetRecvCards follow a live
// game; the recover methods rebuild the same state with fewer events or none. Both paths share
// ClearTrick and RecordPlay, so SetSubType has to come first to create the engine they write to.
// Seat 0 is the local player, whose turn decides which buttons light.
ArithmeticControl::ArithmeticControl() = default;
ArithmeticControl::~ArithmeticControl() = default;

// Only the four-player rules are ever built, so the engine is always a CLord underneath.
CLord* ArithmeticControl::Lord() const {
    return static_cast<CLord*>(m_pPokeArithmetic.get());
}

void ArithmeticControl::RaiseButtons(short issend, short isguo) {
    if (m_pSink) m_pSink->LightSend(issend);
    if (m_pSink) m_pSink->LightGuo(isguo);
}

// Replaces the engine whatever the argument, so hand, trick and scores restart from their defaults
// while the sink stays attached.
void ArithmeticControl::SetSubType(short) {
    m_pPokeArithmetic = std::make_unique<CLord2>();
}

std::optional<Judgement> ArithmeticControl::IsChuPai(CardSpan selection) {
    CLord* lord = Lord();
    if (!lord) return std::nullopt;
    return Judgement{lord->JudgeSelection(selection), false};
}

void ArithmeticControl::StartOneHand(short, short head) {
    CLord* lord = Lord();
    if (!lord) return;
    lord->m_nFirstLoc = head;
    lord->m_nDealStatus = lord->m_bLordSended = lord->m_bOtherSended = lord->m_bJokerOut = 0;
    // Zero here lets the first StartOneTrick count up to 1.
    lord->m_nDeclareGuo = lord->m_nTrickNo = 0;
    if (m_pSink) m_pSink->StartNewHand(head);
}

void ArithmeticControl::AddCardsToMyHand(CardSpan cards) {
    CLord* lord = Lord();
    if (!lord) return;
    lord->m_nDealStatus = 1;
    lord->m_vMyCards.insert(lord->m_vMyCards.end(), cards.begin(), cards.end());
}

void ArithmeticControl::AddCardsToMyHandWithoutShow(CardSpan cards) {
    AddCardsToMyHand(cards);
}

void ArithmeticControl::StartOneTrick(short loc) {
    CLord* lord = Lord();
    if (!lord) return;
    ClearTrick(*lord, loc);
    lord->m_nTrickNo = int16_t(lord->m_nTrickNo + 1);
    if (lord->m_nTrickNo <= 1) lord->m_bJokerOut = 0;
    RaiseButtons(loc == 0 ? 1 : 0, 0);
    if (m_pSink) m_pSink->StartNewTrick(loc);
}

void ArithmeticControl::ClearTrick(CLord& lord, short loc) {
    lord.ClearRecvCards();
    lord.m_nFirstLoc = loc;
    // A zero count is what makes the next judgement treat the selection as a lead.
    lord.m_nSendCount = 0;
    lord.m_nLastLoc = -1;
}

void ArithmeticControl::RecordPlay(CLord& lord, short loc, CardSpan cards) {
    lord.m_nSendCount = int16_t(lord.m_nSendCount + 1);
    lord.RecordRecvCards(cards);
    // The flag is set but never cleared here, so it outlasts the trick.
    for (const card& c : cards)
        if (IsJoker(c)) lord.m_bJokerOut = 1;
    lord.m_nLastLoc = loc;
}

void ArithmeticControl::SetRecvCards(short loc, short, short nextloc, short num, CardSpan cards) {
    CLord* lord = Lord();
    if (!lord) return;
    if (lord->m_bDeclaring) {
        if (num > 0) lord->m_nDeclareScore = num;
        return;
    }
    // A pass (num 0) skips the recording, so the last location still names whoever played last.
    if (num > 0) {
        // A bid that arrives after bidding carries no cards: nothing to record and no turn to announce.
        if (cards.empty()) return;
        RecordPlay(*lord, loc, cards);
        // RecordPlay has already counted this play, so a bomb that opens the trick leaves the
        // multiple alone, while one played second turns 2 into 4.
        if ((lord->IsRecvBomb() || lord->IsRecvRocket()) && lord->m_nSendCount > 1)
            lord->m_nMultiple = int16_t(lord->m_nMultiple * 2);
        if (loc == 0)
            for (const card& c : lord->m_vRecvCards) RemoveFirstEqual(lord->m_vMyCards, c);
        if (loc == lord->m_nLordLoc)
            lord->m_bLordSended = 1;
        else
            lord->m_bOtherSended = 1;
        // A rocket ends the turn handling here: no OnReceiveCards follows and no buttons light for
        // the next seat.
        if (lord->IsRecvRocket()) {
            if (loc == 0) RaiseButtons(0, 0);
            if (nextloc == 0 && m_pSink) m_pSink->CloseAutoSend();
            return;
        }
    }
    RaiseTurnEvents(nextloc);
}

void ArithmeticControl::RaiseTurnEvents(short nextloc) {
    const CLord& lord = *Lord();
    short last = lord.m_nLastLoc;
    if (nextloc != 0) {
        RaiseButtons(0, 0);
        if (m_pSink) m_pSink->OnReceiveCards(last, nextloc);
        return;
    }
    // The turn is back at seat 0 with its own play still the last, so the trick is over.
    if (last == 0) {
        if (m_pSink) m_pSink->ExitOneTrick(0, 0, 0, 0, 0);
        if (m_pSink) m_pSink->OnReceiveCards(0, 0);
        return;
    }
    // Both sizes are read before any event, because a handler may replace the engine and leave the
    // reference dangling.
    size_t hand = lord.m_vMyCards.size(), recv = lord.m_vRecvCards.size();
    // With a joker out, 3 cards against 4 is quiet but 4 against 5 is not; a single card against a
    // pair is quiet either way. The buttons light regardless.
    bool quiet = (lord.m_bJokerOut && hand < 4 && hand < recv) || (hand == 1 && recv > 1);
    RaiseButtons(1, 1);
    if (!quiet && m_pSink) m_pSink->OnReceiveCards(last, 0);
}

// Records the play without events, and without touching the multiple, the held cards or the sent
// flags.
void ArithmeticControl::SetRecvCardsInRecover(short loc, short, short, short num, CardSpan cards) {
    CLord* lord = Lord();
    if (lord && num > 0 && !cards.empty()) RecordPlay(*lord, loc, cards);
}

void ArithmeticControl::SetRecvCardsInRecover_AboutMe(short loc, short maxloc, short nextloc, short num,
                                                      CardSpan cards) {
    if (!Lord() || (num > 0 && cards.empty())) return;
    SetRecvCardsInRecover(loc, maxloc, nextloc, num, cards);
    short last = Lord()->m_nLastLoc;
    if (nextloc == 0 && last == 0) {
        if (m_pSink) m_pSink->ExitOneTrick(0, 0, 0, 0, 0);
    } else {
        RaiseButtons(nextloc == 0 ? 1 : 0, nextloc == 0 ? 1 : 0);
    }
}

void ArithmeticControl::ExitOneTrick() {
    CLord* lord = Lord();
    if (lord && m_pSink) m_pSink->ExitOneTrick(lord->m_nTrickNo, 0, 0, 0, -1);
}

void ArithmeticControl::SetTrickNo(short trickno, short firstloc) {
    CLord* lord = Lord();
    if (!lord) return;
    // Done even when the number is unchanged, in which case the recorded cards stay and no event
    // is raised.
    lord->m_nSendCount = 0;
    if (trickno == lord->m_nTrickNo) return;
    StartOneTrick(firstloc);
    Lord()->m_nTrickNo = trickno; // the sinks may have replaced the engine meanwhile
}

// Unlike StartOneTrick, leaves the trick number alone and raises nothing.
void ArithmeticControl::StartOneTrickInRecover(short loc) {
    CLord* lord = Lord();
    if (!lord) return;
    ClearTrick(*lord, loc);
    lord->m_bJokerOut = 0;
}

} // namespace rules
