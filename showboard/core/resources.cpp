// The library's own bitmaps are drawn here from a few shapes, so they need no files at run time.
#include "core/resources.h"

#include <platform/gdi.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace showboard {

namespace {

constexpr uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A 32-bit bitmap whose pixel (x, y) is pixel(x, y).
HBITMAP Paint(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bits[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
    return CreateBitmap(w, h, 1, 32, bits.data());
}

// A raised blue button face: lighter at the top, with a dark rim.
uint32_t ButtonFace(int x, int y, int w, int h, int lift) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return Argb(3, 70, 140);
    int t = (h > w ? x * 60 / w : y * 60 / h);
    return Argb(std::min(255, 60 + lift - t), std::min(255, 150 + lift - t),
                std::min(255, 235 + lift / 4 - t / 3));
}

enum class Dir { kLeft, kRight, kUp, kDown };

// An arrow button: a white triangle pointing dir on a button face.
HBITMAP Arrow(int w, int h, Dir dir) {
    return Paint(w, h, [=](int x, int y) {
        int cx = w / 2, cy = h / 2;
        int along = 0, across = 0;
        switch (dir) {
        case Dir::kLeft: along = x - (cx - 2), across = std::abs(y - cy); break;
        case Dir::kRight: along = (cx + 2) - x, across = std::abs(y - cy); break;
        case Dir::kUp: along = y - (cy - 2), across = std::abs(x - cx); break;
        case Dir::kDown: along = (cy + 2) - y, across = std::abs(x - cx); break;
        }
        if (along >= 0 && along <= 4 && across <= along) return Argb(255, 255, 255);
        return ButtonFace(x, y, w, h, 0);
    });
}

// The thumb: a lighter button with three grip lines across its middle.
HBITMAP Thumb(int w, int h) {
    return Paint(w, h, [=](int x, int y) {
        bool vertical = h > w;
        int pos = vertical ? y - h / 2 : x - w / 2;
        int across = vertical ? x : y;
        int size = vertical ? w : h;
        if ((pos == -3 || pos == 0 || pos == 3) && across > 3 && across < size - 4)
            return Argb(230, 240, 255);
        return ButtonFace(x, y, w, h, 30);
    });
}

// The track: a darker blue groove with light edges along its length.
HBITMAP Span(int w, int h) {
    return Paint(w, h, [=](int x, int y) {
        int across = h > w ? x : y;
        int size = h > w ? w : h;
        if (across == 0 || across == size - 1) return Argb(120, 180, 240);
        return Argb(20, 100, 190);
    });
}

// 10 x 10 monochrome: 1 bits are the paper, 0 bits a sparse diagonal of dots.
HBITMAP Pattern() {
    uint16_t rows[10];
    for (int y = 0; y < 10; ++y) {
        uint16_t row = 0xFFFF;
        int dot = (y * 3) % 10;
        if (y % 2 == 0) row &= uint16_t(~(0x8000u >> dot));
        rows[y] = uint16_t(row << 8 | row >> 8); // bytes in memory order
    }
    return CreateBitmap(10, 10, 1, 1, rows);
}

// The toolbox picture: a small board with three text lines and a scroll bar.
HBITMAP Toolbox() {
    return Paint(16, 16, [](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15) return Argb(64, 64, 64);
        if (x >= 12) return y >= 3 && y <= 6 ? Argb(60, 150, 235) : Argb(20, 100, 190);
        if ((y == 4 || y == 8 || y == 12) && x >= 2 && x <= 10) return Argb(0, 0, 0);
        return Argb(252, 250, 214);
    });
}

} // namespace

HBITMAP LoadOwnBitmap(int id) {
    switch (id) {
    case IDB_TOOLBOX: return Toolbox();
    case IDB_BOARD_PATTERN: return Pattern();
    case IDB_HSCROLL_RIGHT: return Arrow(14, 15, Dir::kRight);
    case IDB_HSCROLL_SPAN: return Span(5, 17);
    case IDB_HSCROLL_LEFT: return Arrow(14, 15, Dir::kLeft);
    case IDB_HSCROLL_THUMB: return Thumb(26, 15);
    case IDB_VSCROLL_UP: return Arrow(15, 14, Dir::kUp);
    case IDB_VSCROLL_SPAN: return Span(17, 5);
    case IDB_VSCROLL_THUMB: return Thumb(15, 26);
    case IDB_VSCROLL_DOWN: return Arrow(15, 14, Dir::kDown);
    default: return nullptr;
    }
}

HBITMAP LoadModuleBitmap(HINSTANCE instance, const char* name) {
    return nullptr;
}

} // namespace showboard
