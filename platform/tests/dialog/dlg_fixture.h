// Dialog tests: a DLGPROC whose behaviour each test sets, and a sample dialog.
#pragma once

#include "../controls/ctl_fixture.h"

namespace dlgtest {

// Answers a dialog message; unset or nullopt: FALSE (the dialog manager's default).
inline std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)> g_dlg;
// WM_COMMAND ids the dialog received.
inline std::vector<int> g_commands;

inline INT_PTR CALLBACK Proc(HWND d, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) g_commands.push_back(LOWORD(w));
    if (g_dlg)
        if (auto r = g_dlg(d, m, w, l)) return *r;
    return FALSE;
}

// Ends the dialog with the id of any button command, as the standard dialog classes do.
inline std::optional<INT_PTR> EndOnButtons(HWND d, UINT m, WPARAM w, LPARAM) {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
        EndDialog(d, LOWORD(w));
        return TRUE;
    }
    return std::nullopt;
}

constexpr plat::DialogItem kFormItems[] = {
    {WC_EDIT, "", 10, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 7, 7, 100, 12},
    {WC_BUTTON, "r1", 21, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 7, 24, 40, 10},
    {WC_BUTTON, "r2", 22, BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 7, 36, 40, 10},
    {WC_BUTTON, "r3", 23, BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 7, 48, 40, 10},
    {WC_STATIC, "note", -1, SS_LEFT | WS_GROUP | WS_VISIBLE, 0, 60, 24, 40, 8},
    {WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 7, 64, 40, 14},
    {WC_BUTTON, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 50, 64, 40, 14},
    {WC_BUTTON, "Off", 30, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED | WS_VISIBLE, 0, 93, 64, 40, 14},
    {WC_BUTTON, "Draw", 31, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0, 136, 64, 40, 14},
};
constexpr plat::DialogTemplate kForm{
    7100,      WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
    0,         10,
    10,        180,
    84,        "Form",
    "Arial",   9,
    kFormItems};

class DlgTest : public ctltest::CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        g_dlg = nullptr;
        g_commands.clear();
    }
    void TearDown() override {
        g_dlg = nullptr;
        g_commands.clear();
        CtlTest::TearDown();
    }
};

} // namespace dlgtest
