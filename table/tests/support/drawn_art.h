// The pictures of the table control's module, drawn here for the tests: clock digits, the colon, toolbar,
// ready, bid, landlord, 设置 and 退出 icons and the two face bitmaps of the big buttons.
#pragma once

#include "table_art.h"

#include <string>

class DrawnArt : public TableArt {
public:
    HICON LoadIcon(HINSTANCE module, int id) override;
    HBITMAP LoadBitmap(HINSTANCE module, int id) override;
    std::span<const uint8_t> FindWave(HINSTANCE, const char*) override { return {}; }
};

// A w x h bitmap filled with `fill`, with `label` centred in `ink` (宋体 12).
HBITMAP DrawLabelBitmap(int w, int h, COLORREF fill, COLORREF ink, const std::string& label);
