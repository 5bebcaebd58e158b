// Internal: menu objects and their items. Handles are never reused, so a stale HMENU finds nothing.
#pragma once

#include "platform/menu.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat::menu {

// Item flags kept on an item: its type and state (MF_POPUP is derived from `sub`).
constexpr UINT kKeptFlags = MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MF_MENUBREAK | MF_MENUBARBREAK |
                            MF_RIGHTJUSTIFY | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

struct Item {
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU sub{};
    std::string text;   // kept when the item becomes owner-drawn
    ULONG_PTR data = 0; // owner-draw data (or the bitmap of MF_BITMAP)

    bool Separator() const { return (flags & MF_SEPARATOR) && !(flags & MF_OWNERDRAW); }
    bool Disabled() const { return flags & (MF_GRAYED | MF_DISABLED); }
};

struct Menu {
    bool popup = false;
    std::vector<Item> items;
    UINT default_item = UINT(-1);
    HWND window{}; // the pop-up window while the menu is shown
};

Menu* Find(HMENU h);

struct Where {
    HMENU handle;
    Menu* menu;
    size_t index;
    Item& item() const { return menu->items[index]; }
};

// The item at `position` (MF_BYPOSITION) or with command id `position` (searched in submenus too).
std::optional<Where> Locate(HMENU h, UINT position, UINT flags);

} // namespace plat::menu
