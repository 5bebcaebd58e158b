// The button on the platform's own push button and tooltip controls.
#include "button_fixture.h"

namespace {

// Notes the toggle state at the moment each BN_CLICKED arrives, so a test can tell whether the
// button flipped before its parent heard of the click. Without a watched button the recorded state
// is -1.
class ClickHost : public CWnd {
public:
    std::vector<std::pair<UINT, BOOL>> clicks;
    CGameButton* watched = nullptr;
    BOOL OnCmdMsg(UINT id, int code) override {
        if (code == BN_CLICKED) clicks.push_back({id, watched ? watched->GetToggleState() : -1});
        return TRUE;
    }
};

// Counts the tooltip's text requests that reach the button.
class AskedButton : public CGameButton {
public:
    int asked = 0;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* r) override {
        // Counted before the base class sees the notification, so a request counts whatever the
        // base class does with it.
        ++asked;
        return CGameButton::OnNotify(wp, lp, r);
    }
};

class LiveButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 100, 100, 240, 120, nullptr, nullptr));
    }
    void TearDown() override {
        // Windows go first, while the clock is still installed. The clock is a member of the
        // fixture, so its pointer must be withdrawn before the fixture dies.
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
    }
    plat::ManualClock clock;
    ClickHost host;
};

TEST_F(LiveButtonTest, PaintsThroughItsParentAndClickHandlersSeeTheToggle) {
    AskedButton b;
    ASSERT_TRUE(b.Create("自动出牌", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_FLAT, CRect(10, 10, 70, 34),
                         &host, 111));
    b.SetColors(RGB(10, 120, 60), RGB(255, 255, 255));
    b.SetToggle(TRUE, FALSE);
    host.watched = &b;
    b.Invalidate();
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(b, 3, 3), RGB(10, 120, 60));

    plat::test::Click(b);
    clock.advance(1000); // two clicks, not a double-click
    plat::test::Click(b);
    // The toggle starts off, so the first click is reported with TRUE and the second with FALSE.
    EXPECT_EQ(host.clicks, (std::vector<std::pair<UINT, BOOL>>{{111, TRUE}, {111, FALSE}}));
}

TEST_F(LiveButtonTest, TooltipAsksTheButtonForItsCaption) {
    AskedButton b;
    ASSERT_TRUE(b.Create("上一轮", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_FLAT, CRect(10, 10, 50, 50),
                         &host, 108));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host, TTS_ALWAYSTIP));
    ASSERT_TRUE(tip.AddTool(&b, LPSTR_TEXTCALLBACK));
    b.SetToolTipWindow(tip);
    plat::test::PumpMessages(); // painted: the flat style is known
    plat::test::MouseMove(b, 5, 5);
    plat::test::MouseMove(b, 6, 6);
    // Test time stands still without this step, and the tooltip's delay would not run out.
    clock.advance(2000);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_GT(b.asked, 0) << "the request to the tool's parent reaches the button";
}

} // namespace
