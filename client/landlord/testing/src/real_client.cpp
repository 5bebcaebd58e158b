#include "landlord_testing/real_client.h"

#include <app/startgame.h>
#include <framework/check_values.h>
#include <framework/message.h>
#include <launch_file.h>

#include <platform/comobj.h>
#include <platform/comutil.h>
#include <platform/uitest_modal.h>
#include <testing/golden.h>
#include <testing/loopback.h>
#include <testing/process.h>
#include <testing/pump.h>
#include <testing/registry.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace landlordtest {
namespace {

// The table control's 开始 (its own id).
constexpr int kStartButton = 112;

// The number after "name": in a JSON answer (the first one from `from` on); fallback when there is none.
int Number(const std::string& json, const std::string& name, int fallback = -1, size_t from = 0) {
    const size_t at = json.find("\"" + name + "\": ", from);
    if (at == std::string::npos) return fallback;
    const char* p = json.c_str() + at + name.size() + 4;
    if (std::strncmp(p, "null", 4) == 0) return fallback;
    return std::atoi(p);
}

std::string Text(const std::string& json, const std::string& name) {
    const size_t at = json.find("\"" + name + "\": \"");
    if (at == std::string::npos) return "";
    const size_t start = at + name.size() + 5;
    return json.substr(start, json.find('"', start) - start);
}

std::vector<int> Numbers(const std::string& json, const std::string& name) {
    std::vector<int> out;
    const size_t at = json.find("\"" + name + "\": [");
    if (at == std::string::npos) return out;
    for (const char* p = json.c_str() + at + name.size() + 5; *p && *p != ']';) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        out.push_back(int(v));
        p = end;
    }
    return out;
}

// The launch file a lobby would give for the table: me at seat 0 and the server's robots (its ids and
// names) in the other seats, the generator's packs.
std::string LaunchText(const TableSetup& setup, int port, short desk) {
    // A watcher (status 5) of seat 0.
    const bool watching = std::strcmp(setup.mode, "watch") == 0;
    std::string text = "player 1001 player " + std::string(reinterpret_cast<const char*>(u8"玩家")) + " 0 " +
                       std::to_string(desk) + (watching ? " 5 0\n" : " 4 0\n");
    for (int seat = watching ? 0 : 1; seat < setup.seats; ++seat) {
        const int id = 900000 + desk * 10 + seat;
        text += "player " + std::to_string(id) + " robot" + std::to_string(id) + " robot" +
                std::to_string(seat + 1) + " " + std::to_string(seat) + " " + std::to_string(desk) + " 4 0\n";
    }
    text += "seats " + std::to_string(setup.seats) + "\nserver 127.0.0.1 " + std::to_string(port) +
            "\nmode " + setup.mode + "\nsubtype 2 3 1\nroom " + std::to_string(desk) + " 15 33\nlevel 100\n";
    if (!setup.review.empty()) text += "review " + setup.review + "\n";
    text += reinterpret_cast<const char*>(u8"levelname 新手\nlevelname 高手\n");
    text += "dll " PACK_DIR "\\landres01.dll\ndirectory " PACK_DIR "\nme player\n";
    return text;
}

plat::ComPtr<IStartGame> g_game; // the lobby's object, released with the test

} // namespace

void ResetApplication() {
    theApp.m_vPersons.DeleteAll();
    theApp.m_pMe = nullptr;
    theApp.m_nSeatNum = 0;
    theApp.m_Connection = ConnectionSettings{};
    theApp.m_bPlayer = 1;
    theApp.m_bReview = 0;
    theApp.m_vLevelNames.clear();
    theApp.m_nScorePerLevel = 0;
    theApp.m_nServiceType = theApp.m_nGameType = 0;
    theApp.m_nSubType = 1;
    theApp.m_nDoubleStyle = 0;
    theApp.m_nSendTime = theApp.m_nRoomId = 0;
    for (CString* s : {&theApp.m_strGameAdvUrl, &theApp.m_strTableAdv, &theApp.m_strComInfo,
                       &theApp.m_strReviewFileName, &theApp.m_strDllFileName, &theApp.m_strCurrentDirectory,
                       &theApp.m_strPageUrl, &theApp.m_strHelpUrl})
        *s = CString();
    theApp.m_bStartFailed = 0;
    theApp.m_bInvitationShown = 0;
    theApp.m_pMainWnd = nullptr;
    theApp.m_pStartGame = nullptr;
}

void RealClient::SetUp() {
    plat::test::UseRegistryOfThisTest();
    plat::SetClock(&clock);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ResetApplication();
}

void RealClient::EndClient() {
    // The process's own shut-down: the frame first, then what it used.
    theApp.ExitInstance();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) { // the frame's quit message
    }
    g_game.Reset();
    ResetApplication();
}

void RealClient::TearDown() {
    EndClient();
    if (control_ >= 0) close(control_);
    plat::test::ResetWindowSystem();
    plat::test::ResetModals();
    CoUninitialize();
    plat::SetClock(nullptr);
}

void RealClient::Start(const TableSetup& s) {
    setup = s;
    for (const char* library : {RULES_LIBRARY, TABLE_LIBRARY, POKE_LIBRARY, SHOWBOARD_LIBRARY, TALK_LIBRARY,
                                VYNSOCK_LIBRARY, ROSTER_LIBRARY, BROWSER_LIBRARY})
        if (!s.without || std::strcmp(library, s.without) != 0) {
            ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {library}), 0) << library;
        }
    const bool review = std::strcmp(s.mode, "review") == 0;
    if (!review && !server.pid) {
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
        server.Start(
            PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF,
            {"--robots", "fill", "--seats", std::to_string(s.seats), "--seed", std::to_string(s.seed)});
        control_ = plat::test::DialLoopback(server.control);
        ASSERT_GE(control_, 0);
        // My name, as everyone at the table sees it.
        ASSERT_NE(
            Ask(R"({"cmd": "person", "person": {"id": 1001, "username": "player", "nickname": "\u73a9\u5bb6"}})")
                .find("\"ok\": true"),
            std::string::npos);
        if (std::strcmp(s.mode, "watch") == 0) {
            ASSERT_NE(Ask(R"({"cmd": "table", "desk": )" + std::to_string(kDesk) + R"(, "seats": )" +
                          std::to_string(s.seats) + R"(, "robots": "all", "pace": )" +
                          std::to_string(s.pace) + "}")
                          .find("\"ok\": true"),
                      std::string::npos);
        }
    }

    lobby::LaunchFile launch;
    std::string error;
    ASSERT_TRUE(lobby::ReadLaunchFile(LaunchText(s, server.port, kDesk), &launch, &error)) << error;
    conn_ = 0;
    g_game = plat::MakeObject<CStartGame, IStartGame>();
    ASSERT_TRUE(g_game);
    lobby::HandOver(g_game.Get(), launch, [](DISPID id, HRESULT hr) {
        ADD_FAILURE() << "launch call " << id << " failed: " << hr;
    });
    plat::DispatchMethod(g_game.Get(), StartGameDisp::ShowWindow);
    ASSERT_TRUE(dynamic_cast<CMainFrame*>(theApp.m_pMainWnd)) << "no main frame";
    if (theApp.m_bStartFailed) return; // the frame closes at the next message
    if (review) {
        plat::test::PumpMessages();
        return;
    }
    ASSERT_TRUE(plat::test::PumpUntil([&] { return Connection() > 0 && Settled(); }))
        << "the client did not enter";
    plat::test::PumpMessages(); // painted
}

HWND RealClient::ChatItem(int id) {
    HWND host = Table().m_GameManager.m_pChat->ControlWindow()->m_hWnd;
    if (HWND item = ::GetDlgItem(host, id)) return item;
    return ::GetDlgItem(::GetWindow(host, GW_CHILD), id);
}

IStartGame& RealClient::Lobby() {
    return *g_game.Get();
}

CMainFrame& RealClient::Frame() {
    return *dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

std::string RealClient::Ask(const std::string& json) {
    return gameserver::test::AskControl(control_, json);
}

GameState RealClient::Game() {
    const std::string g = Ask(R"({"cmd": "game", "desk": )" + std::to_string(kDesk) + "}");
    GameState s;
    s.phase = Text(g, "phase");
    s.hand = Number(g, "hand");
    s.hands_played = Number(g, "hands_played", 0);
    s.turn = Number(g, "turn");
    s.lord = Number(g, "lord");
    s.bid = Number(g, "bid", 0);
    s.tricks_done = Number(g, "tricks_done", 0);
    s.ready = Numbers(g, "ready");
    s.left = Numbers(g, "left");
    return s;
}

std::vector<int> RealClient::AcceptedTypes() {
    AwaitMyFrames();
    const std::string r = Ask(R"({"cmd": "received", "conn": )" + std::to_string(Connection()) + "}");
    std::vector<int> types;
    for (size_t at = r.find("\"type\": "); at != std::string::npos; at = r.find("\"type\": ", at + 1)) {
        const size_t record_end = r.find('}', at);
        const size_t accepted = r.find("\"accepted\": true", at);
        if (accepted != std::string::npos && accepted < record_end)
            types.push_back(Number(r, "type", -1, at));
    }
    return types;
}

std::string RealClient::AcceptedBody(int type) {
    AwaitMyFrames();
    const std::string r = Ask(R"({"cmd": "received", "conn": )" + std::to_string(Connection()) + "}");
    for (size_t at = r.find("\"type\": "); at != std::string::npos; at = r.find("\"type\": ", at + 1)) {
        const size_t record_end = r.find('}', at);
        const size_t accepted = r.find("\"accepted\": true", at);
        if (Number(r, "type", -1, at) != type || accepted == std::string::npos || accepted > record_end)
            continue;
        const size_t body = r.find("\"body\": \"", at);
        if (body == std::string::npos || body > record_end) return "";
        return r.substr(body + 9, r.find('"', body + 9) - body - 9);
    }
    return "";
}

int RealClient::Connections() {
    const std::string c = Ask(R"({"cmd": "connections"})");
    int n = 0;
    for (size_t at = c.find("\"conn\": "); at != std::string::npos; at = c.find("\"conn\": ", at + 1)) ++n;
    return n;
}

int RealClient::Connection() {
    if (conn_) return conn_;
    const std::string c = Ask(R"({"cmd": "connections"})");
    for (size_t at = c.find("\"conn\": "); at != std::string::npos; at = c.find("\"conn\": ", at + 1))
        if (Number(c, "person", -1, at) == int(kMyId) && c.find("\"entered\": true", at) < c.find('}', at))
            conn_ = Number(c, "conn", 0, at);
    return conn_;
}

void RealClient::AwaitMyFrames() {
    // What the client sends and what the control port is asked travel on sockets of their own: the server
    // may answer a question before it has read a frame the client sent just before it.
    const std::string r = Ask(R"({"cmd": "received", "conn": )" + std::to_string(Connection()) + "}");
    const size_t last = r.rfind("\"sequence\": ");
    if (last == std::string::npos) return;
    const DWORD heard = DWORD(std::strtoul(r.c_str() + last + 12, nullptr, 10));
    const DWORD behind = vyn::GetSequenceCounter() - heard; // one record a frame, numbered in order
    if (behind == 0) return;
    size_t records = 0;
    for (size_t at = r.find("\"conn\": "); at != std::string::npos; at = r.find("\"conn\": ", at + 1))
        ++records;
    ASSERT_NE(Ask(R"({"cmd": "await", "conn": )" + std::to_string(Connection()) + R"(, "received": )" +
                  std::to_string(records + behind) + "}")
                  .find("\"ok\": true"),
              std::string::npos);
}

unsigned RealClient::LastSentSequence() {
    const std::string sent = Ask(R"({"cmd": "sent", "conn": )" + std::to_string(Connection()) + "}");
    const size_t last = sent.rfind("\"sequence\": ");
    return last == std::string::npos ? 0u : unsigned(Number(sent, "sequence", 0, last));
}

bool RealClient::Settled() {
    CLandLordFeltDeskImp& d = Desk();
    if (d.m_nNextLeadSeat != -1) return true; // reading waits for the clock
    return Connection() > 0 && d.m_bHeaderPhase && d.m_nLastRecvSeq == LastSentSequence();
}

bool RealClient::WaitForNextFrame() {
    const DWORD seen = Desk().m_nLastRecvSeq;
    return plat::test::PumpUntil(
        [&] { return Desk().m_nLastRecvSeq != seen || Desk().m_nNextLeadSeat != -1; });
}

void RealClient::MoveMine(const std::function<void()>& myTurn) {
    if (myTurn) return myTurn();
    if (!Table().m_btnAutoPlay.GetToggleState()) plat::test::Click(Table().m_btnAutoPlay);
    // My clock runs out (one second under automatic play, the rest of a countdown started before it was
    // switched on) and the table makes my move. The clock stops the moment the client sends: the answer may
    // be waiting already, and the next second would run out the countdown of my next turn.
    const DWORD before = vyn::GetSequenceCounter();
    for (int second = 0; second < 60 && vyn::GetSequenceCounter() == before; ++second) {
        clock.advance(1000);
        plat::test::PumpMessages();
    }
}

void RealClient::PlayUntil(const std::function<bool()>& done, const std::function<void()>& myTurn) {
    for (int step = 0; step < 2000; ++step) {
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Settled(); }))
            << "step " << step << ": the client read frame " << Desk().m_nLastRecvSeq << " of "
            << LastSentSequence() << (Desk().m_bHeaderPhase ? "" : ", in the middle of one") << ", phase "
            << Game().phase;
        if (Desk().m_nNextLeadSeat != -1) {
            clock.advance(LandlordDeskTimers::kResumeDelay); // the pause after a trick
            continue;
        }
        // The server's state counts every frame the client sent, and the client has read what it answered.
        AwaitMyFrames();
        if (!Settled()) continue;
        plat::test::PumpMessages(); // painted
        if (done()) return;
        const DWORD seen = Desk().m_nLastRecvSeq;
        const GameState g = Game();
        // The server may have moved on since (robots play at once): its state is acted on only once the
        // client holds every frame sent before it, and `done` has seen them.
        if (!Settled()) continue;
        const bool mine = (g.phase == "bidding" || g.phase == "playing") && g.turn == kMySeat;
        if (g.phase == "ready" && std::count(g.ready.begin(), g.ready.end(), kMySeat) == 0) {
            ASSERT_TRUE(::IsWindowVisible(TableButton(kStartButton))) << "no 开始 to press";
            plat::test::Click(TableButton(kStartButton));
        } else if (mine) {
            MoveMine(myTurn);
        }
        // What the server answers (or a robot plays) comes as the next frame.
        ASSERT_TRUE(plat::test::PumpUntil([&] {
            return Desk().m_nLastRecvSeq != seen || Desk().m_nNextLeadSeat != -1;
        })) << "nothing came at step "
            << step << " (phase " << g.phase << ", turn " << g.turn << ")";
    }
    FAIL() << "the game did not come to the state asked for";
}

::testing::AssertionResult RealClient::FrameMatchesGolden(const std::string& golden_path) {
    Frame().RedrawWindow(nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    plat::test::PumpMessages();
    return plat::test::WindowMatchesGolden(Frame().m_hWnd, golden_path);
}

} // namespace landlordtest
