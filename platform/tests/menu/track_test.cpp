// Pop-up menus tracked in a modal loop: picking by mouse and keyboard, owner-drawn items measured and drawn
// by the owner, submenus on hover, commands posted or returned, dismissal.
#include "../controls/ctl_fixture.h"
#include "testing/golden.h"

using namespace ctltest;

namespace {

// Builds a four-item menu whose last item opens sub. TrackPopupMenu does not return until the menu
// closes, so a test queues its scripted input with ScriptModal first and then calls Track; the
// script runs while the menu is up.
class TrackTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        menu = CreatePopupMenu();
        sub = CreatePopupMenu();
        AppendMenu(sub, MF_STRING, 50001, "加为好友");
        AppendMenu(sub, MF_STRING | MF_CHECKED, 50002, "加入黑名单");
        AppendMenu(menu, MF_STRING, 51003, "用户名：abc");
        AppendMenu(menu, MF_STRING | MF_GRAYED, 51503, "桌子:1");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "人员");
    }
    void TearDown() override {
        // This destroys sub too, since it is attached as a submenu.
        DestroyMenu(menu);
        CtlTest::TearDown();
    }
    // With the default flags the result is the chosen command, or 0 when the menu was dismissed.
    // Without TPM_RETURNCMD it only tells success.
    UINT Track(UINT flags = TPM_LEFTALIGN | TPM_RETURNCMD) {
        return UINT(TrackPopupMenu(menu, flags, 100, 100, 0, parent, nullptr));
    }
    HMENU menu{}, sub{};
};

TEST_F(TrackTest, PicksAnItemThroughItsSubmenuAndReturnsTheCommand) {
    plat::test::ScriptModal(plat::test::PickMenuItem(50001));
    EXPECT_EQ(Track(), 50001u);
    std::vector<WPARAM> inits;
    for (auto& n : Of(WM_INITMENUPOPUP)) inits.push_back(n.wp);
    // Each menu is announced just before it opens, so the outer one comes first.
    EXPECT_EQ(inits, (std::vector<WPARAM>{reinterpret_cast<WPARAM>(menu), reinterpret_cast<WPARAM>(sub)}));
    EXPECT_TRUE(Commands().empty()); // TPM_RETURNCMD: no WM_COMMAND
    // The submenu does not count as a modal of its own.
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    const auto& items = plat::test::ShownModals()[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "用户名：abc");
    EXPECT_EQ(items[1].state, UINT(MF_GRAYED));
}

TEST_F(TrackTest, WithoutReturnCmdTheOwnerGetsWmCommand) {
    plat::test::ScriptModal(plat::test::PickMenuItem(51003));
    EXPECT_EQ(Track(TPM_LEFTALIGN), UINT(TRUE));
    // The command is posted, so it reaches the owner only when messages are pumped after tracking
    // has ended.
    plat::test::PumpMessages();
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{51003, 0}}));
}

TEST_F(TrackTest, GrayedItemsAndSeparatorsCannotBeChosenAndEscapeOrAClickElsewhereDismisses) {
    plat::test::ScriptModal(plat::test::PickMenuItem(51503)); // grayed: the click does nothing
    // Both scripts serve the same Track call: the first leaves the menu open, so the second must
    // close it.
    plat::test::ScriptModal(plat::test::PressKey(VK_ESCAPE));
    EXPECT_EQ(Track(), 0u);
    plat::test::ScriptModal([](HWND popup) {
        RECT r{};
        GetWindowRect(popup, &r);
        // 20 pixels beyond the bottom right corner is outside the menu.
        plat::test::Click(POINT{r.right + 20, r.bottom + 20});
    });
    EXPECT_EQ(Track(), 0u);
    // All three scripts ran; one left over would mean that a menu closed too early.
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u);
}

TEST_F(TrackTest, KeyboardMovesOverSeparatorsAndIntoSubmenus) {
    plat::test::ScriptModal([](HWND) {
        // The third down skips the separator at position 2 and lands on 3. Right opens the submenu
        // with its first item highlighted, so one more down reaches 50002.
        for (UINT k : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}) plat::test::KeyPress(k);
    });
    EXPECT_EQ(Track(), 50002u); // down: 51003, 51503 (grayed, can be highlighted), the pop-up; right, down
}

TEST_F(TrackTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
    // Converted as an owner-drawn menu class does it: 50 x 30 items, 10 high for id 0.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        UINT id = GetMenuItemID(menu, i);
        // The mask drops MF_POPUP and the submenu's item count in the high byte, which would
        // otherwise be passed on as flags. It drops MF_SEPARATOR too, so the separator becomes an
        // owner-drawn item with id 0.
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED);
        ModifyMenu(menu, UINT(i), MF_BYPOSITION | MF_OWNERDRAW | state, id,
                   reinterpret_cast<LPCSTR>(intptr_t(i)));
    }
    std::vector<DRAWITEMSTRUCT> drawn;
    g_parent = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            EXPECT_EQ(mis->CtlType, UINT(ODT_MENU));
            mis->itemWidth = 50;
            mis->itemHeight = mis->itemID == 0 ? 10 : 30;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            // Copied, because the structure behind lParam is only good while the message is being
            // handled.
            drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
            return TRUE;
        }
        return std::nullopt;
    };
    RECT first{}, separator{};
    plat::test::ScriptModal([&](HWND popup) {
        // The rectangles are taken inside the script, while the menu is on screen.
        GetMenuItemRect(nullptr, menu, 0, &first);
        GetMenuItemRect(nullptr, menu, 2, &separator);
        // Moving onto the first item before picking makes its highlight the fifth drawing, after
        // one for each of the four items.
        plat::test::MouseMove(POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2});
        plat::test::PickMenuItem(50001)(popup); // through the owner-drawn item that keeps its submenu
    });
    EXPECT_EQ(Track(), 50001u);
    EXPECT_EQ(first.right - first.left, 50);
    EXPECT_EQ(first.bottom - first.top, 30);
    EXPECT_EQ(separator.bottom - separator.top, 10);
    ASSERT_GE(drawn.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].CtlType, UINT(ODT_MENU));
        EXPECT_EQ(drawn[i].itemAction, UINT(ODA_DRAWENTIRE));
        EXPECT_EQ(drawn[i].hwndItem, reinterpret_cast<HWND>(menu));
        // The data was set to the position, so this also shows that the items are drawn from top
        // to bottom.
        EXPECT_EQ(drawn[i].itemData, ULONG_PTR(i));
    }
    EXPECT_EQ(drawn[1].itemState, UINT(ODS_GRAYED));
    const DRAWITEMSTRUCT& hover = drawn[4]; // the highlight as the pointer arrives
    EXPECT_EQ(hover.itemAction, UINT(ODA_SELECT));
    EXPECT_EQ(hover.itemID, 51003u);
    EXPECT_EQ(hover.itemState, UINT(ODS_SELECTED));
}

TEST_F(TrackTest, PlainMenuSnapshot) {
    // The item is grayed already, so the picture shows both states in one row.
    CheckMenuItem(menu, 51503, MF_CHECKED);
    plat::test::ScriptModal([&](HWND popup) {
        plat::test::KeyPress(VK_DOWN);
        // Lets the highlight be painted before the window is compared.
        plat::test::PumpMessages();
        EXPECT_TRUE(plat::test::WindowMatchesGolden(popup, ORVANE_GOLDEN("popup_menu.png")));
        // Without this the menu would stay open and Track would not return.
        plat::test::KeyPress(VK_ESCAPE);
    });
    Track();
}

} // namespace
