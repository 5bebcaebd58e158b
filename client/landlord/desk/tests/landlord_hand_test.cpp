// Whole hands against the reference server on loopback: the local player's moves are clicks on the table
// control (select a card, 出牌, 过牌, the bids), the other seats the server's robots; the client's scores
// must be the server's.
#include "desk_fixture.h"

#include <table/table_iface.h>

#include <algorithm>
#include <sstream>

using namespace landlord::host;
using namespace landlord::test;

namespace {

// The table control's buttons.
constexpr int kSend = 106, kPass = 107, kStart = 112, kBid3 = 115, kBidPass = 119, kBid1 = 113;

// A play table that counts the scores it took.
class CountingDesk : public CLandLordFeltDeskImp_4 {
public:
    using CLandLordFeltDeskImp_4::CLandLordFeltDeskImp_4;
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
        host->makeDesk = [](LandlordServices& s) { return std::make_unique<CountingDesk>(s); };
        ASSERT_TRUE(host->Open(PACK_DIR "\\landres01.dll", who, server.port));
    }

    bool BidShown() const { return IsWindowVisible(host->Button(kBidPass)) != 0; }
    bool Actionable() const {
        return host->desk->m_nNextLeadSeat != -1 || host->Ready(kStart) || BidShown() || host->Ready(kSend) ||
               host->Ready(kPass);
    }
    // The card at fan position i of my hand.
    void ClickHandCard(int i) { plat::test::Click(GetDlgItem(host->Table(), 300), i * 12 + 4, 25 + 40); }

    // Plays until the client has taken the scores of `hands` hands. The pauses after tricks pass on the
    // clock and 开始 is clicked; my turns are `turn`'s. `until`, when given, ends the playing early.
    void Drive(int hands, const std::function<void()>& turn, const std::function<bool()>& until = nullptr) {
        for (int step = 0; step < 3000 && Desk().scores < hands; ++step) {
            ASSERT_TRUE(PumpUntil([&] { return Desk().scores >= hands || Actionable(); })) << "step " << step;
            if (Desk().scores >= hands || (until && until())) return;
            if (host->desk->m_nNextLeadSeat != -1) {
                clock.advance(LandlordDeskTimers::kResumeDelay); // the pause after a trick
            } else if (host->Ready(kStart)) {
                plat::test::Click(host->Button(kStart));
                ASSERT_TRUE(PumpUntil([&] { return !host->Ready(kStart); }));
            } else {
                turn();
            }
        }
        ASSERT_GE(Desk().scores, hands);
    }
    // As a user who bids 3 when he can (1 after the first hand), leads his first card and passes when
    // following.
    void PlayHands(int hands, const std::function<bool()>& until = nullptr) {
        Drive(
            hands,
            [&] {
                if (BidShown()) {
                    const int bid = Desk().scores == 0 ? kBid3 : kBid1;
                    plat::test::Click(host->Button(host->Ready(bid) ? bid : kBidPass));
                    ++clicks;
                    ++bidClicks;
                    ASSERT_TRUE(PumpUntil([&] { return !BidShown(); }));
                } else if (host->Ready(kSend) && !host->Ready(kPass)) {
                    ClickHandCard(0);
                    plat::test::Click(host->Button(kSend));
                    ++clicks;
                } else if (host->Ready(kPass)) {
                    plat::test::Click(host->Button(kPass));
                    ++clicks;
                }
            },
            until);
    }
    // As a user who lets his clock run out on every bid and play: the client moves by itself.
    void LetTimeRun(int hands) {
        Drive(hands, [&] {
            const int before = host->wnd.deliveries;
            if (BidShown()) ++bidTimeouts;
            clock.advance(host->services.sendTime * 1000);
            ++timeouts;
            ASSERT_TRUE(PumpUntil([&] { return host->wnd.deliveries != before; }));
        });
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
    int timeouts = 0;
    int bidTimeouts = 0;
    int bidClicks = 0; // a robot's bid of 3 may end the bidding before my turn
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
    if (bidClicks > 0) {
        EXPECT_NE(received.find(R"("type": 711)"), std::string::npos);
    }
    const auto& waves = host->services.waves;
    EXPECT_NE(std::find(waves.begin(), waves.end(), "IDW_SEND"), waves.end()) << "a play shown";
    EXPECT_NE(std::find(waves.begin(), waves.end(), "IDW_ISYOU"), waves.end()) << "my turn came";
}

TEST_F(LandlordHandTest, ThreeSeatsAgainstTwoRobotsByClicks) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 3, "seats": 3, "robots": "fill"})");
    OpenClient({4712, 3, 0, -1, 3});
    PlayHands(1);
    ExpectScoresOfServer(3, 3);
}

TEST_F(LandlordHandTest, MyMovesAreMadeForMeWhenMyTimeRunsOut) {
    // A deal a robot bids on: with a random one every seat passed about once in 800 runs (seed 825 does), and
    // the void hand ended before my clock had run out a second time.
    StartServer({"--seed", "1"});
    Ask(R"({"cmd": "table", "desk": 7, "seats": 4, "robots": "fill"})");
    OpenClient({4713, 7, 1, -1, 4});
    LetTimeRun(1);
    EXPECT_GT(timeouts, 1);
    ExpectScoresOfServer(7, 4);
    const std::string mine = Ask(R"({"cmd": "received", "conn": 1})");
    if (bidTimeouts > 0) {
        EXPECT_NE(mine.find(R"("type": 711)"), std::string::npos)
            << "a bid of 0 when the bidding time ran out";
    }
    EXPECT_NE(mine.find(R"("type": 716)"), std::string::npos) << "automatic plays or passes";
    EXPECT_EQ(mine.find(R"("accepted": false)"), std::string::npos) << mine;
}

// A watcher enters a robots' table while a hand is under way: he rebuilds it from the server's state and
// follows it to the scores, sending nothing of the game.
TEST_F(LandlordHandTest, AWatcherFollowsTheRobotsHand) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 5, "seats": 4, "robots": "all", "pace": 0.02, "hands": 2})");
    OpenClient({6001, 5, 2, 1, 4});
    EXPECT_FALSE(g_bIsPlayer);
    for (int step = 0; step < 3000 && Desk().scores < 2; ++step) {
        ASSERT_TRUE(PumpUntil([&] { return Desk().scores >= 2 || host->desk->m_nNextLeadSeat != -1; }));
        if (host->desk->m_nNextLeadSeat != -1) clock.advance(LandlordDeskTimers::kResumeDelay);
    }
    ASSERT_EQ(Desk().scores, 2);
    const std::string game = Ask(R"({"cmd": "game", "desk": 5})");
    const std::vector<int> totals = Numbers(game, "totals");
    ASSERT_EQ(totals.size(), 4u) << game;
    for (int s = 0; s < 4; ++s) EXPECT_EQ(Desk().taken.back().m_nTotal[s], totals[size_t(s)]) << game;
    EXPECT_FALSE(host->desk->m_vPlays.empty()) << "the plays seen were recorded";
    const auto& waves = host->services.waves;
    EXPECT_EQ(std::find(waves.begin(), waves.end(), "IDW_ISYOU"), waves.end())
        << "a watcher's turn never comes";
    const std::string sent = Ask(R"({"cmd": "received", "conn": 1})");
    for (const char* type : {"702", "711", "713", "716"})
        EXPECT_EQ(sent.find(std::string("\"type\": ") + type), std::string::npos) << type << sent;
}

// The hand is saved with the table's 保存 button; a client started for review loads it and replays it to
// the last play.
TEST_F(LandlordHandTest, AHandSavedAndLoadedForReview) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 3, "seats": 3, "robots": "fill"})");
    OpenClient({4714, 3, 1, -1, 3});
    PlayHands(1);
    const std::vector<PlayRecord> played = Desk().m_vPlays;
    ASSERT_FALSE(played.empty());
    const std::string path = std::string(std::getenv("ORVANE_TEST_DIR")) + "/landlord_hand.lrd";
    plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
    std::string notice;
    plat::test::ScriptModal([&](HWND dialog) {
        if (auto* d = dynamic_cast<CMessageDialog*>(CWnd::FromHandlePermanent(dialog)))
            notice = d->m_strText.GetString();
        plat::test::KeyPress(VK_RETURN);
    });
    ASSERT_TRUE(IsWindowVisible(host->Button(110)));
    plat::test::Click(host->Button(110)); // 保存
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u);
    EXPECT_EQ(notice, "保存成功");
    host.reset();

    host = std::make_unique<LandlordHost>();
    host->services.review = TRUE;
    host->services.reviewFile = path.c_str();
    ASSERT_TRUE(host->Open(PACK_DIR "\\landres01.dll", {4714, 3, 1, -1, 3}, server.port, false));
    EXPECT_EQ(host->services.startFailed, 0);
    ASSERT_EQ(Desk().m_vPlays.size(), played.size());
    for (size_t i = 0; i < played.size(); ++i) EXPECT_TRUE(Desk().m_vPlays[i] == played[i]) << i;
    // Every seat's starting hand: the 54 cards of one deck between them, 17 or 20 with the bottom cards.
    ASSERT_EQ(Desk().m_vHands.size(), 3u);
    size_t cards = 0;
    for (const PlayRecord& h : Desk().m_vHands) {
        EXPECT_TRUE(h.m_vCards.size() == 17 || h.m_vCards.size() == 20) << h.m_nSeat;
        cards += h.m_vCards.size();
    }
    EXPECT_EQ(cards, 54u);
    // One step by hand, then the automatic review (timer 210) goes on from there to the last play and stops.
    host->wnd.OnNextNo();
    EXPECT_EQ(Desk().m_nReviewPos, 1);
    host->wnd.OnAutoReview();
    for (size_t i = 1; i < played.size(); ++i) clock.advance(DeskTimers::kAutoReviewPeriod);
    EXPECT_EQ(size_t(Desk().m_nReviewPos), played.size()) << "every play shown";
    clock.advance(DeskTimers::kAutoReviewPeriod);
    EXPECT_FALSE(host->wnd.KillTimer(DeskTimers::kAutoReview)) << "the review stopped at its end";
    EXPECT_TRUE(host->services.connection.m_strServerAddress.IsEmpty() || host->wnd.connectResults.empty())
        << "a review client connects to nothing";
}

// The connection drops in the middle of the hand; the client connects again, rebuilds the table from the
// server's state and plays the hand to its end.
TEST_F(LandlordHandTest, AClientThatDropsMidHandRebuildsAndPlaysOn) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 1, "seats": 4, "robots": "fill"})");
    OpenClient({4715, 1, 3, -1, 4});
    PlayHands(1,
              [&] { return Desk().m_vPlays.size() >= 6 && Desk().m_bHandInProgress && host->Ready(kSend); });
    ASSERT_EQ(Desk().scores, 0) << "the hand went on long enough";
    const size_t before = Desk().m_vPlays.size();
    Ask(R"({"cmd": "drop", "conn": 1})");
    clock.advance(DeskTimers::kWatchdogPeriod); // nothing arrives: the data watchdog connects again
    ASSERT_TRUE(PumpUntil([&] { return Desk().m_bHandInProgress && host->Ready(kSend); }));
    EXPECT_EQ(Desk().m_bSkipGameMessages, 0);
    EXPECT_GE(Desk().m_vPlays.size(), before) << "the same hand keeps its plays";
    PlayHands(1);
    ExpectScoresOfServer(1, 4);
    const std::string sent = Ask(R"({"cmd": "sent", "conn": 2})");
    EXPECT_NE(sent.find(R"("type": 733)"), std::string::npos) << sent;
}

// A play arrives with a broken trailer in the middle of the hand: the client says so, connects again by
// itself, rebuilds from the server's state and plays the hand to its end.
TEST_F(LandlordHandTest, ABrokenFrameMidHandReconnectsAndTheHandGoesOn) {
    StartServer();
    Ask(R"({"cmd": "table", "desk": 2, "seats": 4, "robots": "fill"})");
    OpenClient({4716, 2, 0, -1, 4});
    PlayHands(1, [&] { return Desk().m_vPlays.size() >= 4 && Desk().m_bHandInProgress; });
    ASSERT_EQ(Desk().scores, 0);
    Ask(R"({"cmd": "fault", "conn": 1, "faults": [{"kind": "bad_trailer", "count": 1, "type": 717}]})");
    // The waiting loop is a modal loop too: only message dialogs are answered, whenever they come.
    struct AnswerMessageDialogs : plat::test::ModalObserver {
        std::vector<std::string> texts;
        void Shown(const plat::test::ShownModal&) override {}
        bool Idle(HWND modal) override {
            auto* d = dynamic_cast<CMessageDialog*>(CWnd::FromHandlePermanent(modal));
            if (!d) return false;
            texts.push_back(d->m_strText.GetString());
            plat::test::KeyPress(VK_RETURN);
            return true;
        }
    } answers;
    plat::test::SetModalObserver(&answers);
    PlayHands(1);
    plat::test::InstallModalRecorder();
    EXPECT_EQ(answers.texts, std::vector<std::string>{"消息检验不合格,重连服务器"});
    EXPECT_EQ(host->wnd.connectResults, (std::vector<SHORT>{1, 1})) << "connected again";
    ExpectScoresOfServer(2, 4);
    const std::string sent = Ask(R"({"cmd": "sent", "conn": 2})");
    EXPECT_NE(sent.find(R"("type": 733)"), std::string::npos) << sent;
}

} // namespace
