// What the exit and settings dialog tests share: the manual clock, a registry of the test's own, the
// generator's style library, and a play table, application and main window that record what they are
// asked.
#pragma once

#include "dialogs/close_dialog.h"
#include "dialogs/set_dialog.h"

#include <platform/clock.h>
#include <platform/resource.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>
#include <testing/registry.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialogtest {

// A top-level window that counts the messages it is sent or posted.
class CountingWnd : public CWnd {
public:
    // Both messages are counted and swallowed. Passed on, WM_CLOSE would destroy the window by
    // default, and a second close could no longer be counted.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_CLOSE) return ++closes, 0;
        if (msg == WM_RELOAD_SKIN) return ++reloads, 0;
        return CWnd::WindowProc(msg, wp, lp);
    }
    int closes = 0;
    int reloads = 0;
};

// Implements all three interfaces, so one object serves both dialogs; its GetStyleDll overrides
// the function of that name in ExitDesk and in SettingsApp. Actions on the play table are logged
// in call order, while the getters answer from public fields that a test sets beforehand. The
// sound and style setters only change their fields and leave no log entry.
class RecordingDesk : public ExitDesk, public SettingsDesk, public SettingsApp {
public:
    ExitState GetExitState() override { return state; }
    void SendExit(short flag) override { log.push_back("SendExit(" + std::to_string(flag) + ")"); }
    void SendLeaveBeforeStart() override { log.push_back("SendLeaveBeforeStart"); }
    void RequestExitVote() override { log.push_back("RequestExitVote"); }
    BOOL CanRequestExitVote() override { return canRequest; }
    void SetClosing() override { log.push_back("SetClosing"); }
    void PlayWave(LPCSTR name) override { log.push_back(std::string("PlayWave(") + name + ")"); }
    CWnd* GetMainWindow() override { return main; }
    HINSTANCE GetStyleDll() override { return style; }

    LONG GetSoundFlag() override { return sound; }
    void SetSoundFlag(LONG s) override { sound = s; }
    CWnd* GetParentWnd() override { return table; }
    int GetStyle() override { return appStyle; }
    void SetStyle(int s) override { appStyle = s; }

    ExitState state;
    BOOL canRequest = TRUE;
    std::vector<std::string> log;
    // Not owned: the fixture's windows, set in SetUp.
    CWnd* main = nullptr;
    CWnd* table = nullptr;
    HINSTANCE style = nullptr;
    LONG sound = 1;
    int appStyle = 0;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any dialog opens, so that time-outs run only when a test advances the
        // clock.
        plat::SetClock(&clock);
        plat::test::UseRegistryOfThisTest();
        const std::string name = std::string(PACK_DIR) + "\\landres01.dll";
        style = ::LoadLibrary(name.c_str());
        ASSERT_TRUE(style) << plat::LastResourceError();
        ASSERT_TRUE(
            main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
        ASSERT_TRUE(table.CreateEx(0, nullptr, "table", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
        desk.main = &main;
        desk.table = &table;
        desk.style = style;
    }
    // GoogleTest calls this even when an assertion in SetUp has failed, so style may still be
    // null, and a test may have destroyed main itself. The clock is a member of the fixture: the
    // platform must let go of it before it is destroyed.
    void TearDown() override {
        if (main.m_hWnd) main.DestroyWindow();
        table.DestroyWindow();
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        if (style) ::FreeLibrary(style);
        plat::SetClock(nullptr);
    }

    plat::ManualClock clock;
    HINSTANCE style = nullptr;
    CountingWnd main, table;
    RecordingDesk desk;
};

} // namespace dialogtest
