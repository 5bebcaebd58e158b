// The table window's skin as the style library holds it: three eight-piece frames, the pane title and
// caption bars, the separator pattern, the caption icons, and the pictures of the picture library's
// caption and player-list elements.
#include "art.h"

#include <algorithm>
#include <string>

namespace resgen {
namespace {

COLORREF Shade(COLORREF c, int delta) {
    auto ch = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
    auto m = [&](int x, int y) { return x + (y - x) * num / std::max(1, den); };
    return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)), m(GetBValue(a), GetBValue(b)));
}

// The wood of each frame, by style colour: the window darkest, the column lightest.
COLORREF Wood(int frame, const Palette& p) {
    const COLORREF base = Mix(p.header, RGB(110, 70, 30), 2, 3);
    return Shade(base, frame == 0 ? -30 : frame == 1 ? -10 : 20);
}

constexpr int kFramePiece[3] = {10, 10, 10}; // at least the fill's inset of 10, so no gap shows

} // namespace

// Edges are tiles that repeat along the frame: a band of wood with a light and a dark line. Corners join
// the bands of their two edges with a small stud.
Bytes SkinFrame(int frame, int part, const Palette& p) {
    const int n = kFramePiece[frame];
    const COLORREF wood = Wood(frame, p), light = Shade(wood, 60), dark = Shade(wood, -50);
    const COLORREF inner = frame == 1 ? RGB(200, 170, 70) : light; // the game area has a gilt edge
    Canvas c(n, n);
    HDC dc = c.dc();
    Fill(dc, RECT{0, 0, n, n}, wood);
    const bool horizontal = part == 4 || part == 7, vertical = part == 5 || part == 6;
    // Lines run along the edge: the outer line light, the inner line dark (or gilt).
    auto across = [&](int at, COLORREF col) {
        if (horizontal) Fill(dc, RECT{0, at, n, at + 1}, col);
        if (vertical) Fill(dc, RECT{at, 0, at + 1, n}, col);
    };
    const bool outerFirst = part == 4 || part == 5; // top and left edges have the outside at 0
    across(outerFirst ? 0 : n - 1, light);
    across(outerFirst ? n - 1 : 0, inner);
    across(outerFirst ? n - 2 : 1, dark);
    if (part < 4) {
        Fill(dc, RECT{1, 1, n - 1, n - 1}, dark);
        Fill(dc, RECT{2, 2, n - 2, n - 2}, inner);
    }
    return c.Bmp();
}

Bytes SkinBar(int bar, int part, const Palette& p) {
    const int w = 24, h = bar == 0 ? 24 : 28;
    const COLORREF top = bar == 0 ? Shade(p.header, 70) : Shade(p.header, -10);
    const COLORREF bottom = bar == 0 ? Shade(p.header, -10) : Shade(p.header, -70);
    Canvas c(w, h);
    HDC dc = c.dc();
    for (int y = 0; y < h; ++y) Fill(dc, RECT{0, y, w, y + 1}, Mix(top, bottom, y, h - 1));
    Fill(dc, RECT{0, 0, w, 1}, Shade(top, 50));
    Fill(dc, RECT{0, h - 1, w, h}, Shade(bottom, -40));
    if (part != 1) { // the ends are rounded off with a darker cap
        const int x = part == 0 ? 0 : w - 3;
        Fill(dc, RECT{x, 1, x + 3, h - 1}, Shade(bottom, -20));
    }
    return c.Bmp();
}

Bytes SkinSeparator() {
    Canvas c(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(c.dc(), x, y, (x + y) % 2 ? RGB(255, 255, 255) : RGB(60, 60, 60));
    return c.Bmp();
}

Bytes SkinCentre(const Palette& p) {
    Canvas c(48, 48);
    HDC dc = c.dc();
    Fill(dc, RECT{0, 0, 48, 48}, p.felt);
    HBRUSH b = CreateSolidBrush(Shade(p.felt, 30));
    HGDIOBJ ob = SelectObject(dc, b);
    Ellipse(dc, 4, 4, 44, 44);
    SelectObject(dc, ob);
    DeleteObject(b);
    Suit(dc, 2, 24, 25, 20);
    return c.Bmp();
}

Bytes CaptionIcon(int kind) {
    static const char* glyphs[] = {"×", "□", "_", "◇", "◆", "●", "■", "▲", "★"};
    Canvas c(16, 16);
    const COLORREF key = RGB(255, 0, 255);
    HDC dc = c.dc();
    Fill(dc, RECT{0, 0, 16, 16}, key);
    Fill(dc, RECT{1, 1, 15, 15}, kind == 0 ? RGB(190, 50, 40) : RGB(70, 80, 100));
    Frame(dc, RECT{1, 1, 15, 15}, RGB(230, 230, 240));
    Text(dc, glyphs[kind % 9], RECT{1, 1, 15, 15}, RGB(255, 255, 255), 12, true,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return c.Ico(key);
}

Bytes MenuBackground() {
    Canvas c(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            SetPixel(c.dc(), x, y, (x / 4 + y / 4) % 2 ? RGB(0, 120, 0) : RGB(0, 132, 0));
    return c.Bmp();
}

Bytes ListBackground() {
    Canvas c(32, 32);
    Fill(c.dc(), RECT{0, 0, 32, 32}, RGB(250, 248, 236));
    for (int y = 0; y < 32; y += 8) Fill(c.dc(), RECT{0, y, 32, y + 1}, RGB(236, 230, 210));
    return c.Bmp();
}

Bytes SkinNumber(long value) {
    const std::string s = std::to_string(value);
    return Bytes(s.begin(), s.end());
}

Bytes SkinColour(COLORREF c) {
    return SkinNumber(long(c));
}

} // namespace resgen
