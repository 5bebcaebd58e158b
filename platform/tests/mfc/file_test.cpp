/*
 * Exercises CFile on real files in the test folder and checks the causes that its exceptions
 * carry. WriteAll and ReadAll go around CFile, so what it wrote or kept is judged from outside.
 * Failures come back in two ways: Open returns FALSE and fills the caller's CFileException, while
 * the constructor, reads, writes and seeks throw a pointer that the catcher must Delete. FileCause
 * wraps the second way for one-line checks.
 */
#include "platform/mfc/file.h"

#include "mfc_test_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

using mfctest::ReadAll;
using mfctest::TestPath;
using mfctest::WriteAll;

namespace {

// Runs fn, which must throw CFileException*; returns its cause and frees it.
template <typename Fn> int FileCause(Fn fn) {
    // The cause is copied out before Delete, since that frees e. If nothing is thrown, a failure
    // is recorded and -1 returned, so the test can go on.
    try {
        fn();
    } catch (CFileException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    ADD_FAILURE() << "no CFileException";
    return -1;
}

TEST(CFile, OpenModesCreateTruncateOrKeep) {
    struct Case {
        const char* what;
        UINT flags;
        bool exists;
        bool opens;
        const char* after; // content after writing "xy" at the start
    } cases[] = {
        {"create empties", CFile::modeCreate | CFile::modeWrite, true, true, "xy"},
        {"create makes", CFile::modeCreate | CFile::modeWrite, false, true, "xy"},
        {"no-truncate keeps", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true, true,
         "xyllo"},
        {"no-truncate makes", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, false, true,
         "xy"},
        {"write keeps", CFile::modeWrite | CFile::shareDenyWrite, true, true, "xyllo"},
        {"write needs the file", CFile::modeWrite, false, false, nullptr},
        {"read needs the file", CFile::modeRead, false, false, nullptr},
    };
    // Writing two bytes over "hello" tells the modes apart: a truncated file ends as "xy", a kept
    // one as "xyllo". The counter gives a case its own name, so no file from an earlier case is in
    // the way.
    int i = 0;
    for (const auto& c : cases) {
        std::string path = TestPath("modes" + std::to_string(i++));
        if (c.exists) WriteAll(path, "hello");
        CFile f;
        CFileException error;
        ASSERT_EQ(f.Open(path.c_str(), c.flags, &error), c.opens ? TRUE : FALSE) << c.what;
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::fileNotFound) << c.what;
            EXPECT_EQ(error.m_lOsError, ENOENT) << c.what;
            EXPECT_EQ(error.m_strFileName, path.c_str()) << c.what;
            // A failed Open must not leave an empty file behind.
            EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
            continue;
        }
        f.Write("xy", 2);
        f.Close();
        EXPECT_EQ(ReadAll(path), c.after) << c.what;
    }
}

TEST(CFile, NamesAreCp936WithWindowsSeparators) {
    std::filesystem::create_directories(TestPath("sub"));
    CFile f;
    // The second byte of 乗 is a backslash and must not become a separator.
    std::string name = TestPath("sub") + "\\牌局乗.dat";
    ASSERT_TRUE(f.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite));
    f.Write("ok", 2);
    f.Close();
    // The same file as the operating system sees it, with a UTF-8 name and a slash, so Open
    // converted both the characters and the separator.
    EXPECT_EQ(ReadAll(TestPath(reinterpret_cast<const char*>(u8"sub/牌局乗.dat"))), "ok");
    // The path comes back as it was passed, not as converted, and survives Close.
    EXPECT_EQ(f.GetFilePath(), name.c_str());
}

TEST(CFile, OnlyRegularFilesOpen) {
    std::string dir = TestPath("adir");
    std::filesystem::create_directories(dir);
    std::string fifo = TestPath("afifo");
    // With no writer at the other end, an ordinary open for reading would wait, so losing this
    // check would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The missing folder counts as fileNotFound even with modeCreate: Open makes the file, not the
    // folders above it.
    struct Case {
        const char* what;
        std::string name;
        UINT flags;
        int cause;
    } cases[] = {
        {"empty name", "", CFile::modeRead, CFileException::fileNotFound},
        {"directory", dir, CFile::modeRead, CFileException::accessDenied},
        {"directory for writing", dir, CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
        {"pipe, which would block", fifo, CFile::modeRead, CFileException::accessDenied},
        {"device", "/dev/zero", CFile::modeRead, CFileException::accessDenied},
        {"missing folder", TestPath("none/x"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound},
    };
    for (const auto& c : cases) {
        CFile f;
        CFileException error;
        EXPECT_FALSE(f.Open(c.name.c_str(), c.flags, &error)) << c.what;
        EXPECT_EQ(error.m_cause, c.cause) << c.what;
        EXPECT_FALSE(f.IsOpen()) << c.what;
    }
}

TEST(CFile, ReadsSeeksAndMeasures) {
    std::string path = TestPath("measure");
    WriteAll(path, "0123456789");
    CFile f(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    EXPECT_EQ(f.GetLength(), 10u);
    char buf[32] = {};
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(f.GetPosition(), 4u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 6u); // short only at the end
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    // Seek returns the new offset from the start of the file: 10 - 2 = 8, then 8 + 1 = 9.
    EXPECT_EQ(f.Seek(-2, CFile::end), 8u);
    EXPECT_EQ(f.Seek(1, CFile::current), 9u);
    f.SeekToBegin();
    EXPECT_EQ(f.GetPosition(), 0u);
    EXPECT_EQ(f.SeekToEnd(), 10u);
    // A position before the start and an origin that is none of begin, current and end are both
    // refused with badSeek.
    EXPECT_EQ(FileCause([&] { f.Seek(-1, CFile::begin); }), CFileException::badSeek);
    EXPECT_EQ(FileCause([&] { f.Seek(0, 7); }), CFileException::badSeek);
}

TEST(CFile, FailuresThrowFileExceptions) {
    std::string path = TestPath("failures");
    WriteAll(path, "abc");
    char buf[4];
    CFile closed;
    EXPECT_EQ(FileCause([&] { closed.Read(buf, 1); }), CFileException::invalidFile);
    EXPECT_EQ(FileCause([&] { closed.Write(buf, 1); }), CFileException::invalidFile);
    EXPECT_EQ(FileCause([&] { closed.GetLength(); }), CFileException::invalidFile);
    closed.Close(); // closing a closed file does nothing
    // Flush does not throw on a closed file either, unlike Read, Write and GetLength above.
    closed.Flush();

    CFile reading(path.c_str(), CFile::modeRead);
    // The file is open, so the cause is accessDenied and not invalidFile: the mode given at
    // opening decides which transfers are allowed.
    EXPECT_EQ(FileCause([&] { reading.Write("x", 1); }), CFileException::accessDenied);
    CFile writing(path.c_str(), CFile::modeWrite);
    EXPECT_EQ(FileCause([&] { writing.Read(buf, 1); }), CFileException::accessDenied);

    std::string missing = TestPath("missing");
    // Caught by hand because the file name is checked too, and FileCause hands back the cause
    // alone.
    try {
        CFile f(missing.c_str(), CFile::modeRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_strFileName, missing.c_str());
        e->Delete();
    }
}

TEST(CException, MessagesNameTheCauseAndFile) {
    char text[64];
    CFileException missing(CFileException::fileNotFound, ENOENT, "hand.dat");
    // Starts non-zero, so the check below shows that the call itself set it to 0.
    UINT help = 7;
    ASSERT_TRUE(missing.GetErrorMessage(text, sizeof text, &help));
    EXPECT_STREQ(text, "找不到文件 (hand.dat)");
    EXPECT_EQ(help, 0u);
    CArchiveException eof(CArchiveException::endOfFile);
    // A size of 5 leaves 4 bytes beside the terminator, which is two CP936 characters of two
    // bytes.
    ASSERT_TRUE(eof.GetErrorMessage(text, 5));
    EXPECT_STREQ(text, "文件"); // cut to the buffer
    // A cause outside the known ones still yields a message, the general one.
    CArchiveException odd(99);
    ASSERT_TRUE(odd.GetErrorMessage(text, sizeof text));
    EXPECT_STREQ(text, "发生了未知错误");
    EXPECT_FALSE(odd.GetErrorMessage(nullptr, 0));

    // Delete frees a heap exception and leaves one that is not its own to free.
    CException* heap = new CFileException(CFileException::diskFull);
    heap->Delete();
    // FALSE tells Delete not to free the object. It lives on the stack and is used again after
    // Delete.
    CException local(FALSE);
    local.Delete();
    EXPECT_FALSE(local.GetErrorMessage(text, sizeof text));
    // text still held the message of odd, so an empty string shows that the failing call cleared
    // the buffer.
    EXPECT_STREQ(text, "");
}

} // namespace
