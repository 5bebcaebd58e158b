// Drawing the person list into a device context.
#pragma once

#include "core/roster_list.h"

#include <platform/gdi.h>

namespace seating {

struct RosterLook {
    COLORREF colors[7] = {RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 160), RGB(160, 0, 0),
                          RGB(0, 0, 128),     RGB(255, 255, 255), RGB(0, 0, 0)}; // background, list 1 to 6
    HIMAGELIST heads = nullptr;
    HIMAGELIST skins = nullptr;
    HBITMAP bk_bitmap = nullptr; // tiled under the rows when set
};

void DrawRoster(HDC dc, const RECT& bounds, const RosterList& list, const RosterLook& look);

} // namespace seating
