// Painting through the drawing code: what windows draw ends up in their top-level surface, clipped as the
// window system says.
#include "ui_fixture.h"

#include "platform/gdi.h"
#include "platform/surface.h"
#include "testing/screen.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

using namespace uitest;
using plat::test::ClientPixel;

namespace {

// RGB() puts red in the low byte, so kRed is 0x0000FF. Surface pixels have red on top, which is
// why the PNG test compares with 0xFF0000 instead.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// Gives each window listed in fill one flat colour, so that a pixel tells which window painted it
// last. The hook claims WM_ERASEBKGND without drawing, which leaves WM_PAINT as the only source of
// colour in windows it serves.
class DrawingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_on = [this](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            auto it = fill.find(h);
            if (m == WM_ERASEBKGND) return 1;
            if (m != WM_PAINT || it == fill.end()) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            HBRUSH b = CreateSolidBrush(it->second);
            FillRect(dc, &r, b); // the whole client area: the clip decides what shows
            DeleteObject(b);
            if (auto d = during.find(h); d != during.end()) {
                // Taken out of the map before it runs, since it may bring on another WM_PAINT of
                // this window, which must not run it again. It runs after the fill and before
                // EndPaint, so changes to windows happen in the middle of a paint.
                auto once = std::move(d->second);
                during.erase(d);
                once();
            }
            EndPaint(h, &ps);
            return 0;
        };
    }
    std::map<HWND, COLORREF> fill;
    std::map<HWND, std::function<void()>> during; // run once inside the window's next WM_PAINT
};

TEST_F(DrawingTest, ChildrenPaintOverTheirParentUnlessClipped) {
    HWND top = Top(10, 10, 100, 80);
    HWND c = Child(top, 1, 20, 20, 30, 30);
    fill[top] = kRed;
    fill[c] = kGreen;
    Pump();
    EXPECT_EQ(ClientPixel(top, 5, 5), kRed);
    EXPECT_EQ(ClientPixel(top, 25, 25), kGreen);
    EXPECT_EQ(ClientPixel(c, 0, 0), kGreen);
    // A sibling above without clipping draws over the part it shares with a WS_CLIPSIBLINGS sibling below.
    HWND upper = Child(top, 2, 60, 10, 20, 20);
    // upper covers (60,10)-(80,30) and lower (70,20)-(90,40), so they share (70,20)-(80,30). The
    // child created first stands above.
    HWND lower = Child(top, 3, 70, 20, 20, 20, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    fill[upper] = kBlue;
    fill[lower] = kGreen;
    Pump();
    EXPECT_EQ(ClientPixel(top, 75, 25), kBlue);  // shared: the upper one
    EXPECT_EQ(ClientPixel(top, 85, 35), kGreen); // the lower one's own part
}

TEST_F(DrawingTest, ClipChildrenKeepsTheParentOffItsChild) {
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND c = Child(top, 1, 10, 10, 20, 20);
    fill[c] = kGreen;
    Pump();
    // The parent gets its colour only after the first Pump, so until now only the child has
    // painted. The parent alone is then invalidated.
    fill[top] = kRed;
    InvalidateRect(top, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ClientPixel(top, 50, 50), kRed);
    EXPECT_EQ(ClientPixel(c, 5, 5), kGreen); // never repainted, never overdrawn
}

TEST_F(DrawingTest, PaintStaysInsideTheUpdateRegionAndWindowRegion) {
    HWND top = Top(0, 0, 100, 100);
    fill[top] = kRed;
    Pump();
    // A new colour sets this paint apart from the last: what stays red was not painted again.
    fill[top] = kBlue;
    RECT part{0, 0, 50, 100};
    InvalidateRect(top, &part, FALSE);
    Pump();
    EXPECT_EQ(ClientPixel(top, 10, 10), kBlue);
    EXPECT_EQ(ClientPixel(top, 60, 10), kRed);
    HWND shaped = Child(top, 1, 0, 0, 40, 40);
    // The system owns the region from here on, so the test must not delete it. Its coordinates are
    // the window's own, and it keeps the left 20 of 40 columns.
    SetWindowRgn(shaped, CreateRectRgn(0, 0, 20, 40), FALSE);
    fill[shaped] = kGreen;
    Pump();
    EXPECT_EQ(ClientPixel(shaped, 10, 10), kGreen);
    EXPECT_EQ(ClientPixel(shaped, 30, 10), kBlue); // outside its region: the parent shows
}

TEST_F(DrawingTest, DefaultEraseUsesTheClassBrushAndGetDcDrawsAtOnce) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // A class may name a system colour instead of a brush, as its index plus one, so that index 0
    // is not mistaken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);
    wc.lpszClassName = "UiTestBrush";
    RegisterClass(&wc);
    HWND h = CreateWindowEx(0, "UiTestBrush", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                            nullptr, nullptr);
    Pump();
    EXPECT_EQ(ClientPixel(h, 25, 25), GetSysColor(COLOR_HIGHLIGHT));
    HDC dc = GetDC(h);
    HBRUSH b = CreateSolidBrush(kRed);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(h, dc);
    // No Pump stands between FillRect and this check: drawing through GetDC must show without any
    // WM_PAINT.
    EXPECT_EQ(ClientPixel(h, 5, 5), kRed);
    EXPECT_EQ(ClientPixel(h, 15, 15), GetSysColor(COLOR_HIGHLIGHT));
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(h);
    UnregisterClass("UiTestBrush", nullptr);
}

TEST_F(DrawingTest, WindowPngHoldsTheComposedWindow) {
    HWND top = Top(0, 0, 60, 40);
    HWND c = Child(top, 1, 10, 10, 20, 10);
    fill[top] = kRed;
    fill[c] = kGreen;
    Pump();
    // The test needs this variable to name a directory it can write to, and fails without it.
    const char* dir = getenv("ORVANE_TEST_DIR");
    ASSERT_TRUE(dir);
    std::string path = (std::filesystem::path(dir) / "window.png").string();
    ASSERT_TRUE(plat::WriteWindowPng(top, path));
    plat::Surface s;
    ASSERT_TRUE(plat::ReadSurfacePng(path, &s));
    EXPECT_EQ(s.width, 60);
    EXPECT_EQ(s.height, 40);
    // (5,5) lies in the parent only, (15,15) in the child at (10,10)-(30,20).
    EXPECT_EQ(s.At(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s.At(15, 15) & 0xFFFFFF, 0x00FF00u);
    // A child alone is its own part of the surface.
    std::string child_path = (std::filesystem::path(dir) / "child.png").string();
    ASSERT_TRUE(plat::WriteWindowPng(c, child_path));
    ASSERT_TRUE(plat::ReadSurfacePng(child_path, &s));
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.At(0, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(DrawingTest, HidingOrMovingAChildRepaintsWhatItUncoversAndKeepsSiblingsAboveOnTop) {
    // upper (10,10)-(40,40) over lower (30,30)-(60,60); a change made in the parent's WM_PAINT or outside.
    struct Case {
        const char* name;
        bool in_paint;
        int hide; // 1: hide upper; 0: move upper to (60,60); -1: move lower under upper to (20,20)
        // Colours expected at (15,15), (35,35), (25,25) and (75,75). Moving lower to
        // (20,20)-(50,50) leaves 25 and 35 inside upper, which must stay on top: green. Moving
        // upper to (60,60)-(90,90) uncovers 15 and 25, red from the parent, and 35, blue from
        // lower, and turns 75 green.
        COLORREF at15, at35, at25, at75;
    } cases[] = {
        {"hide upper in paint", true, 1, kRed, kBlue, kRed, kRed},
        {"move upper in paint", true, 0, kRed, kBlue, kRed, kGreen},
        {"move lower under upper in paint", true, -1, kGreen, kGreen, kGreen, kRed},
        {"move lower under upper", false, -1, kGreen, kGreen, kGreen, kRed},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        HWND upper = Child(top, 1, 10, 10, 30, 30);
        HWND lower = Child(top, 2, 30, 30, 30, 30);
        fill[top] = kRed;
        fill[upper] = kGreen;
        fill[lower] = kBlue;
        Pump();
        // (35,35) lies in both children, so green confirms that upper starts out above.
        ASSERT_EQ(ClientPixel(top, 35, 35), kGreen);
        auto change = [&] {
            if (t.hide > 0)
                ShowWindow(upper, SW_HIDE);
            else if (t.hide == 0)
                MoveWindow(upper, 60, 60, 30, 30, TRUE);
            else
                MoveWindow(lower, 20, 20, 30, 30, TRUE);
        };
        if (t.in_paint) {
            // By the time this runs the parent has filled itself around its children, leaving out
            // the place upper held. What the change uncovers therefore needs a further paint.
            during[top] = change;
            InvalidateRect(top, nullptr, TRUE);
        } else {
            change();
        }
        Pump();
        EXPECT_EQ(ClientPixel(top, 15, 15), t.at15);
        EXPECT_EQ(ClientPixel(top, 35, 35), t.at35);
        EXPECT_EQ(ClientPixel(top, 25, 25), t.at25);
        EXPECT_EQ(ClientPixel(top, 75, 75), t.at75);
        // Blue in each case: lower covers (45,45) at its old place and at its new one, and upper
        // at neither of its own.
        EXPECT_EQ(ClientPixel(top, 45, 45), kBlue);
        plat::test::ResetWindowSystem();
    }
}

TEST_F(DrawingTest, ChildrenLaidOutInTheParentsResizeAllPaint) {
    HWND top = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
    HWND c = Child(top, 1, 0, 0, 50, 50);
    fill[top] = kRed;
    fill[c] = kGreen;
    // The child fills the parent's right half, placed without repainting as a layout does.
    g_on = [inner = g_on, c](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        // WM_SIZE carries the client width in the low word and the height in the high one: 200 x
        // 160 puts the child at (100,0), 100 x 160. The test on h matters because MoveWindow sends
        // the child a WM_SIZE too, which would halve it again. inner is the fixture's hook, which
        // still does the painting.
        if (m == WM_SIZE && h != c) MoveWindow(c, LOWORD(l) / 2, 0, LOWORD(l) / 2, HIWORD(l), FALSE);
        return inner(h, m, w, l);
    };
    Pump();
    // The child is moved with repaint off, so it is the parent's resize that has to get the
    // child's new area painted.
    SetWindowPos(top, nullptr, 0, 0, 200, 160, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_EQ(ClientPixel(top, 50, 80), kRed);
    EXPECT_EQ(ClientPixel(c, 5, 5), kGreen);
    EXPECT_EQ(ClientPixel(c, 95, 155), kGreen); // where neither the old child nor the old parent was
}

TEST_F(DrawingTest, AParentWithoutClipChildrenPaintsUnderItsChildren) {
    HWND top = Top(0, 0, 100, 100);
    HWND c = Child(top, 1, 10, 10, 30, 30);
    fill[top] = kRed;
    fill[c] = kGreen;
    Pump();
    // The child is drawn and validated at once while its parent still has a paint pending over it.
    fill[top] = kBlue;
    InvalidateRect(top, nullptr, TRUE);
    // Paints the child right away, ahead of its parent. The parent's fill in the Pump below then
    // covers the child's area, so the child has to be painted once more; blue at its (5,5) would
    // mean it was not.
    UpdateWindow(c);
    Pump();
    EXPECT_EQ(ClientPixel(top, 5, 5), kBlue);
    EXPECT_EQ(ClientPixel(c, 5, 5), kGreen);
}

// The screen shows what is drawn: painting, and drawing on a context held while the loop presented.
TEST_F(DrawingTest, WhatIsDrawnIsPresented) {
    plat::test::ScreenRecorder screen;
    HWND top = Top(0, 0, 60, 40);
    fill[top] = kRed;
    Pump();
    ASSERT_TRUE(screen.Shown(top));
    EXPECT_EQ(screen.Shown(top)->At(30, 20), 0xFFFF0000u);
    HDC dc = GetDC(top);
    Pump();
    HBRUSH b = CreateSolidBrush(kBlue);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(top, dc);
    Pump();
    EXPECT_EQ(screen.Shown(top)->At(5, 5), 0xFF0000FFu);
    // Drawn outside any paint, the square is not what a full repaint draws: the check sees it.
    EXPECT_FALSE(plat::test::ShowsFullRepaint(screen, top, "drawn"));
}

} // namespace
