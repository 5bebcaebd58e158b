#include "dialogs.h"

namespace resgen {
namespace {

// A heart of the given height with its top centre at (cx, top).
void Heart(HDC dc, int cx, int top, int h, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
    int r = h / 3;
    Ellipse(dc, cx - 2 * r, top, cx + 1, top + 2 * r + 1);
    Ellipse(dc, cx - 1, top, cx + 2 * r, top + 2 * r + 1);
    POINT tri[] = {{cx - 2 * r, top + r + 1}, {cx + 2 * r, top + r + 1}, {cx, top + h}};
    Polygon(dc, tri, 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(pen);
}

// A rounded rectangle filled with fill and outlined with rim.
void RoundBox(HDC dc, RECT r, int corner, COLORREF fill, COLORREF rim) {
    HBRUSH b = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, rim);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(pen);
}

} // namespace

Bytes DialogCorner() {
    // The dialog's frame colour outside, white inside, a rounded blue band along the corner.
    Canvas c(80, 40);
    const COLORREF frame = RGB(187, 220, 255), band = RGB(120, 180, 240);
    Fill(c.dc(), RECT{0, 0, 80, 40}, RGB(255, 255, 255));
    Fill(c.dc(), RECT{0, 0, 80, 6}, frame);
    Fill(c.dc(), RECT{0, 0, 6, 40}, frame);
    RoundBox(c.dc(), RECT{0, 0, 26, 22}, 10, band, band);
    Heart(c.dc(), 12, 4, 12, RGB(220, 30, 40));
    Heart(c.dc(), 22, 12, 9, RGB(240, 70, 80));
    return c.Bmp();
}

Bytes DialogButtonFace() {
    Canvas c(50, 20);
    const COLORREF face = RGB(200, 228, 255), rim = RGB(90, 150, 220);
    Fill(c.dc(), RECT{0, 0, 50, 20}, RGB(255, 255, 255));
    RoundBox(c.dc(), RECT{0, 0, 50, 20}, 8, face, rim);
    return c.Bmp();
}

Bytes ExitDialogBackground(const Palette& p) {
    // A title band in the style's header colour, a light body, the close box at the top right.
    const int w = 313, h = 154;
    Canvas c(w, h);
    Fill(c.dc(), RECT{0, 0, w, h}, p.header);
    RoundBox(c.dc(), RECT{4, 32, w - 4, h - 4}, 12, RGB(236, 246, 255), RGB(150, 190, 235));
    RECT box{w - 38, 12, w - 12, 38};
    RoundBox(c.dc(), box, 6, RGB(210, 60, 50), RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(c.dc(), pen);
    MoveToEx(c.dc(), box.left + 7, box.top + 7, nullptr);
    LineTo(c.dc(), box.right - 8, box.bottom - 8);
    MoveToEx(c.dc(), box.right - 8, box.top + 7, nullptr);
    LineTo(c.dc(), box.left + 7, box.bottom - 8);
    SelectObject(c.dc(), old);
    DeleteObject(pen);
    return c.Bmp();
}

Bytes CloseButtonFace(bool disabled) {
    const int w = 72, h = 39;
    Canvas c(w, h);
    Fill(c.dc(), RECT{0, 0, w, h}, RGB(236, 246, 255));
    if (disabled)
        RoundBox(c.dc(), RECT{0, 0, w, h}, 10, RGB(214, 214, 214), RGB(160, 160, 160));
    else
        RoundBox(c.dc(), RECT{0, 0, w, h}, 10, RGB(200, 228, 255), RGB(90, 150, 220));
    return c.Bmp();
}

} // namespace resgen
