// Painting through the drawing code: what windows draw ends up in their top-level surface, clipped as the
// window system says.
#include "ui_fixture.h"

#include "platform/gdi.h"
#include "platform/surface.h"

#include <cstdlib>
#include <filesystem>

using namespace uitest;
using plat::test::ClientPixel;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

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
            EndPaint(h, &ps);
            return 0;
        };
    }
    std::map<HWND, COLORREF> fill;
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
    fill[top] = kBlue;
    RECT part{0, 0, 50, 100};
    InvalidateRect(top, &part, FALSE);
    Pump();
    EXPECT_EQ(ClientPixel(top, 10, 10), kBlue);
    EXPECT_EQ(ClientPixel(top, 60, 10), kRed);
    HWND shaped = Child(top, 1, 0, 0, 40, 40);
    SetWindowRgn(shaped, CreateRectRgn(0, 0, 20, 40), FALSE);
    fill[shaped] = kGreen;
    Pump();
    EXPECT_EQ(ClientPixel(shaped, 10, 10), kGreen);
    EXPECT_EQ(ClientPixel(shaped, 30, 10), kBlue); // outside its region: the parent shows
}

TEST_F(DrawingTest, DefaultEraseUsesTheClassBrushAndGetDcDrawsAtOnce) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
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
    EXPECT_EQ(ClientPixel(h, 5, 5), kRed);
    EXPECT_EQ(ClientPixel(h, 15, 15), GetSysColor(COLOR_HIGHLIGHT));
    DestroyWindow(h);
    UnregisterClass("UiTestBrush", nullptr);
}

TEST_F(DrawingTest, WindowPngHoldsTheComposedWindow) {
    HWND top = Top(0, 0, 60, 40);
    HWND c = Child(top, 1, 10, 10, 20, 10);
    fill[top] = kRed;
    fill[c] = kGreen;
    Pump();
    const char* dir = getenv("ORVANE_TEST_DIR");
    ASSERT_TRUE(dir);
    std::string path = (std::filesystem::path(dir) / "window.png").string();
    ASSERT_TRUE(plat::WriteWindowPng(top, path));
    plat::Surface s;
    ASSERT_TRUE(plat::ReadSurfacePng(path, &s));
    EXPECT_EQ(s.width, 60);
    EXPECT_EQ(s.height, 40);
    EXPECT_EQ(s.At(5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(s.At(15, 15) & 0xFFFFFF, 0x00FF00u);
    // A child alone is its own part of the surface.
    std::string child_path = (std::filesystem::path(dir) / "child.png").string();
    ASSERT_TRUE(plat::WriteWindowPng(c, child_path));
    ASSERT_TRUE(plat::ReadSurfacePng(child_path, &s));
    EXPECT_EQ(s.width, 20);
    EXPECT_EQ(s.At(0, 0) & 0xFFFFFF, 0x00FF00u);
}

} // namespace
