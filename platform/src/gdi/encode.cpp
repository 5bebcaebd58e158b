// BMP and ICO encoding, the inverse of the decoders, for the resource packs made at build time.
#include "gdi/image.h"
#include "gdi/objects.h"

namespace plat {
namespace {

// Low byte first, as BMP and ICO require; higher bits of x are dropped. Put32 builds on it, so
// 0x11223344 is stored as 44 33 22 11.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// The positive height declares bottom-up rows, which is the order Rows writes. For icons the
// caller passes twice the image height.
void InfoHeader(std::vector<uint8_t>& v, int w, int h, int bpp, size_t image_bytes, int colours) {
    Put32(v, 40);
    Put32(v, uint32_t(w));
    Put32(v, uint32_t(h));
    Put16(v, 1);
    Put16(v, uint16_t(bpp));
    Put32(v, BI_RGB);
    Put32(v, uint32_t(image_bytes));
    Put32(v, 3780), Put32(v, 3780); // 96 dpi
    Put32(v, uint32_t(colours));
    Put32(v, 0);
}

// Bottom-up rows of the pixels at bpp (1: white is bit 1; 24; 32 with alpha).
void Rows(std::vector<uint8_t>& v, const Surface& s, int bpp) {
    // Rows are padded with zeros to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes
    // and are stored in 16.
    size_t stride = (size_t(s.width) * bpp + 31) / 32 * 4;
    for (int y = s.height - 1; y >= 0; --y) {
        std::vector<uint8_t> line(stride, 0);
        const uint32_t* row = s.Row(y);
        for (int x = 0; x < s.width; ++x) {
            uint32_t p = row[x];
            if (bpp == 1) {
                // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. Any colour
                // but black counts as white.
                if (p & 0xFFFFFF) line[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
                continue;
            }
            size_t o = size_t(x) * size_t(bpp / 8);
            line[o] = uint8_t(p), line[o + 1] = uint8_t(p >> 8), line[o + 2] = uint8_t(p >> 16);
            if (bpp == 32) line[o + 3] = uint8_t(p >> 24);
        }
        v.insert(v.end(), line.begin(), line.end());
    }
}

} // namespace

std::vector<uint8_t> EncodeBitmapBmp(HBITMAP bmp) {
    BitmapObject* b = FindBitmap(bmp);
    if (!b || b->surface.width <= 0 || b->surface.height <= 0) return {};
    const Surface& s = b->surface;
    bool alpha = false;
    // A single pixel that is not fully opaque is enough to choose 32 bits, since 24-bit rows would
    // lose its alpha.
    for (uint32_t p : s.pixels) alpha |= (p >> 24) != 0xFF;
    int bpp = b->mono ? 1 : alpha ? 32 : 24;
    int colours = b->mono ? 2 : 0;
    // Has to agree with the stride in Rows, because the sizes are written before the pixels. A 5 x
    // 2 bitmap at 24 bits has 32 image bytes at offset 54, 86 in total.
    size_t image = (size_t(s.width) * bpp + 31) / 32 * 4 * size_t(s.height);
    size_t offset = 14 + 40 + size_t(colours) * 4;
    std::vector<uint8_t> v;
    v.push_back('B'), v.push_back('M');
    Put32(v, uint32_t(offset + image));
    Put32(v, 0);
    Put32(v, uint32_t(offset));
    InfoHeader(v, s.width, s.height, bpp, image, colours);
    // Entry 0 is black and entry 1 white, matching the bits Rows sets.
    if (b->mono) Put32(v, 0), Put32(v, 0xFFFFFF);
    Rows(v, s, bpp);
    return v;
}

std::vector<uint8_t> EncodeIconIco(HICON icon) {
    IconObject* o = FindIcon(icon);
    if (!o || o->image.width <= 0 || o->image.height <= 0) return {};
    const MaskedImage& m = o->image;
    Surface px, mask;
    px.Resize(m.width, m.height);
    mask.Resize(m.width, m.height);
    for (size_t i = 0; i < m.pixels.size(); ++i) {
        // Transparent pixels become 0 with alpha 0 and the others keep or get a nonzero alpha, so
        // the colour image and the AND mask agree.
        bool clear = m.alpha ? (m.pixels[i] >> 24) == 0 : !m.mask.empty() && m.mask[i];
        px.pixels[i] = m.alpha ? m.pixels[i] : clear ? 0 : (m.pixels[i] | 0xFF000000u);
        mask.pixels[i] = clear ? 0xFFFFFFFFu : 0xFF000000u;
    }
    std::vector<uint8_t> dib;
    size_t xor_bytes = size_t(m.width) * 4 * size_t(m.height);
    size_t and_bytes = (size_t(m.width) + 31) / 32 * 4 * size_t(m.height);
    // An icon's DIB height counts the colour rows and the mask rows together, as DecodeDib expects
    // with icon set.
    InfoHeader(dib, m.width, m.height * 2, 32, xor_bytes + and_bytes, 0);
    Rows(dib, px, 32);
    Rows(dib, mask, 1);
    std::vector<uint8_t> v;
    Put16(v, 0), Put16(v, 1), Put16(v, 1);
    // The size fields are one byte each, and 0 stands for 256; LoadIconFromIcoBytes reads it back
    // that way.
    v.push_back(uint8_t(m.width >= 256 ? 0 : m.width));
    v.push_back(uint8_t(m.height >= 256 ? 0 : m.height));
    v.push_back(0), v.push_back(0);
    Put16(v, 1), Put16(v, 32);
    Put32(v, uint32_t(dib.size()));
    // The image starts after the 6-byte header and one 16-byte directory entry.
    Put32(v, 22);
    v.insert(v.end(), dib.begin(), dib.end());
    return v;
}

} // namespace plat
