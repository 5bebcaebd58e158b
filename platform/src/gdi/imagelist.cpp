// Image lists: equally sized images with masks, drawn transparently.
#include "gdi/image.h"
#include "gdi/raster.h"

namespace plat {
namespace {

// Cells share the size cx by cy, which ImageList_Create keeps within 1 to 4096. An index given to
// a caller is a position in images, so it shifts when an earlier image is removed.
class ImageListObject : public GdiObject {
public:
    ImageListObject() : GdiObject(kObjImageList) {}
    int cx = 0, cy = 0;
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<MaskedImage> images;
};

ImageListObject* FindList(HIMAGELIST h) {
    return FindGdi<ImageListObject>(reinterpret_cast<HGDIOBJ>(h), kObjImageList);
}

// Opaque black with the mask set throughout, so the cell is fully transparent. Cut starts from it,
// which settles what remains where the bitmap is smaller than the cell.
MaskedImage Blank(int cx, int cy) {
    MaskedImage m;
    m.width = cx;
    m.height = cy;
    m.pixels.assign(size_t(cx) * size_t(cy), 0xFF000000u);
    m.mask.assign(size_t(cx) * size_t(cy), 1);
    return m;
}

// The cx x cy cell at column `cell` of the bitmap; is_masked(x, y) says which pixels are transparent.
template <class F> MaskedImage Cut(const Surface& s, int cell, int cx, int cy, bool masked, F is_masked) {
    MaskedImage m = Blank(cx, cy);
    // An empty mask means no transparency: without ILC_MASK, the parts of a cell beyond the bitmap
    // stay opaque black.
    if (!masked) m.mask.clear();
    for (int y = 0; y < cy && y < s.height; ++y)
        for (int x = 0; x < cx; ++x) {
            int sx = cell * cx + x;
            if (sx >= s.width) break;
            size_t i = size_t(y) * size_t(cx) + size_t(x);
            // Masked pixels are black so that drawing through the mask leaves the destination alone.
            bool clear = masked && is_masked(sx, y);
            m.pixels[i] = clear ? 0xFF000000u : s.At(sx, y) | 0xFF000000u;
            if (masked) m.mask[i] = clear;
        }
    return m;
}

// Appends as many whole cells as fit the bitmap's width and returns the index of the first, or -1.
// A width of 100 with 16 pixel cells gives 100 / 16 = 6 images, and the last 4 columns are
// dropped.
template <class F> int AddCells(HIMAGELIST list, HBITMAP image, F is_masked) {
    ImageListObject* l = FindList(list);
    BitmapObject* b = FindBitmap(image);
    if (!l || !b || l->cx <= 0) return -1;
    int n = b->surface.width / l->cx;
    if (n <= 0) return -1;
    int first = int(l->images.size());
    for (int i = 0; i < n; ++i)
        l->images.push_back(Cut(b->surface, i, l->cx, l->cy, (l->flags & ILC_MASK) != 0, is_masked));
    return first;
}

// The icon scaled to the list's cell size, nearest neighbour.
MaskedImage FromIcon(const MaskedImage& src, int cx, int cy) {
    MaskedImage m;
    m.width = cx;
    m.height = cy;
    m.alpha = src.alpha;
    m.pixels.resize(size_t(cx) * size_t(cy));
    if (!src.mask.empty()) m.mask.resize(m.pixels.size());
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            // Integer division maps each target pixel back to a source pixel: going from 32
            // columns to 16, x = 5 reads column 5 * 32 / 16 = 10. The source must not be empty,
            // which ImageList_ReplaceIcon checks.
            size_t s = size_t(y * src.height / cy) * size_t(src.width) + size_t(x * src.width / cx);
            size_t d = size_t(y) * size_t(cx) + size_t(x);
            m.pixels[d] = src.pixels[s];
            if (!m.mask.empty()) m.mask[d] = src.mask[s];
        }
    return m;
}

} // namespace
} // namespace plat

using namespace plat;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096) return nullptr;
    auto l = std::make_unique<ImageListObject>();
    l->cx = cx;
    l->cy = cy;
    l->flags = flags;
    // Only reserves room, with a cap on large requests; the list still starts with no images.
    if (initial > 0) l->images.reserve(size_t(std::min(initial, 1024)));
    return reinterpret_cast<HIMAGELIST>(AddGdiObject(std::move(l)));
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    if (!FindList(list)) return FALSE;
    return RemoveGdiObject(reinterpret_cast<HGDIOBJ>(list)) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    ImageListObject* l = FindList(list);
    return l ? int(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    ImageListObject* l = FindList(list);
    if (!l || !cx || !cy) return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    BitmapObject* m = FindBitmap(mask);
    return AddCells(list, image, [m](int x, int y) {
        // Coordinates are those of the whole strip, so the mask must be laid out like the image. A
        // mask pixel that is not black means transparent; without a mask, or outside it, pixels
        // are opaque.
        return m && x < m->surface.width && y < m->surface.height && (m->surface.At(x, y) & 0xFFFFFF) != 0;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
    // b may be null here: AddCells looks up the same handle and returns -1 before the lambda can
    // run.
    BitmapObject* b = FindBitmap(image);
    uint32_t key = ToPixel(mask) & 0xFFFFFF;
    return AddCells(list, image, [b, key](int x, int y) { return (b->surface.At(x, y) & 0xFFFFFF) == key; });
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    ImageListObject* l = FindList(list);
    if (!l || index < -1 || index >= int(l->images.size())) return -1;
    IconObject* o = FindIcon(icon);
    // An unknown or empty icon still takes the slot, as a transparent cell.
    MaskedImage img = o && o->image.width > 0 && o->image.height > 0 ? FromIcon(o->image, l->cx, l->cy)
                                                                     : Blank(l->cx, l->cy);
    if (index == -1) {
        l->images.push_back(std::move(img));
        return int(l->images.size()) - 1;
    }
    l->images[size_t(index)] = std::move(img);
    return index;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    ImageListObject* l = FindList(list);
    if (!l || index < -1 || index >= int(l->images.size())) return FALSE;
    // -1 empties the list. Otherwise the images after index move down by one.
    if (index == -1)
        l->images.clear();
    else
        l->images.erase(l->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF c) {
    ImageListObject* l = FindList(list);
    if (!l) return CLR_NONE;
    COLORREF old = l->bk;
    l->bk = c;
    return old;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    ImageListObject* l = FindList(list);
    DcObject* d = FindDc(dc);
    if (!l || !d || index < 0 || index >= int(l->images.size())) return FALSE;
    Canvas c;
    // A DC that cannot be prepared still reports success; FALSE is kept for bad handles and
    // indices.
    if (!d->Prepare(&c)) return TRUE;
    RECT r = ToSurface(c, RECT{x, y, x + l->cx, y + l->cy});
    const MaskedImage& img = l->images[size_t(index)];
    MaskMode mode = (style & ILD_MASK)    ? MaskMode::Mask
                    : (style & ILD_IMAGE) ? MaskMode::Image
                                          : MaskMode::Normal;
    uint32_t fill = ToPixel(l->bk);
    // The background colour replaces masked pixels only in Normal mode, without ILD_TRANSPARENT
    // and with a colour set.
    bool use_fill = mode == MaskMode::Normal && !(style & ILD_TRANSPARENT) && l->bk != CLR_NONE;
    DrawMasked(c, r, img, mode, use_fill ? &fill : nullptr);
    return TRUE;
}
