// The control's plain setters and getters of the engine state, the hand and the bidding.
#include "core/arithmetic_control.h"

#include "core/lord.h"

namespace rules {

namespace {

// Applies f to the engine when there is one.
template <class F> void WithLord(CLord* lord, F f) {
    if (lord) f(*lord);
}

// What f reads from the engine; nothing without one.
template <class F> auto ReadLord(const CLord* lord, F f) -> std::optional<decltype(f(*lord))> {
    // The optional wraps exactly the type f returns, which is why the getters convert their fields
    // to short inside the lambda.
    if (!lord) return std::nullopt;
    return f(*lord);
}

} // namespace

void ArithmeticControl::ExitOneHand(short, short, short) {
    WithLord(Lord(), [](CLord& l) { l.m_nDealStatus = 0; });
}

// Location -1 stands for no landlord yet. The multiple starts at 1 because bombs double it, and 0
// would stay 0.
void ArithmeticControl::StartDeal(short, short, short) {
    WithLord(Lord(), [](CLord& l) {
        l.m_vMyCards.clear();
        l.m_nLordLoc = -1;
        l.m_nDeclareScore = 0;
        l.m_nMultiple = 1;
        l.m_nDeclareGuo = 0;
    });
}

void ArithmeticControl::ExitDeal() {}
void ArithmeticControl::SetMyReceiveCards(short, CardSpan) {}
void ArithmeticControl::SetMaxLocInOneTrick(short) {}

std::optional<short> ArithmeticControl::GetNextPlayer() const {
    return ReadLord(Lord(), [](const CLord& l) { return short(l.m_nPlayerNum - 1); });
}

// Removes one held card per entry, so two equal entries take two equal cards, and an entry that
// isn't held changes nothing.
void ArithmeticControl::DeleteCardsFromMyHand(CardSpan cards) {
    WithLord(Lord(), [&](CLord& l) {
        for (const card& c : cards) RemoveFirstEqual(l.m_vMyCards, c);
    });
}

// The values are narrowed to 16 bits, so only those from -32768 to 32767 come back unchanged from
// GetPlayerScores.
void ArithmeticControl::SetPlayerScores(int32_t gamescore, int32_t wins, int32_t losts, int32_t equals) {
    WithLord(Lord(), [&](CLord& l) {
        l.m_nGameScore = int16_t(gamescore);
        l.m_nWins = int16_t(wins);
        l.m_nLosts = int16_t(losts);
        l.m_nEquals = int16_t(equals);
    });
}

std::optional<PlayerScores> ArithmeticControl::GetPlayerScores() const {
    return ReadLord(Lord(), [](const CLord& l) {
        return PlayerScores{l.m_nGameScore, l.m_nWins, l.m_nLosts, l.m_nEquals};
    });
}

std::optional<short> ArithmeticControl::GetHandNo() const {
    return ReadLord(Lord(), [](const CLord& l) { return short(l.m_nHandNo); });
}
std::optional<short> ArithmeticControl::GetTrickNo() const {
    return ReadLord(Lord(), [](const CLord& l) { return short(l.m_nTrickNo); });
}
void ArithmeticControl::SetHandNo(short handno) {
    WithLord(Lord(), [&](CLord& l) { l.m_nHandNo = handno; });
}
std::optional<short> ArithmeticControl::GetLastLocInOneTrick() const {
    return ReadLord(Lord(), [](const CLord& l) { return short(l.m_nLastLoc); });
}
void ArithmeticControl::SetFirstLocInRecover(short loc) {
    WithLord(Lord(), [&](CLord& l) { l.m_nFirstLoc = loc; });
}
std::optional<short> ArithmeticControl::GetDealStatus() const {
    return ReadLord(Lord(), [](const CLord& l) { return short(l.m_nDealStatus); });
}
// Changes the location alone; the recorded cards and groups stay. Setting -1 makes AutoSendCards
// treat the trick as not yet led.
void ArithmeticControl::SetLastLocInOneTrick(short loc) {
    WithLord(Lord(), [&](CLord& l) { l.m_nLastLoc = loc; });
}
std::optional<short> ArithmeticControl::IsShowChoice(short) const {
    return ReadLord(Lord(), [](const CLord&) { return short(1); });
}
void ArithmeticControl::DeleteAllFromMyHand() {
    WithLord(Lord(), [](CLord& l) { l.m_vMyCards.clear(); });
}

// Cards for another location are ignored. For location 0 they join the hand, and the deal status
// becomes 1 as with any added cards.
void ArithmeticControl::SetLastCards(short loc, CardSpan cards) {
    if (Lord() && loc == 0) AddCardsToMyHand(cards);
}

// Ends the bidding: from here SetRecvCards reads num as a number of cards and no longer as a bid.
// The multiple is kept.
void ArithmeticControl::SetDeclareScore(short loc, short score) {
    WithLord(Lord(), [&](CLord& l) {
        l.m_nLordLoc = loc;
        l.m_nDeclareScore = score;
        l.m_bDeclaring = 0;
    });
}

// A negative lord means that bidding is still open. Lord 2 with multiple 4 restores 4 and closes
// the bidding, while lord -1 with multiple 4 gives 1 and leaves it open.
void ArithmeticControl::SetDeclareScore_MultipleInRecover(short, short lord, short score, short multiple) {
    WithLord(Lord(), [&](CLord& l) {
        l.m_nLordLoc = lord;
        l.m_nDeclareScore = score;
        l.m_nMultiple = lord >= 0 ? multiple : 1;
        l.m_bDeclaring = lord >= 0 ? 0 : 1;
    });
}

// Until a landlord is set, SetRecvCards now stores a positive num as the bid, and AutoSendCards
// asks for an automatic bid instead of a card.
void ArithmeticControl::StartDeclare(short) {
    WithLord(Lord(), [](CLord& l) { l.m_bDeclaring = 1; });
}

// Answers from what IsChuPai noted about its selection, so that call has to come first.
std::optional<bool> ArithmeticControl::IsBomb() {
    CLord* lord = Lord();
    if (!lord) return std::nullopt;
    return lord->IsJudgedBomb() != 0;
}

// Restores the two flags that SetRecvCards sets play by play, since the recovery methods record
// plays without touching them.
void ArithmeticControl::SetSendedStatus(short islordsend, short isothersend) {
    WithLord(Lord(), [&](CLord& l) {
        l.m_bLordSended = islordsend;
        l.m_bOtherSended = isothersend;
    });
}

// Both StartDeal and StartOneHand put this back to 0.
std::optional<short> ArithmeticControl::IsHasDeclareGuoPai() const {
    return ReadLord(Lord(), [](const CLord& l) { return short(l.m_nDeclareGuo); });
}

} // namespace rules
