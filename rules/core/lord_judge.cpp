// Judging a selection on its per-value counts: the verdicts of CanPlay on its analysis, read off the
// counts without building the groups, for the question the engine is asked most.
#include "core/lord2.h"
#include "core/value_counts.h"

namespace rules {

namespace {

// The cards per value, span and top of a selection of one group.
RankGroup OnlyGroup(const ValueCounts& c) {
    uint32_t held = c.Held();
    int top = Highest(held);
    return RankGroup{c.CountOf(top), top - Lowest(held), top};
}

// The three-with-pair test in span-first order: the values held three times form one group, every other
// value is held an even number of times, and there are as many pairs as triples. The triples then come
// first in that order, whatever else is held; in group order only when no value is held more often.
bool TriplesWithPairs(const ValueCounts& c, RankGroup& triples) {
    uint32_t t = c.Held(3);
    if (!OneGroup(t) || (c.HeldOddTimes() & ~t)) return false;
    triples = RankGroup{3, Highest(t) - Lowest(t), Highest(t)};
    return c.Cards() == 5 * (triples.span + 1);
}

// The same after re-grouping, which cuts a value held four times or more into triples and the rest: a
// value held four or seven times leaves a single, which no such play takes, and one held five times a
// triple and a pair. Six or more give two triples of one value, which the run step may join oddly: left
// to the groups.
std::optional<bool> RegroupedTriplesWithPairs(const ValueCounts& c) {
    if (!c.HeldMoreThan3() || (c.Held(1) | c.Held(4) | c.Held(7))) return false;
    if (c.HeldMoreThan5()) return std::nullopt;
    uint32_t triples = c.Held(3) | c.Held(5), pairs = c.Held(2) | c.Held(5);
    return OneGroup(triples) && Bits(pairs) == Bits(triples);
}

// A follower's span-first three-with-pair test: its first group in span-first order (the triples, or
// whatever comes first when only re-grouping finds the pattern) must have the lead's span and beat it.
std::optional<bool> FollowSpanFirstTriplesWithPairs(const ValueCounts& c, const LeadNote& lead) {
    RankGroup first;
    if (!TriplesWithPairs(c, first)) {
        std::optional<bool> regrouped = RegroupedTriplesWithPairs(c);
        if (!regrouped || !*regrouped) return regrouped;
        first = c.SpanFirstGroup();
    }
    return first.span == lead.span && first.top > lead.top;
}

// Three of a value with one card each, the first group being the triples. The cards beside the triples
// are as many as their values, so they never form more groups than the test allows.
bool ThreeWithOne(const ValueCounts& c, const RankGroup& first) {
    return first.count == 3 && c.Cards() == 4 * (first.span + 1);
}

bool BothJokers(const ValueCounts& c) {
    return (c.Held() & kJokerRanks) == kJokerRanks;
}

// Three-player rules: bombs of exactly four, the rocket of the two jokers, single runs.
struct OneDeck {
    static constexpr bool kSingleRuns = true;
    // Two groups, the big joker's first.
    static bool Rocket(const ValueCounts& c) {
        return c.Held() == kJokerRanks && c.CountOf(kBigJokerRank) >= c.CountOf(kSmallJokerRank);
    }
    static bool Bomb(const RankGroup& g) { return g.count == 4; }
    static bool Beats(const RankGroup& g, bool, const LeadNote& lead) { return g.top > lead.top; }

    static std::optional<bool> LeadSeveral(const ValueCounts& c) {
        RankGroup first = c.FirstGroup(), triples;
        int per = first.span + 1, cards = c.Cards(), groups = Bits(c.GroupBottoms());
        if (first.count == 4 && (cards == 6 * per || cards == 5 * per)) return true;
        if (first.count == 3 && (ThreeWithOne(c, first) || TriplesWithPairs(c, triples))) return true;
        return (BothJokers(c) && ((cards == 3 && groups == 3) || (cards == 4 && groups >= 3))) || Rocket(c);
    }

    // Once the plain test fails the candidate is taken in span-first order, whose first group differs
    // from that of group order only when values are held more than three times.
    static std::optional<bool> FollowSeveral(const ValueCounts& c, const LeadNote& lead) {
        RankGroup first = c.FirstGroup();
        switch (lead.pattern) {
        case LeadPattern::kFourWithTwo:
        case LeadPattern::kFourWithOne: {
            int per = lead.pattern == LeadPattern::kFourWithTwo ? 6 : 5;
            return first.count == 4 && c.Cards() == per * (first.span + 1) && first.top > lead.top;
        }
        case LeadPattern::kThreeWithOne: {
            if (first.count < 3) return false;
            if (first.count > 3) first = c.SpanFirstGroup();
            bool pattern =
                ThreeWithOne(c, first) || (OneBit(c.GroupBottoms()) && first.count == 3 && first.span > 0);
            return pattern && first.span == lead.span && first.top > lead.top;
        }
        case LeadPattern::kThreeWithPair: return FollowSpanFirstTriplesWithPairs(c, lead);
        default: return false;
        }
    }
};

// Four-player rules: bombs of four to eight, ranked by size first; the rocket of all four jokers; no
// single runs; three with pairs the only pattern of several groups.
struct TwoDecks {
    static constexpr bool kSingleRuns = false;
    static bool Rocket(const ValueCounts& c) { return c.Held() == kJokerRanks && c.Held(2) == kJokerRanks; }
    static bool Bomb(const RankGroup& g) { return g.count >= 4; }
    static bool Beats(const RankGroup& g, bool bomb, const LeadNote& lead) {
        if (bomb != lead.bomb) return bomb;
        if (bomb && g.count != lead.count) return g.count > lead.count;
        return g.top > lead.top;
    }

    static std::optional<bool> LeadSeveral(const ValueCounts& c) {
        RankGroup triples;
        if (Rocket(c) || TriplesWithPairs(c, triples)) return true;
        return RegroupedTriplesWithPairs(c);
    }

    // The plain test compares without looking at spans; the span-first test asks the lead's span.
    static std::optional<bool> FollowSeveral(const ValueCounts& c, const LeadNote& lead) {
        if (lead.pattern != LeadPattern::kThreeWithPair) return false;
        RankGroup triples;
        if (!c.HeldMoreThan3() && TriplesWithPairs(c, triples)) return triples.top > lead.top;
        return FollowSpanFirstTriplesWithPairs(c, lead);
    }
};

// CanPlay's steps, on the counts. lead is null while the trick waits for its first play.
template <class Rules> std::optional<bool> Judge(const ValueCounts& c, const LeadNote* lead, bool& bombNote) {
    uint32_t bottoms = c.GroupBottoms();
    bool one = OneBit(bottoms);
    RankGroup g = one ? OnlyGroup(c) : RankGroup{};
    bool rocket = Rules::Rocket(c), bomb = one && Rules::Bomb(g);
    bombNote = rocket || bomb;
    if (!bottoms) return false;
    if (!lead) {
        if (one) return g.span == 0 || CLord::SequenceKind(g.count, g.span, Rules::kSingleRuns) != 0;
        return Rules::LeadSeveral(c);
    }
    if (lead->rocket) return false;
    if (rocket) return true;
    if (bomb) return !lead->bomb || Rules::Beats(g, true, *lead);
    if (int16_t(c.Cards()) != lead->cards) return false;
    if (!lead->oneGroup) return Rules::FollowSeveral(c, *lead);
    if (!one) return false;
    if (lead->sequenceKind) {
        if (CLord::SequenceKind(g.count, g.span, Rules::kSingleRuns) != lead->sequenceKind) return false;
    } else if (g.span > 0) {
        return false;
    }
    return Rules::Beats(g, false, *lead);
}

template <class Rules>
std::optional<bool> CountAndJudge(CardSpan selection, bool leading, const LeadNote& lead, bool& bombNote) {
    ValueCounts counts;
    if (!counts.Count(selection) || (!leading && !lead.known)) return std::nullopt;
    return Judge<Rules>(counts, leading ? nullptr : &lead, bombNote);
}

} // namespace

// CanPlay on the analysis is the reference, and decides whatever the counts leave open.
bool CLord::JudgeSelection(CardSpan selection) {
    if (auto verdict = JudgeByCounts(selection)) return *verdict;
    m_vChecked.clear();
    AnalyseCards(selection, m_vChecked);
    NoteJudged(m_vChecked); // before the judgement may re-sort the groups
    return CanPlay(m_vChecked, selection);
}

std::optional<bool> CLord::JudgeByCounts(CardSpan selection) {
    return CountAndJudge<OneDeck>(selection, Leading(), m_lead, m_bJudgedBomb);
}

std::optional<bool> CLord2::JudgeByCounts(CardSpan selection) {
    return CountAndJudge<TwoDecks>(selection, Leading(), m_lead, m_bJudgedBomb);
}

void CLord::RecordRecvCards(CardSpan cards) {
    m_vRecvCards.assign(cards.begin(), cards.end());
    m_vRecvGroups.clear();
    AnalyseCards(m_vRecvCards, m_vRecvGroups);
    NoteLead();
}

void CLord::ClearRecvCards() {
    m_vRecvCards.clear();
    m_vRecvGroups.clear();
    m_lead = LeadNote{};
}

// Asks the lead the tests its followers' judgements ask, on a copy of its groups: the span-first tests
// re-sort what they are given, and the judgements read the first group in the order they leave.
void CLord::NoteLead() {
    m_lead = LeadNote{};
    for (const card& c : m_vRecvCards)
        if (RankOf(c.m_nValue) < 0) return;
    if (m_vRecvGroups.empty()) return;
    LeadNote note;
    note.known = true;
    note.rocket = IsRecvRocket();
    note.bomb = IsRecvBomb();
    note.cards = int16_t(m_vRecvCards.size());
    note.oneGroup = m_vRecvGroups.size() == 1;
    short kind = 0;
    if (IsRecvSequence(&kind)) note.sequenceKind = kind;
    GroupList& groups = m_vChecked; // no judgement is under way
    groups = m_vRecvGroups;
    if (!note.oneGroup) note.pattern = PatternOfLead(groups);
    note.count = groups[0].m_nCount;
    note.span = groups[0].m_nSpan;
    note.top = RankOf(groups[0].m_nValue);
    m_lead = note;
}

LeadPattern CLord::PatternOfLead(GroupList& g) {
    const CardList& cards = m_vRecvCards;
    if (IsFourWithTwo(g, cards)) return LeadPattern::kFourWithTwo;
    if (IsFourWithOne(g, cards)) return LeadPattern::kFourWithOne;
    if (IsThreeWithOne(g, cards)) return LeadPattern::kThreeWithOne;
    if (IsThreeWithPair(g, cards)) return LeadPattern::kThreeWithPair;
    return LeadPattern::kNone;
}

LeadPattern CLord2::PatternOfLead(GroupList& g) {
    bool triplesWithPairs = IsThreeWithPair(g, m_vRecvCards) || IsThreeWithPairSpanFirst(g, m_vRecvCards);
    return triplesWithPairs ? LeadPattern::kThreeWithPair : LeadPattern::kNone;
}

} // namespace rules
