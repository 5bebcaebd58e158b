// The owner-drawn pop-up menu: conversion of the items, their sizes, the background brush, and a snapshot
// of the menu shown with a separator, a check mark and an open submenu.
#include "framework/game_menu.h"
#include "platform/clock.h"
#include "platform/mfc/ui.h"
#include "platform/surface.h"
#include "platform/uitest.h"
#include "platform/uitest_modal.h"
#include "table_fixture.h"
#include "testing/golden.h"

#include <gtest/gtest.h>

namespace vyn::test {
namespace {

// The window that shows the menu passes the owner-draw messages of its items to the menu object.
class MenuHost : public CWnd {
public:
    // Null until SetUp has created the window. Any owner-draw message that arrives before then
    // falls through to CWnd, which is why both handlers test the pointer first.
    CGameMenu* menu = nullptr;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override {
        // Owner-drawn buttons and lists use the same message, so only ODT_MENU items go to the
        // menu object.
        if (menu && dis->CtlType == ODT_MENU) return menu->DrawItem(dis);
        CWnd::OnDrawItem(id, dis);
    }
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) override {
        // Windows asks for the size of an owner-drawn item before it lays out the pop-up, so this
        // forwarding must be in place before TrackPopupMenu runs.
        if (menu && mis->CtlType == ODT_MENU) return menu->MeasureItem(mis);
        CWnd::OnMeasureItem(id, mis);
    }
};

class GameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        host.menu = &game;
        // The tests address these items by position: 0 and 1 are plain, 2 is the separator, 3 is
        // greyed, 4 opens the submenu and 5 is plain again. Inserting an item shifts the expected
        // table and the rectangle looked up by the snapshot test.
        popup = ::CreatePopupMenu();
        sub = ::CreatePopupMenu();
        ::AppendMenu(sub, MF_STRING, 2001, "好友");
        ::AppendMenu(sub, MF_STRING | MF_CHECKED, 2002, "陌生人");
        ::AppendMenu(popup, MF_STRING, 1001, "查看资料");
        ::AppendMenu(popup, MF_STRING | MF_CHECKED, 1002, "旁观");
        ::AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(popup, MF_STRING | MF_GRAYED, 1003, "踢出");
        ::AppendMenu(popup, MF_POPUP, UINT_PTR(sub), "邀请");
        ::AppendMenu(popup, MF_STRING, 1004, "加为好友");
    }
    void TearDown() override {
        // MakeOwnerDraw leaves popup in game.m_hMenu, so the object has to let go of the handle
        // before DestroyMenu frees it. DestroyMenu also frees sub, which hangs below popup and
        // needs no call of its own.
        game.Detach();
        ::DestroyMenu(popup);
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
    }
    plat::ManualClock clock;
    MenuHost host;
    CGameMenu game;
    HMENU popup{}, sub{};
};

TEST_F(GameMenuTest, MakeOwnerDrawConvertsEveryItemKeepingIdsStatesTextAndSubmenus) {
    game.MakeOwnerDraw(popup);
    EXPECT_EQ(game.m_hMenu, popup);
    // One row per position. A separator has id 0 and no text, and GetMenuItemID answers -1 for an
    // item that opens a submenu, hence UINT(-1) in the fifth row.
    const struct {
        UINT id, state;
        const char* text;
    } expected[] = {{1001, 0, "查看资料"},     {1002, MF_CHECKED, "旁观"}, {0, 0, ""},
                    {1003, MF_GRAYED, "踢出"}, {UINT(-1), 0, "邀请"},      {1004, 0, "加为好友"}};
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(::GetMenuItemID(popup, p), expected[p].id);
        const UINT state = ::GetMenuState(popup, UINT(p), MF_BYPOSITION);
        EXPECT_TRUE(state & MF_OWNERDRAW);
        EXPECT_EQ(state & (MF_CHECKED | MF_GRAYED), expected[p].state);
        // Zeroed so that the separator compares as an empty string even if the call writes
        // nothing.
        char text[64] = {};
        ::GetMenuString(popup, UINT(p), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, expected[p].text);
    }
    // The submenu keeps its handle. Its items are converted too, although only popup was passed
    // in, and the second one is still checked.
    EXPECT_EQ(::GetSubMenu(popup, 4), sub);
    EXPECT_TRUE(::GetMenuState(sub, 1, MF_BYPOSITION) & MF_OWNERDRAW);
    EXPECT_TRUE(::GetMenuState(sub, 1, MF_BYPOSITION) & MF_CHECKED);

    // Items already owner-drawn are left as they are.
    ::ModifyMenu(popup, 0, MF_BYPOSITION | MF_OWNERDRAW, 1001, reinterpret_cast<LPCSTR>(intptr_t(77)));
    // Item 0 now carries 77 as its item data, which is not a usable pointer, so this pass must not
    // read it as data of its own.
    game.MakeOwnerDraw(popup);
    EXPECT_EQ(::GetMenuItemID(popup, 0), 1001u);
}

TEST_F(GameMenuTest, ItemsMeasureTheItemSizeAndSeparatorsTenHigh) {
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, 1001, 0, 0, 0};
    game.MeasureItem(&mis);
    EXPECT_EQ(mis.itemWidth, 50u);
    EXPECT_EQ(mis.itemHeight, 30u);
    // Only the id changes between the two calls, so id 0 alone selects the separator height; the
    // 30 left in the structure is overwritten with 10.
    mis.itemID = 0;
    game.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 10u);
    // The new size applies to items measured from now on: 1002 gets 120 x 22 instead of the
    // initial 50 x 30.
    game.SetItemSize(120, 22);
    mis.itemID = 1002;
    game.MeasureItem(&mis);
    EXPECT_EQ(mis.itemWidth, 120u);
    EXPECT_EQ(mis.itemHeight, 22u);
}

TEST_F(GameMenuTest, BackgroundBitmapReplacesTheBrushAndStaysTheCallers) {
    // The brush exists before any bitmap is set; the handle is kept to see what becomes of it.
    const HBRUSH green = game.m_hBkBrush;
    HBITMAP pattern =
        MakeBitmap(4, 4, [](int x, int y) { return (x + y) % 2 ? RGB(200, 0, 0) : RGB(0, 0, 200); });
    game.SetBackgroundBitmap(pattern);
    EXPECT_NE(game.m_hBkBrush, green);
    // GetObjectType answers 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(::GetObjectType(green), 0u) << "the green brush was deleted";
    const HBRUSH first = game.m_hBkBrush;
    // Setting the same bitmap again still builds a new brush and deletes the previous one, so
    // repeated calls do not pile up brushes.
    game.SetBackgroundBitmap(pattern);
    EXPECT_EQ(::GetObjectType(first), 0u);
    // The brush does not take over the bitmap: it outlives both calls and the caller deletes it.
    EXPECT_EQ(::GetObjectType(pattern), DWORD(OBJ_BITMAP));
    ::DeleteObject(pattern);
}

// The visible pop-up windows of menus, composed at their screen places on one surface.
plat::Surface ShownMenus() {
    std::vector<std::pair<RECT, plat::Surface>> shown;
    for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        char cls[16] = {};
        ::GetClassName(w, cls, sizeof cls);
        // #32768 is the system window class of pop-up menus, so the host window is left out.
        if (std::string(cls) != "#32768" || !::IsWindowVisible(w)) continue;
        RECT r;
        ::GetWindowRect(w, &r);
        plat::Surface s;
        plat::CaptureWindow(w, &s);
        shown.push_back({r, std::move(s)});
    }
    // An inside-out rectangle counts as empty for UnionRect, so the first union yields the first
    // menu's rectangle unchanged.
    RECT all{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (auto& [r, s] : shown) ::UnionRect(&all, &all, &r);
    plat::Surface out;
    // Leaves a margin of 4 pixels on each side: the leftmost menu edge lands at x = 4, the topmost
    // at y = 4.
    out.Resize(all.right - all.left + 8, all.bottom - all.top + 8);
    std::fill(out.pixels.begin(), out.pixels.end(), 0xFFE0E0E0u);
    for (auto& [r, s] : shown)
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                out.Row(y + r.top - all.top + 4)[x + r.left - all.left + 4] = s.At(x, y);
    return out;
}

TEST_F(GameMenuTest, SnapshotWithSeparatorCheckMarkAndSubmenu) {
    game.SetItemSize(110, 24);
    game.MakeOwnerDraw(popup);
    // The script has to be registered first, because TrackPopupMenu runs its own message loop and
    // returns only once the menu is closed.
    plat::test::ScriptModal([&](HWND) {
        RECT item;
        ASSERT_TRUE(::GetMenuItemRect(nullptr, popup, 4, &item));
        plat::test::MouseMove(POINT{item.left + 20, item.top + 8});
        plat::test::MouseMove(POINT{item.left + 22, item.top + 8});
        // The clock is manual, so the delay passes without any real waiting.
        clock.advance(1000); // the submenu opens after its delay
        RECT inner;
        ASSERT_TRUE(::GetMenuItemRect(nullptr, sub, 1, &inner));
        // Hovers over the checked item of the submenu, so the picture shows a check mark in a
        // highlighted row.
        plat::test::MouseMove(POINT{inner.left + 20, inner.top + 8});
        EXPECT_TRUE(plat::test::MatchesGolden(ShownMenus(), ORVANE_GOLDEN("game_menu.png")));
        // The first Escape closes the submenu, the second the menu itself, which ends
        // TrackPopupMenu.
        plat::test::KeyPress(VK_ESCAPE);
        plat::test::KeyPress(VK_ESCAPE);
    });
    ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RETURNCMD, 40, 30, 0, host, nullptr);
}

} // namespace
} // namespace vyn::test
