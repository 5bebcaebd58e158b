// Hand, trick and play bookkeeping of the control, and the events that drive the table's buttons.
#include "core/arithmetic_control.h"

#include "core/lord2.h"

namespace rules {

CardList CopyCards(short num, const card* cards) {
    if (num <= 0 || !cards) return {};
    return CardList(cards, cards + num);
}

namespace {

// A selection is a handful of cards: copied one by one, as assign would call memmove for it.
void CopySelection(CardList& to, short count, const card* cards) {
    to.clear();
    if (count <= 0 || !cards) return;
    to.reserve(size_t(count));
    for (short i = 0; i < count; ++i) to.push_back(cards[i]);
}

} // namespace

ArithmeticControl::ArithmeticControl(CardAllocator allocate) : m_pAllocate(allocate) {}
ArithmeticControl::~ArithmeticControl() = default;

// Only the four-player rules are ever built, so the engine is always a CLord underneath.
CLord* ArithmeticControl::Lord() const {
    return static_cast<CLord*>(m_pPokeArithmetic.get());
}

void ArithmeticControl::RaiseButtons(short issend, short isguo) {
    if (m_pSink) m_pSink->LightSend(issend);
    if (m_pSink) m_pSink->LightGuo(isguo);
}

HRESULT ArithmeticControl::SetSubType(short) {
    m_pPokeArithmetic = std::make_unique<CLord2>();
    return S_OK;
}

HRESULT ArithmeticControl::Compare(short, short*) {
    return S_OK;
}

HRESULT ArithmeticControl::IsChuPai(short count, card* cards, short* yes_no, short* isshuaipai) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    CopySelection(lord->m_vCheckCards, count, cards);
    m_vCheckGroups.clear();
    lord->AnalyseCards(lord->m_vCheckCards, m_vCheckGroups);
    *yes_no = lord->CanPlay(m_vCheckGroups) ? 1 : 0;
    *isshuaipai = 0;
    return S_OK;
}

HRESULT ArithmeticControl::StartOneHand(short, short head) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    lord->m_nFirstLoc = head;
    lord->m_nDealStatus = lord->m_bLordSended = lord->m_bOtherSended = lord->m_bJokerOut = 0;
    lord->m_nDeclareGuo = lord->m_nTrickNo = 0;
    if (m_pSink) m_pSink->StartNewHand(head);
    return S_OK;
}

HRESULT ArithmeticControl::AddCardsToMyHand(short num, card* cards) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    lord->m_nDealStatus = 1;
    CardList added = CopyCards(num, cards);
    lord->m_vMyCards.insert(lord->m_vMyCards.end(), added.begin(), added.end());
    return S_OK;
}

HRESULT ArithmeticControl::AddCardsToMyHandWithoutShow(short num, card* cards) {
    return AddCardsToMyHand(num, cards);
}

HRESULT ArithmeticControl::StartOneTrick(short loc) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    ClearTrick(*lord, loc);
    lord->m_nTrickNo = int16_t(lord->m_nTrickNo + 1);
    if (lord->m_nTrickNo <= 1) lord->m_bJokerOut = 0;
    RaiseButtons(loc == 0 ? 1 : 0, 0);
    if (m_pSink) m_pSink->StartNewTrick(loc);
    return S_OK;
}

void ArithmeticControl::ClearTrick(CLord& lord, short loc) {
    lord.m_vRecvCards.clear();
    lord.m_vRecvGroups.clear();
    lord.m_nFirstLoc = loc;
    lord.m_nSendCount = 0;
    lord.m_nLastLoc = -1;
}

void ArithmeticControl::RecordPlay(CLord& lord, short loc, const CardList& cards) {
    lord.m_nSendCount = int16_t(lord.m_nSendCount + 1);
    lord.m_vRecvCards = cards;
    for (const card& c : cards)
        if (IsJoker(c)) lord.m_bJokerOut = 1;
    lord.m_vRecvGroups.clear();
    lord.AnalyseCards(lord.m_vRecvCards, lord.m_vRecvGroups);
    lord.m_nLastLoc = loc;
}

HRESULT ArithmeticControl::SetRecvCards(short loc, short, short nextloc, short num, card* cards) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    if (lord->m_bDeclaring) {
        if (num > 0) lord->m_nDeclareScore = num;
        return S_OK;
    }
    if (num > 0) {
        // A bid that arrives after bidding carries no cards: nothing to record and no turn to announce.
        if (!cards) return S_OK;
        RecordPlay(*lord, loc, CopyCards(num, cards));
        if ((lord->IsRecvBomb() || lord->IsRecvRocket()) && lord->m_nSendCount > 1)
            lord->m_nMultiple = int16_t(lord->m_nMultiple * 2);
        if (loc == 0)
            for (const card& c : lord->m_vRecvCards) RemoveFirstEqual(lord->m_vMyCards, c);
        if (loc == lord->m_nLordLoc)
            lord->m_bLordSended = 1;
        else
            lord->m_bOtherSended = 1;
        if (lord->IsRecvRocket()) {
            if (loc == 0) RaiseButtons(0, 0);
            if (nextloc == 0 && m_pSink) m_pSink->CloseAutoSend();
            return S_OK;
        }
    }
    RaiseTurnEvents(nextloc);
    return S_OK;
}

void ArithmeticControl::RaiseTurnEvents(short nextloc) {
    const CLord& lord = *Lord();
    short last = lord.m_nLastLoc;
    if (nextloc != 0) {
        RaiseButtons(0, 0);
        if (m_pSink) m_pSink->OnReceiveCards(last, nextloc);
        return;
    }
    if (last == 0) {
        if (m_pSink) m_pSink->ExitOneTrick(0, 0, 0, 0, 0);
        if (m_pSink) m_pSink->OnReceiveCards(0, 0);
        return;
    }
    size_t hand = lord.m_vMyCards.size(), recv = lord.m_vRecvCards.size();
    bool quiet = (lord.m_bJokerOut && hand < 4 && hand < recv) || (hand == 1 && recv > 1);
    RaiseButtons(1, 1);
    if (!quiet && m_pSink) m_pSink->OnReceiveCards(last, 0);
}

HRESULT ArithmeticControl::SetRecvCardsInRecover(short loc, short, short, short num, card* cards) {
    CLord* lord = Lord();
    if (lord && num > 0 && cards) RecordPlay(*lord, loc, CopyCards(num, cards));
    return S_OK;
}

HRESULT ArithmeticControl::SetRecvCardsInRecover_AboutMe(short loc, short maxloc, short nextloc, short num,
                                                         card* cards) {
    if (!Lord() || (num > 0 && !cards)) return S_OK;
    SetRecvCardsInRecover(loc, maxloc, nextloc, num, cards);
    short last = Lord()->m_nLastLoc;
    if (nextloc == 0 && last == 0) {
        if (m_pSink) m_pSink->ExitOneTrick(0, 0, 0, 0, 0);
    } else {
        RaiseButtons(nextloc == 0 ? 1 : 0, nextloc == 0 ? 1 : 0);
    }
    return S_OK;
}

HRESULT ArithmeticControl::ExitOneTrick() {
    CLord* lord = Lord();
    if (lord && m_pSink) m_pSink->ExitOneTrick(lord->m_nTrickNo, 0, 0, 0, -1);
    return S_OK;
}

HRESULT ArithmeticControl::SetTrickNo(short trickno, short firstloc) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    lord->m_nSendCount = 0;
    if (trickno == lord->m_nTrickNo) return S_OK;
    StartOneTrick(firstloc);
    Lord()->m_nTrickNo = trickno; // the sinks may have replaced the engine meanwhile
    return S_OK;
}

HRESULT ArithmeticControl::StartOneTrickInRecover(short loc) {
    CLord* lord = Lord();
    if (!lord) return S_OK;
    ClearTrick(*lord, loc);
    lord->m_bJokerOut = 0;
    return S_OK;
}

} // namespace rules
