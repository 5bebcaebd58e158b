/*
 * Paints a labelled bitmap through a memory device context; font and bitmap are selected out
 * before the context is deleted, which leaves the returned bitmap free for the caller to use and
 * delete.
 */
#include "drawn_art.h"

HBITMAP DrawLabelBitmap(int w, int h, COLORREF fill, COLORREF ink, const std::string& label) {
    HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT r{0, 0, w, h};
    plat::FillSolidRect(mem, r, fill);
    static HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old_font = SelectObject(mem, font);
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, ink);
    DrawText(mem, label.c_str(), int(label.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(mem, old_font);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bmp;
}
