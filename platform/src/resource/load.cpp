// Strings, bitmaps and icons made from resource data.
#include "platform/gdi_image.h"
#include "platform/text.h"
#include "resource/pack.h"

#include <cstring>
#include <string_view>

namespace plat::res {
// The pointer leads into the module's own bytes, not a copy, so it holds only while that module
// stays registered.
std::pair<const uint8_t*, size_t> FindData(HMODULE module, LPCSTR name, LPCSTR type);
} // namespace plat::res

// Each string is an RT_STRING entry of its own id, not part of a block of sixteen as in Win32
// files. Returns the bytes copied, without the NUL.
int LoadString(HINSTANCE instance, UINT id, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    if (id == 0 || id > 0xFFFF) return 0;
    auto [data, n] = plat::res::FindData(instance, MAKEINTRESOURCE(id), RT_STRING);
    if (!data) return 0;
    std::string_view text(reinterpret_cast<const char*>(data), n);
    // Without a NUL, find gives npos and substr keeps the whole entry.
    text = text.substr(0, text.find('\0'));
    // Cut at a character boundary so a double-byte character is never split.
    size_t keep = 0;
    while (keep < text.size()) {
        size_t len = plat::Cp936CharLength(text, keep);
        // One byte is kept for the NUL: with size 4 and two double-byte characters, 2 + 2 > 3, so
        // only the first is copied.
        if (keep + len > size_t(size - 1)) break;
        keep += len;
    }
    std::memcpy(buf, text.data(), keep);
    buf[keep] = 0;
    return int(keep);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    auto [data, n] = plat::res::FindData(instance, name, RT_BITMAP);
    return data ? plat::LoadBitmapFromBmpBytes(data, n) : nullptr;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    auto [data, n] = plat::res::FindData(instance, name, RT_GROUP_ICON);
    return data ? plat::LoadIconFromIcoBytes(data, n) : nullptr;
}

// The wanted size applies to icons only, and a negative one is passed on as 0.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    if (flags & LR_LOADFROMFILE) return nullptr;
    if (type == IMAGE_BITMAP) return LoadBitmap(instance, name);
    if (type != IMAGE_ICON) return nullptr;
    auto [data, n] = plat::res::FindData(instance, name, RT_GROUP_ICON);
    return data ? plat::LoadIconFromIcoBytes(data, n, cx < 0 ? 0 : cx, cy < 0 ? 0 : cy) : nullptr;
}
