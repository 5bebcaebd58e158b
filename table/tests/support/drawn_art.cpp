#include "drawn_art.h"

#include "table_ids.h"

#include <vector>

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

namespace {

HICON MakeIcon(int w, int h, COLORREF fill, COLORREF ink, const std::string& label) {
    HBITMAP colour = DrawLabelBitmap(w, h, fill, ink, label);
    std::vector<uint8_t> bits(size_t((w + 15) / 16 * 2 * h), 0); // all opaque
    HBITMAP mask = CreateBitmap(w, h, 1, 1, bits.data());
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

} // namespace

HICON DrawnArt::LoadIcon(HINSTANCE, int id) {
    using namespace table_ids;
    if (id >= kIconDigit0 && id < kIconDigit0 + 10)
        return MakeIcon(13, 24, RGB(20, 20, 20), RGB(255, 220, 0), std::to_string(id - kIconDigit0));
    if (id >= kIconBid1 && id < kIconBid1 + 3)
        return MakeIcon(20, 20, RGB(250, 160, 0), RGB(120, 0, 0), std::to_string(id - kIconBid1 + 1));
    switch (id) {
    case kIconColon: return MakeIcon(13, 24, RGB(20, 20, 20), RGB(255, 220, 0), ":");
    case kIconPrevTrick: return MakeIcon(24, 24, RGB(60, 120, 200), RGB(255, 255, 255), "<");
    case kIconNextTrick: return MakeIcon(24, 24, RGB(60, 120, 200), RGB(255, 255, 255), ">");
    case kIconSave: return MakeIcon(24, 24, RGB(60, 120, 200), RGB(255, 255, 255), "存");
    case kIconAutoPlay: return MakeIcon(24, 24, RGB(60, 120, 200), RGB(255, 255, 255), "自");
    case kIconPrevStep: return MakeIcon(24, 24, RGB(120, 60, 200), RGB(255, 255, 255), "[");
    case kIconNextStep: return MakeIcon(24, 24, RGB(120, 60, 200), RGB(255, 255, 255), "]");
    case kIconPause: return MakeIcon(24, 24, RGB(120, 60, 200), RGB(255, 255, 255), "停");
    case kIconReady: return MakeIcon(24, 24, RGB(0, 170, 0), RGB(255, 255, 255), "准");
    case kIconLord: return MakeIcon(24, 24, RGB(200, 0, 0), RGB(255, 255, 0), "地");
    case kIconSetup: return MakeIcon(24, 24, RGB(90, 90, 90), RGB(255, 255, 255), "设");
    case kIconExit: return MakeIcon(24, 24, RGB(90, 90, 90), RGB(255, 255, 255), "退");
    default: return nullptr;
    }
}

HBITMAP DrawnArt::LoadBitmap(HINSTANCE, int id) {
    switch (id) {
    case table_ids::kFaceNormal: return DrawLabelBitmap(44, 22, RGB(240, 200, 80), RGB(240, 200, 80), "");
    case table_ids::kFaceDisabled: return DrawLabelBitmap(44, 22, RGB(170, 170, 170), RGB(170, 170, 170), "");
    default: return nullptr;
    }
}
