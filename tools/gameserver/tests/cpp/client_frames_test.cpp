// The reference server against the client's own frame code: both were written apart, so each checks the
// other. The golden frames are shared with the server's Python tests.
#include "framework/message.h"
#include "server_process.h"

#include <gtest/gtest.h>
#include <testing/loopback.h>

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

using Fields = std::map<std::string, std::string>;

std::map<std::string, Fields> ReadGolden() {
    std::map<std::string, Fields> rows;
    std::ifstream in(GOLDEN_FRAMES);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, kv;
        words >> name;
        while (words >> kv) {
            size_t eq = kv.find('=');
            rows[name][kv.substr(0, eq)] = kv.substr(eq + 1);
        }
    }
    return rows;
}

TEST(GoldenFrames, TheClientBuildsAndChecksEachAsTheServerDoes) {
    auto rows = ReadGolden();
    ASSERT_GE(rows.size(), 5u);
    const Fields& v = rows["values"];
    vyn::CheckValues values{};
    std::memcpy(values.headerConstant, v.at("header").data(), 4);
    values.wordA = DWORD(std::stoul(v.at("a"), nullptr, 16));
    values.wordB = DWORD(std::stoul(v.at("b"), nullptr, 16));
    values.wordC = DWORD(std::stoul(v.at("c"), nullptr, 16));
    for (const auto& [name, g] : rows) {
        if (name == "values") continue;
        SCOPED_TRACE(name);
        const DWORD sequence = DWORD(std::stoul(g.at("sequence"))),
                    check = DWORD(std::stoul(g.at("check_sequence")));
        const vyn::FrameKeys keys{values, DWORD(std::stoul(g.at("login"), nullptr, 16))};
        const auto kind = g.at("trailer") == "fixed" ? vyn::TrailerKind::Fixed : vyn::TrailerKind::Keyed;
        const std::vector<BYTE> body = FromHex(g.at("body")), frame = FromHex(g.at("frame"));
        if (sequence == check) { // a frame a client sends: built the client's way
            MessageHeader h{};
            h.m_nType = WORD(std::stoul(g.at("type")));
            h.m_nLength = DWORD(body.size() + 17);
            vyn::SealHeader(h, sequence, values);
            MessageBuffer built(h, body, {}, kind, keys);
            EXPECT_EQ(std::vector<BYTE>(built.GetFrame(), built.GetFrame() + built.GetFrameLength()), frame);
        }
        std::vector<BYTE> rest(frame.begin() + 32, frame.end());
        EXPECT_TRUE(vyn::TrailerMatches(rest, kind, check, keys));
        rest[rest.size() - 5] ^= 1;
        EXPECT_FALSE(vyn::TrailerMatches(rest, kind, check, keys));
    }
}

// ---- A session with the server ----

struct Server : gameserver::test::ServerProcess {
    void Start() { ServerProcess::Start(PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF); }
};

int Dial(int port) {
    return plat::test::DialLoopback(port);
}

std::vector<BYTE> ReadExactly(int s, size_t n) {
    return plat::test::ReadExactly(s, n);
}

// One received frame, read as the receive loop reads it: the header, then the rest it names.
struct Received {
    MessageHeader header;
    std::vector<BYTE> rest;
    std::vector<BYTE> Body() const { return std::vector<BYTE>(rest.begin(), rest.end() - 17); }
};

Received ReadFrame(int s) {
    Received r{};
    std::vector<BYTE> h = ReadExactly(s, 32);
    EXPECT_EQ(h.size(), 32u);
    if (h.size() != 32) return r;
    std::memcpy(&r.header, h.data(), 32);
    HeaderToHost(r.header);
    EXPECT_GE(r.header.m_nLength, 17u);
    EXPECT_LE(r.header.m_nLength, 32767u);
    r.rest = ReadExactly(s, r.header.m_nLength);
    return r;
}

DWORD Be32(const std::vector<BYTE>& b, size_t at) {
    DWORD v;
    std::memcpy(&v, b.data() + at, 4);
    return ntohl(v);
}

class ServerSession : public ::testing::Test {
protected:
    void SetUp() override {
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
        vyn::SetLoginValue(0);
        vyn::SetSequenceCounter(0);
        server.Start();
        game = Dial(server.port);
        control = Dial(server.control);
        ASSERT_GE(game, 0);
        ASSERT_GE(control, 0);
    }
    void TearDown() override {
        close(game);
        close(control);
    }

    // One request on the control port; its answer line.
    std::string Ask(const std::string& json) {
        std::string line = json + "\n";
        EXPECT_EQ(send(control, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
        std::string answer;
        char c;
        while (recv(control, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }

    void Send(MessageBuffer& m) {
        ASSERT_EQ(send(game, m.GetFrame(), m.GetFrameLength(), MSG_NOSIGNAL), ssize_t(m.GetFrameLength()));
    }
    MessageBuffer KeepAlive() {
        MessageHeader h{};
        h.m_nType = 1511;
        h.m_nLength = 17;
        return BuildHeaderOnlyMessage(h);
    }

    // The table window's entry message and the play table's answer to the login reply.
    void Enter() {
        BYTE body[16] = {};
        DWORD id = htonl(4711);
        std::memcpy(body, &id, 4);
        const SHORT fields[6] = {SHORT(htons(2)), SHORT(htons(1)), SHORT(htons(0xFFFF)), 0, 0, 0};
        std::memcpy(body + 4, fields, sizeof fields);
        MessageHeader h{};
        h.m_nType = 1501;
        h.m_nLength = sizeof body + 17;
        MessageBuffer copy;
        HeaderToNet(h, copy);
        MessageBuffer enter = BuildMessage(h, body, sizeof body, vyn::TrailerKind::Fixed);
        ASSERT_EQ(enter.GetFrameLength(), 65u);
        Send(enter);
        Received reply = ReadFrame(game);
        ASSERT_EQ(reply.header.m_nType, 1510);
        EXPECT_EQ(reply.header.m_nSequence, 0u);
        ASSERT_EQ(reply.rest.size(), 28u + 17u);
        EXPECT_TRUE(VerifyMessageCheck(reply.header, DWORD(reply.rest.size()), reply.rest.data()));
        login = Be32(reply.rest, 8);
        first = Be32(reply.rest, 16);
        lastReceived = Be32(reply.rest, 24);
        vyn::SetLoginValue(login);
        vyn::SetSequenceCounter(first);
        MessageBuffer ka = KeepAlive();
        Send(ka);
    }

    // The receive path's checks: a sequence above the last one (0 keeps the last), then the trailer.
    Received Next() {
        Received r = ReadFrame(game);
        if (r.header.m_nSequence != 0) {
            EXPECT_GT(r.header.m_nSequence, lastReceived);
            lastReceived = r.header.m_nSequence;
        }
        MessageHeader checked = r.header;
        checked.m_nSequence = lastReceived;
        verified = VerifyMessageCheck(checked, DWORD(r.rest.size()), r.rest.data());
        return r;
    }

    Server server;
    int game = -1, control = -1;
    DWORD login = 0, first = 0, lastReceived = 0;
    BOOL verified = FALSE;
};

TEST_F(ServerSession, EnterLoginReplyAndKeepAlive) {
    Enter();
    Received list = Next();
    EXPECT_EQ(list.header.m_nType, 1506);
    ASSERT_EQ(list.Body().size(), 192u);
    EXPECT_EQ(Be32(list.Body(), 0), 4711u);
    Received state = Next();
    EXPECT_EQ(state.header.m_nType, 1502);
    EXPECT_EQ(Be32(state.Body(), 0), 4711u);
    EXPECT_EQ(state.Body()[7], 1) << "entered";
    EXPECT_NE(Ask(R"({"cmd": "await", "conn": 1, "received": 2})").find(R"("ok": true)"), std::string::npos);
    std::string received = Ask(R"({"cmd": "received", "conn": 1})");
    EXPECT_NE(received.find(R"("type": 1501, "sequence": 1,)"), std::string::npos) << received;
    EXPECT_NE(received.find(R"("type": 1511, "sequence": )" + std::to_string(first + 1) + ","),
              std::string::npos)
        << "the keep-alive carries the login reply's number + 1: " << received;
    EXPECT_EQ(received.find(R"("accepted": false)"), std::string::npos) << received;
}

TEST_F(ServerSession, ServerFramesPassTheClientsCheck) {
    Enter();
    Next();
    Next();
    // 1526 is checked by the client; sent plainly, with sequence 0, and with a spoilt trailer.
    const std::string body = R"("body": "0000126700010000")";
    Ask(R"({"cmd": "send", "conn": 1, "type": 1526, )" + body + "}");
    Received plain = Next();
    EXPECT_EQ(plain.header.m_nType, 1526);
    EXPECT_TRUE(verified);
    Ask(R"({"cmd": "fault", "conn": 1, "faults": [{"kind": "zero_sequence"}]})");
    Ask(R"({"cmd": "send", "conn": 1, "type": 1526, )" + body + "}");
    Received zero = Next();
    EXPECT_EQ(zero.header.m_nSequence, 0u);
    EXPECT_TRUE(verified) << "checked with the last accepted number";
    Ask(R"({"cmd": "fault", "conn": 1, "faults": [{"kind": "bad_trailer"}]})");
    Ask(R"({"cmd": "send", "conn": 1, "type": 1526, )" + body + "}");
    Next();
    EXPECT_FALSE(verified);
}

TEST_F(ServerSession, AWrongTrailerIsRefusedAndRecorded) {
    Enter();
    MessageBuffer bad = KeepAlive();
    bad.GetFrame()[32 + 3] ^= 0x40;
    Send(bad);
    MessageBuffer good = KeepAlive();
    Send(good);
    EXPECT_NE(Ask(R"({"cmd": "await", "conn": 1, "received": 4})").find(R"("ok": true)"), std::string::npos);
    std::string received = Ask(R"({"cmd": "received", "conn": 1, "since": 2})");
    EXPECT_NE(received.find(R"("trailer_ok": false, "sequence_ok": true)"), std::string::npos) << received;
    EXPECT_NE(received.find(R"("accepted": false, "reason": "trailer")"), std::string::npos) << received;
    EXPECT_NE(received.find(R"("accepted": true, "reason": "")"), std::string::npos) << "the next one passes";
    // The server's log has one line for it.
    Ask(R"({"cmd": "connections"})");
    std::ifstream in(server.log);
    std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(log.find("conn 1: refused frame type 1511 sequence " + std::to_string(first + 2) + ": trailer"),
              std::string::npos)
        << log;
}

} // namespace
