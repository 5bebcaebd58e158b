// Menu objects: items, states, owner-drawn conversion keeping text and submenus, menus from data.
#include "../controls/ctl_fixture.h"

namespace {

// The caption of the item at a position. The buffer starts zeroed, so a failed lookup gives an
// empty string, and a caption over 255 bytes is cut.
std::string Text(HMENU m, UINT pos) {
    char buf[256] = {};
    GetMenuString(m, pos, buf, sizeof buf, MF_BYPOSITION);
    return buf;
}

TEST(Menu, ItemsStatesAndLookupsIntoSubmenus) {
    HMENU top = CreatePopupMenu(), sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(sub, MF_STRING, 50001, "加为好友"));
    ASSERT_TRUE(AppendMenu(top, MF_STRING, 51003, "用户名"));
    ASSERT_TRUE(AppendMenu(top, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "人员"));
    // Inserting goes before the item named by the command, so the order becomes 51000, 51003,
    // separator, submenu.
    ASSERT_TRUE(InsertMenu(top, 51003, MF_BYCOMMAND | MF_STRING, 51000, "first"));
    EXPECT_EQ(GetMenuItemCount(top), 4);
    EXPECT_EQ(GetMenuItemID(top, 0), 51000u);
    EXPECT_EQ(GetMenuItemID(top, 2), 0u);       // separator
    EXPECT_EQ(GetMenuItemID(top, 3), UINT(-1)); // opens a submenu
    EXPECT_EQ(GetSubMenu(top, 3), sub);
    // For an item that opens a submenu the state also carries the submenu's item count in its high
    // byte, here 1.
    EXPECT_EQ(GetMenuState(top, 3, MF_BYPOSITION), UINT(MF_POPUP | (1 << 8)));

    // The return value is the state before the call. Without MF_BYPOSITION the number is taken as
    // a command and searched for in submenus as well.
    EXPECT_EQ(CheckMenuItem(top, 50001, MF_CHECKED), DWORD(MF_UNCHECKED)); // found in the submenu
    EXPECT_EQ(CheckMenuItem(top, 50001, MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(top, 51003, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(top, 51003, MF_BYCOMMAND), UINT(MF_GRAYED));
    // An unknown command gives -1, which can't be mistaken for an earlier state.
    EXPECT_EQ(CheckMenuItem(top, 4242, MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(top, 4242, MF_GRAYED), -1);

    char small[5] = {};
    // Five bytes leave room for 4 and the terminator, two of the four characters. With no buffer
    // the full length of 8 bytes comes back.
    EXPECT_EQ(GetMenuString(top, 50001, small, sizeof small, MF_BYCOMMAND), 4); // cut at the buffer
    EXPECT_EQ(GetMenuString(top, 50001, nullptr, 0, MF_BYCOMMAND), 8);

    EXPECT_TRUE(RemoveMenu(top, 0, MF_BYPOSITION));
    // Removing position 0 moved the submenu item from 3 to 2.
    EXPECT_TRUE(DeleteMenu(top, 2, MF_BYPOSITION)); // destroys the submenu with it
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_TRUE(DestroyMenu(top));
    EXPECT_FALSE(DestroyMenu(top)); // a stale handle is refused
    EXPECT_EQ(GetMenuItemCount(top), -1);
}

TEST(Menu, OwnerDrawnItemsKeepTextAndSubmenu) {
    HMENU top = CreatePopupMenu(), sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 7, "inner");
    AppendMenu(top, MF_STRING | MF_CHECKED, 5, "checked");
    AppendMenu(top, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "more");
    // As an owner-drawn menu class converts them: same id and state, data the text or the position.
    UINT state = GetMenuState(top, 0, MF_BYPOSITION);
    // With MF_OWNERDRAW the last argument is plain data for the owner and not a string. 0x1234 is
    // no valid address, so this also shows that it is not read as text.
    ASSERT_TRUE(
        ModifyMenu(top, 0, MF_BYPOSITION | MF_OWNERDRAW | state, 5, reinterpret_cast<LPCSTR>(0x1234)));
    // The flags lack MF_POPUP and the id is -1, yet the item must hold on to its submenu and its
    // caption.
    ASSERT_TRUE(ModifyMenu(top, 1, MF_BYPOSITION | MF_OWNERDRAW, UINT_PTR(-1), reinterpret_cast<LPCSTR>(1)));
    EXPECT_EQ(Text(top, 0), "checked");
    EXPECT_EQ(Text(top, 1), "more");
    EXPECT_EQ(GetSubMenu(top, 1), sub);
    EXPECT_TRUE(IsMenu(sub));
    EXPECT_EQ(GetMenuState(top, 0, MF_BYPOSITION), UINT(MF_OWNERDRAW | MF_CHECKED));
    EXPECT_EQ(GetMenuItemID(top, 0), 5u);
    EXPECT_EQ(GetMenuItemID(top, 1), UINT(-1));
    // Turned into a plain string item, the submenu goes, as it would anywhere.
    ASSERT_TRUE(ModifyMenu(top, 1, MF_BYPOSITION | MF_STRING, 9, "plain"));
    EXPECT_FALSE(IsMenu(sub));
    DestroyMenu(top);
}

TEST(Menu, MenusFromDataAndTheRegistry) {
    // Static storage gives the arrays fixed addresses, which the constexpr objects referring to
    // them require; each has to be defined before the one that uses it.
    static constexpr plat::MenuItemTemplate sub[] = {
        {MF_STRING, 11, "a"}, {MF_SEPARATOR, 0, nullptr}, {MF_STRING | MF_CHECKED, 12, "b"}};
    static constexpr plat::MenuItemTemplate top[] = {{MF_POPUP, 0, "file", sub},
                                                     {MF_STRING | MF_GRAYED, 13, "c"}};
    static constexpr plat::MenuTemplate t{300, top};
    HMENU m = LoadMenuIndirect(&t);
    ASSERT_TRUE(m);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    HMENU s = GetSubMenu(m, 0);
    ASSERT_TRUE(s);
    EXPECT_EQ(GetMenuItemCount(s), 3);
    EXPECT_EQ(GetMenuState(s, 12, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(m, 13, MF_BYCOMMAND), UINT(MF_GRAYED));
    DestroyMenu(m);
    // No template is registered under this handle, so LoadMenu finds 300 only through the entry
    // for the null module, and fails once that entry is gone.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x3131);
    plat::MenuTemplateRegistrar registrar(nullptr, {&t, 1}); // the executable's: found for any module
    HMENU loaded = LoadMenu(module, MAKEINTRESOURCE(300));
    EXPECT_TRUE(loaded);
    DestroyMenu(loaded);
    plat::UnregisterMenuTemplate(nullptr, 300);
    EXPECT_FALSE(LoadMenu(module, MAKEINTRESOURCE(300)));
}

} // namespace
