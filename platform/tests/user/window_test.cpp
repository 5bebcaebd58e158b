/*
 * Checks window creation, destruction, subclassing, text, geometry, z-order, regions and scroll
 * settings through the public calls, judging them by return values and by the messages the windows
 * got. The shared window procedure writes a message to g_log before it asks g_on, so a test can
 * answer a message, or act inside it, and still find it in the log. Creation already fills the
 * log, so tests clear it just before a step they measure. Handlers may capture locals by reference
 * because TearDown drops g_on before it resets the windows.
 */
#include "ui_fixture.h"

#include "platform/region.h"
#include "platform/surface.h"

using namespace uitest;

namespace {

using WindowTest = UiTest;

TEST_F(WindowTest, CreationSendsItsMessagesWithTheCreateRecord) {
    int param = 0;
    const CREATESTRUCT* seen = nullptr;
    g_on = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_CREATE) {
            // The record is examined here, inside the message; after creation the pointer is only
            // tested for null, since the record need not outlive the call.
            seen = reinterpret_cast<CREATESTRUCT*>(l);
            EXPECT_EQ(seen->lpCreateParams, &param);
            EXPECT_EQ(seen->cx, 200);
            EXPECT_STREQ(seen->lpszName, "title");
        }
        return std::nullopt;
    };
    HWND h = CreateWindowEx(0, ClassName(), "title", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                            nullptr, nullptr, &param);
    ASSERT_TRUE(h);
    EXPECT_TRUE(seen);
    // Seen keeps the log's order and drops other messages, so extra ones in between do not disturb
    // the comparison.
    auto order =
        Seen(h, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE});
    EXPECT_EQ(order, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                        WM_SHOWWINDOW, WM_ACTIVATE}));
    char text[16];
    EXPECT_EQ(GetWindowText(h, text, sizeof text), 5);
    EXPECT_STREQ(text, "title");
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), h);
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow) {
    struct Case {
        UINT msg;
        LRESULT answer;
        bool destroy_sent;
    };
    // Refusing WM_NCCREATE ends the window without WM_DESTROY; refusing WM_CREATE comes later and
    // does send it. Both paths send WM_NCDESTROY exactly once.
    for (Case c : {Case{WM_NCCREATE, FALSE, false}, Case{WM_CREATE, -1, true}}) {
        g_log.clear();
        g_on = [c](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == c.msg) return c.answer;
            return std::nullopt;
        };
        EXPECT_EQ(Top(0, 0, 10, 10), nullptr);
        ASSERT_FALSE(g_log.empty());
        // Creation returned null, so the handle has to come from the first logged message.
        HWND h = g_log.front().hwnd;
        EXPECT_FALSE(IsWindow(h));
        EXPECT_EQ(Seen(h, {WM_DESTROY}).size(), c.destroy_sent ? 1u : 0u);
        EXPECT_EQ(Seen(h, {WM_NCDESTROY}).size(), 1u);
    }
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // WS_CHILD without a parent is refused.
    EXPECT_EQ(CreateWindowEx(0, ClassName(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowTest, DestroyOrderAndSafeHandlesAfterwards) {
    HWND top = Top(0, 0, 100, 100);
    HWND c1 = Child(top, 1, 0, 0, 10, 10);
    HWND g1 = Child(c1, 11, 0, 0, 5, 5);
    HWND c2 = Child(top, 2, 20, 0, 10, 10);
    HWND owned = Top(0, 0, 10, 10, WS_POPUP, 0, c1); // owned by top (the owner is the top-level window)
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    g_log.clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<HWND> destroy = Who(WM_DESTROY), ncdestroy = Who(WM_NCDESTROY);
    // The owned window goes first. WM_DESTROY then runs from parent to child, one branch at a
    // time: top, c1, its child g1, then c2.
    EXPECT_EQ(destroy, (std::vector<HWND>{owned, top, c1, g1, c2}));
    // WM_NCDESTROY runs the other way, children before their parent, so g1 precedes c1 and top
    // comes last.
    EXPECT_EQ(ncdestroy, (std::vector<HWND>{owned, g1, c1, c2, top}));
    for (HWND h : {top, c1, g1, c2, owned}) {
        EXPECT_FALSE(IsWindow(h));
        EXPECT_FALSE(SetWindowText(h, "x"));
        EXPECT_EQ(GetParent(h), nullptr);
    }
    EXPECT_FALSE(DestroyWindow(top));
    // A new window never gets a destroyed window's handle.
    HWND again = Top(0, 0, 10, 10);
    for (HWND h : {top, c1, g1, c2, owned}) EXPECT_NE(again, h);
}

TEST_F(WindowTest, DestroyInsideDestroyIsHarmless) {
    HWND top = Top(0, 0, 10, 10);
    HWND child = Child(top, 1, 0, 0, 5, 5);
    g_on = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY && h == child) {
            // Runs while the outer DestroyWindow(top) is still under way. Both nested calls must
            // leave that work to finish once, hence two WM_NCDESTROY for two windows.
            DestroyWindow(top);
            DestroyWindow(child);
        }
        return std::nullopt;
    };
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(Who(WM_NCDESTROY).size(), 2u);
}

// Forwards to the procedure kept in GWLP_USERDATA, which the test must store before it sends a
// message. WM_USER is answered here and so never reaches Proc or the log.
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_USERDATA));
    if (m == WM_USER) return 42;
    return CallWindowProc(old, h, m, w, l);
}

TEST_F(WindowTest, SubclassingAndWindowLongs) {
    HWND top = Top(0, 0, 10, 10);
    HWND c = Child(top, 77, 0, 0, 5, 5);
    LONG_PTR old = SetWindowLongPtr(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(Proc));
    SetWindowLongPtr(c, GWLP_USERDATA, old);
    EXPECT_EQ(SendMessage(c, WM_USER, 0, 0), 42);
    g_log.clear();
    SendMessage(c, WM_USER + 1, 0, 0); // passed on to the original procedure
    EXPECT_EQ(Seen(c, {WM_USER + 1}).size(), 1u);

    EXPECT_EQ(GetDlgCtrlID(c), 77);
    EXPECT_EQ(GetDlgItem(top, 77), c);
    SetWindowLongPtr(c, GWLP_ID, 78);
    EXPECT_EQ(GetDlgItem(top, 78), c);
    EXPECT_EQ(GetDlgItem(top, 77), nullptr);
    EXPECT_EQ(GetParent(c), top);

    g_log.clear();
    SetWindowLongPtr(c, GWL_STYLE, GetWindowLongPtr(c, GWL_STYLE) | WS_CLIPSIBLINGS);
    EXPECT_TRUE(GetWindowLongPtr(c, GWL_STYLE) & WS_CLIPSIBLINGS);
    EXPECT_EQ(Seen(c, {WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    EXPECT_EQ(GetWindowLongPtr(c, 0), 0); // no extra bytes: refused
}

TEST_F(WindowTest, TextIsCp936BytesCutToTheBuffer) {
    HWND h = Top(0, 0, 10, 10);
    ASSERT_TRUE(SetWindowText(h, "不符合出牌规则"));
    EXPECT_EQ(GetWindowTextLength(h), 14);
    char buf[64];
    EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 14);
    EXPECT_STREQ(buf, "不符合出牌规则");
    // A buffer of 5 holds 4 bytes and the terminating null, which is two whole characters of two
    // bytes each.
    EXPECT_EQ(GetWindowText(h, buf, 5), 4);
    EXPECT_STREQ(buf, "不符");
    // A null text pointer sets an empty title and still reports success.
    EXPECT_EQ(SendMessage(h, WM_SETTEXT, 0, 0), TRUE);
    EXPECT_EQ(GetWindowTextLength(h), 0);
}

TEST_F(WindowTest, RectanglesInScreenAndClientCoordinates) {
    HWND top = Top(100, 50, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND c = Child(top, 1, 10, 20, 50, 40, WS_CHILD | WS_VISIBLE | WS_BORDER);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    GetClientRect(top, &r);
    // A border of one pixel on each side: 300 - 2 = 298 wide, 200 - 2 = 198 high.
    EXPECT_EQ(r.right, 298);
    EXPECT_EQ(r.bottom, 198);
    GetWindowRect(c, &r);
    EXPECT_EQ(r.left, 111); // screen: top's left + its border + the child's x
    EXPECT_EQ(r.top, 71);
    POINT p{0, 0};
    ClientToScreen(c, &p);
    // The client origin lies inside the child's own border: 111 + 1 = 112 across and 71 + 1 = 72
    // down.
    EXPECT_EQ(p.x, 112);
    EXPECT_EQ(p.y, 72);
    ScreenToClient(top, &p);
    // top's client area starts at 101 on the screen, so 112 - 101 = 11.
    EXPECT_EQ(p.x, 11);
    POINT q{0, 0};
    MapWindowPoints(c, top, &q, 1);
    EXPECT_EQ(q.x, 11);
    EXPECT_EQ(q.y, 21);

    // An overlapped window always has a caption; its client area lies under it.
    HWND ov = CreateWindowEx(0, ClassName(), "", WS_OVERLAPPED | WS_THICKFRAME, 0, 0, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowLongPtr(ov, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    GetClientRect(ov, &r);
    int f = GetSystemMetrics(SM_CXFRAME);
    // The frame is taken off both sides; the height below also loses the caption.
    EXPECT_EQ(r.right, 400 - 2 * f);
    EXPECT_EQ(r.bottom, 300 - 2 * f - GetSystemMetrics(SM_CYCAPTION));
}

TEST_F(WindowTest, NegativeSizesAreZeroAndTheSameRectangleChangesNothing) {
    HWND top = Top(0, 0, 200, 200);
    HWND c = Child(top, 1, 10, 10, -5, -7);
    RECT r;
    GetClientRect(c, &r);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    MoveWindow(c, 10, 10, 50, 50, TRUE);
    // Lets the windows paint what the real move above made invalid, or the update rectangle checks
    // below would see that area.
    Pump();
    g_log.clear();
    MoveWindow(c, 10, 10, 50, 50, TRUE);
    SetWindowPos(c, nullptr, 10, 10, 50, 50, SWP_NOZORDER);
    EXPECT_FALSE(GetUpdateRect(top, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(c, nullptr, FALSE));
    EXPECT_TRUE(Seen(nullptr, {WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGED}).empty());
    MoveWindow(c, 20, 10, 50, 50, TRUE);
    // The size stays 50 by 50, so the move must not send WM_SIZE.
    EXPECT_EQ(Seen(c, {WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_MOVE}));
    EXPECT_TRUE(GetUpdateRect(top, &r, FALSE)); // the uncovered strip
    // Moving from x 10 to x 20 uncovers columns 10 to 20 of the parent, and only that strip needs
    // painting.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 20);
}

TEST_F(WindowTest, TrackingLimitsMaximiseAndRestore) {
    g_on = [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
            mmi->ptMinTrackSize = POINT{800, 600};
            mmi->ptMaxPosition = POINT{0, 0};
            return 0;
        }
        return std::nullopt;
    };
    HWND h = CreateWindowEx(0, ClassName(), "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 900, 700, nullptr,
                            nullptr, nullptr, nullptr);
    // Asks for 300 by 200, but the handler's minimum of 800 by 600 wins for moves made by the
    // program too.
    SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, 800);
    EXPECT_EQ(r.bottom - r.top, 600);
    g_log.clear();
    ShowWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(h));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 0);
    // Wider than the 1024 pixel screen by a frame on each side; left is 0 because the handler sets
    // ptMaxPosition.
    EXPECT_EQ(r.right, 1024 + 2 * GetSystemMetrics(SM_CXFRAME));
    auto sizes = Of(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wp, WPARAM(SIZE_MAXIMIZED));
    WINDOWPLACEMENT wp{sizeof wp};
    GetWindowPlacement(h, &wp);
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
    // The normal rectangle survives maximising and still holds the place given at creation.
    EXPECT_EQ(wp.rcNormalPosition.left, 10);
    // Move the restored place to (10, 10)... (20, 30), as a frame does when restored.
    OffsetRect(&wp.rcNormalPosition, 10, 20);
    // Keeping the maximised state means that only the rectangle to return to changes; the window
    // itself goes there with the next ShowWindow.
    wp.showCmd = SW_SHOWMAXIMIZED;
    SetWindowPlacement(h, &wp);
    ShowWindow(h, SW_SHOWNORMAL);
    EXPECT_FALSE(IsZoomed(h));
    GetWindowRect(h, &r);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 800);
    ShowWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(h));
    EXPECT_EQ(Of(WM_SIZE).back().wp, WPARAM(SIZE_MINIMIZED));
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
}

TEST_F(WindowTest, ZOrderAndRelations) {
    HWND top = Top(0, 0, 100, 100);
    HWND a = Child(top, 1, 0, 0, 10, 10);
    HWND b = Child(top, 2, 0, 0, 10, 10);
    HWND c = Child(top, 3, 0, 0, 10, 10);
    // Children are added below their elder siblings.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    // The order goes from a, b, c to b, a, c; HWND_TOP then makes it c, b, a, and HWND_BOTTOM
    // brings back b, a, c.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); // a goes right after (below) b
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_TRUE(IsChild(top, a));
    EXPECT_FALSE(IsChild(a, top));
    EXPECT_EQ(GetAncestor(a, GA_ROOT), top);
    // A topmost top-level window stays above the others.
    HWND tip = Top(0, 0, 5, 5, WS_POPUP, WS_EX_TOPMOST);
    HWND later = Top(0, 0, 5, 5);
    // later was created last and would otherwise be on top; it lands directly below the topmost
    // window.
    EXPECT_EQ(GetTopWindow(nullptr), tip);
    EXPECT_EQ(GetWindow(tip, GW_HWNDNEXT), later);
}

TEST_F(WindowTest, WindowRegionIsOwnedAndCopiedOut) {
    HWND h = Top(0, 0, 100, 100);
    HRGN rgn = CreateRectRgn(0, 0, 50, 50);
    EXPECT_EQ(SetWindowRgn(h, rgn, TRUE), 1);
    // After a successful call the caller's handle is dead and must not be deleted, which is why
    // only out is deleted at the end.
    EXPECT_EQ(GetObjectType(rgn), 0u); // the window took it
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(h, out), SIMPLEREGION);
    RECT box;
    GetRgnBox(out, &box);
    EXPECT_EQ(box.right, 50);
    SetWindowRgn(h, nullptr, FALSE);
    // With the region removed there is nothing to copy, and the call reports ERROR instead of an
    // empty region.
    EXPECT_EQ(GetWindowRgn(h, out), ERROR);
    DeleteObject(out);
}

LRESULT CALLBACK Early(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Leaves a mark that can only be there if this procedure was already in place for WM_NCCREATE.
    if (m == WM_NCCREATE) SetWindowLongPtr(h, GWLP_USERDATA, 5);
    return Proc(h, m, w, l);
}

HHOOK g_hook;
// HCBT_CREATEWND passes the new window's handle in wp and its create record through lp, before the
// window gets a message. Swapping the procedure here lets Early see WM_NCCREATE. The width of 33
// matches the window the test makes.
LRESULT CALLBACK CbtHook(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND) {
        auto* cbt = reinterpret_cast<CBT_CREATEWND*>(lp);
        EXPECT_EQ(cbt->lpcs->cx, 33);
        SetWindowLongPtr(reinterpret_cast<HWND>(wp), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Early));
    }
    return CallNextHookEx(g_hook, code, wp, lp);
}

TEST_F(WindowTest, CreationHookSubclassesBeforeTheFirstMessage) {
    g_hook = SetWindowsHookEx(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    HWND h = Top(0, 0, 33, 10);
    // Removed at once, so that the hook and its width check do not meet windows created later.
    UnhookWindowsHookEx(g_hook);
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 5);
    EXPECT_EQ(g_log.front().msg, UINT(WM_NCCREATE));
}

TEST_F(WindowTest, MessageOnlyWindowsTakeMessagesAndTimersButNeverShow) {
    HWND h =
        CreateWindowEx(0, ClassName(), "", WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(h);
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_FALSE(IsWindowVisible(h));
    SetTimer(h, 1, 100, nullptr);
    PostMessage(h, WM_USER, 0, 0);
    clock.advance(100);
    // The posted message comes before the timer, which is due only at 100. WM_PAINT is asked for
    // to show that it never arrives.
    EXPECT_EQ(Seen(h, {WM_USER, WM_TIMER, WM_PAINT}), (std::vector<UINT>{WM_USER, WM_TIMER}));
    EXPECT_EQ(GetParent(h), nullptr);
}

TEST_F(WindowTest, ScreenMetricsAndScrollSettings) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    HWND h = Top(0, 0, 10, 10);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 600, 200, 550, 0};
    // Range 0 to 600 with a page of 200 allows positions up to 600 - 200 + 1 = 401, so 550 is cut
    // to that.
    EXPECT_EQ(SetScrollInfo(h, SB_VERT, &si, TRUE), 401); // clamped to max - page + 1
    // Returns the previous position, 401, while the new one of -5 is raised to 0.
    EXPECT_EQ(SetScrollPos(h, SB_VERT, -5, TRUE), 401);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 0);
}

} // namespace
