// Whole hands against the reference server on loopback: the local player's moves are clicks on the table
// control (select a card, 出牌, 过牌, the bids), the other seats the server's robots; the client's scores
// must be the server's.
#include "desk_fixture.h"

#include <table/table_iface.h>

#include <sstream>

using namespace landlord::host;
using namespace landlord::test;

namespace {

// The table control's buttons.
constexpr int kSend = 106, kPass = 107, kStart = 112, kBid3 = 115, kBidPass = 119, kBid1 = 113;

// A play table that counts the scores it took.
class CountingDesk : public CLandLordFeltDeskImp_4 {
public:
    int scores = 0;
    std::vector<ScoresRecord> taken;
    void OnScoreInfo(const char* body) override {
        CLandLordFeltDeskImp_4::OnScoreInfo(body);
        ScoresRecord r;
        std::memcpy(&r, body, sizeof r);
        taken.push_back(r);
        ++scores;
    }
};

// The numbers of a JSON array field, "name": [1, -2, 3].
std::vector<int> Numbers(const std::string& json, const std::string& name) {
    std::vector<int> out;
    const size_t at = json.find("\"" + name + "\": [");
    if (at == std::string::npos) return out;
    std::istringstream in(json.substr(at + name.size() + 5, json.find(']', at) - at - name.size() - 5));
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
    return out;
}

class LandlordHandTest : public LandlordDeskTest {
protected:
    void TearDown() override {
        host.reset();
        LandlordDeskTest::TearDown();
    }

    CountingDesk& Desk() { return static_cast<CountingDesk&>(*host->desk); }

    void OpenClient(const Seat& who) {
        host = std::make_unique<LandlordHost>();
        host->makeDesk = [] { return std::make_unique<CountingDesk>(); };
        ASSERT_TRUE(host->Open(PACK_DIR "\\landres01.dll", who, server.port));
    }

    bool BidShown() const { return IsWindowVisible(host->Button(kBidPass)) != 0; }
    bool Actionable() const {
        return host->desk->m_nNextLeadSeat != -1 || host->Ready(kStart) || BidShown() || host->Ready(kSend) ||
               host->Ready(kPass);
    }
    // The card at fan position i of my hand.
    void ClickHandCard(int i) { plat::test::Click(GetDlgItem(host->Table(), 300), i * 12 + 4, 25 + 40); }

    // Plays until the client has taken the scores of `hands` hands, as a user who bids 3 when he can (1 on
    // the second hand), leads his first card and passes when following.
    void PlayHands(int hands) {
        for (int step = 0; step < 3000 && Desk().scores < hands; ++step) {
            ASSERT_TRUE(PumpUntil([&] { return Desk().scores >= hands || Actionable(); })) << "step " << step;
            if (Desk().scores >= hands) break;
            if (host->desk->m_nNextLeadSeat != -1) {
                clock.advance(LandlordDeskTimers::kResumeDelay); // the pause after a trick
            } else if (host->Ready(kStart)) {
                plat::test::Click(host->Button(kStart));
                ASSERT_TRUE(PumpUntil([&] { return !host->Ready(kStart); }));
            } else if (BidShown()) {
                const int bid = Desk().scores == 0 ? kBid3 : kBid1;
                plat::test::Click(host->Button(host->Ready(bid) ? bid : kBidPass));
                ++clicks;
                ASSERT_TRUE(PumpUntil([&] { return !BidShown(); }));
            } else if (host->Ready(kSend) && !host->Ready(kPass)) {
                ClickHandCard(0);
                plat::test::Click(host->Button(kSend));
                ++clicks;
            } else if (host->Ready(kPass)) {
                plat::test::Click(host->Button(kPass));
                ++clicks;
            }
        }
        ASSERT_GE(Desk().scores, hands);
    }
    // The server's totals of the desk against the client's persons.
    void ExpectScoresOfServer(short desk, short seats) {
        const std::string game = Ask(R"({"cmd": "game", "desk": )" + std::to_string(desk) + "}");
        const std::vector<int> totals = Numbers(game, "totals");
        ASSERT_EQ(totals.size(), size_t(seats)) << game;
        for (short s = 0; s < seats; ++s) {
            PersonRecord* p = host->services.FindPersonBySeat(s, 4);
            ASSERT_TRUE(p) << "seat " << s;
            EXPECT_EQ(p->gamescore, totals[size_t(s)]) << "seat " << s << " " << game;
            EXPECT_EQ(Desk().taken.back().m_nTotal[s], totals[size_t(s)]);
        }
        int sum = 0;
        for (int t : totals) sum += t;
        EXPECT_EQ(sum, 0) << "the landlord wins or loses what the others lose or win";
    }

    std::unique_ptr<LandlordHost> host;
    int clicks = 0;
};

TEST_F(LandlordHandTest, FourSeatsAgainstThreeRobotsByClicks) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 1, "seats": 4, "robots": "fill"})");
    OpenClient({4711, 1, 2, -1, 4});
    PlayHands(2);
    EXPECT_GT(clicks, 2);
    ExpectScoresOfServer(1, 4);
    // Every play and pass the client sent was taken: a refused one would have stalled the hand.
    const std::string received = Ask(R"({"cmd": "received"})");
    EXPECT_EQ(received.find(R"("accepted": false)"), std::string::npos) << received;
    EXPECT_NE(received.find(R"("type": 716)"), std::string::npos);
    EXPECT_NE(received.find(R"("type": 711)"), std::string::npos);
}

TEST_F(LandlordHandTest, ThreeSeatsAgainstTwoRobotsByClicks) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 3, "seats": 3, "robots": "fill"})");
    OpenClient({4712, 3, 0, -1, 3});
    PlayHands(1);
    ExpectScoresOfServer(3, 3);
}

} // namespace
