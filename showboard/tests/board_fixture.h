// The board as a client meets it: registered into the test's registry by the registration program,
// created by class id in a host window on the manual clock, and read back through its window's pixels.
#pragma once

#include "testing/process.h"
#include "testing/registry.h"

#include <platform/clock.h>
#include <platform/comobj.h>
#include <platform/mfc/ui.h>
#include <platform/uitest.h>
#include <showboard/showboard_iface.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Rectangles compared and printed in test failures.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace showboard::test {

inline std::string RealPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}
inline std::string LibraryPath() {
    return RealPath(SHOWBOARD_LIBRARY);
}

inline int Regsvr(std::vector<std::string> args) {
    return plat::test::RunProgram(REGSVR_PROGRAM, std::move(args));
}

inline LONG_PTR Ptr(const void* p) {
    return reinterpret_cast<LONG_PTR>(p);
}

constexpr UINT kBoardId = 32785;
constexpr COLORREF kPaper = RGB(255, 255, 255);

// A registered library, COM, a host window and the manual clock for every test.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(Regsvr({LibraryPath()}), 0);
        ASSERT_EQ(Regsvr({RealPath(POKE_LIBRARY)}), 0); // the card fans' control
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 640, 640, nullptr, nullptr));
    }
    void TearDown() override {
        board.Reset();
        control.DestroyWindow();
        host.DestroyWindow();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    // A board of w x h at (0, 0) of the host, as the client creates it, with white paper and black text.
    void MakeBoard(int w, int h) {
        ASSERT_TRUE(control.CreateControl(CLSID_ShowBoard, "ShowBoard.Vantrix", WS_CHILD | WS_VISIBLE,
                                          CRect(0, 0, w, h), &host, kBoardId));
        ASSERT_EQ(board.QueryFrom(control.GetControlUnknown()), S_OK);
        board->SetColor(LONG(kPaper), 0);
        Paint();
    }
    HWND Board() const { return control.m_hWnd; }
    HWND Bar(int item) const { return ::GetDlgItem(control.m_hWnd, item); }
    void Paint() { plat::test::PumpMessages(); }
    COLORREF Pixel(int x, int y) { return plat::test::ClientPixel(Board(), x, y); }

    // The bounding box of the board's pixels of colour c (empty when there are none).
    RECT InkOf(COLORREF c, RECT within = {0, 0, 420, 420}) {
        RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = within.top; y < within.bottom; ++y)
            for (int x = within.left; x < within.right; ++x)
                if (Pixel(x, y) == c) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        if (box.left == INT_MAX) return RECT{};
        return box;
    }
    int CountOf(COLORREF c, RECT within) {
        int n = 0;
        for (int y = within.top; y < within.bottom; ++y)
            for (int x = within.left; x < within.right; ++x) n += Pixel(x, y) == c;
        return n;
    }

    int CountNot(COLORREF c, RECT within) {
        int n = 0;
        for (int y = within.top; y < within.bottom; ++y)
            for (int x = within.left; x < within.right; ++x) n += Pixel(x, y) != c;
        return n;
    }

    plat::ManualClock clock;
    CWnd host;
    CWnd control;
    plat::ComPtr<IShowBoard> board;
};

} // namespace showboard::test
