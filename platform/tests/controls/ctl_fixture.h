// Shared fixture of the control, dialog and menu tests: a parent window that records what its controls
// tell it, on the manual clock, with the window system and the modal scripts reset after every test.
#pragma once

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/uitest.h"
#include "platform/uitest_modal.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ctltest {

// Provides the parent window and helpers that control tests use to see what a control reports.
// ParentProc first stores selected messages as notes in g_notes, then offers every message to the
// optional g_parent hook, and falls back to DefWindowProc. Both globals are shared state, so the
// fixture resets them around each test. SetUp installs a manual clock before it creates the
// parent, and time then moves only when a test advances it.
struct Note {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    // Copied out while the message is handled, because the NMHDR behind lp belongs to the sender
    // and may be gone when a test reads the note.
    UINT code = 0; // WM_NOTIFY code
};

inline std::vector<Note> g_notes;
// A value returned from the hook becomes the message's result; nullopt passes the message on to
// DefWindowProc.
inline std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_parent;

inline LRESULT CALLBACK ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // lParam is read as an NMHDR only for WM_NOTIFY; for the other messages it has a different
    // meaning.
    if (m == WM_COMMAND || m == WM_NOTIFY || m == WM_HSCROLL || m == WM_VSCROLL || m == WM_DRAWITEM ||
        m == WM_MEASUREITEM || m == WM_INITMENUPOPUP || m == WM_MENUSELECT)
        g_notes.push_back({m, w, l, m == WM_NOTIFY ? reinterpret_cast<NMHDR*>(l)->code : 0u});
    if (g_parent)
        if (auto r = g_parent(h, m, w, l)) return *r;
    return DefWindowProc(h, m, w, l);
}

inline const char* ParentClass() {
    // The static initialiser registers the class once per process, although SetUp calls this for
    // each test. The class therefore has to outlast ResetWindowSystem.
    static bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        // Win32 takes a system colour as a class brush when it is given as the index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
        wc.lpszClassName = "CtlTestParent";
        RegisterClass(&wc);
        return true;
    }();
    (void)done;
    return "CtlTestParent";
}

class CtlTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        g_notes.clear();
        g_parent = nullptr;
        parent = CreateWindowEx(0, ParentClass(), "parent", WS_POPUP | WS_VISIBLE, 40, 30, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        // Hooks often capture locals of the test body, which have ended by now, so the hook must
        // go before windows are torn down and send their last messages.
        g_parent = nullptr;
        plat::test::ResetWindowSystem();
        plat::test::ResetModals();
        // The clock is a member of this fixture, so the platform must let go of it before the
        // fixture is destroyed.
        plat::SetClock(nullptr);
        g_notes.clear();
    }

    HWND Control(const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h,
                 DWORD ex = 0) {
        // For a child window the menu argument carries the control id, which comes back in the low
        // word of WM_COMMAND's wParam.
        HWND c = CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
        // Delivers pending messages such as the first paint, so tests start with a settled
        // control.
        plat::test::PumpMessages();
        return c;
    }
    // WM_COMMAND notifications (id, code) in order.
    static std::vector<std::pair<int, int>> Commands() {
        std::vector<std::pair<int, int>> out;
        for (auto& n : g_notes)
            if (n.msg == WM_COMMAND) out.push_back({LOWORD(n.wp), HIWORD(n.wp)});
        return out;
    }
    static std::vector<Note> Of(UINT msg) {
        std::vector<Note> out;
        for (auto& n : g_notes)
            if (n.msg == msg) out.push_back(n);
        return out;
    }
    static std::string TextOf(HWND h) {
        // Text beyond 511 bytes is cut, as the last byte is kept for the terminator.
        char buf[512] = {};
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }

    plat::ManualClock clock;
    HWND parent{};
};

} // namespace ctltest
