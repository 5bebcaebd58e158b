// The common table messages: each received type read into its record through the one body reader, short
// bodies dropped without a read past their end, lists without their trailing partial record; the packers'
// frames (their bytes are checked against an independent packer by the Python test).
#include "frame_test.h"
#include "framework/table_messages.h"

#include <memory>
#include <random>
#include <string>

using namespace frametest;
using vyn::Dispatched;

namespace {

// Counts the calls and keeps the last line, like a play table that only listens.
class Recorder : public vyn::TableMessageTarget {
public:
    // Grows by one for each callback, so a test can tell a dropped message from a handled one and
    // a whole list from a call per record.
    int calls = 0;
    std::string last;
    // Record count of the last list. It starts at 0 and other callbacks leave it alone, so tests
    // that check it use a new Recorder for each body.
    size_t listed = 0;

    void OnPersonState(DWORD id, short k, short s) override {
        Note("state " + N(id) + " " + N(k) + " " + N(s));
    }
    void OnStartFailure(short c, short cause, DWORD id) override {
        Note("start " + N(c) + " " + N(cause) + " " + N(id));
    }
    void ExitCannotConnect() override { Note("cannot"); }
    void OnPlayerList(const std::vector<PlayerInfoRecord>& r) override { List("players", r); }
    void OnWatcherList(const std::vector<WatcherInfoRecord>& r) override { List("watchers", r); }
    void OnRefereeList(const std::vector<RefereeInfoRecord>& r) override { List("referees", r); }
    // The overloads write different words, so the line shows which record type the dispatcher
    // chose for an entering watcher.
    void OnWatcherEntered(const PlayerInfoRecord& r) override { Note("entered player " + N(r.id)); }
    void OnWatcherEntered(const WatcherInfoRecord& r) override { Note("entered watcher " + N(r.id)); }
    void OnRefereeEntered(const RefereeInfoRecord& r) override { Note("entered referee " + N(r.id)); }
    void OnLoginReply(const LoginReply& r) override {
        Note("login " + N(r.m_nLoginValue) + " " + N(r.m_nFirstSequence) + " " + N(r.m_nRecvSequence));
    }
    void OnPlayerOffline(DWORD id) override { Note("offline " + N(id)); }
    void OnPlayerExit(DWORD id, short reason) override { Note("exit " + N(id) + " " + N(reason)); }
    void OnWatcherLeft(DWORD id) override { Note("watcher left " + N(id)); }
    void OnExitVoteRequest(DWORD id) override { Note("request " + N(id)); }
    void OnExitVoteResult(DWORD id, short vote) override { Note("vote " + N(id) + " " + N(vote)); }
    void OnFinishHandFirst(DWORD id) override { Note("finish " + N(id)); }
    void OnRefereeLeft(DWORD id) override { Note("referee left " + N(id)); }

private:
    // Ids are unsigned and print as such, while shorts keep their sign: FFFF in a short field
    // appears as -1.
    template <typename T> static std::string N(T v) { return std::to_string(v); }
    void Note(std::string s) { ++calls, last = std::move(s); }
    // Note replaces the last line first, and the ids are then appended to it, so a list counts as
    // one call however many records it has.
    template <typename R> void List(const char* name, const std::vector<R>& r) {
        Note(name + (" " + N(r.size())));
        listed = r.size();
        for (const R& x : r) last += " " + N(x.id);
    }
};

// The body in a heap block of exactly its size.
Dispatched Dispatch(WORD type, const std::vector<BYTE>& body, Recorder& r) {
    auto block = std::make_unique<BYTE[]>(body.size() + 1);
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!body.empty()) std::memcpy(block.get(), body.data(), body.size());
    // The block is freed on return, so a target may not keep pointers into the body. Recorder
    // turns what it needs into text during the call.
    return vyn::DispatchCommonMessage(type, std::span<const BYTE>(block.get(), body.size()), r);
}

std::vector<BYTE> Patterned(size_t n) {
    std::vector<BYTE> b(n);
    // The factor is odd, so 256 consecutive bytes all differ; the first four are 11, 48, 85 and
    // 122.
    for (size_t i = 0; i < n; ++i) b[i] = BYTE(i * 37 + 11);
    return b;
}

// A common message holds one fixed record, or a list of any number of records.
bool IsList(const vyn::CommonMessage& m) {
    return m.recordSize != 0;
}
size_t RecordSize(const vyn::CommonMessage& m) {
    return IsList(m) ? m.recordSize : m.fixedSize;
}

} // namespace

// The size is a list's record, or the part of the one record that its handler reads: 1504 reads nothing of
// its 8 bytes, 1516, 1527, 1531 and 2561 only the id at +0, 1533 the id at +4.
TEST(TableMessages, EveryReceivedTypeHasItsRecordAndTwin) {
    struct Row {
        WORD type;
        size_t size;
        bool list;
    } rows[] = {
        {1502, 8, false},   {2502, 8, false},  {1503, 12, false}, {2503, 12, false}, {1504, 0, false},
        {2504, 0, false},   {1506, 192, true}, {2506, 144, true}, {2556, 48, true},  {1507, 192, false},
        {2507, 144, false}, {2557, 48, false}, {1510, 28, false}, {2510, 28, false}, {1511, 0, false},
        {2511, 0, false},   {1516, 4, false},  {2516, 4, false},  {1526, 8, false},  {2526, 8, false},
        {1527, 4, false},   {2527, 4, false},  {1531, 4, false},  {2531, 4, false},  {1532, 16, false},
        {2532, 16, false},  {1533, 8, false},  {2533, 8, false},  {2561, 4, false},  {2551, 0, false},
    };
    EXPECT_EQ(vyn::CommonMessages().size(), std::size(rows));
    for (const Row& row : rows) {
        const vyn::CommonMessage* m = vyn::FindCommonMessage(row.type);
        ASSERT_NE(m, nullptr) << row.type;
        EXPECT_EQ(RecordSize(*m), row.size) << row.type;
        EXPECT_EQ(IsList(*m), row.list) << row.type;
    }
    for (WORD other : {1501, 1505, 1509, 1521, 2521, 701, 0, 65535})
        EXPECT_EQ(vyn::FindCommonMessage(WORD(other)), nullptr);
}

TEST(TableMessages, FieldsAreReadFromTheirOffsetsInHostOrder) {
    struct Case {
        WORD type;
        std::string body;
        std::string line;
    } cases[] = {
        {1502, "0001e24000010002", "state 123456 1 2"},
        {2502, "00000007ffff0006", "state 7 -1 6"},
        {1503, "7777000a0000555500000063", "start 10 0 99"},
        {2503, "0000000bffffaaaa00000064", "start 11 -1 100"},
        {1504, "ffffffffffff0000", "cannot"},
        {1510,
         "ffffffffffff0000"
         "12345678"
         "eeee0000"
         "00000064"
         "dddd0000"
         "000000c8",
         "login 305419896 100 200"},
        {1516, "000003e7aaaabbbb", "offline 999"},
        {2526, "000003e8aaaa0003", "exit 1000 3"},
        {1527, "000003e9aaaabbbbcccc0000", "watcher left 1001"},
        {2531, "000003eaaaaabbbb", "request 1002"},
        {1532, "000003eb00010000000003ec00020001", "vote 1003 1"},
        {2533, "aaaa0000000003edbbbb0000", "finish 1005"},
        {2561, "000003eeaaaabbbb", "referee left 1006"},
    };
    for (const Case& c : cases) {
        Recorder r;
        EXPECT_EQ(Dispatch(c.type, FromHex(c.body), r), Dispatched::kHandled) << c.type;
        EXPECT_EQ(r.last, c.line) << c.type;
        // A longer body is read up to its record.
        std::vector<BYTE> longer = FromHex(c.body + "ffff");
        EXPECT_EQ(Dispatch(c.type, longer, r), Dispatched::kHandled) << c.type;
        EXPECT_EQ(r.last, c.line) << c.type;
        // A shorter one is enough when it holds what is read (a 1504 of no bytes ends the game all the same).
        std::vector<BYTE> shorter = FromHex(c.body);
        shorter.resize(vyn::FindCommonMessage(c.type)->fixedSize);
        r.last.clear();
        EXPECT_EQ(Dispatch(c.type, shorter, r), Dispatched::kHandled) << c.type;
        EXPECT_EQ(r.last, c.line) << c.type;
    }
    Recorder r;
    EXPECT_EQ(Dispatch(1504, {}, r), Dispatched::kHandled);
    EXPECT_EQ(Dispatch(1533, FromHex("00000000000003ed"), r), Dispatched::kHandled);
    EXPECT_EQ(Dispatch(1533, FromHex("00000000000003"), r), Dispatched::kDropped);
    EXPECT_EQ(r.calls, 2);
    r.calls = 0;
    EXPECT_EQ(Dispatch(1511, {}, r), Dispatched::kIgnored);
    EXPECT_EQ(Dispatch(2551, FromHex("0102"), r), Dispatched::kIgnored);
    EXPECT_EQ(Dispatch(1521, FromHex("0102"), r), Dispatched::kNotCommon);
    EXPECT_EQ(r.calls, 0);
}

TEST(TableMessages, ShortBodiesAreDroppedWithoutAReadPastTheirEnd) {
    for (const vyn::CommonMessage& m : vyn::CommonMessages()) {
        const size_t size = RecordSize(m);
        if (size == 0) continue;
        if (IsList(m)) {
            // A list of k records and a partial one: k records, the partial one left unread.
            for (size_t k = 0; k <= 3; ++k)
                for (size_t extra : {size_t(0), size_t(1), size - 1}) {
                    Recorder r;
                    EXPECT_EQ(Dispatch(m.type, Patterned(k * size + extra), r), Dispatched::kHandled);
                    EXPECT_EQ(r.calls, 1) << m.type;
                    EXPECT_EQ(r.listed, k) << m.type << " with " << k << " records and " << extra;
                }
            continue;
        }
        for (size_t n = 0; n < size; ++n) {
            Recorder r;
            EXPECT_EQ(Dispatch(m.type, Patterned(n), r), Dispatched::kDropped) << m.type << " of " << n;
            EXPECT_EQ(r.calls, 0) << m.type << " of " << n;
        }
        Recorder r;
        EXPECT_EQ(Dispatch(m.type, Patterned(size), r), Dispatched::kHandled) << m.type;
        EXPECT_EQ(r.calls, 1) << m.type;
    }
}

TEST(TableMessages, RandomBodiesOfEveryTypeStayInsideTheirBytes) {
    std::mt19937 rng(77);
    for (int round = 0; round < 4000; ++round) {
        const vyn::CommonMessage& m = vyn::CommonMessages()[rng() % vyn::CommonMessages().size()];
        const size_t size = RecordSize(m);
        std::vector<BYTE> body(rng() % (3 * size + 8));
        for (BYTE& b : body) b = BYTE(rng());
        Recorder r;
        const Dispatched d = Dispatch(m.type, body, r);
        if (IsList(m))
            EXPECT_EQ(r.listed, body.size() / size);
        else
            EXPECT_EQ(d == Dispatched::kDropped, body.size() < size) << m.type;
    }
}

TEST_F(FrameTest, PackersBuildWholeFramesWithZeroGaps) {
    // Each packer advances the counter and uses the new value, so the three frames take 42, 43 and
    // 44. Packing in another order would break the checks below.
    vyn::SetSequenceCounter(41);
    LeaveBeforeStartBody leave;
    leave.m_nId = 0x01020304;
    leave.m_nSeat = 3;
    MessageBuffer m = PackLeaveBeforeStart(leave);
    std::vector<BYTE> frame = FrameBytes(m);
    // The body begins at offset 32 and 17 bytes follow it: 32 + 8 + 17 is 57. The header's length
    // field counts only body and trailer, 25 here.
    ASSERT_EQ(frame.size(), 8u + 49);
    const MessageHeader h = ReceivedHeader(frame);
    EXPECT_EQ(h.m_nType, 1505);
    EXPECT_EQ(h.m_nLength, 8u + 17);
    EXPECT_EQ(h.m_nSequence, 42u);
    // The id and the seat are big-endian, and the two bytes after the seat are the gap, which must
    // be zero.
    EXPECT_EQ(std::vector<BYTE>(frame.begin() + 32, frame.begin() + 40), FromHex("0102030400030000"));
    // The trailer check is given the body and trailer together, without the header.
    std::vector<BYTE> rest(frame.begin() + 32, frame.end());
    EXPECT_TRUE(vyn::TrailerMatches(rest, vyn::TrailerKind::Fixed, 0, vyn::ProcessFrameKeys()));

    ExitVoteBody vote;
    vote.m_nId = 5, vote.m_nSeat = 1, vote.m_nAskerId = 6, vote.m_nAskerSeat = 2, vote.m_nVote = 1;
    MessageBuffer voted = PackExitVote(vote);
    frame = FrameBytes(voted);
    // The gap after the first seat puts the second id at offset 8 of the body; the last two
    // numbers follow without a gap.
    EXPECT_EQ(std::vector<BYTE>(frame.begin() + 32, frame.begin() + 48),
              FromHex("00000005000100000000000600020001"));
    rest.assign(frame.begin() + 32, frame.end());
    // This message has a keyed trailer, checked with the frame's own sequence number, 43. The
    // leave message above has a fixed one and is checked with 0.
    EXPECT_TRUE(vyn::TrailerMatches(rest, vyn::TrailerKind::Keyed, 43, vyn::ProcessFrameKeys()));

    MessageBuffer keep = PackKeepAlive(MSG_WATCH_KEEP_ALIVE);
    // With no body, only the 32 bytes before it and the 17 after it remain.
    EXPECT_EQ(keep.GetFrameLength(), 49u);
    EXPECT_EQ(ReceivedHeader(FrameBytes(keep)).m_nType, 2511);
    EXPECT_EQ(vyn::GetSequenceCounter(), 44u);
}
