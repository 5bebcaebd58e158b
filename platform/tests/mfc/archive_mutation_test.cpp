// Damaged archives: every truncation and many random byte flips of a good file, read back the way a saved
// hand is read (counts, then entries of texts and numbers). Only CArchiveException may come out, and no
// allocation may be larger than the file could justify.
#include "platform/mfc/archive.h"

#include "mfc_test_util.h"
#include "testing/alloc_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using mfctest::ReadAll;
using mfctest::TestPath;
using mfctest::WriteAll;

struct Entry {
    CString name, remark;
    SHORT seat = 0;
    std::vector<LONG> values;
};

void StoreSample(CArchive& ar) {
    ar << LONG(1001) << CString("牌局回放 第一局") << SHORT(1) << SHORT(3);
    ar << DWORD(3);
    for (int i = 0; i < 3; ++i) {
        ar << CString('n', 10 + i) << CString('r', i == 2 ? 300 : 5) << SHORT(i) << DWORD(i + 1);
        for (int v = 0; v <= i; ++v) ar << LONG(v * 7) << LONG(-v);
    }
}

// Reads what StoreSample wrote, trusting the counts as a reader of outside data would.
std::vector<Entry> LoadSample(CArchive& ar, size_t fileSize) {
    LONG owner;
    CString title;
    SHORT subType, seats;
    DWORD count;
    ar >> owner >> title >> subType >> seats >> count;
    EXPECT_LE(size_t(title.GetLength()), fileSize);
    std::vector<Entry> entries;
    for (DWORD i = 0; i < count; ++i) {
        Entry e;
        DWORD n;
        ar >> e.name >> e.remark >> e.seat >> n;
        EXPECT_LE(size_t(e.name.GetLength() + e.remark.GetLength()), fileSize);
        for (DWORD v = 0; v < n; ++v) {
            LONG a, b;
            ar >> a >> b;
            e.values.push_back(a);
            e.values.push_back(b);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// The archive exception's cause, or -1 when the whole sample was read.
int LoadCause(const std::string& path, size_t fileSize) {
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load, 4096);
    try {
        LoadSample(ar, fileSize);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

class ArchiveMutation : public ::testing::Test {
protected:
    void SetUp() override {
        std::string path = TestPath("sample");
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        StoreSample(ar);
        ar.Close();
        f.Close();
        good_ = ReadAll(path);
        ASSERT_GT(good_.size(), 300u);
    }

    // Reads bytes back; anything but an archive exception fails the test.
    int Probe(const std::string& bytes) {
        std::string path = TestPath("mutant");
        WriteAll(path, bytes);
        plat::test::BeginAllocationProbe();
        int cause = -2;
        try {
            cause = LoadCause(path, bytes.size());
        } catch (...) {
            ADD_FAILURE() << "an exception other than CArchiveException";
        }
        // The archive's own buffer is the largest allocation a sound reader makes here.
        EXPECT_LE(plat::test::EndAllocationProbe(), size_t(64 * 1024));
        return cause;
    }

    std::string good_;
};

TEST_F(ArchiveMutation, TheSampleReadsBack) {
    std::string path = TestPath("sample");
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    std::vector<Entry> entries = LoadSample(ar, good_.size());
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].remark.GetLength(), 300);
    EXPECT_EQ(entries[2].values, (std::vector<LONG>{0, 0, 7, -1, 14, -2}));
}

TEST_F(ArchiveMutation, EveryTruncationEndsWithEndOfFile) {
    for (size_t n = 0; n < good_.size(); ++n) {
        EXPECT_EQ(Probe(good_.substr(0, n)), CArchiveException::endOfFile) << "cut at " << n;
    }
}

TEST_F(ArchiveMutation, FlippedBytesNeverCrashOrOverAllocate) {
    std::mt19937 rng(936);
    std::uniform_int_distribution<size_t> pos(0, good_.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> flips(1, 4);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = good_;
        for (int k = flips(rng); k > 0; --k) bytes[pos(rng)] = char(byte(rng));
        // Lengths made huge are the interesting damage: plant some on purpose.
        if (round % 5 == 0) bytes.replace(pos(rng) % (bytes.size() - 4), 4, "\xFF\xFF\xFF\xFF");
        int cause = Probe(bytes);
        EXPECT_TRUE(cause == -1 || cause == CArchiveException::endOfFile ||
                    cause == CArchiveException::badIndex)
            << "round " << round << " cause " << cause;
    }
}

} // namespace
