// Turning a set of cards into its ordered list of card groups.
#include "core/lord.h"
#include "core/value_counts.h"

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

// Neighbours of a single card (MakeGroup); a value joined to itself has plain ones, v - 1 and v + 1.
constexpr int8_t kSinglePrev[kBigJoker + 1] = {0, 0,  kAce, 2,  3,  4, 5, 6,  7, 8,
                                               9, 10, 11,   12, 13, 0, 0, 16, 17};
constexpr int8_t kSingleNext[kBigJoker + 1] = {0,  0,  3,  4,  5,      6, 7, 8,  9, 10,
                                               11, 12, 13, 14, kDeuce, 0, 0, 18, 19};

// Selects a when pick holds, else b, without a branch.
inline int32_t Pick(bool pick, int32_t a, int32_t b) {
    return b ^ ((a ^ b) & -int32_t(pick));
}

// A group as one number in group order: count, then span, then the rank of its top value.
constexpr int kCountShift = 12;
constexpr int kSpanShift = 4;
constexpr int32_t kOneMoreValue = 1 << kSpanShift;

// The keys of up to 16 groups, four to a vector, so that a key's place is found without a loop whose
// length changes from call to call.
typedef int32_t Lanes __attribute__((vector_size(16)));
struct GroupKeys {
    Lanes lane[4] = {}; // 0 where there is no group: below every key
    void Set(int i, int32_t key) { lane[i >> 2][i & 3] = key; }
    int32_t Get(int i) const { return lane[i >> 2][i & 3]; }
    // How many keys lie above `key`.
    int Above(int32_t key) const {
        Lanes k = {key, key, key, key};
        Lanes above = (lane[0] > k) + (lane[1] > k) + (lane[2] > k) + (lane[3] > k); // -1 per key above
        return -(above[0] + above[1] + above[2] + above[3]);
    }
};

// The groups of the step-by-step analysis, found by counting; false when a card has no legal value. With
// unique values in descending order, a value can only join the run whose lowest value lies just above it,
// and only with an equal count. Every judgement starts here, so groups are built as keys first, sorted as
// numbers, and written out once, in order.
bool AnalyseByCounting(CardSpan cards, GroupList& out) {
    if (cards.size() > 0x7FFF) return false; // counts must fit their place in the key
    int32_t count[kBigJoker + 1] = {};
    int32_t colour[kBigJoker + 1];
    uint32_t present = 0; // one bit per value held
    // Backwards, so that the first card of a value writes its colour last.
    for (size_t i = cards.size(); i-- > 0;) {
        uint32_t v = uint32_t(cards[i].m_nValue);
        if (RankOf(int(v)) < 0) return false;
        ++count[v];
        colour[v] = cards[i].m_nColor;
        present |= 1u << v;
    }
    GroupKeys keys;
    int n = 0;
    int lowest = 0, lastCount = 0; // of the group made last
    int32_t lastKey = 0;           // kept in a register, so that no key waits on the store of the one before
    while (present) {
        int v = 31 - __builtin_clz(present);
        present &= ~(1u << v);
        bool join = (v >= 3) & (v < kAce) & (lowest == v + 1) & (lastCount == count[v]);
        lastKey = Pick(join, lastKey + kOneMoreValue, (count[v] << kCountShift) | int32_t(RankOf(v) + 1));
        keys.Set(n - join, lastKey);
        n += !join;
        lastCount = count[v];
        lowest = v;
    }
    // Keys are unique, so a key's place is the number of keys above it.
    int32_t sorted[16];
    for (int i = 0; i < n; ++i) sorted[keys.Above(keys.Get(i))] = keys.Get(i);
    for (int i = 0; i < n; ++i) {
        int32_t key = sorted[i];
        int v = kValueOfRank[(key & 15) - 1], span = (key >> kSpanShift) & 0xFF, c = key >> kCountShift;
        // A run keeps its top's colour and has the neighbours of its ends; a single card those of
        // MakeGroup; a value joined to itself plain ones.
        bool run = span > 0, single = !run && c == 1;
        int prev = Pick(run, v - span - 1, Pick(single, kSinglePrev[v], v - 1));
        int next = Pick(single, kSingleNext[v], v + 1);
        out.push_back(CardGroup{colour[v], v, c, span, prev, next});
    }
    return true;
}

} // namespace

void CLord::AnalyseCards(CardSpan cards, GroupList& out) {
    if (out.empty() && AnalyseByCounting(cards, out)) return;
    AnalyseCardsStepByStep(cards, out);
}

void CLord::AnalyseCardsStepByStep(CardSpan cards, GroupList& out) {
    m_vWork.clear();
    for (const card& c : cards) AddToSameValue(MakeGroup(c), m_vWork);
    SortSmall(m_vWork, WorkingOrder);
    for (const CardGroup& g : m_vWork) AddToSequence(g, out);
    SortSmall(out, GroupOrder);
}

void CLord::RegroupCards(CardSpan cards, GroupList& out) {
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
