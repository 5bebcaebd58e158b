// Buttons: clicks by mouse and keyboard, check states and radio groups, owner drawing.
#include "ctl_fixture.h"

using namespace ctltest;
using Pair = std::pair<int, int>;

namespace {

// Drives real button windows with simulated mouse and keyboard input and compares the WM_COMMAND
// notifications that reach the fixture's parent window. Control creates each button under that
// parent, and Commands turns the recorded messages into (id, code) pairs in order of arrival.
// Tests clear g_notes between steps so that each comparison covers one action. The owner-draw test
// also hooks the parent to collect the item state of each drawing request.
class ButtonTest : public CtlTest {};

TEST_F(ButtonTest, ClickNotifiesOnlyWhenReleasedOverTheButton) {
    HWND b = Control(WC_BUTTON, "OK", BS_PUSHBUTTON, 7, 10, 10, 80, 24);
    plat::test::Click(b);
    EXPECT_EQ(Commands(), (std::vector<Pair>{{7, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), b);

    // Drops the first click's notification, so the empty list below speaks for the dragged press
    // alone.
    g_notes.clear();
    plat::test::MouseDown(b, 5, 5);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The button is 80 pixels wide, so x 200 is well outside while the mouse button is still held.
    plat::test::MouseMove(b, 200, 5); // dragged off: drawn released
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    plat::test::MouseUp(b, 200, 5);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, SpaceClicksAndDisabledButtonsDoNothing) {
    HWND b = Control(WC_BUTTON, "Go", BS_PUSHBUTTON | WS_TABSTOP, 3, 10, 10, 80, 24);
    // KeyPress names no window, so the key goes to whichever one has the focus.
    SetFocus(b);
    plat::test::KeyPress(VK_SPACE);
    EXPECT_EQ(Commands(), (std::vector<Pair>{{3, BN_CLICKED}}));
    g_notes.clear();
    EnableWindow(b, FALSE);
    plat::test::Click(b);
    // BM_CLICK bypasses the mouse, so it checks that the disabled state also stops a click
    // requested by message.
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ButtonTest, CheckBoxesAndRadioGroups) {
    HWND autobox = Control(WC_BUTTON, "auto", BS_AUTOCHECKBOX, 1, 10, 10, 100, 16);
    HWND plain = Control(WC_BUTTON, "plain", BS_CHECKBOX, 2, 10, 30, 100, 16);
    // WS_GROUP starts a radio group that runs up to the next control with the style: r1 and r2
    // form one, r3 opens another.
    HWND r1 = Control(WC_BUTTON, "r1", BS_AUTORADIOBUTTON | WS_GROUP, 11, 10, 60, 100, 16);
    HWND r2 = Control(WC_BUTTON, "r2", BS_AUTORADIOBUTTON, 12, 10, 80, 100, 16);
    HWND r3 = Control(WC_BUTTON, "r3", BS_AUTORADIOBUTTON | WS_GROUP, 13, 10, 100, 100, 16); // next group

    plat::test::Click(autobox);
    EXPECT_EQ(SendMessage(autobox, BM_GETCHECK, 0, 0), BST_CHECKED);
    plat::test::Click(autobox);
    EXPECT_EQ(SendMessage(autobox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    plat::test::Click(plain); // notifies, the parent decides
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessage(plain, BM_SETCHECK, BST_INDETERMINATE, 0); // only 3-state boxes are indeterminate
    EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Checked before the other group is clicked, so its mark surviving shows that exclusion stops
    // at the group border. Setting a check by message sends no BN_CLICKED, hence no entry for 13
    // below.
    SendMessage(r3, BM_SETCHECK, BST_CHECKED, 0);
    plat::test::Click(r1);
    plat::test::Click(r2);
    EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(Commands(),
              (std::vector<Pair>{
                  {1, BN_CLICKED}, {1, BN_CLICKED}, {2, BN_CLICKED}, {11, BN_CLICKED}, {12, BN_CLICKED}}));
}

TEST_F(ButtonTest, OwnerDrawnButtonIsDrawnByTheParentWithItsState) {
    std::vector<UINT> states;
    // The hook holds a reference to the local vector, which is valid only during this test;
    // TearDown drops the hook before it destroys the windows.
    g_parent = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        // Other messages return nullopt and get the default handling.
        if (m != WM_DRAWITEM) return std::nullopt;
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        EXPECT_EQ(dis->CtlType, UINT(ODT_BUTTON));
        EXPECT_EQ(dis->CtlID, 9u);
        EXPECT_EQ(dis->rcItem.right, 60);
        states.push_back(dis->itemState);
        return TRUE;
    };
    HWND b = Control(WC_BUTTON, "od", BS_OWNERDRAW, 9, 10, 10, 60, 20);
    // Control pumps messages, so the first drawing has already happened; the assert also guards
    // the back() calls.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), 0u);
    plat::test::MouseDown(b, 5, 5);
    EXPECT_EQ(states.back(), UINT(ODS_SELECTED | ODS_FOCUS));
    plat::test::MouseUp(b, 5, 5);
    EXPECT_EQ(states.back(), UINT(ODS_FOCUS));
    EnableWindow(b, FALSE);
    // The state is read only after pumping, so that a repaint queued by EnableWindow has been
    // delivered. The expected value has no focus bit any more.
    plat::test::PumpMessages();
    EXPECT_EQ(states.back(), UINT(ODS_DISABLED));
    EXPECT_EQ(Commands(), (std::vector<Pair>{{9, BN_CLICKED}}));
}

} // namespace
