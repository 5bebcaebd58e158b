// Automatic move, pattern-sorted display order and the hand score.
#include "core/arithmetic_control.h"

#include "core/lord.h"

namespace rules {

// Answers for the player in a fixed order: bidding first, then a lead, then a pass. An empty hand
// ends in the pass even when nobody has played yet.
std::optional<AutoMove> ArithmeticControl::AutoSendCards() {
    CLord* lord = Lord();
    if (!lord) return std::nullopt;
    if (lord->m_bDeclaring) {
        if (m_pSink) m_pSink->AutoDeclare();
        return AutoMove{false, {}};
    }
    // A last location of -1 means that the trick has no play so far, as ClearTrick leaves it.
    if (lord->m_nLastLoc == -1 && !lord->m_vMyCards.empty()) {
        lord->SortMyCards();
        // The hand must be sorted just before this, since new cards are appended unsorted; the
        // lowest card then stands last.
        return AutoMove{true, lord->m_vMyCards.back()};
    }
    if (m_pSink) m_pSink->AutoGuoPai();
    return AutoMove{false, {}};
}

std::optional<SortedPlay> ArithmeticControl::ReturnSortedCards(CardSpan cards) {
    CLord* lord = Lord();
    if (!lord || cards.empty()) return std::nullopt;
    CardList work(cards.begin(), cards.end());
    GroupList groups;
    lord->AnalyseCards(work, groups);
    SortedPlay play{short(groups.size()), {}};
    if (groups.size() == 1) return play;
    play.cards.reserve(cards.size());
    CardList taken;
    // Relies on TakeGroupCards refilling taken for each group and removing those cards from work;
    // otherwise cards would show twice.
    for (const CardGroup& g : groups) {
        lord->TakeGroupCards(g, taken, work);
        play.cards.insert(play.cards.end(), taken.begin(), taken.end());
    }
    play.cards.insert(play.cards.end(), work.begin(), work.end()); // the groups cover every card; none left
    return play;
}

std::optional<int32_t> ArithmeticControl::Calculate(short loc) const {
    CLord* lord = Lord();
    if (!lord) return std::nullopt;
    return lord->CalcScore(loc);
}

} // namespace rules
