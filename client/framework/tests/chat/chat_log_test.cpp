// The chat log: named by a process-wide counter in the current directory, one line per received line,
// deleted with the adapter, copied to a file the user picks; and the chat settings file.
#include "chat_fixture.h"

namespace chattest {
namespace {

namespace fs = std::filesystem;

// Builds what follows the header of a chat message: the record in network order, the text, a null
// and a trailer of filler bytes. The length must be set before ToNet converts the record, and it
// leaves out the null: a text of 5 bytes gives sizeof r + 5 + 1 + kTrailerBytes.
std::vector<BYTE> Line(const std::string& text) {
    ChatLineRecord r;
    DefaultChatFormat(r);
    r.m_nTextLength = int16_t(text.size());
    r.ToNet();
    std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    bytes += text;
    bytes += '\0';
    bytes.append(vyn::kTrailerBytes, '\x11');
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

// Hands the message straight to the adapter, past the network control, so a test can feed lines
// without a server. The buffer lives only for the call.
void Deliver(CVynChatImp& c, const std::string& text) {
    std::vector<BYTE> rest = Line(text);
    c.OnNetMessage(MSG_DESK_CHAT, long(rest.size()), nullptr, reinterpret_cast<const char*>(rest.data()),
                   long(rest.size()));
}

// Searching from the end finds the file name even if a folder above it also starts with log. For a
// path ending in \log7, the 4 added skips the backslash and the three letters and leaves "7".
int LogNumber(const CVynChatImp& c) {
    std::string path = c.GetChatLogPath().GetString();
    size_t at = path.rfind("\\log");
    EXPECT_NE(at, std::string::npos);
    return std::stoi(path.substr(at + 4));
}

TEST_F(ChatTest, LogsAreNamedLog0ToLog10InTurnAndDeletedWithTheirAdapter) {
    // The adapter keeps its path in code page 936 while std::filesystem gives UTF-8, so the
    // expected path is converted before comparing.
    std::string cwd = plat::Utf8ToCp936(fs::current_path().string());
    auto first = std::make_unique<TestChatImp>();
    EXPECT_EQ(std::string(first->GetChatLogPath()), cwd + "\\log" + std::to_string(LogNumber(*first)));
    EXPECT_TRUE(fs::exists(dir / ("log" + std::to_string(LogNumber(*first)))));
    int n = LogNumber(*first);
    std::vector<int> numbers;
    // Each temporary adapter deletes its log at the end of its statement, so only the number held
    // by first stays taken during the loop.
    for (int i = 1; i <= 11; ++i) numbers.push_back(LogNumber(TestChatImp()));
    std::vector<int> expected;
    // With n = 3 the ten numbers are 4 to 10, then 0, 1 and 2. The eleventh would be 3, but first
    // still holds it, so it is 4 again.
    for (int i = 1; i <= 10; ++i) expected.push_back((n + i) % 11);
    expected.push_back((n + 1) % 11);
    EXPECT_EQ(numbers, expected) << "after log10 comes log0, and the number in use is passed over";
    EXPECT_TRUE(std::find(numbers.begin(), numbers.end(), 10) != numbers.end());

    std::string name = "log" + std::to_string(n);
    first.reset();
    EXPECT_FALSE(fs::exists(dir / name));
    // rfind with position 0 returns 0 only when the name begins with "log", so this shows that
    // none of the temporary adapters left a log behind.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().filename().string().rfind("log", 0), 0u);
}

// Another client's log in the same folder, or a link placed at a name, is never opened: the next free number
// is taken, made new and readable by the user only, and only that file is deleted at the end.
TEST_F(ChatTest, ALogTakesAFreeNumberAndNeverOpensWhatIsThere) {
    // A throwaway adapter reveals where the counter stands and frees its own number again. If it
    // got 9, next is 10, the names 10 and 0 are then occupied below, and the adapter under test
    // has to take 1.
    const int next = (LogNumber(TestChatImp()) + 1) % 11;
    auto name = [](int n) { return "log" + std::to_string(n % 11); };
    std::ofstream(dir / name(next)) << "theirs\n";
    std::ofstream(dir / "target") << "kept";
    // The link's target exists, so an ordinary open for writing would succeed and change it; its
    // content is compared at the end.
    fs::create_symlink(dir / "target", dir / name(next + 1));
    auto chat = std::make_unique<TestChatImp>();
    EXPECT_EQ(LogNumber(*chat), (next + 2) % 11);
    // The mask drops special bits, and the equality fails on any right for group or others as well
    // as on a missing one for the owner.
    EXPECT_EQ(fs::status(dir / name(next + 2)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    chat.reset();
    EXPECT_FALSE(fs::exists(dir / name(next + 2)));
    EXPECT_EQ(ReadFile(dir / name(next)), "theirs\n");
    EXPECT_EQ(ReadFile(dir / "target"), "kept");
    EXPECT_TRUE(fs::is_symlink(dir / name(next + 1)));
}

// A flood of lines keeps the log within its bound: the oldest lines go, whole, the newest stay.
TEST_F(ChatTest, TheLogKeepsItsNewestLinesWithinItsBound) {
    TestChatImp& c = NewChat();
    const fs::path log = dir / ("log" + std::to_string(LogNumber(c)));
    const std::string filler(180, 'x');
    // Each stored line is longer than its 180 bytes of filler, so this many lines write about
    // twice the bound and force old ones out.
    const int lines = int(2 * CVynChatImp::kLogBoundBytes / filler.size());
    for (int i = 0; i < lines; ++i) Deliver(c, "#" + std::to_string(i) + " " + filler);
    const std::string kept = ReadFile(log);
    EXPECT_LE(kept.size(), CVynChatImp::kLogBoundBytes);
    // The lower limit catches a log that meets its bound by throwing nearly everything away.
    EXPECT_GE(kept.size(), CVynChatImp::kLogBoundBytes / 2);
    // The space after the number keeps one line from passing for another: "#1 " is not found in
    // "#12 ".
    EXPECT_EQ(kept.find("#0 "), std::string::npos);
    EXPECT_NE(kept.find("#" + std::to_string(lines - 1) + " "), std::string::npos);
    EXPECT_EQ(kept.front(), '(') << "it starts with a whole line";
    EXPECT_EQ(kept.back(), '\n');
}

TEST_F(ChatTest, ACurrentDirectoryTooLongForTheBufferKeepsTheLogThere) {
    // Two names, because a single one of 240 characters comes close to what file systems allow;
    // together they push the path past the adapter's buffer.
    fs::path deep = dir / std::string(120, 'd') / std::string(120, 'e');
    fs::create_directories(deep);
    ASSERT_EQ(chdir(deep.c_str()), 0);
    auto chat = std::make_unique<TestChatImp>();
    std::string name = "log" + std::to_string(LogNumber(*chat));
    EXPECT_EQ(std::string(chat->GetChatLogPath()), ".\\" + name);
    EXPECT_TRUE(fs::exists(deep / name));
    // The path is relative here, so the adapter has to be deleted while the deep folder is still
    // the current directory.
    chat.reset();
    EXPECT_FALSE(fs::exists(deep / name));
}

TEST_F(ChatTest, TheLogTimeIsMonthDayYearAndTheTimeWithoutLeadingZeros) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 106 and 1 give the year 06 and the month 02.
    // The date is padded to two digits, the time is not.
    t.tm_year = 106;
    t.tm_mon = 1;
    t.tm_mday = 3;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    EXPECT_EQ(std::string(ChatLogTime(t)), "02/03/06 9:5:7");
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 19, t.tm_hour = 23, t.tm_min = 59, t.tm_sec = 30;
    EXPECT_EQ(std::string(ChatLogTime(t)), "12/19/26 23:59:30");
}

TEST_F(ChatTest, TheSaveButtonCopiesTheLogToTheChosenFile) {
    TestChatImp& c = NewChat();
    Deliver(c, "李四(lisi)说：第一句");
    Deliver(c, "李四(lisi)说：第二句");
    fs::create_directories(dir / u8"保存");
    std::string target = plat::Utf8ToCp936((dir / u8"保存" / u8"聊天记录.txt").string());
    // The answer has to be queued before the click, because the dialog runs, and is answered,
    // inside it. The click travels as the control's save event through the table window to
    // SaveChatLog.
    plat::test::ScriptModal(plat::test::AnswerFileDialog(target));
    plat::test::Click(::GetDlgItem(c.ChatWindow(), kSaveId));
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].kind, plat::test::ModalKind::kFileDialog);
    std::string log = ReadFile(fs::path(dir) / ("log" + std::to_string(LogNumber(c))));
    EXPECT_EQ(ReadFile(dir / u8"保存" / u8"聊天记录.txt"), log);
    // The closing parenthesis belongs to the time that stands before each line in the log.
    EXPECT_NE(log.find(")李四(lisi)说：第二句\n"), std::string::npos);
    EXPECT_EQ(fs::current_path(), dir) << "the current directory is restored";

    // Asked before an existing file is replaced; no means the dialog stays, cancel copies nothing.
    Deliver(c, "第三句");
    plat::test::ScriptModal(plat::test::AnswerFileDialog(target));
    plat::test::ScriptModal(plat::test::PressButton(IDNO));
    plat::test::ScriptModal(plat::test::PressKey(VK_ESCAPE));
    c.SaveChatLog();
    // The variable still holds the log as it was before the third line, so equality shows that the
    // chosen file was not written again.
    EXPECT_EQ(ReadFile(dir / u8"保存" / u8"聊天记录.txt"), log);
}

// The archive form written by hand: a string is its length (one byte below 255, else 0xFF and 16 bits)
// and its bytes; numbers are little-endian.
std::string Str(const std::string& s) {
    std::string out;
    if (s.size() < 255) {
        out += char(s.size());
    } else {
        // A length of 300 is written as FF 2C 01. The value 255 takes this form too, since FF in
        // the first byte is the mark for it.
        out += '\xFF';
        out += char(s.size() & 0xFF);
        out += char(s.size() >> 8);
    }
    return out + s;
}
std::string I32(int32_t v) {
    std::string out(4, '\0');
    // Shifting the unsigned value keeps the sign out of it: 300 becomes 2C 01 00 00 and -1 becomes
    // four FF bytes.
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return out;
}

TEST_F(ChatTest, TheSettingsFileHoldsTheEntriesAndTheFiveOptions) {
    TestChatImp& c = NewChat();
    // Longer than 254 bytes, so that one string of the file uses the long length form.
    std::string longText(300, 'y');
    std::string file = I32(2) + Str("键") + Str("") + Str("你好") + Str("k2") + Str("b") + Str(longText) +
                       I32(1) + I32(0) + I32(-1) + I32(3) + I32(7);
    std::ofstream(dir / "chatset", std::ios::binary) << file << "older bytes";
    CString chat = "chatset", second = "cmdset";
    // Loads at once: the list and the options are checked right after it.
    c.SetSettingFiles(chat, second);
    ASSERT_EQ(c.GetSettingList().size(), 2u);
    EXPECT_EQ(std::string(c.GetSettingList()[0].m_str1), "键");
    EXPECT_EQ(std::string(c.GetSettingList()[1].m_str3), longText);
    EXPECT_EQ((std::vector<int32_t>{c.GetOption(0), c.GetOption(1), c.GetOption(2), c.GetOption(3),
                                    c.GetOption(4)}),
              (std::vector<int32_t>{1, 0, -1, 3, 7}));
    EXPECT_FALSE(fs::exists(dir / "cmdset")) << "the second file is only named";

    c.SetOption(0, 9);
    c.SaveSettings();
    std::string saved = ReadFile(dir / "chatset");
    // The five options are the last 20 bytes of the archive. Cutting them off keeps the entries,
    // and only the first option differs from what was loaded.
    std::string expected = file.substr(0, file.size() - 20) + I32(9) + I32(0) + I32(-1) + I32(3) + I32(7);
    EXPECT_EQ(saved, expected + "older bytes") << "written over the start, the older tail left";
}

TEST_F(ChatTest, ASmallOrMissingOrDamagedSettingsFileLoadsWhatItHolds) {
    TestChatImp& c = NewChat();
    CString chat = "chatset", second = "cmdset";
    c.SetSettingFiles(chat, second);
    EXPECT_TRUE(fs::exists(dir / "chatset")) << "created when missing";
    EXPECT_EQ(fs::file_size(dir / "chatset"), 0u);

    // Three bytes cannot hold the four-byte count. The length is given explicitly because the
    // literal contains nulls, at which it would otherwise end.
    std::ofstream(dir / "small", std::ios::binary) << std::string("\x05\0\0", 3);
    CString small = "small";
    c.SetSettingFiles(small, second);
    EXPECT_TRUE(c.GetSettingList().empty());
    EXPECT_EQ(ReadFile(dir / "small"), std::string("\x05\0\0", 3)) << "untouched";

    // Three entries promised, one and a half there: the whole one is kept.
    std::ofstream(dir / "damaged", std::ios::binary)
        << I32(3) + Str("a") + Str("b") + Str("c") + Str("d") + "\x09x";
    CString damaged = "damaged";
    c.SetSettingFiles(damaged, second);
    // The second entry breaks off in its second string, which announces 9 bytes and has one, so
    // that entry is dropped with its readable first string.
    ASSERT_EQ(c.GetSettingList().size(), 1u);
    EXPECT_EQ(std::string(c.GetSettingList()[0].m_str3), "c");
    // The options follow the entries, so a file that ends among the entries never gets to them.
    EXPECT_EQ(c.GetOption(0), 0);
}

TEST_F(ChatTest, PhrasesSerializeAsTheEntriesAloneAndADamagedArchiveKeepsWhatWasRead) {
    TestChatImp& c = NewChat();
    c.GetPhraseList() = {{"hi", "", "大家好"}, {"gg", "x", "打得好"}};
    {
        // The block closes the archive and then the file before the result is read; until then
        // bytes may still sit in the archive's buffer.
        CFile f("phrases", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        c.SerializePhrases(ar);
    }
    EXPECT_EQ(ReadFile(dir / "phrases"),
              I32(2) + Str("hi") + Str("") + Str("大家好") + Str("gg") + Str("x") + Str("打得好"));
    TestChatImp other;
    // Two entries are promised, but the second stops after its first string. No options follow
    // phrases, so nothing else is expected in the archive.
    std::ofstream(dir / "cut", std::ios::binary) << I32(2) + Str("hi") + Str("") + Str("大家好") + Str("gg");
    CFile f("cut", CFile::modeRead);
    CArchive ar(&f, CArchive::load);
    other.SerializePhrases(ar);
    ASSERT_EQ(other.GetPhraseList().size(), 1u);
    EXPECT_EQ(std::string(other.GetPhraseList()[0].m_str3), "大家好");
}

} // namespace
} // namespace chattest
