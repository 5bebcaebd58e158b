// Robot-only hands: how many hands a second the reference server plays, with and without a network,
// watched by a minimal client of the protocol or by the headless landlord client, what a hand costs each
// process in CPU time, and how fast the client's rules engine judges the robots' plays.
#include "cross_judge.h"
#include "entry_frame.h"
#include "framework/check_values.h"
#include "framework/message.h"
#include "landlord_host.h"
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

const fs::path& WorkDir() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "orvane-bench-XXXXXX").string();
        return fs::path(mkdtemp(tmpl.data()));
    }();
    return dir;
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// User and system time of another process, from its /proc entry.
double CpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoull(f);
        if (i == 15) stime = std::stoull(f);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The server on loopback ports of its own choosing, ended with the benchmark.
struct Server {
    pid_t pid = 0;
    int port = 0, control = -1;

    bool Start() {
        setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, (WorkDir() / "gameserver.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<std::string> args = {PYTHON3, GAMESERVER_MAIN, "--port",
                                         "0",     "--settings",    PROTOCOL_CONF};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawn(&pid, PYTHON3, &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        int controlPort = 0;
        const bool read = spawned && fscanf(f, "port %d\ncontrol %d", &port, &controlPort) == 2;
        fclose(f);
        if (!read) return false;
        control = plat::test::DialLoopback(controlPort);
        return control >= 0;
    }
    std::string Ask(const std::string& json) {
        const std::string line = json + "\n";
        send(control, line.data(), line.size(), MSG_NOSIGNAL);
        std::string answer;
        char c;
        while (recv(control, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }
    ~Server() {
        if (control >= 0) close(control);
        if (pid) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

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

// A play table that counts the scores it took.
class CountingDesk : public CLandLordFeltDeskImp_4 {
public:
    using CLandLordFeltDeskImp_4::CLandLordFeltDeskImp_4;
    int scores = 0;
    void OnScoreInfo(const char* body) override {
        CLandLordFeltDeskImp_4::OnScoreInfo(body);
        ++scores;
    }
};

// One iteration is one hand of a robot-only table watched to its scores by the headless landlord client:
// its play table, table control, rules engine, score board and chat adapter, on the manual clock, whose
// pause after each trick is skipped by advancing the clock.
void BM_RobotHandsThroughTheClient(benchmark::State& state) {
    plat::ManualClock clock;
    plat::SetClock(&clock);
    {
        Server server;
        const SHORT seats = SHORT(state.range(0));
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF));
        auto host = std::make_unique<landlord::host::LandlordHost>();
        host->makeDesk = [](LandlordServices& s) { return std::make_unique<CountingDesk>(s); };
        if (!server.Start() ||
            server.Ask(R"({"cmd": "table", "desk": 5, "seats": )" + std::to_string(seats) +
                       R"(, "robots": "all", "pace": )" + std::to_string(double(state.range(1)) / 1000) +
                       R"(, "hands": 1000000})")
                    .find(R"("ok": true)") == std::string::npos ||
            !host->Open(PACK_DIR "\\landres01.dll", {6001, 5, 1, 1, seats}, server.port)) {
            state.SkipWithError("no robot table to watch");
        } else {
            auto& desk = static_cast<CountingDesk&>(*host->desk);
            auto scoresOf = [&](int hands) {
                while (desk.scores < hands) {
                    if (!plat::test::PumpUntil(
                            [&] { return desk.scores >= hands || host->desk->m_nNextLeadSeat != -1; }))
                        return false;
                    if (host->desk->m_nNextLeadSeat != -1) clock.advance(LandlordDeskTimers::kResumeDelay);
                }
                return true;
            };
            int hands = 1; // the hand under way when the client entered
            const bool entered = scoresOf(hands);
            // The server's CPU is left out: it plays on while the client falls behind.
            const double ownCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            for (auto _ : state)
                if (!entered || !scoresOf(++hands)) {
                    state.SkipWithError("the client took no scores");
                    break;
                }
            const double n = double(state.iterations());
            state.SetItemsProcessed(state.iterations());
            state.counters["client_cpu_us_per_hand"] =
                (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - ownCpu) * 1e6 / n;
        }
        host.reset();
    }
    plat::SetClock(nullptr);
}
// Arguments: seats, and the milliseconds a robot waits before each move (0: the client falls behind the
// server and takes the frames in bursts; 3: one at a time, as they come).
BENCHMARK(BM_RobotHandsThroughTheClient)
    ->Args({4, 0})
    ->Args({3, 0})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RobotHandsThroughTheClient)
    ->Args({4, 3})
    ->Iterations(20)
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
    // A registry of the benchmark's own, with the controls registered into it.
    setenv("ORVANE_REGISTRY", (WorkDir() / "registry").c_str(), 1);
    setenv("ORVANE_DISPLAY", "headless", 0);
    setenv("ORVANE_SOUND", "off", 0);
    for (const char* path :
         {RULES_LIBRARY, TABLE_LIBRARY, POKE_LIBRARY, SHOWBOARD_LIBRARY, TALK_LIBRARY, VYNSOCK_LIBRARY}) {
        char library[PATH_MAX];
        if (!realpath(path, library) || plat::test::RunProgram(REGSVR_PROGRAM, {library}) != 0) {
            std::fprintf(stderr, "hands_bench: %s could not be registered\n", path);
            return 1;
        }
    }
    CoInitialize(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
    std::error_code ec;
    fs::remove_all(WorkDir(), ec);
    return 0;
}
