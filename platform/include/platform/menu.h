// Menus: menu objects and their items, menus described as data (and a registry of them by module and id),
// and pop-up menus tracked in a modal loop. Item text is CP936.
//
// An item made owner-drawn (MF_OWNERDRAW) keeps its text and its submenu: GetMenuString and GetSubMenu still
// answer them. Owner-drawn items are measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM, hwndItem = the HMENU)
// by the window that tracks the menu; plain items are drawn by the platform, with their check marks.
#pragma once

#include "platform/controls.h"
#include "platform/registrar.h"

#include <span>
#include <vector>

// Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState) and their groups.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_END 0x00000080L

// TrackPopupMenu flags.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_NOANIMATION 0x4000L

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude; // screen rectangle the menu should not cover
};
typedef TPMPARAMS* LPTPMPARAMS;

// Menu objects. A menu destroyed is destroyed with its submenus; stale handles are refused.
PLATFORM_API HMENU CreateMenu();
PLATFORM_API HMENU CreatePopupMenu();
PLATFORM_API BOOL DestroyMenu(HMENU menu);
PLATFORM_API BOOL IsMenu(HMENU menu);

// Items. For MF_POPUP, id is the submenu (HMENU); for MF_OWNERDRAW, item is the item data; otherwise item is
// the text. MF_BYCOMMAND looks for the id in submenus too.
PLATFORM_API BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id, LPCSTR item);
PLATFORM_API BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item);
PLATFORM_API BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR item);
PLATFORM_API BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // a submenu is kept
PLATFORM_API BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // a submenu is destroyed
// Both answer the previous state (MF_CHECKED / MF_GRAYED, MF_DISABLED), or (DWORD)-1 without such an item.
PLATFORM_API DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);
PLATFORM_API BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);
PLATFORM_API BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
PLATFORM_API int GetMenuItemCount(HMENU menu);
// The command id; (UINT)-1 for an item opening a submenu, 0 for a separator.
PLATFORM_API UINT GetMenuItemID(HMENU menu, int position);
// State and type flags; for an item opening a submenu the submenu's item count is in the high byte.
PLATFORM_API UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// Copies up to size - 1 bytes of the text; answers the bytes copied (the length with a null buffer).
PLATFORM_API int GetMenuString(HMENU menu, UINT id, LPSTR buf, int size, UINT flags);
PLATFORM_API HMENU GetSubMenu(HMENU menu, int position);
PLATFORM_API BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT by_position);
// The screen rectangle of an item of a pop-up menu being shown (FALSE when it is not shown).
PLATFORM_API BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, LPRECT rect);
#define AppendMenuA AppendMenu
#define InsertMenuA InsertMenu
#define ModifyMenuA ModifyMenu
#define GetMenuStringA GetMenuString

// Shows the pop-up menu at the screen point and runs a modal loop until an item is chosen or the menu is
// dismissed (Escape, a click elsewhere, WM_CANCELMODE). The owner receives WM_INITMENUPOPUP before each
// (sub)menu opens, WM_MEASUREITEM / WM_DRAWITEM for owner-drawn items, WM_MENUSELECT as the highlight moves,
// and the chosen item's WM_COMMAND (posted), unless TPM_RETURNCMD asks for the id as the answer (0: nothing
// chosen) or TPM_NONOTIFY for no WM_COMMAND.
PLATFORM_API BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
PLATFORM_API BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                 const RECT* unused);
PLATFORM_API BOOL EndMenu();
// Sent to a tracked menu's pop-up window: answers the HMENU it shows.
#define MN_GETHMENU 0x01E1

namespace plat {

// A menu described as data. Items with MF_POPUP have their submenu in `popup`; MF_SEPARATOR items need no
// text.
struct MenuItemTemplate {
    UINT flags;
    UINT id;
    const char* text; // CP936
    std::span<const MenuItemTemplate> popup = {};
};

// A menu resource: the top level of a menu bar or of a menu whose submenus are the pop-ups.
struct MenuTemplate {
    int id; // resource id
    std::span<const MenuItemTemplate> items;
};

// The registry of menu resources, by module and id (null module: the executable's, answering for any
// module without such a menu of its own). The template must outlive its registration.
PLATFORM_API void RegisterMenuTemplate(HINSTANCE module, const MenuTemplate* t);
PLATFORM_API void UnregisterMenuTemplate(HINSTANCE module, int id);
PLATFORM_API const MenuTemplate* FindMenuTemplate(HINSTANCE module, int id);

struct RegisteredMenu {
    HINSTANCE module;
    const MenuTemplate* menu;
};
PLATFORM_API std::vector<RegisteredMenu> RegisteredMenuTemplates();

using MenuTemplateRegistrar = TemplateRegistrar<MenuTemplate, &RegisterMenuTemplate>;

} // namespace plat

typedef plat::MenuTemplate MENUTEMPLATE;
typedef const MENUTEMPLATE* LPCMENUTEMPLATE;

// A new menu (CreateMenu) built from the data; null when the template is null.
PLATFORM_API HMENU LoadMenuIndirect(const MENUTEMPLATE* t);
// The registered menu resource `name` (MAKEINTRESOURCE id) of the module.
PLATFORM_API HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
#define LoadMenuA LoadMenu
#define LoadMenuIndirectA LoadMenuIndirect
