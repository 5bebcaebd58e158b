// The tooltip control: shown after the initial delay on the platform clock over a relayed tool, its text
// asked of the tool's window, hidden by clicks, leaving and the auto-pop delay.
#include "ctl_fixture.h"

#include <cstring>

using namespace ctltest;

namespace {

// Moves the pointer over buttons registered with a tooltip and advances the manual clock to see
// when the tip appears, what it asks for and what hides it. AddTool registers a button by its
// window handle, with the fixture's parent as the window to be notified. MoveOver both moves the
// pointer and relays the move, which a tool without TTF_SUBCLASS needs. Each tip also leaves
// WM_NOTIFY notes in the parent, whose codes show whether text was requested.
class TooltipTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        button = Control(WC_BUTTON, "保存", BS_PUSHBUTTON, 110, 10, 10, 60, 24);
        other = Control(WC_BUTTON, "x", BS_PUSHBUTTON, 111, 100, 10, 60, 24);
        tip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // tip window.
        ASSERT_TRUE(tip);
    }
    bool AddTool(HWND tool, LPSTR text, UINT extra = 0) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        // TTF_IDISHWND says that uId is the tool's window handle; hwnd is the window that receives
        // the notifications.
        ti.uFlags = TTF_IDISHWND | extra;
        ti.hwnd = parent;
        ti.uId = reinterpret_cast<UINT_PTR>(tool);
        ti.lpszText = text;
        return SendMessage(tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    }
    // What a button relaying its mouse moves sends, the point in screen coordinates.
    void MoveOver(HWND tool, int x, int y) {
        plat::test::MouseMove(tool, x, y);
        POINT pt = plat::test::ScreenPoint(tool, x, y);
        MSG m{tool, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(pt.x), WORD(pt.y)), 0, pt};
        SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    // Gives "visible" only when the control has a current tool and its window is showing. The
    // buffer is there for the control to write the tool's text into; that text is not returned.
    std::string Shown() {
        TOOLINFO ti{sizeof ti};
        char buf[80] = {};
        ti.lpszText = buf;
        if (!SendMessage(tip, TTM_GETCURRENTTOOL, 0, reinterpret_cast<LPARAM>(&ti))) return "";
        return IsWindowVisible(tip) ? "visible" : "";
    }
    HWND button{}, other{}, tip{};
};

TEST_F(TooltipTest, ShowsAfterTheInitialDelayWithTheToolText) {
    char text[] = "保存";
    ASSERT_TRUE(AddTool(button, text));
    // The initial delay defaults to the double-click time; it is then set to 400 so that the two
    // advances below meet its exact edge.
    EXPECT_EQ(SendMessage(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), LRESULT(GetDoubleClickTime()));
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 400);
    MoveOver(button, 10, 10);
    clock.advance(399);
    EXPECT_FALSE(IsWindowVisible(tip));
    clock.advance(1);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT tr{}, br{};
    GetWindowRect(tip, &tr);
    GetWindowRect(button, &br);
    EXPECT_GT(tr.top, br.top + 10); // below the pointer
    EXPECT_EQ(Shown(), "visible");
    std::vector<UINT> codes;
    for (auto& n : Of(WM_NOTIFY)) codes.push_back(n.code);
    // The text was supplied with the tool, so the parent hears of the showing but is not asked for
    // text.
    EXPECT_EQ(codes, (std::vector<UINT>{TTN_SHOW}));
    plat::test::MouseDown(button, 10, 10);
    POINT pt = plat::test::ScreenPoint(button, 10, 10);
    MSG down{button, WM_LBUTTONDOWN, MK_LBUTTON, 0, 0, pt};
    // The press must be relayed as well, as this tool is not subclassed and the tip does not see
    // its messages.
    SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&down));
    EXPECT_FALSE(IsWindowVisible(tip));
    plat::test::MouseUp(button, 10, 10);
    // Far longer than the 400 ms delay, so a timer left running would show the tip again.
    clock.advance(2000);
    EXPECT_FALSE(IsWindowVisible(tip)); // not again until the pointer comes back
}

TEST_F(TooltipTest, CallbackTextIsAskedOfTheToolWindowAndReadAsNarrowText) {
    for (bool wide : {false, true}) {
        g_notes.clear();
        // Installed before AddTool, so that it can answer the WM_NOTIFYFORMAT query that decides
        // between the narrow and wide request.
        g_parent = [wide](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
            if (m == WM_NOTIFYFORMAT) return wide ? NFR_UNICODE : NFR_ANSI;
            if (m != WM_NOTIFY) return std::nullopt;
            auto* hdr = reinterpret_cast<NMHDR*>(l);
            // Static because the control reads the text through this pointer after the hook has
            // returned.
            static char answer[] = "下一轮";
            if (hdr->code == TTN_NEEDTEXTA) reinterpret_cast<NMTTDISPINFOA*>(l)->lpszText = answer;
            if (hdr->code == TTN_NEEDTEXTW) // answered with narrow text, as the game buttons do
                reinterpret_cast<NMTTDISPINFOW*>(l)->lpszText = reinterpret_cast<LPWSTR>(answer);
            return TRUE;
        };
        ASSERT_TRUE(AddTool(button, LPSTR_TEXTCALLBACK));
        MoveOver(button, 5, 5);
        clock.advance(600);
        ASSERT_TRUE(IsWindowVisible(tip));
        std::vector<UINT> codes;
        for (auto& n : Of(WM_NOTIFY)) codes.push_back(n.code);
        EXPECT_EQ(codes, (std::vector<UINT>{wide ? TTN_NEEDTEXTW : TTN_NEEDTEXTA, TTN_SHOW}));
        // The tip is as wide as the narrow text it was given.
        HDC dc = GetDC(tip);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SIZE sz{};
        // Three characters of two bytes each in CP936, hence a length of 6.
        GetTextExtentPoint32(dc, "下一轮", 6, &sz);
        SelectObject(dc, old);
        ReleaseDC(tip, dc);
        RECT tr{};
        GetWindowRect(tip, &tr);
        // The tip is the text width plus 6 pixels in all. Bytes misread as wide characters would
        // give a different width.
        EXPECT_EQ(tr.right - tr.left, sz.cx + 6);
        // A tool is identified by its hwnd and uId together, so the other fields can stay empty.
        TOOLINFO ti{sizeof ti, 0, parent, reinterpret_cast<UINT_PTR>(button)};
        SendMessage(tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
        EXPECT_FALSE(IsWindowVisible(tip));
        // Takes the pointer off the button, so that the next pass enters it afresh.
        MoveOver(other, 5, 5);
    }
}

TEST_F(TooltipTest, LeavingDeactivatingAndAutoPopHide) {
    char text[] = "自动出牌";
    ASSERT_TRUE(AddTool(button, text));
    MoveOver(button, 5, 5);
    clock.advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    // Nothing is relayed here, so the tip has to notice by itself, as time passes, that the
    // pointer has left its tool.
    plat::test::MouseMove(other, 5, 5); // the button relays nothing once the pointer left it
    clock.advance(100);
    EXPECT_FALSE(IsWindowVisible(tip));

    MoveOver(button, 6, 6);
    clock.advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    clock.advance(5000); // auto-pop: ten times the initial delay
    EXPECT_FALSE(IsWindowVisible(tip));

    SendMessage(tip, TTM_ACTIVATE, FALSE, 0);
    // Going to the other button first makes the return a new entry. Otherwise the tip could stay
    // hidden merely because it had already popped for this visit.
    MoveOver(other, 5, 5);
    MoveOver(button, 7, 7);
    clock.advance(1000);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(TooltipTest, SubclassedToolsRelayThemselvesAndTextCanBeUpdated) {
    char text[] = "old";
    ASSERT_TRUE(AddTool(button, text, TTF_SUBCLASS));
    // A plain mouse move with no relay: with TTF_SUBCLASS the control watches the button's
    // messages itself.
    plat::test::MouseMove(button, 5, 5);
    clock.advance(500);
    ASSERT_TRUE(IsWindowVisible(tip));
    char now[] = "a much longer text";
    TOOLINFO ti{sizeof ti, TTF_IDISHWND, parent, reinterpret_cast<UINT_PTR>(button)};
    RECT before{};
    GetWindowRect(tip, &before);
    // The tip is already showing, so the new text has to resize the window at once.
    ti.lpszText = now;
    SendMessage(tip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
    RECT after{};
    GetWindowRect(tip, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    char buf[80] = {};
    // The same structure now serves for output, so its text pointer is moved to a buffer the
    // control may write to.
    ti.lpszText = buf;
    SendMessage(tip, TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(buf, "a much longer text");
    // The call returns the previous maximum width, and -1 means that none was set.
    EXPECT_EQ(SendMessage(tip, TTM_SETMAXTIPWIDTH, 0, 300), -1);
    EXPECT_EQ(SendMessage(tip, TTM_GETMAXTIPWIDTH, 0, 0), 300);
    DestroyWindow(tip); // the button's own procedure is back
    // A subclassed button is still usable after its tip is gone; the click must reach the parent
    // as usual.
    plat::test::Click(button);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{110, BN_CLICKED}}));
}

} // namespace
