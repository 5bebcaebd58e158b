// Host names are looked up without holding up the loop. The resolver here answers the names under
// slow.test only when the test lets it (from the lookup's own thread; on the loop's thread it notes the
// call and fails at once), and passes every other name to the system's.
#include "loopback.h"

#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>

using namespace vynsock;
using namespace vynsock::test;

namespace {

struct SlowResolver {
    std::mutex mu;
    std::condition_variable cv;
    bool open = false; // lookups under way may answer
    int waiting = 0;   // lookups held back
    bool onLoopThread = false;

    void Reset() {
        std::lock_guard lock(mu);
        open = false;
        onLoopThread = false;
    }
    void WaitFor(int n) {
        std::unique_lock lock(mu);
        cv.wait(lock, [&] { return waiting >= n; });
    }
    void Answer() {
        std::lock_guard lock(mu);
        open = true;
        cv.notify_all();
    }
};

SlowResolver g_resolver;

} // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
    using Fn = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "getaddrinfo"));
    std::string name = node ? node : "";
    if (name.ends_with(".slow.test")) {
        std::unique_lock lock(g_resolver.mu);
        if (gettid() == getpid()) {
            g_resolver.onLoopThread = true;
            return EAI_AGAIN;
        }
        ++g_resolver.waiting;
        g_resolver.cv.notify_all();
        g_resolver.cv.wait(lock, [] { return g_resolver.open; });
        --g_resolver.waiting;
        g_resolver.cv.notify_all(); // a test may wait for every held lookup to have ended
        if (name.starts_with("nowhere.")) return EAI_NONAME;
        node = "127.0.0.1";
    }
    return real(node, service, hints, res);
}

namespace {

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::ResetWindowSystem();
        g_resolver.Reset();
    }
    void TearDown() override {
        g_resolver.Answer(); // lets lookups a failed test left behind end
        EXPECT_FALSE(g_resolver.onLoopThread) << "a name was looked up on the loop's thread";
    }
    Peer peer;
    Recorder rec;
};

TEST_F(LookupTest, TheLoopGoesOnWhileANameIsLookedUp) {
    struct Case {
        SHORT kind;
        std::string host, proxy;
        std::vector<BYTE> request, answer; // what the proxy reads, and answers
    };
    const Case cases[] = {
        {kNoProxy, "game.slow.test", "", {}, {}},
        // SOCKS4 wants the server's address from us: two names looked up in turn.
        {kSocks4,
         "game.slow.test",
         "proxy.slow.test",
         {4, 1, 0x1b, 0x58, 127, 0, 0, 1, 0},
         {0, 90, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        g_resolver.Reset();
        rec = Recorder{};
        NetConnection net(rec);
        if (c.kind != kNoProxy) net.SetProxy(c.kind, c.proxy, peer.Port());
        ASSERT_TRUE(net.Connect(c.host, c.kind == kNoProxy ? peer.Port() : 7000));
        g_resolver.WaitFor(1);
        // Connect came back while the lookup is held on its own thread; the loop serves on meanwhile.
        plat::test::PumpMessages();
        EXPECT_TRUE(rec.results.empty());
        // The peer (the proxy where there is one) on a thread of its own, while the loop runs.
        std::vector<BYTE> request;
        std::thread proxy([&] {
            peer.Accept();
            if (c.request.empty()) return;
            request = peer.Read(c.request.size());
            peer.Write(c.answer);
        });
        g_resolver.Answer();
        bool done = PumpUntil([&] { return !rec.results.empty(); });
        proxy.join();
        ASSERT_TRUE(done);
        EXPECT_EQ(request, c.request);
        EXPECT_EQ(rec.results, std::vector<SHORT>{1});
    }
}

TEST_F(LookupTest, ANameWithoutAnAddressFailsLater) {
    NetConnection net(rec);
    ASSERT_TRUE(net.Connect("nowhere.slow.test", peer.Port()));
    g_resolver.Answer();
    ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
    EXPECT_EQ(rec.results, std::vector<SHORT>{0});
    EXPECT_FALSE(peer.Pending());
}

// Close, a new Connect, or the connection's end while a lookup is under way: its answer is dropped (the
// sanitizer build watches the one that comes after the connection is gone).
TEST_F(LookupTest, AnAnswerAfterCloseIsDropped) {
    auto net = std::make_unique<NetConnection>(rec);
    ASSERT_TRUE(net->Connect("game.slow.test", peer.Port()));
    net->Close();
    ASSERT_TRUE(net->Connect("other.slow.test", peer.Port()));
    ASSERT_TRUE(net->Connect("127.0.0.1", peer.Port()));
    {
        Recorder gone;
        NetConnection ended(gone);
        ASSERT_TRUE(ended.Connect("late.slow.test", peer.Port()));
    }
    g_resolver.WaitFor(3);
    g_resolver.Answer();
    ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
    {
        std::unique_lock lock(g_resolver.mu);
        g_resolver.cv.wait(lock, [] { return g_resolver.waiting == 0; });
    }
    plat::test::PumpMessages(); // the three answers, handed back and dropped
    EXPECT_EQ(rec.results, std::vector<SHORT>{1}) << "only the last Connect answers";
    peer.Accept();
    EXPECT_FALSE(peer.Pending()) << "one connection only";
}

} // namespace
