// What the play-table tests share: the controls registered into the test's registry, a host window whose
// timers go to the play table, wire records built byte by byte as the server sends them.
#pragma once

#include "test_desk.h"

#include "framework/game_manager.h"

#include "testing/process.h"
#include "testing/registry.h"

#include <platform/clock.h>
#include <platform/loop.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktest {

inline std::string RealPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

// Runs the loop until done() holds. A guard ends a loop that waits for 30 s without getting there, so a
// lost message fails the test instead of hanging it.
inline bool PumpUntil(const std::function<bool()>& done) {
    int finished[2];
    if (pipe(finished) != 0) return false;
    const DWORD ui = GetCurrentThreadId();
    std::thread guard([&] {
        pollfd p{finished[0], POLLIN, 0};
        if (poll(&p, 1, 30000) == 0) PostThreadMessage(ui, WM_QUIT, 1, 0);
    });
    bool ok = plat::RunModalLoop(done);
    const BYTE b = 1;
    if (write(finished[1], &b, 1) != 1) ok = false;
    guard.join();
    close(finished[0]);
    close(finished[1]);
    if (!ok) {
        MSG msg;
        PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    return ok;
}

// The table window as far as the play table needs it: its timers and the network control's events.
class HostWnd : public CWnd {
public:
    CVynPokeFeltDeskImp* desk = nullptr;
    std::vector<UINT_PTR> timers;
    std::vector<SHORT> connectResults;
    // What the table window does on a connect result, when a test needs it.
    std::function<void(SHORT)> connected;

    void OnTimer(UINT_PTR id) override {
        timers.push_back(id);
        if (desk) desk->OnTimer(this, int(id));
    }
    // Each event also wakes the test's loop, which looks at its condition after messages only.
    void OnConnectResult(SHORT result) {
        connectResults.push_back(result);
        if (connected) connected(result);
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    void OnDataArrived(VARIANT data, LONG length) {
        if (desk) desk->OnReceive(this, data, length);
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
    }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&HostWnd::OnConnectResult>(20481, 1),
            plat::OnEvent<&HostWnd::OnDataArrived>(20481, 2),
        };
        return map;
    }
};

// A game manager that creates and places nothing but the network control and the pictures.
class StubManager : public CVynPokeGameManager {
public:
    void StartComponents() override {}
    void ReapplyChatSkin() override {}
    BOOL CreateShowBoard(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateExtraComponent(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateChat(CWnd*, CWnd*) override { return TRUE; }
    BOOL CreateFeltDesk(CWnd*, CWnd*) override { return TRUE; }
    void MoveExtraComponent(int, int, int, int) override {}
    void MoveShowBoard(int, int, int, int) override {}
    void MoveFeltDesk(int, int, int, int) override {}
    void MoveChat(int, int, int, int) override {}
};

// Wire records, big-endian, as the server lays them out.
struct Wire {
    std::vector<BYTE> bytes;
    explicit Wire(size_t n) : bytes(n) {}
    Wire& U16(size_t at, int v) {
        bytes[at] = BYTE(v >> 8);
        bytes[at + 1] = BYTE(v);
        return *this;
    }
    Wire& U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = BYTE(v >> (24 - 8 * i));
        return *this;
    }
    Wire& Text(size_t at, const std::string& s) {
        std::memcpy(&bytes[at], s.data(), s.size());
        return *this;
    }
};

inline std::vector<BYTE> Player(uint32_t id, int desk, int seat, int status = 4, int headpic = 0) {
    return Wire(192)
        .U32(0, id)
        .Text(4, "user" + std::to_string(id))
        .Text(38, "nick" + std::to_string(id))
        .U16(74, headpic)
        .U16(184, status)
        .U16(186, desk)
        .U16(188, seat)
        .U16(190, status == 4 ? -1 : 0)
        .bytes;
}

inline std::vector<BYTE> Watcher(uint32_t id, int desk, int seat) {
    return Wire(144)
        .U32(0, id)
        .Text(4, "user" + std::to_string(id))
        .Text(38, "nick" + std::to_string(id))
        .U16(136, 5)
        .U16(138, desk)
        .U16(140, seat)
        .U16(142, 1)
        .bytes;
}

inline std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class DeskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        for (const char* library : {RULES_LIBRARY, TABLE_LIBRARY, POKE_LIBRARY})
            ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(library)}), 0) << library;
        ASSERT_TRUE(host.CreateEx(0, nullptr, "table window", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                  nullptr));
        g_nSeatCount = 3;
        g_bIsPlayer = 1;
        g_bReview = 0;
        g_bDoubleStyle = 0;
    }
    void TearDown() override {
        host.desk = nullptr;
        host.DestroyWindow();
        plat::test::ResetWindowSystem();
        plat::test::ResetModals();
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    plat::ManualClock clock;
    HostWnd host;
};

} // namespace desktest
