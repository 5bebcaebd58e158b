// The real client's window at three points of a seeded hand, four seats and three: my turn to bid, my turn
// in a trick the others have played into, and the end of the hand with its scores.
#include <landlord_testing/real_client.h>

#include <testing/golden.h>

namespace {

using landlordtest::GameState;
using landlordtest::RealClient;

constexpr int kBid3 = 115; // the table control's 3分

class RealSnapshots : public RealClient, public ::testing::WithParamInterface<short> {
protected:
    std::string Golden(const char* what) {
        return ORVANE_GOLDEN(std::string("real_") + what + "_" + std::to_string(GetParam()) + ".png");
    }
    bool MyTurnIn(const char* phase) {
        const GameState g = Game();
        return g.phase == phase && g.turn == kMySeat;
    }
};

TEST_P(RealSnapshots, BiddingMidTrickAndTheEndOfTheHand) {
    Start({.seats = GetParam(), .seed = 3});
    PlayUntil([&] { return MyTurnIn("bidding"); });
    EXPECT_TRUE(FrameMatchesGolden(Golden("bidding")));

    // 3分: I am the landlord and lead; the table plays my turns from then on.
    plat::test::Click(TableButton(kBid3));
    PlayUntil([&] {
        const auto& tricks = Desk().m_vTricks;
        return !tricks.empty() && !tricks.back().empty() && tricks.back().back().m_nSeat != kMySeat &&
               MyTurnIn("playing");
    });
    EXPECT_EQ(Game().lord, kMySeat);
    EXPECT_TRUE(FrameMatchesGolden(Golden("trick")));

    PlayUntil([&] { return Game().hands_played == 1; });
    EXPECT_TRUE(FrameMatchesGolden(Golden("hand_end")));
}

INSTANTIATE_TEST_SUITE_P(Seats, RealSnapshots, ::testing::Values(short(4), short(3)),
                         [](const auto& info) { return std::to_string(info.param) + "Seats"; });

} // namespace
