// Two clients at a table of the reference server, each with its chat panel, chat adapter and network
// control: a line typed in one panel reaches the other's panel and log through the server.
#include "chat/net_calls.h"
#include "chat_fixture.h"
#include "framework/table_messages.h"
#include "server_process.h"

#include <testing/pump.h>
#include <vynsock/net_iface.h>

namespace chattest {
namespace {

namespace fs = std::filesystem;

// One client in this process. The login value and the sequence counter are the process's; each client
// keeps its own and puts them in place while it handles an event, as if it ran alone.
class Client : public CWnd {
public:
    TestChatImp chat;
    // The same control that sends the client's frames also serves the adapter, so what both write
    // goes over one connection.
    plat::ComPtr<IDispatch> net;
    // Set when the person list arrives, which is how a test knows that the server has seated this
    // client.
    bool entered = false;

    Client(const PersonRecord& me) { chat.me = me; }

    // The adapter and its panel are ready before the connection is opened, so no message can
    // arrive before there is someone to take it. An ASSERT that fails here leaves only this
    // method, not the test.
    void Start(int port) {
        ASSERT_TRUE(CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 360, 240, nullptr, nullptr));
        ASSERT_TRUE(chat.Create(this, this));
        chat.Move(0, 0, 360, 240);
        ASSERT_TRUE(m_wndNet.CreateControl(CLSID_VynSock, nullptr, 0, CRect(), this, kNetControlId));
        ASSERT_EQ(net.QueryFrom(m_wndNet.GetControlUnknown()), S_OK);
        chat.SetNetControl(net.Get());
        Session use(*this);
        plat::DispatchMethod<LONG>(net.Get(), NetControlDisp::Connect, plat::Bstr("127.0.0.1"), LONG(port));
    }
    // The interface pointer is let go before its window is destroyed. The window may never have
    // been created if Start stopped early, hence the check.
    void Stop() {
        net.Reset();
        if (m_wndNet.GetSafeHwnd()) m_wndNet.DestroyWindow();
        DestroyWindow();
    }

    // Asks for a place at the table and then for the first header. Nothing arrives unasked, so
    // without this first request the receive loop would never begin.
    void OnConnectResult(SHORT result) {
        Session use(*this);
        ASSERT_EQ(result, 1);
        EnterTableBody enter;
        enter.m_nId = chat.me.id;
        enter.m_nDesk = chat.me.deskno;
        enter.m_nSeat = chat.me.seatno;
        enter.m_nWatchNo = -1;
        Send(PackEnterTable(enter));
        vyn::NetReceive(net.Get(), 32);
    }
    // The receive loop's two phases: a header, then the rest it names.
    void OnDataArrived(VARIANT data, LONG length) {
        Session use(*this);
        const BYTE* bytes = static_cast<const BYTE*>(plat::VariantToPointer(data));
        // Data comes in the pieces that were asked for, so the flag alone tells what this piece
        // is. The header is kept in a member because its body arrives in a later event.
        if (m_bHeaderPhase) {
            ASSERT_EQ(length, 32);
            std::memcpy(&m_header, bytes, sizeof m_header);
            HeaderToHost(m_header);
            // The length includes the 17 bytes of trailer, so even a message without a body names
            // that many.
            ASSERT_GE(m_header.m_nLength, 17u);
            m_bHeaderPhase = false;
            vyn::NetReceive(net.Get(), LONG(m_header.m_nLength));
            return;
        }
        // Turned back before the message is handled, because whoever asks for the next piece, this
        // method or the adapter, asks for a header.
        m_bHeaderPhase = true;
        if (m_header.m_nType == MSG_LOGIN_REPLY) {
            LoginReply reply;
            std::memcpy(&reply, bytes, sizeof reply);
            reply.ToHost();
            // Both values must be in place before the keep-alive is packed and sent below. When
            // the method ends, Session stores them for this client.
            vyn::SetLoginValue(reply.m_nLoginValue);
            vyn::SetSequenceCounter(reply.m_nFirstSequence);
            Send(PackKeepAlive(MSG_KEEP_ALIVE));
        } else if (m_header.m_nType == MSG_PERSON_LIST) {
            entered = true;
        }
        // Each message is offered to the adapter, including those handled above. If it takes one,
        // the next receive is left to it; asking here as well would put two requests in line for
        // one header.
        if (!chat.OnNetMessage(m_header.m_nType, LONG(m_header.m_nLength), this,
                               reinterpret_cast<const char*>(bytes), length))
            vyn::NetReceive(net.Get(), 32);
        // WM_NULL does nothing itself. It puts a message in this thread's queue, so that a waiting
        // pump comes round and can look at its condition again.
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    void OnChatSubmit(LONG_PTR format, LONG value, LONG_PTR text) {
        // Sending uses the process's login value and sequence counter, which may still be the
        // other client's when the user types here.
        Session use(*this);
        auto* f = reinterpret_cast<TextFormat*>(format);
        auto* t = reinterpret_cast<const char*>(text);
        if (sendBeforeStart)
            chat.SendChatOnStart(f, value, t);
        else
            chat.SendChat(f, value, t);
    }
    void OnSaveLogRequest() { chat.SaveChatLog(); }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        // Two controls report to this window, told apart by their ids: the first two entries
        // belong to the network control, the others to the chat panel.
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Client::OnConnectResult>(kNetControlId, NetControlEvent::ConnectResult),
            plat::OnEvent<&Client::OnDataArrived>(kNetControlId, NetControlEvent::DataArrived),
            plat::OnEvent<&Client::OnChatSubmit>(kChatId, ChatControlEvent::ChatSubmit),
            plat::OnEvent<&Client::OnSaveLogRequest>(kChatId, ChatControlEvent::SaveLogRequest),
        };
        return map;
    }

    // The opposite sense of the started flag in the fixture's table: true sends lines the way used
    // before the start.
    bool sendBeforeStart = false;

private:
    // Puts the client's values into the process when made and takes them back when destroyed.
    // Without it the second client would go on counting from the first one's sequence, and the
    // login reply of one would replace the other's value.
    struct Session {
        explicit Session(Client& c) : client(c) {
            vyn::SetLoginValue(c.m_nLogin);
            vyn::SetSequenceCounter(c.m_nSequence);
        }
        // Runs on each way out of a handler, also on the early return after a header and on a
        // failed ASSERT, so a changed counter is not lost.
        ~Session() {
            client.m_nLogin = vyn::GetLoginValue();
            client.m_nSequence = vyn::GetSequenceCounter();
        }
        Client& client;
    };
    // Call it only while a Session exists, and pack the frame inside it too.
    void Send(MessageBuffer frame) { vyn::NetSend(net.Get(), frame.GetFrame(), frame.GetFrameLength()); }

    CWnd m_wndNet;
    // Zero until the login reply brings the real values.
    DWORD m_nLogin = 0, m_nSequence = 0;
    bool m_bHeaderPhase = true;
    MessageHeader m_header{};
};

std::string LibraryPath(const char* built) {
    char full[PATH_MAX];
    return realpath(built, full) ? full : built;
}

class ChatTableTest : public ChatTest {
protected:
    void SetUp() override {
        // The base comes first: it makes the folder, the test's registry and COM ready, and the
        // steps below need all three.
        ChatTest::SetUp();
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath(VYNSOCK_LIBRARY)}), 0);
        server.Start(PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF);
        // Made in the test's folder, where their logs go.
        zhangClient = std::make_unique<Client>(Person(1001, "张三", "zhang", 0));
        liClient = std::make_unique<Client>(Person(1002, "李四", "lisi", 1));
    }
    void TearDown() override {
        // The checks matter because a test may already have stopped and deleted a client itself.
        if (zhangClient) zhangClient->Stop();
        if (liClient) liClient->Stop();
        zhangClient.reset();
        liClient.reset();
        // Last, since it ends COM and leaves the folder, and the clients' controls and logs must
        // be gone by then.
        ChatTest::TearDown();
    }
    static int LogNumberOf(const TestChatImp& c) {
        std::string path = c.GetChatLogPath().GetString();
        return std::stoi(path.substr(path.rfind("\\log") + 4));
    }
    std::string Log(const TestChatImp& c) { return ReadFile(dir / ("log" + std::to_string(LogNumberOf(c)))); }

    // Lives until the fixture is destroyed, after TearDown has closed both clients.
    gameserver::test::ServerProcess server;
    std::unique_ptr<Client> zhangClient, liClient;
};

TEST_F(ChatTableTest, ALineTypedAtOneClientShowsInTheOthersPanelAndLog) {
    Client& zhang = *zhangClient;
    Client& li = *liClient;
    // Person gives each record desk 3; both are moved to desk 0 so that they share a table, at
    // seats 0 and 1. It must happen before Start, since the desk is read when the connection is
    // made.
    zhang.chat.me.deskno = li.chat.me.deskno = 0;
    zhang.Start(server.port);
    li.Start(server.port);
    // Both have to be seated before anything is typed, because the line is meant to reach everyone
    // at the table.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return zhang.entered && li.entered; }));

    TypeAndSend(zhang.chat, "你好，李四");
    ASSERT_TRUE(
        plat::test::PumpUntil([&] { return !History(li.chat).empty() && !History(zhang.chat).empty(); }));
    EXPECT_EQ(History(li.chat), std::vector<std::string>{"张三(zhang)说：你好，李四"});
    // Nothing in the sending path here adds the line to the writer's own panel, so both panels
    // show the form that came through the server.
    EXPECT_EQ(History(zhang.chat), History(li.chat)) << "the server sends the writer's line back to him";
    EXPECT_NE(Log(li.chat).find(")张三(zhang)说：你好，李四\n"), std::string::npos) << Log(li.chat);

    li.sendBeforeStart = true; // 1509 with the fixed trailer
    TypeAndSend(li.chat, "等我一下");
    ASSERT_TRUE(plat::test::PumpUntil([&] { return History(zhang.chat).size() == 2; }));
    EXPECT_EQ(History(zhang.chat)[1], "李四(lisi)说：等我一下");

    // 李四 copies his log to a file of his choice; deleting his adapter deletes the log.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return History(li.chat).size() == 2; }));
    std::string target = plat::Utf8ToCp936((dir / u8"李四的聊天.txt").string());
    plat::test::ScriptModal(plat::test::AnswerFileDialog(target));
    plat::test::Click(::GetDlgItem(li.chat.ChatWindow(), kSaveId));
    std::string saved = ReadFile(dir / u8"李四的聊天.txt");
    EXPECT_EQ(saved, Log(li.chat));
    // One line from each of them: his own is in his log too, because the server returned it.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2);

    // Worked out while the adapter still exists, since the number comes from its path.
    fs::path log = dir / ("log" + std::to_string(LogNumberOf(li.chat)));
    ASSERT_TRUE(fs::exists(log));
    liClient->Stop();
    // The pointer is null afterwards, so TearDown passes over this client.
    liClient.reset();
    EXPECT_FALSE(fs::exists(log)) << "deleted with the adapter";
}

} // namespace
} // namespace chattest
