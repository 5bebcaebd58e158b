/*
 * Makes bitmaps, brushes and pens, serves the stock and system-colour objects, and answers
 * GetObject. Each creator fills in an object, gives it to AddGdiObject and returns the handle; the
 * Find functions turn a handle back into the typed object. Stock objects and system brushes are
 * built at the first request, marked permanent and kept in static arrays, so asking again yields
 * the same handle. Sizes are checked in NewBitmap, which CreateBitmap, CreateCompatibleBitmap and
 * CreateDIBSection all go through.
 */
#include "gdi/objects.h"

#include "gdi/dc.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace plat {

BitmapObject::BitmapObject(int w, int h, bool monochrome) : GdiObject(OBJ_BITMAP), mono(monochrome) {
    surface.Resize(w, h);
}

int BitmapObject::Describe(int size, void* out) const {
    if (!out) return int(sizeof(BITMAP));
    BITMAP b{};
    b.bmType = 0;
    b.bmWidth = surface.width;
    b.bmHeight = surface.height;
    b.bmPlanes = 1;
    b.bmBitsPixel = mono ? 1 : 32;
    // A monochrome row is reported as packed bits padded to 16-bit words, though the surface keeps
    // 32 bits a pixel: width 17 gives 4 bytes. CreateBitmap reads its input with this same stride.
    b.bmWidthBytes = mono ? ((surface.width + 15) / 16) * 2 : surface.width * 4;
    // Only a DIB section exposes its pixels. The pointer goes straight into the surface's storage,
    // so that storage must not be resized while a caller may hold it.
    b.bmBits = dib_section ? const_cast<uint32_t*>(surface.pixels.data()) : nullptr;
    // A short buffer receives the leading part of the structure, and the result is the number of
    // bytes copied.
    int n = std::min(size, int(sizeof b));
    if (n <= 0) return 0;
    std::memcpy(out, &b, size_t(n));
    return n;
}

int BrushObject::Describe(int size, void* out) const {
    if (!out) return int(sizeof(LOGBRUSH));
    // lbHatch is 0 even for a pattern brush, which keeps a copy of the pixels and no bitmap
    // handle.
    LOGBRUSH lb{style, color, 0};
    int n = std::min(size, int(sizeof lb));
    if (n <= 0) return 0;
    std::memcpy(out, &lb, size_t(n));
    return n;
}

int PenObject::Describe(int size, void* out) const {
    if (!out) return int(sizeof(LOGPEN));
    LOGPEN lp{UINT(style), POINT{width, 0}, color};
    int n = std::min(size, int(sizeof lp));
    if (n <= 0) return 0;
    std::memcpy(out, &lp, size_t(n));
    return n;
}

int FontObject::Describe(int size, void* out) const {
    if (!out) return int(sizeof(LOGFONTA));
    int n = std::min(size, int(sizeof lf));
    if (n <= 0) return 0;
    std::memcpy(out, &lf, size_t(n));
    return n;
}

HBITMAP NewBitmap(int w, int h, bool mono) {
    // Negative sides become 0, so such a request yields an empty bitmap and not a failure.
    w = std::max(w, 0);
    h = std::max(h, 0);
    // Both limits are inclusive: 32768 x 2048 is exactly 2^26 pixels and passes, 32768 x 2049 is
    // refused.
    if (w > kMaxBitmapSide || h > kMaxBitmapSide || size_t(w) * size_t(h) > kMaxBitmapPixels) return nullptr;
    return reinterpret_cast<HBITMAP>(AddGdiObject(std::make_unique<BitmapObject>(w, h, mono)));
}

BitmapObject* FindBitmap(HGDIOBJ h) {
    return FindGdi<BitmapObject>(h, OBJ_BITMAP);
}
BrushObject* FindBrush(HGDIOBJ h) {
    return FindGdi<BrushObject>(h, OBJ_BRUSH);
}
PenObject* FindPen(HGDIOBJ h) {
    return FindGdi<PenObject>(h, OBJ_PEN);
}
FontObject* FindFont(HGDIOBJ h) {
    return FindGdi<FontObject>(h, OBJ_FONT);
}

HBITMAP StockBitmap() {
    static HBITMAP bmp = [] {
        HBITMAP b = NewBitmap(1, 1, true);
        MarkGdiObjectPermanent(b);
        return b;
    }();
    return bmp;
}

namespace {

HGDIOBJ Permanent(HGDIOBJ h) {
    MarkGdiObjectPermanent(h);
    return h;
}

HBRUSH NewBrush(UINT style, COLORREF c) {
    auto b = std::make_unique<BrushObject>();
    b->style = style;
    // Drops the high byte, so the stored value is a plain 0x00BBGGRR colour.
    b->color = c & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(AddGdiObject(std::move(b)));
}

HFONT StockFont(int height, int weight, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    CopyBounded(lf.lfFaceName, sizeof lf.lfFaceName, face, std::strlen(face));
    return CreateFontIndirect(&lf);
}

constexpr COLORREF kSysColors[31] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
    RGB(212, 208, 200)};

} // namespace

} // namespace plat

using namespace plat;

HGDIOBJ GetStockObject(int index) {
    static HGDIOBJ stock[18] = {};
    // 9 and 15 lie inside the range but have no case below, so they are turned away before a null
    // handle could be marked permanent.
    if (index < 0 || index >= 18 || index == 9 || index == 15) return nullptr;
    if (stock[index]) return stock[index];
    HGDIOBJ h = nullptr;
    switch (index) {
    case WHITE_BRUSH: h = NewBrush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: h = NewBrush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: h = NewBrush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: h = NewBrush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: h = NewBrush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: h = NewBrush(BS_NULL, 0); break;
    case WHITE_PEN: h = CreatePen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: h = CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: h = CreatePen(PS_NULL, 1, 0); break;
    // Indices that share a description still get separate font objects, because the cache is per
    // index.
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: h = StockFont(16, FW_NORMAL, "Courier New"); break;
    case ANSI_VAR_FONT: h = StockFont(-12, FW_NORMAL, "MS Sans Serif"); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: h = StockFont(16, FW_NORMAL, "\xCB\xCE\xCC\xE5"); break; // 宋体
    case DEFAULT_GUI_FONT: h = StockFont(-12, FW_NORMAL, "\xCB\xCE\xCC\xE5"); break;
    }
    stock[index] = Permanent(h);
    return h;
}

int GetObject(HGDIOBJ obj, int size, LPVOID out) {
    GdiObject* o = FindGdiObject(obj);
    // A null out with a valid size passes through: Describe then answers with the full structure
    // size.
    if (!o || size < 0) return 0;
    return o->Describe(size, out);
}

HBRUSH CreateSolidBrush(COLORREF c) {
    return NewBrush(BS_SOLID, c);
}

HBRUSH CreatePatternBrush(HBITMAP bmp) {
    BitmapObject* b = FindBitmap(bmp);
    // An empty pattern is refused because Paint::CopyRow takes remainders by its width and height.
    if (!b || b->surface.width == 0 || b->surface.height == 0) return nullptr;
    auto br = std::make_unique<BrushObject>();
    br->style = BS_PATTERN;
    // The pixels are copied, so later drawing on the bitmap, or deleting it, does not change the
    // brush.
    br->pattern = b->surface;
    br->mono_pattern = b->mono;
    // Worked out once here so that fills can copy the pattern's rows whole instead of setting
    // alpha on each pixel.
    br->pattern_opaque = std::all_of(br->pattern.pixels.begin(), br->pattern.pixels.end(),
                                     [](uint32_t px) { return (px >> 24) == 0xFF; });
    return reinterpret_cast<HBRUSH>(AddGdiObject(std::move(br)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return NewBrush(BS_NULL, 0);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF c) {
    // An unknown style falls back to solid, and a width of 0 or less becomes 1.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
    auto p = std::make_unique<PenObject>();
    p->style = style;
    p->width = std::clamp(width, 1, 4096);
    p->color = c & 0xFFFFFF;
    return reinterpret_cast<HPEN>(AddGdiObject(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

DWORD GetSysColor(int index) {
    // An index out of range gives 0, which is also the value of black.
    return index >= 0 && index < 31 ? kSysColors[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    static HBRUSH brushes[31] = {};
    if (index < 0 || index >= 31) return nullptr;
    if (!brushes[index])
        brushes[index] = reinterpret_cast<HBRUSH>(Permanent(NewBrush(BS_SOLID, kSysColors[index])));
    return brushes[index];
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DcObject* d = FindDc(dc);
    if (!d) return nullptr;
    bool mono = false;
    if (d->memory) {
        // A memory DC hands on the depth of its selected bitmap. A fresh one holds the 1 x 1
        // monochrome stock bitmap, so the result is monochrome until a colour bitmap is selected.
        BitmapObject* b = FindBitmap(d->bitmap);
        mono = !b || b->mono;
    }
    return NewBitmap(width, height, mono);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    if (planes != 1 || (bits_per_pixel != 1 && bits_per_pixel != 32)) return nullptr;
    bool mono = bits_per_pixel == 1;
    HBITMAP h = NewBitmap(width, height, mono);
    BitmapObject* b = FindBitmap(h);
    // Covers both a refused size, where h is null, and a call without initial bits, where the new
    // bitmap is returned as allocated.
    if (!b || !bits) return h;
    Surface& s = b->surface;
    const auto* src = static_cast<const uint8_t*>(bits);
    size_t stride = mono ? size_t((s.width + 15) / 16) * 2 : size_t(s.width) * 4;
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = src + stride * size_t(y);
        uint32_t* out = s.Row(y);
        if (mono) {
            // The leftmost pixel is the top bit of its byte: x = 10 reads bit 5 of row[1].
            for (int x = 0; x < s.width; ++x) out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? kWhite : kBlack;
        } else {
            std::memcpy(out, row, size_t(s.width) * 4);
            // The caller's alpha byte is discarded; every pixel starts opaque.
            for (int x = 0; x < s.width; ++x) out[x] |= 0xFF000000u;
        }
    }
    return h;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
    // Cleared before the checks, so every failure leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    // Only top-down 32-bit sections without a file mapping are made, hence the negative height.
    // The lower bound is tested before the height is negated below, as negating the smallest int
    // would overflow.
    if (!info || section || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB ||
        info->bmiHeader.biHeight > 0 || info->bmiHeader.biHeight < -kMaxBitmapSide)
        return nullptr;
    HBITMAP h = NewBitmap(info->bmiHeader.biWidth, -info->bmiHeader.biHeight, false);
    BitmapObject* b = FindBitmap(h);
    if (!b) return nullptr;
    b->dib_section = true;
    // The caller writes into the surface itself, so alpha arrives as written. The address holds
    // only as long as the bitmap and its storage do.
    if (bits) *bits = b->surface.pixels.data();
    return h;
}
