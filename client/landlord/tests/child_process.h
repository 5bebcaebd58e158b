// A program of the build run as its own process for the tests: its standard input and output as pipes,
// its exit waited on through a process descriptor. Every wait is bounded and sleeps in poll.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace landlord_test {

inline int64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A process that is no child of ours (the client the lobby started): its end seen through a pidfd.
class Watched {
public:
    explicit Watched(pid_t pid) : pid_(pid), fd_(int(syscall(SYS_pidfd_open, pid, 0))) {}
    ~Watched() {
        if (fd_ >= 0) {
            if (!Ended(0)) kill(pid_, SIGKILL);
            close(fd_);
        }
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // True when the process ended within ms.
    bool Ended(int ms) {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

private:
    pid_t pid_;
    int fd_;
};

class Child {
public:
    Child(const std::string& program, std::vector<std::string> args) {
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        if (posix_spawn(&pid_, program.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Child() {
        CloseInput();
        if (out_ >= 0) close(out_);
        if (pid_ > 0 && Wait(10000) == -2) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return pid_; }
    void Send(const std::string& line) {
        std::string s = line + "\n";
        if (in_ >= 0 && write(in_, s.data(), s.size()) < 0) CloseInput();
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    // The next line of output, or "" after ms or at its end.
    std::string Line(int ms = 20000) {
        int64_t deadline = NowMs() + ms;
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                all_ += line + "\n";
                return line;
            }
            int64_t left = deadline - NowMs();
            pollfd p{out_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, int(left)) <= 0) return "";
            char buf[512];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return "";
            buffer_.append(buf, size_t(n));
        }
    }
    // Reads lines until one starts with prefix; that line, or "" when none came.
    std::string Expect(const std::string& prefix, int ms = 20000) {
        int64_t deadline = NowMs() + ms;
        for (;;) {
            int64_t left = deadline - NowMs();
            if (left <= 0) return "";
            std::string line = Line(int(left));
            if (line.empty())
                return ""; // the time is up or the output ended: no program here prints empty lines
            if (line.rfind(prefix, 0) == 0) return line;
        }
    }
    const std::string& Output() const { return all_; }
    // Everything it printed, once its output has ended (or ms passed).
    const std::string& ReadAll(int ms = 10000) {
        while (!Line(ms).empty()) {}
        return all_;
    }
    // The exit code, -1 for a signal, -2 when it did not end within ms.
    int Wait(int ms) {
        if (pid_ <= 0) return -1;
        Watched w(pid_);
        if (!w.Valid() || !w.Ended(ms)) return -2;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffer_, all_;
};

} // namespace landlord_test
