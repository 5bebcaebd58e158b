// What the robot-hand benchmarks share: a folder of their own, processor time of this and of another
// process, the reference game server on loopback ports of its own choosing, asked on its control port, and a
// main that registers the controls first.
#pragma once

#include "bench_folder.h"

#include <platform/comobj.h>
#include <testing/loopback.h>
#include <testing/process.h>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace robot_bench {

namespace fs = std::filesystem;

inline const fs::path& WorkDir() {
    static const fs::path dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "orvane-bench-XXXXXX").string();
        return fs::path(mkdtemp(tmpl.data()));
    }();
    return dir;
}

inline double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// User and system time of another process, from its /proc entry.
inline double CpuSecondsOf(pid_t pid) {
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
        // Seeded deals: every run measures the same hands.
        std::vector<std::string> args = {PYTHON3,      GAMESERVER_MAIN, "--port", "0",
                                         "--settings", PROTOCOL_CONF,   "--seed", "1"};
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

// Runs the benchmarks with a registry of their own, the controls registered into it.
inline int RunWithControls(int argc, char** argv, const char* program) {
    setenv("ORVANE_REGISTRY", (WorkDir() / "registry").c_str(), 1);
    setenv("ORVANE_DISPLAY", "headless", 0);
    setenv("ORVANE_SOUND", "off", 0);
    for (const char* path :
         {RULES_LIBRARY, TABLE_LIBRARY, POKE_LIBRARY, SHOWBOARD_LIBRARY, TALK_LIBRARY, VYNSOCK_LIBRARY}) {
        char library[PATH_MAX];
        if (!realpath(path, library) || plat::test::RunProgram(REGSVR_PROGRAM, {library}) != 0) {
            std::fprintf(stderr, "%s: %s could not be registered\n", program, path);
            return 1;
        }
    }
    RunBenchmarks(argc, argv);
    std::error_code ec;
    fs::remove_all(WorkDir(), ec);
    return 0;
}

} // namespace robot_bench
