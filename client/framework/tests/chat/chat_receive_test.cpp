// Lines that arrive: shown with their sender's format, logged with the time, the next header asked for;
// bodies too short for the record, and texts without their NUL, handled within the received bytes.
#include "chat_fixture.h"

namespace chattest {
namespace {

// The rest of a chat frame as it arrives: the 48-byte record in network order, the text bytes, a trailer.
std::vector<BYTE> Rest(uint32_t sender, COLORREF color, const std::string& textBytes,
                       BYTE trailerByte = 0xAB) {
    ChatLineRecord r;
    r.m_nSenderId = sender;
    // The defaults are filled in first, so that the values below replace them.
    DefaultChatFormat(r);
    r.m_crColor = color;
    r.m_nSize = 10;
    r.m_nStyle3 = 7;
    // Counts whatever the caller put in textBytes, a final NUL included; ToNet must come after it.
    r.m_nTextLength = int16_t(textBytes.size());
    r.ToNet();
    std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    bytes += textBytes;
    bytes.append(vyn::kTrailerBytes, char(trailerByte));
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Passes on the adapter's answer: 1 when it has dealt with the message, 0 when the type is not a
// chat line.
int Deliver(CVynChatImp& c, WORD type, const std::vector<BYTE>& rest) {
    return c.OnNetMessage(type, long(rest.size()), nullptr, reinterpret_cast<const char*>(rest.data()),
                          long(rest.size()));
}

std::vector<std::string> LogLines(const CVynChatImp& c) {
    // Converted to UTF-8 before the backslashes are replaced: in code page 936 the second byte of
    // a character can be 0x5C, and a replacement there would break the character.
    std::string path = plat::Cp936ToUtf8(c.GetChatLogPath().GetString());
    for (char& ch : path)
        if (ch == '\\') ch = '/';
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// "(MM/DD/YY h:m:s)text" with the text after the bracket.
std::string LoggedText(const std::string& line) {
    // The stamp has no bracket inside, so the first one ends it and those in a text such as
    // 李四(lisi) are kept.
    size_t close = line.find(')');
    EXPECT_EQ(line[0], '(');
    return close == std::string::npos ? "" : line.substr(close + 1);
}

TEST_F(ChatTest, EveryChatTypeIsShownLoggedAndAsksForTheNextHeader) {
    TestChatImp& c = NewChat();
    const WORD types[] = {MSG_DESK_CHAT_ON_START, MSG_DESK_CHAT, MSG_WATCH_DESK_CHAT_ON_START,
                          MSG_WATCH_DESK_CHAT, MSG_WATCH_CHAT};
    for (WORD type : types) {
        // The type number is part of the text, so a line in the panel or the log tells which
        // message it came from.
        std::string text = "李四(lisi)说：第" + std::to_string(type) + "条";
        // Appending the char adds a real NUL, which then counts in the record's text length.
        EXPECT_EQ(Deliver(c, type, Rest(1002, RGB(0, 0, 255), text + '\0')), 1);
    }
    EXPECT_EQ(History(c).size(), 5u);
    EXPECT_EQ(History(c)[1], "李四(lisi)说：第1521条");
    std::vector<std::string> log = LogLines(c);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(LoggedText(log[4]), "李四(lisi)说：第2559条");
    // One request for a 32-byte header per line, made by the adapter itself.
    EXPECT_EQ(net.receives, std::vector<LONG>(5, 32));

    EXPECT_EQ(Deliver(c, 1506, Rest(1002, 0, "x")), 0) << "not a chat line";
    // For a foreign type the adapter asks for nothing; the next request is left to its caller.
    EXPECT_EQ(net.receives.size(), 5u);
}

TEST_F(ChatTest, AnUnshownLineIsStillLogged) {
    TestChatImp& c = NewChat();
    // IsChatShown hands this to the adapter; it keeps the line from the panel and not from the
    // log.
    c.shown = 0;
    Deliver(c, MSG_DESK_CHAT, Rest(1002, 0, std::string("看不见") + '\0'));
    EXPECT_TRUE(History(c).empty());
    ASSERT_EQ(LogLines(c).size(), 1u);
    EXPECT_EQ(LoggedText(LogLines(c)[0]), "看不见");
}

TEST_F(ChatTest, AShortRestIsDroppedAndATextWithoutItsNulEndsAtTheBody) {
    TestChatImp& c = NewChat();
    // 48 bytes of record, 3 of text and 17 of trailer, 68 in all.
    std::vector<BYTE> whole = Rest(1002, 0, "abc");
    // Nothing, one byte, as much as a trailer, the record alone, and 64, one byte less than the 65
    // that record and trailer need.
    for (size_t n : {size_t(0), size_t(1), size_t(17), size_t(48), size_t(64)}) {
        std::vector<BYTE> cut(whole.begin(), whole.begin() + n);
        EXPECT_EQ(c.OnNetMessage(MSG_DESK_CHAT, long(n), nullptr, reinterpret_cast<const char*>(cut.data()),
                                 long(n)),
                  1);
    }
    EXPECT_TRUE(History(c).empty());
    EXPECT_TRUE(LogLines(c).empty());
    EXPECT_EQ(net.receives.size(), 5u) << "the next header is asked for all the same";

    // 48 + 17 bytes: an empty line. A text without its NUL stops at the trailer, whose bytes are not text.
    std::vector<BYTE> empty = Rest(1002, 0, "");
    Deliver(c, MSG_DESK_CHAT, empty);
    // With Z as trailer byte, a read past the text length would show up as letters after the text.
    Deliver(c, MSG_DESK_CHAT, Rest(1002, 0, "无结尾", 'Z'));
    EXPECT_EQ(History(c), (std::vector<std::string>{"", "无结尾"}));
}

TEST_F(ChatTest, FilteredLinesFollowTheOptionsAndMyLinesAreHighlighted) {
    TestChatImp& c = NewChat();
    // The first id goes in as the sender and the second in the reserved field; a line is
    // highlighted when either of them is mine, 1001.
    auto show = [&](uint32_t first, uint32_t second, const char* text) {
        TextFormat f;
        f.m_nSenderId = first;
        f.m_nReserved = int32_t(second);
        c.ShowFilteredLine(&f, text);
    };
    show(1001, 0, "我说的");
    show(1002, 0, "别人说的");
    show(1002, 1001, "对我说的");
    // Options stay set for the rest of the test. From here a line with my id in second is hidden,
    // while those with 0 there still pass option 1.
    c.SetOption(1, 1);
    show(1002, 1001, "选项1藏起");
    // Option 3 brings in the blocked list: 1005 is on it and hidden, 1006 is not and appears.
    c.SetOption(3, 1);
    c.blocked = {1005};
    show(1005, 0, "被屏蔽");
    show(1006, 0, "没屏蔽");
    // Option 4 hides the same sender whose line was shown a moment ago.
    c.SetOption(4, 1);
    show(1006, 0, "全藏");
    EXPECT_EQ(History(c), (std::vector<std::string>{"我说的", "别人说的", "对我说的", "没屏蔽"}));
    std::vector<LRESULT> highlighted;
    for (int i = 0; i < 4; ++i) highlighted.push_back(::SendMessage(c.ChatWindow(), LB_GETITEMDATA, i, 0));
    // Item data 1 marks the highlighted lines: the first has my id as sender, the third has it in
    // the reserved field.
    EXPECT_EQ(highlighted, (std::vector<LRESULT>{1, 0, 1, 0}));
}

TEST_F(ChatTest, AdvertAndInputLinesGoToTheControl) {
    TestChatImp& c = NewChat();
    TextFormat f;
    c.ShowAdvertLine(&f, "www.example.com", "广告");
    c.PutInputText("王五");
    // The history and the input text checked below show that neither forwarded operation changes
    // them.
    c.ForwardOperation1();
    c.ForwardOperation2();
    // The panel lists the advert's text and not its address.
    EXPECT_EQ(History(c), std::vector<std::string>{"广告"});
    char input[64] = {};
    ::GetWindowText(::GetDlgItem(c.ChatWindow(), kInputId), input, sizeof input);
    EXPECT_STREQ(input, "王五");
}

} // namespace
} // namespace chattest
