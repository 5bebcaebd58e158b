/*
 * Checks the menu wrapper with scripted modals in place of a user. One test opens an owner-drawn
 * popup and follows measuring, drawing and the chosen command through to the owner window; the
 * other works on a menu's items, its submenu and the life of its handle. DrawnMenu and Owner
 * record the item IDs they are given, so the first test can compare plain vectors afterwards. The
 * script has to be set before the menu is tracked, and the messages pumped before the command is
 * looked for.
 */
#include "platform/mfc/menu.h"
#include "platform/uitest_modal.h"
#include "wnd_fixture.h"

namespace {

// An owner-drawn menu recording what the platform asked of it.
class DrawnMenu : public CMenu {
public:
    std::vector<UINT> measured, drawn;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        measured.push_back(mis->itemID);
        mis->itemWidth = 80;
        mis->itemHeight = mis->itemID == 0 ? 10 : 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back(dis->itemID); }
};

class Owner : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCmdMsg(UINT id, int code) override {
        commands.push_back(id);
        return TRUE;
    }
};

class MenuTest : public WndTest {
protected:
    void TearDown() override {
        plat::test::ResetModals();
        WndTest::TearDown();
    }
};

TEST_F(MenuTest, OwnerDrawnItemsReachTheMenuObjectAndTheChoiceTheOwner) {
    Owner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    DrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_OWNERDRAW, 50020, nullptr);
    // An owner-drawn separator is measured too, under its ID 0.
    menu.AppendMenu(MF_OWNERDRAW | MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_OWNERDRAW, 50021, nullptr);
    EXPECT_EQ(CMenu::FromHandlePermanent(menu), &menu);

    plat::test::ScriptModal(plat::test::PickMenuItem(50021));
    menu.TrackPopupMenu(TPM_LEFTALIGN, 20, 20, &owner);
    plat::test::PumpMessages(); // the chosen command is posted
    EXPECT_EQ(menu.measured, (std::vector<UINT>{50020, 0, 50021}));
    EXPECT_FALSE(menu.drawn.empty());
    EXPECT_EQ(owner.commands, std::vector<UINT>{50021});
}

TEST_F(MenuTest, WrappersAndLifetime) {
    HMENU h;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING | MF_CHECKED, 32768, "普通");
        menu.AppendMenu(MF_STRING, 32771, "音效");
        CMenu sub;
        sub.CreatePopupMenu();
        sub.AppendMenu(MF_STRING, 1, "a");
        // Detach makes sub give up the handle, so its destructor leaves the submenu to the parent
        // menu.
        menu.AppendMenu(MF_POPUP, UINT_PTR(sub.Detach()), "sub");
        EXPECT_EQ(menu.CheckMenuItem(32768, MF_UNCHECKED), UINT(MF_CHECKED));
        EXPECT_EQ(menu.GetMenuState(32768, MF_BYCOMMAND) & MF_CHECKED, 0u);
        CString text;
        menu.GetMenuString(32771, text, MF_BYCOMMAND);
        EXPECT_EQ(text, "音效");
        // Positions count from zero, so 2 is the entry after the two text items.
        CMenu* s = menu.GetSubMenu(2);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetMenuItemID(0), 1u);
        EXPECT_EQ(CMenu::FromHandlePermanent(*s), nullptr) << "a temporary wrapper";
        h = menu;
    }
    EXPECT_FALSE(IsMenu(h)) << "the object destroyed its menu";
}

} // namespace
