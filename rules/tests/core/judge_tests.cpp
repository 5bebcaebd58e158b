// The judgement on per-value counts against the step-by-step judgement (the analysis built group by
// group, then CanPlay) on random leads and selections, for both rule sets.
#include "card_text.h"
#include "core/lord2.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace rules::test {
namespace {

// A million selections for each rule set.
constexpr int kLeads = 64 * 1024;
constexpr int kSelectionsPerLead = 16;

constexpr std::array<int, 15> kValues = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2, 17, 18};

// The cards left in the deck (one or two decks), drawn by value.
class Deck {
public:
    explicit Deck(int decks) {
        for (int r = 0; r < 15; ++r) m_left[r] = r < 13 ? 4 * decks : decks;
    }
    // Up to n cards of the value of rank r.
    void Take(CardList& out, int r, int n) {
        for (; n > 0 && m_left[r] > 0; --n) {
            int v = kValues[size_t(r)];
            out.push_back(card{v == kSmallJoker ? 4 : v == kBigJoker ? 5 : m_left[r] % 4, v});
            --m_left[r];
        }
    }

private:
    std::array<int, 15> m_left;
};

// A shape of play: blocks of `per` cards for `length` values, runs upwards from a random value among
// the three to the ace, or values picked at random (kickers), then an optional change of one card.
struct Block {
    bool run;
    int length, per;
};
struct Shape {
    std::array<Block, 3> blocks{}; // blocks of no values take no part
    bool jokers = false;           // one or both jokers besides
};

Shape Blocks(std::initializer_list<Block> blocks, bool jokers = false) {
    Shape shape;
    std::copy(blocks.begin(), blocks.end(), shape.blocks.begin());
    shape.jokers = jokers;
    return shape;
}

class Plays {
public:
    Plays(int decks, uint32_t seed) : m_decks(decks), m_rng(seed) {}

    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // A shape from every pattern either rule set knows, near misses and plain random draws.
    Shape RandomShape() {
        int most = 4 * m_decks;
        int length = Pick(1, 5);
        switch (Pick(0, 9)) {
        case 0: return Blocks({{false, 1, Pick(1, most)}});             // one value
        case 1: return Blocks({{true, Pick(2, 12), Pick(1, 4)}});       // a run
        case 2: return Blocks({{true, length, 3}, {false, length, 1}}); // triples with singles
        case 3: return Blocks({{true, length, 3}, {false, length, 2}}); // triples with pairs
        case 4: return Blocks({{true, Pick(1, 2), Pick(4, most)}, {false, Pick(1, 4), Pick(1, 2)}}); // fours
        case 5:
            return Blocks({{true, length, 3}, {false, Pick(0, 2), Pick(1, most)}, {false, Pick(0, 3), 2}});
        case 6: return Blocks({{true, Pick(1, 3), Pick(2, 3)}, {true, Pick(1, 3), Pick(2, 5)}}); // two runs
        case 7: return Blocks({{false, Pick(0, 2), Pick(1, 2)}}, true); // jokers and extras
        default: return Blocks({{false, Pick(1, 12), 1}});              // a random draw
        }
    }

    // Cards of the shape with random values; now and then one card added, dropped or changed, and
    // rarely a value no card has.
    void Deal(const Shape& shape, CardList& cards) {
        Deck deck(m_decks);
        cards.clear();
        if (shape.jokers) {
            int n = Pick(1, m_decks);
            deck.Take(cards, 13, n);
            deck.Take(cards, 14, Pick(1, m_decks));
        }
        for (const Block& b : shape.blocks) {
            if (b.length == 0) continue;
            if (b.run) {
                int low = Pick(0, 12 - b.length);
                for (int r = low; r < low + b.length; ++r) deck.Take(cards, r, b.per);
            } else {
                for (int i = 0; i < b.length; ++i) deck.Take(cards, Pick(0, 14), b.per);
            }
        }
        switch (Pick(0, 15)) {
        case 0: deck.Take(cards, Pick(0, 14), 1); break;
        case 1:
            if (!cards.empty()) cards.erase(cards.begin() + Pick(0, int(cards.size()) - 1));
            break;
        case 2:
            if (!cards.empty())
                cards[size_t(Pick(0, int(cards.size()) - 1))].m_nValue = kValues[size_t(Pick(0, 14))];
            break;
        case 3:
            if (Pick(0, 15) == 0 && !cards.empty()) cards[0].m_nValue = Pick(0, 1) ? 15 : 1;
            break;
        default: break;
        }
        std::shuffle(cards.begin(), cards.end(), m_rng);
    }

private:
    int m_decks;
    std::mt19937 m_rng;
};

struct Tally {
    long judged = 0, decided = 0, playable = 0;
};

template <class Engine> void Lead(Engine& e, const CardList* lead, bool byCounts) {
    if (!lead) {
        e.ClearRecvCards();
        e.m_nSendCount = 0;
        return;
    }
    if (byCounts) {
        e.RecordRecvCards(*lead);
    } else {
        e.m_vRecvCards = *lead;
        e.m_vRecvGroups.clear();
        e.AnalyseCardsStepByStep(e.m_vRecvCards, e.m_vRecvGroups);
    }
    e.m_nSendCount = 1;
}

// Judges each selection with both engines, each keeping its own trick state (the step-by-step one
// re-sorts the lead's groups as it goes), and compares verdicts and bomb notes.
template <class Engine> Tally Compare(int decks, uint32_t seed) {
    Plays plays(decks, seed);
    Engine counted, stepped;
    Tally tally;
    GroupList groups;
    CardList lead, selection; // reused: the sanitizers make every allocation costly
    for (int l = 0; l < kLeads; ++l) {
        Shape shape = plays.RandomShape();
        plays.Deal(shape, lead);
        bool leading = plays.Pick(0, 7) == 0;
        Lead(counted, leading ? nullptr : &lead, true);
        Lead(stepped, leading ? nullptr : &lead, false);
        for (int s = 0; s < kSelectionsPerLead; ++s) {
            // Half of them of the lead's shape, so that comparisons get their turn.
            plays.Deal(plays.Pick(0, 1) ? shape : plays.RandomShape(), selection);
            groups.clear();
            stepped.AnalyseCardsStepByStep(selection, groups);
            stepped.NoteJudged(groups);
            bool expected = stepped.CanPlay(groups, selection);
            std::optional<bool> byCounts = counted.JudgeByCounts(selection);
            auto context = [&] {
                return (leading ? std::string("leading") : "lead " + Text(lead)) + ", selection " +
                       Text(selection);
            };
            if (byCounts) {
                ++tally.decided;
                EXPECT_EQ(*byCounts, expected) << context();
                EXPECT_EQ(counted.IsJudgedBomb(), stepped.IsJudgedBomb()) << context();
            }
            EXPECT_EQ(counted.JudgeSelection(selection), expected) << context();
            EXPECT_EQ(counted.IsJudgedBomb(), stepped.IsJudgedBomb()) << context();
            ++tally.judged;
            tally.playable += expected;
            if (::testing::Test::HasFailure()) return tally;
        }
    }
    return tally;
}

void ExpectCountsDecide(const Tally& t) {
    // The counts leave only rare shapes open (and the values no card has that some plays here hold), and
    // plenty of selections are playable.
    EXPECT_GT(t.decided, t.judged - t.judged / 32) << t.decided << " of " << t.judged;
    EXPECT_GT(t.playable, t.judged / 20) << t.playable << " of " << t.judged;
}

TEST(CountJudgementTest, ThreePlayerRulesAgreeWithTheStepByStepJudgement) {
    ExpectCountsDecide(Compare<CLord>(1, 101));
}

TEST(CountJudgementTest, FourPlayerRulesAgreeWithTheStepByStepJudgement) {
    ExpectCountsDecide(Compare<CLord2>(2, 202));
}

} // namespace
} // namespace rules::test
