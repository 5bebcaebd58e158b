// Drawing the fan.
#include "core/draw.h"

#include <platform/gdi.h>

#include <algorithm>

namespace felto {
namespace {

// Paints a fan by copying pictures from a face sheet or a back bitmap into the rectangles that
// FanLayout computed. DrawFan opens each bitmap once per call through Source, then walks the cards
// in order, so later ones cover earlier ones. DrawFace and DrawBack turn to PlainCard where the
// picture is missing. BitmapSize reports 0 x 0 for a null or unreadable bitmap, and the other
// helpers test for that.
SIZE BitmapSize(HBITMAP bmp) {
    BITMAP bm{};
    if (!bmp || !GetObject(bmp, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// A card drawn without a picture: white, framed; blue when it stands for a back.
void PlainCard(HDC dc, const RECT& r, bool back) {
    plat::FillSolidRect(dc, r, back ? RGB(40, 70, 160) : RGB(255, 255, 255));
    HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
}

struct Source {
    HDC dc = nullptr;
    HGDIOBJ old = nullptr;
    SIZE size{};
    Source(HDC target, HBITMAP bmp) : size(BitmapSize(bmp)) {
        if (size.cx <= 0 || size.cy <= 0) return;
        dc = CreateCompatibleDC(target);
        old = SelectObject(dc, bmp);
    }
    ~Source() {
        if (!dc) return;
        // The bitmap must leave the context before the context goes, so its owner can select or
        // delete it afterwards.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    // A copy would delete the same context twice.
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
};

// The back stretched over r, of which only `shown` (inside r) is drawn.
void DrawBack(HDC dc, const RECT& r, const RECT& shown, const Source& back) {
    int w = r.right - r.left, h = r.bottom - r.top;
    if (!back.dc) return PlainCard(dc, r, true);
    int sw = shown.right - shown.left, sh = shown.bottom - shown.top;
    if (back.size.cx == w && back.size.cy == h)
        BitBlt(dc, shown.left, shown.top, sw, sh, back.dc, shown.left - r.left, shown.top - r.top, SRCCOPY);
    else
        StretchBlt(dc, r.left, r.top, w, h, back.dc, 0, 0, back.size.cx, back.size.cy, SRCCOPY);
}

// The cell of the sheet, cut to what the sheet holds; the rest of the card stays a plain face. Only `shown`
// (inside r) is drawn.
void DrawFace(HDC dc, const RECT& r, const RECT& shown, const Source& sheet, int column, int row) {
    int w = r.right - r.left, h = r.bottom - r.top;
    int sx = column * w, sy = row * h;
    int cw = std::min(w, int(sheet.size.cx) - sx), ch = std::min(h, int(sheet.size.cy) - sy);
    if (!sheet.dc || cw < w || ch < h) {
        PlainCard(dc, r, false);
        if (sheet.dc && cw > 0 && ch > 0) BitBlt(dc, r.left, r.top, cw, ch, sheet.dc, sx, sy, SRCCOPY);
        return;
    }
    BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, sheet.dc,
           sx + shown.left - r.left, sy + shown.top - r.top, SRCCOPY);
}

// next, laid after the cards of run, makes one rectangle with them: in the same row or column, touching.
bool Extends(const RECT& run, const RECT& next) {
    const bool row =
        next.top == run.top && next.bottom == run.bottom && next.left >= run.left && next.left <= run.right;
    const bool column =
        next.left == run.left && next.right == run.right && next.top >= run.top && next.top <= run.bottom;
    return row || column;
}

bool Meets(const RECT& a, const RECT& b) {
    // Rectangles that only touch along an edge do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

SIZE CardSize(HBITMAP face, HBITMAP back) {
    SIZE sheet = BitmapSize(face);
    // The minimum keeps a cell at least one pixel each way. Division drops the remainder: a
    // 930-wide sheet gives 71-wide cards.
    if (sheet.cx >= 13 && sheet.cy >= 5) return SIZE{sheet.cx / 13, sheet.cy / 5};
    SIZE b = BitmapSize(back);
    if (b.cx > 0 && b.cy > 0) return b;
    return SIZE{71, 96};
}

bool SheetCell(SHORT value, SHORT color, int* column, int* row) {
    // Tested before the colour, so these two values find their cell whatever colour they carry.
    if (value == 17 || value == 18) {
        *row = 4;
        *column = value - 17;
        return true;
    }
    // Value 14 takes column 0 and values 2 to 13 take columns 1 to 12, so value 11 of colour 2
    // sits at column 10, row 2.
    if (color < 0 || color > 3 || value < 2 || value > 14) return false;
    *row = color;
    *column = value == 14 ? 0 : value - 1;
    return true;
}

void DrawFan(HDC dc, const RECT& area, const Fan& fan, const FanLayout& layout, const FanArt& art) {
    RECT clip{};
    if (GetClipBox(dc, &clip) == 0 /* ERROR */) clip = area;
    Source sheet(dc, art.backs ? nullptr : art.face);
    Source back(dc, art.back);
    const int n = std::min(layout.Count(), fan.Count());
    // The background where no card lies: the cards in runs standing in one line cover one rectangle each.
    const int saved = SaveDC(dc);
    for (int i = 0; i < n;) {
        RECT run = layout.CardRect(i);
        int j = i + 1;
        for (; j < n && Extends(run, layout.CardRect(j)); ++j) UnionRect(&run, &run, &layout.CardRect(j));
        ExcludeClipRect(dc, run.left, run.top, run.right, run.bottom);
        i = j;
    }
    if (art.background) FillRect(dc, &area, art.background);
    RestoreDC(dc, saved);
    // Each card in fan order; of a card that the next one covers where it stands in the same line, only what
    // shows is drawn.
    for (int i = 0; i < n; ++i) {
        const RECT& r = layout.CardRect(i);
        if (!Meets(r, clip)) continue;
        RECT shown = r;
        if (i + 1 < n) {
            const RECT& next = layout.CardRect(i + 1);
            if (next.top == r.top && next.left >= r.left && next.bottom == r.bottom)
                shown.right = std::min(shown.right, next.left);
            else if (next.left == r.left && next.top >= r.top && next.right == r.right)
                shown.bottom = std::min(shown.bottom, next.top);
        }
        if (shown.right <= shown.left || shown.bottom <= shown.top) continue;
        const FanCard& c = *fan.At(i);
        int column = 0, row = 0;
        if (art.backs || !SheetCell(c.value, c.color, &column, &row))
            DrawBack(dc, r, shown, back);
        else
            DrawFace(dc, r, shown, sheet, column, row);
    }
}

} // namespace felto
