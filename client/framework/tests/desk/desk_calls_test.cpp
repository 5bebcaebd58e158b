// What the play table's own operations ask of its two controls, read from a log of the calls: the set-up
// of both controls in order, and the flow operations that are one table call each. Leaving before the
// start goes to the recording network control.
#include "felt_desk_fixture.h"
#include "recording_controls.h"

#include <functional>

using namespace desktest;

namespace {

// The test's play table with both controls replaced by the log.
class RecordingDesk : public TestDesk {
public:
    std::vector<std::string> log;
    BOOL CreateTableControl(CWnd*) override {
        m_pTable = plat::ComPtr<ICommTable>::Attach(new RecordingTable(&log));
        return TRUE;
    }
    BOOL CreateArithmeticControl(CWnd*) override {
        m_pArithmetic = plat::ComPtr<ICommArithmetic>::Attach(new RecordingArithmetic(&log));
        return TRUE;
    }
};

// Me at seat 1 of my desk, players at seats 0 and 2.
class DeskCallsTest : public FeltDeskTest {
protected:
    void SetUp() override {
        FeltDeskTest::SetUp();
        desk->mySeat = 1;
        desk->GetMe()->seatno = 1;
        for (auto [id, seat] : {std::pair{11u, 0}, std::pair{12u, 2}}) {
            PersonRecord p;
            p.id = id;
            std::snprintf(p.nickname, sizeof p.nickname, "nick%u", id);
            p.deskno = kMyDesk;
            p.seatno = short(seat);
            p.status = 4;
            desk->persons.Add(p);
        }
    }
    std::unique_ptr<TestDesk> MakeDesk() override { return std::make_unique<RecordingDesk>(); }
    std::vector<std::string>& Log() { return static_cast<RecordingDesk&>(*desk).log; }
    std::vector<std::string> Take() { return std::exchange(Log(), {}); }
};

std::string Num(const void* p) {
    return std::to_string(reinterpret_cast<LONG_PTR>(p));
}

TEST_F(DeskCallsTest, CreateSetsUpTheTableThenTheRulesEngineInTheirOrder) {
    HBITMAP large = CreateBitmap(4, 4, 1, 32, nullptr), back = CreateBitmap(4, 4, 1, 32, nullptr),
            felt = CreateBitmap(4, 4, 1, 32, nullptr);
    g_hCardsLarge = large;
    g_hCardsBack = back;
    g_hTableBk = felt;
    g_nSubType = 7;
    for (int player : {1, 0}) {
        SCOPED_TRACE(player ? "player" : "watcher");
        g_bIsPlayer = player;
        Log().clear();
        Create();
        EXPECT_EQ(Take(), (std::vector<std::string>{
                              "InitTable 3 " + std::to_string(player) + " 2",
                              "SetCardBitmap " + Num(large) + " " + Num(back),
                              "SetBkBitmap " + Num(felt),
                              "InitPoke 13 15 25 0 32768",
                              "SetSubType 7",
                              "SetAdvUrl \"\"",
                              "SetPokeSeparater 1",
                              "SetPersonLocation 0 0 \"me\"",
                              "SetPersonLocation 1 0 \"nick12\"",
                              "SetPersonLocation 2 0 \"nick11\"",
                              "rules SetSubType 7",
                          }));
    }
    // With seat 2 watched only, location 2 has nobody and is left as it is.
    desk->persons.FindById(12)->status = 5;
    Create();
    std::vector<std::string> seated;
    for (const std::string& c : Take())
        if (c.rfind("SetPersonLocation", 0) == 0) seated.push_back(c);
    EXPECT_EQ(seated,
              (std::vector<std::string>{"SetPersonLocation 0 0 \"me\"", "SetPersonLocation 1 0 \"nick11\""}));
    g_hCardsLarge = g_hCardsBack = g_hTableBk = nullptr;
    for (HBITMAP b : {large, back, felt}) DeleteObject(b);
}

TEST_F(DeskCallsTest, FlowOperationsAreOneTableCallEach) {
    Create();
    const BYTE left[] = {4, 8, 56}; // the ace and the deuce of colour 0, the small joker
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> calls;
        std::function<bool()> state;
    } cases[] = {
        {"sound off", [&] { desk->SetSound(0); }, {"ResetSound 0"}, [&] { return desk->m_bSound == 0; }},
        {"sound on", [&] { desk->SetSound(5); }, {"ResetSound 1"}, [&] { return desk->m_bSound == 5; }},
        {"dealing", [&] { desk->SetDealing(0); }, {"StartDeal"}, [&] { return desk->m_bDealing == 1; }},
        {"dealt", [&] { desk->SetDealing(1); }, {}, [&] { return desk->m_bDealing == 0; }},
        {"card style", [&] { desk->SelectCardStyle(4321); }, {"SetMyCardBitmap 4321 0"}, nullptr},
        {"table set-up", [&] { desk->OpenTableSetup(); }, {"Setup"}, nullptr},
        // Seat 0 is the second location after mine (seat 1), seat 2 the first.
        {"start sign", [&] { desk->ShowStartSign(0); }, {"StartGame 2"}, nullptr},
        {"my start sign", [&] { desk->ShowStartSign(1); }, {"StartGame 0"}, nullptr},
        {"left cards",
         [&] { desk->ShowLeftCards(2, 3, reinterpret_cast<const char*>(left)); },
         {"SetLeftCards 1 3 \"14/0 2/0 17/4\""},
         nullptr},
        {"no left cards",
         [&] { desk->ShowLeftCards(2, 0, reinterpret_cast<const char*>(left)); },
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Take();
        c.run();
        EXPECT_EQ(Take(), c.calls);
        if (c.state) {
            EXPECT_TRUE(c.state());
        }
    }
}

// A player's leave before the start: my id and my seat as the server counts it, with the fixed trailer.
TEST_F(DeskCallsTest, APlayerLeavingBeforeTheStartSaysSoOnce) {
    Create();
    g_bDoubleStyle = 1; // desk 3 is the second of its pair: seat 1 + 3
    desk->GetMe()->deskno = 3;
    desk->SendLeaveBeforeStart();
    ASSERT_EQ(net->sent.size(), 1u);
    const std::vector<BYTE>& frame = net->sent[0];
    ASSERT_EQ(frame.size(), 32u + 8u + 17u);
    MessageHeader h;
    std::memcpy(&h, frame.data(), sizeof h);
    HeaderToHost(h);
    EXPECT_EQ(h.m_nType, MSG_LEAVE_BEFORE_START);
    EXPECT_EQ(h.m_nLength, 8u + 17u);
    const BYTE* b = frame.data() + 32;
    EXPECT_EQ((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3], kMe);
    EXPECT_EQ((b[4] << 8) | b[5], 4);
    EXPECT_EQ((b[6] << 8) | b[7], 0);
    EXPECT_TRUE(vyn::TrailerMatches(std::span<const BYTE>(frame.data() + 32, frame.size() - 32),
                                    vyn::TrailerKind::Fixed, h.m_nSequence, {kValues, vyn::GetLoginValue()}));
    EXPECT_EQ(net->calls, std::vector<std::string>{"Send 57"});
}

} // namespace
