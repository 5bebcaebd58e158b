// The network control's core on loopback, against a peer of the test's own.
#include "loopback.h"

#include <numeric>

using namespace vynsock;
using namespace vynsock::test;

namespace {

// A frame as the game server sends it, as far as the receive loop reads it: 32 header bytes with the
// length of the rest at +4 (big-endian), then the rest.
std::vector<BYTE> Frame(size_t rest, BYTE fill) {
    std::vector<BYTE> f = Bytes(32 + rest, fill);
    uint32_t n = htonl(uint32_t(rest));
    std::memcpy(f.data() + 4, &n, 4);
    return f;
}

class NetConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { plat::test::ResetWindowSystem(); }

    void ConnectToPeer() {
        rec.results.clear();
        rec.insideCall = true;
        ASSERT_TRUE(net.Connect("127.0.0.1", peer.Port()));
        rec.insideCall = false;
        peer.Accept();
        ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
        ASSERT_EQ(rec.results, std::vector<SHORT>{1});
        EXPECT_EQ(rec.reentered, 0) << "ConnectResult came from inside Connect";
    }

    // The caller's receive loop: 32 bytes of header, then the rest it names, then the next header.
    void ReadFrames() {
        rec.onData = [this](const BYTE* data, LONG length) {
            rec.insideCall = true;
            if (length == 32) {
                uint32_t rest;
                std::memcpy(&rest, data + 4, 4);
                net.Receive(LONG(ntohl(rest)));
            } else {
                net.Receive(32);
            }
            rec.insideCall = false;
        };
        rec.insideCall = true;
        net.Receive(32);
        rec.insideCall = false;
    }

    Peer peer;
    Recorder rec;
    NetConnection net{rec};
};

TEST_F(NetConnectionTest, FramesArriveExactlyHoweverTheyWereCut) {
    const std::vector<BYTE> frames[] = {Frame(17, 1), Frame(48 + 17, 2), Frame(300, 3)};
    std::vector<BYTE> stream;
    for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
    std::vector<std::vector<BYTE>> expected;
    for (const auto& f : frames) {
        expected.emplace_back(f.begin(), f.begin() + 32);
        expected.emplace_back(f.begin() + 32, f.end());
    }
    for (size_t chunk : {size_t(1), size_t(5), stream.size()}) {
        SCOPED_TRACE("written " + std::to_string(chunk) + " bytes at a time");
        rec = Recorder{};
        ConnectToPeer();
        ReadFrames();
        for (size_t i = 0; i < stream.size(); i += chunk) {
            peer.Write(std::vector<BYTE>(stream.begin() + ptrdiff_t(i),
                                         stream.begin() + ptrdiff_t(std::min(stream.size(), i + chunk))));
            plat::test::PumpMessages(); // the control reads each piece before the next is written
        }
        ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == expected.size(); }));
        EXPECT_EQ(rec.data, expected);
        EXPECT_EQ(rec.reentered, 0) << "DataArrived came from inside Receive";
        EXPECT_EQ(net.Buffered(), 0u);
        net.Close();
    }
}

TEST_F(NetConnectionTest, BufferedBytesWaitForAReceiveAndComeLater) {
    ConnectToPeer();
    peer.Write(Bytes(10));
    plat::test::PumpMessages();
    EXPECT_TRUE(rec.data.empty()) << "nothing was asked for";
    EXPECT_EQ(net.Buffered(), 10u);
    // Receive(0) asks for nothing, and replaces a pending request.
    EXPECT_TRUE(net.Receive(20));
    EXPECT_TRUE(net.Receive(0));
    plat::test::PumpMessages();
    EXPECT_TRUE(rec.data.empty());
    rec.insideCall = true;
    EXPECT_TRUE(net.Receive(4));
    rec.insideCall = false;
    EXPECT_TRUE(rec.data.empty()) << "not from inside the call";
    ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == 1; }));
    const std::vector<BYTE> sent = Bytes(10);
    EXPECT_EQ(rec.data[0], std::vector<BYTE>(sent.begin(), sent.begin() + 4));
    EXPECT_EQ(rec.reentered, 0);
    EXPECT_EQ(net.Buffered(), 6u);
}

TEST_F(NetConnectionTest, CountsOutOfRangeAreRefused) {
    ConnectToPeer();
    peer.Write(Bytes(64));
    for (LONG count : {LONG{-1}, LONG{kMaxReceive + 1}, LONG{0x7FFFFFFF}})
        EXPECT_FALSE(net.Receive(count)) << count;
    EXPECT_TRUE(net.Receive(kMaxReceive));
    peer.Write(Bytes(kMaxReceive - 64));
    ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == 1; }));
    EXPECT_EQ(rec.data[0].size(), size_t(kMaxReceive));
}

TEST_F(NetConnectionTest, CloseMidFrameLeavesNothingBehind) {
    ConnectToPeer();
    std::vector<BYTE> frame = Frame(40, 9);
    peer.Write(std::vector<BYTE>(frame.begin(), frame.begin() + 20));
    net.Receive(32);
    plat::test::PumpMessages();
    net.Close();
    peer.Write(std::vector<BYTE>(frame.begin() + 20, frame.end()));
    plat::test::PumpMessages();
    EXPECT_TRUE(rec.data.empty()) << "no stale event after Close";
    EXPECT_TRUE(peer.SeesEnd());
    EXPECT_FALSE(net.Receive(32)) << "nothing to read from";
    EXPECT_EQ(net.Send(frame.data(), LONG(frame.size())), 0) << "Send while disconnected does nothing";
    // A new connection starts empty.
    ConnectToPeer();
    ReadFrames();
    peer.Write(frame);
    ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == 2; }));
    EXPECT_EQ(rec.data[0], std::vector<BYTE>(frame.begin(), frame.begin() + 32));
}

TEST_F(NetConnectionTest, CloseInsideAnEventStopsTheDeliveries) {
    ConnectToPeer();
    rec.onData = [&](const BYTE*, LONG) {
        net.Close();
        net.Receive(4);
    };
    peer.Write(Bytes(12));
    net.Receive(4);
    ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == 1; }));
    plat::test::PumpMessages();
    EXPECT_EQ(rec.data.size(), 1u);
}

TEST_F(NetConnectionTest, SendDeliversTheBytesInOrder) {
    rec.insideCall = true;
    EXPECT_EQ(net.Send(Bytes(4).data(), 4), 0) << "not connected yet";
    rec.insideCall = false;
    ConnectToPeer();
    std::vector<BYTE> all;
    for (int i = 0; i < 50; ++i) {
        std::vector<BYTE> f = Frame(17 + size_t(i), BYTE(i));
        EXPECT_EQ(net.Send(f.data(), LONG(f.size())), SHORT(f.size()));
        all.insert(all.end(), f.begin(), f.end());
    }
    EXPECT_EQ(net.Send(nullptr, 10), 0);
    EXPECT_EQ(peer.Read(all.size()), all);
}

TEST_F(NetConnectionTest, RefusedOrImpossibleConnectsReportFailureLater) {
    LONG port = peer.Port();
    peer.StopListening();
    struct Case {
        std::string host;
        LONG port;
    };
    for (const Case& c : {Case{"127.0.0.1", port}, Case{"127.0.0.1", 0}, Case{"127.0.0.1", 70000},
                          Case{"", port}, Case{"no such host.invalid", port}}) {
        SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
        rec = Recorder{};
        rec.insideCall = true;
        net.Connect(c.host, c.port);
        rec.insideCall = false;
        EXPECT_TRUE(rec.results.empty());
        ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
        plat::test::PumpMessages();
        EXPECT_EQ(rec.results, std::vector<SHORT>{0}) << "exactly one result";
    }
    // Close before the result: none comes.
    rec = Recorder{};
    net.Connect("127.0.0.1", port);
    net.Close();
    plat::test::PumpMessages();
    EXPECT_TRUE(rec.results.empty());
}

TEST_F(NetConnectionTest, APeerThatLeavesIsSilenceButItsLastBytesStay) {
    ConnectToPeer();
    peer.Write(Bytes(8));
    peer.Drop();
    plat::test::PumpMessages(); // loopback has delivered the bytes and the end
    EXPECT_FALSE(net.Connected());
    EXPECT_TRUE(rec.data.empty());
    EXPECT_EQ(rec.results.size(), 1u) << "no event for the end";
    EXPECT_EQ(net.Send(Bytes(4).data(), 4), 0);
    EXPECT_TRUE(net.Receive(8));
    ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == 1; }));
    EXPECT_EQ(rec.data[0], Bytes(8));
    EXPECT_FALSE(net.Receive(1)) << "nothing more will come";
}

} // namespace

// The server's host goes into the proxies' requests as it stands: one that could say more than a host
// (a line break, a blank, any control byte) is refused before anything is sent, the proxy never reached.
TEST_F(NetConnectionTest, AHostThatIsNoHostNameIsNeverSent) {
    const std::string hosts[] = {"game\r\nX-Injected: 1",      "game\nhost",   "game host", "game\thost",
                                 std::string("game\0host", 9), "game\x7fhost", "\x1b"};
    for (SHORT kind : {SHORT(kHttpConnect), SHORT(kSocks5), SHORT(kNoProxy)}) {
        for (const std::string& host : hosts) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", host of " + std::to_string(host.size()) +
                         " bytes");
            rec = Recorder{};
            net.SetProxy(kind, "127.0.0.1", peer.Port());
            ASSERT_FALSE(net.Connect(host, 7000));
            ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
            EXPECT_EQ(rec.results, std::vector<SHORT>{0});
            EXPECT_FALSE(peer.Pending()) << "the proxy was reached";
        }
    }
    // Nor does a proxy's own host reach the resolver with such bytes.
    rec = Recorder{};
    net.SetProxy(kHttpConnect, "127.0.0.1\r\n", peer.Port());
    EXPECT_FALSE(net.Connect("127.0.0.1", 7000));
    ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
    EXPECT_EQ(rec.results, std::vector<SHORT>{0});
}

// A SOCKS5 proxy may answer the greeting, the login and the connect in one segment, the game server's
// first bytes behind them: each answer is taken in turn, and what follows is the game server's.
TEST_F(NetConnectionTest, Socks5RepliesThatCameInOneSegment) {
    struct Case {
        SHORT kind;
        std::string user, password;
        std::vector<BYTE> greeting, replies, requests;
    };
    const std::vector<BYTE> connect = {5, 1, 0, 1, 127, 0, 0, 1, 0x0f, 0xa0};
    std::vector<BYTE> login = {1, 1, 'u', 2, 'p', 'w'};
    login.insert(login.end(), connect.begin(), connect.end());
    const Case cases[] = {
        {kSocks5, "", "", {5, 1, 0}, {5, 0, 5, 0, 0, 1, 127, 0, 0, 1, 0x0f, 0xa0, 'G', 'O'}, connect},
        {kSocks5Login,
         "u",
         "pw",
         {5, 1, 2},
         {5, 2, 1, 0, 5, 0, 0, 1, 127, 0, 0, 1, 0x0f, 0xa0, 'G', 'O'},
         login},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        rec = Recorder{};
        net.SetProxyLogin(c.kind, "127.0.0.1", peer.Port(), c.user, c.password);
        ASSERT_TRUE(net.Connect("127.0.0.1", 4000));
        peer.Accept();
        plat::test::PumpMessages(); // connected: the greeting goes out
        EXPECT_EQ(peer.Read(3), c.greeting);
        peer.Write(c.replies);
        ASSERT_TRUE(PumpUntil([&] { return !rec.results.empty(); }));
        EXPECT_EQ(rec.results, std::vector<SHORT>{1});
        EXPECT_EQ(peer.Read(c.requests.size()), c.requests);
        EXPECT_TRUE(net.Receive(2));
        ASSERT_TRUE(PumpUntil([&] { return rec.data.size() == 1; }));
        EXPECT_EQ(rec.data[0], (std::vector<BYTE>{'G', 'O'}));
        net.Close();
    }
}
