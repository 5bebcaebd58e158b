#include "board.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace resgen {
namespace {

constexpr uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// A 32-bit picture whose pixel (x, y) is pixel(x, y), as BMP bytes.
Bytes Paint(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    std::vector<uint32_t> bits(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) bits[size_t(y) * size_t(w) + size_t(x)] = pixel(x, y);
    HBITMAP b = CreateBitmap(w, h, 1, 32, bits.data());
    Bytes out = plat::EncodeBitmapBmp(b);
    DeleteObject(b);
    return out;
}

// A raised blue face, lighter toward the top (or the left of a tall piece), with a dark rim.
uint32_t Face(int x, int y, int w, int h, int lift) {
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return Argb(3, 70, 140);
    int t = h > w ? x * 60 / w : y * 60 / h;
    return Argb(std::min(255, 60 + lift - t), std::min(255, 150 + lift - t),
                std::min(255, 235 + lift / 4 - t / 3));
}

Bytes Arrow(int w, int h, BarPiece dir) {
    return Paint(w, h, [=](int x, int y) {
        int cx = w / 2, cy = h / 2, along = 0, across = 0;
        switch (dir) {
        case BarPiece::kLeft: along = x - (cx - 2), across = std::abs(y - cy); break;
        case BarPiece::kRight: along = (cx + 2) - x, across = std::abs(y - cy); break;
        case BarPiece::kUp: along = y - (cy - 2), across = std::abs(x - cx); break;
        default: along = (cy + 2) - y, across = std::abs(x - cx); break;
        }
        if (along >= 0 && along <= 4 && across <= along) return Argb(255, 255, 255);
        return Face(x, y, w, h, 0);
    });
}

// The thumb: a lighter face with three grip lines across its middle.
Bytes Thumb(int w, int h) {
    return Paint(w, h, [=](int x, int y) {
        bool tall = h > w;
        int pos = tall ? y - h / 2 : x - w / 2, across = tall ? x : y, size = tall ? w : h;
        if ((pos == -3 || pos == 0 || pos == 3) && across > 3 && across < size - 4)
            return Argb(230, 240, 255);
        return Face(x, y, w, h, 30);
    });
}

// The track: a darker groove with light edges along its length.
Bytes Span(int w, int h) {
    return Paint(w, h, [=](int x, int y) {
        int across = h > w ? x : y, size = h > w ? w : h;
        return across == 0 || across == size - 1 ? Argb(120, 180, 240) : Argb(20, 100, 190);
    });
}

} // namespace

Bytes BoardPattern() {
    // 1 bits are the paper, 0 bits a sparse diagonal of dots on every other row.
    uint8_t rows[10][2];
    for (int y = 0; y < 10; ++y) {
        uint16_t row = 0xFFFF;
        if (y % 2 == 0) row &= uint16_t(~(0x8000u >> ((y * 3) % 10)));
        rows[y][0] = uint8_t(row >> 8);
        rows[y][1] = uint8_t(row);
    }
    HBITMAP b = CreateBitmap(10, 10, 1, 1, rows);
    Bytes out = plat::EncodeBitmapBmp(b);
    DeleteObject(b);
    return out;
}

Bytes BarBitmap(BarPiece piece) {
    switch (piece) {
    case BarPiece::kLeft:
    case BarPiece::kRight: return Arrow(14, 15, piece);
    case BarPiece::kUp:
    case BarPiece::kDown: return Arrow(15, 14, piece);
    case BarPiece::kHSpan: return Span(5, 17);
    case BarPiece::kVSpan: return Span(17, 5);
    case BarPiece::kHThumb: return Thumb(26, 15);
    case BarPiece::kVThumb: return Thumb(15, 26);
    }
    return {};
}

Bytes BoardToolbox() {
    // A small board: three text lines and a scroll bar.
    return Paint(16, 16, [](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15) return Argb(64, 64, 64);
        if (x >= 12) return y >= 3 && y <= 6 ? Argb(60, 150, 235) : Argb(20, 100, 190);
        if ((y == 4 || y == 8 || y == 12) && x >= 2 && x <= 10) return Argb(0, 0, 0);
        return Argb(252, 250, 214);
    });
}

Bytes RulesToolbox() {
    // A card with a tick: the rules judge a play.
    return Paint(16, 16, [](int x, int y) {
        if (x == 2 || x == 12 || y == 1 || y == 14)
            return x >= 2 && x <= 12 ? Argb(64, 64, 64) : Argb(192, 192, 192);
        if (x < 2 || x > 12) return Argb(192, 192, 192);
        bool tick = (y == 8 + (x - 4) && x >= 4 && x <= 6) || (y == 10 - (x - 6) && x >= 6 && x <= 10);
        return tick ? Argb(0, 140, 0) : Argb(255, 255, 255);
    });
}

Bytes TableToolbox() {
    // Green felt with two fanned cards.
    return Paint(16, 16, [](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15) return Argb(0, 70, 0);
        bool back = x >= 3 && x <= 8 && y >= 4 && y <= 11, front = x >= 7 && x <= 12 && y >= 5 && y <= 12;
        if (front) return x == 7 || x == 12 || y == 5 || y == 12 ? Argb(0, 0, 0) : Argb(255, 255, 255);
        if (back) return x == 3 || x == 8 || y == 4 || y == 11 ? Argb(0, 0, 0) : Argb(200, 40, 40);
        return Argb(0, 128, 0);
    });
}

} // namespace resgen
