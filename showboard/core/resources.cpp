/*
 * Loads fresh device-dependent bitmaps, by number from this library's module or by name from a
 * host's.
 */
#include "core/resources.h"

#include <platform/resource.h>

namespace showboard {

HBITMAP LoadOwnBitmap(int id) {
    return LoadBitmap(plat::ThisModule(), MAKEINTRESOURCE(id));
}

HBITMAP LoadModuleBitmap(HINSTANCE instance, const char* name) {
    return LoadBitmap(instance, name);
}

} // namespace showboard
