// Damaged input, many times over: truncated and flipped copies of good frames and records, each in a heap
// block of exactly its size so the sanitizers see any read outside it.
#include "frame_test.h"
#include "records/person.h"

#include <cstring>
#include <memory>
#include <random>

using namespace frametest;

namespace {

// Each test creates its own generator from the same fixed seed, so a failing round comes back on
// the next run, whichever other tests run.
struct Mutator {
    std::mt19937 rng{20240601};

    // Gives 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
    size_t Below(size_t n) { return n ? size_t(rng() % n) : 0; }

    // Flips up to four bytes at random; returns the lowest offset flipped (or size when none was).
    size_t Flip(std::vector<BYTE>& bytes) {
        size_t lowest = bytes.size();
        for (size_t n = Below(5); n && !bytes.empty(); --n) {
            size_t at = Below(bytes.size());
            bytes[at] ^= BYTE(1 + Below(255));
            lowest = std::min(lowest, at);
        }
        return lowest;
    }
};

// Even an empty vector gives a non-null pointer, so a length of 0 is tested apart from a null
// body.
std::unique_ptr<BYTE[]> Exact(const std::vector<BYTE>& bytes) {
    auto block = std::make_unique<BYTE[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

void ExpectTerminatedPrefix(const char* field, size_t fieldSize, const BYTE* source, size_t sourceSize) {
    // strnlen returns fieldSize when there is no NUL, which the first ASSERT catches. The second
    // keeps memcmp inside the source field.
    const size_t n = strnlen(field, fieldSize);
    ASSERT_LT(n, fieldSize) << "unterminated";
    ASSERT_LE(n, sourceSize);
    EXPECT_EQ(std::memcmp(field, source, n), 0) << "text not from its own field";
}

} // namespace

TEST_F(FrameTest, DamagedFramesNeverPassOrReadOutside) {
    Mutator m;
    std::vector<BYTE> body(48);
    // Stepping by 7 gives 48 different values, as 7 and 256 share no factor.
    for (size_t i = 0; i < body.size(); ++i) body[i] = BYTE(i * 7);
    for (int round = 0; round < 5000; ++round) {
        const WORD type = round % 2 ? 716 : 1526;
        MessageBuffer sent = Send(type, body, vyn::TrailerKind::Keyed);
        std::vector<BYTE> rest(sent.GetFrame() + 32, sent.GetFrame() + sent.GetFrameLength());
        const MessageHeader header = ReceivedHeader(FrameBytes(sent));
        // Two rounds in three keep the full length; the third cuts at a random point, which may
        // also be the end.
        const size_t kept = round % 3 ? rest.size() : m.Below(rest.size() + 1);
        rest.resize(kept);
        // The rest has 65 bytes. A result of 65 means nothing was flipped and 64 means only the
        // last trailer byte was, so both still count as intact; anything lower hits the body or
        // the digest.
        const size_t flipped = m.Flip(rest);
        auto block = Exact(rest);
        const BOOL ok = VerifyMessageCheck(header, DWORD(rest.size()), block.get());
        // Only an intact body and digest pass; the last trailer byte is not part of the check.
        const bool intact = kept == body.size() + 17 && flipped >= body.size() + 16;
        EXPECT_EQ(ok, intact ? TRUE : FALSE) << "round " << round;
    }
}

TEST(Mutation, DamagedRecordsStayInsideTheirBytes) {
    Mutator m;
    for (int round = 0; round < 3000; ++round) {
        const size_t sizes[] = {sizeof(PlayerInfoRecord), sizeof(WatcherInfoRecord),
                                sizeof(RefereeInfoRecord)};
        const size_t size = sizes[round % 3];
        // Up to twice the record size, so both too short and overlong bodies come up.
        std::vector<BYTE> bytes(m.Below(2 * size + 1));
        // About one byte in 1024 is zero before the flips, so text fields often reach their end
        // without a terminator.
        for (auto& b : bytes) b = BYTE(m.Below(4) ? 0x41 + m.Below(40) : m.Below(256));
        m.Flip(bytes);
        auto block = Exact(bytes);
        const std::span<const BYTE> body(block.get(), bytes.size());
        PersonRecord r;
        bool read = false;
        if (round % 3 == 0) {
            PlayerInfoRecord w;
            if ((read = vyn::ReadRecord(body, w))) PersonFromPlayerInfo(r, w);
        } else if (round % 3 == 1) {
            WatcherInfoRecord w;
            if ((read = vyn::ReadRecord(body, w))) PersonFromWatcherInfo(r, w);
        } else {
            RefereeInfoRecord w;
            if ((read = vyn::ReadRecord(body, w))) PersonFromRefereeInfo(r, w);
        }
        // Extra bytes after the record are allowed; only too few make the read fail.
        ASSERT_EQ(read, bytes.size() >= size) << "round " << round;
        if (!read) continue;
        // The user name takes 34 bytes from offset 4, so the nickname starts at 4 + 34 = 38. It is
        // compared only for player and watcher records.
        ExpectTerminatedPrefix(r.username, sizeof r.username, bytes.data() + 4, 34);
        if (round % 3 != 2) ExpectTerminatedPrefix(r.nickname, sizeof r.nickname, bytes.data() + 38, 34);
    }
}

TEST(Mutation, DamagedLobbyRecordsKeepTextsInTheirFields) {
    Mutator m;
    for (int round = 0; round < 1000; ++round) {
        auto p = std::make_unique<PERSON>();
        BYTE* raw = reinterpret_cast<BYTE*>(p.get());
        // One byte in six is zero, so texts end at varying places. Filling the object this way
        // requires PERSON to stay plain data.
        for (size_t i = 0; i < sizeof(PERSON); ++i) raw[i] = BYTE(m.Below(6) ? 0x30 + m.Below(60) : 0);
        PersonRecord r;
        PersonFromPERSON(r, *p);
        const auto src = [&](const char* f) { return reinterpret_cast<const BYTE*>(f); };
        // The source has 34 bytes and the target 32, so a long name is cut to 31 and a NUL.
        ExpectTerminatedPrefix(r.username, 32, src(p->username), 34);
        ExpectTerminatedPrefix(r.nickname, 32, src(p->nickname), 34);
        // Source and target are both 40 bytes here, so a text that fills the source loses its last
        // character.
        ExpectTerminatedPrefix(r.m_sSRemark, 40, src(p->m_sSRemark), 40);
        ExpectTerminatedPrefix(r.m_sDRemark, 20, src(p->m_sDRemark), 20);
        ExpectTerminatedPrefix(r.m_sCRemark, 20, src(p->m_sCRemark), 20);
        ExpectTerminatedPrefix(r.school_name, 20, src(p->school_name), 20);
        ExpectTerminatedPrefix(r.level_name, 20, src(p->level_name), 20);
    }
}
