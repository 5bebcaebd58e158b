/*
 * Checks each registered dialog and menu template first as data and then as the real object built
 * from it. For dialogs, CheckItems looks at the template alone and CheckBuilds creates the window
 * and compares its controls; for menus, WalkMenu follows the loaded menu and its template side by
 * side. SCOPED_TRACE puts the template's id into failures reported further down.
 */
#include "testing/template_walk.h"

#include "platform/dialog.h"
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <strings.h>

namespace plat::test {
namespace {

bool Inside(const DialogTemplate& t, const DialogItem& it) {
    // Touching the edge is allowed: in a dialog 200 wide, x 150 with cx 50 passes and cx 51 does
    // not.
    return it.x >= 0 && it.y >= 0 && it.cx >= 0 && it.cy >= 0 && it.x + it.cx <= t.cx && it.y + it.cy <= t.cy;
}

bool CountsAsId(int id) {
    // 0xFFFF is -1 cut to 16 bits; both mark controls without an id of their own, which may
    // therefore repeat.
    return id != -1 && id != 0xFFFF;
}

INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE; // builds only: nothing takes the focus
}

void CheckItems(const DialogTemplate& t) {
    EXPECT_EQ(bool(t.style & DS_SETFONT), t.font_face != nullptr) << "DS_SETFONT and the font disagree";
    std::set<int> ids;
    for (const DialogItem& it : t.items) {
        SCOPED_TRACE("control " + std::to_string(it.id));
        EXPECT_NE(it.class_name, nullptr) << "no class";
        if (CountsAsId(it.id)) {
            EXPECT_TRUE(ids.insert(it.id).second) << "id used twice";
        }
        EXPECT_TRUE(Inside(t, it)) << "outside the dialog";
    }
}

void CheckBuilds(HINSTANCE module, const DialogTemplate& t, HWND host) {
    HWND d = CreateDialogIndirectParam(module, &t, host, QuietProc, 0);
    // A failed ASSERT returns from this function only, so the walk goes on to the next template.
    ASSERT_TRUE(d) << "does not build";
    for (const DialogItem& it : t.items) {
        // A null class has been reported by CheckItems already and must not reach strcasecmp.
        if (!CountsAsId(it.id) || !it.class_name) continue;
        HWND c = GetDlgItem(d, it.id);
        if (!c) {
            ADD_FAILURE() << "control " << it.id << " missing";
            continue;
        }
        char cls[64] = {};
        GetClassName(c, cls, sizeof cls);
        EXPECT_EQ(strcasecmp(cls, it.class_name), 0) << "control " << it.id << " is a " << cls;
    }
    DestroyWindow(d);
}

// The same id set goes down into the pop-ups, so a command must be unique in the whole menu, not
// just on its level.
void WalkMenu(HMENU menu, std::span<const MenuItemTemplate> items, std::set<UINT>& ids) {
    // Equal counts are required first, because positions in the template are used as positions in
    // the menu.
    ASSERT_EQ(GetMenuItemCount(menu), int(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItemTemplate& it = items[i];
        if (it.flags & MF_POPUP) {
            EXPECT_FALSE(it.popup.empty()) << "empty pop-up " << (it.text ? it.text : "");
            HMENU sub = GetSubMenu(menu, int(i));
            ASSERT_TRUE(sub);
            WalkMenu(sub, it.popup, ids);
        } else if (!(it.flags & MF_SEPARATOR)) {
            EXPECT_TRUE(ids.insert(it.id).second) << "command " << it.id << " used twice";
        }
    }
}

} // namespace

void WalkRegisteredTemplates(HWND host) {
    for (const auto& [module, t] : RegisteredDialogTemplates()) {
        SCOPED_TRACE("dialog " + std::to_string(t->id));
        CheckItems(*t);
        CheckBuilds(module, *t, host);
    }
    for (const auto& [module, t] : RegisteredMenuTemplates()) {
        SCOPED_TRACE("menu " + std::to_string(t->id));
        HMENU menu = LoadMenu(module, MAKEINTRESOURCE(t->id));
        ASSERT_TRUE(menu) << "does not load";
        // A fresh set for each menu: two menus may share a command.
        std::set<UINT> ids;
        WalkMenu(menu, t->items, ids);
        DestroyMenu(menu);
    }
}

} // namespace plat::test
