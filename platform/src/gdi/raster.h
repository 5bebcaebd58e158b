// Internal: raster operations on rows of pixels, and brushes resolved for filling.
#pragma once

#include "gdi/dc.h"

#include <vector>

namespace plat {

// The truth-table byte of a ternary raster operation (bits 16..23 of the ROP code).
inline uint8_t RopCode(DWORD rop) {
    return uint8_t(rop >> 16);
}
inline bool RopUsesSource(uint8_t c) {
    return (((c >> 2) ^ c) & 0x33) != 0;
}
inline bool RopUsesPattern(uint8_t c) {
    return (((c >> 4) ^ c) & 0x0F) != 0;
}

// d[0..n) = v.
void FillPixels(uint32_t* d, uint32_t v, int n);
// d[i] = rop(p, s[i], d[i]). s may be null when the code ignores the source; p is a row of n pixels or,
// with p_const, one pixel for the whole row. Results are opaque, except a plain source copy, which keeps
// the source's alpha.
void RopRow(uint8_t code, uint32_t* d, const uint32_t* s, const uint32_t* p, bool p_const, int n);

// A brush ready to fill on one canvas: a solid pixel or a pattern aligned to the brush origin.
struct Paint {
    bool none = true;
    bool solid = true;
    uint32_t color = 0;
    // The pattern's pixels: the brush's own (which outlives the paint) or, recoloured, `recoloured`.
    const uint32_t* pattern = nullptr;
    std::vector<uint32_t> recoloured;
    int pw = 0, ph = 0;
    int ox = 0, oy = 0;       // surface position of the pattern's (0, 0)
    uint32_t opaque_bits = 0; // bits every pattern pixel has set

    // n pixels of row y from x: a pointer into buf (n pixels) or, when solid, to color.
    const uint32_t* Row(int x, int y, int n, std::vector<uint32_t>& buf) const;
    // Writes n pixels of row y from x to out, with the bits of `set` set.
    void CopyRow(int x, int y, int n, uint32_t* out, uint32_t set) const;
    const uint32_t* Pixels() const { return recoloured.empty() ? pattern : recoloured.data(); }
};

// Brush handles may also be a system colour index + 1. False for a stale handle.
bool ResolveBrush(DcObject* d, HGDIOBJ brush, const Canvas& c, Paint* out);
Paint SolidPaint(uint32_t px, const Canvas& c);

// Fills the surface rectangle r (clipped) with the paint through rop code.
void FillRop(const Canvas& c, const RECT& r, const Paint& p, uint8_t code);
inline void FillPaint(const Canvas& c, const RECT& r, const Paint& p) {
    FillRop(c, r, p, 0xF0);
}
// a + b kept within +-2^29, so coordinates and their differences from callers never overflow on their way to
// the surface.
inline int ClampAdd(int64_t a, int64_t b) {
    constexpr int64_t kLimit = int64_t(1) << 29;
    int64_t v = a + b;
    return int(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}
// Logical rectangle -> surface rectangle.
inline RECT ToSurface(const Canvas& c, const RECT& r) {
    return RECT{ClampAdd(r.left, c.dx), ClampAdd(r.top, c.dy), ClampAdd(r.right, c.dx),
                ClampAdd(r.bottom, c.dy)};
}

} // namespace plat
