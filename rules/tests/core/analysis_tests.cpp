/*
 * Pins how cards become groups and how groups are ranked, linked and joined. AnalyseCards turns a
 * card list into groups that the tests compare as text: 7x2~2 is top value 7, two cards of each
 * value, reaching two values further down. Bigger counts come first, then longer spans, then
 * higher ranks. One test holds the counting method to the step-by-step one on random hands, and
 * the last tests take MakeGroup, IsAdjacent and Join on their own.
 */
#include "card_text.h"
#include "core/lord2.h"

#include <gtest/gtest.h>

#include <random>

namespace rules::test {
namespace {

struct AnalysisCase {
    const char* cards;
    const char* groups;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AnalysisCase; without it failures would print raw bytes.
void PrintTo(const AnalysisCase& c, std::ostream* os) {
    *os << "[" << c.cards << "] -> [" << c.groups << "]";
}

class AnalyseCardsTest : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(AnalyseCardsTest, GivesGroupsInGroupOrder) {
    CLord2 engine;
    GroupList out;
    engine.AnalyseCards(Cards(GetParam().cards), out);
    EXPECT_EQ(Text(out), GetParam().groups) << GetParam().cards;
}

// Test names come from the cards alone, and GoogleTest aborts on duplicate names, so a hand may be
// listed only once.
INSTANTIATE_TEST_SUITE_P(
    Table, AnalyseCardsTest,
    ::testing::Values(AnalysisCase{"", ""}, AnalysisCase{"556677", "7x2~2"},
                      AnalysisCase{"33344499", "4x3~1 9x2"}, AnalysisCase{"KA2", "Ax1~1 2x1"},
                      AnalysisCase{"Bs", "Bx1 sx1"}, AnalysisCase{"sB", "Bx1 sx1"},
                      AnalysisCase{"44445555", "5x4~1"}, AnalysisCase{"99999999", "9x8"},
                      AnalysisCase{"345", "5x1~2"}, AnalysisCase{"3345", "3x2 5x1~1"},
                      AnalysisCase{"QKA", "Ax1~2"}, AnalysisCase{"A23", "2x1 Ax1 3x1"},
                      AnalysisCase{"2sB", "Bx1 sx1 2x1"}, AnalysisCase{"ssBB", "Bx2 sx2"},
                      AnalysisCase{"3333444555", "3x4 5x3~1"}, AnalysisCase{"6 5 4 3 9 8 7", "9x1~6"},
                      AnalysisCase{"88 JJ 99 TT", "Jx2~3"}),
    [](const auto& info) { return NameOf(info.param.cards); });

// Counting must give exactly the groups of the step-by-step analysis, fields and order included.
TEST(AnalyseCardsTest, CountingMatchesTheStepByStepAnalysis) {
    const int values[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18};
    // The seed is fixed, so a failing hand comes up again on the next run.
    std::mt19937 rng(3);
    CLord2 engine;
    for (int round = 0; round < 20000; ++round) {
        std::uniform_int_distribution<int> size(0, 24), pick(0, 14), colour(0, 5), span(1, 15);
        // Draw from a narrow band of values now and then, so that long runs and big counts occur.
        int low = pick(rng), width = span(rng);
        CardList cards(size_t(size(rng)));
        // The index wraps at 15: low 13 with width 4 picks positions 13, 14, 0 and 1, the values
        // 17, 18, 2 and 3. Width 1 gives all cards the same value.
        for (card& c : cards) c = card{colour(rng), values[(low + pick(rng) % width) % 15]};
        GroupList counted, stepped;
        engine.AnalyseCards(cards, counted);
        engine.AnalyseCardsStepByStep(cards, stepped);
        ASSERT_EQ(counted.size(), stepped.size()) << Text(cards);
        for (size_t i = 0; i < counted.size(); ++i) {
            const CardGroup &a = counted[i], &b = stepped[i];
            ASSERT_TRUE(a.m_nColor == b.m_nColor && a.m_nValue == b.m_nValue && a.m_nCount == b.m_nCount &&
                        a.m_nSpan == b.m_nSpan && a.m_nPrev == b.m_nPrev && a.m_nNext == b.m_nNext)
                << Text(cards) << " group " << i;
        }
    }
}

TEST(AnalyseCardsTest, OddValuesTakeTheStepByStepPath) {
    CLord2 engine;
    GroupList out;
    // Values 14, 15 and 16 form the run of three and 1 stays alone. Text prints a question mark
    // for the tops 16 and 1.
    engine.AnalyseCards(CardList{{0, 15}, {0, 14}, {1, 16}, {0, 1}}, out);
    EXPECT_EQ(Text(out), "?x1~2 ?x1");
}

// 3333344455 splits its five threes into three and two; the triple joins 444 as 4x3~1, while the
// pairs 55 and 33 are not neighbours and stay apart, higher rank first.
TEST(RegroupCardsTest, CapsGroupsAtThreeAndJoinsEqualCounts) {
    struct {
        const char* cards;
        const char* groups;
    } cases[] = {
        {"99999999", "9x3 9x3 9x2"},
        {"9999", "9x3 9x1"},
        {"99999", "9x3 9x2"},
        {"9999999", "9x3 9x3 9x1"},
        {"3333344455", "4x3~1 5x2 3x2"},
        {"33344", "3x3 4x2"},
        {"", ""},
    };
    CLord2 engine;
    for (const auto& c : cases) {
        GroupList out;
        engine.RegroupCards(Cards(c.cards), out);
        EXPECT_EQ(Text(out), c.groups) << c.cards;
    }
}

TEST(AnalyseCardsTest, RunTakesColourOfFirstCardOfTopValue) {
    CLord engine;
    CardList cards{{2, 5}, {1, 7}, {3, 6}, {0, 7}, {2, 6}, {3, 5}};
    GroupList out;
    engine.AnalyseCards(cards, out);
    ASSERT_EQ(Text(out), "7x2~2");
    // The first 7 in the input has colour 1. The neighbours are one below the lowest value, 5, and
    // one above the top, 7.
    EXPECT_EQ(out[0].m_nColor, 1);
    EXPECT_EQ(out[0].m_nPrev, 4);
    EXPECT_EQ(out[0].m_nNext, 8);
}

// Rank runs from 3 up to 14, then 2, then 17 and 18; equal values are not bigger.
TEST(CardGroupTest, RankOrder) {
    struct {
        int a, b;
        bool bigger;
    } cases[] = {{2, 14, true}, {14, 2, false}, {17, 2, true},  {2, 17, false}, {18, 17, true},
                 {3, 3, false}, {2, 2, false},  {14, 13, true}, {3, 13, false}, {18, 2, true}};
    for (const auto& c : cases) EXPECT_EQ(IsValueBigger(c.a, c.b), c.bigger) << c.a << " over " << c.b;
}

TEST(CardGroupTest, NeighboursOfSingleCards) {
    struct {
        int value, prev, next;
    } cases[] = {{2, 14, 3}, {14, 13, 2}, {3, 2, 4}, {9, 8, 10}, {17, 16, 18}};
    for (const auto& c : cases) {
        CardGroup g = MakeGroup(card{1, c.value});
        EXPECT_EQ(g.m_nPrev, c.prev) << c.value;
        EXPECT_EQ(g.m_nNext, c.next) << c.value;
        EXPECT_EQ(g.m_nCount, 1);
        EXPECT_EQ(g.m_nSpan, 0);
    }
}

// The links alone do not decide this: a single 14 has 2 as its next value, yet the two are not
// adjacent and cannot form a run.
TEST(CardGroupTest, DeucesAndJokersAreNeverAdjacent) {
    auto adjacent = [](int a, int b) { return IsAdjacent(MakeGroup(card{0, a}), MakeGroup(card{0, b})); };
    EXPECT_TRUE(adjacent(13, 14));
    EXPECT_TRUE(adjacent(3, 4));
    EXPECT_FALSE(adjacent(14, 2));
    EXPECT_FALSE(adjacent(2, 3));
    EXPECT_FALSE(adjacent(17, 18));
    EXPECT_FALSE(adjacent(14, 3));
}

TEST(CardGroupTest, JoinOfEqualValuesTakesSecondColourAndResetsNeighbours) {
    CLord engine;
    CardGroup a = MakeGroup(card{0, 2}), b = MakeGroup(card{3, 2});
    engine.Join(a, b);
    EXPECT_EQ(a.m_nColor, 3);
    EXPECT_EQ(a.m_nCount, 2);
    // MakeGroup gives a lone 2 the previous value 14; joining recomputes it as 2 - 1.
    EXPECT_EQ(a.m_nPrev, 1);
    EXPECT_EQ(a.m_nNext, 3);
}

TEST(CardGroupTest, JoinOfRunsKeepsTheHigherTop) {
    CLord engine;
    CardGroup low = MakeGroup(card{0, 12}), high = MakeGroup(card{2, 13});
    engine.Join(low, high);
    EXPECT_EQ(low.m_nValue, 13);
    EXPECT_EQ(low.m_nColor, 2);
    EXPECT_EQ(low.m_nSpan, 1);
    EXPECT_EQ(low.m_nPrev, 11);
    EXPECT_EQ(low.m_nNext, 14);
}

} // namespace
} // namespace rules::test
