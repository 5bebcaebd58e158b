// Card groups and the orders every analysis and judgement of the engine relies on.
#pragma once

#include <rules/card.h>

#include <cstdint>
#include <span>
#include <vector>

namespace rules {

// Several cards of one value, or a run of consecutive values with the same number of cards each.
struct CardGroup {
    int32_t m_nColor; // colour of the first card of the top value, in input order
    int32_t m_nValue; // top value
    int32_t m_nCount; // cards per value
    int32_t m_nSpan;  // further consecutive values below the top
    int32_t m_nPrev;  // value just below the lowest covered
    int32_t m_nNext;  // value just above the top
};
static_assert(sizeof(CardGroup) == 24);

using CardList = std::vector<card>;
using CardSpan = std::span<const card>;
using GroupList = std::vector<CardGroup>;

constexpr int kDeuce = 2;
constexpr int kAce = 14;
constexpr int kSmallJoker = 17;
constexpr int kBigJoker = 18;

// Rank order 3 < ... < K < A < 2 < small joker < big joker.
constexpr bool IsValueBigger(int a, int b) {
    if (a == b) return false;
    if (a == kDeuce) return b < kSmallJoker;
    if (b == kDeuce) return a >= kSmallJoker;
    return a > b;
}

inline bool IsJoker(const card& c) {
    return c.m_nValue >= kSmallJoker || c.m_nColor >= 4;
}
inline bool SameCard(const card& a, const card& b) {
    return a.m_nColor == b.m_nColor && a.m_nValue == b.m_nValue;
}

// Comparators answer whether a comes before b; all orders are descending. Function objects, so that the
// sorts inline them.
struct GroupOrderT { // count, span, rank
    bool operator()(const CardGroup& a, const CardGroup& b) const {
        if (a.m_nCount != b.m_nCount) return a.m_nCount > b.m_nCount;
        if (a.m_nSpan != b.m_nSpan) return a.m_nSpan > b.m_nSpan;
        return IsValueBigger(a.m_nValue, b.m_nValue);
    }
};
struct SpanFirstOrderT { // span, count, rank
    bool operator()(const CardGroup& a, const CardGroup& b) const {
        if (a.m_nSpan != b.m_nSpan) return a.m_nSpan > b.m_nSpan;
        if (a.m_nCount != b.m_nCount) return a.m_nCount > b.m_nCount;
        return IsValueBigger(a.m_nValue, b.m_nValue);
    }
};
struct WorkingOrderT { // plain value
    bool operator()(const CardGroup& a, const CardGroup& b) const { return a.m_nValue > b.m_nValue; }
};
struct HandOrderT { // rank
    bool operator()(const card& a, const card& b) const { return IsValueBigger(a.m_nValue, b.m_nValue); }
};
inline constexpr GroupOrderT GroupOrder;
inline constexpr SpanFirstOrderT SpanFirstOrder;
inline constexpr WorkingOrderT WorkingOrder;
inline constexpr HandOrderT HandOrder;

inline CardGroup MakeGroup(const card& c) {
    CardGroup g{c.m_nColor, c.m_nValue, 1, 0, c.m_nValue - 1, c.m_nValue + 1};
    if (c.m_nValue == kDeuce) {
        g.m_nPrev = kAce;
        g.m_nNext = 3;
    } else if (c.m_nValue == kAce) {
        g.m_nPrev = 13;
        g.m_nNext = kDeuce;
    }
    return g;
}

// Deuces and jokers never join runs; a run neither passes the ace nor wraps to the three.
inline bool IsAdjacent(const CardGroup& a, const CardGroup& b) {
    auto outside = [](int v) { return v == kDeuce || v >= kSmallJoker; };
    if (outside(a.m_nValue) || outside(b.m_nValue)) return false;
    return a.m_nValue == b.m_nNext || a.m_nValue == b.m_nPrev || b.m_nValue == a.m_nNext ||
           b.m_nValue == a.m_nPrev;
}

// Stable and allocation-free; lists here hold a handful of groups.
template <class T, class Before> void SortSmall(std::vector<T>& list, const Before& before) {
    for (size_t i = 1; i < list.size(); ++i) {
        T item = list[i];
        size_t j = i;
        for (; j > 0 && before(item, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = item;
    }
}

// Removes the first card equal to c; answers whether one was held.
bool RemoveFirstEqual(CardList& cards, const card& c);

} // namespace rules
