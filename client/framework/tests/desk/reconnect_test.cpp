// Keeping the connection against the real reference server on the manual clock: the keep-alive, and a
// table of injected faults, each row a fresh server and table, with the reconnections it makes and the
// state it ends in. The server's fault switches spoil its next frame, silence or drop the connection, or
// stop it listening, so that reconnections fail.
#include "server_session.h"

#include "framework/exit_vote_dialog.h"

#include <platform/dialog.h>

using namespace desktest;

namespace {

enum class Step {
    kSilence,    // the server says nothing more on this connection
    kDrop,       // the server closes it
    kBadTrailer, // its next frame fails the trailer check
    kRepeat,     // its next frame repeats the last sequence number
    kZero,       // its next frame carries sequence number 0
    kMyState4,   // the server reports my state 4, which arms the status watchdog
    kRefuse,     // the server stops listening: connections fail
    kAccept,     // and listens again
    kWait,       // 45 s go by
};

const char* const kTrailerNotice = "消息检验不合格,重连服务器";
const char* const kSequenceNotice = "网络故障,重连服务器";
const char* const kGameOver = "不能连接服务器，游戏结束";

struct Row {
    const char* name;
    std::vector<Step> steps;
    int reconnections;
    bool ended; // the game was given up and the main window asked to close
    int count;  // the retry counter afterwards
    std::vector<std::string> notices;
};

class ReconnectTest : public ServerSessionTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        ServerSessionTest::SetUp();
        host.connected = [this](SHORT result) {
            resultFor = desk->connects;
            if (result == 1) EnterTable();
        };
        answers.answer = [this](HWND modal) { return Answer(modal); };
        plat::test::SetModalObserver(&answers);
    }

    // Opens the table and waits until the server has me at it.
    void OpenAndEnter() {
        OpenTable();
        desk->CloseStatusNotice(); // the connecting notice, which my entry state leaves open
        Settle(0, 0);
        ASSERT_EQ(desk->m_nRetryCount, 0);
    }
    // Waits for a new connection's outcome (or the end), and when it was made, for my entry.
    void Settle(size_t statesBefore, int connectsBefore) {
        ASSERT_TRUE(PumpUntil([&] {
            return (desk->connects > connectsBefore && resultFor == desk->connects) || desk->closed;
        })) << "connects "
            << desk->connects << " results " << host.connectResults.size() << " notices " << notices.size()
            << " pending scripts " << plat::test::PendingModalScripts();
        if (desk->closed || host.connectResults.back() != 1) return;
        ASSERT_TRUE(PumpUntil([&] { return Count(MSG_PERSON_STATE) > statesBefore; }))
            << ::testing::PrintToString(host.connectResults) << ::testing::PrintToString(desk->received)
            << Ask(R"({"cmd": "connections"})") << Ask(R"({"cmd": "received"})");
        conn = MyConnection();
    }
    // Every notice the steps open is read and answered as the user would.
    bool Answer(HWND modal) {
        CWnd* w = CWnd::FromHandlePermanent(modal);
        if (auto* m = dynamic_cast<CMessageDialog*>(w)) {
            notices.push_back(m->m_strText.GetString());
            plat::test::KeyPress(VK_RETURN);
            return true;
        }
        auto* t = dynamic_cast<CTimerDialog*>(w);
        if (!t || dynamic_cast<CExitTimerDialog*>(w) || t == timedAnswered) return false;
        timedAnswered = t;
        notices.push_back(t->m_strText.GetString());
        clock.advance(4000);
        return true;
    }
    void Fault(const std::string& faults) {
        Ask(R"({"cmd": "fault", "conn": )" + std::to_string(conn) + R"(, "faults": [)" + faults + "]}");
    }
    // Something to spoil: a keep-alive from the server, or an exit vote, whose trailer the client checks.
    void ServerSends(WORD type) {
        const std::string body = type == MSG_EXIT_VOTE ? std::string(32, '0') : "";
        Ask(R"({"cmd": "send", "conn": )" + std::to_string(conn) + R"(, "type": )" + std::to_string(type) +
            R"(, "body": ")" + body + R"("})");
    }

    void Run(Step step) {
        const size_t states = Count(MSG_PERSON_STATE);
        const int connects = desk->connects;
        const std::string c = std::to_string(conn);
        switch (step) {
        case Step::kSilence:
            Ask(R"({"cmd": "fault", "conn": )" + c + R"(, "silence": true})");
            clock.advance(DeskTimers::kWatchdogPeriod);
            break;
        case Step::kDrop:
            Ask(R"({"cmd": "drop", "conn": )" + c + "}");
            clock.advance(DeskTimers::kWatchdogPeriod);
            break;
        case Step::kBadTrailer:
        case Step::kRepeat:
            Fault(step == Step::kBadTrailer ? R"({"kind": "bad_trailer"})"
                                            : R"({"kind": "repeat_sequence"})");
            ServerSends(step == Step::kBadTrailer ? MSG_EXIT_VOTE : MSG_KEEP_ALIVE);
            break;
        case Step::kZero: {
            const size_t before = Count(MSG_KEEP_ALIVE);
            Fault(R"({"kind": "zero_sequence"})");
            ServerSends(MSG_KEEP_ALIVE);
            ASSERT_TRUE(PumpUntil([&] { return Count(MSG_KEEP_ALIVE) > before; }));
            return;
        }
        case Step::kMyState4: {
            Ask(R"({"cmd": "send", "conn": )" + c + R"(, "type": 1502, "body": "0000126700000004"})");
            ASSERT_TRUE(PumpUntil([&] { return Count(MSG_PERSON_STATE) > states; }));
            return;
        }
        case Step::kRefuse: Ask(R"({"cmd": "listen", "open": false})"); return;
        case Step::kAccept: Ask(R"({"cmd": "listen", "open": true})"); return;
        case Step::kWait: clock.advance(DeskTimers::kWatchdogPeriod); break;
        }
        Settle(states, connects);
    }

    int conn = -1;
    int resultFor = 0; // the connection begun last when a connect result came
    std::vector<std::string> notices;
    DialogAnswers answers;
    CTimerDialog* timedAnswered = nullptr;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

TEST_P(ReconnectTest, FaultsAndTheReconnectionsTheyCost) {
    const Row& row = GetParam();
    OpenAndEnter();
    for (Step step : row.steps) {
        Run(step);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(desk->connects - 1, row.reconnections);
    EXPECT_EQ(desk->closed > 0, row.ended);
    EXPECT_EQ(desk->m_bClosing != 0, row.ended);
    EXPECT_EQ(desk->m_nRetryCount, row.count);
    EXPECT_EQ(notices, row.notices);
    if (row.ended) {
        // Nothing reconnects behind the last notice.
        for (UINT_PTR id : {DeskTimers::kKeepAlive, DeskTimers::kStateWatchdog, DeskTimers::kEntryWatchdog,
                            DeskTimers::kDataWatchdog})
            EXPECT_FALSE(host.KillTimer(id)) << id;
    } else if (host.connectResults.back() == 1) {
        // Back at the table: entered afresh on the server, the login reply's numbers in force.
        EXPECT_FALSE(host.KillTimer(DeskTimers::kEntryWatchdog))
            << "the person list ended the entry watchdog";
        EXPECT_NE(Ask(R"({"cmd": "await", "entered": )" + std::to_string(conn) + "}").find("true"),
                  std::string::npos);
    }
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Table, ReconnectTest,
    ::testing::Values(
        Row{"silence", {S::kSilence}, 1, false, 0, {}}, Row{"drop", {S::kDrop}, 1, false, 0, {}},
        Row{"bad_trailer", {S::kBadTrailer}, 1, false, 0, {kTrailerNotice}},
        Row{"repeated_number", {S::kRepeat}, 1, false, 0, {kSequenceNotice}},
        Row{"number_0_passes", {S::kZero}, 0, false, 0, {}},
        // Back at the table after each: the login reply sets the count back, five faults, no end.
        Row{"every_fault_then_back",
            {S::kSilence, S::kDrop, S::kBadTrailer, S::kRepeat, S::kSilence},
            5,
            false,
            0,
            {kTrailerNotice, kSequenceNotice}},
        // Unreachable: the sequence failure and three data watchdogs; the fourth ends the game.
        Row{"unreachable_fourth_failure_ends",
            {S::kRefuse, S::kRepeat, S::kWait, S::kWait, S::kWait},
            3,
            true,
            0,
            {kSequenceNotice, kGameOver}},
        // Status and data watchdogs share the count: two failures in each 45 s, the fourth ends it
        // with the status watchdog's timed notice.
        Row{"status_and_data_watchdogs_share_the_count",
            {S::kMyState4, S::kRefuse, S::kSilence, S::kWait},
            3,
            true,
            0,
            {kGameOver}},
        // The trailer failure counts with the watchdogs: the fourth failure ends the game.
        Row{"trailer_counted_with_the_watchdogs",
            {S::kRefuse, S::kBadTrailer, S::kWait, S::kWait, S::kWait},
            3,
            true,
            0,
            {kTrailerNotice, kGameOver}},
        // A connection made between failures starts the count again: three after it do not end the game.
        Row{"a_connection_between_resets",
            {S::kRefuse, S::kRepeat, S::kWait, S::kAccept, S::kWait, S::kRefuse, S::kRepeat, S::kWait,
             S::kWait},
            6,
            false,
            3,
            {kSequenceNotice, kSequenceNotice}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// The keep-alive goes out only after 30 s without other output: every send restarts it.
TEST_F(ServerSessionTest, KeepAliveOnlyAfterThirtySecondsOfSilence) {
    host.connected = [this](SHORT result) {
        if (result == 1) EnterTable();
    };
    OpenTable();
    ASSERT_TRUE(PumpUntil([&] { return Received(MSG_PERSON_STATE); }));
    const std::string conn = std::to_string(MyConnection());
    auto types = [&] { return Numbers(Ask(R"({"cmd": "received", "conn": )" + conn + "}"), R"("type": )"); };
    ASSERT_EQ(types(), (std::vector<int>{MSG_ENTER_TABLE, MSG_KEEP_ALIVE})) << "the login reply's answer";
    clock.advance(29999);
    desk->RequestExitVote(); // any message sent
    ASSERT_NE(Ask(R"({"cmd": "await", "conn": )" + conn + R"(, "received": 3})").find("true"),
              std::string::npos);
    ASSERT_TRUE(PumpUntil([&] { return Received(MSG_EXIT_REQUEST); })) << "passed back to the table";
    clock.advance(29999);
    clock.advance(1);
    ASSERT_NE(Ask(R"({"cmd": "await", "conn": )" + conn + R"(, "received": 4})").find("true"),
              std::string::npos);
    EXPECT_EQ(types(), (std::vector<int>{MSG_ENTER_TABLE, MSG_KEEP_ALIVE, MSG_EXIT_REQUEST, MSG_KEEP_ALIVE}));
    EXPECT_EQ(desk->connects, 1) << "the server's echo kept the data watchdog quiet";
}

} // namespace
