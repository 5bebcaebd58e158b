// The client as the lobby starts it, with every real control: the skin reaches the table control and the
// player list, the table window's image is as large as the maximised window, and a column drag leaves the
// window as a direct repaint draws it.
#include <landlord_testing/real_client.h>

#include <platform/surface.h>

namespace {

using landlordtest::RealClient;

// The table control's own buttons: 上一轮, 下一轮, 保存, 自动出牌, 退出, 设置.
constexpr int kTableToolbar[] = {108, 109, 110, 111, 116, 124};

plat::Surface Capture(HWND hwnd) {
    plat::Surface s;
    EXPECT_TRUE(plat::CaptureWindow(hwnd, &s));
    return s;
}

class RealStart : public RealClient, public ::testing::WithParamInterface<short> {};

TEST_P(RealStart, TheSkinReachesTheTableControlAndThePlayerList) {
    Start({.seats = GetParam()});
    CTableWnd& table = Table();
    ASSERT_EQ(table.m_bShowToolbar, 1) << "the generator's skin shows the window's toolbar";
    for (int id : kTableToolbar) EXPECT_FALSE(::IsWindowVisible(TableButton(id))) << "table button " << id;
    for (CWnd* own : {&table.m_btnExit, &table.m_btnSetup, &table.m_btnAutoPlay})
        EXPECT_TRUE(own->IsWindowVisible()) << "one toolbar: the window's";

    ULONG back = 0;
    ASSERT_EQ(table.TableControl()->get_BackColor(&back), S_OK);
    EXPECT_EQ(COLORREF(back), table.m_crFrameFill) << "the table's back colour is the skin's (string 101)";
    EXPECT_NE(table.m_crFrameFill, COLORREF(0));

    // The list's background where no row reaches: its lower right corner, left of the scroll bar that four
    // seats need.
    CWnd& list = table.m_GameManager.m_pPersonList->ControlWindow();
    CRect r;
    list.GetClientRect(&r);
    HWND bar = ::GetWindow(list, GW_CHILD);
    EXPECT_EQ(bar && ::IsWindowVisible(bar), GetParam() == 4) << "three rows fit";
    if (bar && ::IsWindowVisible(bar)) r.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(plat::test::ClientPixel(list, r.right - 2, r.bottom - 2), table.m_crPersonListBk);
    EXPECT_NE(table.m_crPersonListBk, COLORREF(0));
    // Every seated person is listed.
    EXPECT_EQ(theApp.m_vPersons.List().size(), size_t(GetParam()));
}

TEST_P(RealStart, TheImageIsAsLargeAsTheWindowAndAColumnDragLeavesNoStalePixel) {
    Start({.seats = GetParam()});
    CTableWnd& table = Table();
    ASSERT_TRUE(Frame().IsZoomed());
    CRect client;
    table.GetClientRect(&client);
    BITMAP image{};
    table.m_bmpMemory.GetBitmap(&image);
    EXPECT_GE(image.bmWidth, client.Width());
    EXPECT_GE(image.bmHeight, client.Height());

    // The border between the game area and the right column, dragged 60 pixels to the left.
    const int x = table.m_rcPane[0].left - 5, y = 400, w0 = table.m_nRightWidth; // beside the table control
    plat::test::MouseDown(table, x, y);
    plat::test::MouseMove(table, x - 3, y); // still beside the table control: the window takes the mouse
    plat::test::MouseMove(table, x - 30, y);
    plat::test::MouseMove(table, x - 60, y);
    plat::test::MouseUp(table, x - 60, y);
    ASSERT_EQ(table.m_nRightWidth, w0 + 60);
    const plat::Surface dragged = Capture(Frame().m_hWnd);
    // The repaint from scratch: what the table window does not draw itself keeps this colour.
    {
        CClientDC dc(&table);
        dc.FillSolidRect(0, 0, client.Width(), client.Height(), RGB(255, 0, 255));
    }
    Frame().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    plat::test::PumpMessages();
    const plat::Surface repainted = Capture(Frame().m_hWnd);
    ASSERT_EQ(dragged.width, repainted.width);
    ASSERT_EQ(dragged.height, repainted.height);
    int stale = 0;
    for (int py = 0; py < dragged.height; ++py)
        for (int px = 0; px < dragged.width; ++px) stale += dragged.At(px, py) != repainted.At(px, py);
    EXPECT_EQ(stale, 0) << "pixels the drag left that a repaint draws otherwise";
}

INSTANTIATE_TEST_SUITE_P(Seats, RealStart, ::testing::Values(short(4), short(3)),
                         [](const auto& info) { return std::to_string(info.param) + "Seats"; });

} // namespace
