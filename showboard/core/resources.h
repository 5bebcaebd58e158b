// The board library's own pictures, and the skin pictures a host's module may offer instead.
#pragma once

#include <platform/windows.h>

namespace showboard {

// Resource ids of the library's own bitmaps.
enum : int {
    IDB_TOOLBOX = 102,       // 16 x 16
    IDB_BOARD_PATTERN = 219, // 10 x 10 monochrome background pattern
    IDB_HSCROLL_RIGHT = 220, // 14 x 15
    IDB_HSCROLL_SPAN = 221,  // 5 x 17
    IDB_HSCROLL_LEFT = 222,  // 14 x 15
    IDB_HSCROLL_THUMB = 224, // 26 x 15
    IDB_VSCROLL_UP = 225,    // 15 x 14
    IDB_VSCROLL_SPAN = 226,  // 17 x 5
    IDB_VSCROLL_THUMB = 227, // 15 x 26
    IDB_VSCROLL_DOWN = 228,  // 15 x 14
};

// A new bitmap of the library's own resources (the caller deletes it); null for an unknown id.
HBITMAP LoadOwnBitmap(int id);
// A new bitmap by name from a host's module; null when the module has none of that name.
HBITMAP LoadModuleBitmap(HINSTANCE instance, const char* name);

} // namespace showboard
