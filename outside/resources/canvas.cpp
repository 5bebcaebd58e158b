// Canvases and the small drawing helpers.
#include "art.h"

namespace resgen {

// Gives the generator its drawing surface and the primitives that draw on it. A canvas keeps its
// 32-bit bitmap selected in its own memory context from construction to destruction, and helpers
// paint through that context. To encode, the bitmap is taken out of the context and then put back,
// so drawing can go on afterwards. The helpers create their pens, brushes and fonts for one call
// and restore the context's old objects before deleting them.
Canvas::Canvas(int w, int h) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the rows run top-down, so row 0 in memory is the top of the picture.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bmp_);
    Fill(dc_, RECT{0, 0, w, h}, RGB(255, 255, 255));
}

Canvas::~Canvas() {
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // first.
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
}

Bytes Canvas::Bmp() {
    SelectObject(dc_, old_);
    Bytes out = plat::EncodeBitmapBmp(bmp_);
    SelectObject(dc_, bmp_);
    return out;
}

// Turns pixels that equal the key exactly into holes; a pixel only blended with the key stays
// opaque. The canvas itself is changed: its key pixels are black afterwards, so a second call with
// the same key would no longer find them.
Bytes Canvas::Ico(COLORREF transparent) {
    HBITMAP mask = CreateBitmap(w_, h_, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ mold = SelectObject(mdc, mask);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            bool clear = GetPixel(dc_, x, y) == transparent;
            SetPixel(mdc, x, y, clear ? RGB(255, 255, 255) : RGB(0, 0, 0));
            // Drawing an icon ANDs the screen with the mask, then XORs in the colour. Mask 1 with
            // black leaves the screen as it was; any other colour would tint the hole.
            if (clear) SetPixel(dc_, x, y, RGB(0, 0, 0));
        }
    SelectObject(mdc, mold);
    DeleteDC(mdc);
    SelectObject(dc_, old_);
    ICONINFO info{TRUE, 0, 0, mask, bmp_};
    // CreateIconIndirect copies both bitmaps, so the mask is still ours to delete and bmp_ stays
    // with the canvas.
    HICON icon = CreateIconIndirect(&info);
    Bytes out = plat::EncodeIconIco(icon);
    DestroyIcon(icon);
    DeleteObject(mask);
    SelectObject(dc_, bmp_);
    return out;
}

void Fill(HDC dc, RECT r, COLORREF c) {
    plat::FillSolidRect(dc, r, c);
}

void Frame(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void Text(HDC dc, const std::string& cp936, RECT r, COLORREF c, int height, bool bold, UINT format) {
    // The minus sign asks for the height of the characters themselves, not of the line cell with
    // its leading.
    HFONT font = CreateFont(-height, 0, 0, 0, bold ? FW_BOLD : 400, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, c);
    DrawText(dc, cp936.c_str(), int(cp936.size()), &r, format | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteObject(font);
}

COLORREF SuitColour(int colour) {
    return colour == 0 || colour == 2 ? RGB(210, 20, 30) : RGB(20, 20, 20);
}

void Suit(HDC dc, int colour, int cx, int cy, int size) {
    COLORREF c = SuitColour(colour);
    HBRUSH brush = CreateSolidBrush(c);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
    // Integer parts of the size: 20 gives h = 10 and q = 5, so a sign reaches from cy - 10 to cy +
    // 10.
    int s = size, h = s / 2, q = s / 4;
    switch (colour) {
    case 0: { // diamond
        POINT p[] = {{cx, cy - h}, {cx + h * 3 / 4, cy}, {cx, cy + h}, {cx - h * 3 / 4, cy}};
        Polygon(dc, p, 4);
        break;
    }
    case 2: { // heart: two lobes over a point
        Ellipse(dc, cx - h, cy - h, cx + 1, cy + 1);
        Ellipse(dc, cx - 1, cy - h, cx + h, cy + 1);
        POINT p[] = {{cx - h + 1, cy - q + 2}, {cx + h - 1, cy - q + 2}, {cx, cy + h}};
        Polygon(dc, p, 3);
        break;
    }
    case 3: { // spade: a heart upside down on a stem
        POINT p[] = {{cx, cy - h}, {cx + h - 1, cy + q - 2}, {cx - h + 1, cy + q - 2}};
        Polygon(dc, p, 3);
        Ellipse(dc, cx - h, cy - 1, cx + 1, cy + h - q + 1);
        Ellipse(dc, cx - 1, cy - 1, cx + h, cy + h - q + 1);
        POINT stem[] = {{cx, cy + q - 2}, {cx + q, cy + h}, {cx - q, cy + h}};
        Polygon(dc, stem, 3);
        break;
    }
    // Any colour but 0, 2 and 3 ends here. With size 20 the leaves have radius 6, and the side
    // ones overlap the top one and the stem, leaving no gap in the middle.
    default: { // club: three leaves on a stem
        int r = s * 3 / 10;
        Ellipse(dc, cx - r, cy - h, cx + r, cy - h + 2 * r);
        Ellipse(dc, cx - h, cy - r / 2, cx - h + 2 * r, cy - r / 2 + 2 * r);
        Ellipse(dc, cx + h - 2 * r, cy - r / 2, cx + h, cy - r / 2 + 2 * r);
        POINT stem[] = {{cx, cy - q}, {cx + q, cy + h}, {cx - q, cy + h}};
        Polygon(dc, stem, 3);
        break;
    }
    }
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(brush);
    DeleteObject(pen);
}

} // namespace resgen
