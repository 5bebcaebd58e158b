// The scroll-bar control: arrows, page areas with repeat on the platform clock, thumb drags, settings.
#include "ctl_fixture.h"

using namespace ctltest;

namespace {

// Operates a horizontal scroll bar by mouse, keys and clock, and checks both the WM_HSCROLL codes
// it sends and the position that results. The control only reports what the user did: the hook set
// in SetUp reads the position, applies the code and stores it back, so position checks rely on
// that round trip. Codes lists the recorded codes in order, and tests clear g_notes to look at one
// action alone.
class ScrollBarTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        bar = Control(WC_SCROLLBAR, "", SBS_HORZ, 14, 10, 10, 200, 16);
        // Range 0 to 99 with a page of 10 and position 0. The last reachable position is 99 - 10 +
        // 1 = 90.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        // The parent moves the position, as a program does.
        g_parent = [this](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_HSCROLL) return std::nullopt;
            // No bounds are checked here, because SetScrollPos itself limits the position.
            // SB_ENDSCROLL matches no case and stores the position unchanged.
            int pos = GetScrollPos(bar, SB_CTL);
            switch (LOWORD(w)) {
            case SB_LINERIGHT: pos += 1; break;
            case SB_LINELEFT: pos -= 1; break;
            case SB_PAGERIGHT: pos += 10; break;
            case SB_PAGELEFT: pos -= 10; break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: pos = HIWORD(w); break;
            }
            SetScrollPos(bar, SB_CTL, pos, TRUE);
            return 0;
        };
    }
    std::vector<int> Codes() {
        std::vector<int> out;
        for (auto& n : Of(WM_HSCROLL)) {
            EXPECT_EQ(n.lp, reinterpret_cast<LPARAM>(bar));
            out.push_back(LOWORD(n.wp));
        }
        return out;
    }
    HWND bar{};
};

TEST_F(ScrollBarTest, SettingsGoThroughTheStandardCalls) {
    // The return value is the previous position, 0, not the new one.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 500, TRUE), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 90); // max - page + 1
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 99);
    SCROLLINFO si{sizeof si, SIF_ALL};
    EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 50, FALSE));
    // The page is still 10, so the new range ends at 50 - 10 + 1 = 41 and pulls the position down
    // from 90.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 41);
}

TEST_F(ScrollBarTest, ArrowClickAndHeldArrowRepeat) {
    // The arrows take 16 pixels at each end of the 200-pixel bar, so x 195 is inside the right
    // one.
    plat::test::Click(bar, 195, 8); // right arrow
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL}));
    g_notes.clear();
    plat::test::MouseDown(bar, 195, 8);
    clock.advance(249);
    EXPECT_EQ(Codes().size(), 1u);
    clock.advance(1); // the first repeat after the delay, then every 50 ms
    // Repeats fall due at 300 and 350 ms. With the press itself and the repeat at 250 ms that
    // makes four steps, and five with the earlier click.
    clock.advance(100);
    plat::test::MouseUp(bar, 195, 8);
    EXPECT_EQ(Codes(),
              (std::vector<int>{SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
}

TEST_F(ScrollBarTest, PageAreaAndThumbDrag) {
    plat::test::Click(bar, 150, 8); // right of the thumb
    EXPECT_EQ(Codes(), (std::vector<int>{SB_PAGERIGHT, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
    g_notes.clear();
    // Thumb: track 16..184, 168 px for 100 units with a page of 10: 16 px long, at 16 + 152 * 10 / 90.
    int thumb = 16 + 152 * 10 / 90 + 8;
    // The thumb starts at 16 + 16 = 32 and is 16 pixels long, so the press at 40 hits its middle.
    plat::test::MouseDown(bar, thumb, 8);
    // The free track is 168 - 16 = 152 pixels for 90 positions, so 76 pixels make 45.
    plat::test::MouseMove(bar, thumb + 76, 8); // half the free track: 45 units
    plat::test::MouseUp(bar, thumb + 76, 8);
    std::vector<int> codes = Codes();
    // The number of tracking messages is left open; the assert makes the access to the last but
    // one entry valid.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), SB_THUMBTRACK);
    EXPECT_EQ(codes[codes.size() - 2], SB_THUMBPOSITION);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    EXPECT_NEAR(GetScrollPos(bar, SB_CTL), 55, 1); // 10 + 45, within the rounding of a pixel
}

TEST_F(ScrollBarTest, KeysWhenFocusedAndDisabledArrows) {
    // Keys go to the focused window, and each one ends with SB_ENDSCROLL just as a click does.
    SetFocus(bar);
    plat::test::KeyPress(VK_RIGHT);
    plat::test::KeyPress(VK_NEXT);
    EXPECT_EQ(Codes(), (std::vector<int>{SB_LINERIGHT, SB_ENDSCROLL, SB_PAGERIGHT, SB_ENDSCROLL}));
    g_notes.clear();
    EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RIGHT));
    plat::test::Click(bar, 195, 8);
    EXPECT_TRUE(Codes().empty());
}

} // namespace
