// The client as it runs, in this process: the launch object opens the main frame, whose table window
// connects to the reference server, robots in the other seats, on the manual clock. A hostile server (its
// fault switches, a message that ends the game followed by another) and a person who closes the window while
// a notice is up: each ends in a closed window, and nothing the window's destruction freed is used after it
// (the sanitizer build sees a use; the plain one would run on quietly).
#include "app/app.h"
#include "app/startgame.h"

#include <framework/check_values.h>
#include <framework/felt_desk_imp.h>
#include <framework/timer_dialog.h>
#include <platform/clock.h>
#include <platform/comobj.h>
#include <platform/dialog.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>
#include <platform/user.h>

#include <server_process.h>
#include <testing/loopback.h>
#include <testing/process.h>
#include <testing/pump.h>
#include <testing/registry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr UINT kTableWndId = 33024, kTableControlId = 32770;
constexpr int kSend = 106, kPass = 107, kStart = 112, kBidPass = 119;
constexpr char kCheckNotice[] = "消息检验不合格,重连服务器";
constexpr char kNetworkNotice[] = "网络故障,重连服务器";

PERSON Me() {
    PERSON p{};
    p.id = 4801;
    std::strcpy(p.username, "alice");
    std::strcpy(p.nickname, "Alice");
    p.status = 4;
    p.deskno = 1;
    p.seatno = 0;
    p.watchno = -1; // a player, watching nobody
    return p;
}

template <class S> S Text(const char* s) {
    S g{};
    std::memcpy(g.str, s, std::min(std::strlen(s), sizeof g.str - 1));
    return g;
}

// Answers the notices as a person would: a timed one runs its time out, a message dialog and a message box
// get their button. With `closeOn`, the window's close button on the desktop is pressed first while that
// notice is up.
class Person : public plat::test::ModalObserver {
public:
    plat::ManualClock* clock = nullptr;
    std::string closeOn;
    std::vector<std::string> notices;
    bool closed = false;
    bool ownerDisabled = false; // the main window took no input behind the notice

    void Shown(const plat::test::ShownModal& shown) override {
        if (shown.kind == plat::test::ModalKind::kMessageBox) notices.push_back(shown.text);
    }
    bool Idle(HWND modal) override {
        CWnd* w = CWnd::FromHandlePermanent(modal);
        if (auto* d = dynamic_cast<CMessageDialog*>(w)) {
            const std::string text = d->m_strText.GetString();
            if (text == closeOn && !closed) {
                closed = true;
                CWnd* main = AfxGetMainWnd();
                ownerDisabled = main && !main->IsWindowEnabled();
                if (main) main->PostMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
                return true;
            }
            notices.push_back(text);
            plat::test::KeyPress(VK_RETURN);
            return true;
        }
        if (auto* t = dynamic_cast<CTimerDialog*>(w)) {
            notices.push_back(t->m_strText.GetString());
            clock->advance(t->m_nTimeout);
            return true;
        }
        if (GetDlgItem(modal, IDOK)) {
            plat::test::Click(GetDlgItem(modal, IDOK));
            return true;
        }
        return false;
    }
};

// Sees a button go off (disabled, hidden or destroyed) at any moment while it is watched, however soon it
// comes back: a click's handler turns its button off at once, but the server's answer and the robots' moves
// after it may light the button again for my next move before the loop is next idle. One at a time.
class OffWatch {
public:
    explicit OffWatch(HWND button) : button_(button) {
        off_ = false;
        old_ = WNDPROC(SetWindowLongPtr(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~OffWatch() {
        if (IsWindow(button_) && WNDPROC(GetWindowLongPtr(button_, GWLP_WNDPROC)) == &Proc)
            SetWindowLongPtr(button_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
    }
    OffWatch(const OffWatch&) = delete;
    OffWatch& operator=(const OffWatch&) = delete;

    bool WentOff() const { return off_ || !IsOn(button_); }

private:
    static bool IsOn(HWND h) { return IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h); }
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        const LRESULT r = CallWindowProc(old_, h, msg, wp, lp);
        if (!IsOn(h)) off_ = true;
        return r;
    }

    static inline WNDPROC old_ = nullptr;
    static inline bool off_ = false;
    HWND button_;
};

class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        for (const char* control :
             {"Orvane", "OrvaneTable", "Vantrix", "Felto", "VynSock", "ParlioTalk", "Seating", "BrowserPane"})
            ASSERT_EQ(
                plat::test::RunProgram(REGSVR_PROGRAM, {std::string(LIB_DIR) + "/lib" + control + ".so"}), 0);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        plat::SetClock(&clock);
        person.clock = &clock;
        plat::test::SetModalObserver(&person);
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
    }
    void TearDown() override {
        if (theApp.m_pMainWnd) theApp.m_pMainWnd->DestroyWindow();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) { // the frame's quit message
        }
        game.Reset();
        theApp.m_vPersons.DeleteAll();
        theApp.m_pMe = nullptr;
        theApp.m_pStartGame = nullptr;
        if (control >= 0) close(control);
        plat::test::InstallModalRecorder();
        plat::test::ResetModals();
        plat::SetClock(nullptr);
        CoUninitialize();
    }

    std::string Ask(const std::string& json) { return gameserver::test::AskControl(control, json); }

    // The server, its deals drawn from `seed`, two robots beside me; then the window, at the table.
    void Open(int seed = 1) {
        server.Start(PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF, {"--seed", std::to_string(seed)});
        control = plat::test::DialLoopback(server.control);
        ASSERT_GE(control, 0);
        Ask(R"({"cmd": "table", "desk": 1, "seats": 3, "robots": "fill"})");
        Launch(server.port);
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Ready(kStart); }))
            << "the start button " << Ask(R"({"cmd": "connections"})")
            << Ask(R"({"cmd": "sent", "conn": 1})");
    }
    // The lobby's calls for me at seat 0 of desk 1, with the game server at `port`; then the window.
    void Launch(int port) {
        game = plat::MakeObject<CStartGame, IStartGame>();
        ASSERT_TRUE(game);
        PERSON me = Me();
        game->AddPerson(&me);
        game->SetMyID(LONG(me.id));
        game->SetSeatNum(3);
        GAMESTR host = Text<GAMESTR>("127.0.0.1");
        game->SetGameSockIp(&host, SHORT(port));
        game->AddRoomInfo1(1, 20, 7);
        ASSERT_EQ(game->ShowWindow(), S_OK);
        ASSERT_NE(theApp.m_pMainWnd, nullptr);
    }

    HWND Button(int id) const {
        if (!theApp.m_pMainWnd) return nullptr;
        HWND table = GetDlgItem(GetDlgItem(theApp.m_pMainWnd->GetSafeHwnd(), kTableWndId), kTableControlId);
        return table ? GetDlgItem(table, id) : nullptr;
    }
    bool Ready(int id) const {
        HWND b = Button(id);
        return b && IsWindowVisible(b) && IsWindowEnabled(b);
    }
    bool Gone() const { return theApp.m_pMainWnd == nullptr; }

    // Plays as a person who passes every bid and every follow and leads his first card, until `until`
    // holds or the window is gone.
    void Play(const std::function<bool()>& until) {
        for (int step = 0; step < 200 && !Gone() && !until(); ++step) {
            ASSERT_TRUE(plat::test::PumpUntil([&] {
                return Gone() || until() || Ready(kStart) || Ready(kBidPass) || Ready(kSend) || Ready(kPass);
            })) << "step "
                << step;
            if (Gone() || until()) return;
            int clicked = kSend;
            if (Ready(kStart)) {
                clicked = kStart;
            } else if (Ready(kBidPass)) {
                clicked = kBidPass;
            } else if (Ready(kPass)) {
                clicked = kPass;
            } else {
                plat::test::Click(GetDlgItem(GetParent(Button(kSend)), 300), 4, 65); // my first card
            }
            // The click is taken when its button goes off; a click that leaves it on did nothing.
            OffWatch watch(Button(clicked));
            plat::test::Click(Button(clicked));
            ASSERT_TRUE(plat::test::PumpUntil([&] { return Gone() || watch.WentOff(); })) << clicked;
        }
    }
    size_t Received(const char* type) {
        const std::string all = Ask(R"({"cmd": "sent", "conn": 1})");
        size_t n = 0;
        for (size_t at = all.find(type); at != std::string::npos; at = all.find(type, at + 1)) ++n;
        return n;
    }

    plat::ManualClock clock;
    Person person;
    gameserver::test::ServerProcess server;
    int control = -1;
    plat::ComPtr<IStartGame> game;
};

struct Row {
    const char* name;
    const char* fault; // armed once I am at the table
    bool afterFirstPlay;
    const char* closeOn; // the notice under which the person closes the window
};

class ServerFaultRows : public ServerFaults, public ::testing::WithParamInterface<Row> {};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

TEST_P(ServerFaultRows, TheWindowClosesUnderTheNoticeAndNothingFreedIsUsed) {
    const Row& row = GetParam();
    person.closeOn = row.closeOn;
    Open();
    if (row.afterFirstPlay) Play([&] { return Received(R"("type": 717)") > 0; });
    ASSERT_FALSE(Gone());
    Ask(R"({"cmd": "fault", "conn": 1, "faults": [)" + std::string(row.fault) + "]}");
    Play([] { return false; });
    EXPECT_TRUE(person.closed) << "the notice came";
    EXPECT_TRUE(person.ownerDisabled) << "the notice is the main window's";
    EXPECT_TRUE(Gone());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServerFaultRows,
    ::testing::Values(
        Row{"bad_trailer_at_the_bidding", R"({"kind": "bad_trailer", "type": 711})", false, kCheckNotice},
        Row{"bad_length_mid_trick", R"({"kind": "bad_length", "type": 717})", true, kCheckNotice},
        Row{"huge_length_at_the_bidding", R"({"kind": "huge_length", "type": 711})", false, kCheckNotice},
        Row{"repeated_number_mid_trick", R"({"kind": "repeat_sequence", "type": 717})", true,
            kNetworkNotice}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A message the table cannot take, or a broken sequence, at the deal, in the bidding or in the middle of a
// trick: the hand is played on to its end (or the game ends with its notice), never left waiting on both
// sides. The seeds deal hands where the lost message leaves my move to come.
struct PlayOn {
    const char* name;
    const char* fault;
    int seed;
    bool afterFirstPlay;
};

class PlayOnRows : public ServerFaults, public ::testing::WithParamInterface<PlayOn> {};

void PrintTo(const PlayOn& row, std::ostream* os) {
    *os << row.name;
}

TEST_P(PlayOnRows, TheHandIsPlayedOnOrTheGameEnds) {
    const PlayOn& row = GetParam();
    Open(row.seed);
    if (row.afterFirstPlay) Play([&] { return Received(R"("type": 717)") > 0; });
    auto handsPlayed = [&] {
        const std::string game = Ask(R"({"cmd": "game", "desk": 1})");
        const size_t at = game.find("\"hands_played\": ");
        return at == std::string::npos ? -1 : std::atoi(game.c_str() + at + 16);
    };
    Ask(R"({"cmd": "fault", "conn": 1, "faults": [)" + std::string(row.fault) + "]}");
    Play([&] { return handsPlayed() > 0; });
    EXPECT_TRUE(handsPlayed() > 0 ||
                std::count(person.notices.begin(), person.notices.end(), "不能连接服务器，游戏结束") == 1)
        << Ask(R"({"cmd": "game", "desk": 1})");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayOnRows,
    ::testing::Values(
        PlayOn{"short_deal", R"({"kind": "short_body", "type": 706})", 1, false},
        PlayOn{"short_bid", R"({"kind": "short_body", "type": 711})", 1, false},
        PlayOn{"short_landlord", R"({"kind": "short_body", "type": 712})", 1, false},
        PlayOn{"repeated_number_at_the_bidding", R"({"kind": "repeat_sequence", "type": 711})", 4, false},
        PlayOn{"repeated_number_mid_trick", R"({"kind": "repeat_sequence", "type": 717})", 3, true}),
    [](const ::testing::TestParamInfo<PlayOn>& info) { return std::string(info.param.name); });

// A server that takes every connection and resets it in the middle of its first frame: a connection made is
// no connection back at the table, so the failures count on, and the fourth ends the game.
TEST_F(ServerFaults, ConnectionsResetMidFrameEndTheGameAfterThreeReconnections) {
    int port = 0;
    const int listener = plat::test::ListenOnLoopback(&port);
    ASSERT_GE(listener, 0);
    std::atomic<int> entries{0};
    const DWORD ui = GetCurrentThreadId();
    std::thread peer([&] {
        for (int c; (c = accept(listener, nullptr, nullptr)) >= 0;) {
            char entry[65], half[20] = {1};
            if (recv(c, entry, sizeof entry, MSG_WAITALL) == ssize_t(sizeof entry)) {
                ++entries;
                // The client's loop looks at `entries` again: the reset that follows may be read without
                // any message coming to the queue.
                PostThreadMessage(ui, WM_NULL, 0, 0);
            }
            send(c, half, sizeof half, MSG_NOSIGNAL);
            close(c);
        }
    });
    Launch(port);
    for (int i = 1; i <= 4 && !Gone(); ++i) {
        if (!plat::test::PumpUntil([&] { return entries >= i; })) {
            ADD_FAILURE() << "connection " << i;
            break;
        }
        clock.advance(DeskTimers::kEntryWatchdogPeriod);
    }
    EXPECT_TRUE(plat::test::PumpUntil([&] { return Gone(); }));
    if (!Gone()) theApp.m_pMainWnd->DestroyWindow(); // its connection goes: the peer waits in no read
    shutdown(listener, SHUT_RDWR);
    peer.join();
    close(listener);
    EXPECT_EQ(entries, 4) << "the first connection and three more";
    EXPECT_EQ(person.notices, std::vector<std::string>{"不能连接服务器，游戏结束"});
}

// The server cannot seat me, and a new hand follows in the same read: the game ends with its notice, and the
// hand is neither read nor dealt into the table being closed.
TEST_F(ServerFaults, ANewHandAfterTheEndOfTheGameIsNotDealt) {
    Open();
    std::string hand = "0000"
                       "0000"
                       "0005";
    hand += "3f3f3f3f3f" + std::string(31 * 2, '0');
    Ask(R"({"cmd": "send", "conn": 1, "type": 1504, "body": "0000000000000000"})");
    Ask(R"({"cmd": "send", "conn": 1, "type": 706, "body": ")" + hand + R"("})");
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Gone(); }));
    EXPECT_EQ(person.notices, std::vector<std::string>{"不能连接服务器，游戏结束"});
}

} // namespace
