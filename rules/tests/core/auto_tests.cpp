/*
 * Exercises what the engine works out without a player: the automatic move, the card order of a
 * play and the score of a hand. AutoSendCards leads the lowest card when nothing is on the table
 * and the hand has cards, and otherwise raises a pass event. ReturnSortedCards groups a selection
 * and hands back its cards in group order. For the score, the bid, multiple and played flags are
 * put in place through setters, without playing a hand.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

namespace rules::test {
namespace {

using Events = std::vector<std::string>;

class AutoTest : public EngineTest {};

TEST_F(AutoTest, LeadsTheLowestCardAndLeavesTheHandSorted) {
    Deal("3 2 A B 3 2");
    control.StartOneTrick(0);
    // Clears the events of StartOneTrick, so the final check shows that choosing a lead raises
    // none.
    log.Take();
    auto move = control.AutoSendCards();
    ASSERT_TRUE(move);
    ASSERT_TRUE(move->play);
    EXPECT_EQ(move->lowest.m_nValue, 3);
    EXPECT_EQ(Text(Lord().m_vMyCards), "B22A33");
    EXPECT_TRUE(log.events.empty());
}

TEST_F(AutoTest, PassesWhenAPlayLeadsOrTheHandIsEmpty) {
    control.StartOneTrick(0);
    log.Take();
    auto move = control.AutoSendCards();
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->play);
    EXPECT_EQ(log.Take(), Events{"AutoGuoPai()"});
    Deal("5 6");
    // A 5 in the hand would beat this 4, but the automatic move passes once a play leads.
    CardList c = Cards("4");
    control.SetRecvCards(1, 0, 2, 1, c);
    log.Take();
    move = control.AutoSendCards();
    ASSERT_TRUE(move);
    EXPECT_FALSE(move->play);
    EXPECT_EQ(log.Take(), Events{"AutoGuoPai()"});
}

// Cards come back only when there are two or more groups. 3 3 4 5 2 K makes four: the pair, the
// run 54, then 2 and K, which reads 33542K.
TEST_F(AutoTest, SortedCardsInPatternOrder) {
    struct {
        const char* cards;
        short num;
        const char* sorted; // nullptr: no array handed out
    } cases[] = {
        {"7 9 8 9 7 8 9 7 8 9", 2, "9999888777"},
        {"5 6 7 8 9", 1, nullptr},
        {"3", 1, nullptr},
        {"Q Q", 1, nullptr},
        {"9999", 1, nullptr},
        {"s B", 2, "Bs"},
        {"3 3 4 5 2 K", 4, "33542K"},
        {"5 3 4 9 9 9 3", 3, "9993354"},
    };
    for (const auto& c : cases) {
        CardList in = Cards(c.cards);
        auto play = control.ReturnSortedCards(in);
        ASSERT_TRUE(play) << c.cards;
        EXPECT_EQ(play->groups, c.num) << c.cards;
        if (!c.sorted) {
            EXPECT_TRUE(play->cards.empty()) << c.cards;
            continue;
        }
        EXPECT_EQ(Text(play->cards), c.sorted) << c.cards;
    }
}

TEST_F(AutoTest, SortedCardsKeepInputOrderWithinAValue) {
    CardList in{{2, 5}, {0, 9}, {1, 5}, {3, 5}};
    auto play = control.ReturnSortedCards(in);
    ASSERT_TRUE(play);
    ASSERT_EQ(play->cards.size(), 4u);
    EXPECT_EQ(play->cards[0].m_nColor, 2);
    EXPECT_EQ(play->cards[1].m_nColor, 1);
    EXPECT_EQ(play->cards[2].m_nColor, 3);
    EXPECT_EQ(play->cards[3].m_nColor, 0);
}

TEST_F(AutoTest, SortedCardsOfNothingAreNothing) {
    EXPECT_FALSE(control.ReturnSortedCards({}));
}

// In these rows bid 3 times multiple 2 gives 6, doubled to 12 when the landlord sits at 0, and
// tripled once when either played flag is 0, so landlord 0 with neither flag set gives 36.
TEST_F(AutoTest, HandScore) {
    struct {
        short lord;
        int lordSended, otherSended;
        short loc;
        LONG score;
    } cases[] = {
        {1, 1, 1, 0, 6},   {1, 1, 1, 1, -6},  {1, 1, 1, 2, 6},  {0, 1, 1, 0, 12},
        {0, 1, 1, 1, -12}, {0, 1, 1, 3, -12}, {0, 0, 0, 0, 36}, {0, 1, 0, 2, -36},
        {-1, 1, 1, 2, 3},  {-1, 0, 1, 0, 9},  {-1, 1, 0, 3, 9}, {2, 0, 1, 2, -18},
    };
    // The multiple is 2, except that restoring with no landlord known sets it back to 1.
    for (const auto& c : cases) {
        control.SetDeclareScore_MultipleInRecover(0, c.lord, 3, 2);
        control.SetSendedStatus(short(c.lordSended), short(c.otherSended));
        EXPECT_EQ(control.Calculate(c.loc), c.score) << "landlord " << c.lord << ", location " << c.loc;
    }
}

} // namespace
} // namespace rules::test
