// Card faces and backs. Sheet layout: row = colour 0 to 3 (diamonds, clubs, hearts, spades), column 0 the
// ace and column v - 1 the value v; row 4 holds the small joker (column 0) and the big joker (column 1).
#include "art.h"

#include <algorithm>

namespace resgen {
namespace {

const char* RankText(int column) {
    static const char* names[13] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return names[column];
}

void Blank(HDC dc, RECT r) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HPEN edge = CreatePen(PS_SOLID, 1, RGB(90, 90, 90));
    HGDIOBJ ob = SelectObject(dc, white), op = SelectObject(dc, edge);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, 8, 8);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(white);
    DeleteObject(edge);
}

void Face(HDC dc, RECT r, int colour, int column) {
    Blank(dc, r);
    int w = r.right - r.left, h = r.bottom - r.top;
    int rank_h = std::max(11, h * 21 / 96), suit_h = std::max(8, h * 13 / 96);
    COLORREF ink = SuitColour(colour);
    const char* rank = RankText(column);
    int corner_w = std::max(16, w * 20 / 71);
    // Rank and suit in the top-left corner, the suit both below the rank and beside it, so a card covered
    // by its neighbours in a row or in a column still reads; again in the bottom-right corner.
    int text_h = column == 9 ? rank_h * 4 / 5 : rank_h; // "10" fits the corner
    Text(dc, rank, RECT{r.left + 1, r.top + 2, r.left + 1 + corner_w, r.top + 2 + rank_h}, ink, text_h, true,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Suit(dc, colour, r.left + 1 + corner_w / 2, r.top + 4 + rank_h + suit_h / 2, suit_h);
    Suit(dc, colour, r.left + 3 + corner_w + suit_h / 2, r.top + 2 + rank_h / 2, suit_h);
    Text(dc, rank, RECT{r.right - 1 - corner_w, r.bottom - 2 - rank_h, r.right - 1, r.bottom - 2}, ink,
         text_h, true, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Suit(dc, colour, r.right - 1 - corner_w / 2, r.bottom - 4 - rank_h - suit_h / 2, suit_h);
    int cx = r.left + w / 2 + 2, cy = r.top + h / 2;
    if (column >= 10) { // court cards: the letter large in a framed panel
        RECT panel{r.left + corner_w + 3, r.top + h / 5, r.right - corner_w - 3, r.bottom - h / 5};
        Fill(dc, panel, colour == 0 || colour == 2 ? RGB(255, 232, 200) : RGB(220, 228, 255));
        Frame(dc, panel, ink);
        Text(dc, rank, panel, ink, h * 28 / 96, true, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        Suit(dc, colour, cx, cy, column == 0 ? h * 40 / 96 : h * 30 / 96);
    }
}

void Joker(HDC dc, RECT r, bool big) {
    Blank(dc, r);
    int w = r.right - r.left, h = r.bottom - r.top;
    COLORREF ink = big ? RGB(210, 20, 30) : RGB(20, 20, 20);
    int corner = std::max(9, h * 16 / 96);
    Text(dc, "王", RECT{r.left + 3, r.top + 3, r.left + 3 + corner + 2, r.top + 3 + corner + 2}, ink, corner,
         true, DT_CENTER | DT_SINGLELINE);
    Text(dc, "王", RECT{r.right - 5 - corner, r.bottom - 5 - corner, r.right - 3, r.bottom - 3}, ink, corner,
         true, DT_CENTER | DT_SINGLELINE);
    RECT panel{r.left + w / 5, r.top + h / 5, r.right - w / 5, r.bottom - h / 5};
    Fill(dc, panel, big ? RGB(255, 214, 90) : RGB(200, 205, 215));
    Frame(dc, panel, ink);
    Text(dc, big ? "大王" : "小王", panel, ink, std::max(9, h * 18 / 96), true,
         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

Bytes CardSheet(int cw, int ch) {
    Canvas c(cw * 13, ch * 5);
    Fill(c.dc(), RECT{0, 0, c.w(), c.h()}, RGB(255, 255, 255));
    for (int colour = 0; colour < 4; ++colour)
        for (int column = 0; column < 13; ++column)
            Face(c.dc(), RECT{column * cw, colour * ch, (column + 1) * cw, (colour + 1) * ch}, colour,
                 column);
    Joker(c.dc(), RECT{0, 4 * ch, cw, 5 * ch}, false);
    Joker(c.dc(), RECT{cw, 4 * ch, 2 * cw, 5 * ch}, true);
    return c.Bmp();
}

Bytes CardBack(int cw, int ch, const Palette& p) {
    Canvas c(cw, ch);
    HDC dc = c.dc();
    Blank(dc, RECT{0, 0, cw, ch});
    RECT inner{4, 4, cw - 4, ch - 4};
    Fill(dc, inner, p.back);
    HPEN pen = CreatePen(PS_SOLID, 1, p.back_trim);
    HGDIOBJ op = SelectObject(dc, pen);
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    for (int d = -ch; d < cw + ch; d += 8) { // a lattice of diagonals
        MoveToEx(dc, inner.left + d, inner.top, nullptr);
        LineTo(dc, inner.left + d + ch, inner.top + ch);
        MoveToEx(dc, inner.left + d, inner.top, nullptr);
        LineTo(dc, inner.left + d - ch, inner.top + ch);
    }
    SelectClipRgn(dc, nullptr);
    SelectObject(dc, op);
    DeleteObject(pen);
    Frame(dc, inner, p.back_trim);
    return c.Bmp();
}

} // namespace resgen
