// Internal: the GDI object kinds kept in the handle table, and colour helpers.
#pragma once

#include "gdiobj/gdiobj.h"
#include "platform/gdi.h"
#include "platform/surface.h"

#include <memory>

namespace plat {

class FontInstance;

// COLORREF (0x00BBGGRR) <-> surface pixel (0xAARRGGBB, opaque).
inline uint32_t ToPixel(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ToColorRef(uint32_t p) {
    return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The black-or-white pixel a colour becomes on a monochrome surface.
inline uint32_t ToMono(uint32_t p) {
    unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? kWhite : kBlack;
}

constexpr int kMaxBitmapSide = 32768;
constexpr size_t kMaxBitmapPixels = size_t(1) << 26;

class BitmapObject : public GdiObject {
public:
    BitmapObject(int w, int h, bool monochrome);
    Surface surface;
    bool mono;
    bool dib_section = false;
    int selected = 0; // DCs holding it

    bool Deletable() const override { return selected == 0; }
    int Describe(int size, void* out) const override;
};

class BrushObject : public GdiObject {
public:
    BrushObject() : GdiObject(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    Surface pattern;
    bool mono_pattern = false;
    bool pattern_opaque = false; // every pattern pixel's alpha is 0xFF

    int Describe(int size, void* out) const override;
};

class PenObject : public GdiObject {
public:
    PenObject() : GdiObject(OBJ_PEN) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;

    int Describe(int size, void* out) const override;
};

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTA& l) : GdiObject(OBJ_FONT), lf(l) {}
    LOGFONTA lf;
    std::shared_ptr<FontInstance> instance; // resolved at first use

    FontInstance& Instance();
    int Describe(int size, void* out) const override;
};

// A bitmap allocated within the size limits, or null.
HBITMAP NewBitmap(int w, int h, bool mono);
BitmapObject* FindBitmap(HGDIOBJ h);
BrushObject* FindBrush(HGDIOBJ h);
PenObject* FindPen(HGDIOBJ h);
FontObject* FindFont(HGDIOBJ h);
// The 1 x 1 monochrome bitmap of a fresh memory DC.
HBITMAP StockBitmap();

} // namespace plat
