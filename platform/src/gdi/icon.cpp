// Icons: creation from bitmaps and from .ico bytes, drawing through the mask.
#include "gdi/dib.h"
#include "gdi/image.h"
#include "gdi/raster.h"

#include <algorithm>
#include <cstdlib>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

// Icons sit among the other GDI objects, as AddIcon puts them there, so the handle is cast and
// looked up with the icon kind. Callers test the result for null before touching the object.
IconObject* FindIcon(HICON h) {
    return FindGdi<IconObject>(reinterpret_cast<HGDIOBJ>(h), kObjIcon);
}

HICON AddIcon(MaskedImage img) {
    auto o = std::make_unique<IconObject>();
    o->image = std::move(img);
    return reinterpret_cast<HICON>(AddGdiObject(std::move(o)));
}

namespace {

// Blends s over d by the alpha of s, with colour that is not premultiplied; a partial blend comes
// out opaque. Red and blue share one multiplication: the weights total 256, so neither product
// spills into its neighbour.
inline uint32_t BlendAlpha(uint32_t d, uint32_t s) {
    unsigned a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    // Stretches 128..254 by one so that the weights can be taken out of 256. Alpha 128 becomes
    // 129, and white over black gives 255 * 129 >> 8 = 128.
    a += a >> 7;
    uint32_t rb = ((((s & 0xFF00FFu) * a) + ((d & 0xFF00FFu) * (256 - a))) >> 8) & 0xFF00FFu;
    uint32_t g = ((((s & 0xFF00u) * a) + ((d & 0xFF00u) * (256 - a))) >> 8) & 0xFF00u;
    return 0xFF000000u | rb | g;
}

// How the pixels of an image combine with the destination: one case per way, chosen once per drawing.
enum class Way { kBlend, kOpaque, kMask, kBlendOnFill, kMaskedXor, kMaskedXorOnFill };

// The way is a template argument, so the switch is settled at compile time and costs nothing per
// pixel. The two OnFill ways ignore d and take fill as the background.
template <Way way> inline uint32_t Compose(uint32_t d, uint32_t s, bool masked, uint32_t fill) {
    switch (way) {
    case Way::kBlend: return BlendAlpha(d, s);
    case Way::kOpaque: return s | 0xFF000000u;
    case Way::kMask: return masked ? d : 0xFF000000u;
    case Way::kBlendOnFill: return BlendAlpha(fill, s);
    // A masked pixel XORs the destination with the image (black image pixels leave it alone).
    case Way::kMaskedXor: return masked ? (d ^ (s & 0xFFFFFFu)) | 0xFF000000u : s | 0xFF000000u;
    case Way::kMaskedXorOnFill: return masked ? (fill ^ (s & 0xFFFFFFu)) | 0xFF000000u : s | 0xFF000000u;
    }
    return d;
}

// In the normal mode alpha wins over the mask. An OnFill way is returned only when fill is not
// null, which lets DrawMasked pass 0 in its place otherwise.
Way WayOf(const MaskedImage& img, MaskMode mode, const uint32_t* fill, bool has_mask) {
    switch (mode) {
    case MaskMode::Image: return img.alpha ? Way::kBlend : Way::kOpaque;
    case MaskMode::Mask: return Way::kMask;
    default:
        if (img.alpha) return fill ? Way::kBlendOnFill : Way::kBlend;
        if (!has_mask) return Way::kOpaque;
        return fill ? Way::kMaskedXorOnFill : Way::kMaskedXor;
    }
}

// BlendAlpha over n pixels of an image row drawn at its own size, four at a time, channel by channel in 16
// bits as it blends (so the same to the bit); returns how many pixels of n it did.
int BlendAlpha4(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256),
                  opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Each pixel's alpha in all four of its 16-bit channels, made 0..256.
        __m128i a = _mm_srli_epi32(sv, 24);
        // Copies the alpha from the low 16 bits of each pixel into the high 16; the unpacking
        // below then doubles that to all four channels.
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        // Here 255 becomes 256, so an opaque pixel comes out as s * 256 >> 8 = s, matching the
        // early return in BlendAlpha.
        a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
        const __m128i a_lo = _mm_unpacklo_epi32(a, a), a_hi = _mm_unpackhi_epi32(a, a);
        // The largest sum is 255 * 256 = 65280, which still fits an unsigned 16-bit lane, so the
        // low half of each product is enough and the shift must be the logical one.
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), a_lo),
                          _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(k256, a_lo))),
            8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), a_hi),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(k256, a_hi))),
            8);
        const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
        // A fully transparent pixel leaves the destination as it is, alpha and all.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, opaque), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, blended)));
    }
#endif
    // A multiple of four, or 0 where SSE2 is not compiled in; the caller has to do the remaining
    // pixels itself.
    return i;
}

// One clipped rectangle k of the drawing; xs maps destination columns from `left` to source columns.
template <Way way>
void ComposeRect(const Canvas& c, const RECT& k, const RECT& r, const MaskedImage& img, const int* xs,
                 int left, uint32_t fill) {
    // The height of the whole drawing, not of k: scaling must not depend on how clipping cuts the
    // drawing up.
    const int64_t h = int64_t(r.bottom) - r.top;
    const bool has_mask = !img.mask.empty();
    for (int y = k.top; y < k.bottom; ++y) {
        // Nearest row, rounded down. With r.top 10, a height of 64 and an image 32 high, y = 41
        // gives 31 * 32 / 64 = 15.
        const int sy = int((y - r.top) * int64_t(img.height) / h);
        const uint32_t* srow = img.pixels.data() + size_t(sy) * size_t(img.width);
        const uint8_t* mrow = has_mask ? img.mask.data() + size_t(sy) * size_t(img.width) : nullptr;
        uint32_t* drow = c.surface->Row(y);
        int x = k.left;
        // Equal widths mean that source columns run one by one, as BlendAlpha4 needs; a stretched
        // row goes through xs pixel by pixel.
        if (way == Way::kBlend && img.width == r.right - r.left)
            x += BlendAlpha4(drow + x, srow + xs[x - left], k.right - k.left);
        for (; x < k.right; ++x) {
            const int sx = xs[x - left];
            drow[x] = Compose<way>(drow[x], srow[sx], mrow && mrow[sx], fill);
        }
    }
}

} // namespace

// Stretches the image over r and draws what falls inside the clip. An empty rectangle or image is
// turned away first, which also keeps the divisions by w and h from dividing by zero.
void DrawMasked(const Canvas& c, const RECT& r, const MaskedImage& img, MaskMode mode, const uint32_t* fill) {
    int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    RECT vis;
    if (w <= 0 || h <= 0 || img.width <= 0 || img.height <= 0 || !Meet(&vis, r, c.clip_box)) return;
    // Source columns for the visible destination columns only.
    std::vector<int> xs;
    xs.resize(size_t(vis.right - vis.left));
    // Counted from r.left, not from the visible edge, so a partly hidden image keeps its scale.
    // With r.left -4, w 16 and an image 32 wide, x = 0 reads column 4 * 32 / 16 = 8.
    for (int x = vis.left; x < vis.right; ++x)
        xs[size_t(x - vis.left)] = int((x - r.left) * int64_t(img.width) / w);
    const Way way = WayOf(img, mode, fill, !img.mask.empty());
    const uint32_t f = fill ? *fill : 0;
    ForEachClipped(c, vis, [&](const RECT& k) {
        switch (way) {
        case Way::kBlend: return ComposeRect<Way::kBlend>(c, k, r, img, xs.data(), vis.left, f);
        case Way::kOpaque: return ComposeRect<Way::kOpaque>(c, k, r, img, xs.data(), vis.left, f);
        case Way::kMask: return ComposeRect<Way::kMask>(c, k, r, img, xs.data(), vis.left, f);
        case Way::kBlendOnFill: return ComposeRect<Way::kBlendOnFill>(c, k, r, img, xs.data(), vis.left, f);
        case Way::kMaskedXor: return ComposeRect<Way::kMaskedXor>(c, k, r, img, xs.data(), vis.left, f);
        case Way::kMaskedXorOnFill:
            return ComposeRect<Way::kMaskedXorOnFill>(c, k, r, img, xs.data(), vis.left, f);
        }
    });
    QuantizeMono(c, vis);
}

namespace {

// Moves the pixels and mask out of d, which is not to be used for them afterwards. An image with
// alpha keeps no mask, so its transparency has one source.
MaskedImage FromDib(DibImage& d) {
    MaskedImage m;
    m.width = d.width;
    m.height = d.height;
    m.pixels = std::move(d.pixels);
    m.mask = std::move(d.mask);
    m.alpha = d.has_alpha;
    if (m.alpha) m.mask.clear();
    return m;
}

// Little-endian reads at a byte offset: 0x34, 0x12 gives 0x1234. Nothing is checked here, so the
// caller must first know that the bytes lie within the data.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint32_t U16(size_t o) const { return p[o] | (uint32_t(p[o + 1]) << 8); }
    uint32_t U32(size_t o) const { return U16(o) | (U16(o + 2) << 16); }
};

} // namespace

// Picks one directory entry by size and depth, then decodes that one alone; if it fails to decode,
// the result is null and no other entry is tried.
HICON LoadIconFromIcoBytes(const void* data, size_t size, int cx, int cy) {
    const auto* p = static_cast<const uint8_t*>(data);
    if (!p || size < 6) return nullptr;
    Reader r{p, size};
    uint32_t type = r.U16(2), count = r.U16(4);
    // The directory is a 6-byte header and 16 bytes per entry. Checking its full length here is
    // what allows the loop to read entries unchecked.
    if (r.U16(0) != 0 || (type != 1 && type != 2) || count == 0 || 6 + size_t(count) * 16 > size)
        return nullptr;
    int best = -1;
    long best_score = 0;
    for (uint32_t i = 0; i < count; ++i) {
        size_t e = 6 + size_t(i) * 16;
        // Dimensions are single bytes, in which 0 stands for 256.
        int w = p[e] ? p[e] : 256, h = p[e + 1] ? p[e + 1] : 256, bpp = int(r.U16(e + 6));
        // Size outweighs depth by the factor of 1000. Asked for 32 x 32, an entry of that size at
        // 32 bits scores 32, while 48 x 48 scores -(16 + 16) * 1000 + 32 = -31968. With no size
        // asked for, the largest area wins. Equal scores keep the earlier entry.
        long score = (cx || cy) ? -(std::labs(long(w) - cx) + std::labs(long(h) - cy)) * 1000 + bpp
                                : long(w) * h * 1000 + bpp;
        if (best < 0 || score > best_score) best = int(i), best_score = score;
    }
    size_t e = 6 + size_t(best) * 16;
    size_t bytes = r.U32(e + 8), offset = r.U32(e + 12);
    // Written as a subtraction, after offset is known to be within size, so that no sum of the two
    // can wrap around.
    if (offset > size || bytes > size - offset) return nullptr;
    const uint8_t* img = p + offset;
    DibImage dib;
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    bool png = bytes >= 8 && std::equal(kPng, kPng + 8, img);
    if (!(png ? DecodePng(img, bytes, &dib) : DecodeDib(img, bytes, 0, true, &dib))) return nullptr;
    return AddIcon(FromDib(dib));
}

} // namespace plat

using namespace plat;

// Builds an icon from copies of the bitmaps' pixels; the bitmaps themselves are neither kept nor
// deleted. Either one alone is enough.
HICON CreateIconIndirect(const ICONINFO* info) {
    if (!info) return nullptr;
    BitmapObject* color = FindBitmap(info->hbmColor);
    BitmapObject* mask = FindBitmap(info->hbmMask);
    if (!mask && !color) return nullptr;
    MaskedImage m;
    // Without a colour bitmap the mask is twice as high: the AND mask above, the image below.
    int h = color ? color->surface.height : mask->surface.height / 2;
    const Surface& px = color ? color->surface : mask->surface;
    // For a mask bitmap of 32 x 64 alone, h is 32 and the image is read from rows 32 to 63.
    int w = px.width, y0 = color ? 0 : h;
    m.width = w;
    m.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.pixels.push_back(px.At(x, y + y0));
    if (mask) {
        // Starts at 0, so where the mask bitmap is smaller than the image the rest counts as
        // unmasked.
        m.mask.resize(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h && y < mask->surface.height; ++y)
            for (int x = 0; x < w && x < mask->surface.width; ++x)
                m.mask[size_t(y) * size_t(w) + size_t(x)] = (mask->surface.At(x, y) & 0xFFFFFF) != 0;
    }
    // A single pixel whose top byte is not 0xFF makes the whole image one with alpha, and the mask
    // is then dropped.
    if (color && !color->mono)
        for (uint32_t p : m.pixels)
            if ((p >> 24) != 0xFF) m.alpha = true;
    if (m.alpha) m.mask.clear();
    HICON icon = AddIcon(std::move(m));
    if (IconObject* o = FindIcon(icon)) {
        o->is_icon = info->fIcon;
        o->hot_x = info->xHotspot;
        o->hot_y = info->yHotspot;
    }
    return icon;
}

// Makes two new bitmaps on each call, which the caller has to delete.
BOOL GetIconInfo(HICON icon, PICONINFO info) {
    IconObject* o = FindIcon(icon);
    if (!o || !info) return FALSE;
    const MaskedImage& m = o->image;
    info->fIcon = o->is_icon;
    info->xHotspot = o->hot_x;
    info->yHotspot = o->hot_y;
    info->hbmColor = NewBitmap(m.width, m.height, false);
    info->hbmMask = NewBitmap(m.width, m.height, true);
    BitmapObject* c = FindBitmap(info->hbmColor);
    BitmapObject* k = FindBitmap(info->hbmMask);
    if (c) c->surface.pixels = m.pixels;
    if (k)
        for (size_t i = 0; i < k->surface.pixels.size(); ++i) {
            // With alpha, only fully transparent pixels turn white in the mask: alpha 0 is white,
            // alpha 1 already black.
            bool clear = m.alpha ? (m.pixels[i] >> 24) == 0 : !m.mask.empty() && m.mask[i];
            k->surface.pixels[i] = clear ? kWhite : kBlack;
        }
    return TRUE;
}

// AddIcon takes its image by value, so the copy has its own pixels and outlives the original. The
// hot spot and kind are not part of the image and are carried over separately.
HICON CopyIcon(HICON icon) {
    IconObject* o = FindIcon(icon);
    if (!o) return nullptr;
    HICON copy = AddIcon(o->image);
    if (IconObject* c = FindIcon(copy)) c->is_icon = o->is_icon, c->hot_x = o->hot_x, c->hot_y = o->hot_y;
    return copy;
}

// The lookup comes first so that a handle of another kind of GDI object is refused rather than
// removed.
BOOL DestroyIcon(HICON icon) {
    if (!FindIcon(icon)) return FALSE;
    return RemoveGdiObject(reinterpret_cast<HGDIOBJ>(icon)) ? TRUE : FALSE;
}

// Returns FALSE only for a bad device context or icon; when there is nothing to draw it still
// returns TRUE.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int w, int h, UINT step, HBRUSH flicker_free, UINT flags) {
    DcObject* d = FindDc(dc);
    IconObject* o = FindIcon(icon);
    if (!d || !o) return FALSE;
    // With neither the image nor the mask bit given, both are drawn.
    if (!(flags & DI_NORMAL)) flags |= DI_NORMAL;
    if (w == 0) w = (flags & DI_DEFAULTSIZE) ? 32 : o->image.width;
    if (h == 0) h = (flags & DI_DEFAULTSIZE) ? 32 : o->image.height;
    Canvas c;
    if (w <= 0 || h <= 0 || !d->Prepare(&c)) return TRUE;
    RECT r = ToSurface(c, RECT{x, y, x + w, y + h});
    Paint brush;
    // The brush is painted onto the destination before the icon, so masked and translucent pixels
    // combine with it instead of with what was there.
    if (flicker_free && ResolveBrush(d, flicker_free, c, &brush)) FillPaint(c, r, brush);
    MaskMode mode = (flags & DI_NORMAL) == DI_NORMAL ? MaskMode::Normal
                    : (flags & DI_IMAGE)             ? MaskMode::Image
                                                     : MaskMode::Mask;
    DrawMasked(c, r, o->image, mode);
    return TRUE;
}

// Zero sizes with DI_DEFAULTSIZE come out as 32 x 32, whatever the size of the image.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
