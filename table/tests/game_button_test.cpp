/*
 * Pins the border of the table's button: at compile time, that CGameButton offers no SetBorder to
 * switch it off, and at run time, by pixel colours, that a painted button shows it.
 */
#include "button_fixture.h"

namespace {

template <class B>
concept HasSetBorder = requires(B b) {
    b.SetBorder(FALSE);
};
static_assert(!HasSetBorder<CGameButton>, "the table control's button has no SetBorder");

TEST_F(ButtonTest, TableButtonAlwaysDrawsItsBorder) {
    auto b = MakeButton("出牌", 75, 23);
    b->SetColors(RGB(255, 255, 255), 0);
    b->Invalidate();
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(*b, 1, 1), ::GetSysColor(COLOR_3DHIGHLIGHT));
    // A 75 x 23 button has its last pixel at 74, 22.
    EXPECT_EQ(plat::test::ClientPixel(*b, 74, 22), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(plat::test::ClientPixel(*b, 4, 4), RGB(255, 255, 255));
}

} // namespace
