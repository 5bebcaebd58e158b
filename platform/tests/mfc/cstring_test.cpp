/*
 * Checks CString against fixed inputs, with weight on CP936 text whose second bytes look like
 * ASCII. Two fixture strings feed the search, case and trim tests, and the first test pins their
 * bytes, so a wrong character set shows up there and not as puzzling offsets later. Extraction and
 * search are table driven: results are computed while the table is built, and the loop then
 * compares them. The other tests mostly change one string step by step, so the order of their
 * statements matters.
 */
#include "platform/mfc/cstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Narrow literals are CP936 at run time. 乗 is 0x81 0x5C and 乤 is 0x81 0x61: their second bytes are a
// backslash and an 'a', which a byte-wise search or case change would mistake for ASCII.
const char kBackslashTrail[] = "乗";
const char kLetterTrail[] = "乤";

// If the literals were left as UTF-8, 乗 would take three bytes and offsets such as 5 and 9 in the
// search table would no longer hold.
TEST(CString, Cp936FixturesHaveAsciiSecondBytes) {
    EXPECT_EQ(std::string(kBackslashTrail), "\x81\x5C");
    EXPECT_EQ(std::string(kLetterTrail), "\x81\x61");
}

// Counts and starts outside the text are clamped. "abc\def" has 7 bytes, so Mid(5, 99) finds two
// left and gives "ef", while Mid(-3, 2) starts at 0 and still takes two, giving "ab".
TEST(CString, ExtractsClampToTheText) {
    const CString s("abc\\def");
    struct Case {
        const char* what;
        CString got;
        const char* want;
    } cases[] = {
        {"Left", s.Left(3), "abc"},
        {"Left past the end", s.Left(99), "abc\\def"},
        {"Left negative", s.Left(-1), ""},
        {"Mid to the end", s.Mid(4), "def"},
        {"Mid with count", s.Mid(1, 2), "bc"},
        {"Mid count past the end", s.Mid(5, 99), "ef"},
        {"Mid first past the end", s.Mid(99), ""},
        {"Mid negative first", s.Mid(-3, 2), "ab"},
        {"Mid negative count", s.Mid(1, -2), ""},
        {"Right", s.Right(3), "def"},
        {"Right past the start", s.Right(99), "abc\\def"},
        {"Right negative", s.Right(-1), ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.got, c.want) << c.what;
}

TEST(CString, SearchesMatchWholeCharactersOnly) {
    // Byte offsets: C 0, colon 1, backslash 2, 乗 3 to 4, backslash 5, log 6 to 8, 乗 9 to 10. A
    // byte-wise search would also stop at 4 and 10, so Find from 3 must give 5, Find from 6 must
    // give -1 and ReverseFind must give 5.
    const CString path = CString("C:\\") + kBackslashTrail + "\\log" + kBackslashTrail;
    const CString letters = CString(kLetterTrail) + "a";
    struct Case {
        const char* what;
        int got;
        int want;
    } cases[] = {
        {"Find char", path.Find('\\'), 2},
        {"Find char from a start", path.Find('\\', 3), 5},
        {"Find char after the last", path.Find('\\', 6), -1},
        {"Find start past the end", path.Find('C', 99), -1},
        {"Find zero byte", path.Find('\0'), -1},
        {"Find text", path.Find("log"), 6},
        {"Find empty text", path.Find(""), 0},
        {"Find text at the end", path.Find(kBackslashTrail, 6), 9},
        {"Find text not there", path.Find("logs"), -1},
        {"ReverseFind skips second bytes", path.ReverseFind('\\'), 5},
        {"ReverseFind none", path.ReverseFind('x'), -1},
        {"FindOneOf", path.FindOneOf("/\\"), 2},
        {"FindOneOf double-byte", path.FindOneOf(kBackslashTrail), 3},
        {"FindOneOf none", path.FindOneOf("xyz"), -1},
        {"Find letter skips second bytes", letters.Find('a'), 2},
        {"GetLength counts bytes", path.GetLength(), 11},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CString, CaseAndTrimLeaveDoubleByteCharactersAlone) {
    // The double-byte character stands at both ends, so the walk must skip its second byte at the
    // start and still be in step at the end.
    CString s = CString(kLetterTrail) + "ab" + kLetterTrail;
    s.MakeUpper();
    EXPECT_EQ(s, CString(kLetterTrail) + "AB" + kLetterTrail);
    s.MakeLower();
    EXPECT_EQ(s, CString(kLetterTrail) + "ab" + kLetterTrail);

    EXPECT_EQ(CString("AbC").CompareNoCase("aBc"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_EQ((CString(kLetterTrail) + "A").CompareNoCase((CString(kLetterTrail) + "a")), 0);
    // 0x81 0x61 and 0x81 0x41 are two different characters, not one in two cases.
    EXPECT_NE(CString(kLetterTrail).CompareNoCase("\x81\x41"), 0);

    // The last byte here is 0x5C. Trimming by bytes would remove it and leave the lead byte 0x81
    // alone.
    CString dir = CString("dir") + kBackslashTrail;
    dir.TrimRight('\\');
    EXPECT_EQ(dir, CString("dir") + kBackslashTrail);
    CString slashes("\\\\dir\\\\");
    // The trims return the string itself, so the chain changes slashes in place. A string argument
    // is a set of characters, not a suffix.
    slashes.TrimRight("\\/").TrimLeft('\\');
    EXPECT_EQ(slashes, "dir");
    CString spaced(" \t 宋体 \r\n");
    spaced.Trim();
    EXPECT_EQ(spaced, "宋体");
    CString marks = CString(kBackslashTrail) + "x" + kBackslashTrail;
    marks.TrimLeft(kBackslashTrail).TrimRight(kBackslashTrail);
    EXPECT_EQ(marks, "x");
}

TEST(CString, FormatsPrintfStyle) {
    CString s;
    s.Format("%s(%s)说", "nick", "user");
    EXPECT_EQ(s, "nick(user)说");
    s.Format("%s?type=%d&subtype=%d&roomid=%d", "http://a/b", 1, -2, 30);
    EXPECT_EQ(s, "http://a/b?type=1&subtype=-2&roomid=30");
    s.Format("%s\\landres%d1.dll", "C:\\games", 0);
    EXPECT_EQ(s, "C:\\games\\landres01.dll");
    std::string big(5000, 'x');
    s.Format("[%s]", big.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    // Its own text as an argument.
    s = "ab";
    // Both arguments point into the text of s, so the result must be complete before the old text
    // is overwritten or freed.
    s.Format("%s-%s", (LPCSTR)s, s.GetString());
    EXPECT_EQ(s, "ab-ab");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, BufferHandsOutWritableBytes) {
    CString s;
    LPSTR p = s.GetBuffer(200);
    std::strcpy(p, "C:\\dir");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "C:\\dir");
    EXPECT_EQ(s.GetLength(), 6);

    p = s.GetBuffer(10); // keeps the text
    // Index 6 held the terminator of "C:\dir". Once it is overwritten a new one must go to index
    // 7, because ReleaseBuffer without an argument measures up to the first zero byte.
    p[6] = '\\';
    p[7] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "C:\\dir\\");
    s.GetBuffer(0);
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "C:");
    s.ReleaseBuffer(99); // never grows past the buffer
    EXPECT_EQ(s, "C:");
    // Sets the length to 3 and keeps the first two bytes; -1 below then measures again, like the
    // call without an argument.
    p = s.GetBufferSetLength(3);
    p[2] = 'x';
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s, "C:x");
}

TEST(CString, BuildsAndCompares) {
    CString s("b");
    s += "c";
    s += 'd';
    s += CString("e");
    EXPECT_EQ("a" + s + 'f', "abcdef");
    EXPECT_EQ('a' + s, CString("abcde"));
    EXPECT_EQ(CString("ab", 1), "a");
    EXPECT_EQ(CString('-', 3), "---");
    EXPECT_EQ(CString(static_cast<LPCSTR>(nullptr)), "");
    EXPECT_TRUE(CString("").IsEmpty());

    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE("abd" > CString("abc"));
    // Bytes compare unsigned: a double-byte character sorts after ASCII.
    EXPECT_TRUE(CString("z") < CString("啊"));
    EXPECT_EQ(CString("a").Compare("b"), -1);
    EXPECT_EQ(CString("b").Compare("a"), 1);

    s = "xy";
    EXPECT_EQ(s.GetAt(1), 'y');
    EXPECT_EQ(s[0], 'x');
    EXPECT_EQ(s.GetAt(2), '\0');
    s.SetAt(0, 'X');
    // A write past the end is ignored and the length stays 2, just as reading at the length,
    // GetAt(2) above, gives a zero byte.
    s.SetAt(5, 'Z');
    EXPECT_EQ(s, "Xy");
    EXPECT_STREQ(static_cast<LPCSTR>(s), "Xy");
    s.Empty();
    EXPECT_EQ(s.GetLength(), 0);
}

} // namespace
