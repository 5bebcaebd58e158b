// Internal: icons and image-list images, and drawing them through a mask.
#pragma once

#include "gdi/dc.h"

#include <vector>

namespace plat {

constexpr DWORD kObjIcon = 0x1001;
constexpr DWORD kObjImageList = 0x1002;

struct MaskedImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
    std::vector<uint8_t> mask;    // 1 = transparent; empty: none
    bool alpha = false;           // pixels carry alpha to blend with
};

class IconObject : public GdiObject {
public:
    IconObject() : GdiObject(kObjIcon) {}
    MaskedImage image;
    BOOL is_icon = TRUE;
    DWORD hot_x = 0, hot_y = 0;
};

IconObject* FindIcon(HICON h);
HICON AddIcon(MaskedImage img);

enum class MaskMode {
    Normal, // transparent where masked or by alpha
    Image,  // the pixels alone, opaque
    Mask,   // the destination ANDed with the mask
};

// Draws img stretched to r (surface pixels, nearest neighbour). With Normal, a fill pixel (when not
// null) replaces masked pixels instead of leaving them.
void DrawMasked(const Canvas& c, const RECT& r, const MaskedImage& img, MaskMode mode,
                const uint32_t* fill = nullptr);

} // namespace plat
