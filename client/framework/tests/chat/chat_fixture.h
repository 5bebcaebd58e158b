// The chat adapter as the table window uses it: the real chat control, registered and created by class id
// in a window whose event-sink map routes the control's events to the adapter, and a network control that
// records what it is asked to send and receive. Each test runs in a directory of its own, where the chat
// logs are written.
#pragma once

#include "framework/chat_imp.h"
#include "framework/show_elements.h"
#include "testing/process.h"
#include "testing/registry.h"

#include <platform/clock.h>
#include <platform/comobj.h>
#include <platform/controls.h>
#include <platform/fileapi.h>
#include <platform/mfc/ui.h>
#include <platform/text.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>
#include <vynsock/net_iface.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace chattest {

// The table window and each test client create the chat control under this id, and their
// event-sink maps name the same id; an event fired under another id would match no entry there.
constexpr UINT kChatId = 32784;
constexpr int kInputId = 1001, kSendId = 1002, kSaveId = 1003;

// realpath returns null when the path cannot be resolved. The build's own path is then handed on
// as it stands, so the registration step in SetUp is where the failure shows.
inline std::string TalkLibrary() {
    char full[PATH_MAX];
    return realpath(TALK_LIBRARY, full) ? full : TALK_LIBRARY;
}

// Binary mode keeps the bytes as they are on disk, which the comparisons of archives and logs
// need. A file that cannot be opened reads as an empty string, not as an error.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the adapter sends and asks for through the network control's dispatch pointer.
struct FakeNet {
    // One entry per call, header and trailer included, in the order sent. Tests clear it between
    // rounds so that index 0 is the frame of the current round.
    std::vector<std::vector<BYTE>> frames;
    std::vector<LONG> receives;

    // The frame's address travels as an integer, as dispatch arguments do, and the bytes are
    // copied before returning because the sender owns its buffer. The frame is recorded even when
    // flags is not 0; the caller then gets E_INVALIDARG.
    HRESULT Send(LONG_PTR frame, SHORT length, SHORT flags, SHORT* sent) {
        const BYTE* p = reinterpret_cast<const BYTE*>(frame);
        frames.emplace_back(p, p + length);
        *sent = length;
        return flags == 0 ? S_OK : E_INVALIDARG;
    }
    // Only the request is noted. No data ever comes back from this object, so tests hand messages
    // to the adapter themselves.
    HRESULT Receive(LONG count, LONG* accepted) {
        receives.push_back(count);
        *accepted = 1;
        return S_OK;
    }
    static std::span<const plat::DispEntry<FakeNet>> Map() {
        using S = plat::EventSink<FakeNet>;
        // Static, because the returned span only points at the table and is read after Map has
        // returned.
        static constexpr plat::DispEntry<FakeNet> map[] = {
            S::Method<NetControlDisp::Send, &FakeNet::Send>,
            S::Method<NetControlDisp::Receive, &FakeNet::Receive>,
        };
        return map;
    }
    // Built with this object's address, so a FakeNet has to stay where it was made. In the fixture
    // it is a member declared before the adapters, which are therefore gone first.
    plat::EventSink<FakeNet> dispatch{this, IID_IDispatch, Map()};
};

// The landlord client's answers, held by the test.
class TestChatImp : public CVynChatImp {
public:
    PersonRecord me;
    std::vector<PersonRecord> players;
    // GetBlockedIds hands the adapter a copy, so a change made here counts from its next call on.
    std::vector<uint32_t> blocked;
    int shown = 1;
    bool failCreate = false;
    CChatShowElements skin;

    // With failCreate set it returns before any window or interface pointer exists, which leaves
    // the adapter as it is after a real failure. Otherwise the old pointer is dropped before the
    // new control is asked for its interface, and success means that both the window and the
    // interface were obtained.
    BOOL CreateChatControl(CWnd* pParent) override {
        if (failCreate) return FALSE;
        if (!m_wndChat.CreateControl(CLSID_ParlioTalk, "Parlio.Talk", WS_CHILD | WS_VISIBLE, CRect(), pParent,
                                     kChatId))
            return FALSE;
        m_pChat.Reset();
        return SUCCEEDED(m_pChat.QueryFrom(m_wndChat.GetControlUnknown()));
    }
    CChatShowElements* GetChatSkin() override { return &skin; }
    void OnChatControlEvent3() override {}
    void OnChatControlEvent2() override {}
    PersonRecord* GetMe() override { return &me; }
    int ChatReserved1() override { return 0; }
    PersonRecord* FindPersonBySeat(short seat, short status) override {
        return FindPersonAtDesk(0, seat, status);
    }
    // The desk is ignored: a test has one table, and seat and status alone decide. The status
    // matters because a watcher shares the seat number of the player he watches. The result points
    // into players, so it holds only until that vector changes.
    PersonRecord* FindPersonAtDesk(short, short seat, short status) override {
        for (PersonRecord& p : players)
            if (p.seatno == seat && p.status == status) return &p;
        return nullptr;
    }
    std::vector<uint32_t> GetBlockedIds() override { return blocked; }
    void GetSettingFileNames(CString& chat, CString& second) override {
        chat = "chatset";
        second = "cmdset";
    }
    void ChatReserved2(long, long, long) override {}
    void ChatReserved3(long, long) override {}
    void ChatReserved4() override {}
    int IsChatShown() override { return shown; }

    HWND ChatWindow() const { return m_wndChat.GetSafeHwnd(); }
    // Another control in place of the one created.
    void UseControl(IChatControl* control) { m_pChat = plat::ComPtr<IChatControl>::Attach(control); }
};

// The table window's part: the chat control's events to the adapter.
class Table : public CWnd {
public:
    // Not owned. NewChat points it at the adapter made last, so with several adapters only the
    // newest receives the events.
    CVynChatImp* chat = nullptr;
    // Chooses between the two ways a submitted line can go out; a test clears it to act as a table
    // whose game has not begun.
    bool started = true;

    // The control passes its pointers as integers through the event, and they are cast back here
    // to the types the adapter takes.
    void OnChatSubmit(LONG_PTR format, LONG value, LONG_PTR text) {
        auto* f = reinterpret_cast<TextFormat*>(format);
        auto* t = reinterpret_cast<const char*>(text);
        if (started)
            chat->SendChat(f, value, t);
        else
            chat->SendChatOnStart(f, value, t);
    }
    void OnSaveLogRequest() { chat->SaveChatLog(); }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Table::OnChatSubmit>(kChatId, ChatControlEvent::ChatSubmit),
            plat::OnEvent<&Table::OnSaveLogRequest>(kChatId, ChatControlEvent::SaveLogRequest),
        };
        return map;
    }
};

// The status follows from watchno: the default -1 makes a player with status 4, any other value a
// watcher with status 5. Person(1002, "李四", "lisi", 2, 0) is thus a watcher at seat 2 with watch
// number 0.
inline PersonRecord Person(uint32_t id, const char* nick, const char* user, short seat, short watchno = -1) {
    PersonRecord p;
    p.id = id;
    plat::CopyBounded(p.nickname, sizeof p.nickname, nick, 32);
    plat::CopyBounded(p.username, sizeof p.username, user, 32);
    p.deskno = 3;
    p.seatno = seat;
    p.watchno = watchno;
    p.status = watchno == -1 ? 4 : 5;
    return p;
}

class ChatTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The variable has to be set, since a null result cannot become a path. Suite and test
        // name together make the folder unique, for example ChatTest.PhrasesSerializeAs... for one
        // of the log tests.
        dir = fs::path(std::getenv("ORVANE_TEST_DIR")) /
              (std::string(info->test_suite_name()) + "." + info->name());
        fs::create_directories(dir);
        char cwd[PATH_MAX];
        was = getcwd(cwd, sizeof cwd) ? cwd : "/";
        // This has to come before any adapter is made, because an adapter puts its log in the
        // directory that is current at that moment.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        // S_OK, not S_FALSE: COM must not be initialized on this thread yet, so each earlier test
        // has to have balanced its own call in TearDown.
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {TalkLibrary()}), 0);
        ASSERT_TRUE(
            table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 360, 240, nullptr, nullptr));
    }
    void TearDown() override {
        // Adapters go first, while their parent window, COM and the test's directory are still in
        // place; the log files are deleted here too.
        for (auto& c : chats) c.reset();
        table.DestroyWindow();
        plat::test::ResetWindowSystem();
        plat::test::ResetModals();
        CoUninitialize();
        // The clock is a member of the fixture, so the platform must let go of its address before
        // the fixture is destroyed.
        plat::SetClock(nullptr);
        ASSERT_EQ(chdir(was.c_str()), 0);
    }

    // A created adapter with its control at the table, me a player at seat 1, the network handed over.
    TestChatImp& NewChat() {
        // Held by pointer so that the returned reference stays good when a later call makes the
        // vector grow.
        chats.push_back(std::make_unique<TestChatImp>());
        TestChatImp& c = *chats.back();
        c.me = Person(1001, "张三", "zhang", 1);
        table.chat = &c;
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(c.Create(&table, &table));
        c.SetNetControl(&net.dispatch);
        c.Move(0, 0, 360, 240);
        return c;
    }
    std::vector<std::string> History(const TestChatImp& c) {
        std::vector<std::string> lines;
        // The chat window answers list box messages. A failed count is negative, so the loop is
        // skipped and the history is empty.
        int n = int(::SendMessage(c.ChatWindow(), LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // The length leaves out the terminating null that LB_GETTEXT also writes; it lands on
            // the string's own terminator.
            std::string s(size_t(::SendMessage(c.ChatWindow(), LB_GETTEXTLEN, i, 0)), '\0');
            ::SendMessage(c.ChatWindow(), LB_GETTEXT, i, LPARAM(s.data()));
            lines.push_back(s);
        }
        return lines;
    }
    void TypeAndSend(const TestChatImp& c, const std::string& cp936) {
        ::SetFocus(::GetDlgItem(c.ChatWindow(), kInputId));
        plat::test::Char(cp936);
        plat::test::Click(::GetDlgItem(c.ChatWindow(), kSendId));
    }

    std::filesystem::path dir;
    std::string was;
    plat::ManualClock clock;
    Table table;
    FakeNet net;
    std::vector<std::unique_ptr<TestChatImp>> chats;
};

} // namespace chattest
