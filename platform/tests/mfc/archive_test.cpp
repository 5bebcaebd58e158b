/*
 * Pins down the bytes CArchive writes, what it reads back, and which exception each failure
 * raises, all through real files. Stored runs a writing callback and returns the resulting bytes;
 * LoadCause goes the other way, feeding given bytes to a reading callback and turning an archive
 * exception into its cause. Two tests are tables of such callbacks, while the rest build the file
 * and archive themselves to control when each is closed. Archives buffer, so a storing one has to
 * be closed or destroyed before its file is examined. Exceptions arrive as pointers, and the
 * catching code releases them with Delete.
 */
#include "platform/mfc/archive.h"

#include "mfc_test_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using mfctest::ReadAll;
using mfctest::TestPath;
using mfctest::WriteAll;

namespace {

// The bytes a storing archive writes for fn.
std::string Stored(const std::string& name, const std::function<void(CArchive&)>& fn, int bufSize = 4096) {
    // Every caller passes its own name, so that no case reads a file left by another.
    std::string path = TestPath(name);
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store, bufSize);
    fn(ar);
    // The archive closes first because it still has to write its buffer into the file; in the
    // other order those bytes would have nowhere to go.
    ar.Close();
    f.Close();
    return ReadAll(path);
}

// Runs fn over a loading archive of bytes; returns the archive exception's cause, or -1 when none.
int LoadCause(const std::string& name, const std::string& bytes, const std::function<void(CArchive&)>& fn) {
    std::string path = TestPath(name);
    WriteAll(path, bytes);
    CFile f(path.c_str(), CFile::modeRead);
    CArchive ar(&f, CArchive::load, 4096);
    // Only archive exceptions become a number. A CFileException passes through and fails the
    // calling test.
    try {
        fn(ar);
    } catch (CArchiveException* e) {
        // The cause is copied out first, as Delete ends the exception's life.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

std::string Bytes(std::initializer_list<unsigned> values) {
    std::string s;
    // Appending one char at a time keeps zero bytes, which building from a C string would cut off.
    for (unsigned v : values) s += char(v);
    return s;
}

TEST(CArchive, WritesLittleEndianAndStringPrefixes) {
    // A text's length takes 1 byte up to 254, then 0xFF and 2 bytes up to 65533, then three 0xFF
    // and 4 bytes. So 255 letters make 3 + 255 = 258 bytes, and 65534 make 7 + 65534 = 65541. The
    // length 65534 needs the long form because 0xFFFE in the 16-bit field is a marker, not a
    // length.
    struct Case {
        const char* what;
        std::function<void(CArchive&)> write;
        std::string head; // the first bytes written
        size_t total;
    } cases[] = {
        {"BYTE", [](CArchive& ar) { ar << BYTE(0x12); }, Bytes({0x12}), 1},
        {"WORD", [](CArchive& ar) { ar << WORD(0x1234); }, Bytes({0x34, 0x12}), 2},
        {"SHORT", [](CArchive& ar) { ar << SHORT(-2); }, Bytes({0xFE, 0xFF}), 2},
        {"LONG", [](CArchive& ar) { ar << LONG(0x12345678); }, Bytes({0x78, 0x56, 0x34, 0x12}), 4},
        {"negative LONG", [](CArchive& ar) { ar << LONG(-1); }, Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 4},
        {"DWORD", [](CArchive& ar) { ar << DWORD(0x89ABCDEF); }, Bytes({0xEF, 0xCD, 0xAB, 0x89}), 4},
        {"BOOL", [](CArchive& ar) { ar << BOOL(TRUE); }, Bytes({1, 0, 0, 0}), 4},
        {"empty text", [](CArchive& ar) { ar << CString(); }, Bytes({0}), 1},
        {"CP936 text", [](CArchive& ar) { ar << CString("宋体"); }, Bytes({4, 0xCB, 0xCE, 0xCC, 0xE5}), 5},
        {"254 bytes", [](CArchive& ar) { ar << CString('a', 254); }, Bytes({0xFE, 'a'}), 255},
        {"255 bytes", [](CArchive& ar) { ar << CString('a', 255); }, Bytes({0xFF, 0xFF, 0x00, 'a'}), 258},
        {"65533 bytes", [](CArchive& ar) { ar << CString('a', 65533); }, Bytes({0xFF, 0xFD, 0xFF, 'a'}),
         65536},
        {"65534 bytes", [](CArchive& ar) { ar << CString('a', 65534); },
         Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00, 'a'}), 65541},
        {"raw bytes", [](CArchive& ar) { ar.Write("xyz", 3); }, "xyz", 3},
    };
    int i = 0;
    for (const auto& c : cases) {
        std::string bytes = Stored("golden" + std::to_string(i++), c.write);
        EXPECT_EQ(bytes.size(), c.total) << c.what;
        EXPECT_EQ(bytes.substr(0, c.head.size()), c.head) << c.what;
        // The head stops at the first letter of a long text. Those texts repeat one letter, so the
        // last byte written must match the last byte of the head.
        if (bytes.size() > c.head.size()) {
            EXPECT_EQ(bytes.back(), c.head.back()) << c.what;
        }
    }
}

// Every value through a real file and back, with the usual buffer and with the smallest one.
TEST(CArchive, RoundTripsEveryValue) {
    // Larger than the 4096 byte buffer, so the raw block cannot pass through it in one piece.
    const std::string big(10000, 'q');
    // The lengths sit on both sides of each change of prefix: 254 and 255, 65533 and 65534.
    const CString texts[] = {CString(),          CString("不符合出牌规则"), CString('t', 254),
                             CString('t', 255),  CString('t', 65533),       CString('t', 65534),
                             CString('t', 70000)};
    // A buffer size of 1 is less than most of these values need, so they must survive even when
    // the buffer asked for can't hold them.
    for (int bufSize : {4096, 1}) {
        std::string path = TestPath("roundtrip" + std::to_string(bufSize));
        {
            // The inner scope closes the file before it is opened again for reading.
            CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&f, CArchive::store, bufSize);
            ar << BYTE(0) << BYTE(0xFF) << WORD(0xFFFF) << SHORT(-32768) << SHORT(32767);
            // BOOL and the plain 7 are both stored as four bytes, and are read back below as the
            // LONGs l2 and l3.
            ar << LONG(INT_MIN) << LONG(INT_MAX) << DWORD(0xFFFFFFFF) << BOOL(TRUE) << 7;
            for (const auto& t : texts) ar << t;
            ar.Write(big.data(), UINT(big.size()));
            ar << LONG(42);
            ar.Close();
        }
        CFile f(path.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load, bufSize);
        EXPECT_TRUE(ar.IsLoading());
        BYTE b0, b1;
        WORD w;
        SHORT s0, s1;
        LONG l0, l1, l2, l3, l4;
        DWORD dw;
        // The file holds no type marks, so the reads must follow the order and sizes of the writes
        // exactly.
        ar >> b0 >> b1 >> w >> s0 >> s1 >> l0 >> l1 >> dw >> l2 >> l3;
        EXPECT_EQ(b0, 0);
        EXPECT_EQ(b1, 0xFF);
        EXPECT_EQ(w, 0xFFFF);
        EXPECT_EQ(s0, -32768);
        EXPECT_EQ(s1, 32767);
        EXPECT_EQ(l0, INT_MIN);
        EXPECT_EQ(l1, INT_MAX);
        EXPECT_EQ(dw, 0xFFFFFFFFu);
        EXPECT_EQ(l2, TRUE);
        EXPECT_EQ(l3, 7);
        for (const auto& t : texts) {
            CString got;
            ar >> got;
            EXPECT_EQ(got, t) << t.GetLength();
        }
        std::string raw(big.size(), '\0');
        EXPECT_EQ(ar.Read(raw.data(), UINT(raw.size())), raw.size());
        EXPECT_EQ(raw, big);
        ar >> l4;
        // A correct number after the raw block shows that Read consumed neither too much nor too
        // little.
        EXPECT_EQ(l4, 42);
        char spare[8];
        EXPECT_EQ(ar.Read(spare, sizeof spare), 0u); // raw reads end quietly
    }
}

TEST(CArchive, EndOfDataThrowsEndOfFile) {
    // Both are shared by all rows through the captures. Text keeps its old value because a string
    // that fails to load must not be assigned, even partly.
    LONG l = 0;
    CString text("unchanged");
    // The rows break off inside a number, inside a length prefix, or inside a text: {10, 'a', 'b'}
    // promises ten bytes and has two. The huge lengths promise far more than the single letter
    // present. A cause of -1 expects no exception.
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void(CArchive&)> read;
        int cause;
    } cases[] = {
        {"empty file", "", [&](CArchive& ar) { ar >> l; }, CArchiveException::endOfFile},
        {"LONG cut short", Bytes({1, 2, 3}), [&](CArchive& ar) { ar >> l; }, CArchiveException::endOfFile},
        {"WORD cut short", Bytes({1}),
         [&](CArchive& ar) {
             WORD w;
             ar >> w;
         },
         CArchiveException::endOfFile},
        {"text cut short", Bytes({10, 'a', 'b'}), [&](CArchive& ar) { ar >> text; },
         CArchiveException::endOfFile},
        {"prefix cut short", Bytes({0xFF, 0x00}), [&](CArchive& ar) { ar >> text; },
         CArchiveException::endOfFile},
        {"huge 16-bit length", Bytes({0xFF, 0xFD, 0xFF, 'a'}), [&](CArchive& ar) { ar >> text; },
         CArchiveException::endOfFile},
        {"huge 32-bit length", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}),
         [&](CArchive& ar) { ar >> text; }, CArchiveException::endOfFile},
        {"0xFFFE marker", Bytes({0xFF, 0xFE, 0xFF, 0, 0}), [&](CArchive& ar) { ar >> text; },
         CArchiveException::badIndex},
        {"whole values then the end", Bytes({5, 0, 0, 0, 9}), [&](CArchive& ar) { ar >> l >> l; },
         CArchiveException::endOfFile},
        {"a whole value", Bytes({5, 0, 0, 0}), [&](CArchive& ar) { ar >> l; }, -1},
    };
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(LoadCause("eof" + std::to_string(i++), c.bytes, c.read), c.cause) << c.what;
        EXPECT_EQ(text, "unchanged") << c.what;
    }
    EXPECT_EQ(l, 5); // the last whole value was read, nothing after it
}

TEST(CArchive, NothingIsReadPastTheEnd) {
    std::string path = TestPath("pastend");
    // Two SHORTs, 1 and 2, followed by a single byte that is too little for a LONG.
    WriteAll(path, Bytes({1, 0, 2, 0, 0}));
    CFile f(path.c_str(), CFile::modeRead);
    {
        CArchive ar(&f, CArchive::load);
        SHORT a, b;
        ar >> a >> b;
        EXPECT_EQ(a + b, 3);
        try {
            LONG l;
            ar >> l;
            ADD_FAILURE() << "read past the end";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e->m_strFileName, path.c_str());
            e->Delete();
        }
        ar.Close(); // hands the file back at the first byte it did not use
    }
    // The two SHORTs used four bytes. The failed LONG used none, so the fifth byte is still there
    // for whoever reads the file next.
    EXPECT_EQ(f.GetPosition(), 4u);
}

// A file that failed to open is not touched until the first read, which throws the file exception.
TEST(CArchive, UnopenedFileFailsOnFirstRead) {
    CFile f;
    EXPECT_FALSE(f.Open("", CFile::modeRead));
    CArchive ar(&f, CArchive::load, 4096);
    // The error must keep the file's own type here: code that catches only CArchiveException will
    // not see it.
    try {
        LONG l;
        ar >> l;
        ADD_FAILURE() << "read from an unopened file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::invalidFile);
        e->Delete();
    }
}

TEST(CArchive, DirectionAndLifetime) {
    // Reading a storing archive and writing a loading one are refused.
    std::string path = TestPath("direction");
    {
        // The file itself allows reading, so the refusal below comes from the archive's direction.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
        CArchive ar(&f, CArchive::store);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_EQ(ar.GetFile(), &f);
        try {
            LONG l;
            ar >> l;
            ADD_FAILURE();
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
            e->Delete();
        }
        // The refused read did no harm: the archive still accepts a value, and that value is all
        // the file holds afterwards.
        ar << LONG(3); // the destructor writes what is pending
    }
    EXPECT_EQ(ReadAll(path), Bytes({3, 0, 0, 0}));
    // LoadCause builds a loading archive, so the callback's write is the wrong direction and fails
    // even with no data.
    EXPECT_EQ(LoadCause("direction-load", "", [](CArchive& ar) { ar << LONG(1); }),
              CArchiveException::readOnly);

    // Abort leaves the pending bytes unwritten; a closed archive refuses further use.
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    ar << LONG(9);
    ar.Abort();
    // Abort lets go of the file without closing it, which is why f can still be asked for its
    // length.
    EXPECT_EQ(ar.GetFile(), nullptr);
    EXPECT_EQ(f.GetLength(), 0u);
    try {
        ar << LONG(1);
        ADD_FAILURE();
    } catch (CArchiveException* e) {
        // The direction was right this time, so the cause is the general one and not readOnly.
        EXPECT_EQ(e->m_cause, CArchiveException::genericException);
        e->Delete();
    }
}

} // namespace
