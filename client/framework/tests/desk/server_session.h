// The play table against the real reference server on loopback: the game manager's network control, the
// table control and the rules engine, all created by class id in a headless table window. Other persons at
// the table are plain sockets that speak the protocol with keys of their own.
#pragma once

#include "desk_fixture.h"

#include <framework/check_values.h>
#include <platform/resource.h>
#include <server_process.h>
#include <testing/loopback.h>

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>

namespace desktest {

// The table window's game manager, reduced to the network control and the shared pictures.
class TestManager : public StubManager {
public:
    HMODULE pack = nullptr;
    void LoadCardBitmaps() override {
        g_hCardsLarge = LoadBitmap(pack, "CARDS_LARGE");
        g_hCardsBack = LoadBitmap(pack, "CARDS_BACK");
        g_hCardsSmall = LoadBitmap(pack, "CARDS_SMALL");
        g_hTableBk = LoadBitmap(pack, "TABLE_BK2");
    }
};

inline DWORD Be32(const std::vector<BYTE>& b, size_t at) {
    DWORD v;
    std::memcpy(&v, b.data() + at, 4);
    return ntohl(v);
}

// Another client at the table: a socket with its own login value and sequence numbers.
class RawClient {
public:
    explicit RawClient(int port) : fd_(plat::test::DialLoopback(port)) {}
    ~RawClient() {
        if (fd_ >= 0) close(fd_);
    }

    template <typename Body> void Send(WORD type, Body body, vyn::TrailerKind kind) {
        body.ToNet();
        MessageHeader h{};
        h.m_nType = type;
        h.m_nLength = DWORD(Body::GetBodySize() + vyn::kTrailerBytes);
        vyn::SealHeader(h, next_++, vyn::GetCheckValues());
        MessageBuffer m(h, vyn::kHeaderBytes, {reinterpret_cast<const BYTE*>(&body), Body::GetBodySize()}, {},
                        kind, vyn::FrameKeys{vyn::GetCheckValues(), login_});
        ASSERT_EQ(send(fd_, m.GetFrame(), m.GetFrameLength(), MSG_NOSIGNAL), ssize_t(m.GetFrameLength()));
    }
    // The entry message, the login reply, and the keep-alive that shows the reply was taken.
    void Enter(DWORD id, short desk, short seat, short watchno) {
        ASSERT_GE(fd_, 0);
        Send(MSG_ENTER_TABLE, EnterTableBody{id, desk, seat, watchno, 0, 0, 0}, vyn::TrailerKind::Fixed);
        std::vector<BYTE> head = plat::test::ReadExactly(fd_, 32);
        ASSERT_EQ(head.size(), 32u);
        MessageHeader h;
        std::memcpy(&h, head.data(), 32);
        HeaderToHost(h);
        ASSERT_EQ(h.m_nType, watchno == -1 ? MSG_LOGIN_REPLY : MSG_WATCH_LOGIN_REPLY);
        std::vector<BYTE> rest = plat::test::ReadExactly(fd_, h.m_nLength);
        login_ = Be32(rest, 8);
        next_ = Be32(rest, 16) + 1;
        MessageHeader k{};
        k.m_nType = watchno == -1 ? MSG_KEEP_ALIVE : MSG_WATCH_KEEP_ALIVE;
        k.m_nLength = DWORD(vyn::kTrailerBytes);
        vyn::SealHeader(k, next_++, vyn::GetCheckValues());
        MessageBuffer ka(k, vyn::kHeaderBytes, {}, {}, vyn::TrailerKind::Keyed,
                         vyn::FrameKeys{vyn::GetCheckValues(), login_});
        ASSERT_EQ(send(fd_, ka.GetFrame(), ka.GetFrameLength(), MSG_NOSIGNAL), ssize_t(ka.GetFrameLength()));
    }

    struct Frame {
        WORD type = 0; // 0: nothing came
        std::vector<BYTE> body;
    };
    // The next frame the server sends (its trailer left unchecked); waits at most 30 s.
    Frame Next() {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || poll(&p, 1, 30000) <= 0) return {};
        std::vector<BYTE> head = plat::test::ReadExactly(fd_, 32);
        if (head.size() != 32) return {};
        MessageHeader h;
        std::memcpy(&h, head.data(), 32);
        HeaderToHost(h);
        std::vector<BYTE> rest = plat::test::ReadExactly(fd_, h.m_nLength);
        if (rest.size() != h.m_nLength || rest.size() < vyn::kTrailerBytes) return {};
        rest.resize(rest.size() - vyn::kTrailerBytes);
        return {h.m_nType, rest};
    }
    // Skips to the next frame of that type.
    Frame NextOf(WORD type) {
        for (Frame f = Next();; f = Next())
            if (f.type == 0 || f.type == type) return f;
    }
    // The connection drops as a lost network would drop it.
    void Drop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    DWORD login_ = 0, next_ = 1;
};

constexpr DWORD kMe = 4711, kOther = 5001, kWatcher = 6001;
constexpr short kDesk = 2;

// Answers the modal dialogs a test expects, and only them: a loop waiting for the network idles too,
// and must not take an answer meant for a dialog still to come.
class DialogAnswers : public plat::test::ModalObserver {
public:
    // Answers the modal when it is one the test expects; true when it acted.
    std::function<bool(HWND)> answer;
    void Shown(const plat::test::ShownModal&) override {}
    bool Idle(HWND modal) override { return answer && modal && answer(modal); }
};

class ServerSessionTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(VYNSOCK_LIBRARY)}), 0);
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
        server.Start(PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF);
        control = plat::test::DialLoopback(server.control);
        ASSERT_GE(control, 0);
        manager = std::make_unique<TestManager>();
        manager->pack = pack = LoadLibrary(PACK_DIR "\\landres01.dll");
        ASSERT_TRUE(pack);
    }
    void TearDown() override {
        host.desk = nullptr;
        desk.reset();
        manager.reset();
        if (pack) FreeLibrary(pack);
        if (control >= 0) close(control);
        DeskFixture::TearDown();
    }

    // What the table window does when the lobby's launch data is in: the globals, the network control,
    // then the play table, which connects.
    void OpenTable() {
        manager->SetPlayerFlag(1);
        manager->SetReviewFlag(0);
        manager->SetDoubleStyleFlag(0);
        manager->SetGameTypes(1, 2, 0);
        manager->CreateNetworkControl(&host, 4);
        desk = std::make_unique<TestDesk>();
        desk->SeatMe(kMe, kDesk, 1);
        desk->SetNetwork(manager->m_pNetwork);
        host.desk = desk.get();
        ASSERT_TRUE(desk->Create(&host, &host));
        desk->Move(0, 0, 640, 480);
        desk->settings.m_strServerAddress = "127.0.0.1";
        desk->settings.m_nServerPort = server.port;
        desk->ConnectGameServer();
    }
    // After the first ConnectResult(1), what the table window does.
    void Enter() {
        ASSERT_TRUE(PumpUntil([&] { return !host.connectResults.empty(); }));
        ASSERT_EQ(host.connectResults, std::vector<SHORT>{1});
        EnterTable();
    }
    // The table window on a successful connect: the entry message goes out, the first header is asked for
    // and the entry watchdog runs.
    void EnterTable() {
        desk->m_bHeaderPhase = 1;
        plat::DispatchMethod(desk->m_pNetwork.Get(), NetControlDisp::Configure, LONG(60000));
        PersonRecord* me = desk->GetMe();
        MessageBuffer entry = PackEnterTable({me->id, desk->GetServerDeskNo(me->deskno, me->seatno),
                                              desk->GetServerSeatNo(me->deskno, me->seatno), me->watchno,
                                              g_nServiceType, g_nGameType, g_nSubType});
        desk->SendMessageFrame(entry);
        desk->ReceiveHeader();
        host.SetTimer(DeskTimers::kEntryWatchdog, DeskTimers::kEntryWatchdogPeriod);
    }
    // One request on the server's control port; its answer line.
    std::string Ask(const std::string& json) { return gameserver::test::AskControl(control, json); }
    // The newest open connection the server has for the person (me by default).
    int MyConnection(DWORD person = kMe) {
        const std::string all = Ask(R"({"cmd": "connections"})");
        const std::string open = R"("open": true, "person": )" + std::to_string(person) + ",";
        int found = -1;
        for (size_t at = all.find(R"({"conn": )"); at != std::string::npos;
             at = all.find(R"({"conn": )", at + 1)) {
            const std::string one = all.substr(at, all.find('}', at) - at);
            if (one.find(open) != std::string::npos) found = std::stoi(one.substr(9));
        }
        return found;
    }
    // The numbers that follow each occurrence of key in a control answer.
    static std::vector<int> Numbers(const std::string& answer, const std::string& key) {
        std::vector<int> out;
        for (size_t at = answer.find(key); at != std::string::npos; at = answer.find(key, at + 1))
            out.push_back(std::stoi(answer.substr(at + key.size())));
        return out;
    }
    size_t Count(WORD type) { return size_t(std::count(desk->received.begin(), desk->received.end(), type)); }
    bool Received(WORD type) {
        return std::find(desk->received.begin(), desk->received.end(), type) != desk->received.end();
    }

    gameserver::test::ServerProcess server;
    int control = -1;
    HMODULE pack = nullptr;
    std::unique_ptr<TestManager> manager;
    std::unique_ptr<TestDesk> desk;
};

} // namespace desktest
