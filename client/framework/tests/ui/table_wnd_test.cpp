// The table window with synthetic input: caption icons, moving the main window, splitters and the column
// border with their limits, the pane toggle, toolbar commands, tooltips and the background.
#include "table_fixture.h"

#include "platform/uitest_modal.h"

#include <algorithm>

namespace vyn::test {
namespace {

using Calls = std::vector<std::string>;

TEST_F(TableWndTest, CreatesAChildWithoutCaptionAndTheSixButtonsInOrder) {
    Open();
    EXPECT_EQ(table.GetParent(), &frame);
    EXPECT_EQ(table.GetDlgCtrlID(), 33024);
    // All three bits are masked but only two may be set, so a caption bit fails the test just as a
    // missing child or clipping bit does.
    EXPECT_EQ(table.GetStyle() & (WS_CAPTION | WS_CHILD | WS_CLIPCHILDREN),
              DWORD(WS_CHILD | WS_CLIPCHILDREN));
    const struct {
        int id;
        const char* caption;
    } buttons[] = {{36880, "退出"},   {36873, "设置"}, {36881, "上一轮"},
                   {36882, "下一轮"}, {36883, "保存"}, {36884, "自动出牌"}};
    // Walks the children in Z order from the topmost, so the order of the buttons is tested as
    // well as their presence.
    HWND child = ::GetWindow(table, GW_CHILD);
    std::vector<int> order;
    for (; child; child = ::GetWindow(child, GW_HWNDNEXT)) order.push_back(::GetDlgCtrlID(child));
    std::vector<int> expected;
    for (const auto& b : buttons) {
        expected.push_back(b.id);
        CString text;
        table.GetDlgItem(b.id)->GetWindowText(text);
        EXPECT_EQ(text, b.caption);
        EXPECT_TRUE(table.GetDlgItem(b.id)->GetStyle() & BS_OWNERDRAW);
    }
    // The advert is a child only when its window could be made. It is then expected ahead of the
    // six buttons; otherwise the list holds the buttons alone.
    if (::IsWindow(table.m_wndAdvert)) expected.insert(expected.begin(), int(IDC_TABLE_ADVERT));
    EXPECT_EQ(order, expected);
}

TEST_F(TableWndTest, TheAdvertFollowsTheLayoutAndTheBaseAnswersItsCreation) {
    Open();
    ASSERT_TRUE(::IsWindow(table.m_wndAdvert));
    EXPECT_EQ(table.m_wndAdvert.GetDlgCtrlID(), int(IDC_TABLE_ADVERT));
    CRect r;
    table.m_wndAdvert.GetWindowRect(&r);
    table.ScreenToClient(&r);
    EXPECT_TRUE(r == CRect(table.AdvertRect(0)))
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_EQ(r.Height(), table.m_nAdvertHeight);

    // The window class alone: CreateTableWnd answers whether the browser was made.
    struct Base : CVynTableWnd3_Adv3 {
        void CreateComponents() override {}
        void ResetPaneHeights(int, short) override {}
        void PlaceComponents() override {}
        void RedrawComponents() override {}
        void OnUpperSplitterMoved() override {}
        void OnLowerSplitterMoved() override {}
        void OpenPageUrl() override {}
        void ShowSetupDialog() override {}
        void OpenHelpUrl() override {}
        void OnExit() override {}
        CCaptionShowElements* GetCaptionElement() override { return nullptr; }
        HINSTANCE ReloadSkinDll() override { return nullptr; }
        void ApplySkinToComponents(HINSTANCE) override {}
    } base;
    // Base stubs the virtual functions so that the class can be made into an object. The id 33025
    // keeps this window apart from the table, which has 33024 under the same frame.
    EXPECT_TRUE(base.CreateTableWnd(33025, &frame));
    EXPECT_TRUE(::IsWindow(base.m_wndAdvert));
    base.DestroyWindow();
}

// Index 2 is close, 1 maximise or restore and 0 minimise. The close click is only recorded, so the
// frame is still there for the other three.
TEST_F(TableWndTest, CaptionIconsCloseMaximiseRestoreAndMinimise) {
    Open();
    RECT r;
    table.GetCaptionButtonRect(2, &r);
    plat::test::Click(table, r.left + 2, r.top + 2);
    EXPECT_EQ(table.calls, Calls{"OnExit"});

    table.GetCaptionButtonRect(1, &r);
    plat::test::Click(table, r.left + 2, r.top + 2);
    EXPECT_TRUE(frame.IsZoomed());
    clock.advance(1000);
    table.GetCaptionButtonRect(1, &r); // laid out again at the maximised size
    plat::test::Click(table, r.left + 2, r.top + 2);
    EXPECT_FALSE(frame.IsZoomed());
    clock.advance(1000);
    table.GetCaptionButtonRect(0, &r);
    plat::test::Click(table, r.left + 2, r.top + 2);
    EXPECT_TRUE(frame.IsIconic());
}

// A click lands on the icon drawn under it: both edges of the close icon close, the bare strip right of it
// does nothing.
TEST_F(TableWndTest, TheCaptionIconsAnswerWhereTheyAreDrawn) {
    Open();
    table.DrawCaption();
    const int y = 6 + 8;
    int left = -1, right = -1;
    // Scans one pixel row for the close icon's red: left keeps the first match and right the last.
    // With no match both stay -1 and the assertion below ends the test before any click.
    for (int x = 0; x < 1024; ++x)
        if (Pixel(x, y) == RGB(220, 40, 40)) {
            if (left < 0) left = x;
            right = x;
        }
    ASSERT_GE(left, 0) << "the close icon is drawn";
    for (int x : {left, right}) {
        table.ClearCalls();
        plat::test::Click(table, x, y);
        EXPECT_EQ(table.calls, Calls{"OnExit"}) << x;
        EXPECT_FALSE(frame.IsZoomed()) << x;
    }
    table.ClearCalls();
    plat::test::Click(table, right + 2, y);
    EXPECT_TRUE(std::find(table.calls.begin(), table.calls.end(), "OnExit") == table.calls.end());
}

// Uses screen points, since the window travels under the cursor and client points would shift with
// it. The cursor goes from 310,310 to 350,335, that is 40 right and 25 down, so a frame that ends
// at 50,35 started at 10,10.
TEST_F(TableWndTest, DraggingFreeSurfaceMovesTheMainWindow) {
    Open();
    plat::test::MouseDown(POINT{310, 310});
    plat::test::MouseMove(POINT{340, 330});
    plat::test::MouseMove(POINT{350, 335});
    EXPECT_FALSE(table.m_bButtonDown) << "the move took the press over";
    plat::test::MouseUp(POINT{350, 335});
    CRect w;
    frame.GetWindowRect(&w);
    EXPECT_TRUE(w == CRect(50, 35, 50 + 1024, 35 + 768)) << w.left << "," << w.top;
    table.GetWindowRect(&w);
    EXPECT_EQ(w.TopLeft(), CPoint(50, 35)) << "the table window still fills the frame";
}

TEST_F(TableWndTest, WhileMaximisedAPressStartsNoMove) {
    Open();
    Maximize();
    CRect before;
    frame.GetWindowRect(&before);
    plat::test::MouseDown(table, 300, 300);
    plat::test::MouseMove(table, 330, 320);
    plat::test::MouseUp(table, 330, 320);
    CRect after;
    frame.GetWindowRect(&after);
    EXPECT_TRUE(after == before);
}

// The splitter zones take the press while the main window is maximised (otherwise a press moves it).
TEST_F(TableWndTest, UpperSplitterDragCommitsTheBandLessFive) {
    Open();
    Maximize();
    const RECT paneBefore = table.m_rcPane[1];
    const int y = table.m_rcSplitter[0].top + 10, x = table.m_rcPane[1].left + 100;
    plat::test::MouseDown(table, x, y);
    plat::test::MouseMove(table, x, y + 3);
    EXPECT_EQ(table.m_nHitState, 3);
    EXPECT_FALSE(table.BandMoved(0)) << "moves of 5 pixels or less leave the band";
    // The distance counts from the press: once past the threshold the band takes the full 9
    // pixels, not 9 less the threshold or less the earlier 3.
    plat::test::MouseMove(table, x, y + 9);
    EXPECT_TRUE(table.BandMoved(0));
    EXPECT_EQ(::GetCapture(), table.m_hWnd);
    plat::test::MouseUp(table, x, y + 9);
    EXPECT_EQ(table.calls, Calls{"OnUpperSplitterMoved"});
    // A pane top at 200 would end at 200 + 9 + 24 = 233. The pane's bottom stays, so its stored
    // height shrinks by the same 33, and the pane above reaches down to the new top.
    EXPECT_EQ(table.m_rcPane[1].top, paneBefore.top + 9 + 24) << "the drag plus the title height";
    EXPECT_EQ(table.m_rcPane[0].bottom, table.m_rcPane[1].top);
    EXPECT_EQ(table.m_nPaneHeight[1], paneBefore.bottom - paneBefore.top - 33);
    EXPECT_EQ(table.m_nHitState, -1);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(table.m_rcSplitter[0].top, table.m_rcPane[1].top - 5);
}

// Four pixels stay under the threshold. The drag is made three times, so that a release which
// still added the 24 pixels of title height would pile up and show.
TEST_F(TableWndTest, ASplitterPressWithoutAMoveOfTheBandCommitsNothing) {
    Open();
    Maximize();
    const RECT panes[3] = {table.m_rcPane[0], table.m_rcPane[1], table.m_rcPane[2]};
    const int y = table.m_rcSplitter[1].top + 10, x = table.m_rcPane[2].left + 100;
    for (int i = 0; i < 3; ++i) {
        plat::test::MouseDown(table, x, y);
        plat::test::MouseMove(table, x, y + 4);
        plat::test::MouseUp(table, x, y + 4);
        clock.advance(1000);
    }
    EXPECT_TRUE(table.calls.empty());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(::EqualRect(&table.m_rcPane[i], &panes[i])) << "pane " << i;
}

TEST_F(TableWndTest, LowerSplitterStopsAtItsLimits) {
    Open();
    Maximize();
    const int limit = table.m_rcPane[2].bottom - 45; // the band's bottom may not pass it
    const int y = table.m_rcSplitter[1].top + 10, x = table.m_rcPane[2].left + 100;
    plat::test::MouseDown(table, x, y);
    int at = y;
    // Each step of 8 is above the threshold of 5, and the 40 steps ask for 320 pixels in all, to
    // push the band against its limit.
    for (int step = 0; step < 40; ++step) plat::test::MouseMove(table, x, at += 8);
    EXPECT_LE(table.m_rcSplitter[1].bottom, limit);
    // The band may stop short by less than one step: with a limit of 700 its bottom ends between
    // 693 and 700.
    EXPECT_GT(table.m_rcSplitter[1].bottom + 8, limit) << "the band went as far as it could";
    const int bandBottom = table.m_rcSplitter[1].bottom;
    plat::test::MouseUp(table, x, at);
    EXPECT_EQ(table.calls, Calls{"OnLowerSplitterMoved"});
    EXPECT_EQ(table.m_rcPane[2].top, bandBottom - 5);
}

TEST_F(TableWndTest, ColumnBorderDragWidensAndNarrowsByMoreThanTenPixels) {
    Open();
    Maximize();
    const int w0 = table.m_nRightWidth;
    const int x = table.m_rcPane[0].left - 20, y = 400;
    plat::test::MouseDown(table, x, y);
    plat::test::MouseMove(table, x + 10, y);
    EXPECT_EQ(table.m_nRightWidth, w0) << "10 pixels or less change nothing";
    EXPECT_EQ(table.m_nHitState, 14);
    // One pixel more and the whole 11 are applied at once. The next move is measured from here:
    // from x + 11 to x - 19 is 30 to the left, which turns w0 - 11 into w0 + 19.
    plat::test::MouseMove(table, x + 11, y);
    EXPECT_EQ(table.m_nRightWidth, w0 - 11);
    plat::test::MouseMove(table, x - 19, y);
    EXPECT_EQ(table.m_nRightWidth, w0 + 19);
    plat::test::MouseUp(table, x - 19, y);
    EXPECT_EQ(table.m_rcGame.right - table.m_rcGame.left, 1024 - (w0 + 19));
    // One redraw for each of the two applied steps; neither the 10 pixel move nor the release adds
    // another.
    EXPECT_EQ(std::count(table.calls.begin(), table.calls.end(), "RedrawComponents"), 2);
}

// Widening stops once the game area is narrower than 500 pixels, narrowing once the first pane is narrower
// than 250, each measured before its step, so the last step may pass the limit.
TEST_F(TableWndTest, AColumnDragStopsAtAGameAreaOf500AndAFirstPaneOf250) {
    Open();
    Maximize();
    const int y = 400;
    int x = table.m_rcPane[0].left - 20;
    auto game = [&] { return int(table.m_rcGame.right - table.m_rcGame.left); };
    auto pane = [&] { return int(table.m_rcPane[0].right - table.m_rcPane[0].left); };
    plat::test::MouseDown(table, x, y);
    int before = game();
    // Steps of 20 pass the 10 pixel threshold, so each one widens the column. A game area of 510
    // still lets a step through and ends at 490, where the next is refused. The bound on x ends
    // the loop should the limit not take hold.
    while (x > 100 && game() >= 500) {
        before = game();
        plat::test::MouseMove(table, x -= 20, y);
    }
    ASSERT_LT(game(), 500);
    EXPECT_GE(before, 500);
    const int widest = table.m_nRightWidth;
    // The width stays but the cursor does not: the drag goes on measuring from the last applied
    // position, so these 40 pixels count against the way back.
    plat::test::MouseMove(table, x -= 40, y);
    EXPECT_EQ(table.m_nRightWidth, widest) << "no wider below 500";

    // Back to the right: the first steps only make up the refused distance.
    while (x < 1000 && (table.m_nRightWidth == widest || pane() >= 250)) {
        before = pane();
        plat::test::MouseMove(table, x += 20, y);
    }
    ASSERT_LT(pane(), 250);
    EXPECT_GE(before, 250);
    const int narrowest = table.m_nRightWidth;
    plat::test::MouseMove(table, x + 20, y);
    EXPECT_EQ(table.m_nRightWidth, narrowest) << "no narrower below 250";
    plat::test::MouseUp(table, x + 20, y);
}

TEST_F(TableWndTest, ToggleSpotCollapsesAndExpandsTheFirstPane) {
    Open();
    Maximize();
    const int top = table.m_rcPane[0].top;
    const RECT spot = table.ToggleSpot();
    plat::test::Click(table, spot.left + 4, spot.top + 4);
    EXPECT_FALSE(table.m_bPaneExpanded[0]);
    EXPECT_EQ(table.m_rcPane[0].bottom, top + 30);
    clock.advance(1000);
    // Measured while the first pane is collapsed, because expanding takes half of the second
    // pane's height at that moment. With a bottom of 700 and a height of 300 the border lands at
    // 550.
    const int secondBottom = table.m_rcPane[1].bottom, secondHeight = table.m_nPaneHeight[1];
    plat::test::Click(table, spot.left + 4, spot.top + 4);
    EXPECT_TRUE(table.m_bPaneExpanded[0]);
    EXPECT_EQ(table.m_rcPane[0].bottom, secondBottom - secondHeight / 2);
    EXPECT_EQ(table.calls, (Calls{"OnUpperSplitterMoved", "OnUpperSplitterMoved"}));
}

TEST_F(TableWndTest, ToolbarCommandsReachTheirHandlers) {
    Open();
    for (int id : {36880, 36873, 36881, 36882, 36883, 36884, 36884}) {
        plat::test::Click(*table.GetDlgItem(id));
        clock.advance(1000);
    }
    EXPECT_EQ(table.calls, (Calls{"OnExit", "ShowSetupDialog", "OnPrevRound", "OnNextRound", "OnSaveHand",
                                  "OnAutoPlay on", "OnAutoPlay off"}));
}

TEST_F(TableWndTest, LabelZonesAnswerEvenWithTheToolbarHidden) {
    skin[Library(1)].strings[138] = "2";
    Open();
    EXPECT_FALSE(table.m_btnSetup.IsWindowVisible());
    // Twenty pixels right of the button's rectangle is outside the button but inside its label
    // zone, so the table window itself has to answer.
    plat::test::Click(table, table.m_rcSetupButton.right + 20, table.m_rcSetupButton.top + 5);
    clock.advance(1000);
    plat::test::Click(table, table.m_rcExitButton.right + 20, table.m_rcExitButton.top + 5);
    EXPECT_EQ(table.calls, (Calls{"ShowSetupDialog", "OnExit"}));
}

TEST_F(TableWndTest, TooltipsNameTheFourRoundButtonsOnTheManualClock) {
    Open();
    table.CreateToolTips();
    ASSERT_TRUE(::IsWindow(table.m_wndToolTip));
    EXPECT_TRUE(table.m_wndToolTip.GetExStyle() & WS_EX_TOPMOST);
    plat::test::MouseMove(table.m_btnNextRound, 5, 5);
    plat::test::MouseMove(table.m_btnNextRound, 6, 6);
    EXPECT_FALSE(table.m_wndToolTip.IsWindowVisible()) << "not before its delay";
    clock.advance(2000);
    ASSERT_TRUE(table.m_wndToolTip.IsWindowVisible());
    // The first member is the structure's size, which the control expects to be filled in; the
    // rest starts at zero. The text goes to a buffer that the caller supplies.
    TOOLINFO ti{sizeof ti};
    char text[80] = {};
    ti.lpszText = text;
    ASSERT_TRUE(table.m_wndToolTip.SendMessage(TTM_GETCURRENTTOOL, 0, LPARAM(&ti)));
    EXPECT_EQ(ti.uId, UINT_PTR(table.m_btnNextRound.m_hWnd));
    EXPECT_EQ(ti.hwnd, table.m_hWnd);
    EXPECT_STREQ(text, "下一轮");

    plat::test::MouseMove(table.m_btnSetup, 5, 5);
    clock.advance(2000);
    EXPECT_FALSE(table.m_wndToolTip.IsWindowVisible()) << "the setup button has no tooltip";
}

TEST_F(TableWndTest, CursorFollowsTheStateAndStaysAfterLeavingATitle) {
    Open();
    const RECT title = table.m_rcPaneTitle[0];
    // The cursor is asked for before the move is handled: it shows the state of the move before.
    plat::test::MouseMove(table, title.left + 30, title.top + 5);
    plat::test::MouseMove(table, title.left + 31, title.top + 5);
    EXPECT_EQ(table.m_nHitState, 10);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
    // Leaving a title does not reset the state: 10 remains, and with it the vertical sizing
    // cursor, until another zone sets its own.
    plat::test::MouseMove(table, 100, 400); // the game area, outside every zone
    plat::test::MouseMove(table, 101, 400);
    EXPECT_EQ(table.m_nHitState, 10);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZENS));
    plat::test::MouseMove(table, table.m_rcPane[0].left - 20, 400);
    plat::test::MouseMove(table, table.m_rcPane[0].left - 21, 400);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));
}

TEST_F(TableWndTest, EraseCopiesTheImageExceptWhileASplitterDrags) {
    Open();
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    // The bitmap is given 32 bits a pixel outright, because a new memory DC holds a single
    // monochrome pixel and could not show the test colour.
    bmp.CreateBitmap(1024, 768, 1, 32, nullptr);
    mem.SelectObject(&bmp);
    // 3 and 4 are the splitter drags and -1 is no drag. The message answers FALSE in all three
    // cases, so only the marker colour tells whether the image was copied.
    for (int state : {3, 4, -1}) {
        mem.FillSolidRect(0, 0, 1024, 768, RGB(1, 2, 3));
        table.m_nHitState = int16_t(state);
        EXPECT_EQ(table.SendMessage(WM_ERASEBKGND, WPARAM(mem.m_hDC)), FALSE);
        EXPECT_EQ(mem.GetPixel(2, 2) == RGB(1, 2, 3), state != -1) << "state " << state;
    }
}

TEST_F(TableWndTest, TheImageGrowsWithTheWindowAndKeepsItsSizeOtherwise) {
    Open(796, 594);
    auto size = [&] {
        BITMAP bm{};
        table.m_bmpMemory.GetBitmap(&bm);
        return std::pair{bm.bmWidth, bm.bmHeight};
    };
    EXPECT_EQ(size(), std::pair(796, 594)) << "made at the first layout's size";
    // Width and height grow independently and do not shrink: going to 900 by 900 with an image of
    // 1028 by 770 keeps the width and raises the height, giving 1028 by 900.
    for (auto [w, h, image] :
         {std::tuple{1028, 770, std::pair(1028, 770)}, std::tuple{800, 600, std::pair(1028, 770)},
          std::tuple{900, 900, std::pair(1028, 900)}}) {
        frame.SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
        plat::test::PumpMessages();
        EXPECT_EQ(size(), image) << w << "x" << h;
    }
    // Every pixel of the grown window comes from the image: none of the colour the test paints first.
    CClientDC dc(&table);
    dc.FillSolidRect(0, 0, 900, 900, RGB(1, 2, 3));
    table.SendMessage(WM_ERASEBKGND, WPARAM(dc.m_hDC));
    // Row 899 lies in the strip added by the last growth, below the former 770, while 850,700 lies
    // in the part that was already there. Both are outside the first image of 796 by 594.
    EXPECT_NE(Pixel(899, 899), RGB(1, 2, 3));
    EXPECT_NE(Pixel(850, 700), RGB(1, 2, 3));
}

TEST_F(TableWndTest, MovingMessageMovesTheMainWindowKeepingItsSize) {
    Open();
    table.m_bButtonDown = TRUE;
    RECT proposed{200, 150, 300, 250};
    table.SendMessage(WM_MOVING, 0, LPARAM(&proposed));
    CRect w;
    frame.GetWindowRect(&w);
    // Only the corner of the proposed rectangle counts. Its size of 100 by 100 is ignored and the
    // frame keeps 1024 by 768: 200 + 1024 = 1224 and 150 + 768 = 918.
    EXPECT_TRUE(w == CRect(200, 150, 1224, 918)) << w.left << "," << w.top;
    EXPECT_FALSE(table.m_bButtonDown);
}

} // namespace
} // namespace vyn::test
