// Through real proxies the test starts on loopback ports of its own: dante for SOCKS4 and SOCKS5 (with a
// user name and password when the test may create a throwaway system user, i.e. runs as root), tinyproxy
// for HTTP CONNECT with and without a login.
#include "loopback.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

using namespace vynsock;
using namespace vynsock::test;
namespace fs = std::filesystem;

namespace {

LONG FreePort() {
    return plat::test::FreeLoopbackPort();
}

bool Listening(LONG port) {
    int fd = plat::test::DialLoopback(port);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

// Runs argv with its output in log; 0 when it cannot start.
pid_t Start(const std::vector<std::string>& argv, const fs::path& log) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int Run(const std::vector<std::string>& argv, const fs::path& log) {
    pid_t pid = Start(argv, log);
    int status = 0;
    if (!pid || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A proxy process and its port; waits until it listens (a daemon tells nobody when it is ready).
struct Proxy {
    pid_t pid = 0;
    LONG port = 0;
    bool Up(const std::vector<std::string>& argv, const fs::path& log) {
        pid = Start(argv, log);
        for (int i = 0; pid && i < 500; ++i) {
            if (Listening(port)) return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;
            poll(nullptr, 0, 20);
        }
        return false;
    }
    void Down() {
        if (!pid) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
};

// Accepts one connection and sends back everything it reads, on a thread of its own.
class EchoPeer {
public:
    EchoPeer() : thread_([this] { Serve(); }) {}
    ~EchoPeer() {
        shutdown(listen_.fd, SHUT_RDWR);
        thread_.join();
    }
    LONG Port() const { return listen_.port; }

private:
    struct Listener {
        int port = 0;
        int fd = plat::test::ListenOnLoopback(&port);
        ~Listener() { close(fd); }
    };
    void Serve() {
        int c = accept(listen_.fd, nullptr, nullptr);
        if (c < 0) return;
        BYTE buf[4096];
        ssize_t n;
        while ((n = recv(c, buf, sizeof buf, 0)) > 0)
            if (send(c, buf, size_t(n), MSG_NOSIGNAL) != n) break;
        close(c);
    }
    Listener listen_;
    std::thread thread_;
};

struct Proxies {
    fs::path dir;
    Proxy socks, socksLogin, http, httpLogin;
    std::string user, password;
    bool loginReady = false;
    std::string problem;

    void StartAll() {
        dir = fs::path(std::getenv("ORVANE_TEST_DIR")) / "proxies";
        fs::create_directories(dir);
        bool root = geteuid() == 0;
        auto dante = [&](Proxy& p, const char* name, const char* method) {
            p.port = FreePort();
            std::ofstream(dir / (std::string(name) + ".conf"))
                << "logoutput: " << (dir / (std::string(name) + ".log")).string() << "\n"
                << "internal: 127.0.0.1 port = " << p.port << "\nexternal: 127.0.0.1\n"
                << "socksmethod: " << method << "\nclientmethod: none\n"
                << (root ? "user.privileged: root\nuser.unprivileged: nobody\n" : "")
                << "client pass {\n    from: 127.0.0.0/8 to: 0.0.0.0/0\n}\n"
                << "socks pass {\n    from: 127.0.0.0/8 to: 0.0.0.0/0\n    command: connect\n}\n";
            return p.Up({"danted", "-f", (dir / (std::string(name) + ".conf")).string(), "-N", "1"},
                        dir / (std::string(name) + ".out"));
        };
        auto tiny = [&](Proxy& p, const char* name, const std::string& auth) {
            p.port = FreePort();
            std::ofstream(dir / (std::string(name) + ".conf"))
                << "Port " << p.port << "\nListen 127.0.0.1\nTimeout 60\nLogFile \""
                << (dir / (std::string(name) + ".log")).string() << "\"\nLogLevel Info\nMaxClients 8\n"
                << "Allow 127.0.0.1\n"
                << auth;
            return p.Up({"tinyproxy", "-d", "-c", (dir / (std::string(name) + ".conf")).string()},
                        dir / (std::string(name) + ".out"));
        };
        std::random_device rd;
        user = "vynsock" + std::to_string(getpid());
        password = "Pw" + std::to_string(rd()) + "x" + std::to_string(rd());
        if (!dante(socks, "socks", "none")) problem += "danted did not start; ";
        if (!tiny(http, "http", "")) problem += "tinyproxy did not start; ";
        if (!tiny(httpLogin, "http-login", "BasicAuth " + user + " " + password + "\n"))
            problem += "tinyproxy with a login did not start; ";
        if (root) {
            // A throwaway system user, for dante's user name method.
            std::ofstream(dir / "chpasswd.in") << user << ":" << password << "\n";
            fs::permissions(dir / "chpasswd.in", fs::perms::owner_read | fs::perms::owner_write);
            loginReady = Run({"useradd", "-M", "-s", "/usr/sbin/nologin", user}, dir / "useradd.out") == 0 &&
                         Run({"sh", "-c", "chpasswd < '" + (dir / "chpasswd.in").string() + "'"},
                             dir / "chpasswd.out") == 0;
            fs::remove(dir / "chpasswd.in");
            if (loginReady && !dante(socksLogin, "socks-login", "username")) {
                problem += "danted with logins did not start; ";
                loginReady = false;
            }
        }
    }
    void StopAll() {
        for (Proxy* p : {&socks, &socksLogin, &http, &httpLogin}) p->Down();
        if (loginReady) Run({"userdel", user}, dir / "userdel.out");
    }
    // Every file the proxies and the tools wrote (not the configuration the test wrote for them).
    std::string AllLogs() const {
        std::string all;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() == ".conf") continue;
            std::ifstream in(e.path(), std::ios::binary);
            all += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
};

Proxies* g_proxies = nullptr;

class ProxyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_proxies = new Proxies;
        g_proxies->StartAll();
    }
    static void TearDownTestSuite() {
        g_proxies->StopAll();
        delete g_proxies;
        g_proxies = nullptr;
    }
    void SetUp() override {
        plat::test::ResetWindowSystem();
        ASSERT_TRUE(g_proxies->problem.empty()) << g_proxies->problem;
    }

    // Connects through the proxy to an echo peer; the result of the connect, and when it worked, a frame
    // sent and read back as the receive loop reads it (header, then the rest).
    SHORT RoundTrip(SHORT kind, LONG proxyPort, const std::string& user, const std::string& password,
                    bool login) {
        EchoPeer peer;
        Recorder rec;
        NetConnection net(rec);
        if (login)
            net.SetProxyLogin(kind, "127.0.0.1", proxyPort, user, password);
        else
            net.SetProxy(kind, "127.0.0.1", proxyPort);
        net.Connect("127.0.0.1", peer.Port());
        EXPECT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
        if (rec.results != std::vector<SHORT>{1}) return rec.results.empty() ? -1 : rec.results[0];
        std::vector<BYTE> frame = Bytes(97, BYTE(kind));
        EXPECT_EQ(net.Send(frame.data(), LONG(frame.size())), 97);
        rec.onData = [&](const BYTE*, LONG length) {
            if (length == 32) net.Receive(65);
        };
        net.Receive(32);
        EXPECT_TRUE(PumpUntil([&] { return rec.data.size() == 2; }));
        std::vector<BYTE> back;
        for (const auto& d : rec.data) back.insert(back.end(), d.begin(), d.end());
        EXPECT_EQ(back, frame);
        return 1;
    }
};

TEST_F(ProxyTest, AFrameGoesThereAndBackThroughEachProxy) {
    const Proxies& p = *g_proxies;
    EXPECT_EQ(RoundTrip(kSocks4, p.socks.port, "", "", false), 1) << "SOCKS4";
    EXPECT_EQ(RoundTrip(kSocks5, p.socks.port, "", "", true), 1) << "SOCKS5 without login";
    EXPECT_EQ(RoundTrip(kHttpConnect, p.http.port, "", "", false), 1) << "HTTP CONNECT";
    EXPECT_EQ(RoundTrip(kHttpConnect, p.httpLogin.port, p.user, p.password, true), 1)
        << "HTTP CONNECT, login";
}

TEST_F(ProxyTest, Socks5WithLogin) {
    const Proxies& p = *g_proxies;
    if (!p.loginReady)
        GTEST_SKIP() << "SOCKS5 with a user name and password needs a throwaway system user: run as root";
    EXPECT_EQ(RoundTrip(kSocks5Login, p.socksLogin.port, p.user, p.password, true), 1);
    EXPECT_EQ(RoundTrip(kSocks5Login, p.socksLogin.port, p.user, p.password + "-wrong", true), 0);
    EXPECT_EQ(RoundTrip(kSocks5Login, p.socksLogin.port, "", "", true), 0) << "no user to give";
    EXPECT_EQ(RoundTrip(kSocks5, p.socksLogin.port, "", "", true), 0) << "the proxy wants a login";
}

TEST_F(ProxyTest, RefusalsAndWrongPasswordsGiveConnectResultZero) {
    const Proxies& p = *g_proxies;
    EXPECT_EQ(RoundTrip(kHttpConnect, p.httpLogin.port, p.user, p.password + "-wrong", true), 0);
    EXPECT_EQ(RoundTrip(kHttpConnect, p.httpLogin.port, "", "", false), 0) << "a login was wanted";
    // The proxy cannot reach the server: a closed port behind it.
    for (SHORT kind : {SHORT(kSocks4), SHORT(kSocks5)}) {
        Recorder rec;
        NetConnection net(rec);
        net.SetProxyLogin(kind, "127.0.0.1", p.socks.port, "", "");
        net.Connect("127.0.0.1", FreePort());
        ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
        EXPECT_EQ(rec.results, std::vector<SHORT>{0}) << kind;
    }
    // Something that is no proxy of that kind: a SOCKS proxy asked for HTTP CONNECT hangs up.
    EXPECT_EQ(RoundTrip(kHttpConnect, p.socks.port, "", "", false), 0);
}

TEST_F(ProxyTest, ThePasswordAppearsInNoLog) {
    const Proxies& p = *g_proxies;
    RoundTrip(kHttpConnect, p.httpLogin.port, p.user, p.password, true);
    RoundTrip(kHttpConnect, p.httpLogin.port, p.user, p.password + "-wrong", true);
    if (p.loginReady) {
        RoundTrip(kSocks5Login, p.socksLogin.port, p.user, p.password, true);
        RoundTrip(kSocks5Login, p.socksLogin.port, p.user, p.password + "-wrong", true);
    }
    std::string logs = p.AllLogs();
    ASSERT_NE(logs.find("tinyproxy"), std::string::npos) << "the logs were read";
    EXPECT_EQ(logs.find(p.password), std::string::npos);
}

} // namespace
