/*
 * Applies raster operations to rows of 32-bit pixels and fills clipped rectangles with solid or
 * pattern paint. ResolveBrush turns a brush handle into a Paint for one canvas; FillRop walks the
 * clipped parts of the rectangle and passes each row to RopRow, except that a plain pattern copy
 * is written straight to the surface by Paint::CopyRow. A Paint may point into its brush's own
 * pixels, so it must not be kept beyond the brush.
 */
#include "gdi/raster.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Any truth table, one minterm at a time.
inline uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    // Bit i of code is the result where the pattern, source and destination bits spell i, pattern
    // highest. 0xCC has bits 2, 3, 6 and 7 set, just the rows where the source bit is 1, so it
    // yields the source.
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

template <class F> void Loop(uint32_t* d, const uint32_t* s, const uint32_t* p, bool p_const, int n, F f) {
    static const uint32_t kZero = 0;
    if (!s) s = &kZero;
    bool s_const = s == &kZero;
    for (int i = 0; i < n; ++i) {
        uint32_t pv = p_const ? p[0] : p[i];
        uint32_t sv = s_const ? 0 : s[i];
        // The operation also runs on the alpha byte, so alpha is set afterwards: code 0x00 stores
        // 0xFF000000, opaque black.
        d[i] = f(pv, sv, d[i]) | kOpaque;
    }
}

} // namespace

void FillPixels(uint32_t* d, uint32_t v, int n) {
    if (n >= 64) {
        // The C library's wide fill picks the widest stores the processor has.
        static_assert(sizeof(wchar_t) == sizeof(uint32_t));
        std::wmemset(reinterpret_cast<wchar_t*>(d), static_cast<wchar_t>(v), size_t(n));
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i x = _mm_set1_epi32(int(v));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), x);
#endif
    // Finishes what the four-pixel stores leave over, 2 of 10 pixels, or the whole row without
    // SSE2.
    for (; i < n; ++i) d[i] = v;
}

void RopRow(uint8_t code, uint32_t* d, const uint32_t* s, const uint32_t* p, bool p_const, int n) {
    if (n <= 0) return;
    static const uint32_t kBlackPx = 0;
    if (!p) p = &kBlackPx, p_const = true;
    switch (code) {
    case 0xCC:
        // memcpy requires that the two rows do not overlap. Without a source the destination stays
        // as it was.
        if (s) std::memcpy(d, s, size_t(n) * 4);
        return;
    case 0xF0:
        if (p_const) {
            FillPixels(d, p[0] | kOpaque, n);
        } else {
            for (int i = 0; i < n; ++i) d[i] = p[i] | kOpaque;
        }
        return;
    // The result is the destination itself, so nothing is written and its alpha is not touched
    // either.
    case 0xAA: return;
    // Codes that ignore the pattern pass p_const as true, so only p[0] is read whatever p holds.
    case 0x00: Loop(d, nullptr, p, true, n, [](uint32_t, uint32_t, uint32_t) { return 0u; }); return;
    case 0xFF: Loop(d, nullptr, p, true, n, [](uint32_t, uint32_t, uint32_t) { return ~0u; }); return;
    case 0x55: Loop(d, nullptr, p, true, n, [](uint32_t, uint32_t, uint32_t dv) { return ~dv; }); return;
    case 0x5A:
        Loop(d, nullptr, p, p_const, n, [](uint32_t pv, uint32_t, uint32_t dv) { return pv ^ dv; });
        return;
    case 0xEE: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t dv) { return sv | dv; }); return;
    case 0x88: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t dv) { return sv & dv; }); return;
    case 0x66: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t dv) { return sv ^ dv; }); return;
    case 0x44: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t dv) { return sv & ~dv; }); return;
    case 0x33: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t) { return ~sv; }); return;
    case 0x11: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t dv) { return ~(sv | dv); }); return;
    case 0xBB: Loop(d, s, p, true, n, [](uint32_t, uint32_t sv, uint32_t dv) { return ~sv | dv; }); return;
    case 0xC0: Loop(d, s, p, p_const, n, [](uint32_t pv, uint32_t sv, uint32_t) { return pv & sv; }); return;
    default:
        Loop(d, s, p, p_const, n,
             [code](uint32_t pv, uint32_t sv, uint32_t dv) { return Rop3(code, pv, sv, dv); });
    }
}

const uint32_t* Paint::Row(int x, int y, int n, std::vector<uint32_t>& buf) const {
    // This is one pixel, not n, so the caller must pass solid on as p_const.
    if (solid) return &color;
    if (buf.size() < size_t(n)) buf.resize(size_t(n));
    CopyRow(x, y, n, buf.data(), 0);
    return buf.data();
}

void Paint::CopyRow(int x, int y, int n, uint32_t* out, uint32_t set) const {
    // The remainder takes the sign of the dividend, so positions before the origin need the
    // correction: -3 with a height of 8 gives -3, then row 5.
    int py = (y - oy) % ph;
    if (py < 0) py += ph;
    const uint32_t* prow = Pixels() + size_t(py) * size_t(pw);
    int px = (x - ox) % pw;
    if (px < 0) px += pw;
    // Runs of the pattern's row, each up to its right edge: copied whole when the bits are set already.
    const bool copy = (set & ~opaque_bits) == 0;
    // With pw = 8, px = 5 and n = 20 the runs are 3, 8, 8 and 1.
    while (n > 0) {
        const int run = std::min(n, pw - px);
        if (copy)
            std::memcpy(out, prow + px, size_t(run) * 4);
        else
            for (int i = 0; i < run; ++i) out[i] = prow[px + i] | set;
        out += run;
        n -= run;
        px = 0;
    }
}

Paint SolidPaint(uint32_t px, const Canvas& c) {
    Paint p;
    p.none = false;
    // On a monochrome canvas the colour becomes black or white here: grey 128 sums to 384 and
    // turns white, grey 127 turns black.
    p.color = c.mono ? ToMono(px) : px;
    return p;
}

bool ResolveBrush(DcObject* d, HGDIOBJ brush, const Canvas& c, Paint* out) {
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // Tested before the handle lookup: value 6 means system colour 5.
    if (v >= 1 && v <= 31) {
        *out = SolidPaint(ToPixel(GetSysColor(int(v - 1))), c);
        return true;
    }
    BrushObject* b = FindBrush(brush);
    if (!b) return false;
    *out = Paint();
    // Succeeds with none still set, which FillRop takes as nothing to paint.
    if (b->style == BS_NULL) return true;
    if (b->style != BS_PATTERN) {
        *out = SolidPaint(ToPixel(b->color), c);
        return true;
    }
    out->none = false;
    out->solid = false;
    out->pw = b->pattern.width;
    out->ph = b->pattern.height;
    out->ox = c.dev_x + d->st.brush_org.x;
    out->oy = c.dev_y + d->st.brush_org.y;
    out->pattern = b->pattern.pixels.data();
    out->opaque_bits = b->pattern_opaque ? kOpaque : 0;
    // A colour pattern on a colour canvas is used in place, without a copy.
    if (!b->mono_pattern && !c.mono) return true;
    out->opaque_bits = kOpaque; // recoloured pixels are opaque
    // Recolouring works on a copy, since the text and background colours belong to this DC and the
    // brush may be used with others.
    out->recoloured = b->pattern.pixels;
    uint32_t fg = ToPixel(d->st.text), bg = ToPixel(d->st.bk);
    for (uint32_t& px : out->recoloured) {
        // Black pattern pixels take the text colour and the others the background colour.
        if (b->mono_pattern) px = (px & 0xFFFFFF) ? bg : fg;
        if (c.mono) px = ToMono(px);
    }
    return true;
}

void FillRop(const Canvas& c, const RECT& r, const Paint& p, uint8_t code) {
    // A null brush stops only codes that read the pattern; 0x55, which inverts the destination,
    // still runs.
    if (p.none && RopUsesPattern(code)) return;
    std::vector<uint32_t> buf;
    ForEachClipped(c, r, [&](const RECT& k) {
        int n = k.right - k.left;
        if (code == 0xF0 && !p.solid) {
            for (int y = k.top; y < k.bottom; ++y)
                p.CopyRow(k.left, y, n, c.surface->Row(y) + k.left, kOpaque);
            return;
        }
        for (int y = k.top; y < k.bottom; ++y) {
            const uint32_t* prow = p.none ? nullptr : p.Row(k.left, y, n, buf);
            RopRow(code, c.surface->Row(y) + k.left, nullptr, prow, p.solid, n);
        }
    });
}

} // namespace plat
