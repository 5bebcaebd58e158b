#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rules::test {
namespace {

using Events = std::vector<std::string>;

class AutoTest : public EngineTest {};

TEST_F(AutoTest, LeadsTheLowestCardAndLeavesTheHandSorted) {
    Deal("3 2 A B 3 2");
    control.StartOneTrick(0);
    log.Take();
    short count = -1;
    LONG_PTR cards = 0;
    EXPECT_EQ(control.AutoSendCards(&count, &cards), S_OK);
    ASSERT_EQ(count, 1);
    auto* one = reinterpret_cast<card*>(cards);
    EXPECT_EQ(one->m_nValue, 3);
    std::free(one);
    EXPECT_EQ(Text(Lord().m_vMyCards), "B22A33");
    EXPECT_TRUE(log.events.empty());
}

TEST_F(AutoTest, PassesWhenAPlayLeadsOrTheHandIsEmpty) {
    short count = -1;
    LONG_PTR cards = 0;
    control.StartOneTrick(0);
    log.Take();
    control.AutoSendCards(&count, &cards);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.Take(), Events{"AutoGuoPai()"});
    Deal("5 6");
    CardList c = Cards("4");
    control.SetRecvCards(1, 0, 2, 1, c.data());
    log.Take();
    count = -1;
    control.AutoSendCards(&count, &cards);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cards, 0);
    EXPECT_EQ(log.Take(), Events{"AutoGuoPai()"});
}

TEST_F(AutoTest, OutOfMemoryLeavesCountZeroAndRaisesNothing) {
    Deal("9 5");
    control.StartOneTrick(0);
    log.Take();
    failAllocation = true;
    short count = -1;
    LONG_PTR cards = 0;
    EXPECT_EQ(control.AutoSendCards(&count, &cards), E_OUTOFMEMORY);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cards, 0);
    EXPECT_TRUE(log.events.empty());
}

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
        short num = -1;
        card* sorted = nullptr;
        EXPECT_EQ(control.ReturnSortedCards(short(in.size()), in.data(), &num, &sorted), S_OK);
        EXPECT_EQ(num, c.num) << c.cards;
        if (!c.sorted) {
            EXPECT_EQ(sorted, nullptr) << c.cards;
            continue;
        }
        ASSERT_NE(sorted, nullptr) << c.cards;
        EXPECT_EQ(Text(sorted, in.size()), c.sorted) << c.cards;
        std::free(sorted);
    }
}

TEST_F(AutoTest, SortedCardsKeepInputOrderWithinAValue) {
    CardList in{{2, 5}, {0, 9}, {1, 5}, {3, 5}};
    short num = 0;
    card* sorted = nullptr;
    control.ReturnSortedCards(4, in.data(), &num, &sorted);
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(sorted[0].m_nColor, 2);
    EXPECT_EQ(sorted[1].m_nColor, 1);
    EXPECT_EQ(sorted[2].m_nColor, 3);
    EXPECT_EQ(sorted[3].m_nColor, 0);
    std::free(sorted);
}

TEST_F(AutoTest, SortedCardsFailures) {
    CardList in = Cards("s B");
    short num = -1;
    card* sorted = reinterpret_cast<card*>(&num);
    EXPECT_EQ(control.ReturnSortedCards(0, in.data(), &num, &sorted), S_OK);
    EXPECT_EQ(control.ReturnSortedCards(2, nullptr, &num, &sorted), S_OK);
    EXPECT_EQ(num, -1);
    EXPECT_EQ(sorted, reinterpret_cast<card*>(&num));
    EXPECT_EQ(control.ReturnSortedCards(-2, in.data(), &num, &sorted), E_OUTOFMEMORY);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(sorted, nullptr);
    failAllocation = true;
    num = -1;
    sorted = reinterpret_cast<card*>(&num);
    EXPECT_EQ(control.ReturnSortedCards(2, in.data(), &num, &sorted), E_OUTOFMEMORY);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(sorted, nullptr);
}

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
        LONG score = 0;
        control.Calculate(c.loc, &score);
        EXPECT_EQ(score, c.score) << "landlord " << c.lord << ", location " << c.loc;
    }
}

} // namespace
} // namespace rules::test
