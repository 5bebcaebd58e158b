// BitBlt, StretchBlt, TransparentBlt and PatBlt: nearest-neighbour sampling, row at a time, clipped to the
// destination's clip and to the source surface.
#include "gdi/raster.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

struct Source {
    const Surface* s = nullptr;
    int ox = 0, oy = 0; // surface = logical + offset
    bool mono = false;
    COLORREF bk = 0xFFFFFF;
    Surface copy; // when source and destination share pixels
};

bool ResolveSource(HDC h, Source* out) {
    DcObject* d = FindDc(h);
    if (!d) return false;
    bool mono = false;
    Surface* s = d->Source(&mono);
    if (!s) return false;
    out->s = s;
    out->mono = mono;
    out->bk = d->st.bk;
    int dev_x = d->memory ? 0 : d->origin.x, dev_y = d->memory ? 0 : d->origin.y;
    out->ox = dev_x + d->st.viewport.x - d->st.window.x;
    out->oy = dev_y + d->st.viewport.y - d->st.window.y;
    return true;
}

// How a source pixel is turned into a destination pixel before the raster operation.
enum class Convert { None, MonoToColor, ColorToMono };

struct Job {
    const Canvas* dst;
    RECT rect; // destination, surface pixels
    const Source* src;
    int sx, sy, sw, sh; // source rectangle, source surface pixels
    Convert conv = Convert::None;
    uint32_t fg = 0, bg = 0, src_bk = 0;
    bool keyed = false;
    uint32_t key = 0;
    uint8_t code = 0xCC;
    const Paint* paint = nullptr;
};

inline uint32_t ConvertPixel(const Job& j, uint32_t v) {
    switch (j.conv) {
    case Convert::MonoToColor: return (v & 0xFFFFFF) ? j.bg : j.fg;
    case Convert::ColorToMono: return (v & 0xFFFFFF) == j.src_bk ? kWhite : kBlack;
    default: return v;
    }
}

// Source index of destination indexes [begin, end) of n (sampling pixel centres) into map, and the run
// [*first, *last) of them (counted from begin) whose source lies inside [0, limit).
void MapAxis(int n, int begin, int end, int s0, int sn, int limit, std::vector<int>& map, int* first,
             int* last) {
    map.resize(size_t(end - begin));
    // v(i) = s0 + floor((2i + 1) * sn / 2n), stepped without dividing.
    int64_t den = 2 * int64_t(n), step = 2 * int64_t(sn);
    int64_t num = (2 * int64_t(begin) + 1) * sn;
    int64_t q = num / den, r = num % den, dq = step / den, dr = step % den;
    for (int i = begin; i < end; ++i) {
        int64_t v = s0 + q;
        map[size_t(i - begin)] = v < 0 ? -1 : v >= limit ? limit : int(v);
        q += dq;
        r += dr;
        if (r >= den) r -= den, ++q;
    }
    // The mapping grows with i, so the inside indexes are one run.
    int lo = 0, hi = end - begin;
    while (lo < hi && map[size_t(lo)] < 0) ++lo;
    while (hi > lo && map[size_t(hi - 1)] >= limit) --hi;
    *first = lo;
    *last = hi;
}

// d[i] = s[i] (opaque) wherever s[i] is not the key colour; four pixels at a time where SSE2 is there.
void KeyedCopy(uint32_t* d, const uint32_t* s, int n, uint32_t key) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF), k = _mm_set1_epi32(int(key)),
                  opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(v, rgb), k);
        __m128i out =
            _mm_or_si128(_mm_and_si128(is_key, old), _mm_andnot_si128(is_key, _mm_or_si128(v, opaque)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        if ((s[i] & 0xFFFFFFu) != key) d[i] = s[i] | 0xFF000000u;
}

void RunRow(const Job& j, uint32_t* d, const uint32_t* srow, const int* xmap, int n, int x, int y,
            std::vector<uint32_t>& tmp, std::vector<uint32_t>& pbuf) {
    bool identity = j.sw == j.rect.right - j.rect.left;
    if (j.conv == Convert::None) {
        if (j.keyed) {
            uint32_t key = j.key;
            if (identity) {
                KeyedCopy(d, srow + xmap[0], n, key);
            } else {
                for (int i = 0; i < n; ++i) {
                    uint32_t v = srow[xmap[i]];
                    if ((v & 0xFFFFFFu) != key) d[i] = v | 0xFF000000u;
                }
            }
            return;
        }
        if (j.code == 0xCC) {
            if (identity)
                std::memcpy(d, srow + xmap[0], size_t(n) * 4);
            else
                for (int i = 0; i < n; ++i) d[i] = srow[xmap[i]];
            return;
        }
    }
    if (tmp.size() < size_t(n)) tmp.resize(size_t(n));
    uint32_t* t = tmp.data();
    if (j.conv == Convert::None) {
        for (int i = 0; i < n; ++i) t[i] = srow[xmap[i]];
    } else {
        for (int i = 0; i < n; ++i) t[i] = ConvertPixel(j, srow[xmap[i]]);
    }
    if (j.keyed) {
        for (int i = 0; i < n; ++i)
            if ((t[i] & 0xFFFFFFu) != j.key) d[i] = t[i] | 0xFF000000u;
        return;
    }
    const uint32_t* prow = nullptr;
    bool pconst = true;
    if (j.paint && !j.paint->none) {
        prow = j.paint->Row(x, y, n, pbuf);
        pconst = j.paint->solid;
    }
    RopRow(j.code, d, t, prow, pconst, n);
}

// A plain copy at the same size: rows copied as they stand, inside the source's bounds.
bool CopyUnscaled(const Job& j) {
    int w = j.rect.right - j.rect.left, h = j.rect.bottom - j.rect.top;
    if (j.sw != w || j.sh != h || j.keyed || j.conv != Convert::None || j.code != 0xCC) return false;
    const Surface& src = *j.src->s;
    const int dx = j.sx - j.rect.left, dy = j.sy - j.rect.top;
    RECT from{-dx, -dy, src.width - dx, src.height - dy}, inside{};
    if (!Meet(&inside, j.rect, from)) return true;
    ForEachClipped(*j.dst, inside, [&](const RECT& k) {
        const size_t bytes = size_t(k.right - k.left) * 4;
        for (int y = k.top; y < k.bottom; ++y)
            std::memmove(j.dst->surface->Row(y) + k.left, src.Row(y + dy) + k.left + dx, bytes);
    });
    return true;
}

void Run(const Job& j) {
    if (CopyUnscaled(j)) return;
    int w = j.rect.right - j.rect.left, h = j.rect.bottom - j.rect.top;
    RECT vis;
    if (!Meet(&vis, j.rect, j.dst->clip_box)) return;
    // Only the visible part of the destination is mapped, however large the blit.
    int cb = vis.left - j.rect.left, rb = vis.top - j.rect.top;
    std::vector<int> xmap, ymap;
    int x0, x1, y0, y1;
    MapAxis(w, cb, vis.right - j.rect.left, j.sx, j.sw, j.src->s->width, xmap, &x0, &x1);
    MapAxis(h, rb, vis.bottom - j.rect.top, j.sy, j.sh, j.src->s->height, ymap, &y0, &y1);
    if (x0 >= x1 || y0 >= y1) return;
    RECT inside{vis.left + x0, vis.top + y0, vis.left + x1, vis.top + y1};
    std::vector<uint32_t> tmp, pbuf;
    ForEachClipped(*j.dst, inside, [&](const RECT& k) {
        int n = k.right - k.left;
        const int* xm = xmap.data() + (k.left - vis.left);
        // A plain copy repeats the row above when both come from the same source row (enlarging).
        bool pure = !j.keyed && j.code == 0xCC && j.conv == Convert::None;
        for (int y = k.top; y < k.bottom; ++y) {
            int sy = ymap[size_t(y - vis.top)];
            uint32_t* drow = j.dst->surface->Row(y) + k.left;
            if (pure && y > k.top && sy == ymap[size_t(y - 1 - vis.top)]) {
                std::memcpy(drow, j.dst->surface->Row(y - 1) + k.left, size_t(n) * 4);
                continue;
            }
            RunRow(j, drow, j.src->s->Row(sy), xm, n, k.left, y, tmp, pbuf);
        }
    });
}

// Sets up and runs one blit from logical coordinates. The source rectangle is sw x sh.
BOOL Blit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop, bool keyed,
          UINT key) {
    DcObject* d = FindDc(dst);
    if (!d) return FALSE;
    uint8_t code = RopCode(rop);
    Canvas c;
    bool drawable = d->Prepare(&c);
    Source s;
    bool need_src = keyed || RopUsesSource(code);
    if (need_src && !ResolveSource(src, &s)) return FALSE;
    if (w <= 0 || h <= 0 || (need_src && (sw <= 0 || sh <= 0)) || !drawable) return TRUE;
    RECT r = ToSurface(c, RECT{x, y, ClampAdd(x, w), ClampAdd(y, h)});
    Paint paint;
    if (RopUsesPattern(code) && !keyed && !ResolveBrush(d, d->st.brush, c, &paint)) paint = Paint();
    if (!need_src) {
        FillRop(c, r, paint, code);
        QuantizeMono(c, r);
        return TRUE;
    }
    if (s.s == c.surface) {
        s.copy = *s.s;
        s.s = &s.copy;
    }
    Job j{&c, r, &s, ClampAdd(sx, s.ox), ClampAdd(sy, s.oy), sw, sh};
    j.keyed = keyed;
    j.key = key & 0xFFFFFF;
    j.code = code;
    j.paint = &paint;
    j.src_bk = s.bk & 0xFFFFFF;
    j.fg = ToPixel(d->st.text);
    j.bg = ToPixel(d->st.bk);
    if (s.mono && !c.mono) j.conv = Convert::MonoToColor;
    if (!s.mono && c.mono) j.conv = Convert::ColorToMono;
    Run(j);
    QuantizeMono(c, r);
    return TRUE;
}

} // namespace
} // namespace plat

using namespace plat;

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    return Blit(dst, x, y, w, h, src, sx, sy, w, h, rop, false, 0);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    return Blit(dst, x, y, w, h, src, sx, sy, sw, sh, rop, false, 0);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
    return Blit(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY, true, key);
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    if (RopUsesSource(RopCode(rop))) return FALSE;
    return Blit(dc, x, y, w, h, nullptr, 0, 0, 0, 0, rop, false, 0);
}
