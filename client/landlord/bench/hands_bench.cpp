// Robot-only hands: how many hands a second the reference server plays, with and without a network,
// watched by a minimal client of the protocol, what a hand costs each process in CPU time, and how fast the
// client's rules engine judges the robots' plays. (What a hand costs the landlord client: paint_bench.)
#include "cross_judge.h"
#include "entry_frame.h"
#include "framework/check_values.h"
#include "framework/message.h"
#include "landlord_host.h"
#include "robot_bench.h"
#include "robot_plays.h"

#include <platform/clock.h>
#include <platform/comobj.h>
#include <testing/loopback.h>
#include <testing/process.h>
#include <testing/pump.h>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using gameserver::test::RobotHand;
using robot_bench::CpuSeconds;
using robot_bench::CpuSecondsOf;
using robot_bench::Server;
using robot_bench::WorkDir;

// A watcher of the protocol: enters a desk as a watcher, then reads every frame and checks it as the
// client's receive path does (sequence, trailer).
struct Watcher {
    int sock = -1;
    DWORD last = 0;
    long refused = 0;

    bool Enter(int port, SHORT desk) {
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF));
        vyn::SetLoginValue(0);
        vyn::SetSequenceCounter(0);
        sock = plat::test::DialLoopback(port);
        if (sock < 0) return false;
        Send(gameserver::test::EnterTableFrame(5150, desk, 0, 0)); // the watcher of seat 0
        WORD type = 0;
        std::vector<BYTE> rest = Next(&type);
        if (type != 2510 || rest.size() != 28 + 17) return false;
        auto be32 = [&](size_t at) {
            DWORD v;
            std::memcpy(&v, rest.data() + at, 4);
            return ntohl(v);
        };
        vyn::SetLoginValue(be32(8));
        vyn::SetSequenceCounter(be32(16));
        last = be32(24);
        MessageHeader ka{};
        ka.m_nType = 1511;
        ka.m_nLength = 17;
        Send(BuildHeaderOnlyMessage(ka));
        return true;
    }
    void Send(MessageBuffer m) { send(sock, m.GetFrame(), m.GetFrameLength(), MSG_NOSIGNAL); }

    // The rest of the next frame after its header (empty when the stream ended).
    std::vector<BYTE> Next(WORD* type) {
        std::vector<BYTE> head = plat::test::ReadExactly(sock, 32);
        if (head.size() != 32) return {};
        MessageHeader h;
        std::memcpy(&h, head.data(), 32);
        HeaderToHost(h);
        if (h.m_nLength < 17 || h.m_nLength > 32767) return {};
        std::vector<BYTE> rest = plat::test::ReadExactly(sock, h.m_nLength);
        if (h.m_nSequence != 0) last = h.m_nSequence;
        MessageHeader checked = h;
        checked.m_nSequence = last;
        if (h.m_nType != 2510 && !VerifyMessageCheck(checked, DWORD(rest.size()), rest.data())) ++refused;
        *type = h.m_nType;
        return rest;
    }
    ~Watcher() {
        if (sock >= 0) close(sock);
    }
};

// One iteration is one hand of a robot-only table on loopback, watched to its scores (723).
void BM_RobotHandsWatchedOverLoopback(benchmark::State& state) {
    Server server;
    Watcher watcher;
    const std::string seats = std::to_string(state.range(0));
    if (!server.Start() ||
        server.Ask(R"({"cmd": "table", "desk": 3, "seats": )" + seats +
                   R"(, "robots": "all", "pace": 0, "hands": 1000000})")
                .find(R"("ok": true)") == std::string::npos ||
        !watcher.Enter(server.port, 3)) {
        state.SkipWithError("no robot table to watch");
        return;
    }
    WORD type = 0;
    while (type != 723) // the first whole hand starts after the scores of the one under way
        if (watcher.Next(&type).empty()) break;
    long frames = 0;
    const double ownCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), serverCpu = CpuSecondsOf(server.pid);
    for (auto _ : state) {
        do {
            if (watcher.Next(&type).empty()) {
                state.SkipWithError("the stream ended");
                return;
            }
            ++frames;
        } while (type != 723);
    }
    const double hands = double(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["frames_per_hand"] = double(frames) / hands;
    state.counters["watcher_cpu_us_per_hand"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - ownCpu) * 1e6 / hands;
    state.counters["server_cpu_us_per_hand"] = (CpuSecondsOf(server.pid) - serverCpu) * 1e6 / hands;
    if (watcher.refused) state.SkipWithError("frames failed the client's check");
}
BENCHMARK(BM_RobotHandsWatchedOverLoopback)
    ->Arg(4)
    ->Arg(3)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One iteration is the server's robot-only run without a network (a new process, 100 hands, plays file).
void BM_RobotHandsWithoutNetwork(benchmark::State& state) {
    const std::string plays = (WorkDir() / "plays.jsonl").string();
    for (auto _ : state) {
        if (gameserver::test::RunRobotHands(PYTHON3, GAMESERVER_MAIN, 100, int(state.range(0)), 5, plays) !=
            0) {
            state.SkipWithError("robot hands failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RobotHandsWithoutNetwork)
    ->Arg(4)
    ->Arg(3)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The client's engine, created by class id, judging every play of recorded robot hands as the cross-check
// does: items are plays (passes included), judgements the plays judged.
void BM_EngineJudgesRobotPlays(benchmark::State& state) {
    const int seats = int(state.range(0));
    const std::string plays = (WorkDir() / ("judged" + std::to_string(seats) + ".jsonl")).string();
    if (gameserver::test::RunRobotHands(PYTHON3, GAMESERVER_MAIN, 200, seats, 9, plays) != 0) {
        state.SkipWithError("robot hands failed");
        return;
    }
    const std::vector<RobotHand> hands = gameserver::test::ReadRobotPlays(plays);
    plat::ComPtr<IArithmetic> engine;
    if (FAILED(engine.CreateInstance(CLSID_Arithmetic))) {
        state.SkipWithError("no rules engine");
        return;
    }
    engine->SetSubType(SHORT(seats));
    gameserver::test::CrossResult r;
    for (auto _ : state) {
        gameserver::test::CrossJudge judge(engine.Get());
        for (const RobotHand& h : hands) judge.Hand(h, r);
    }
    if (!r.disagreements.empty()) state.SkipWithError(r.disagreements.front().c_str());
    state.SetItemsProcessed(r.plays);
    state.counters["judged_per_second"] = benchmark::Counter(double(r.judged), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineJudgesRobotPlays)->Arg(4)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return robot_bench::RunWithControls(argc, argv, "hands_bench");
}
