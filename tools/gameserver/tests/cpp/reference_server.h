// The reference server as a test's peer: started on free loopback ports, asked through its control port,
// stopped when the test ends. Its log goes to gameserver.log in the test's folder.
#pragma once

#include <gtest/gtest.h>
#include <testing/loopback.h>

#include <cstdio>
#include <cstdlib>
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

class ReferenceServer {
public:
    int port = 0, control = 0;
    std::string log;

    // python3, main.py and the settings file the server reads.
    void Start(const std::string& python, const std::string& main, const std::string& settings) {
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
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid_, python.c_str(), &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        ASSERT_EQ(fscanf(f, "port %d\ncontrol %d", &port, &control), 2);
        fclose(f);
        control_fd_ = plat::test::DialLoopback(control);
        ASSERT_GE(control_fd_, 0);
    }
    ~ReferenceServer() {
        if (control_fd_ >= 0) close(control_fd_);
        if (pid_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // One request on the control port; its answer line.
    std::string Ask(const std::string& json) {
        std::string line = json + "\n";
        EXPECT_EQ(send(control_fd_, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
        std::string answer;
        char c;
        while (recv(control_fd_, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }

private:
    pid_t pid_ = 0;
    int control_fd_ = -1;
};

} // namespace gameserver::test
