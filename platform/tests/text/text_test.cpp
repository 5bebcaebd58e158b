/*
 * Checks the conversions between CP936, UTF-8 and UTF-16, and the helpers that measure and copy
 * strings by the byte. Good text has to survive the way there and back, and broken text has to
 * leave a visible mark. Both sides of a comparison can be written as plain literals because the
 * compiler encodes narrow and u8 ones differently.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace plat;

// Narrow literals are compiled to CP936; u8 literals stay UTF-8.
TEST(Cp936, LiteralsAreCp936AndRoundTrip) {
    struct Case {
        const char* cp936;
        const char8_t* utf8;
    } cases[] = {
        {"不符合出牌规则", u8"不符合出牌规则"},
        {"不能连接服务器，游戏结束", u8"不能连接服务器，游戏结束"},
        {"主裁判", u8"主裁判"},
        {"副裁判", u8"副裁判"},
        {"宋体", u8"宋体"},
        {"FromCharsToCards:无效字符：%d", u8"FromCharsToCards:无效字符：%d"},
        {"plain ascii", u8"plain ascii"},
    };
    for (const auto& c : cases) {
        std::string utf8(reinterpret_cast<const char*>(c.utf8));
        EXPECT_EQ(Utf8ToCp936(utf8), c.cp936) << utf8;
        EXPECT_EQ(Cp936ToUtf8(c.cp936), utf8);
        EXPECT_EQ(Utf16ToCp936(Cp936ToUtf16(c.cp936)), c.cp936);
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8);
    }
    // Two bytes a character in CP936.
    EXPECT_EQ(std::strlen("宋体"), 4u);
    // Spelled out in bytes, this pins the compiler setting the cases above rest on.
    EXPECT_EQ(std::string("宋体"), std::string("\xCB\xCE\xCC\xE5"));
}

TEST(Cp936, BrokenInputIsReplacedNotDropped) {
    // A lead byte with no trail at the end, and a lone 0xFF.
    EXPECT_EQ(Cp936ToUtf8("a\xFF"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");
    // Three bytes are one whole character and the lead byte of the next. The lone lead becomes
    // U+FFFD, EF BF BD in UTF-8; CP936 lacks that character, so the other direction gives '?'.
    std::string cut = std::string("宋体").substr(0, 3);
    EXPECT_EQ(Cp936ToUtf8(cut), Cp936ToUtf8("宋") + "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToCp936("x\xC3"), "x?");
}

TEST(Cp936, CharLengthAndBoundedCopy) {
    std::string s = "a宋";
    EXPECT_EQ(Cp936CharLength(s, 0), 1u);
    EXPECT_EQ(Cp936CharLength(s, 1), 2u);
    EXPECT_EQ(Cp936CharLength(s, 3), 0u);

    char field[4] = {'w', 'x', 'y', 'z'}; // no terminator
    char out[32];
    EXPECT_EQ(CopyBounded(out, sizeof out, field, sizeof field), 4u);
    EXPECT_STREQ(out, "wxyz");
    char small[3];
    // Three bytes hold two characters and the terminator, which the result does not count.
    EXPECT_EQ(CopyBounded(small, sizeof small, "hello", 6), 2u);
    EXPECT_STREQ(small, "he");
    EXPECT_EQ(CopyBounded(out, sizeof out, nullptr, 10), 0u);
    EXPECT_STREQ(out, "");
}
