// What the landlord play-table tests share: the controls registered into the test's registry, the manual
// clock, the reference server on loopback with its control port; the loop that waits for a condition is the
// framework's play-table tests'.
#pragma once

#include "landlord_host.h"

#include "desk/desk_fixture.h"

#include "testing/process.h"
#include "testing/registry.h"

#include <framework/check_values.h>
#include <platform/clock.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>
#include <server_process.h>
#include <testing/loopback.h>

#include <gtest/gtest.h>

namespace landlord::test {

using desktest::PumpUntil;
using desktest::RealPath;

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

    // extra: further options of the server (--seed N for a deal known in advance).
    void StartServer(std::vector<std::string> extra = {}) {
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF)); // the file the server reads
        server.Start(PYTHON3, GAMESERVER_MAIN, PROTOCOL_CONF, std::move(extra));
        control = plat::test::DialLoopback(server.control);
        ASSERT_GE(control, 0);
    }
    // One request on the server's control port; its answer line.
    std::string Ask(const std::string& json) { return gameserver::test::AskControl(control, json); }

    plat::ManualClock clock;
    gameserver::test::ServerProcess server;
    int control = -1;
};

} // namespace landlord::test
