// Lines the user sends: composed with the sender's names, packed with his format and seat, and sent as
// 1521 after the start and 1509 before it.
#include "../support/recorder.h"
#include "chat_fixture.h"

namespace chattest {
namespace {

// A sent frame taken apart. The span points into the frame it was decoded from, so it may be used
// only until that frame is cleared; header and message are copies.
struct Sent {
    MessageHeader header;
    CVynChatMessage_InDesk message;
    std::span<const BYTE> rest;
};

// Checks the frame's outline while decoding it, so that each test which decodes a frame also
// proves its lengths agree. The checks are EXPECTs since a value is returned.
Sent Decode(const std::vector<BYTE>& frame) {
    Sent s{};
    EXPECT_GE(frame.size(), vyn::kHeaderBytes + kChatRecordBytes + vyn::kTrailerBytes);
    // Copied out before the byte order is changed, so the recorded frame stays as sent, which the
    // trailer check over its bytes relies on.
    std::memcpy(&s.header, frame.data(), sizeof s.header);
    HeaderToHost(s.header);
    s.rest = std::span<const BYTE>(frame).subspan(vyn::kHeaderBytes);
    // The header's length counts all that follows the header, the trailer too, but not the header
    // itself.
    EXPECT_EQ(s.header.m_nLength, s.rest.size());
    EXPECT_TRUE(UnpackChatLine(s.message, s.rest.data(), s.rest.size()));
    return s;
}

TEST_F(ChatTest, APlayerSendsHisNamesAndTheTextWithHisFormatAndSeat) {
    TestChatImp& c = NewChat();
    c.SetDeskPairing({true, 3}); // desk 3 is the second of server desk 1: seat 1 is server seat 4
    TextFormat f;
    f.m_crColor = RGB(200, 0, 0);
    f.m_nSize = 12;
    f.m_nStyle1 = f.m_nStyle2 = 1;
    std::strcpy(f.m_szFaceName, "黑体");
    c.SendChat(&f, 77, "开始吧");
    ASSERT_EQ(net.frames.size(), 1u);
    Sent s = Decode(net.frames[0]);
    EXPECT_EQ(s.header.m_nType, MSG_DESK_CHAT);
    // After the start the trailer depends on the message's sequence number and the process's keys,
    // so both are needed to check it.
    EXPECT_TRUE(
        vyn::TrailerMatches(s.rest, vyn::TrailerKind::Keyed, s.header.m_nSequence, vyn::ProcessFrameKeys()));
    EXPECT_EQ(std::string(s.message.m_strText), "张三(zhang)说：开始吧");
    const ChatLineRecord& r = s.message.m_record;
    EXPECT_EQ(r.m_nSenderId, 1001u);
    EXPECT_EQ(r.m_nSeat, 4);
    // A player's watch number is -1, taken from his own record.
    EXPECT_EQ(r.m_nWatchNo, -1);
    EXPECT_STREQ(r.m_szFaceName, "黑体");
    EXPECT_EQ(r.m_crColor, RGB(200, 0, 0));
    EXPECT_EQ(r.m_nSize, 12);
    EXPECT_EQ(r.m_nStyle1, 1);
    // Counts the bytes of the whole composed line, names included, without its terminating null.
    EXPECT_EQ(r.m_nTextLength, int16_t(std::strlen("张三(zhang)说：开始吧")));

    c.SendChatOnStart(&f, 0, "等一下");
    ASSERT_EQ(net.frames.size(), 2u);
    Sent before = Decode(net.frames[1]);
    EXPECT_EQ(before.header.m_nType, MSG_DESK_CHAT_ON_START);
    // Before the start the trailer is of the fixed kind, so a sequence of 0 is passed instead of
    // the header's.
    EXPECT_TRUE(vyn::TrailerMatches(before.rest, vyn::TrailerKind::Fixed, 0, vyn::ProcessFrameKeys()));
    EXPECT_EQ(std::string(before.message.m_strText), "张三(zhang)说：等一下");
}

TEST_F(ChatTest, AWatcherNamesThePlayerHeWatchesWhenHeIsThere) {
    struct Case {
        bool playerThere;
        const char* line;
    } cases[] = {
        {true, "李四(lisi[旁观<王五>])说：好牌"},
        {false, "李四(lisi[旁观])说：好牌"},
    };
    TestChatImp& c = NewChat();
    for (const Case& k : cases) {
        // The watcher sits at seat 2 with status 5, and the player added below has the same seat
        // with status 4. That pair of seat and status is what the lookup goes by.
        c.me = Person(1002, "李四", "lisi", 2, 0);
        c.players.clear();
        // Without a player at the seat the angle brackets and the name drop out, while the square
        // brackets with the watcher mark stay.
        if (k.playerThere) c.players.push_back(Person(1003, "王五", "wangwu", 2));
        net.frames.clear();
        // No format is given: a null pointer is accepted and the line still goes out.
        c.SendChat(nullptr, 0, "好牌");
        ASSERT_EQ(net.frames.size(), 1u);
        Sent s = Decode(net.frames[0]);
        EXPECT_EQ(std::string(s.message.m_strText), k.line);
        EXPECT_EQ(s.message.m_record.m_nWatchNo, 0);
    }
}

TEST_F(ChatTest, ALineTypedInThePanelGoesOutCutTo399Bytes) {
    TestChatImp& c = NewChat();
    // Goes the whole way: keys into the input box, a click on the send button, the control's
    // submit event, the table window and then the adapter.
    TypeAndSend(c, "你好");
    // Changed between the two lines, so the second takes the other branch in the table window and
    // goes out as the type used before the start.
    table.started = false;
    TypeAndSend(c, "还没开始");
    ASSERT_EQ(net.frames.size(), 2u);
    EXPECT_EQ(std::string(Decode(net.frames[0]).message.m_strText), "张三(zhang)说：你好");
    EXPECT_EQ(Decode(net.frames[1]).header.m_nType, MSG_DESK_CHAT_ON_START);

    net.frames.clear();
    // The limit applies to the composed line, so the sender's names use up part of the 399 bytes
    // and fewer than 399 of the 500 letters remain.
    c.SendChat(nullptr, 0, std::string(500, 'x').c_str());
    Sent s = Decode(net.frames[0]);
    EXPECT_EQ(s.message.m_record.m_nTextLength, 399);
    EXPECT_EQ(s.message.m_strText.GetLength(), 399);
    // 48 bytes of record, 399 of text with its null, and 17 of trailer make 465. The whole frame
    // adds the 32 bytes of header and comes to 497.
    EXPECT_EQ(s.header.m_nLength, 48u + 400 + 17);
    EXPECT_EQ(net.frames[0].size(), 32u + 48 + 400 + 17);
}

TEST_F(ChatTest, QuickPhrasesAreSentByTheirKeyAndAnUnknownKeySendsNothing) {
    TestChatImp& c = NewChat();
    // The first string is the key and the third the text that is sent.
    c.GetPhraseList().push_back({"hi", "", "大家好"});
    c.GetPhraseList().push_back({"bye", "", "再见"});
    c.SendPhrase(nullptr, 0, "bye");
    ASSERT_EQ(net.frames.size(), 1u);
    EXPECT_EQ(std::string(Decode(net.frames[0]).message.m_strText), "张三(zhang)说：再见");
    // "by" is the beginning of "bye", so this shows that the whole key has to match. A null key is
    // treated like an unknown one.
    c.SendPhrase(nullptr, 0, "by");
    c.SendPhrase(nullptr, 0, nullptr);
    EXPECT_EQ(net.frames.size(), 1u);
}

TEST_F(ChatTest, MissingPointersAndAControlThatCannotBeCreatedAreReported) {
    TestChatImp& c = NewChat();
    // Takes away the network control that NewChat handed over, so that the next send has nothing
    // to go through.
    c.SetNetControl(nullptr);
    try {
        c.SendChat(nullptr, 0, "x");
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test by itself.
        ADD_FAILURE() << "sent without a network control";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }

    TestChatImp broken;
    broken.failCreate = true;
    // Queued first, because Create itself shows the error box and does not return until it is
    // answered.
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    EXPECT_FALSE(broken.Create(&table, &table));
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].text, "创建聊天错误");
    EXPECT_EQ(plat::test::ShownModals()[0].buttons, std::vector<int>{IDOK});
    TextFormat f;
    try {
        // The failed Create left no interface pointer. The error also names the interface that was
        // missing, which tells this case from a missing network control.
        broken.ShowLine(&f, "x");
        ADD_FAILURE() << "shown without a chat control";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
        EXPECT_EQ(e.InterfaceId(), IID_IChatControl);
    }
}

// The chat control reduced to a log of the skin it is handed, value and handle by value and handle.
class SkinCalls : public RecorderOf<IChatControl> {
public:
    using RecorderOf::RecorderOf;
    ICHATCONTROL_METHODS(RECORDER_CALL_)
};

// Overrides the skin calls so that the argument is noted with the name; the base takes care of the
// other methods of the interface.
class RecordingChat final : public SkinCalls {
public:
    explicit RecordingChat(std::vector<std::string>* log) : SkinCalls(log, "") {}
    HRESULT STDMETHODCALLTYPE SetSkinValue1(LONG v) override { return Note("SetSkinValue1", v); }
    HRESULT STDMETHODCALLTYPE SetSkinValue2(LONG v) override { return Note("SetSkinValue2", v); }
    HRESULT STDMETHODCALLTYPE SetSkinValue3(LONG v) override { return Note("SetSkinValue3", v); }
    HRESULT STDMETHODCALLTYPE SetSkinObject1(LONG_PTR h) override { return Note("SetSkinObject1", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject2(LONG_PTR h) override { return Note("SetSkinObject2", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject3(LONG_PTR h) override { return Note("SetSkinObject3", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject4(LONG_PTR h) override { return Note("SetSkinObject4", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject5(LONG_PTR h) override { return Note("SetSkinObject5", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject6(LONG_PTR h) override { return Note("SetSkinObject6", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject7(LONG_PTR h) override { return Note("SetSkinObject7", h); }
    HRESULT STDMETHODCALLTYPE SetSkinObject8(LONG_PTR h) override { return Note("SetSkinObject8", h); }
};

// Three values and eight handles, each to its own call, in the control's order; a reapplied skin the same.
TEST_F(ChatTest, TheSkinsValuesAndHandlesGoEachToItsCallInTheControlsOrder) {
    TestChatImp& c = NewChat();
    std::vector<std::string> log;
    // Replaces the interface pointer only. The real control's window stays in place, but calls
    // made through the pointer now land in the log.
    c.UseControl(new RecordingChat(&log));
    for (int i = 0; i < 3; ++i) c.skin.m_nValues[i] = 11 + i;
    // Eight separate brushes have eight different handles, so two that change places in the calls
    // show up in the comparison.
    for (int i = 0; i < 8; ++i) c.skin.m_hObjects[i] = ::CreateSolidBrush(RGB(10 * i, 0, 0));
    auto h = [&](int i) { return std::to_string(reinterpret_cast<LONG_PTR>(c.skin.m_hObjects[i])); };
    // The call with number N takes the handle at index N - 1, but the first handle goes fourth,
    // after the second, third and fourth. The comparison covers this order as well as the pairing.
    const std::vector<std::string> expected = {
        "SetSkinValue1 11",       "SetSkinValue2 12",       "SetSkinValue3 13",
        "SetSkinObject2 " + h(1), "SetSkinObject3 " + h(2), "SetSkinObject4 " + h(3),
        "SetSkinObject1 " + h(0), "SetSkinObject5 " + h(4), "SetSkinObject6 " + h(5),
        "SetSkinObject7 " + h(6), "SetSkinObject8 " + h(7)};
    c.ApplySkin();
    // Empties the log while comparing, so the next comparison sees only what ReapplySkin did.
    EXPECT_EQ(std::exchange(log, {}), expected);
    c.ReapplySkin();
    EXPECT_EQ(log, expected);
    c.skin.ReleaseSkin();
}

TEST_F(ChatTest, TheChatWindowIsRegisteredWithTheElementOnce) {
    TestChatImp& c = NewChat();
    c.ApplySkin(); // the real control takes it
    // Called twice on purpose: the second call must find the window already listed and add nothing
    // to either list.
    c.RegisterChatWindow();
    c.RegisterChatWindow();
    ASSERT_EQ(c.skin.m_arrControlWnds, std::vector<HWND>{c.ChatWindow()});
    // The two lists run in parallel: the same index holds the control's window in one and the
    // window that owns it in the other.
    EXPECT_EQ(c.skin.m_arrOwnerWnds, std::vector<HWND>{table.m_hWnd});
    // One call is enough to undo both registrations, since only one entry was made.
    c.UnregisterChatWindow();
    EXPECT_TRUE(c.skin.m_arrControlWnds.empty());
    EXPECT_TRUE(c.skin.m_arrOwnerWnds.empty());
}

} // namespace
} // namespace chattest
