/*
 * Routes loading of skin strings, bitmaps and icons, and freeing of libraries, through one
 * replaceable source. The Skin functions forward to whatever g_current points at, which is the
 * platform's resource library source until SetSkinSource installs another.
 */
#include "framework/skin_resource.h"

#include "platform/resource.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vyn {
namespace {

// The platform's resource libraries.
class LibrarySource final : public SkinSource {
public:
    int String(HINSTANCE library, UINT id, LPSTR buf, int size) override {
        return ::LoadString(library, id, buf, size);
    }
    HBITMAP Bitmap(HINSTANCE library, LPCSTR name) override { return ::LoadBitmap(library, name); }
    HICON Icon(HINSTANCE library, LPCSTR name) override { return ::LoadIcon(library, name); }
    void Free(HINSTANCE library) override { ::FreeLibrary(library); }
};

LibrarySource g_library;
// This pointer is not null at any time, so the functions below use it unchecked.
SkinSource* g_current = &g_library;

SkinSource* Current() {
    return g_current;
}

} // namespace

void SetSkinSource(SkinSource* source) {
    // Null brings back the platform source. Only the pointer is kept, so an installed source must
    // live until it is replaced.
    g_current = source ? source : &g_library;
}

int SkinLoadString(HINSTANCE library, UINT id, LPSTR buf, int size) {
    return Current()->String(library, id, buf, size);
}

HBITMAP SkinLoadBitmap(HINSTANCE library, LPCSTR name) {
    return Current()->Bitmap(library, name);
}

HICON SkinLoadIcon(HINSTANCE library, LPCSTR name) {
    return Current()->Icon(library, name);
}

void SkinFreeLibrary(HINSTANCE library) {
    // Null is accepted, so callers can release empty slots without a test.
    if (library) Current()->Free(library);
}

int32_t SkinNumber(HINSTANCE library, UINT id, int buffer) {
    // The buffer is zeroed and one byte longer than the size passed on, so the text always ends in
    // a zero.
    std::vector<char> buf(size_t(std::max(buffer, 1)) + 1, '\0');
    SkinLoadString(library, id, buf.data(), buffer);
    // Reading stops at the first character that is no digit: "12abc" gives 12, and text without a
    // leading number, or a missing string, gives 0.
    return int32_t(std::strtol(buf.data(), nullptr, 10));
}

} // namespace vyn
