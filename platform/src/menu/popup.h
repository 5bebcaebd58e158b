// Internal: a pop-up menu being tracked: its open levels (the menu and its open submenus), their layout and
// drawing.
#pragma once

#include "menu/menu_table.h"
#include "platform/user.h"

#include <vector>

namespace plat::menu {

struct Level {
    HMENU menu{};
    HWND window{};
    std::vector<RECT> rects; // item rectangles, the window's client coordinates
    int hot = -1;            // highlighted item
};

struct Tracker {
    HWND owner{};
    UINT flags = 0;
    std::vector<Level> levels;
    bool done = false;
    UINT chosen = 0;
};

// The tracking in progress, or null.
Tracker* Current();

// Layout: the items' rectangles and the window size, from the owner's WM_MEASUREITEM for owner-drawn items.
SIZE LayOut(HWND owner, HMENU menu, std::vector<RECT>& rects);
// Draws one item (action ODA_DRAWENTIRE or ODA_SELECT) into dc.
void DrawMenuItem(const Tracker& t, const Level& level, int index, HDC dc, UINT action);
void PaintLevel(const Tracker& t, const Level& level);

} // namespace plat::menu
