// How many cards of each value a set of cards holds: the one pass over a selection that a judgement
// makes, and the groups of its analysis read off the counts without building them.
#pragma once

#include "core/card_group.h"

#include <cstdint>

namespace rules {

// Ranks of the legal values in rank order: 0 to 11 the three to the ace, the only ranks that form runs,
// 12 the deuce, 13 the small and 14 the big joker. Sets of ranks are 15-bit masks.
constexpr int kRankCount = 15;
constexpr int kDeuceRank = 12, kSmallJokerRank = 13, kBigJokerRank = 14;
constexpr uint32_t kRunRanks = 0xFFFu;
constexpr uint32_t kJokerRanks = (1u << kSmallJokerRank) | (1u << kBigJokerRank);

inline constexpr int8_t kRankOfValue[32] = {-1, -1, kDeuceRank, 0,  1,  2,  3,  4,  5,  6,  7,
                                            8,  9,  10,         11, -1, -1, 13, 14, -1, -1, -1,
                                            -1, -1, -1,         -1, -1, -1, -1, -1, -1, -1};
inline constexpr int kValueOfRank[kRankCount] = {3,  4,  5,  6,  7,      8,           9,        10,
                                                 11, 12, 13, 14, kDeuce, kSmallJoker, kBigJoker};

// The rank of each value as a mask of one bit; none for a value no card has.
inline constexpr auto kRankBitOfValue = [] {
    struct {
        uint16_t bit[32] = {};
    } table;
    for (int v = 0; v < 32; ++v)
        if (kRankOfValue[v] >= 0) table.bit[v] = uint16_t(1u << kRankOfValue[v]);
    return table;
}();

// Rank of a value; -1 for a value no card has.
constexpr int RankOf(int value) {
    return value >= 0 && value < 32 ? kRankOfValue[value] : -1;
}

// Bits set, for masks of up to 16 bits (the target has no population-count instruction).
constexpr int Bits(uint32_t x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return int((x + (x >> 8)) & 0x1Fu);
}
inline int Highest(uint32_t x) {
    return 31 - __builtin_clz(x);
}
inline int Lowest(uint32_t x) {
    return __builtin_ctz(x);
}
constexpr bool OneBit(uint32_t x) {
    return x && !(x & (x - 1));
}

// A group as the judgements read it: cards per value, further values below the top, rank of the top.
struct RankGroup {
    int count, span, top;
};

// The longest run among the ranks, the highest of equally long ones; the deuce and the jokers stand
// alone. Found in four fixed steps: starts keeps the lowest ranks of runs at least `length` long.
inline RankGroup LongestRun(uint32_t ranks, int count) {
    uint32_t x = ranks & kRunRanks;
    uint32_t two = x & (x >> 1), four = two & (two >> 2), eight = four & (four >> 4);
    const uint32_t ladder[4] = {x, two, four, eight};
    uint32_t starts = ~0u;
    int length = 0;
    for (int k = 3; k >= 0; --k) {
        uint32_t longer = starts & (ladder[k] >> length);
        bool found = longer != 0;
        starts = found ? longer : starts;
        length += found << k;
    }
    if (length <= 1) return RankGroup{count, 0, ranks ? Highest(ranks) : -1};
    return RankGroup{count, length - 1, Highest(starts) + length - 1};
}

// The ranks given as one group: one rank, or consecutive ranks among the three to the ace.
constexpr bool OneGroup(uint32_t ranks) {
    return OneBit(ranks) || (ranks && !(ranks & ~kRunRanks) && !((ranks + (ranks & (0u - ranks))) & ranks));
}

// The counts as four bit planes over the ranks: bit r of plane k is bit k of the count of rank r. They
// are added up in registers, card by card, and nothing is read back wider than it was written.
class ValueCounts {
public:
    // False when a card has no legal value or a value is held more than fifteen times.
    bool Count(CardSpan cards) {
        uint32_t p0 = 0, p1 = 0, p2 = 0, p3 = 0, bad = 0;
        for (const card& c : cards) {
            uint32_t v = uint32_t(c.m_nValue);
            uint32_t bit = kRankBitOfValue.bit[v < 32 ? v : 0];
            bad |= bit == 0;
            uint32_t carry = p0 & bit;
            p0 ^= bit;
            uint32_t carry2 = p1 & carry;
            p1 ^= carry;
            uint32_t carry3 = p2 & carry2;
            p2 ^= carry2;
            bad |= p3 & carry3;
            p3 ^= carry3;
        }
        m_plane[0] = p0, m_plane[1] = p1, m_plane[2] = p2, m_plane[3] = p3;
        m_cards = int(cards.size());
        return !bad;
    }

    int Cards() const { return m_cards; }
    uint32_t Held() const { return m_plane[0] | m_plane[1] | m_plane[2] | m_plane[3]; }
    uint32_t HeldOddTimes() const { return m_plane[0]; }
    uint32_t HeldMoreThan3() const { return m_plane[2] | m_plane[3]; }
    uint32_t HeldMoreThan5() const { return m_plane[3] | (m_plane[2] & m_plane[1]); }
    // Ranks held exactly n times, n from 1 to 15.
    uint32_t Held(int n) const {
        uint32_t ranks = Held();
        for (int k = 0; k < 4; ++k) ranks &= (n >> k) & 1 ? m_plane[k] : ~m_plane[k];
        return ranks;
    }
    int CountOf(int rank) const {
        int n = 0;
        for (int k = 0; k < 4; ++k) n |= int((m_plane[k] >> rank) & 1u) << k;
        return n;
    }
    // The lowest rank of each group of the analysis: a value among the four to the ace joins the one
    // below it when both are held equally often.
    uint32_t GroupBottoms() const {
        uint32_t differ = 0;
        for (uint32_t p : m_plane) differ |= p ^ (p << 1);
        uint32_t joined = ~differ & (Held() << 1) & kRunRanks;
        return Held() & ~joined;
    }
    // The most cards held of one value, and the ranks held that often.
    uint32_t MostHeld(int& count) const {
        uint32_t ranks = Held();
        count = 0;
        for (int k = 3; k >= 0; --k) {
            uint32_t more = ranks & m_plane[k];
            bool found = more != 0;
            ranks = found ? more : ranks;
            count |= found << k;
        }
        return ranks;
    }
    // The first group in group order: the longest run of the values held most often, the highest of
    // equally long ones.
    RankGroup FirstGroup() const {
        int count;
        uint32_t ranks = MostHeld(count);
        return LongestRun(ranks, count);
    }
    // The first group in span-first order: the longest run, the one of most cards per value among
    // equally long ones, the highest of those.
    RankGroup SpanFirstGroup() const {
        RankGroup first{0, -1, -1};
        for (int n = 15; n >= 1; --n) {
            uint32_t ranks = Held(n);
            RankGroup run = LongestRun(ranks, n);
            if (ranks && run.span > first.span) first = run;
        }
        return first;
    }

private:
    uint32_t m_plane[4];
    int m_cards;
};

} // namespace rules
