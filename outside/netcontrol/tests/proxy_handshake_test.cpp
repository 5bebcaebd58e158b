// The proxy talk as bytes, for the answers a real proxy rarely gives.
#include "core/proxy_handshake.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

using namespace vynsock;
using Step = ProxyHandshake::Step;

namespace {

std::vector<BYTE> V(std::initializer_list<int> bytes) {
    std::vector<BYTE> v;
    for (int b : bytes) v.push_back(BYTE(b));
    return v;
}

ProxySettings Settings(SHORT kind, std::string user = "", std::string password = "") {
    ProxySettings s;
    s.kind = kind;
    s.host = "127.0.0.1";
    s.port = 1080;
    s.user = std::move(user);
    s.password = std::move(password);
    return s;
}

Step FeedAll(ProxyHandshake& h, const std::vector<BYTE>& in, size_t* used) {
    return h.Feed(in.data(), in.size(), used);
}

TEST(ProxyHandshake, Socks4AsksForTheAddressAndReadsTheGrant) {
    ProxyHandshake h(Settings(kSocks4), "10.1.2.3", 5000, inet_addr("10.1.2.3"));
    ASSERT_EQ(h.Start(), Step::More);
    EXPECT_EQ(h.TakeOutput(), V({4, 1, 0x13, 0x88, 10, 1, 2, 3, 0}));
    size_t used;
    EXPECT_EQ(FeedAll(h, V({0, 90, 0, 0}), &used), Step::More);
    EXPECT_EQ(FeedAll(h, V({0, 90, 0, 0, 0, 0, 0, 0, 'x'}), &used), Step::Done);
    EXPECT_EQ(used, 8u) << "the byte after the grant is the game server's";
    ProxyHandshake refused(Settings(kSocks4), "10.1.2.3", 5000, inet_addr("10.1.2.3"));
    refused.Start();
    EXPECT_EQ(FeedAll(refused, V({0, 91, 0, 0, 0, 0, 0, 0}), &used), Step::Failed);
    ProxyHandshake named(Settings(kSocks4), "game.example", 5000, 0);
    EXPECT_EQ(named.Start(), Step::Failed) << "SOCKS4 needs an IPv4 address";
}

TEST(ProxyHandshake, Socks5WithLoginSendsThePasswordOnlyAfterTheProxyChoseLogin) {
    ProxyHandshake h(Settings(kSocks5Login, "ann", "s3cret"), "game.example", 80, 0);
    ASSERT_EQ(h.Start(), Step::More);
    EXPECT_EQ(h.TakeOutput(), V({5, 1, 2}));
    size_t used;
    EXPECT_EQ(FeedAll(h, V({5, 2}), &used), Step::More);
    EXPECT_EQ(h.TakeOutput(), V({1, 3, 'a', 'n', 'n', 6, 's', '3', 'c', 'r', 'e', 't'}));
    EXPECT_EQ(FeedAll(h, V({1, 0}), &used), Step::More);
    std::vector<BYTE> request = V({5, 1, 0, 3, 12});
    for (char c : std::string("game.example")) request.push_back(BYTE(c));
    request.push_back(0);
    request.push_back(80);
    EXPECT_EQ(h.TakeOutput(), request);
    EXPECT_EQ(FeedAll(h, V({5, 0, 0, 1, 127, 0, 0}), &used), Step::More);
    EXPECT_EQ(FeedAll(h, V({5, 0, 0, 1, 127, 0, 0, 1, 0, 80}), &used), Step::Done);
    EXPECT_EQ(used, 10u);
}

TEST(ProxyHandshake, BadSocks5AnswersFail) {
    struct Case {
        SHORT kind;
        std::vector<std::vector<BYTE>> answers;
    };
    const Case cases[] = {
        {kSocks5, {V({5, 0xFF})}},                                 // no acceptable method
        {kSocks5, {V({5, 2})}},                                    // a method we did not offer
        {kSocks5, {V({4, 0})}},                                    // not SOCKS5
        {kSocks5, {V({5, 0}), V({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}}, // connection refused
        {kSocks5, {V({5, 0}), V({5, 0, 0, 9, 0, 0, 0, 0, 0, 0})}}, // an unknown address type
        {kSocks5Login, {V({5, 2}), V({1, 1})}},                    // wrong password
    };
    for (const Case& c : cases) {
        ProxyHandshake h(Settings(c.kind, "u", "p"), "127.0.0.1", 80, inet_addr("127.0.0.1"));
        ASSERT_EQ(h.Start(), Step::More);
        Step last = Step::More;
        size_t used;
        for (const auto& a : c.answers) last = FeedAll(h, a, &used);
        EXPECT_EQ(last, Step::Failed) << int(c.answers.back()[1]);
    }
    ProxyHandshake noUser(Settings(kSocks5Login), "127.0.0.1", 80, 1);
    EXPECT_EQ(noUser.Start(), Step::Failed);
    ProxyHandshake unknown(Settings(9), "127.0.0.1", 80, 1);
    EXPECT_EQ(unknown.Start(), Step::Failed);
}

TEST(ProxyHandshake, HttpConnectWithBasicLoginAndTheAnswerHead) {
    ProxyHandshake h(Settings(kHttpConnect, "Aladdin", "open sesame"), "127.0.0.1", 7000, 1);
    ASSERT_EQ(h.Start(), Step::More);
    std::vector<BYTE> out = h.TakeOutput();
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "CONNECT 127.0.0.1:7000 HTTP/1.1\r\nHost: 127.0.0.1:7000\r\n"
              "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    std::string answer = "HTTP/1.0 200 Connection established\r\nProxy-agent: x\r\n\r\nGAME";
    size_t used;
    EXPECT_EQ(h.Feed(reinterpret_cast<const BYTE*>(answer.data()), 20, &used), Step::More);
    EXPECT_EQ(used, 20u);
    EXPECT_EQ(h.Feed(reinterpret_cast<const BYTE*>(answer.data()) + 20, answer.size() - 20, &used),
              Step::Done);
    EXPECT_EQ(20 + used, answer.size() - 4);
    for (std::string bad : {std::string("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n"),
                            std::string("SSH-2.0-x\r\n\r\n"), std::string(9000, 'x')}) {
        ProxyHandshake b(Settings(kHttpConnect), "127.0.0.1", 7000, 1);
        b.Start();
        EXPECT_EQ(b.Feed(reinterpret_cast<const BYTE*>(bad.data()), bad.size(), &used), Step::Failed);
    }
}

} // namespace
