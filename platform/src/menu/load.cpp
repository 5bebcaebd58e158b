// Menus described as data: building them, and the registry of menu resources.
#include "menu/menu_table.h"
#include "resource/resource_table.h"

namespace plat {
namespace {

// Built on first use, so a template can be registered from a static initializer in another source
// file.
ModuleResourceTable<MenuTemplate>& Templates() {
    static ModuleResourceTable<MenuTemplate> table;
    return table;
}

// Items already appended stay in the menu on failure, so the caller has to destroy it. Nesting is
// filled down to depth 16 and refused at 17.
bool Fill(HMENU menu, std::span<const MenuItemTemplate> items, int depth) {
    if (depth > 16) return false;
    for (const MenuItemTemplate& it : items) {
        // In the Windows headers MF_END shares its value with MF_HILITE, which menu items keep, so
        // the end mark must go before the item is added.
        UINT flags = it.flags & ~UINT(MF_END);
        if (flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            // Until AppendMenu succeeds the submenu belongs to nobody else and must be destroyed
            // here; afterwards it goes with its parent.
            if (!Fill(sub, it.popup, depth + 1) ||
                !AppendMenu(menu, flags, reinterpret_cast<UINT_PTR>(sub), it.text ? it.text : "")) {
                DestroyMenu(sub);
                return false;
            }
        } else if (!AppendMenu(menu, flags, it.id, (flags & MF_SEPARATOR) ? nullptr : it.text)) {
            return false;
        }
    }
    return true;
}

} // namespace

void RegisterMenuTemplate(HINSTANCE module, const MenuTemplate* t) {
    if (t) Templates().Add(module, t->id, t);
}

void UnregisterMenuTemplate(HINSTANCE module, int id) {
    Templates().Remove(module, id);
}

const MenuTemplate* FindMenuTemplate(HINSTANCE module, int id) {
    return Templates().Find(module, id);
}

std::vector<RegisteredMenu> RegisteredMenuTemplates() {
    std::vector<RegisteredMenu> out;
    Templates().ForEach([&](HINSTANCE module, const MenuTemplate* t) { out.push_back({module, t}); });
    return out;
}

} // namespace plat

HMENU LoadMenuIndirect(const MENUTEMPLATE* t) {
    if (!t) return nullptr;
    HMENU menu = CreateMenu();
    // DestroyMenu also frees the submenus attached before the failure.
    if (!plat::Fill(menu, t->items, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    // Templates are registered by number only, so a string name finds nothing.
    if (!IS_INTRESOURCE(name)) return nullptr;
    return LoadMenuIndirect(plat::FindMenuTemplate(instance, int(reinterpret_cast<uintptr_t>(name))));
}
