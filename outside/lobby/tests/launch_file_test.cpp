// The launch file: a good file gives the players and setters in order, its UTF-8 texts in CP936; a
// malformed one names its line.
#include "launch_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The file as an editor writes it: UTF-8 (the plain literals of this file are CP936).
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

const std::string kGood = Utf8(u8R"(# three players
player 7 alice 黎明 0 1 4 250
player 8 bob Bob 1
player 9 carol Carol 2 1 5
me alice
seats 3
server 127.0.0.1 7000
proxy 127.0.0.1 1080 user secret
mode watch
levelname 新手
cominfo a hand at table 1
)");

TEST(LaunchFile, ReadsPlayersAndSettersInOrder) {
    lobby::LaunchFile f;
    std::string error;
    ASSERT_TRUE(lobby::ReadLaunchFile(kGood, &f, &error)) << error;
    ASSERT_EQ(f.players.size(), 3u);
    EXPECT_EQ(f.players[0].id, 7u);
    EXPECT_STREQ(f.players[0].username, "alice");
    EXPECT_STREQ(f.players[0].nickname, "黎明") << "texts reach the client in CP936";
    EXPECT_EQ(f.players[0].deskno, 1);
    EXPECT_EQ(f.players[0].gamescore, 250);
    EXPECT_EQ(f.players[2].status, 5);
    EXPECT_EQ(f.players[0].watchno, -1) << "a seated player watches nobody";
    EXPECT_EQ(f.players[2].watchno, 0);
    EXPECT_EQ(f.me, "alice");
    ASSERT_EQ(f.calls.size(), 6u);
    EXPECT_EQ(f.calls[0].key, "seats");
    EXPECT_EQ(f.calls[2].args, (std::vector<std::string>{"127.0.0.1", "1080", "user", "secret"}));
    EXPECT_EQ(f.calls[4].args, (std::vector<std::string>{"新手"}));
    EXPECT_EQ(f.calls[5].args, (std::vector<std::string>{"a hand at table 1"}));
}

TEST(LaunchFile, MalformedLinesAreNamed) {
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"player 1 a A 0\nlevelname 新手\n", "line 2: not UTF-8 text that CP936 can hold"},
        {Utf8(u8"player 1 a A 0\nme a\nlevelname \U0001F600\n"),
         "line 3: not UTF-8 text that CP936 can hold"},
        {"player 1 a A 0\nme a\nseats x\n", "line 3: seats value 1 is not a 16-bit number"},
        {"player 1 a A 0\nme a\nfoo 1\n", "line 3: unknown key 'foo'"},
        {"player 1 a A\n", "line 1: player needs"},
        {"player 1 a A 0\nplayer 1 b B 1\n", "line 2: player id 1 given twice"},
        {"player 1 a A 0\nproxy h 1 user\nme a\n", "line 2: proxy login needs both"},
        {"player 1 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa A 0\n", "line 1: user name longer than 33 bytes"},
        {"player 1 a A 0\nmode sit\n", "line 2: mode is play, watch or review"},
        {"player 1 a A 0\nseats 3\n", "no local player"},
        {"seats 3\n", "no player given"},
    };
    for (const Case& c : cases) {
        lobby::LaunchFile f;
        std::string error;
        EXPECT_FALSE(lobby::ReadLaunchFile(c.text, &f, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(LaunchFile, LimitsCountTheCp936BytesTheClientGets) {
    // 16 wide characters are 32 CP936 bytes (48 in UTF-8): a nickname holds them, not a 17th.
    lobby::LaunchFile f;
    std::string error;
    EXPECT_TRUE(
        lobby::ReadLaunchFile(Utf8(u8"player 1 a 一二三四五六七八九十一二三四五六 0\nme a\n"), &f, &error))
        << error;
    EXPECT_FALSE(
        lobby::ReadLaunchFile(Utf8(u8"player 1 a 一二三四五六七八九十一二三四五六七 0\nme a\n"), &f, &error));
    EXPECT_NE(error.find("line 1: nickname longer than 33 bytes"), std::string::npos) << error;
}

// One blank rule for the blank-line test and the word split: space, tab, vertical tab, form feed and
// carriage return. A line of them alone is blank; between words they separate.
TEST(LaunchFile, LinesOfOnlyBlanksAreSkippedWhateverTheBlanks) {
    for (const char* blank : {"\v", "\f", "\r\r", " \t\v\f\r", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(blank)));
        lobby::LaunchFile f;
        std::string error;
        EXPECT_FALSE(lobby::ReadLaunchFile(blank, &f, &error));
        EXPECT_NE(error.find("no player given"), std::string::npos) << error;
        const std::string text =
            std::string(blank) + "\nplayer 1 a A 0\n" + blank + "\n\vseats\f3" + blank + "\nme\va\n";
        ASSERT_TRUE(lobby::ReadLaunchFile(text, &f, &error)) << error;
        ASSERT_EQ(f.calls.size(), 1u);
        EXPECT_EQ(f.calls[0].key, "seats");
        EXPECT_EQ(f.calls[0].args, std::vector<std::string>{"3"});
        EXPECT_EQ(f.me, "a");
    }
}

} // namespace
