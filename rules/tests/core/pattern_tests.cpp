/*
 * Judges hands written as short card texts and checks the verdicts against tables. Each table row
 * is judged twice by fresh engines: once by analysing the selection into groups and calling
 * CanPlay, once by JudgeSelection straight from the cards. Both paths start from the same lead
 * set-up and must give the row's verdict. Two parameterised suites share the row type and the
 * checking template and differ in the engine, CLord2 for four players and CLord for three. The
 * plain tests further down look beneath the verdict, at group order, bombs, comparison and runs.
 */
#include "card_text.h"
#include "core/lord2.h"

#include <gtest/gtest.h>

namespace rules::test {
namespace {

struct JudgeCase {
    const char* lead; // empty: the selection leads the trick
    const char* selection;
    bool playable;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside JudgeCase; without
// it a failing row would be shown as raw bytes.
void PrintTo(const JudgeCase& c, std::ostream* os) {
    *os << "[" << c.lead << "] then [" << c.selection << "]: " << (c.playable ? "playable" : "refused");
}

// "33_then_44": the lead and the selection ("leads_44" when the selection leads the trick).
std::string CaseName(const ::testing::TestParamInfo<JudgeCase>& info) {
    // Test names may hold only letters, digits and underscores and must differ within one
    // instantiation, so the same lead and selection can't stand twice in one table.
    const JudgeCase& c = info.param;
    std::string lead = c.lead;
    return (lead.empty() ? "leads_" : NameOf(lead) + "_then_") + NameOf(c.selection);
}

// Puts the lead on the table as the trick's first play, or none.
void PutLead(CLord& engine, const std::string& lead) {
    // The old lead and the play count are both cleared first, so an engine used again carries
    // nothing over. With an empty lead they stay cleared, and the selection is judged as leading
    // the trick.
    engine.ClearRecvCards();
    engine.m_nSendCount = 0;
    if (!lead.empty()) {
        engine.RecordRecvCards(Cards(lead));
        engine.m_nSendCount = 1;
    }
}

// Judges the selection against the lead: CanPlay on the selection's analysis.
bool Judge(CLord& engine, const std::string& lead, const std::string& selection) {
    PutLead(engine, lead);
    // One list goes to both calls, so the groups and the cards that CanPlay sees describe the same
    // selection.
    CardList checked = Cards(selection);
    GroupList groups;
    engine.AnalyseCards(checked, groups);
    return engine.CanPlay(groups, checked);
}

// The same as the control judges, on the selection's counts.
bool JudgeAsTheControl(CLord& engine, const std::string& lead, const std::string& selection) {
    PutLead(engine, lead);
    return engine.JudgeSelection(Cards(selection));
}

template <class Engine> void ExpectVerdict(const JudgeCase& c) {
    // Two engines, because judging can reorder the received groups inside an engine, and the
    // second path must not start from what the first one left behind.
    Engine groups, counts;
    EXPECT_EQ(Judge(groups, c.lead, c.selection), c.playable)
        << "[" << c.lead << "] then [" << c.selection << "]";
    EXPECT_EQ(JudgeAsTheControl(counts, c.lead, c.selection), c.playable)
        << "by counts: [" << c.lead << "] then [" << c.selection << "]";
}

// The fixtures add nothing; they are separate types so that each table is tied to the test body
// with its own engine.
class FourPlayerRulesTest : public ::testing::TestWithParam<JudgeCase> {};
class ThreePlayerRulesTest : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(FourPlayerRulesTest, Judges) {
    ExpectVerdict<CLord2>(GetParam());
}

TEST_P(ThreePlayerRulesTest, Judges) {
    ExpectVerdict<CLord>(GetParam());
}

// Triples need pairs here: 333444 with 5566 or 5555 (two pairs) may lead, 33344455 has one pair
// for two triples and may not. 3333344455 is read as 333 444 with 33 and 55. Five single values in
// a row are no pattern in these rules.
INSTANTIATE_TEST_SUITE_P(
    Leading, FourPlayerRulesTest,
    ::testing::Values(
        JudgeCase{"", "", false}, JudgeCase{"", "3", true}, JudgeCase{"", "22", true},
        JudgeCase{"", "333", true}, JudgeCase{"", "99999999", true}, JudgeCase{"", "9999999999999999", true},
        JudgeCase{"", "34567", false}, JudgeCase{"", "334455", true}, JudgeCase{"", "3344", false},
        JudgeCase{"", "333444", true}, JudgeCase{"", "3334", false}, JudgeCase{"", "33344", true},
        JudgeCase{"", "3334445566", true}, JudgeCase{"", "3334445555", true},
        JudgeCase{"", "3333344455", true}, JudgeCase{"", "44445555", false}, JudgeCase{"", "33334", false},
        JudgeCase{"", "sB", false}, JudgeCase{"", "BB", true}, JudgeCase{"", "ssBB", true},
        JudgeCase{"", "sB3", false}, JudgeCase{"", "33344455", false}, JudgeCase{"", "3334445", false}),
    CaseName);

// Among bombs the count decides before the rank: 77777 beats 9999, and AAAA does not beat 77777.
// The four jokers beat even eight nines. 44445555 beats a lone 3 but is refused on 8888, so its
// eight cards do not count as an eight-card bomb.
INSTANTIATE_TEST_SUITE_P(
    Following, FourPlayerRulesTest,
    ::testing::Values(JudgeCase{"5", "", false}, JudgeCase{"55", "KA", false}, JudgeCase{"AA", "22", true},
                      JudgeCase{"22", "AA", false}, JudgeCase{"2", "s", true}, JudgeCase{"3", "3", false},
                      JudgeCase{"B", "s", false}, JudgeCase{"333444", "555666", true},
                      JudgeCase{"555666", "333444", false}, JudgeCase{"334455", "66778899", false},
                      JudgeCase{"334455", "667788", true}, JudgeCase{"9999", "77777", true},
                      JudgeCase{"9999", "8888", false}, JudgeCase{"8888", "9999", true},
                      JudgeCase{"77777", "AAAA", false}, JudgeCase{"ssBB", "99999999", false},
                      JudgeCase{"99999999", "ssBB", true}, JudgeCase{"5", "9999", true},
                      JudgeCase{"334455", "4444", true}, JudgeCase{"9999", "A", false},
                      JudgeCase{"9999", "44445555", false}, JudgeCase{"8888", "44445555", false},
                      JudgeCase{"3", "44445555", true}, JudgeCase{"3334445566", "7778889999", true},
                      JudgeCase{"3334449999", "5556667788", true}, JudgeCase{"34567", "45678", false},
                      JudgeCase{"33344", "44455", true}, JudgeCase{"33344", "22233", true},
                      JudgeCase{"33344", "4445", false}, JudgeCase{"33344", "55556", false},
                      JudgeCase{"44", "sB", false}, JudgeCase{"4445556677", "5555566677", false},
                      JudgeCase{"3333344455", "5555566677", true},
                      JudgeCase{"4445556677", "3334445566", false}),
    CaseName);

// Single runs need five values and stop at the ace, so TJQKA may lead and JQKA2 may not. Triples
// and fours may take single cards, and the two jokers may take one or two extras.
INSTANTIATE_TEST_SUITE_P(Leading, ThreePlayerRulesTest,
                         ::testing::Values(JudgeCase{"", "", false}, JudgeCase{"", "34567", true},
                                           JudgeCase{"", "3456", false}, JudgeCase{"", "TJQKA", true},
                                           JudgeCase{"", "JQKA2", false}, JudgeCase{"", "3334", true},
                                           JudgeCase{"", "33344", true}, JudgeCase{"", "33334", true},
                                           JudgeCase{"", "333345", true}, JudgeCase{"", "333344", true},
                                           JudgeCase{"", "sB", true}, JudgeCase{"", "sB3", true},
                                           JudgeCase{"", "sB34", true}, JudgeCase{"", "33344456", true},
                                           JudgeCase{"", "334455", true}, JudgeCase{"", "3333", true},
                                           JudgeCase{"", "33445", false},
                                           JudgeCase{"", "5556667778889999", false}),
                         CaseName);

// The sixteen cards 5556667778889999 are refused as a lead in the table above, yet here they
// answer four triples with four singles, the nines being the singles. So a verdict on a selection
// can depend on the lead as well as on the cards.
INSTANTIATE_TEST_SUITE_P(
    Following, ThreePlayerRulesTest,
    ::testing::Values(JudgeCase{"34567", "45678", true}, JudgeCase{"34567", "456789", false},
                      JudgeCase{"45678", "34567", false}, JudgeCase{"3334", "4445", true},
                      JudgeCase{"3334", "44455", false}, JudgeCase{"33344", "44455", true},
                      JudgeCase{"3334", "2223", true}, JudgeCase{"sB", "2222", false},
                      JudgeCase{"2222", "sB", true}, JudgeCase{"3333", "4444", true},
                      JudgeCase{"4444", "3333", false}, JudgeCase{"sB3", "4444", true},
                      JudgeCase{"sB3", "555", false}, JudgeCase{"33334", "44445", true},
                      JudgeCase{"333345", "444456", true}, JudgeCase{"333345", "44445", false},
                      JudgeCase{"33344456", "55566678", true}, JudgeCase{"33344456", "5556667778", false},
                      JudgeCase{"3334445556667TJQ", "5556667778889999", true},
                      JudgeCase{"33344455", "55566677", true}, JudgeCase{"A", "2", true}),
    CaseName);

// The received play's list is re-sorted span-first in place, and the comparison reads the re-sorted list.
TEST(SpanFirstTest, ReceivedListStaysResorted) {
    CLord2 engine;
    // The 9999 in the lead serves as two pairs, so both plays are two triples with two pairs and
    // the judgement gets as far as comparing them.
    EXPECT_TRUE(Judge(engine, "333 444 9999", "555 666 77 88"));
    EXPECT_EQ(Text(engine.m_vRecvGroups), "4x3~1 9x4");
    GroupList fresh;
    // A new analysis of the same cards puts the four nines first, which shows that the order above
    // comes from the judging and not from the analysis.
    engine.AnalyseCards(engine.m_vRecvCards, fresh);
    EXPECT_EQ(Text(fresh), "9x4 4x3~1");
}

TEST(SpanFirstTest, CandidateListIsResortedAndRegroupedOnlyInACopy) {
    CLord2 engine;
    CardList cards = Cards("3333344455");
    GroupList groups;
    engine.AnalyseCards(cards, groups);
    // The answer needs the five threes split into 333 and 33, but the caller's groups must still
    // show them as one group of five afterwards.
    EXPECT_TRUE(engine.IsThreeWithPairSpanFirst(groups, cards));
    EXPECT_EQ(Text(groups), "3x5 4x3 5x2");
}

// A rocket here takes all four jokers and is not counted as a bomb; a bomb with a loose card, as
// in 9999 8, is neither.
TEST(BombTest, FourPlayerBombsAndRockets) {
    CLord2 engine;
    struct {
        const char* cards;
        bool bomb, rocket;
    } cases[] = {{"9999", true, false}, {"99999999", true, false}, {"44445555", true, false},
                 {"999", false, false}, {"ssBB", false, true},     {"sB", false, false},
                 {"sBB", false, false}, {"99998888", true, false}, {"9999 8", false, false}};
    for (const auto& c : cases) {
        GroupList g;
        engine.AnalyseCards(Cards(c.cards), g);
        EXPECT_EQ(bool(engine.IsBombGroups(g)), c.bomb) << c.cards;
        EXPECT_EQ(bool(engine.IsRocket(g)), c.rocket) << c.cards;
    }
}

TEST(BombTest, BombCardsOnlyOnceATrickIsLed) {
    CLord2 engine;
    EXPECT_FALSE(engine.IsBombCards(Cards("9999")));
    // The same 9999 was refused a line earlier with the count at zero, so the refusal has to be
    // checked before this is set.
    engine.m_nSendCount = 1;
    EXPECT_TRUE(engine.IsBombCards(Cards("9999")));
    EXPECT_TRUE(engine.IsBombCards(Cards("ssBB")));
    EXPECT_FALSE(engine.IsBombCards(Cards("999")));
}

TEST(CompareTest, FourPlayerBombsCompareByCountThenRank) {
    CLord2 engine;
    struct {
        const char* candidate;
        const char* received;
        bool wins;
    } cases[] = {{"77777", "9999", true}, {"9999", "77777", false}, {"9999", "8888", true},
                 {"8888", "8888", false}, {"3333", "AA", true},     {"AA", "3333", false},
                 {"22", "AA", true},      {"s", "2", true},         {"3", "3", false}};
    for (const auto& c : cases) {
        GroupList a, b;
        engine.AnalyseCards(Cards(c.candidate), a);
        engine.AnalyseCards(Cards(c.received), b);
        // The first argument is the play that wants to win. Equal plays do not win: 8888 over 8888
        // is false.
        EXPECT_EQ(engine.CompareGroups(a, b), c.wins) << c.candidate << " over " << c.received;
    }
}

TEST(PatternTest, ThreePlayerExtrasAreSlotsOfTheEngine) {
    CLord engine;
    // A reference to the same object through its base type, so the calls below go through the
    // base's interface while the cards set on the engine are still seen.
    CPokeArithmetic& slots = engine;
    slots.DoNothing();
    EXPECT_FALSE(slots.AnswerFalse());
    EXPECT_TRUE(slots.AnswerTrue(1, 2));
    // The received play is filled in by hand, cards first and then their groups; the single 3
    // beside the jokers makes it the form with one extra and not with two.
    engine.m_vRecvCards = Cards("sB3");
    engine.AnalyseCards(engine.m_vRecvCards, engine.m_vRecvGroups);
    EXPECT_TRUE(slots.IsRecvRocketWithOne());
    EXPECT_FALSE(slots.IsRecvRocketWithTwo());
}

TEST(PatternTest, SequenceKinds) {
    CLord three;
    CLord2 four;
    struct {
        const char* cards;
        short threeKind, fourKind; // 0: not a run
    } cases[] = {{"34567", 1, 0},  {"3456", 0, 0}, {"334455", 2, 2},  {"3344", 0, 0},
                 {"333444", 3, 3}, {"333", 0, 0},  {"33334444", 0, 0}};
    for (const auto& c : cases) {
        GroupList g;
        // One analysis serves both engines, so differing kinds come from IsSequence alone: 34567
        // is a run of kind 1 for three players and none for four.
        three.AnalyseCards(Cards(c.cards), g);
        short kind = 0;
        EXPECT_EQ(three.IsSequence(&kind, g) ? kind : 0, c.threeKind) << c.cards;
        // Reset so that a call that returns true without setting the kind can't pass on the value
        // left by the other engine.
        kind = 0;
        EXPECT_EQ(four.IsSequence(&kind, g) ? kind : 0, c.fourKind) << c.cards;
    }
}

} // namespace
} // namespace rules::test
