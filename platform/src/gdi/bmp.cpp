// BMP and DIB decoding. Every read is checked against the input's size.
#include "gdi/dib.h"
#include "gdi/objects.h"

#include <cstring>

namespace plat {
namespace {

struct Reader {
    const uint8_t* p;
    size_t n;
    // Compares by subtraction, since off + len could wrap round and pass. The U readers below
    // don't check, so a range must pass Has first.
    bool Has(size_t off, size_t len) const { return off <= n && len <= n - off; }
    uint32_t U8(size_t o) const { return p[o]; }
    uint32_t U16(size_t o) const { return p[o] | (uint32_t(p[o + 1]) << 8); }
    uint32_t U32(size_t o) const { return U16(o) | (U16(o + 2) << 16); }
};

struct Header {
    uint32_t size = 0;
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = 0, colors_used = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    size_t palette_offset = 0, palette_entry = 4;
};

bool ReadHeader(const Reader& r, Header* h) {
    if (!r.Has(0, 4)) return false;
    h->size = r.U32(0);
    // The 12-byte header has 16-bit sizes and 3-byte palette entries; the longer ones have 32-bit
    // sizes and 4-byte entries.
    if (h->size == 12) {
        if (!r.Has(0, 12)) return false;
        h->width = r.U16(4);
        h->height = int16_t(r.U16(6));
        h->bpp = r.U16(10);
        h->palette_entry = 3;
    } else {
        if (h->size < 40 || !r.Has(0, h->size)) return false;
        h->width = int32_t(r.U32(4));
        h->height = int32_t(r.U32(8));
        h->bpp = r.U16(14);
        h->compression = r.U32(16);
        h->colors_used = r.U32(32);
    }
    h->palette_offset = h->size;
    if (h->compression == BI_BITFIELDS) {
        if (h->bpp != 16 && h->bpp != 32) return false;
        // From 52 bytes on, the header itself holds the masks, at 40. A shorter one has them right
        // behind it, which pushes the palette 12 bytes further on.
        size_t at = h->size >= 52 ? 40 : h->size;
        if (!r.Has(at, 12)) return false;
        for (int i = 0; i < 3; ++i) h->masks[i] = r.U32(at + size_t(i) * 4);
        if (h->size >= 56) h->masks[3] = r.U32(52);
        if (h->size < 52) h->palette_offset += 12;
    } else if (h->compression != BI_RGB) {
        return false; // run-length and embedded formats are not used here
    } else if (h->bpp == 16) {
        h->masks[0] = 0x7C00, h->masks[1] = 0x03E0, h->masks[2] = 0x001F;
    } else if (h->bpp == 32) {
        // The top byte is taken as alpha for now; DecodeDib drops it again if it is 0 in the whole
        // image.
        h->masks[0] = 0xFF0000, h->masks[1] = 0xFF00, h->masks[2] = 0xFF, h->masks[3] = 0xFF000000u;
    }
    switch (h->bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: return true;
    default: return false;
    }
}

// Scales the bits of v under mask to 0..255.
uint32_t Channel(uint32_t v, uint32_t mask) {
    // A zero mask has no set bit and would keep the loop below from ending. Example: mask 0x7C00
    // gives shift 10 and max 31, so a field value of 16 becomes 16 * 255 / 31 = 131.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    uint32_t max = mask >> shift;
    return ((v & mask) >> shift) * 255u / max;
}

uint32_t PixelAt(const Reader& r, size_t row, int x, const Header& h, const std::vector<uint32_t>& palette) {
    switch (h.bpp) {
    case 1:
    case 4:
    case 8: {
        size_t bit = size_t(x) * h.bpp;
        uint32_t byte = r.U8(row + bit / 8);
        // The leftmost pixel sits in the highest bits. With 4 bits and x = 3, bit is 12: byte 1,
        // shift 8 - 4 - 4 = 0, so the low half.
        uint32_t idx = (byte >> (8 - h.bpp - bit % 8)) & ((1u << h.bpp) - 1);
        return idx < palette.size() ? palette[idx] : 0xFF000000u;
    }
    case 24: {
        size_t o = row + size_t(x) * 3;
        return 0xFF000000u | (r.U8(o + 2) << 16) | (r.U8(o + 1) << 8) | r.U8(o);
    }
    default: {
        uint32_t v = h.bpp == 16 ? r.U16(row + size_t(x) * 2) : r.U32(row + size_t(x) * 4);
        uint32_t a = h.masks[3] ? Channel(v, h.masks[3]) : 255;
        return (a << 24) | (Channel(v, h.masks[0]) << 16) | (Channel(v, h.masks[1]) << 8) |
               Channel(v, h.masks[2]);
    }
    }
}

} // namespace

// Turns a DIB into 32-bit pixels, top row first. pixel_offset counts from the start of the info
// header, and 0 means that the pixels follow the palette. The size and range checks come before
// the first write to out, so a failure leaves it as it was.
bool DecodeDib(const uint8_t* data, size_t size, size_t pixel_offset, bool icon, DibImage* out) {
    Reader r{data, size};
    Header h;
    if (!data || !ReadHeader(r, &h)) return false;
    // Negated in 64 bits, where even the lowest 32-bit height has a positive counterpart.
    int64_t height = h.height < 0 ? -h.height : h.height;
    bool top_down = h.height < 0;
    // An icon's height counts the colour rows and the mask rows together: 64 stands for a 32-row
    // image.
    if (icon) height /= 2;
    if (h.width < 1 || height < 1 || h.width > kMaxBitmapSide || height > kMaxBitmapSide ||
        size_t(h.width) * size_t(height) > kMaxBitmapPixels)
        return false;
    std::vector<uint32_t> palette;
    if (h.bpp <= 8) {
        size_t count = h.colors_used ? h.colors_used : (1u << h.bpp);
        // No index exceeds 255, so further entries aren't read, but the pixel offset below still
        // skips the full colors_used.
        if (count > 256) count = 256;
        if (!r.Has(h.palette_offset, count * h.palette_entry)) return false;
        for (size_t i = 0; i < count; ++i) {
            size_t o = h.palette_offset + i * h.palette_entry;
            palette.push_back(0xFF000000u | (r.U8(o + 2) << 16) | (r.U8(o + 1) << 8) | r.U8(o));
        }
        if (!pixel_offset)
            pixel_offset = h.palette_offset + (h.colors_used ? h.colors_used : count) * h.palette_entry;
    } else if (!pixel_offset) {
        // Deeper images may carry a palette too; it is stepped over, not used.
        pixel_offset = h.palette_offset + size_t(h.colors_used) * 4;
    }
    int w = int(h.width), ht = int(height);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so stride is 16 and last_row
    // 15. The last row may lack its padding.
    size_t stride = (size_t(w) * h.bpp + 31) / 32 * 4;
    size_t last_row = (size_t(w) * h.bpp + 7) / 8;
    if (!r.Has(pixel_offset, stride * size_t(ht - 1) + last_row)) return false;
    out->width = w;
    out->height = ht;
    out->pixels.resize(size_t(w) * size_t(ht));
    // Other two-colour palettes don't count, as a monochrome bitmap would lose their colours.
    out->black_and_white = h.bpp == 1 && palette.size() == 2 &&
                           ((palette[0] == 0xFF000000u && palette[1] == 0xFFFFFFFFu) ||
                            (palette[0] == 0xFFFFFFFFu && palette[1] == 0xFF000000u));
    bool any_alpha = false;
    for (int y = 0; y < ht; ++y) {
        size_t row = pixel_offset + stride * size_t(top_down ? y : ht - 1 - y);
        uint32_t* dst = out->pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            dst[x] = PixelAt(r, row, x, h, palette);
            any_alpha |= (dst[x] >> 24) != 0;
        }
    }
    // A 32-bit image whose alpha bytes are all 0 has no alpha: it is opaque.
    out->has_alpha = h.masks[3] && any_alpha;
    if (h.masks[3] && !any_alpha)
        for (uint32_t& px : out->pixels) px |= 0xFF000000u;
    out->mask.clear();
    if (icon) {
        // The mask stays 0 throughout if the data ends before the mask rows do; the image still
        // decodes.
        out->mask.assign(size_t(w) * size_t(ht), 0);
        size_t mstride = (size_t(w) + 31) / 32 * 4;
        size_t mask_at = pixel_offset + stride * size_t(ht);
        if (r.Has(mask_at, mstride * size_t(ht))) {
            for (int y = 0; y < ht; ++y) {
                size_t row = mask_at + mstride * size_t(top_down ? y : ht - 1 - y);
                for (int x = 0; x < w; ++x)
                    out->mask[size_t(y) * size_t(w) + size_t(x)] =
                        (r.U8(row + size_t(x) / 8) >> (7 - x % 8)) & 1;
            }
        }
    }
    return true;
}

HBITMAP LoadBitmapFromBmpBytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p) return nullptr;
    DibImage img;
    bool ok;
    if (size >= 14 && p[0] == 'B' && p[1] == 'M') {
        Reader r{p, size};
        // The file header's offset counts from the start of the file, but DecodeDib gets the data
        // behind those 14 bytes, hence off - 14. An offset of exactly 14 becomes 0 and is worked
        // out from the header instead.
        size_t off = r.U32(10);
        if (off < 14) return nullptr;
        ok = DecodeDib(p + 14, size - 14, off - 14, false, &img);
    } else {
        ok = DecodeDib(p, size, 0, false, &img);
    }
    if (!ok) return nullptr;
    HBITMAP h = NewBitmap(img.width, img.height, img.black_and_white);
    BitmapObject* b = FindBitmap(h);
    if (!b) return nullptr;
    // The decoded vector replaces the new bitmap's pixels; it fits because both were sized from
    // the same width and height.
    b->surface.pixels = std::move(img.pixels);
    return h;
}

bool CopyBitmapPixels(HBITMAP bmp, Surface* out) {
    BitmapObject* b = FindBitmap(bmp);
    if (!b || !out) return false;
    *out = b->surface;
    return true;
}

} // namespace plat
