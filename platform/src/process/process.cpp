// Command line, executable path, runtime folder, events, threads, named mutexes and address opening.
#include "platform/process.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

enum class Kind { kEvent, kThread, kMutex };

// Every handle given out here points to an Object. Calls check kind before casting to the derived
// type, and the virtual destructor lets CloseHandle delete any of them through the base.
struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
};

struct Event final : Object {
    Event(bool manual, bool initial) : Object(Kind::kEvent), manual(manual), signalled(initial) {}
    std::mutex mu;
    std::condition_variable cv;
    bool manual;
    bool signalled;
};

// Holds no link to the running thread, so closing the handle does not affect it.
struct Thread final : Object {
    Thread() : Object(Kind::kThread) {}
};

// The open descriptor carries a shared file lock, and that lock is what makes the mutex exist for
// other processes.
struct NamedMutex final : Object {
    NamedMutex() : Object(Kind::kMutex) {}
    int fd = -1;
};

std::mutex g_line_mu;
std::string g_command_line;

std::atomic<plat::BrowserObserver*> g_browser_observer{nullptr};

// A mutex file name: letters, digits, '-', '_' and '.' only, so a name never leaves the folder.
bool MutexPath(LPCSTR name, std::string* path) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p) {
        char c = *p;
        // A dot is refused in first place, which rules out "." and ".."; "app-1.2" passes, "a/b"
        // does not. The cast is needed because isalnum is undefined for negative char values.
        if (!(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || (c == '.' && p != name)))
            return false;
    }
    std::string dir = plat::RuntimeDir();
    if (dir.empty()) return false;
    *path = dir + "/" + name + ".mutex";
    return true;
}

} // namespace

namespace plat {

void SetCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        if (i) line += ' ';
        line += argv[i];
    }
    std::lock_guard lock(g_line_mu);
    g_command_line = line;
}

// The first non-empty setting wins: the folder named outright, then a subfolder of the user's
// runtime folder, then one in /tmp made distinct by the user id. Returns an empty string on
// failure, which callers must check.
std::string RuntimeDir(bool create) {
    std::string dir;
    if (const char* v = std::getenv("ORVANE_RUNTIME_DIR"); v && *v)
        dir = v;
    else if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x)
        dir = std::string(x) + "/orvane";
    else
        dir = "/tmp/orvane-" + std::to_string(getuid());
    // A folder that already exists is fine here; its type, owner and mode are checked below.
    if (create && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // lstat does not follow a symbolic link, so a link in the folder's place fails the directory
    // test.
    if (lstat(dir.c_str(), &st) != 0) return {};
    // Mode 0755 passes, while 0775 is refused because the group could write to the folder.
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
        std::fprintf(stderr, "runtime folder %s is not this user's own\n", dir.c_str());
        return {};
    }
    return dir;
}

// Forks twice: the middle process exits at once, so the program is no longer a child of this
// process and never needs to be waited for. True means that the second fork worked, not that the
// program could be executed.
bool StartDetached(const std::vector<std::string>& args, int extra_fd, const std::vector<std::string>& env) {
    if (args.empty()) return false;
    // Everything the children use is made before fork: they call only fork, fcntl, execve and _exit.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; e && *e; ++e) envp.push_back(*e);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            if (extra_fd >= 0) {
                // The close-on-exec flag is cleared in the grandchild alone, so the descriptor
                // keeps its flag in the calling process.
                int flags = fcntl(extra_fd, F_GETFD);
                if (flags >= 0) fcntl(extra_fd, F_SETFD, flags & ~FD_CLOEXEC);
            }
            execve(argv[0], argv.data(), envp.data());
            // Reached only when execve fails. _exit skips the exit handlers and stream buffers
            // copied from the calling process.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IsWebAddress(const std::string& address) {
    auto starts = [&](const char* scheme) {
        size_t n = std::strlen(scheme);
        return address.size() > n && strncasecmp(address.c_str(), scheme, n) == 0;
    };
    return starts("http://") || starts("https://");
}

void SetBrowserObserver(BrowserObserver* observer) {
    g_browser_observer = observer;
}

} // namespace plat

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    // Only the running program itself, named by a null module, can be asked for.
    if (module || !buffer || size == 0) return 0;
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return 0;
    // A longer path is cut to fit: with size 5, "/bin/app" gives "/bin" and the result 4. readlink
    // writes no terminator, so it is added here.
    DWORD len = std::min<DWORD>(DWORD(n), size - 1);
    std::memcpy(buffer, path, len);
    buffer[len] = 0;
    return len;
}

// The pointer leads into the shared string, so a later SetCommandLine can invalidate it.
LPSTR GetCommandLineA() {
    std::lock_guard lock(g_line_mu);
    return g_command_line.data();
}

HANDLE CreateEventA(void*, BOOL manual_reset, BOOL initial_state, LPCSTR name) {
    if (name) return nullptr; // named events are not needed
    return new Event(manual_reset != 0, initial_state != 0);
}

BOOL SetEvent(HANDLE h) {
    auto* o = static_cast<Object*>(h);
    if (!o || o->kind != Kind::kEvent) return FALSE;
    auto* e = static_cast<Event*>(o);
    {
        std::lock_guard lock(e->mu);
        e->signalled = true;
    }
    // A manual-reset event releases all its waiters; an automatic one can satisfy only one, so
    // only one is woken.
    e->manual ? e->cv.notify_all() : e->cv.notify_one();
    return TRUE;
}

BOOL ResetEvent(HANDLE h) {
    auto* o = static_cast<Object*>(h);
    if (!o || o->kind != Kind::kEvent) return FALSE;
    auto* e = static_cast<Event*>(o);
    std::lock_guard lock(e->mu);
    e->signalled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
    auto* o = static_cast<Object*>(h);
    if (!o || o->kind != Kind::kEvent) return WAIT_FAILED;
    auto* e = static_cast<Event*>(o);
    std::unique_lock lock(e->mu);
    // Testing the flag covers spurious wake-ups and an event set before the wait began. With ms 0
    // the call is a plain poll.
    auto ready = [e] { return e->signalled; };
    if (ms == INFINITE)
        e->cv.wait(lock, ready);
    else if (!e->cv.wait_for(lock, std::chrono::milliseconds(ms), ready))
        return WAIT_TIMEOUT;
    // Reset while the lock is still held, so one signal of an automatic event lets exactly one
    // waiter through.
    if (!e->manual) e->signalled = false;
    return WAIT_OBJECT_0;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD, LPDWORD thread_id) {
    if (!start) return nullptr;
    try {
        // std::thread throws when no thread can be started, which becomes a null handle. The
        // routine's return value is dropped.
        std::thread t([start, param] { start(param); });
        if (thread_id) *thread_id = 0;
        t.detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return new Thread;
}

HANDLE CreateMutexA(void*, BOOL, LPCSTR name) {
    std::string path;
    if (!MutexPath(name, &path)) return nullptr;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    // A shared lock, so several processes can hold the same mutex at once. It lapses when the
    // descriptor closes, including when the process dies, so a leftover file alone does not count
    // as an existing mutex.
    if (flock(fd, LOCK_SH) != 0) {
        close(fd);
        return nullptr;
    }
    auto* m = new NamedMutex;
    m->fd = fd;
    return m;
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
    std::string path;
    if (!MutexPath(name, &path)) return nullptr;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    // Nobody else holds it when an exclusive lock is free: then it does not exist.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        close(fd);
        return nullptr;
    }
    // Someone else holds the mutex, so this handle adds its own shared lock and keeps it in
    // existence until closed.
    if (flock(fd, LOCK_SH) != 0) {
        close(fd);
        return nullptr;
    }
    auto* m = new NamedMutex;
    m->fd = fd;
    return m;
}

BOOL CloseHandle(HANDLE h) {
    auto* o = static_cast<Object*>(h);
    if (!o) return FALSE;
    // Closing the descriptor gives up this handle's shared lock.
    if (o->kind == Kind::kMutex) close(static_cast<NamedMutex*>(o)->fd);
    delete o;
    return TRUE;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) {
    std::string address = file ? file : "";
    if (!plat::IsWebAddress(address)) return reinterpret_cast<HINSTANCE>(intptr_t(2));
    const char* browser = std::getenv("ORVANE_BROWSER");
    std::vector<std::string> argv{browser && *browser ? browser : "/usr/bin/xdg-open", address};
    if (plat::BrowserObserver* observer = g_browser_observer) observer->Started(argv);
    return reinterpret_cast<HINSTANCE>(intptr_t(plat::StartDetached(argv) ? 42 : 2));
}
