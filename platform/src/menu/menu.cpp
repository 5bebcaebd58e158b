// Menu objects and the calls on their items.
#include "menu/menu_table.h"

#include "platform/text.h"

#include <map>

namespace plat::menu {
namespace {

// Owns the menus. Keys come from a counter that only goes up, and the separate allocation keeps a
// Menu pointer valid while other menus are added or removed.
struct Table {
    std::map<uintptr_t, std::unique_ptr<Menu>> menus;
    uintptr_t next = 0x4D00;
};

Table& MenuTable() {
    static Table t;
    return t;
}

HMENU Add(bool popup) {
    Table& t = MenuTable();
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    uintptr_t key = t.next++;
    t.menus[key] = std::move(m);
    return reinterpret_cast<HMENU>(key);
}

// The meaning of the last two arguments depends on the flags: with MF_POPUP the id carries the
// submenu handle, and the item pointer is kept as raw data for owner-drawn and bitmap items but
// copied as text otherwise. A plain separator drops it.
Item MakeItem(UINT flags, UINT_PTR id, LPCSTR item) {
    Item it;
    it.flags = flags & kKeptFlags;
    if (flags & MF_POPUP) {
        it.sub = reinterpret_cast<HMENU>(id);
        it.id = UINT_PTR(UINT(-1));
    } else {
        it.id = id;
    }
    if (flags & (MF_OWNERDRAW | MF_BITMAP))
        it.data = reinterpret_cast<ULONG_PTR>(item);
    else if (!(flags & MF_SEPARATOR) && item)
        it.text = item;
    return it;
}

bool Valid(const Item& it) {
    return !it.sub || Find(it.sub);
}

// Looks through a menu's own items before going into its submenus, so of two items with the same
// id the one directly in the menu wins. Items with a submenu are skipped and can be reached by
// position only. The depth limit ends the search if menus contain each other.
std::optional<Where> FindCommand(HMENU h, UINT id, int depth) {
    Menu* m = Find(h);
    if (!m || depth > 32) return std::nullopt;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].sub && UINT(m->items[i].id) == id) return Where{h, m, i};
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].sub)
            if (auto w = FindCommand(m->items[i].sub, id, depth + 1)) return w;
    return std::nullopt;
}

void DestroyTree(HMENU h, int depth) {
    Table& t = MenuTable();
    auto it = t.menus.find(reinterpret_cast<uintptr_t>(h));
    if (it == t.menus.end() || depth > 32) return;
    // The menu leaves the table before its submenus are visited, so one that leads back to it
    // finds nothing and is not destroyed twice.
    std::unique_ptr<Menu> m = std::move(it->second);
    t.menus.erase(it);
    for (Item& item : m->items)
        if (item.sub) DestroyTree(item.sub, depth + 1);
}

} // namespace

Menu* Find(HMENU h) {
    auto& menus = MenuTable().menus;
    auto it = menus.find(reinterpret_cast<uintptr_t>(h));
    return it == menus.end() ? nullptr : it->second.get();
}

std::optional<Where> Locate(HMENU h, UINT position, UINT flags) {
    Menu* m = Find(h);
    if (!m) return std::nullopt;
    // A position refers to this menu alone, while a command id may turn up in a submenu, which is
    // why the result names the menu that holds the item.
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size()) return std::nullopt;
        return Where{h, m, position};
    }
    return FindCommand(h, position, 0);
}

} // namespace plat::menu

using namespace plat::menu;

HMENU CreateMenu() {
    return Add(false);
}

HMENU CreatePopupMenu() {
    return Add(true);
}

BOOL DestroyMenu(HMENU h) {
    if (!Find(h)) return FALSE;
    DestroyTree(h, 0);
    return TRUE;
}

BOOL IsMenu(HMENU h) {
    return Find(h) ? TRUE : FALSE;
}

// On failure nothing is inserted and a submenu passed in is left alive, still the caller's to
// destroy.
BOOL InsertMenu(HMENU h, UINT position, UINT flags, UINT_PTR id, LPCSTR item) {
    Menu* m = Find(h);
    if (!m) return FALSE;
    Item it = MakeItem(flags, id, item);
    if (!Valid(it)) return FALSE;
    if (flags & MF_BYPOSITION) {
        // A position past the end appends; AppendMenu uses this by passing the largest UINT.
        size_t at = position >= m->items.size() ? m->items.size() : position;
        m->items.insert(m->items.begin() + long(at), std::move(it));
        return TRUE;
    }
    // The item with this id may sit in a submenu, and the new item then goes in front of it there,
    // not into h.
    auto where = Locate(h, position, flags);
    if (!where) return FALSE;
    where->menu->items.insert(where->menu->items.begin() + long(where->index), std::move(it));
    return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR id, LPCSTR item) {
    return InsertMenu(h, UINT(-1), flags | MF_BYPOSITION, id, item);
}

BOOL ModifyMenu(HMENU h, UINT position, UINT flags, UINT_PTR id, LPCSTR item) {
    auto where = Locate(h, position, flags);
    if (!where) return FALSE;
    Item now = MakeItem(flags, id, item);
    if (!Valid(now)) return FALSE;
    Item& old = where->item();
    // Turning an item owner-drawn keeps its text and submenu, so both can still be read later.
    // With a submenu the passed id replaces the placeholder from MakeItem.
    if ((flags & MF_OWNERDRAW) && !(flags & MF_POPUP)) {
        now.text = old.text;
        now.sub = old.sub;
        if (now.sub) now.id = UINT_PTR(UINT(id));
    } else if (old.sub && old.sub != now.sub) {
        // A submenu that is replaced or dropped is destroyed with its own submenus; passing the
        // same handle again keeps it.
        DestroyMenu(old.sub);
    }
    where->item() = std::move(now);
    return TRUE;
}

// Only detaches a submenu: its handle stays valid and the caller must destroy or reattach it.
// DeleteMenu destroys it.
BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
    auto where = Locate(h, position, flags);
    if (!where) return FALSE;
    where->menu->items.erase(where->menu->items.begin() + long(where->index));
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT position, UINT flags) {
    auto where = Locate(h, position, flags);
    if (!where) return FALSE;
    // Read before the erase, which invalidates the item.
    HMENU sub = where->item().sub;
    where->menu->items.erase(where->menu->items.begin() + long(where->index));
    if (sub) DestroyMenu(sub);
    return TRUE;
}

DWORD CheckMenuItem(HMENU h, UINT id, UINT flags) {
    auto where = Locate(h, id, flags);
    if (!where) return DWORD(-1);
    Item& it = where->item();
    DWORD old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU h, UINT id, UINT flags) {
    auto where = Locate(h, id, flags);
    // Distinguishes a missing item from one that was enabled, for which the old state is 0.
    if (!where) return -1;
    Item& it = where->item();
    BOOL old = BOOL(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~UINT(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
    bool found = false;
    // The second test ends the loop when last is the largest UINT, where i <= last could not
    // become false. Ids without an item are passed over.
    for (UINT i = first; i <= last && i != UINT(-1); ++i) {
        if (!Locate(h, i, flags)) continue;
        found = true;
        CheckMenuItem(h, i, (flags & MF_BYPOSITION) | (i == check ? MF_CHECKED : MF_UNCHECKED));
    }
    return found ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU h) {
    Menu* m = Find(h);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int position) {
    Menu* m = Find(h);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return UINT(-1);
    const Item& it = m->items[size_t(position)];
    // An item with a submenu reports no id, even if ModifyMenu stored one.
    if (it.sub) return UINT(-1);
    return it.Separator() ? 0 : UINT(it.id);
}

UINT GetMenuState(HMENU h, UINT id, UINT flags) {
    auto where = Locate(h, id, flags);
    if (!where) return UINT(-1);
    const Item& it = where->item();
    if (!it.sub) return it.flags;
    Menu* sub = Find(it.sub);
    UINT count = sub ? UINT(sub->items.size()) : 0;
    // The item count goes in the high byte of the low word: a submenu with 3 items and no other
    // flags gives 0x0310. Counts above 255 lose their upper bits to the mask.
    return (it.flags | MF_POPUP | (count << 8)) & 0xFFFF;
}

int GetMenuString(HMENU h, UINT id, LPSTR buf, int size, UINT flags) {
    auto where = Locate(h, id, flags);
    if (!where) return 0;
    const std::string& t = where->item().text;
    // Without a buffer the result is the text length, not counting a terminator.
    if (!buf || size <= 0) return int(t.size());
    return int(plat::CopyBounded(buf, size_t(size), t.c_str(), t.size()));
}

HMENU GetSubMenu(HMENU h, int position) {
    Menu* m = Find(h);
    if (!m || position < 0 || size_t(position) >= m->items.size()) return nullptr;
    HMENU sub = m->items[size_t(position)].sub;
    // The submenu may have been destroyed on its own while the item still holds its handle.
    return Find(sub) ? sub : nullptr;
}

BOOL SetMenuDefaultItem(HMENU h, UINT item, UINT by_position) {
    Menu* m = Find(h);
    if (!m) return FALSE;
    // Checked before anything is cleared, so an unknown item leaves the old default in place. The
    // largest UINT means no default and just clears it.
    if (item != UINT(-1) && !Locate(h, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND)) return FALSE;
    for (Item& it : m->items) it.flags &= ~UINT(MF_DEFAULT);
    if (item != UINT(-1))
        Locate(h, item, by_position ? MF_BYPOSITION : MF_BYCOMMAND)->item().flags |= MF_DEFAULT;
    m->default_item = item;
    return TRUE;
}
