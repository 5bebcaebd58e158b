// Shared fixture of the window-system tests: a recording window class on the manual clock, and a clean
// window system for every test.
#pragma once

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/uitest.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace uitest {

struct Msg {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

// Every message any test window receives, in order.
inline std::vector<Msg> g_log;
// Answers a message instead of DefWindowProc when it returns a value.
inline std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_on;

inline LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    g_log.push_back({h, m, w, l});
    if (g_on)
        if (auto r = g_on(h, m, w, l)) return *r;
    return DefWindowProc(h, m, w, l);
}

inline const char* ClassName(bool dblclks = true) {
    static bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = "UiTest";
        RegisterClass(&wc);
        wc.style = 0;
        wc.lpszClassName = "UiTestPlain";
        RegisterClass(&wc);
        return true;
    }();
    (void)done;
    return dblclks ? "UiTest" : "UiTestPlain";
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        g_log.clear();
        g_on = nullptr;
    }
    void TearDown() override {
        g_on = nullptr;
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
        g_log.clear();
    }

    HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0,
             HWND owner = nullptr) {
        return CreateWindowEx(ex, ClassName(), "top", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
    }
    HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
               const char* cls = nullptr) {
        return CreateWindowEx(0, cls ? cls : ClassName(), "", style, x, y, w, h, parent,
                              reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }

    // The messages in the log (of one window, or of all) among those asked for.
    static std::vector<UINT> Seen(HWND h, std::initializer_list<UINT> which) {
        std::vector<UINT> out;
        for (auto& m : g_log)
            if ((!h || m.hwnd == h) && std::find(which.begin(), which.end(), m.msg) != which.end())
                out.push_back(m.msg);
        return out;
    }
    // The windows that got msg, in order.
    static std::vector<HWND> Who(UINT msg) {
        std::vector<HWND> out;
        for (auto& m : g_log)
            if (m.msg == msg) out.push_back(m.hwnd);
        return out;
    }
    static std::vector<Msg> Of(UINT msg) {
        std::vector<Msg> out;
        for (auto& m : g_log)
            if (m.msg == msg) out.push_back(m);
        return out;
    }
    static bool Pump() { return plat::test::PumpMessages(); }

    plat::ManualClock clock;
};

} // namespace uitest
