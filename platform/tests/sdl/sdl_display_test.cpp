// The SDL2 back-end against a real X server (run_under_xvfb.sh starts one): what a window paints reaches the
// screen pixel for pixel, and what is done to the screen through the server reaches the window.
#include "platform/controls.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/gdi_text.h"
#include "platform/loop.h"
#include "platform/uitest.h"
#include "platform/user.h"
#include "sdl/native.h"
#include "testing/screen.h"
#include "user/wnd.h"
#include "xserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives windows with xdotool and X requests, then compares what the X server reports, what the
// window composed and which messages its procedure got. Proc logs each message before acting on
// it, and Find and Params search that log. WaitFor runs the message loop until a condition holds,
// because input and window manager answers arrive some time after the command that caused them.
// The fixture opens the X connection before a test makes its windows, and resets the window system
// and the log after it, so one test's messages do not count in the next.
struct Msg {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};
// Messages in the order Proc got them, from parent, child and popup windows alike. Appending may
// move the elements, so a pointer into the log holds only until the loop runs again.
std::vector<Msg> g_log;
bool g_timed_out = false;

const char kText[] = "出牌 斗地主 Abc";
constexpr RECT kRed{10, 10, 60, 40}, kGreen{70, 10, 120, 40}, kBlue{130, 10, 180, 40};
constexpr RECT kTextLine{10, 50, 200, 72};

// Makes and deletes its own brush on each call, so nothing is left selected in the DC or owned by
// the caller.
void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// Background (the window's user data), three blocks and a line of CP936 text.
void Paint(HWND h) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming and the
    // loop would not go idle.
    HDC dc = BeginPaint(h, &ps);
    RECT c;
    GetClientRect(h, &c);
    Fill(dc, c, COLORREF(GetWindowLongPtr(h, GWLP_USERDATA)));
    Fill(dc, kRed, RGB(255, 0, 0));
    Fill(dc, kGreen, RGB(0, 255, 0));
    Fill(dc, kBlue, RGB(0, 0, 255));
    HFONT f = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, f);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    // The length is in bytes, not characters: five two-byte characters, two spaces and three
    // letters make 15.
    TextOut(dc, kTextLine.left, kTextLine.top, kText, int(strlen(kText)));
    // The font must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(f);
    EndPaint(h, &ps);
}

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Logged before it is handled, so a message sent from inside the handling comes later in the
    // log than the one that caused it.
    g_log.push_back({h, m, w, l});
    if (m == WM_PAINT) {
        Paint(h);
        return 0;
    }
    // The default handling matters to the tests: it turns WM_KEYDOWN's neighbours such as WM_CLOSE
    // into their usual effect, here destroying the window.
    return DefWindowProc(h, m, w, l);
}

void CALLBACK OnTimeout(HWND, UINT, UINT_PTR, DWORD) {
    g_timed_out = true;
}

// Serves the loop (which sleeps on the X connection) until done() holds, for at most ten seconds.
bool WaitFor(const std::function<bool()>& done) {
    // Handles what is already queued first, so a condition that holds by then needs neither the
    // timer nor a sleep.
    plat::test::PumpMessages();
    if (done()) return true;
    g_timed_out = false;
    // A timer without a window reports to OnTimeout. Its message also wakes a sleeping loop, which
    // then sees g_timed_out and ends.
    UINT_PTR timer = SetTimer(nullptr, 0, 10000, OnTimeout);
    plat::RunModalLoop([&] { return done() || g_timed_out; });
    KillTimer(nullptr, timer);
    // Asked again rather than derived from the flag, so a condition that came true together with
    // the timeout still counts.
    return done();
}

// The first match in the log, or null. Tests wait for the button's release before they look for
// its press, which by then is logged too.
const Msg* Find(HWND h, UINT msg) {
    for (const Msg& m : g_log)
        if (m.hwnd == h && m.msg == msg) return &m;
    return nullptr;
}

// The wParam of each matching message in order of arrival: the virtual key for WM_KEYDOWN and
// WM_KEYUP, one byte of text for WM_CHAR.
std::vector<WPARAM> Params(HWND h, UINT msg) {
    std::vector<WPARAM> out;
    for (const Msg& m : g_log)
        if (m.hwnd == h && m.msg == msg) out.push_back(m.wp);
    return out;
}

POINT ClientOrigin(HWND h) {
    POINT o{0, 0};
    ClientToScreen(h, &o);
    return o;
}

SIZE ClientSize(HWND h) {
    RECT c;
    GetClientRect(h, &c);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    return SIZE{c.right, c.bottom};
}

// COLORREF keeps red in the low byte, the grabbed image in the high one: RGB(250, 200, 40) is
// 0x28C8FA as a COLORREF and becomes 0xFAC828.
uint32_t Rgb(COLORREF c) {
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

int Xdotool(std::vector<std::string> argv) {
    argv.insert(argv.begin(), "xdotool");
    return xserver::Run(argv);
}

class SdlDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp and leaves out the test body, but TearDown still runs.
        if (strcmp(plat::GetDisplayBackend().Name(), "sdl") != 0)
            GTEST_SKIP() << "needs an X server and ORVANE_DISPLAY=sdl (run_under_xvfb.sh)";
        // The static runs the registration once per process, since registering the same class name
        // again would fail. Later tests reuse the stored result.
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = "SdlTest";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        ASSERT_TRUE(xserver::Open());
        g_log.clear();
    }
    void TearDown() override {
        plat::test::ResetWindowSystem();
        g_log.clear();
    }

    HWND Show(DWORD style, DWORD ex, int x, int y, int w, int h, COLORREF background) {
        HWND hwnd =
            CreateWindowEx(ex, "SdlTest", "牌桌", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
        // Set before the window is shown, because Paint takes the background from here and the
        // first WM_PAINT must find it.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, LONG_PTR(background));
        ShowWindow(hwnd, SW_SHOW);
        plat::test::PumpMessages();
        return hwnd;
    }

    // Every pixel of the client area on the screen is the one the window composed.
    static void ExpectOnScreen(HWND h) {
        // Pending paints are carried out first; otherwise the screen could be grabbed before the
        // window has drawn.
        plat::test::PumpMessages();
        POINT o = ClientOrigin(h);
        SIZE s = ClientSize(h);
        xserver::Image img;
        ASSERT_TRUE(xserver::GrabScreen(o.x, o.y, s.cx, s.cy, &img));
        int wrong = 0;
        std::string first;
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x) {
                uint32_t want = Rgb(plat::test::ClientPixel(h, x, y));
                // The post-increment counts each wrong pixel but lets only the first one through
                // to be described: wrong is 0 there, and nonzero for those after it.
                if (img.At(x, y) == want || wrong++) continue;
                char buf[96];
                snprintf(buf, sizeof buf, "(%d,%d): screen %06x, window %06x", x, y, img.At(x, y), want);
                first = buf;
            }
        EXPECT_EQ(wrong, 0) << "first difference at " << first;
    }

    static xserver::Geometry Native(HWND h) {
        xserver::Geometry g;
        // Looks up the X window on each call, so a condition that polls through here sees the
        // current one.
        EXPECT_TRUE(xserver::GetGeometry(plat::sdl::X11WindowOf(h), &g));
        return g;
    }
};

TEST_F(SdlDisplay, FrameShowsItsPaintingExactlyAndTakesARealClick) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    HWND h = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    // The window manager draws the frame: the native window is the client area.
    xserver::Geometry g = Native(h);
    POINT o = ClientOrigin(h);
    SIZE s = ClientSize(h);
    EXPECT_TRUE(g.mapped);
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.width, g.height}), (std::vector<int>{o.x, o.y, s.cx, s.cy}));
    ExpectOnScreen(h);

    // The composition itself holds the blocks and the text.
    xserver::Image img;
    ASSERT_TRUE(xserver::GrabScreen(o.x, o.y, s.cx, s.cy, &img));
    EXPECT_EQ(img.At(kRed.left + 5, kRed.top + 5), 0xFF0000u);
    EXPECT_EQ(img.At(kGreen.left + 5, kGreen.top + 5), 0x00FF00u);
    EXPECT_EQ(img.At(kBlue.left + 5, kBlue.top + 5), 0x0000FFu);
    // Compares the packed number, so red weighs most and pure blue, 0x0000FF, would count as dark.
    // That does no harm here: the blocks end at y 40 and the text line starts at 50, on a
    // background of 0xF0F0E6.
    int ink = 0;
    for (int y = kTextLine.top; y < kTextLine.bottom; ++y)
        for (int x = kTextLine.left; x < kTextLine.right; ++x) ink += img.At(x, y) < 0x404040;
    EXPECT_GT(ink, 60) << "no text drawn";

    // xdotool takes screen coordinates, the button messages carry client ones, so the origin is
    // added here and 37 and 23 are expected back.
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(o.x + 37), std::to_string(o.y + 23), "click", "1"}), 0);
    ASSERT_TRUE(WaitFor([&] { return Find(h, WM_LBUTTONUP) != nullptr; }));
    const Msg* down = Find(h, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(LOWORD(down->lp), 37);
    EXPECT_EQ(HIWORD(down->lp), 23);
    EXPECT_TRUE(down->wp & MK_LBUTTON);

    // The wheel turned away from the user, where the pointer is.
    ASSERT_EQ(Xdotool({"click", "4"}), 0);
    ASSERT_TRUE(WaitFor([&] { return Find(h, WM_MOUSEWHEEL) != nullptr; }));
    const Msg* wheel = Find(h, WM_MOUSEWHEEL);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wp), WHEEL_DELTA);
    // Unlike the button messages, WM_MOUSEWHEEL carries screen coordinates.
    EXPECT_EQ(wheel->lp, MAKELPARAM(o.x + 37, o.y + 23));
}

// Children hidden, moved, sized and shown again: the screen shows what a full repaint of the window draws,
// so the uncovered parts reached the screen too.
TEST_F(SdlDisplay, ScreenAfterChildrenMoveIsAFullRepaint) {
    HWND h = Show(WS_POPUP, 0, 100, 80, 240, 160, RGB(200, 220, 240));
    HWND kids[3];
    const COLORREF colours[3] = {RGB(250, 200, 40), RGB(40, 160, 90), RGB(150, 60, 200)};
    for (int i = 0; i < 3; ++i) {
        // The children start at (20,20), (60,45) and (100,70), each 90 by 70, so neighbours
        // overlap by 50 by 45 pixels. Only the last one clips its siblings, which brings both ways
        // of drawing an overlap into the test.
        kids[i] = CreateWindowEx(0, "SdlTest", "", WS_CHILD | WS_VISIBLE | (i == 2 ? WS_CLIPSIBLINGS : 0),
                                 20 + 40 * i, 20 + 25 * i, 90, 70, h, nullptr, nullptr, nullptr);
        SetWindowLongPtr(kids[i], GWLP_USERDATA, LONG_PTR(colours[i]));
    }
    plat::test::PumpMessages();
    // No messages are handled between these five changes, so their uncovered areas pile up and are
    // repainted together.
    MoveWindow(kids[0], 120, 70, 60, 40, TRUE);
    ShowWindow(kids[1], SW_HIDE);
    SetWindowPos(kids[2], HWND_TOP, 10, 90, 0, 0, SWP_NOSIZE);
    ShowWindow(kids[1], SW_SHOWNA);
    SetWindowPos(kids[1], nullptr, 0, 0, 40, 30, SWP_NOMOVE | SWP_NOZORDER);
    plat::test::PumpMessages();
    POINT o = ClientOrigin(h);
    SIZE s = ClientSize(h);
    xserver::Image shown;
    // The screen is grabbed before the repaint; afterwards it could show the fresh drawing, and a
    // part left stale by the moves would go unnoticed.
    ASSERT_TRUE(xserver::GrabScreen(o.x, o.y, s.cx, s.cy, &shown));
    ASSERT_TRUE(plat::test::RepaintFromScratch(h));
    int wrong = 0;
    for (int y = 0; y < s.cy; ++y)
        for (int x = 0; x < s.cx; ++x) wrong += shown.At(x, y) != Rgb(plat::test::ClientPixel(h, x, y));
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlDisplay, PopupIsBorderlessOnTopAndTakesItsOwnClicks) {
    HWND frame = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    HWND popup = Show(WS_POPUP, WS_EX_TOOLWINDOW, 200, 150, 190, 80, RGB(250, 230, 120));
    RECT r;
    GetWindowRect(popup, &r);
    xserver::Geometry g = Native(popup);
    EXPECT_EQ((std::vector<int>{g.x, g.y, g.width, g.height}),
              (std::vector<int>{r.left, r.top, r.right - r.left, r.bottom - r.top}));
    unsigned long xpopup = plat::sdl::X11WindowOf(popup), xframe = plat::sdl::X11WindowOf(frame);
    EXPECT_TRUE(xserver::AsksNoDecoration(xpopup));
    EXPECT_FALSE(xserver::AsksNoDecoration(xframe));
    // WS_EX_TOOLWINDOW keeps a window off the taskbar; the frame was made without it and must not
    // ask for this.
    EXPECT_TRUE(xserver::AsksState(xpopup, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_FALSE(xserver::AsksState(xframe, "_NET_WM_STATE_SKIP_TASKBAR"));
    ExpectOnScreen(popup);
    // A tooltip is placed by the program alone: no window manager frames, moves or focuses it.
    WNDCLASS tc{};
    tc.lpfnWndProc = Proc;
    tc.lpszClassName = "tooltips_class32";
    // The result is left unchecked because the name may be taken already. Proc may then not serve
    // this window, so the test looks at its native state and not at its messages.
    RegisterClass(&tc); // unless the platform has one
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, "tooltips_class32", "", WS_POPUP, 120, 300, 80, 20, nullptr,
                              nullptr, nullptr, nullptr);
    ShowWindow(tip, SW_SHOWNA);
    plat::test::PumpMessages();
    EXPECT_TRUE(Native(tip).mapped);
    EXPECT_TRUE(Native(tip).override_redirect);
    EXPECT_FALSE(Native(frame).override_redirect);
    // The frame still shows where the popup does not cover it.
    xserver::Image img;
    POINT fo = ClientOrigin(frame);
    // The red block's corner lies left of and above the popup, which starts at (200,150), so the
    // frame's own pixel is expected.
    ASSERT_TRUE(xserver::GrabScreen(fo.x + kRed.left, fo.y + kRed.top, 1, 1, &img));
    EXPECT_EQ(img.At(0, 0), 0xFF0000u);

    ASSERT_EQ(Xdotool({"mousemove", std::to_string(r.left + 5), std::to_string(r.top + 6), "click", "1"}), 0);
    ASSERT_TRUE(WaitFor([&] { return Find(popup, WM_LBUTTONUP) != nullptr; }));
    const Msg* down = Find(popup, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    // A borderless popup's client area starts at its window corner, so the offsets from the window
    // rectangle come back unchanged as client coordinates.
    EXPECT_EQ(down->lp, MAKELPARAM(5, 6));
    EXPECT_EQ(Find(frame, WM_LBUTTONDOWN), nullptr);
}

// A dialog clicked as soon as it shows, while the program is still busy: the program reads the focus the
// dialog got and the click together, and the click still reaches the dialog.
TEST_F(SdlDisplay, AClickReadWithTheFocusOfANewWindowReachesIt) {
    HWND frame = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    // Made without Show, which would pump messages and so read the focus change before the click
    // exists.
    HWND dialog = CreateWindowEx(0, "SdlTest", "问题", WS_POPUP | WS_CAPTION, 420, 300, 254, 85, nullptr,
                                 nullptr, nullptr, nullptr);
    ShowWindow(dialog, SW_SHOW); // no turn of the loop from here to the click
    POINT o = ClientOrigin(dialog);
    ASSERT_EQ(
        Xdotool({"mousemove", "--sync", std::to_string(o.x + 40), std::to_string(o.y + 30), "click", "1"}),
        0);
    ASSERT_TRUE(WaitFor([&] { return Find(dialog, WM_LBUTTONUP) != nullptr; }));
    const Msg* down = Find(dialog, WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->lp, MAKELPARAM(40, 30));
    EXPECT_EQ(Find(frame, WM_LBUTTONDOWN), nullptr);
}

TEST_F(SdlDisplay, PointerLeavingForTheDesktopEndsHovering) {
    HWND h = Show(WS_POPUP, 0, 100, 80, 200, 120, RGB(200, 220, 240));
    // This is (50,40) inside the popup. The pointer must be in the window before tracking starts,
    // or the leave message would say nothing about the later move.
    ASSERT_EQ(Xdotool({"mousemove", "150", "120"}), 0);
    ASSERT_TRUE(WaitFor([&] { return Find(h, WM_MOUSEMOVE) != nullptr; }));
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, h, 0};
    ASSERT_TRUE(TrackMouseEvent(&tme));
    ASSERT_EQ(Xdotool({"mousemove", "600", "500"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Find(h, WM_MOUSELEAVE) != nullptr; }));
    POINT p;
    // The position is right even though the pointer is now over none of the program's windows.
    GetCursorPos(&p);
    EXPECT_EQ((std::vector<int>{p.x, p.y}), (std::vector<int>{600, 500}));
}

// Taking the caption away after creation (as a skinned window does) shows the whole window, borderless.
TEST_F(SdlDisplay, CaptionTakenAwayShowsTheWholeWindow) {
    HWND h = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    SetWindowLong(h, GWL_STYLE, LONG(GetWindowLong(h, GWL_STYLE) & ~(WS_CAPTION | WS_THICKFRAME)));
    // Changing the style bits alone does not recompute the frame; SWP_FRAMECHANGED does. The other
    // flags keep place, size and order as they were.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    plat::test::PumpMessages();
    RECT r;
    GetWindowRect(h, &r);
    // Read after the change, so the hints are checked on the X window now in use.
    unsigned long xid = plat::sdl::X11WindowOf(h);
    EXPECT_TRUE(WaitFor([&] {
        xserver::Geometry g = Native(h);
        return g.x == r.left && g.y == r.top && g.width == r.right - r.left && g.height == r.bottom - r.top;
    }));
    EXPECT_TRUE(xserver::AsksNoDecoration(xid));
    ExpectOnScreen(h);
}

TEST_F(SdlDisplay, KeysAndTypedTextReachTheFocusWindow) {
    HWND h = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    SetFocus(h);
    ASSERT_TRUE(xserver::Focus(plat::sdl::X11WindowOf(h)));
    ASSERT_EQ(Xdotool({"key", "Escape", "F5", "Left", "shift+a", "a"}), 0);
    // Six releases are due: Escape, F5, Left, A, Shift and A. Waiting for the last of them means
    // the presses and characters are in the log as well.
    ASSERT_TRUE(WaitFor([&] { return Params(h, WM_KEYUP).size() >= 6; }));
    // The virtual key names the key, so both letters are 'A' here; only WM_CHAR tells them apart.
    // F5 and Left give no character.
    EXPECT_EQ(Params(h, WM_KEYDOWN), (std::vector<WPARAM>{VK_ESCAPE, VK_F5, VK_LEFT, VK_SHIFT, 'A', 'A'}));
    EXPECT_EQ(Params(h, WM_CHAR), (std::vector<WPARAM>{0x1B, 'A', 'a'}));

    // Typed text beyond ASCII: a key of the layout that gives 中 (U+4E2D).
    g_log.clear();
    // Keysyms for Unicode characters are the code point plus 0x1000000, so U+4E2D is 0x1004E2D.
    int code = xserver::BindSpareKey(0x1004E2D);
    ASSERT_NE(code, 0);
    ASSERT_EQ(Xdotool({"key", std::to_string(code)}), 0);
    bool typed = WaitFor([&] { return Params(h, WM_CHAR).size() >= 2; });
    // Undone before the assertion, which returns from the test on failure and would leave the key
    // bound in the server.
    xserver::Unbind(code);
    ASSERT_TRUE(typed);
    // The character arrives as its two CP936 bytes, lead byte first, in one WM_CHAR each.
    EXPECT_EQ(Params(h, WM_CHAR), (std::vector<WPARAM>{0xD6, 0xD0}));
}

// A tooltip never takes the keyboard. Without a window manager the X server gives the focus to every window
// mapped; the focus went to the tooltip, and nowhere once it was gone, so no key reached the client.
TEST_F(SdlDisplay, KeysStillReachTheFocusWindowAfterATooltipCameAndWent) {
    HWND h = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    SetFocus(h);
    ASSERT_TRUE(xserver::Focus(plat::sdl::X11WindowOf(h)));
    HWND tip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, h,
                              nullptr, nullptr, nullptr);
    ASSERT_TRUE(tip);
    SetWindowPos(tip, HWND_TOPMOST, 150, 120, 60, 20, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(WaitFor([&] { return Native(tip).mapped; }));
    // The focus is not given to the frame again after the tooltip appears, so the key arrives only
    // if the tooltip did not take it.
    ASSERT_EQ(Xdotool({"key", "b"}), 0);
    EXPECT_TRUE(WaitFor([&] { return Params(h, WM_CHAR) == std::vector<WPARAM>{'b'}; }));
    ShowWindow(tip, SW_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !Native(tip).mapped; }));
    ASSERT_EQ(Xdotool({"key", "a"}), 0);
    // The log is not cleared in between, so 'b' stays in front. The exact comparison also fails on
    // a doubled character.
    EXPECT_TRUE(WaitFor([&] { return Params(h, WM_CHAR) == (std::vector<WPARAM>{'b', 'a'}); }));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
}

TEST_F(SdlDisplay, MovesSizesAndCloseMapBothWays) {
    HWND h = Show(WS_OVERLAPPEDWINDOW, 0, 100, 80, 320, 200, RGB(240, 240, 230));
    unsigned long xid = plat::sdl::X11WindowOf(h);
    EXPECT_EQ(xserver::Title(xid), reinterpret_cast<const char*>(u8"牌桌"));
    SetWindowText(h, "出牌");
    EXPECT_TRUE(WaitFor([&] { return xserver::Title(xid) == reinterpret_cast<const char*>(u8"出牌"); }));

    ASSERT_EQ(Xdotool({"windowmove", std::to_string(xid), "300", "200"}), 0);
    // The X window is the client area, so the position given to xdotool is compared with the
    // client origin, not with the window rectangle.
    ASSERT_TRUE(WaitFor([&] { return ClientOrigin(h).x == 300 && ClientOrigin(h).y == 200; }));
    ASSERT_EQ(Xdotool({"windowsize", std::to_string(xid), "400", "250"}), 0);
    ASSERT_TRUE(WaitFor([&] { return ClientSize(h).cx == 400 && ClientSize(h).cy == 250; }));
    const Msg* size = nullptr;
    // Keeps the last match, unlike Find: showing the window may already have logged an earlier
    // WM_SIZE.
    for (const Msg& m : g_log)
        if (m.hwnd == h && m.msg == WM_SIZE) size = &m;
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->lp, MAKELPARAM(400, 250));
    ExpectOnScreen(h);

    // Here 300 by 180 is the outer size, frame included, so the native window is compared with the
    // smaller client area read back afterwards.
    SetWindowPos(h, nullptr, 40, 50, 300, 180, SWP_NOZORDER);
    POINT o = ClientOrigin(h);
    SIZE s = ClientSize(h);
    ASSERT_TRUE(WaitFor([&] {
        xserver::Geometry g = Native(h);
        return g.x == o.x && g.y == o.y && g.width == s.cx && g.height == s.cy;
    }));
    ExpectOnScreen(h);

    ShowWindow(h, SW_HIDE);
    EXPECT_TRUE(WaitFor([&] { return !Native(h).mapped; }));
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(WaitFor([&] { return Native(h).mapped; }));

    ASSERT_TRUE(xserver::RequestClose(xid));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(h); }));
    // The log outlives the window, and the handle serves only as a value to compare, so the search
    // works after the window is gone.
    EXPECT_NE(Find(h, WM_CLOSE), nullptr);
}

// With nothing to do the loop sleeps, on the X connection or, where there is none, in slices; a message
// from another thread and a real click wake it either way.
TEST_F(SdlDisplay, IdleLoopSleepsAndWakesForInputAndOtherThreads) {
    for (bool slices : {false, true}) {
        SCOPED_TRACE(slices ? "in slices" : "on the X connection");
        plat::sdl::WaitWithoutDescriptor(slices);
        HWND h = Show(WS_POPUP, 0, 100, 80, 200, 120, RGB(200, 220, 240));
        int waits = 0;
        // The hook refers to this round's counter, so it is taken out again before the counter
        // goes out of scope.
        plat::ui::SetIdleHook([&] { ++waits; });
        bool ticked = false;
        SetTimer(h, 1, 150, nullptr);
        WaitFor([&] {
            // Matches on h, so the timeout timer of WaitFor, which has no window, is not mistaken
            // for this one.
            ticked = ticked || Find(h, WM_TIMER);
            return ticked;
        });
        KillTimer(h, 1);
        EXPECT_TRUE(ticked);
        EXPECT_LT(waits, 10) << "the loop spins";

        std::thread other([h] { PostMessage(h, WM_USER + 7, 0, 0); });
        // An EXPECT and not an ASSERT: returning here would destroy a thread that has not been
        // joined, which ends the process.
        EXPECT_TRUE(WaitFor([&] { return Find(h, WM_USER + 7) != nullptr; }));
        other.join();

        POINT o = ClientOrigin(h);
        ASSERT_EQ(Xdotool({"mousemove", std::to_string(o.x + 9), std::to_string(o.y + 8), "click", "1"}), 0);
        EXPECT_TRUE(WaitFor([&] { return Find(h, WM_LBUTTONUP) != nullptr; }));
        plat::ui::SetIdleHook(nullptr);
        plat::sdl::WaitWithoutDescriptor(false);
        // The second round starts without the first one's window and messages, which could
        // otherwise answer its waits.
        plat::test::ResetWindowSystem();
        g_log.clear();
    }
}

} // namespace
