// Turning a set of cards into its ordered list of card groups.
#include "core/lord.h"

namespace rules {

CLord::CLord() = default;
CLord::~CLord() = default;

bool CLord::IsValueBigger(const CardGroup& a, const CardGroup& b) {
    return rules::IsValueBigger(a.m_nValue, b.m_nValue);
}

bool CLord::CanJoin(const CardGroup& a, const CardGroup& b) {
    return (a.m_nCount == b.m_nCount && IsAdjacent(a, b)) || a.m_nValue == b.m_nValue;
}

void CLord::Join(CardGroup& a, const CardGroup& b) {
    if (a.m_nValue == b.m_nValue) {
        if (!IsValueBigger(a, b)) a.m_nColor = b.m_nColor;
        a.m_nCount += b.m_nCount;
        a.m_nPrev = a.m_nValue - 1;
        a.m_nNext = a.m_nValue + 1;
        return;
    }
    a.m_nSpan += b.m_nSpan + 1;
    if (!IsValueBigger(a, b)) {
        a.m_nValue = b.m_nValue;
        a.m_nColor = b.m_nColor;
    }
    a.m_nNext = a.m_nValue + 1;
    a.m_nPrev = a.m_nValue - a.m_nSpan - 1;
}

namespace {

// Element moves by hand: the lists are a handful of groups long.
void EraseAt(GroupList& list, size_t i) {
    for (; i + 1 < list.size(); ++i) list[i] = list[i + 1];
    list.pop_back();
}

// Erases list[i] and appends g; the list keeps its size, so nothing is allocated.
void MoveToEnd(GroupList& list, size_t i, const CardGroup& g) {
    for (; i + 1 < list.size(); ++i) list[i] = list[i + 1];
    list.back() = g;
}

} // namespace

void CLord::AddToSameValue(CardGroup g, GroupList& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].m_nValue == g.m_nValue) {
            Join(g, list[i]);
            MoveToEnd(list, i, g);
            return;
        }
    }
    list.push_back(g);
}

void CLord::AddToSequence(CardGroup g, GroupList& list) {
    for (size_t i = 0; i < list.size();) {
        if (CanJoin(g, list[i])) {
            Join(g, list[i]);
            EraseAt(list, i);
            i = 0;
        } else {
            ++i;
        }
    }
    list.push_back(g);
}

namespace {

// Values 2 to 14, 17 and 18.
constexpr uint32_t kLegalValues = 0x7FFCu | (1u << kSmallJoker) | (1u << kBigJoker);

// Position of a legal value in rank order, 1 for the three up to 15 for the big joker.
constexpr uint32_t RankOf(int v) {
    return v == kDeuce ? 13 : v >= kSmallJoker ? uint32_t(v) - 3 : uint32_t(v) - 2;
}

// Group order as one number: count, then span, then rank.
uint32_t GroupKey(const CardGroup& g) {
    return (uint32_t(g.m_nCount) << 12) | (uint32_t(g.m_nSpan) << 4) | RankOf(g.m_nValue);
}

// The groups of the step-by-step analysis, found by counting; false when a card has no legal value. With
// unique values in descending order, a value can only join the run whose lowest value lies just above it,
// and only with an equal count. Written without data-dependent branches where it matters, since every
// judgement starts here.
bool AnalyseByCounting(const CardList& cards, GroupList& out) {
    int32_t count[kBigJoker + 1] = {};
    int32_t colour[kBigJoker + 1];
    uint32_t present = 0; // one bit per value held
    for (size_t i = cards.size();
         i-- > 0;) { // backwards, so the first card of a value writes its colour last
        uint32_t v = uint32_t(cards[i].m_nValue);
        if (v > kBigJoker || !((kLegalValues >> v) & 1u)) return false;
        ++count[v];
        colour[v] = cards[i].m_nColor;
        present |= 1u << v;
    }
    CardGroup groups[kBigJoker + 1];
    int n = 0;
    while (present) {
        int v = 31 - __builtin_clz(present);
        present &= ~(1u << v);
        CardGroup& run = groups[n > 0 ? n - 1 : 0];
        if (n > 0 && v >= 3 && v < kAce && run.m_nValue <= kAce && run.m_nValue - run.m_nSpan == v + 1 &&
            run.m_nCount == count[v]) {
            run.m_nSpan += 1;
            run.m_nNext = run.m_nValue + 1;
            run.m_nPrev = run.m_nValue - run.m_nSpan - 1;
            continue;
        }
        // Fields are written in place: building a group aside and copying it stalls on the copy.
        CardGroup& g = groups[n++];
        g.m_nColor = colour[v];
        g.m_nValue = v;
        g.m_nCount = count[v];
        g.m_nSpan = 0;
        // A value that was joined to itself has plain neighbours; a single card has those of MakeGroup.
        bool single = count[v] == 1;
        g.m_nPrev = single && v == kDeuce ? kAce : single && v == kAce ? 13 : v - 1;
        g.m_nNext = single && v == kDeuce ? 3 : single && v == kAce ? kDeuce : v + 1;
    }
    // Keys are unique, so each group's place is the number of keys above its own.
    uint32_t keys[kBigJoker + 1];
    for (int i = 0; i < n; ++i) keys[i] = GroupKey(groups[i]);
    int order[kBigJoker + 1];
    for (int i = 0; i < n; ++i) {
        int place = 0;
        for (int j = 0; j < n; ++j) place += keys[j] > keys[i];
        order[place] = i;
    }
    for (int i = 0; i < n; ++i) out.push_back(groups[order[i]]);
    return true;
}

} // namespace

void CLord::AnalyseCards(const CardList& cards, GroupList& out) {
    if (out.empty() && AnalyseByCounting(cards, out)) return;
    AnalyseCardsStepByStep(cards, out);
}

void CLord::AnalyseCardsStepByStep(const CardList& cards, GroupList& out) {
    m_vWork.clear();
    for (const card& c : cards) AddToSameValue(MakeGroup(c), m_vWork);
    SortSmall(m_vWork, WorkingOrder);
    for (const CardGroup& g : m_vWork) AddToSequence(g, out);
    SortSmall(out, GroupOrder);
}

void CLord::RegroupCards(const CardList& cards, GroupList& out) {
    GroupList& work = m_vWork;
    work.clear();
    for (const card& c : cards) {
        CardGroup g = MakeGroup(c);
        size_t i = 0;
        while (i < work.size() && !(work[i].m_nValue == g.m_nValue && work[i].m_nCount <= 2)) ++i;
        if (i < work.size()) {
            Join(g, work[i]);
            MoveToEnd(work, i, g);
        } else {
            work.push_back(g);
        }
    }
    // Groups of one value may tie; the sort keeps them in the order they were made.
    SortSmall(work, WorkingOrder);
    for (CardGroup g : work) {
        for (size_t i = 0; i < out.size();) {
            if (g.m_nCount == out[i].m_nCount && IsAdjacent(g, out[i])) {
                Join(g, out[i]);
                EraseAt(out, i);
                i = 0;
            } else {
                ++i;
            }
        }
        out.push_back(g);
    }
    SortSmall(out, GroupOrder);
}

} // namespace rules
