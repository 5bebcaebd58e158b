// Internal: decoding device-independent bitmaps (BMP files, bitmap resources, icon entries) and PNG bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct DibImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // top-down 0xAARRGGBB
    bool black_and_white = false; // 1 bit per pixel with a black and a white palette entry
    bool has_alpha = false;       // 32 bits per pixel with alpha in use
    std::vector<uint8_t> mask;    // icon entries: 1 = transparent, one byte per pixel
};

// data/size: a DIB starting at its info header. pixel_offset: where the pixels start, counted from data
// (0: right after the colour table). icon: the height counts the image and its AND mask.
bool DecodeDib(const uint8_t* data, size_t size, size_t pixel_offset, bool icon, DibImage* out);
bool DecodePng(const uint8_t* data, size_t size, DibImage* out);

} // namespace plat
