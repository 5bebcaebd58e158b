// The meeting point of the window system and the drawing code: a 32-bit pixel surface that windows paint
// into, and the device context that draws on it.
#pragma once

#include "platform/base.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Pixels are 0xAARRGGBB words, rows top-down, no padding (the layout of a 32-bit top-down DIB).
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    void Resize(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
    }
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// A device context drawing into `surface` (owned by the caller, which outlives the DC). Logical (0,0) lies
// at `origin` in surface pixels; drawing is clipped to `clip` (a region in surface pixels, copied; null
// means the whole surface). Released with ReleaseSurfaceDC, never with DeleteDC.
PLATFORM_API HDC CreateSurfaceDC(Surface* surface, POINT origin, HRGN clip);
PLATFORM_API void ReleaseSurfaceDC(HDC dc);

// Writes the surface as an RGB PNG file (path in UTF-8). False with nothing left behind on failure.
PLATFORM_API bool WriteSurfacePng(const Surface& surface, const std::string& path);
// Reads a PNG written by WriteSurfacePng (or any 8-bit RGB/RGBA PNG); false when it cannot.
PLATFORM_API bool ReadSurfacePng(const std::string& path, Surface* out);

} // namespace plat
