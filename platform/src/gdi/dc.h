// Internal: device contexts. A DC draws either on a window's surface (CreateSurfaceDC) or on the bitmap
// selected into it (memory DC). Coordinates go logical -> device (window and viewport origins) -> surface
// (the DC's origin on the surface).
#pragma once

#include "gdi/objects.h"

#include <optional>
#include <vector>

namespace plat {

struct DcState {
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF text = 0x000000;
    COLORREF bk = 0xFFFFFF;
    int bk_mode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    int stretch_mode = BLACKONWHITE;
    POINT brush_org{0, 0};
    POINT viewport{0, 0};
    POINT window{0, 0};
    POINT pos{0, 0};
    std::optional<Region> clip; // device coordinates
};

// A new context's state: the stock brush, pen and font selected.
DcState DefaultDcState();

// What a drawing call needs: the pixels, the clip in surface pixels and the logical-to-surface offset.
struct Canvas {
    Surface* surface = nullptr;
    bool mono = false;
    const std::vector<RECT>* clip = nullptr;
    RECT clip_box{0, 0, 0, 0};
    int dx = 0, dy = 0;                   // surface = logical + (dx, dy)
    int dev_x = 0, dev_y = 0;             // surface = device + (dev_x, dev_y)
    std::vector<RECT>* touched = nullptr; // where drawing went, when the DC keeps count
};

class DcObject : public GdiObject {
public:
    explicit DcObject(bool memory);
    ~DcObject() override;
    bool Deletable() const override { return false; }

    bool memory;
    Surface* external = nullptr;     // surface DC
    POINT origin{0, 0};              // surface DC: device (0, 0) on the surface
    std::optional<Region> base_clip; // surface DC: surface pixels
    HGDIOBJ bitmap = nullptr;        // memory DC
    // Surface DC: every surface rectangle drawing reached since it was made (the window system repaints the
    // windows above that drawing covered).
    std::vector<RECT> touched;
    DcState st;
    std::vector<DcState> saved;

    // False when there is nothing to draw on (a deleted bitmap, an empty clip).
    bool Prepare(Canvas* c);
    // The surface pixels the DC shows, for use as a blit source (no clip).
    Surface* Source(bool* mono);
    void ClipChanged() { cache_valid_ = false; }
    // The user clip was just narrowed by device region r (RGN_AND or RGN_DIFF): the clip in use narrows the
    // same way, without being built again from its parts.
    void ClipNarrowed(const Region& r, int mode);
    // The kind of the clip drawing goes through (NULLREGION when there is nothing to draw on).
    int ClipKind();
    // Device <-> logical.
    POINT ToDevice(int x, int y) const {
        return POINT{x - st.window.x + st.viewport.x, y - st.window.y + st.viewport.y};
    }
    RECT ToDevice(const RECT& r) const;
    void SelectBitmap(HGDIOBJ bmp);

private:
    bool cache_valid_ = false; // clip_ is the surface, base clip and user clip combined
    bool rects_valid_ = false; // clip_rects_ and clip_box_ are clip_'s
    const Surface* cache_surface_ = nullptr;
    int cache_w_ = -1, cache_h_ = -1;
    Region clip_; // surface pixels
    std::vector<RECT> clip_rects_;
    RECT clip_box_{0, 0, 0, 0};
    void RebuildClip(const Surface& s);
    // The surface drawing goes to, with clip_ valid for it; null when there is none.
    Surface* ClipFor(bool* mono);
};

DcObject* FindDc(HDC h);
// CreateSurfaceDC with its clip (surface pixels) given as it stands.
HDC CreateSurfaceDC(Surface* surface, POINT origin, std::optional<Region> clip);

// Calls f(RECT) for each clip rectangle's intersection with r (surface pixels). The clip's rectangles run
// from top to bottom: those below r end the search.
template <class F> void ForEachClipped(const Canvas& c, const RECT& r, F&& f) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (r.left >= c.clip_box.right || r.right <= c.clip_box.left || r.top >= c.clip_box.bottom ||
        r.bottom <= c.clip_box.top)
        return;
    for (const RECT& k : *c.clip) {
        if (k.top >= r.bottom) break;
        RECT i{};
        if (!Meet(&i, r, k)) continue;
        if (c.touched && (c.touched->empty() || !SameRect(c.touched->back(), i))) c.touched->push_back(i);
        f(i);
    }
}

// Turns every pixel of r on a monochrome canvas back into black or white after drawing in colour.
void QuantizeMono(const Canvas& c, const RECT& r);

} // namespace plat
