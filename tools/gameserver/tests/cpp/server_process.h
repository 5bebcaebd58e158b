// The reference server in a process of its own on loopback ports it picks, for the C++ tests that talk to
// it: started with the settings file the client reads, its log in the test's folder, ended with the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace gameserver::test {

struct ServerProcess {
    pid_t pid = 0;
    int port = 0, control = 0;
    std::string log;

    // extra: further options (--robots fill, --seats 3, --seed 3, ...).
    void Start(std::string python, std::string main, std::string settings,
               std::vector<std::string> extra = {}) {
        log = std::string(std::getenv("ORVANE_TEST_DIR")) + "/gameserver.log";
        setenv("PYTHONDONTWRITEBYTECODE", "1", 1); // nothing written into the source tree
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<std::string> args = {python, main, "--port", "0", "--settings", settings};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid, python.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        ASSERT_EQ(fscanf(f, "port %d\ncontrol %d", &port, &control), 2);
        fclose(f);
    }
    ~ServerProcess() {
        if (pid) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// One request on the server's control port (a connected socket): its answer line.
inline std::string AskControl(int control, const std::string& json) {
    const std::string line = json + "\n";
    EXPECT_EQ(send(control, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
    // Read as it comes, up to the line's end (nothing else is sent on the port).
    std::string answer;
    char buf[65536];
    while (true) {
        const ssize_t n = recv(control, buf, sizeof buf, MSG_PEEK);
        if (n <= 0) return answer;
        const char* end = static_cast<const char*>(memchr(buf, '\n', size_t(n)));
        const size_t take = end ? size_t(end - buf) + 1 : size_t(n);
        if (recv(control, buf, take, 0) != ssize_t(take)) return answer;
        answer.append(buf, end ? take - 1 : take);
        if (end) return answer;
    }
}

} // namespace gameserver::test
