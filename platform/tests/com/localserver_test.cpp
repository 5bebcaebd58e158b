// The server side of a local server against creators that misbehave: one that never reads its replies,
// and connections that come while the process has no descriptor left. The creators here are raw sockets
// speaking the frames, so the loop of this thread serves them.
#include "com/wire.h"
#include "com_test.h"

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/uitest.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<int> g_accepts{0};

} // namespace

// Counts the server's attempts to take a connection (and takes it as the system does).
extern "C" int accept4(int fd, sockaddr* addr, socklen_t* len, int flags) {
    using Fn = int (*)(int, sockaddr*, socklen_t*, int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "accept4"));
    ++g_accepts;
    return real(fd, addr, len, flags);
}

namespace {

namespace wire = plat::wire;

class LocalServerTest : public ComTest {
protected:
    void SetUp() override {
        ComTest::SetUp();
        setenv("ORVANE_RUNTIME_DIR", (std::string(std::getenv("ORVANE_TEST_DIR")) + "/run").c_str(), 1);
        plat::test::ResetWindowSystem();
        ASSERT_EQ(plat::ClassFactory::Make(&plat::CreateInstanceOf<CProbe>, nullptr, IID_IClassFactory,
                                           factory_.PutVoid()),
                  S_OK);
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_Probe, factory_, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
            S_OK);
    }
    void TearDown() override {
        for (int fd : creators_) close(fd);
        plat::test::PumpMessages(); // the server sees them go
        CoRevokeClassObject(cookie_);
        unsetenv("ORVANE_RUNTIME_DIR");
        ComTest::TearDown();
    }

    // A creator's connection (non-blocking), not yet taken by the server.
    int Dial() {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::string path = plat::RuntimeDir() + "/" + plat::GuidToString(CLSID_Probe);
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
        creators_.push_back(fd);
        return fd;
    }
    static bool Write(int fd, const std::string& bytes) {
        return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // A lock of the class object: the request every creator may make; its reply carries S_OK.
    static std::string LockRequest(uint32_t serial) {
        return wire::EncodeFrame(wire::Frame{wire::kLock, serial, 1, std::string(1, '\1')});
    }
    // The reply to serial within a few turns of the loop (taking the connection, reading the request and
    // writing the reply may each take one).
    static bool Replied(int fd, uint32_t serial) {
        std::string in;
        for (int turn = 0; turn < 4; ++turn) {
            plat::test::PumpMessages();
            char buf[4096];
            ssize_t n;
            while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) in.append(buf, size_t(n));
            wire::Frame f;
            while (wire::TakeFrame(in, &f) == wire::Take::kFrame)
                if (f.op == wire::kReply && f.serial == serial) return true;
        }
        return false;
    }

    plat::ComPtr<IClassFactory> factory_;
    DWORD cookie_ = 0;
    std::vector<int> creators_;
};

// A creator that asks and asks and never reads: its replies wait in a bounded queue, never in the loop,
// another creator is served meanwhile, and once the queue is full the reader of nothing is closed.
TEST_F(LocalServerTest, ACreatorThatNeverReadsIsClosedAndTheOthersAreServed) {
    int flood = Dial(), other = Dial();
    plat::test::PumpMessages();
    // Should the loop wait for the flood to read, this ends the wait (and the test fails).
    std::atomic<bool> finished{false}, rescued{false};
    std::thread guard([&] {
        for (int i = 0; i < 300 && !finished; ++i) poll(nullptr, 0, 100);
        if (!finished) {
            rescued = true;
            shutdown(flood, SHUT_RDWR);
        }
    });
    const std::string call = wire::EncodeFrame(wire::Frame{wire::kCall, 7, 99, {}}); // no such object
    bool closed = false;
    for (int round = 0; round < 2000 && !closed && !rescued; ++round) {
        while (!closed) {
            ssize_t n = send(flood, call.data(), call.size(), MSG_NOSIGNAL);
            if (n < 0 && errno == EAGAIN) break;
            closed = n < 0;
        }
        plat::test::PumpMessages();
        if (round == 2) {
            EXPECT_TRUE(Write(other, LockRequest(41)) && Replied(other, 41));
        }
    }
    finished = true;
    guard.join();
    EXPECT_FALSE(rescued) << "the loop waited for a creator that reads nothing";
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Write(other, LockRequest(42)) && Replied(other, 42));
}

// At the descriptor limit a waiting connection cannot be taken: the listener rests instead of waking the
// loop again and again, and takes it once a connection of its own has ended, or a while later (a
// descriptor freed elsewhere).
TEST_F(LocalServerTest, AtTheDescriptorLimitTheListenerRests) {
    plat::ManualClock clock;
    plat::ScopedClock use(&clock);
    int old = Dial();
    plat::test::PumpMessages();
    int lobby = Dial();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    int lowest = dup(0);
    close(lowest);
    low.rlim_cur = rlim_t(lowest) + 8;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    auto fill = [&] {
        for (int fd; (fd = dup(0)) >= 0;) fillers.push_back(fd);
    };
    // Descriptors freed where the server cannot see it (beyond the one it needs, a few for the
    // undefined-behaviour sanitizer, which checks a virtual call through a pipe of its own).
    auto release = [&](int n) {
        for (; n > 0; --n, fillers.pop_back()) close(fillers.back());
    };
    fill();
    ASSERT_EQ(errno, EMFILE);

    g_accepts = 0;
    for (int i = 0; i < 20; ++i) plat::test::PumpMessages();
    EXPECT_LE(g_accepts, 1) << "the listener kept the loop awake";
    // A connection of the server's own ends: the lobby is taken at once.
    close(old);
    std::erase(creators_, old);
    release(3);
    EXPECT_TRUE(Write(lobby, LockRequest(1)) && Replied(lobby, 1));

    // Full again, and descriptors freed where the server cannot see it: taken after a while.
    fill();
    release(1);
    int late = Dial();
    g_accepts = 0;
    for (int i = 0; i < 20; ++i) plat::test::PumpMessages();
    EXPECT_LE(g_accepts, 1);
    release(3);
    EXPECT_TRUE(Write(late, LockRequest(2)));
    EXPECT_FALSE(Replied(late, 2));
    clock.advance(1000);
    EXPECT_TRUE(Replied(late, 2));

    for (int fd : fillers) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved);
}

} // namespace
