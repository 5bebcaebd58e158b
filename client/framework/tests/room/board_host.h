// What every score-board adapter test stands on: a registry of its own and the manual clock, the real
// controls registered from their libraries as an installation would, the style library's card pictures and
// a table window to host the board.
#pragma once

#include "testing/process.h"
#include "testing/registry.h"

#include <platform/clock.h>
#include <platform/com.h>
#include <platform/mfc/wnd.h>
#include <platform/resource.h>
#include <platform/uitest.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <string>

class BoardHostTest : public ::testing::Test {
protected:
    static std::string RealPath(const char* path) {
        char full[PATH_MAX];
        return realpath(path, full) ? full : path;
    }
    // regsvr and packDir: the build's registration program and the generator's packs.
    void OpenHost(const char* regsvr, std::initializer_list<const char*> libraries,
                  const std::string& packDir) {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        for (const char* library : libraries)
            ASSERT_EQ(plat::test::RunProgram(regsvr, {RealPath(library)}), 0);
        pack = LoadLibrary((packDir + "\\landres01.dll").c_str());
        ASSERT_NE(pack, nullptr);
        small = LoadBitmap(pack, "CARDS_SMALL");
        large = LoadBitmap(pack, "CARDS_LARGE");
        back = LoadBitmap(pack, "CARDS_BACK");
        ASSERT_TRUE(
            table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500, nullptr, nullptr));
    }
    // After the adapter is gone.
    void CloseHost() {
        table.DestroyWindow();
        plat::test::ResetWindowSystem();
        for (HBITMAP b : {small, large, back}) DeleteObject(b);
        FreeLibrary(pack);
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    plat::ManualClock clock;
    HMODULE pack = nullptr;
    HBITMAP small = nullptr, large = nullptr, back = nullptr;
    CWnd table;
};
