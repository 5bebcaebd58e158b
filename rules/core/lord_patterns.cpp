// Play patterns of the three-player rules; the four-player rules reuse most of them.
#include "core/lord.h"

#include <algorithm>

namespace rules {

namespace {

int Cards(CardSpan cards) {
    return int(cards.size());
}

// The cards a list of groups covers: the analysis of a selection covers all of it.
int Cards(const GroupList& groups) {
    // The span counts the values below the top, so triples of 3, 4 and 5 have span 2 and give 3 *
    // (2 + 1) = 9 cards.
    int n = 0;
    for (const CardGroup& g : groups) n += g.m_nCount * (g.m_nSpan + 1);
    return n;
}

bool HasValue(const GroupList& groups, int value) {
    return std::any_of(groups.begin(), groups.end(), [&](const CardGroup& g) { return g.m_nValue == value; });
}

// Three cards in three groups are three single values, and group order then puts the two jokers
// ahead of the third card.
bool RocketWithOneRule(const GroupList& g, int cards) {
    return cards == 3 && g.size() == 3 && g[0].m_nValue == kBigJoker && g[1].m_nValue == kSmallJoker;
}

// The jokers are searched for because a pair or two adjacent singles beside them sort first: 7 7
// with both jokers gives three groups led by the sevens.
bool RocketWithTwoRule(const GroupList& g, int cards) {
    return cards == 4 && g.size() >= 3 && HasValue(g, kSmallJoker) && HasValue(g, kBigJoker);
}

} // namespace

// Expects group order, where a first count of 4 means no value is held more often. The added cards
// are checked by number alone: span 1 needs 12 cards.
bool CLord::IsFourWithTwo(const GroupList& g, CardSpan cards) {
    return !g.empty() && g[0].m_nCount == 4 && Cards(cards) == (g[0].m_nSpan + 1) * 6;
}

bool CLord::IsFourWithOne(const GroupList& g, CardSpan cards) {
    return !g.empty() && g[0].m_nCount == 4 && Cards(cards) == (g[0].m_nSpan + 1) * 5;
}

bool CLord::IsThreeWithOne(const GroupList& g, CardSpan cards) {
    if (g.empty() || g[0].m_nCount != 3) return false;
    int span = g[0].m_nSpan;
    if (span > 0) return int(g.size()) <= span + 2 && Cards(cards) == (span + 1) * 4;
    return g.size() == 2 && g[1].m_nCount == 1 && g[1].m_nSpan == 0;
}

// Pairs are counted by value, so a quadruple stands for two. In span-first order 333 444 5555
// passes: span 1 needs two pairs, and the fives give 4 / 2 * 1 = 2.
bool CLord::ThreeWithPairRule(const GroupList& g) {
    if (g.empty() || g[0].m_nCount != 3) return false;
    int span = g[0].m_nSpan;
    if (span == 0) return g.size() == 2 && g[1].m_nCount == 2 && g[1].m_nSpan == 0;
    if (int(g.size()) > span + 2) return false;
    int16_t pairs = 0;
    for (size_t i = 1; i < g.size(); ++i) {
        if (g[i].m_nCount < 2 || g[i].m_nCount % 2 != 0) return false;
        pairs = int16_t(pairs + (g[i].m_nCount / 2) * (g[i].m_nSpan + 1));
    }
    return pairs == span + 1;
}

bool CLord::IsThreeWithPair(const GroupList& g, CardSpan) {
    return ThreeWithPairRule(g);
}

// Leaves g re-sorted even when the answer is false; a lone run of triples passes as well.
bool CLord::IsThreeWithOneSpanFirst(GroupList& g, CardSpan cards) {
    if (g.empty()) return false;
    SortSmall(g, SpanFirstOrder);
    return IsThreeWithOne(g, cards) || (g.size() == 1 && g[0].m_nCount == 3 && g[0].m_nSpan >= 1);
}

bool CLord::IsThreeWithPairSpanFirst(GroupList& g, CardSpan cards) {
    if (g.empty()) return false;
    SortSmall(g, SpanFirstOrder);
    if (IsThreeWithPair(g, cards)) return true;
    // With no value held four times or more, re-grouping gives back the same groups, judged just above.
    if (std::none_of(g.begin(), g.end(), [](const CardGroup& x) { return x.m_nCount > 3; })) return false;
    // Needs clearing, since RegroupCards joins new groups to those already in its output. Five
    // threes become a triple and a pair here and pass, while g keeps its single group of five.
    GroupList& regrouped = m_vRegrouped;
    regrouped.clear();
    RegroupCards(cards, regrouped);
    SortSmall(regrouped, SpanFirstOrder);
    return IsThreeWithPair(regrouped, cards);
}

// Shortest runs are five singles, three pairs or two triples, one more than the span tested. The
// count doubles as the kind: 55 66 77 has span 2 and returns 2.
int CLord::SequenceKind(int count, int span, bool singleRuns) {
    bool run =
        (singleRuns && count == 1 && span >= 4) || (count == 2 && span >= 2) || (count == 3 && span >= 1);
    return run ? count : 0;
}

int CLord::SequenceKind(const GroupList& g, bool singleRuns) {
    return g.size() == 1 ? SequenceKind(g[0].m_nCount, g[0].m_nSpan, singleRuns) : 0;
}

// Writes kind only on success, so a caller that reads it regardless must set it first.
int CLord::IsSequence(short* kind, const GroupList& g) {
    int count = SequenceKind(g, true);
    if (count == 0) return 0;
    *kind = short(count);
    return 1;
}

int CLord::IsRocket(const GroupList& g) {
    return g.size() == 2 && g[0].m_nValue == kBigJoker && g[1].m_nValue == kSmallJoker;
}
int CLord::IsRecvRocket() {
    return IsRocket(m_vRecvGroups);
}
int CLord::IsRocketWithOne(const GroupList& g) {
    return RocketWithOneRule(g, Cards(g));
}
int CLord::IsRecvRocketWithOne() {
    return RocketWithOneRule(m_vRecvGroups, Cards(m_vRecvCards));
}
int CLord::IsRocketWithTwo(const GroupList& g) {
    return RocketWithTwoRule(g, Cards(g));
}
int CLord::IsRecvRocketWithTwo() {
    return RocketWithTwoRule(m_vRecvGroups, Cards(m_vRecvCards));
}
int CLord::IsBombGroups(const GroupList& g) {
    return g.size() == 1 && g[0].m_nCount == 4;
}
int CLord::IsRecvBomb() {
    return IsBombGroups(m_vRecvGroups);
}

int CLord::IsBombCards(CardSpan cards) {
    if (Leading()) return 0;
    // AnalyseCards adds to its output, so the list has to start empty.
    GroupList groups;
    AnalyseCards(cards, groups);
    return IsRocket(groups) || IsBombGroups(groups);
}

// Looks at the first groups alone, so both lists must already match in pattern and be sorted
// alike: 444 with a 3 beats 333 with an ace.
bool CLord::CompareGroups(const GroupList& candidate, const GroupList& received) {
    if (candidate.empty() || received.empty()) return false;
    return IsValueBigger(candidate[0], received[0]);
}

} // namespace rules
