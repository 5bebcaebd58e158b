// The current directory and deleting files, with CP936 names and the system's backslashes.
#include "platform/fileapi.h"
#include "platform/mfc/file.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(FileApi, CurrentDirectoryDeleteAndBackslashesInCp936Names) {
    fs::path dir = fs::path(getenv("ORVANE_TEST_DIR")) / u8"聊天";
    fs::create_directories(dir / u8"子目录");
    std::string was(300, '\0');
    // The call returns the length without the terminator, so resizing cuts the 300 zero bytes down
    // to the path itself.
    was.resize(GetCurrentDirectory(DWORD(was.size()), was.data()));

    ASSERT_TRUE(SetCurrentDirectory(plat::Utf8ToCp936(dir.string()).c_str()));
    char small[4];
    std::string expected = plat::Utf8ToCp936(dir.string());
    // The result has two meanings: with too small a buffer it is the size needed including the
    // terminator, while on success it is the length without it.
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), expected.size() + 1) << "the size it needs";
    char buf[300];
    ASSERT_EQ(GetCurrentDirectory(sizeof buf, buf), expected.size());
    EXPECT_EQ(std::string(buf), expected);

    std::ofstream(dir / u8"子目录" / "log0") << "x";
    EXPECT_TRUE(DeleteFile("子目录\\log0"));
    EXPECT_FALSE(fs::exists(dir / u8"子目录" / "log0"));
    EXPECT_FALSE(DeleteFile("子目录\\log0")) << "gone already";
    EXPECT_FALSE(DeleteFile("子目录")) << "never a directory";
    EXPECT_FALSE(DeleteFile(nullptr));
    EXPECT_FALSE(SetCurrentDirectory("没有这个目录"));
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_TRUE(SetCurrentDirectory(was.c_str()));
}
