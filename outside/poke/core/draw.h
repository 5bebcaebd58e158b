// Drawing a fan into a device context: the background, then each card in fan order from the face sheet or
// the back bitmap, every pixel drawn once where the fan lies in a line. The bitmaps are read only inside
// their bounds.
#pragma once

#include "core/fan.h"

namespace felto {

struct FanArt {
    HBITMAP face = nullptr; // 13 x 5 cells
    HBITMAP back = nullptr;
    bool backs = false; // every card by its back
    HBRUSH background = nullptr;
};

// The card size: a cell of the face sheet, or the back's size when the sheet is smaller than 13 x 5 pixels
// or missing; 71 x 96 without either.
SIZE CardSize(HBITMAP face, HBITMAP back);

// The sheet cell (column, row) of a card; false for a card the sheet has no cell for.
bool SheetCell(SHORT value, SHORT color, int* column, int* row);

// Draws into dc: `area` where no card lies filled with the background, then the cards meeting the clip box,
// each only as far as the card laid on it leaves it shown.
void DrawFan(HDC dc, const RECT& area, const Fan& fan, const FanLayout& layout, const FanArt& art);

} // namespace felto
