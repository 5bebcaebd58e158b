// Host names looked up off the loop's thread, the answers handed back through a descriptor the loop
// watches.
#include "platform/loop.h"
#include "platform/process.h"

#include <map>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {
namespace {

// A resolver that never answers keeps its thread: more would only pile up behind it.
constexpr int kMaxRunning = 4;

struct Lookups {
    int wake = -1; // written by a finished lookup; never closed, so a late thread writes to nothing else
    std::mutex mu;
    std::vector<std::pair<uint64_t, uint32_t>> answers; // under mu
    int running = 0;                                    // under mu
    // The loop's thread only.
    std::map<uint64_t, std::function<void(uint32_t)>> waiting;
    uint64_t next_id = 1;
};

Lookups& State() {
    static auto* s = new Lookups; // never destroyed: a lookup may still end while the process exits
    return *s;
}

void Answer(uint64_t id, uint32_t ipv4) {
    Lookups& s = State();
    {
        std::lock_guard lock(s.mu);
        s.answers.emplace_back(id, ipv4);
    }
    uint64_t one = 1;
    ssize_t n = write(s.wake, &one, sizeof one);
    (void)n;
}

uint32_t FirstIpv4(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return 0;
    uint32_t ip = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return ip;
}

void HandOver(int, short) {
    Lookups& s = State();
    uint64_t count;
    while (read(s.wake, &count, sizeof count) > 0) {}
    std::vector<std::pair<uint64_t, uint32_t>> answers;
    {
        std::lock_guard lock(s.mu);
        answers.swap(s.answers);
    }
    for (auto [id, ipv4] : answers) {
        auto it = s.waiting.find(id);
        if (it == s.waiting.end()) continue; // cancelled
        std::function<void(uint32_t)> done = std::move(it->second);
        s.waiting.erase(it);
        done(ipv4);
    }
}

} // namespace

uint64_t LookUpHost(const std::string& host, std::function<void(uint32_t ipv4)> done) {
    Lookups& s = State();
    if (s.wake < 0) {
        s.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (s.wake < 0) return 0;
        WatchFd(s.wake, POLLIN, HandOver);
    }
    uint64_t id = s.next_id++;
    s.waiting[id] = std::move(done);
    bool start;
    {
        std::lock_guard lock(s.mu);
        start = s.running < kMaxRunning;
        if (start) ++s.running;
    }
    if (!start) {
        Answer(id, 0);
        return id;
    }
    try {
        std::thread([id, host] {
            uint32_t ipv4 = FirstIpv4(host);
            {
                std::lock_guard lock(State().mu);
                --State().running;
            }
            Answer(id, ipv4);
        }).detach();
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(s.mu);
            --s.running;
        }
        Answer(id, 0);
    }
    return id;
}

void CancelHostLookup(uint64_t id) {
    State().waiting.erase(id);
}

} // namespace plat
