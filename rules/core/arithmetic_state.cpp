// The control's plain setters and getters of the engine state, the hand and the bidding.
#include "core/arithmetic_control.h"

#include "core/lord.h"

namespace rules {

namespace {

// Applies f to the engine when there is one; every method answers S_OK either way.
template <class F> HRESULT WithLord(CLord* lord, F f) {
    if (lord) f(*lord);
    return S_OK;
}

} // namespace

HRESULT ArithmeticControl::ExitOneHand(short, short, short) {
    return WithLord(Lord(), [](CLord& l) { l.m_nDealStatus = 0; });
}

HRESULT ArithmeticControl::StartDeal(short, short, short) {
    return WithLord(Lord(), [](CLord& l) {
        l.m_vMyCards.clear();
        l.m_nLordLoc = -1;
        l.m_nDeclareScore = 0;
        l.m_nMultiple = 1;
        l.m_nDeclareGuo = 0;
    });
}

HRESULT ArithmeticControl::ExitDeal() {
    return S_OK;
}
HRESULT ArithmeticControl::SetMyReceiveCards(short, short, card*) {
    return S_OK;
}
HRESULT ArithmeticControl::SetMaxLocInOneTrick(short) {
    return S_OK;
}

HRESULT ArithmeticControl::GetNextPlayer(short* loc) {
    return WithLord(Lord(), [&](CLord& l) { *loc = short(l.m_nPlayerNum - 1); });
}

HRESULT ArithmeticControl::DeleteCardsFromMyHand(short count, LONG_PTR cards) {
    return WithLord(Lord(), [&](CLord& l) {
        for (const card& c : CopyCards(count, reinterpret_cast<const card*>(cards)))
            RemoveFirstEqual(l.m_vMyCards, c);
    });
}

HRESULT ArithmeticControl::SetPlayerScores(LONG gamescore, LONG wins, LONG losts, LONG equals) {
    return WithLord(Lord(), [&](CLord& l) {
        l.m_nGameScore = int16_t(gamescore);
        l.m_nWins = int16_t(wins);
        l.m_nLosts = int16_t(losts);
        l.m_nEquals = int16_t(equals);
    });
}

HRESULT ArithmeticControl::GetPlayerScores(LONG* gamescore, LONG* wins, LONG* losts, LONG* equals) {
    return WithLord(Lord(), [&](CLord& l) {
        *gamescore = l.m_nGameScore;
        *wins = l.m_nWins;
        *losts = l.m_nLosts;
        *equals = l.m_nEquals;
    });
}

HRESULT ArithmeticControl::GetHandNo(short* handno) {
    return WithLord(Lord(), [&](CLord& l) { *handno = l.m_nHandNo; });
}
HRESULT ArithmeticControl::GetTrickNo(short* trickno) {
    return WithLord(Lord(), [&](CLord& l) { *trickno = l.m_nTrickNo; });
}
HRESULT ArithmeticControl::SetHandNo(short handno) {
    return WithLord(Lord(), [&](CLord& l) { l.m_nHandNo = handno; });
}
HRESULT ArithmeticControl::GetLastLocInOneTrick(short* loc) {
    return WithLord(Lord(), [&](CLord& l) { *loc = l.m_nLastLoc; });
}
HRESULT ArithmeticControl::SetFirstLocInRecover(short loc) {
    return WithLord(Lord(), [&](CLord& l) { l.m_nFirstLoc = loc; });
}
HRESULT ArithmeticControl::GetDealStatus(short* status) {
    return WithLord(Lord(), [&](CLord& l) { *status = short(l.m_nDealStatus); });
}
HRESULT ArithmeticControl::SetLastLocInOneTrick(short loc) {
    return WithLord(Lord(), [&](CLord& l) { l.m_nLastLoc = loc; });
}
HRESULT ArithmeticControl::IsShowChoice(short, short* IsShowChoice) {
    return WithLord(Lord(), [&](CLord&) { *IsShowChoice = 1; });
}
HRESULT ArithmeticControl::DeleteAllFromMyHand() {
    return WithLord(Lord(), [](CLord& l) { l.m_vMyCards.clear(); });
}

HRESULT ArithmeticControl::SetLastCards(short loc, short num, card* cards) {
    if (!Lord() || loc != 0) return S_OK;
    return AddCardsToMyHand(num, cards);
}

HRESULT ArithmeticControl::SetDeclareScore(short loc, short score) {
    return WithLord(Lord(), [&](CLord& l) {
        l.m_nLordLoc = loc;
        l.m_nDeclareScore = score;
        l.m_bDeclaring = 0;
    });
}

HRESULT ArithmeticControl::SetDeclareScore_MultipleInRecover(short, short lord, short score, short multiple) {
    return WithLord(Lord(), [&](CLord& l) {
        l.m_nLordLoc = lord;
        l.m_nDeclareScore = score;
        l.m_nMultiple = lord >= 0 ? multiple : 1;
        l.m_bDeclaring = lord >= 0 ? 0 : 1;
    });
}

HRESULT ArithmeticControl::StartDeclare(short) {
    return WithLord(Lord(), [](CLord& l) { l.m_bDeclaring = 1; });
}

HRESULT ArithmeticControl::IsBomb(short* IsBomb) {
    return WithLord(Lord(), [&](CLord& l) { *IsBomb = l.IsBombCards(l.m_vCheckCards) ? 1 : 0; });
}

HRESULT ArithmeticControl::SetSendedStatus(short islordsend, short isothersend) {
    return WithLord(Lord(), [&](CLord& l) {
        l.m_bLordSended = islordsend;
        l.m_bOtherSended = isothersend;
    });
}

HRESULT ArithmeticControl::IsHasDeclareGuoPai(short* isguo) {
    return WithLord(Lord(), [&](CLord& l) { *isguo = l.m_nDeclareGuo; });
}

} // namespace rules
