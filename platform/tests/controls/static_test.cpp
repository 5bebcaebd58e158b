// The static control: clicks only with SS_NOTIFY, pictures that size the control.
#include "ctl_fixture.h"

using namespace ctltest;

namespace {

class StaticTest : public CtlTest {};

TEST_F(StaticTest, NotifiesClicksOnlyWithSsNotify) {
    HWND plain = Control(WC_STATIC, "text", SS_LEFT, 201, 10, 10, 60, 16);
    HWND notify = Control(WC_STATIC, "text", SS_LEFT | SS_NOTIFY, 202, 10, 40, 60, 16);
    std::vector<POINT> parent_clicks;
    g_parent = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_LBUTTONDOWN) parent_clicks.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        return std::nullopt;
    };
    plat::test::Click(plain); // looked through: the parent gets the click
    plat::test::Click(notify);
    EXPECT_EQ(parent_clicks.size(), 1u);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{202, STN_CLICKED}}));
    // A subclassing class adds SS_NOTIFY later to get the mouse, as skinned bars do.
    SetWindowLongPtr(plain, GWL_STYLE, GetWindowLongPtr(plain, GWL_STYLE) | SS_NOTIFY);
    plat::test::Click(plain);
    EXPECT_EQ(parent_clicks.size(), 1u);
}

TEST_F(StaticTest, BitmapSizesTheControlAndIsDrawn) {
    HWND pic = Control(WC_STATIC, "", SS_BITMAP, 203, 10, 10, 5, 5);
    uint32_t red[6 * 4];
    for (auto& p : red) p = 0xFFFF0000u;
    HBITMAP bmp = CreateBitmap(6, 4, 1, 32, red);
    EXPECT_EQ(SendMessage(pic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp)), 0);
    RECT r{};
    GetClientRect(pic, &r);
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 4);
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(pic, 3, 2), RGB(255, 0, 0));
    EXPECT_EQ(SendMessage(pic, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bmp));
    DestroyWindow(pic);
    DeleteObject(bmp);
}

} // namespace
