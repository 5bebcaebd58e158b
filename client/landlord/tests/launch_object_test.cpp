// The launch object and the application's services met in this process: the launch data rules, the
// window's seam, the refusals, and the lobby's events.
#include "app/app.h"
#include "app/main_frame.h"
#include "app/startgame.h"
#include "dialogs/about_dialog.h"
#include "framework/check_values.h"
#include "platform/comobj.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/resource.h"
#include "platform/resource_pack.h"
#include "platform/sound.h"
#include "platform/uitest_modal.h"
#include "platform/user.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <landlord_testing/real_client.h>
#include <random>
#include <sys/prctl.h>
#include <testing/loopback.h>
#include <testing/process.h>
#include <testing/pump.h>
#include <testing/registry.h>
#include <thread>
#include <unistd.h>

namespace {

// The record starts zeroed and at most the field's size less one is copied, so both names end in a
// null even when the text is longer than the field. The one text fills both the username and the
// nickname, and a longer name is cut here, before AddPerson sees it.
PERSON Person(uint32_t id, const char* username, int16_t seat, int16_t status = 0) {
    PERSON p{};
    p.id = id;
    std::memcpy(p.username, username, std::min(std::strlen(username), sizeof p.username - 1));
    std::memcpy(p.nickname, username, std::min(std::strlen(username), sizeof p.nickname - 1));
    p.seatno = seat;
    p.status = status;
    return p;
}

GAMESTR Game(const char* s) {
    GAMESTR g{};
    std::memcpy(g.str, s, std::min(std::strlen(s), sizeof g.str - 1));
    return g;
}

void ResetApp() {
    landlordtest::ResetApplication();
}

// Each test gets a fresh CStartGame over the one global theApp. The object writes into theApp and
// the tests read the outcome there, so state left behind by one test would show in the next unless
// both ends of the fixture reset it.
class LaunchObject : public ::testing::Test {
protected:
    void SetUp() override {
        ResetApp();
        CoInitialize(nullptr);
        game_ = plat::MakeObject<CStartGame, IStartGame>();
        ASSERT_TRUE(game_);
    }
    // The order matters. The object and the invitation go first, then the frame while m_pMainWnd
    // still points at it, then the quit message its end leaves, which would otherwise stop a later
    // test's message loop. Only then does the reset clear the pointer. frozen_ is a member of the
    // fixture and was never opened, so it is not destroyed here. COM closes last, after the
    // object's release.
    void TearDown() override {
        game_.Reset();
        theApp.DestroyJoinTeamDialog();
        if (theApp.m_pMainWnd && theApp.m_pMainWnd != &frozen_) theApp.m_pMainWnd->DestroyWindow();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) { // the frame's quit message
        }
        ResetApp();
        plat::test::ResetModals();
        CoUninitialize();
    }
    // AddPerson takes a pointer to a record it may write to, hence the copy. A failed ASSERT here
    // ends only this helper: the calling test is marked failed but runs on.
    void Add(const PERSON& p) {
        PERSON copy = p;
        ASSERT_EQ(game_->AddPerson(&copy), S_OK);
    }
    // Makes theApp look as if the window were open by setting m_pMainWnd alone, with no frame
    // built and no control needed.
    void Freeze() { theApp.m_pMainWnd = &frozen_; }

    plat::ComPtr<IStartGame> game_;
    CWnd frozen_; // stands for an open main window
};

// Of the seven statuses only 5 (a watcher) is kept; the others, 9 included, become 4. The eighth
// call repeats id 1 with another name and seat: the list stays at seven and the first record keeps
// its name, yet the call still returns S_OK, as Add checks.
TEST_F(LaunchObject, AddPersonKeepsTheFirstOfAnIdAndPlaysAllButWatchers) {
    const int16_t statuses[] = {0, 1, 2, 3, 5, 6, 9};
    for (int16_t i = 0; i < 7; ++i) Add(Person(uint32_t(i + 1), "p", i, statuses[i]));
    Add(Person(1, "again", 3));
    ASSERT_EQ(theApp.m_vPersons.List().size(), 7u);
    EXPECT_STREQ(theApp.m_vPersons.List()[0]->username, "p");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(theApp.m_vPersons.List()[i]->status, statuses[i] == 5 ? 5 : 4) << i;
}

TEST_F(LaunchObject, SetMeTakesTheLastMatchAndCutsItsArgumentLikeTheNames) {
    Add(Person(1, "alice", 0));
    Add(Person(2, "alice", 1));
    GAMESTR alice = Game("alice");
    // Both records are called alice, so a search that stopped at the first match would give entry
    // 0; entry 1 is expected.
    game_->SetMe(&alice);
    EXPECT_EQ(theApp.m_pMe, theApp.m_vPersons.List()[1]);

    // A name of 33 bytes is kept cut to 31; the same name given whole still finds it.
    const char* longname = "abcdefghijklmnopqrstuvwxyz0123456";
    Add(Person(3, longname, 2));
    GAMESTR whole = Game(longname);
    game_->SetMe(&whole);
    EXPECT_EQ(theApp.m_pMe, theApp.m_vPersons.List()[2]);

    // A name or id that matches no one leaves m_pMe as it was: "nobody" keeps the third person
    // chosen before, and id 77 keeps the first, chosen by id 1.
    GAMESTR nobody = Game("nobody");
    game_->SetMe(&nobody);
    EXPECT_EQ(theApp.m_pMe, theApp.m_vPersons.List()[2]);
    game_->SetMyID(1);
    EXPECT_EQ(theApp.m_pMe, theApp.m_vPersons.List()[0]);
    game_->SetMyID(77);
    EXPECT_EQ(theApp.m_pMe, theApp.m_vPersons.List()[0]);
}

// Style 1 watches, 2 reviews, and any other value tried, 3 and -1 included, plays. The cases run
// on one object without a reset, so each call must write both flags: the 3 after the 2 has to
// clear m_bReview again.
TEST_F(LaunchObject, WatchStyleGivesPlayerWatcherOrReview) {
    struct {
        SHORT style;
        int player, review;
    } cases[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {-1, 1, 0}};
    for (auto c : cases) {
        game_->SetWatchStyle(c.style);
        EXPECT_EQ(theApp.m_bPlayer, c.player) << c.style;
        EXPECT_EQ(theApp.m_bReview, c.review) << c.style;
    }
}

TEST_F(LaunchObject, ProxyLoginNeedsBothUserAndPassword) {
    GAMESTR host = Game("127.0.0.1"), user = Game("u"), password = Game("p");
    // With the password null the user name is dropped as well, but the address and port of the
    // same call are still taken.
    game_->SetProxy(&host, 1080, &user, nullptr);
    EXPECT_TRUE(theApp.m_Connection.m_strProxyUser.IsEmpty());
    EXPECT_TRUE(theApp.m_Connection.m_strProxyPassword.IsEmpty());
    EXPECT_STREQ(theApp.m_Connection.m_strProxyAddress, "127.0.0.1");
    EXPECT_EQ(theApp.m_Connection.m_nProxyPort, 1080);
    game_->SetProxy(&host, -1, &user, &password);
    EXPECT_STREQ(theApp.m_Connection.m_strProxyPassword, "p");
    EXPECT_EQ(theApp.m_Connection.m_nProxyPort, 65535); // a port has no sign
    GAMESTR server = Game("127.0.0.1");
    // The port comes in a signed 16-bit argument and is read back as unsigned: -27091 + 65536 =
    // 38445, just as -1 above becomes 65535.
    game_->SetGameSockIp(&server, SHORT(-27091));
    EXPECT_EQ(theApp.m_Connection.m_nServerPort, 38445) << "ports above 32767 arrive as negative numbers";
}

// How many times a text stands in this process's memory, as CP936 bytes or as UTF-16, read through
// /proc/self/mem (freed memory included). The text is given reversed, so that the needle is no copy itself.
size_t CopiesInMemory(const std::string& reversed) {
    std::ifstream maps("/proc/self/maps");
    // If the memory file cannot be opened or read, pread fails, each mapping is skipped and the
    // result is 0. The caller expects exactly one copy, so such a failure cannot pass as a good
    // count.
    const int mem = open("/proc/self/mem", O_RDONLY);
    size_t found = 0;
    std::vector<char> chunk(1 << 20);
    const size_t n = reversed.size();
    for (std::string line; std::getline(maps, line);) {
        uintptr_t from = 0, to = 0;
        char perms[5] = {};
        // Only writable memory can have received a copy.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r' ||
            perms[1] != 'w')
            continue;
        // Mappings larger than 1 GiB are left out along with [vvar], so the count says nothing
        // about them.
        if (to - from > (uintptr_t(1) << 30) || line.find("[vvar]") != std::string::npos) continue;
        for (uintptr_t at = from; at < to; at += chunk.size() - 2 * n) {
            const ssize_t got = pread(mem, chunk.data(), std::min<size_t>(chunk.size(), to - at), off_t(at));
            if (got <= 0) break;
            for (size_t i = 0; i + n <= size_t(got); ++i) {
                size_t k = 0;
                while (k < n && chunk[i + k] == reversed[n - 1 - k]) ++k;
                // The loop above compared byte after byte; this one looks for the UTF-16 form,
                // where each ASCII character is followed by a zero byte, so "ab" stands as a, 0,
                // b, 0. Both walk the reversed needle from its end. Whichever form matches, the
                // position counts once.
                size_t w = 0;
                while (w < n && i + 2 * w + 1 < size_t(got) && chunk[i + 2 * w] == reversed[n - 1 - w] &&
                       chunk[i + 2 * w + 1] == 0)
                    ++w;
                // A match that straddles two chunks is seen in the next one, which starts 2n earlier.
                if ((k == n || w == n) && (at == from || i >= 2 * n)) ++found;
            }
            // A read shorter than the chunk has reached the end of what can be read here; another
            // round could only go over the same tail again.
            if (size_t(got) < chunk.size()) break;
        }
    }
    close(mem);
    return found;
}

// The proxy password travels from the lobby to the proxy through the client: once the window has connected
// through the proxy, the client keeps one copy (the reconnections need it) and no other, freed or not, and
// while it holds one no core file can be written.
TEST_F(LaunchObject, TheProxyPasswordIsHeldOnceAndTheProcessIsNotDumpable) {
    // The registry comes first, since the controls are registered by a separate program and the
    // client in this process must find those entries when it creates them by class id.
    plat::test::UseRegistryOfThisTest();
    for (const char* control :
         {"Orvane", "OrvaneTable", "Vantrix", "Felto", "VynSock", "ParlioTalk", "Seating", "BrowserPane"})
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {std::string(LIB_DIR) + "/lib" + control + ".so"}),
                  0);
    // A SOCKS5 proxy that takes the login and the request, answers both and closes.
    int port = 0;
    // The listener exists before the thread starts and before ShowWindow, so the client's
    // connection is queued even if the thread has not reached accept yet.
    const int listener = plat::test::ListenOnLoopback(&port);
    ASSERT_GE(listener, 0);
    std::atomic<bool> loggedIn{false}, finished{false};
    const DWORD ui = GetCurrentThreadId();
    std::thread proxy([&] {
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0) return;
        const timeval limit{30, 0};
        // Each recv is limited to 30 seconds. A client that stops halfway through the exchange
        // then makes the reads fail, and the thread still reaches its end instead of blocking the
        // join.
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        BYTE b[512];
        auto read = [&](size_t n) { return recv(c, b, n, MSG_WAITALL) == ssize_t(n); };
        if (read(3)) send(c, "\x05\x02", 2, MSG_NOSIGNAL);
        // Each length is read just ahead of its text and lands in the same buffer. For this login,
        // read(2) leaves the user name's length 9 in b[1], read(9) takes the name, read(1) leaves
        // 26 in b[0] and read(26) takes the password. The length is passed by value, so recv may
        // overwrite it, and && stops at the first short read.
        if (read(2) && read(b[1]) && read(1) && read(b[0])) {
            std::fill(std::begin(b), std::end(b), BYTE(0)); // the proxy's own copy is gone
            send(c, "\x01\x00", 2, MSG_NOSIGNAL);
            loggedIn = true;
        }
        // Ten bytes is the size of a SOCKS5 request for an IPv4 address: four of header, four of
        // address and two of port. A request by host name would have another length.
        if (read(10)) send(c, "\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x01", 10, MSG_NOSIGNAL);
        close(c);
        // Set before the message is posted: the woken loop tests this flag, and with the order
        // turned round it could look too early and go back to sleep.
        finished = true;
        PostThreadMessage(ui, WM_NULL, 0, 0); // the client's loop looks again
    });
    // Made here, reversed, so that not even the program's own bytes hold it.
    std::string reversed;
    std::mt19937 random(std::random_device{}());
    // The 32 characters leave out l, o, 0 and 1. All are ASCII, so a copy has the same bytes in
    // CP936 and, in UTF-16, a zero after each, the two forms CopiesInMemory looks for.
    for (int i = 0; i < 26; ++i) reversed += "abcdefghijkmnpqrstuvwxyz23456789"[random() % 32];
    GAMESTR host = Game("127.0.0.1"), user = Game("proxyuser"), password{};
    for (size_t i = 0; i < reversed.size(); ++i) password.str[i] = reversed[reversed.size() - 1 - i];
    Add(Person(1, "alice", 0));
    // A local player and a seat count of 3 or 4 are needed here, or ShowWindow would refuse the
    // start and never reach the proxy.
    game_->SetMyID(1);
    game_->SetSeatNum(3);
    GAMESTR server = Game("127.0.0.1");
    game_->SetGameSockIp(&server, 7000);
    game_->SetProxyStyle(1, 1, 1);
    game_->SetProxy(&host, SHORT(port), &user, &password);
    // This record lies in writable memory and would be counted as a second copy. Clearing it also
    // shows that the client does not depend on the caller's record after SetProxy returns.
    std::fill(std::begin(password.str), std::end(password.str), char(0)); // the lobby's record
    // Checked before ShowWindow: taking the password is enough to switch core files off, whether
    // or not a connection is ever made.
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0) << "no core file while a password is held";
    EXPECT_EQ(game_->ShowWindow(), S_OK);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return finished.load(); }));
    EXPECT_TRUE(loggedIn) << "the proxy took the login";
    // Wakes the thread if it is still waiting in accept because the client never connected. accept
    // then fails, the thread returns and join can finish.
    shutdown(listener, SHUT_RDWR);
    proxy.join();
    close(listener);
    // The end of the password: a freed block keeps all but its first bytes, which the allocator reuses.
    EXPECT_EQ(CopiesInMemory(reversed.substr(0, 12)), 1u);
}

TEST_F(LaunchObject, UnterminatedLobbyTextsAreReadWithinTheirRecord) {
    GAMESTR full;
    // Every byte is filled, so there is no null to stop at. A length of exactly 100 shows that the
    // reading is bounded by the record and does not run into what follows it.
    std::memset(full.str, 'x', sizeof full.str);
    game_->SetComInfo(&full);
    EXPECT_EQ(theApp.m_strComInfo.GetLength(), 100);
}

TEST_F(LaunchObject, SettersChangeNothingOnceTheWindowIsOpen) {
    Add(Person(1, "alice", 0));
    Freeze();
    PERSON p = Person(2, "bob", 1);
    GAMESTR s = Game("changed");
    SHORT levels[] = {1};
    game_->AddPerson(&p);
    game_->SetMe(&s);
    game_->SetSeatNum(4);
    game_->SetGameSockIp(&s, 9);
    game_->AddRoomInfo(1, 1, levels);
    game_->SetWatchStyle(2);
    game_->SetSubType(5, 5, 5, 5);
    game_->SetAdvUrl(&s, &s);
    // The word "changed" given above is no address. The call is repeated with a proper one, so
    // that the empty m_strServerAddress expected below is due to the open window and not to the
    // text.
    GAMESTR server = Game("127.0.0.1");
    game_->SetGameSockIp(&server, 7000);
    game_->SetProxyStyle(1, 1, 1);
    game_->SetProxy(&s, 9, &s, &s);
    game_->SetComInfo(&s);
    game_->SetReviewFileName(&s);
    game_->SetDoubleStyle(1);
    game_->SetDllFileName(&s);
    game_->SetCurrentDirectory(&s);
    game_->SetLevel(5);
    game_->AddLevelInfo(&s);
    game_->AddRoomInfo1(1, 2, 3);
    // Alice has id 1, so this call would find her if setters still worked. It is what gives the
    // check on m_pMe its meaning, as SetMe("changed") matches nobody anyway.
    game_->SetMyID(1);
    game_->SetPageUrl(&s, &s);
    // The expected values are those ResetApplication leaves, which is why m_nSubType is 1 and not
    // 0. The single person is the one added before the freeze.
    EXPECT_EQ(theApp.m_vPersons.List().size(), 1u);
    EXPECT_EQ(theApp.m_pMe, nullptr);
    EXPECT_EQ(theApp.m_nSeatNum, 0);
    EXPECT_TRUE(theApp.m_Connection.m_strServerAddress.IsEmpty());
    EXPECT_TRUE(theApp.m_Connection.m_strProxyPassword.IsEmpty());
    EXPECT_EQ(theApp.m_Connection.m_nUseProxy, 0);
    EXPECT_EQ(theApp.m_bReview, 0);
    EXPECT_EQ(theApp.m_nSubType, 1);
    EXPECT_TRUE(theApp.m_strGameAdvUrl.IsEmpty());
    EXPECT_TRUE(theApp.m_strComInfo.IsEmpty());
    EXPECT_TRUE(theApp.m_strReviewFileName.IsEmpty());
    EXPECT_EQ(theApp.m_nDoubleStyle, 0);
    EXPECT_TRUE(theApp.m_strDllFileName.IsEmpty());
    EXPECT_TRUE(theApp.m_strCurrentDirectory.IsEmpty());
    EXPECT_EQ(theApp.m_nScorePerLevel, 0);
    EXPECT_TRUE(theApp.m_vLevelNames.empty());
    EXPECT_EQ(theApp.m_nRoomId, 0);
    EXPECT_TRUE(theApp.m_strPageUrl.IsEmpty());
    EXPECT_EQ(game_->ShowWindow(), S_OK); // a second ShowWindow does nothing
    EXPECT_EQ(theApp.m_pMainWnd, &frozen_);
}

// Without a main window the three calls still return S_OK, so a lobby that sends a notice too
// early sees no error; the notice is simply dropped.
TEST_F(LaunchObject, LiveNoticesDoNothingBeforeTheWindow) {
    GAMESTR user = Game("bob");
    BIG_GAMESTR text{};
    EXPECT_EQ(game_->Join_Team(&user, 5), S_OK);
    EXPECT_EQ(game_->SetAdvMessage(&text, 44, &user, &text), S_OK);
    EXPECT_EQ(game_->ShowInstantMessage(1, 2, &text, 3), S_OK);
    EXPECT_EQ(theApp.m_bInvitationShown, 0);
}

TEST_F(LaunchObject, AStartWithoutLocalPlayerOrWithABadSeatCountIsRefused) {
    struct {
        bool me;
        SHORT seats;
        const char* text;
    } cases[] = {{false, 3, "没有本地玩家"}, {true, 5, "座位数只能是3或4"}, {true, 2, "座位数只能是3或4"}};
    // Each case breaks one rule only: the first has a valid count of 3 but no local player, the
    // others a player but 5 or 2 seats. The button press is scripted before ShowWindow because the
    // message box waits for an answer inside that call. A refusal still returns S_OK and shows in
    // m_bStartFailed.
    for (auto c : cases) {
        ResetApp();
        Add(Person(1, "alice", 0));
        if (c.me) game_->SetMyID(1);
        game_->SetSeatNum(c.seats);
        plat::test::ResetModals();
        plat::test::ScriptModal(plat::test::PressButton(IDOK));
        EXPECT_EQ(game_->ShowWindow(), S_OK);
        ASSERT_EQ(plat::test::ShownModals().size(), 1u);
        EXPECT_NE(plat::test::ShownModals()[0].text.find(c.text), std::string::npos);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_EQ(theApp.m_bStartFailed, 1);
    }

    // Check values that cannot be read are found before any frame is built, and the message names the file.
    ResetApp();
    Add(Person(1, "alice", 0));
    game_->SetMyID(1);
    game_->SetSeatNum(3);
    // The path is set before the check values are cleared, so that the next start has to read them
    // and meets the missing file. Afterwards both steps are undone, so that later tests read the
    // usual file again.
    setenv("ORVANE_PROTOCOL_CONF", "/nonexistent/protocol.conf", 1);
    vyn::ClearCheckValues();
    plat::test::ResetModals();
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    EXPECT_EQ(game_->ShowWindow(), S_OK);
    unsetenv("ORVANE_PROTOCOL_CONF");
    vyn::ClearCheckValues();
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_NE(plat::test::ShownModals()[0].text.find("/nonexistent/protocol.conf"), std::string::npos);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(theApp.m_bStartFailed, 1);
}

// Listens to the launch object's event and keeps the arguments of each call in order. The sink is
// built with this object's address, so an AgreeSink must stay where it was made while it is
// connected.
class AgreeSink {
public:
    void AgreeOrNot(SHORT roomno, SHORT isagree, LONG joined_id) {
        heard.push_back({roomno, isagree, joined_id});
    }
    // The table is static because the returned span only points at it; a local array would be gone
    // when the function returns.
    static std::span<const plat::DispEntry<AgreeSink>> Map() {
        static constexpr plat::DispEntry<AgreeSink> map[] = {
            plat::EventSink<AgreeSink>::Method<StartGameEvent::AgreeOrNot, &AgreeSink::AgreeOrNot>};
        return map;
    }
    std::vector<std::array<LONG, 3>> heard;
    // Declared last, so it is built after heard and destroyed before it, and no event can arrive
    // at a list that no longer exists.
    plat::EventSink<AgreeSink> sink{this, StartGameEvents::iid, Map()};
};

TEST_F(LaunchObject, ShowWindowOpensTheFrameAndTheLobbyHearsConsentUntilTheObjectDies) {
    // The window's controls, installed as an installation would.
    plat::test::UseRegistryOfThisTest();
    for (const char* control :
         {"Orvane", "OrvaneTable", "Vantrix", "Felto", "VynSock", "ParlioTalk", "Seating", "BrowserPane"})
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {std::string(LIB_DIR) + "/lib" + control + ".so"}),
                  0);
    Add(Person(1, "alice", 0));
    game_->SetMyID(1);
    game_->SetSeatNum(3);
    // The last argument, 33, is the room number that comes back as the first value of the consent
    // event below.
    game_->AddRoomInfo1(0, 20, 33);
    AgreeSink agree;
    ASSERT_EQ(agree.sink.Advise(game_), S_OK);
    EXPECT_EQ(game_->ShowWindow(), S_OK);
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(theApp.m_pMainWnd->GetSafeHwnd()));
    char title[64] = {};
    GetWindowText(theApp.m_pMainWnd->GetSafeHwnd(), title, sizeof title);
    EXPECT_STREQ(title, "斗地主") << "the first part of string 102";
    ASSERT_NE(theApp.m_pStartGame, nullptr);

    GAMESTR user = Game("bob");
    game_->Join_Team(&user, 42);
    EXPECT_EQ(theApp.m_bInvitationShown, 1);
    // 0x4C8 is kJoinTeamConsent, which the invitation dialog sends when the user accepts. The
    // frame passes it on through theApp.m_pStartGame, and the listener hears room 33, consent 1
    // and the id 42 from wParam.
    theApp.m_pMainWnd->SendMessage(0x4C8, 42, 0); // the invitation's consent
    ASSERT_EQ(agree.heard.size(), 1u);
    EXPECT_EQ(agree.heard[0], (std::array<LONG, 3>{33, 1, 42}));

    // The listener is disconnected and the last reference released, so the object dies while the
    // frame lives on. Its end must clear m_pStartGame, or the second consent would be fired
    // through a dangling pointer.
    agree.sink.Unadvise();
    game_.Reset();
    EXPECT_EQ(theApp.m_pStartGame, nullptr);
    theApp.m_pMainWnd->SendMessage(0x4C8, 43, 0); // nothing to fire at any more
    EXPECT_EQ(agree.heard.size(), 1u);
}

// The lobby's notices sound as the table's own sounds do: not at all with the sound setting off.
TEST_F(LaunchObject, TheLobbysNoticesSoundOnlyWithTheSoundSettingOn) {
    plat::test::UseRegistryOfThisTest();
    for (const char* control :
         {"Orvane", "OrvaneTable", "Vantrix", "Felto", "VynSock", "ParlioTalk", "Seating", "BrowserPane"})
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {std::string(LIB_DIR) + "/lib" + control + ".so"}),
                  0);
    for (const char* setting : {"0", "1"}) {
        SCOPED_TRACE(setting);
        ResetApp();
        game_ = plat::MakeObject<CStartGame, IStartGame>();
        // Written before ShowWindow, so the setting is in place for the whole life of the window.
        // The length 1 is that of the one-character text.
        ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, setting, 1),
                  ERROR_SUCCESS);
        Add(Person(1, "alice", 0));
        game_->SetMyID(1);
        game_->SetSeatNum(3);
        ASSERT_EQ(game_->ShowWindow(), S_OK);
        ASSERT_NE(theApp.m_pMainWnd, nullptr);
        // The sounds are stored in the style library. Without it nothing could be played, and the
        // silent pass would prove nothing.
        ASSERT_NE(theApp.m_hStyleDll, nullptr);
        // Cleared once the window is open, so sounds made while it opened are not counted with
        // those of the two notices.
        plat::test::ClearRecordedSounds();
        BIG_GAMESTR format{}, text{};
        GAMESTR link = Game("http://127.0.0.1/");
        std::memcpy(text.str, "通知", sizeof "通知");
        EXPECT_EQ(game_->SetAdvMessage(&format, 0, &link, &text), S_OK);
        EXPECT_EQ(game_->ShowInstantMessage(1, 2, &text, 3), S_OK);
        // Only Play records are counted, since the recorder notes Stop calls too. One sound for
        // each of the two notices gives 2 with the setting on and 0 with it off.
        size_t played = 0;
        for (const plat::test::SoundRecord& r : plat::test::RecordedSounds())
            if (r.call == plat::test::SoundCall::Play) ++played;
        EXPECT_EQ(played, setting[0] == '1' ? 2u : 0u);
        // The frame is destroyed before the next pass calls ResetApp, which would only drop the
        // pointer and leave the window open. The quit message is drained for the same reason as in
        // TearDown.
        theApp.m_pMainWnd->DestroyWindow();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    }
}

// The application's command map: the new-document command does nothing, the about command shows the about
// box, the exit command applies the exit rules over the main frame's play table (none here: nothing).
TEST_F(LaunchObject, TheCommandMapAnswersNewDocumentAboutAndExit) {
    // The return value says whether the command was found in the map, not whether it had an
    // effect: both commands here answer true and show nothing, while the unmapped id below answers
    // false.
    EXPECT_TRUE(theApp.OnCmdMsg(ID_FILE_NEW, 0));
    EXPECT_TRUE(theApp.OnCmdMsg(ID_APP_EXIT, 0));
    EXPECT_TRUE(plat::test::ShownModals().empty());
    EXPECT_FALSE(theApp.OnCmdMsg(ID_FILE_NEW + 1, 0));

    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    EXPECT_TRUE(theApp.OnCmdMsg(ID_APP_ABOUT, 0));
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].template_id, int(IDD_ABOUTBOX));
}

// Level k starts at the score per level times 2 to the power k-1. With 100, level 7 starts at 6400
// and level 8 at 12800, so 12799 is still l7. Level 9 starts at 25600 and has no upper end, and
// any score below 100, negative ones included, is l0.
TEST(Services, LevelNamesFollowTheScoreDoublings) {
    ResetApp();
    theApp.m_nScorePerLevel = 100;
    for (const char* n : {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9"})
        theApp.m_vLevelNames.push_back(n);
    struct {
        int32_t score;
        const char* name;
    } cases[] = {{99, "l0"},    {100, "l1"},   {199, "l1"},   {200, "l2"}, {12799, "l7"},
                 {12800, "l8"}, {25599, "l8"}, {25600, "l9"}, {-5, "l0"},  {INT32_MAX, "l9"}};
    for (auto c : cases) {
        PersonRecord p;
        p.gamescore = c.score;
        theApp.SetLevelName(&p);
        EXPECT_STREQ(p.level_name, c.name) << c.score;
    }
    // Nine names leave l0 to l8. A score of 30000 calls for level 9, which now has no name, so the
    // record's old text must stay untouched.
    theApp.m_vLevelNames.resize(9);
    PersonRecord top;
    top.gamescore = 30000;
    std::strcpy(top.level_name, "kept");
    theApp.SetLevelName(&top);
    EXPECT_STREQ(top.level_name, "kept");
    // With a score per level of 0 there are no steps to climb, and the same 30000 gets the first
    // name.
    theApp.m_nScorePerLevel = 0;
    theApp.SetLevelName(&top);
    EXPECT_STREQ(top.level_name, "l0");
    ResetApp();
}

TEST(Services, FindPersonBySeatOrDesk) {
    ResetApp();
    // The records go straight into the list and not through AddPerson, so their desk and status
    // are stored exactly as given.
    auto add = [](uint32_t id, int16_t desk, int16_t seat, int16_t status) {
        PersonRecord p;
        p.id = id, p.deskno = desk, p.seatno = seat, p.status = status;
        theApp.m_vPersons.Add(p);
    };
    // Both people sit at seat 2 with status 4 and differ only in their desk. A search by seat
    // therefore gives the first added, id 1, and only a search that looks at the desk can give id
    // 2.
    add(1, 0, 2, 4);
    add(2, 1, 2, 4);
    EXPECT_EQ(theApp.FindPersonBySeat(2, 4)->id, 1u);
    EXPECT_EQ(theApp.FindPersonBySeat(2, 5), nullptr);
    EXPECT_EQ(theApp.FindPersonAtDesk(1, 2, 4)->id, 1u); // no double style: the desk is not looked at
    theApp.m_nDoubleStyle = 1;
    EXPECT_EQ(theApp.FindPersonAtDesk(1, 2, 4)->id, 2u);
    // Review overrides the double style: the desk is ignored again, so asking for desk 1 gives id
    // 1, who is at desk 0.
    theApp.m_bReview = 1;
    EXPECT_EQ(theApp.FindPersonAtDesk(1, 2, 4)->id, 1u);
    theApp.m_nDoubleStyle = 0;
    ResetApp();
}

// A WAVE file of a few silent samples.
std::vector<uint8_t> Wave() {
    std::vector<uint8_t> w = {'R', 'I', 'F',  'F',  44, 0, 0, 0, 'W', 'A', 'V', 'E',  'f',
                              'm', 't', ' ',  16,   0,  0, 0, 1, 0,   1,   0,   0x40, 0x1F,
                              0,   0,   0x80, 0x3E, 0,  0, 2, 0, 16,  0,   'd', 'a',  't',
                              'a', 8,   0,    0,    0,  0, 0, 0, 0,   0,   0,   0,    0};
    return w;
}

TEST(Services, ResourcesFollowTheStoredStyleAndSoundsComeFromTheStyleLibrary) {
    ResetApp();
    // ORVANE_TEST_DIR must name an existing folder this process can write to; both packs are
    // written there and it then serves as the launch folder.
    std::string dir = std::getenv("ORVANE_TEST_DIR");
    plat::PackWriter style;
    style.Add("WAVE", "IDW_ADV", Wave());
    ASSERT_TRUE(style.WriteFile(dir + "/landres21.dll"));
    plat::PackWriter picture;
    picture.AddString(1, "skin");
    ASSERT_TRUE(picture.WriteFile(dir + "/picture11.dll"));

    // No stored style: "0" is written; landres01.dll is not in the launch folder, so the executable's
    // folder is tried.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\qortix");
    // Only the folder part of this path counts: the test writes no launch.dll, but LoadResources
    // looks for its packs beside that name.
    theApp.m_strDllFileName = (dir + "\\launch.dll").c_str();
    theApp.LoadResources(nullptr);
    char value[20] = {};
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\qortix\\land_gamestyle", value, &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, "0");
    EXPECT_EQ(theApp.m_nStyle, 0);
    EXPECT_NE(theApp.m_hPictureDll, nullptr);
    char exe[4096];
    std::string exe_dir(exe, GetModuleFileNameA(nullptr, exe, sizeof exe));
    exe_dir.resize(exe_dir.rfind('/'));
    // Whether landres01.dll lies beside the test program depends on the build, so the check is
    // that the style library was loaded exactly when the file is there.
    EXPECT_EQ(theApp.m_hStyleDll != nullptr, access((exe_dir + "/landres01.dll").c_str(), F_OK) == 0);
    if (theApp.m_hStyleDll) FreeLibrary(theApp.m_hStyleDll);
    FreeLibrary(theApp.m_hPictureDll);

    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\land_gamestyle", REG_SZ, "2", 1),
              ERROR_SUCCESS);
    // The stored "2" now selects landres21.dll, the pack written above, so this time the launch
    // folder supplies the style library.
    theApp.LoadResources(nullptr);
    EXPECT_EQ(theApp.m_nStyle, 2);
    ASSERT_NE(theApp.m_hStyleDll, nullptr);

    plat::test::ClearRecordedSounds();
    // The first name is in the pack and plays without blocking; the second is not, and a missing
    // sound stops whatever is playing instead of leaving it to run on.
    theApp.PlayWave("IDW_ADV");
    theApp.PlayWave("IDW_NONE");
    auto sounds = plat::test::RecordedSounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].call, plat::test::SoundCall::Play);
    EXPECT_EQ(sounds[0].flags & SND_ASYNC, unsigned(SND_ASYNC));
    EXPECT_EQ(sounds[0].size, Wave().size());
    EXPECT_EQ(sounds[1].call, plat::test::SoundCall::Stop);
    FreeLibrary(theApp.m_hStyleDll);
    FreeLibrary(theApp.m_hPictureDll);
    // ResetApplication does not touch these two handles, so they are cleared here; otherwise later
    // code in this process would find handles that were already freed.
    theApp.m_hStyleDll = theApp.m_hPictureDll = nullptr;
    ResetApp();
}

} // namespace
