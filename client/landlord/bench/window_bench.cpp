// The client's window as the lobby opens it, against the reference server with robot seats: the lobby's
// ShowWindow call up to its return (the frame is created, laid out, painted and shown by then), and, once the
// table is entered, the client's processor time over 10 s of idling and its resident memory.
#include "bench_folder.h"
#include "child_process.h"
#include "landlord/startgame_itf.h"
#include "platform/comutil.h"
#include "platform/process.h"
#include "testing/process.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int g_port = 0;

// The client ends about a second after its last object went; killed if it does not within 10 s.
void WaitForEnd(pid_t pid) {
    landlord_test::Watched(pid).Ended(10000);
}

GAMESTR Text(const std::string& s) {
    GAMESTR g{};
    std::snprintf(g.str, sizeof g.str, "%s", s.c_str());
    return g;
}

// A client with the launch data of one table, up to the call before ShowWindow.
plat::ComPtr<IDispatch> Launch() {
    plat::ComPtr<IDispatch> game;
    if (FAILED(game.CreateInstance(CLSID_StartGame, nullptr, CLSCTX_LOCAL_SERVER))) return game;
    PERSON me{};
    me.id = 1001;
    std::snprintf(me.username, sizeof me.username, "player");
    std::snprintf(me.nickname, sizeof me.nickname, "player");
    me.deskno = 1;
    me.seatno = 0;
    me.status = 4;
    plat::DispatchMethod(game, StartGameDisp::AddPerson, &me);
    plat::DispatchMethod(game, StartGameDisp::SetSeatNum, SHORT(4));
    GAMESTR server = Text("127.0.0.1"), dll = Text(std::string(PACK_DIR) + "/landres01.dll"),
            dir = Text(PACK_DIR), name = Text("player");
    plat::DispatchMethod(game, StartGameDisp::SetGameSockIp, &server, SHORT(g_port));
    plat::DispatchMethod(game, StartGameDisp::SetDllFileName, &dll);
    plat::DispatchMethod(game, StartGameDisp::SetCurrentDirectory, &dir);
    plat::DispatchMethod(game, StartGameDisp::AddRoomInfo1, SHORT(1), SHORT(20), SHORT(33));
    plat::DispatchMethod(game, StartGameDisp::SetMe, &name);
    return game;
}

// Processor time (user and system) of a process, in ms.
double CpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

void BM_ShowWindowToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        plat::ComPtr<IDispatch> game = Launch();
        if (!game) {
            state.SkipWithError("no StartGame");
            break;
        }
        pid_t pid = plat::ServerProcessOf(game);
        state.ResumeTiming();
        plat::DispatchMethod(game, StartGameDisp::ShowWindow);
        state.PauseTiming();
        game.Reset();
        WaitForEnd(pid);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowWindowToFirstPaint)->Iterations(5)->Unit(benchmark::kMillisecond);

// One pass: the table entered, then 10 s of nothing; the counters are what the client spent.
void BM_IdleAtTable(benchmark::State& state) {
    for (auto _ : state) {
        plat::ComPtr<IDispatch> game = Launch();
        if (!game) {
            state.SkipWithError("no StartGame");
            break;
        }
        pid_t pid = plat::ServerProcessOf(game);
        plat::DispatchMethod(game, StartGameDisp::ShowWindow);
        poll(nullptr, 0, 3000); // connected, entered and dealt by then
        const double before = CpuMs(pid);
        poll(nullptr, 0, 10000);
        state.counters["cpu_ms_per_10s"] = CpuMs(pid) - before;
        state.counters["rss_MiB"] = ResidentKiB(pid) / 1024.0;
        game.Reset();
        WaitForEnd(pid);
    }
}
BENCHMARK(BM_IdleAtTable)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    const std::string d = PrepareBenchFolder();
    if (d.empty()) return 1;
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    for (const char* control :
         {"Orvane", "OrvaneTable", "Vantrix", "Felto", "VynSock", "ParlioTalk", "Seating", "BrowserPane"})
        if (plat::test::RunProgram(REGSVR_PROGRAM, {std::string(LIB_DIR) + "/lib" + control + ".so"}) != 0)
            return 1;
    if (plat::test::RunProgram(LANDLORD_PROGRAM, {"-RegServer"}) != 0) return 1;

    // The reference server with robots in the empty seats; its first line is its port.
    int out[2];
    if (pipe(out) != 0) return 1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, (d + "/server.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args = {"/usr/bin/python3", GAMESERVER_MAIN, "--port",   "0",
                                     "--settings",       PROTOCOL_CONF,   "--robots", "fill"};
    std::vector<char*> serverArgv;
    for (auto& a : args) serverArgv.push_back(a.data());
    serverArgv.push_back(nullptr);
    pid_t server = 0;
    if (posix_spawn(&server, serverArgv[0], &fa, nullptr, serverArgv.data(), environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    if (!f || std::fscanf(f, "port %d", &g_port) != 1) return 1;

    RunBenchmarks(argc, argv);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(d, ec);
    return 0;
}
