// The reference server against the client's own frame code: both were written apart, so each checks the
// other. The golden frames are shared with the server's Python tests.
#include "entry_frame.h"
#include "framework/card_code.h"
#include "framework/message.h"
#include "server_process.h"

#include <gtest/gtest.h>
#include <testing/loopback.h>

#include <algorithm>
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

// Checks the client's frame building and trailer checking twice: against stored golden rows, then
// against a live server process. The golden test needs no server. The session tests hold two
// sockets: the game one carries binary frames, the control one carries one-line JSON requests that
// set up tables, inject faults and read back what the server recorded. Enter has to run first,
// because it takes the login value and both starting sequence numbers from the server's reply;
// Next then reads frames and tracks the last non-zero number. The landlord test runs on the same
// fixture, with each incoming message type deciding what the client sends.
extern char** environ;

namespace {

std::vector<BYTE> FromHex(const std::string& hex) {
    std::vector<BYTE> out;
    // Testing i + 1 rather than size() - 1 keeps an empty string from wrapping round, and a lone
    // last digit is dropped: "0a1" gives the single byte 0x0a.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(BYTE(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

using Fields = std::map<std::string, std::string>;

// Each line is a name followed by key=value words split at white space, so a value cannot hold a
// space. A file that fails to open gives an empty map, which the caller's row count catches.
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
            // The split is at the first '=', so a value may contain more of them. Lines that
            // repeat a name add to the same row, and a repeated key keeps its last value.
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
    // The header constant is copied as four raw characters, while the three words after it are
    // parsed as hex.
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
        // For a frame with sequence 0 the two numbers differ, as its trailer is computed with
        // another number than the header carries. Such rows skip the build and have only their
        // trailer checked.
        if (sequence == check) { // a frame a client sends: built the client's way
            MessageHeader h{};
            h.m_nType = WORD(std::stoul(g.at("type")));
            // The length field counts what follows the 32-byte header, which is the body plus the
            // 17-byte trailer. An 8-byte body gives 25, and the whole frame is 57 bytes.
            h.m_nLength = DWORD(body.size() + 17);
            vyn::SealHeader(h, sequence, values);
            MessageBuffer built(h, vyn::kHeaderBytes, body, {}, kind, keys);
            EXPECT_EQ(std::vector<BYTE>(built.GetFrame(), built.GetFrame() + built.GetFrameLength()), frame);
        }
        std::vector<BYTE> rest(frame.begin() + 32, frame.end());
        EXPECT_TRUE(vyn::TrailerMatches(rest, kind, check, keys));
        // Fifth byte from the end, so inside the 17-byte trailer whatever the body's size. One
        // flipped bit there must make the check fail, which shows that the check above does not
        // accept just anything.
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
    // Needs at least 17 bytes in rest. After a short read rest may be empty, so a caller that can
    // meet the end of the stream has to test the size first.
    std::vector<BYTE> Body() const { return std::vector<BYTE>(rest.begin(), rest.end() - 17); }
};

// A header cut short returns a zeroed header and an empty rest, with the failure already recorded.
Received ReadFrame(int s) {
    Received r{};
    std::vector<BYTE> h = ReadExactly(s, 32);
    EXPECT_EQ(h.size(), 32u);
    if (h.size() != 32) return r;
    std::memcpy(&r.header, h.data(), 32);
    // The length arrives in network order and must be converted before it is used to size the next
    // read.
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
        // The check values, login value and sequence counter are set through free functions and
        // outlive a fixture object, so they are put back here for each test. The login value stays
        // 0 until Enter learns the real one.
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
        vyn::SetLoginValue(0);
        vyn::SetSequenceCounter(0);
        // The ports are read from the server object only after it has been started.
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
        // Reading byte by byte stops exactly at the newline and leaves later bytes in the socket.
        // If the server closes the connection, the part received so far is returned.
        std::string answer;
        char c;
        while (recv(control, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }

    void Send(MessageBuffer& m) {
        // MSG_NOSIGNAL turns a write to a closed connection into a failed assertion instead of a
        // SIGPIPE that would end the test program.
        ASSERT_EQ(send(game, m.GetFrame(), m.GetFrameLength(), MSG_NOSIGNAL), ssize_t(m.GetFrameLength()));
    }
    MessageBuffer KeepAlive() {
        MessageHeader h{};
        h.m_nType = 1511;
        // No body, so the length is the trailer alone.
        h.m_nLength = 17;
        return BuildHeaderOnlyMessage(h);
    }

    // The table window's entry message and the play table's answer to the login reply.
    void Enter(SHORT desk = 2, SHORT seat = 1) {
        MessageBuffer enter = gameserver::test::EnterTableFrame(4711, desk, seat, -1);
        // 32 bytes of header, 16 of body and 17 of trailer.
        ASSERT_EQ(enter.GetFrameLength(), 65u);
        Send(enter);
        Received reply = ReadFrame(game);
        ASSERT_EQ(reply.header.m_nType, 1510);
        EXPECT_EQ(reply.header.m_nSequence, 0u);
        ASSERT_EQ(reply.rest.size(), 28u + 17u);
        // This check has to come before the login value is replaced below: the reply is verified
        // with login value 0 and sequence 0.
        EXPECT_TRUE(VerifyMessageCheck(reply.header, DWORD(reply.rest.size()), reply.rest.data()));
        login = Be32(reply.rest, 8);
        first = Be32(reply.rest, 16);
        lastReceived = Be32(reply.rest, 24);
        // Both must be set before the keep-alive is built, since building takes the next number
        // from the counter: if first is 100, the keep-alive goes out as 101.
        vyn::SetLoginValue(login);
        vyn::SetSequenceCounter(first);
        MessageBuffer ka = KeepAlive();
        Send(ka);
    }

    // The receive path's checks: a sequence above the last one (0 keeps the last), then the trailer.
    Received Next() {
        // Returns the frame with the sequence as it came and leaves the trailer's result in
        // verified instead of asserting it, so a test can also expect a failure.
        Received r = ReadFrame(game);
        if (r.header.m_nSequence != 0) {
            EXPECT_GT(r.header.m_nSequence, lastReceived);
            lastReceived = r.header.m_nSequence;
        }
        // The substitution is made on a copy. With 12 as the last number, a frame carrying 0 is
        // checked as 12, and the caller still sees 0.
        MessageHeader checked = r.header;
        checked.m_nSequence = lastReceived;
        verified = VerifyMessageCheck(checked, DWORD(r.rest.size()), r.rest.data());
        return r;
    }

    Server server;
    // TearDown runs even when an assertion in SetUp has failed; close on -1 merely returns an
    // error.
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
    // The game and control sockets have no order between them. Waiting for two received frames,
    // the entry message and the keep-alive, makes sure both are recorded before the list is asked
    // for.
    EXPECT_NE(Ask(R"({"cmd": "await", "conn": 1, "received": 2})").find(R"("ok": true)"), std::string::npos);
    std::string received = Ask(R"({"cmd": "received", "conn": 1})");
    EXPECT_NE(received.find(R"("type": 1501, "sequence": 1,)"), std::string::npos) << received;
    // The comma after the number keeps 12 from matching 120.
    EXPECT_NE(received.find(R"("type": 1511, "sequence": )" + std::to_string(first + 1) + ","),
              std::string::npos)
        << "the keep-alive carries the login reply's number + 1: " << received;
    EXPECT_EQ(received.find(R"("accepted": false)"), std::string::npos) << received;
}

TEST_F(ServerSession, ServerFramesPassTheClientsCheck) {
    Enter();
    // These two reads take the list and state messages that follow entry, so the next frame read
    // is the one requested below.
    Next();
    Next();
    // 1526 is checked by the client; sent plainly, with sequence 0, and with a spoilt trailer.
    const std::string body = R"("body": "0000126700010000")";
    // The body starts with 0x00001267, which is 4711, the number Enter used.
    Ask(R"({"cmd": "send", "conn": 1, "type": 1526, )" + body + "}");
    Received plain = Next();
    EXPECT_EQ(plain.header.m_nType, 1526);
    EXPECT_TRUE(verified);
    // A fault is requested before the send it should affect, and Ask waits for the answer line, so
    // the server has taken the first request before the second goes out.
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
    // A keep-alive has no body, so offset 32 is where the trailer starts and this changes its
    // fourth byte. The header is left alone, which is why the server reports the sequence as good
    // and only the trailer as bad.
    bad.GetFrame()[32 + 3] ^= 0x40;
    Send(bad);
    MessageBuffer good = KeepAlive();
    Send(good);
    // Refused frames count as received too: entry, keep-alive, bad, good. The "since" of 2 below
    // leaves out the first two.
    EXPECT_NE(Ask(R"({"cmd": "await", "conn": 1, "received": 4})").find(R"("ok": true)"), std::string::npos);
    std::string received = Ask(R"({"cmd": "received", "conn": 1, "since": 2})");
    EXPECT_NE(received.find(R"("trailer_ok": false, "sequence_ok": true)"), std::string::npos) << received;
    EXPECT_NE(received.find(R"("accepted": false, "reason": "trailer")"), std::string::npos) << received;
    EXPECT_NE(received.find(R"("accepted": true, "reason": "")"), std::string::npos) << "the next one passes";
    // The server's log has one line for it.
    Ask(R"({"cmd": "connections"})");
    std::ifstream in(server.log);
    std::string log((std::istreambuf_iterator<char>(in)), {});
    // The keep-alive sent by Enter used first + 1, so the spoilt one has first + 2.
    EXPECT_NE(log.find("conn 1: refused frame type 1511 sequence " + std::to_string(first + 2) + ": trailer"),
              std::string::npos)
        << log;
}

// ---- A whole landlord hand: this client at seat 1, robots at the other three seats ----

SHORT Be16(const std::vector<BYTE>& b, size_t at) {
    // The result is signed, so 0xFFFF on the wire reads as -1.
    WORD v;
    std::memcpy(&v, b.data() + at, 2);
    return SHORT(ntohs(v));
}

// Rank order of the rules: three lowest, then up to the ace, the deuce, the small and the big joker.
int Rank(BYTE b) {
    const card c = vyn::CardFromByte(b);
    // Only the deuce is moved, from 2 to 15; other cards keep the value CardFromByte gives them.
    return c.m_nValue == 2 ? 15 : c.m_nValue;
}

struct LandlordClient {
    // Borrowed from the fixture, which closes it in TearDown.
    int sock;
    SHORT seat;
    // Cards leave only when the server echoes the play, not when Move sends it, so the hand
    // follows what the server accepted.
    std::vector<BYTE> hand;
    bool trickHasPlay = false;

    // A landlord body in network order, sent with the keyed trailer.
    void Send(WORD type, const std::vector<BYTE>& body) {
        MessageHeader h{};
        h.m_nType = type;
        h.m_nLength = DWORD(body.size() + 17);
        MessageBuffer copy;
        HeaderToNet(h, copy);
        MessageBuffer m =
            BuildMessage(h, vyn::kHeaderBytes, body.data(), body.size(), vyn::TrailerKind::Keyed);
        ASSERT_EQ(send(sock, m.GetFrame(), m.GetFrameLength(), MSG_NOSIGNAL), ssize_t(m.GetFrameLength()));
    }
    static void Put16(std::vector<BYTE>& b, size_t at, SHORT v) {
        const WORD n = htons(WORD(v));
        std::memcpy(b.data() + at, &n, 2);
    }
    void Ready() {
        std::vector<BYTE> b(4);
        Put16(b, 0, seat);
        Put16(b, 2, 1);
        Send(702, b);
    }
    void Bid(int32_t bid) {
        std::vector<BYTE> b(8);
        Put16(b, 0, seat);
        Put16(b, 2, -1);
        const DWORD n = htonl(DWORD(bid));
        std::memcpy(b.data() + 4, &n, 4);
        Send(711, b);
    }
    // Leads the lowest card; passes on any play.
    void Move() {
        // The body is a seat, a count and 36 card bytes, all zero at first. Left as it is, with
        // count 0, it is a pass; a lead sets count 1 and the first card byte. Leading needs a hand
        // that is not empty.
        std::vector<BYTE> b(40);
        Put16(b, 0, seat);
        if (!trickHasPlay) {
            auto low =
                std::min_element(hand.begin(), hand.end(), [](BYTE x, BYTE y) { return Rank(x) < Rank(y); });
            Put16(b, 2, 1);
            b[4] = *low;
        }
        Send(716, b);
    }
};

TEST_F(ServerSession, AWholeLandlordHandAgainstThreeRobots) {
    // The table is set up before entry, so that robots hold seats 0, 2 and 3 and seat 1 is left
    // for this client.
    ASSERT_NE(Ask(R"({"cmd": "table", "desk": 2, "seats": 4, "robots": [0, 2, 3]})").find(R"("ok": true)"),
              std::string::npos);
    Enter(2, 1);
    LandlordClient me{game, 1};
    int starts = 0, plays = 0;
    SHORT lord = -1;
    std::vector<BYTE> scores;
    std::vector<std::vector<BYTE>> results;
    // Runs until the scores message arrives. Types without a branch, such as the list and state
    // messages after entry, are read and ignored.
    while (scores.empty()) {
        Received r = Next();
        // Guards Body(), which cannot cut a trailer from a shorter frame, and ends the loop once
        // the connection closes.
        ASSERT_GE(r.rest.size(), 17u) << "the stream ended";
        const std::vector<BYTE> b = r.Body();
        const WORD type = r.header.m_nType;
        if (type >= 701 && type <= 733) {
            EXPECT_TRUE(verified) << type;
        }
        if (type == 701) {
            ASSERT_EQ(b.size(), 6u);
            EXPECT_EQ(Be16(b, 2), 1) << "hand number";
            EXPECT_EQ(Be16(b, 4), 1) << "started";
            ++starts;
            me.Ready();
        } else if (type == 706) {
            ASSERT_EQ(b.size(), 42u);
            ASSERT_EQ(Be16(b, 4), 25);
            me.hand.assign(b.begin() + 6, b.begin() + 6 + 25);
            if (Be16(b, 2) == me.seat) me.Bid(3);
        } else if (type == 711) {
            ASSERT_EQ(b.size(), 8u);
            // A bid of 3 must arrive as 00 00 00 03. Were it written as 16 bits in the first half,
            // the shift would give 3, not 0.
            EXPECT_EQ(Be32(b, 4) >> 16, 0u) << "a bid of 0 to 3 in 32 bits";
            if (Be16(b, 2) == me.seat) me.Bid(3);
        } else if (type == 712) {
            ASSERT_EQ(b.size(), 20u);
            lord = Be16(b, 0);
            EXPECT_EQ(Be16(b, 8), 8) << "bottom cards";
            // The eight bottom cards join the 25 before Move is called, as the lowest of the 33
            // may be one of them.
            if (lord == me.seat) me.hand.insert(me.hand.end(), b.begin() + 10, b.begin() + 18);
            me.trickHasPlay = false;
            if (lord == me.seat) me.Move();
        } else if (type == 717) {
            ASSERT_EQ(b.size(), 48u);
            ++plays;
            const SHORT who = Be16(b, 0), count = Be16(b, 2), next = Be16(b, 40), over = Be16(b, 42),
                        left = Be16(b, 46);
            // The 36 card slots fill bytes 4 to 39, so the next fields start at 40. Zero marks an
            // unused slot.
            ASSERT_TRUE(count >= 0 && count <= 35);
            for (int i = 0; i < 36; ++i)
                EXPECT_EQ(b[4 + i] != 0, i < count) << "exactly count card bytes, zero-padded";
            if (who == me.seat) {
                for (int i = 0; i < count; ++i) {
                    auto it = std::find(me.hand.begin(), me.hand.end(), b[4 + i]);
                    ASSERT_NE(it, me.hand.end()) << "my own play echoed";
                    // One copy is removed for each card played, so a second card with the same
                    // byte stays in the hand.
                    me.hand.erase(it);
                }
                EXPECT_EQ(size_t(left), me.hand.size());
            }
            if (count > 0) me.trickHasPlay = true;
            // Has to follow the line above: a play that also ends the trick sets the flag and then
            // clears it, so the next player leads rather than passes.
            if (over) me.trickHasPlay = false;
            // left belongs to the seat that just played. At 0 the hand is over and no move may
            // follow, even if next names this seat.
            if (next == me.seat && left > 0) me.Move();
        } else if (type == 721) {
            ASSERT_GE(b.size(), 20u);
            const SHORT n = Be16(b, 18);
            ASSERT_EQ(n, 4);
            // Each record is 74 bytes: a 16-bit seat, 36 slots for the cards dealt and 36 for the
            // cards played.
            ASSERT_EQ(b.size(), 20u + 74u * size_t(n));
            for (int i = 0; i < n; ++i)
                results.emplace_back(b.begin() + 20 + 74 * i, b.begin() + 20 + 74 * (i + 1));
        } else if (type == 723) {
            ASSERT_EQ(b.size(), 80u);
            scores = b;
        }
    }
    EXPECT_EQ(starts, 1);
    EXPECT_GT(plays, 0);
    ASSERT_EQ(results.size(), 4u);
    // My record: the hand as dealt less what I played is what I hold.
    const std::vector<BYTE>& mine = results[1];
    EXPECT_EQ(Be16(mine, 0), 1);
    std::vector<BYTE> left(mine.begin() + 2, mine.begin() + 38);
    // Played cards end at the first zero slot. Each takes one equal byte out of the dealt cards,
    // and the zeros that padded those are stripped afterwards.
    for (size_t i = 38; i < 74 && mine[i]; ++i) left.erase(std::find(left.begin(), left.end(), mine[i]));
    left.erase(std::remove(left.begin(), left.end(), 0), left.end());
    // The two lists were built in different orders, so both are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::sort(me.hand.begin(), me.hand.end());
    EXPECT_EQ(left, me.hand);
    // The scores add up to 0 and are the server's own.
    int32_t sum = 0;
    std::string hand = "[";
    for (int i = 0; i < 4; ++i) {
        // The cast restores the sign of a loss: 0xFFFFFFFD counts as -3. Only the first four
        // 32-bit values of the message, one for each seat, are used.
        sum += int32_t(Be32(scores, 4 * i));
        hand += (i ? ", " : "") + std::to_string(int32_t(Be32(scores, 4 * i)));
    }
    EXPECT_EQ(sum, 0);
    const std::string game = Ask(R"({"cmd": "game", "desk": 2})");
    // The list is built with ", " between numbers to match the server's JSON text exactly, and the
    // closing bracket is added only here.
    EXPECT_NE(game.find(R"("scores": )" + hand + "]"), std::string::npos) << hand << " " << game;
    EXPECT_NE(game.find(R"("lord": )" + std::to_string(lord)), std::string::npos) << game;
}

} // namespace
