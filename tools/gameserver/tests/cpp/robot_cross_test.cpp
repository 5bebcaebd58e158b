// The server's rules and the client's rules engine were written apart: every play the server's robots make
// over a thousand hands, three seats and four, must be one the client's engine finds legal against the play
// it follows, and the bombs the engine sees must be the server's doublings.
#include "core/lord.h"
#include "cross_judge.h"

#include <platform/comobj.h>
#include <testing/process.h>
#include <testing/registry.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace gameserver::test {
namespace {

// The engine as the landlord client meets it: registered, created by class id, its rules set by subtype.
class EngineOfTheClient : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        char full[PATH_MAX];
        ASSERT_NE(realpath(RULES_LIBRARY, full), nullptr);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {full}), 0);
    }
    void TearDown() override {
        engine.Reset();
        CoUninitialize();
    }
    void Create(int seats) {
        ASSERT_EQ(engine.CreateInstance(CLSID_Arithmetic), S_OK);
        ASSERT_EQ(engine->SetSubType(SHORT(seats)), S_OK);
    }
    CrossResult Judge(const std::vector<RobotHand>& hands) {
        CrossResult r;
        CrossJudge judge(engine.Get());
        for (const RobotHand& h : hands) judge.Hand(h, r);
        return r;
    }

    plat::ComPtr<IArithmetic> engine;
};

struct RobotRun {
    int seats, seed, hands;
};
void PrintTo(const RobotRun& r, std::ostream* os) {
    *os << r.seats << " seats, seed " << r.seed << ", " << r.hands << " hands";
}

class RobotHandsCrossCheck : public EngineOfTheClient, public ::testing::WithParamInterface<RobotRun> {};

TEST_P(RobotHandsCrossCheck, EveryRobotPlayIsLegalForTheClientsEngine) {
    const RobotRun run = GetParam();
    const std::string plays = std::string(std::getenv("ORVANE_TEST_DIR")) + "/plays" +
                              std::to_string(run.seats) + "-" + std::to_string(run.seed) + ".jsonl";
    ASSERT_EQ(RunRobotHands(PYTHON3, GAMESERVER_MAIN, run.hands, run.seats, run.seed, plays), 0);
    const std::vector<RobotHand> hands = ReadRobotPlays(plays);
    ASSERT_EQ(hands.size(), size_t(run.hands));
    Create(run.seats);
    const CrossResult r = Judge(hands);
    EXPECT_GT(r.hands, run.hands * 9 / 10) << "hands played out, not all passed";
    EXPECT_GT(r.judged, r.hands * 10);
    for (size_t i = 0; i < r.disagreements.size() && i < 20; ++i) ADD_FAILURE() << r.disagreements[i];
    EXPECT_EQ(r.disagreements.size(), 0u) << "disagreements in " << r.plays << " plays";
}

// The verdicts of the server's rules (a script on its rules module, rules "lord2" or "lord") on each of the
// selections must be those of ours.
void ExpectOneVerdict(const std::vector<Candidate>& candidates, const std::string& rules,
                      const std::function<bool(const Candidate&)>& ours) {
    const std::string dir = std::getenv("ORVANE_TEST_DIR"), asked = dir + "/asked-" + rules,
                      verdicts = dir + "/verdicts-" + rules;
    {
        std::ofstream out(asked);
        for (const Candidate& c : candidates)
            out << Hex(c.cards) << ' ' << (c.follows.empty() ? "-" : Hex(c.follows)) << '\n';
    }
    ASSERT_EQ(plat::test::RunProgram(PYTHON3, {JUDGE_PLAYS, asked, verdicts, rules}), 0);
    std::ifstream in(verdicts);
    size_t allowed = 0, disagreements = 0;
    for (const Candidate& c : candidates) {
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << "a verdict for each selection";
        const bool server = line == "1", client = ours(c);
        allowed += server;
        if (server != client && ++disagreements <= 20)
            ADD_FAILURE() << CardText(c.cards) << " after "
                          << (c.follows.empty() ? std::string("nothing (a lead)") : CardText(c.follows))
                          << ": the server " << (server ? "allows" : "refuses") << " it, ours "
                          << (client ? "allows" : "refuses") << " it";
    }
    EXPECT_EQ(disagreements, 0u) << "of " << candidates.size() << " selections";
    EXPECT_GT(allowed, candidates.size() / 10) << "legal and illegal selections both";
    EXPECT_LT(allowed, candidates.size() * 9 / 10);
}

std::vector<Candidate> NearRobotPlays(int seats, int hands, int seed) {
    const std::string plays = std::string(std::getenv("ORVANE_TEST_DIR")) + "/near" + std::to_string(seats) +
                              "-" + std::to_string(seed) + ".jsonl";
    EXPECT_EQ(RunRobotHands(PYTHON3, GAMESERVER_MAIN, hands, seats, seed, plays), 0);
    std::vector<Candidate> candidates = NearPlays(uint32_t(seed)).Of(ReadRobotPlays(plays), 1);
    EXPECT_GT(candidates.size(), 10000u);
    return candidates;
}

// Selections the robots did not make, near those they did: the server's rules and the client's engine must
// give the same verdict on each.
TEST_P(RobotHandsCrossCheck, SelectionsNearTheRobotPlaysGetOneVerdictFromBoth) {
    const RobotRun run = GetParam();
    const std::vector<Candidate> candidates = NearRobotPlays(run.seats, run.hands / 5, run.seed + 100);
    Create(run.seats);
    ExpectOneVerdict(candidates, "lord2", [&](const Candidate& c) { return EngineAllows(engine.Get(), c); });
}

// The three-player rules, which no table plays but both sides build in full: the server's and the engine
// core's must agree as well.
TEST(ThreePlayerRules, SelectionsNearTheRobotPlaysGetOneVerdictFromBoth) {
    ExpectOneVerdict(NearRobotPlays(3, 200, 303), "lord", [](const Candidate& c) {
        rules::CLord lord;
        const std::vector<card> cards = CardsOf(c.cards);
        lord.m_vRecvCards = CardsOf(c.follows);
        lord.m_nSendCount = lord.m_vRecvCards.empty() ? 0 : 1;
        lord.AnalyseCards(lord.m_vRecvCards, lord.m_vRecvGroups);
        rules::GroupList groups;
        lord.AnalyseCards(cards, groups);
        return lord.CanPlay(groups, cards);
    });
}

INSTANTIATE_TEST_SUITE_P(ThreeAndFourSeats, RobotHandsCrossCheck,
                         ::testing::Values(RobotRun{4, 1, 1000}, RobotRun{3, 2, 1000}),
                         [](const auto& info) { return std::to_string(info.param.seats) + "Seats"; });

// The judge is no rubber stamp: a play that does not beat the trick, a wrong trick number, a play said to
// follow another than the one leading the trick and a multiple without its bomb are each named.
TEST_F(EngineOfTheClient, TheJudgeNamesEachDisagreement) {
    Create(4);
    const std::vector<uint8_t> threes = {12, 13}, fours = {16, 17}, bomb = {20, 21, 22, 23};
    RobotHand h;
    h.number = 7;
    h.lord = 1;
    h.bid = 2;
    h.multiple = 4; // one bomb over a play doubles once only
    h.plays = {
        {7, 1, 1, 2, false, fours, {}},    {7, 1, 2, 3, false, threes, fours}, // a lower pair
        {7, 1, 3, 0, false, bomb, threes}, {7, 1, 0, 1, false, {}, bomb},
        {7, 1, 1, 2, false, {}, bomb},     {7, 1, 2, 3, true, {}, bomb}, // closes the trick: seat 3 leads
        {7, 3, 3, 0, false, threes, {}},                                 // the server's trick number is off
        {7, 2, 0, 1, false, fours, fours}, // the trick was led by seat 3 with threes
    };
    const CrossResult r = Judge({h});
    ASSERT_EQ(r.disagreements.size(), 4u);
    EXPECT_EQ(r.disagreements[0], "hand 7 trick 1 seat 2: 33 after 44: the engine refuses it");
    EXPECT_EQ(r.disagreements[1],
              "hand 7 trick 3 seat 3: 33 after nothing (a lead): the engine is at trick 2");
    EXPECT_EQ(r.disagreements[2], "hand 7 trick 2 seat 0: 44 after 44: the trick is led by 33");
    EXPECT_EQ(r.disagreements[3],
              "hand 7: the server's multiple is 4, the engine saw 1 bombs over another play");
    EXPECT_EQ(r.judged, 5);
}

} // namespace
} // namespace gameserver::test
