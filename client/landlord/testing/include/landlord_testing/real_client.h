// The real client in the test's own process, started as the lobby starts it: every control registered and
// created by class id, the generator's packs, the reference server on loopback with robots in the empty
// seats and a seeded deal, the launch data of a launch file handed over by the lobby's own code, then
// ShowWindow. The test drives it through the window (headless back-end, manual clock), watches what the
// server sent and received, and compares the window with goldens.
#pragma once

#include <app/app.h>
#include <landlord/startgame_itf.h>
#include <window/main_frame.h>

#include <platform/clock.h>
#include <platform/uitest.h>
#include <server_process.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace landlordtest {

// Empties the application object's launch data and state, as a process that never had a lobby.
void ResetApplication();

struct TableSetup {
    short seats = 4;
    int seed = 3;                  // a deal where seat 0 (the local player) bids first
    const char* mode = "play";     // "watch" or "review" as the launch file's mode line
    double pace = 0;               // a watched robot table: seconds each robot waits before it acts
    std::string review;            // the hand file to review
    const char* without = nullptr; // a control library left unregistered (its creation fails)
};

// What the server says of the table's game (its control's "game" answer).
struct GameState {
    std::string phase; // "ready", "bidding", "playing"
    int hand = 0, hands_played = 0, turn = -1, lord = -1, bid = 0, tricks_done = 0;
    std::vector<int> ready, left;
};

class RealClient : public ::testing::Test {
protected:
    static constexpr short kDesk = 1, kMySeat = 0;
    static constexpr unsigned kMyId = 1001;

    void SetUp() override;
    void TearDown() override;

    // The controls registered, the server (none to review), then the client against it: the launch file
    // the demo writes (me and the server's robots at desk 1; to watch, robots in every seat, playing on
    // their own, and me watching seat 0) read and handed over as the lobby does, then ShowWindow; returns
    // once the client has entered the table (at once when its start failed, or to review).
    void Start(const TableSetup& setup = {});
    // The client's own shut-down (the frame and everything it used), as the process's end does it.
    void EndClient();

    // The lobby's StartGame object (live, invitation and message calls go through it).
    IStartGame& Lobby();
    CMainFrame& Frame();
    CTableWnd& Table() { return Frame().m_wndTable; }
    CLandLordFeltDeskImp& Desk() { return *Table().FeltDesk(); }
    // The table control's window and one of its buttons (the control's own ids).
    HWND TableControl() { return Desk().m_wndTable.m_hWnd; }
    HWND TableButton(int id) { return ::GetDlgItem(TableControl(), id); }
    // A control of the chat panel (the panel is the chat control's window or its child).
    HWND ChatItem(int id);

    // The server's control port: one request, its answer line.
    std::string Ask(const std::string& json);
    GameState Game();
    // The types of the frames the client sent that the server accepted, in order, once the server has read
    // every frame sent so far; the body of the first of a type, as hex ("" when there is none).
    std::vector<int> AcceptedTypes();
    std::string AcceptedBody(int type);
    // The connections the server has had.
    int Connections();

    // The client has read everything the server sent it, or pauses its reading (after a trick) until its
    // clock moves on.
    bool Settled();
    // Runs the client and its game until done() holds once the client has read all the server sent (a pause
    // after a trick passes on the clock first),
    // 开始 is clicked when the server waits for my ready sign, and my turn is `myTurn`'s (the table's
    // automatic play by default: the clock moves until it has made my move).
    void PlayUntil(const std::function<bool()>& done, const std::function<void()>& myTurn = nullptr);
    // Waits for the next frame from the server (false after 30 s).
    bool WaitForNextFrame();

    // The main frame as composed, against the golden of that name beside the test.
    ::testing::AssertionResult FrameMatchesGolden(const std::string& golden_path);

    plat::ManualClock clock;
    gameserver::test::ServerProcess server;
    TableSetup setup;

private:
    int Connection();
    unsigned LastSentSequence();
    // Returns once the server has read every frame the client sent.
    void AwaitMyFrames();
    void MoveMine(const std::function<void()>& myTurn);

    int control_ = -1;
    int conn_ = 0;
};

} // namespace landlordtest
