// What the landlord play-table tests share: the controls registered into the test's registry, the manual
// clock, the reference server on loopback with its control port, and a loop that waits for a condition.
#pragma once

#include "landlord_host.h"

#include "testing/process.h"
#include "testing/registry.h"

#include <framework/check_values.h>
#include <platform/clock.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>
#include <server_process.h>
#include <testing/loopback.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace landlord::test {

inline std::string RealPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

// Runs the loop until done() holds. A guard ends a loop that waits for 30 s without getting there, so a
// lost message fails the test instead of hanging it.
inline bool PumpUntil(const std::function<bool()>& done) {
    if (done()) return true;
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

class LandlordDeskTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        for (const char* library :
             {RULES_LIBRARY, TABLE_LIBRARY, POKE_LIBRARY, SHOWBOARD_LIBRARY, TALK_LIBRARY, VYNSOCK_LIBRARY})
            ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(library)}), 0) << library;
        g_bReview = 0;
    }
    void TearDown() override {
        if (control >= 0) close(control);
        plat::test::ResetWindowSystem();
        plat::test::ResetModals();
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    void StartServer() {
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
        server.Start(PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF);
        control = plat::test::DialLoopback(server.control);
        ASSERT_GE(control, 0);
    }
    // One request on the server's control port; its answer line.
    std::string Ask(const std::string& json) {
        const std::string line = json + "\n";
        EXPECT_EQ(send(control, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
        std::string answer;
        char c;
        while (recv(control, &c, 1, 0) == 1 && c != '\n') answer += c;
        return answer;
    }

    plat::ManualClock clock;
    gameserver::test::ServerProcess server;
    int control = -1;
};

} // namespace landlord::test
