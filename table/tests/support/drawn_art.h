// Pictures the tests hand to the table as the client would: labelled bitmaps for the sign bitmaps and the
// score-list header pieces.
#pragma once

#include "platform/gdi.h"

#include <string>

// A w x h bitmap filled with `fill`, with `label` centred in `ink` (宋体 12).
HBITMAP DrawLabelBitmap(int w, int h, COLORREF fill, COLORREF ink, const std::string& label);
