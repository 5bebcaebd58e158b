// The landlord's seat: its avatar, clock, ready sign, bid or landlord sign and name block, laid out for its
// place at the table and drawn by the landlord view.
#pragma once

#include "location.h"

#include <string>

class CLandlordPokeTable_3;

class CLandlordTableLocation : public CHoldOneTableLocation {
public:
    CLandlordTableLocation(HWND parent, short seats, short loc, CLandlordPokeTable_3* view);

    void DrawInfo(HDC dc) override;
    void LayoutInfo() override;
    void LayoutPlayedArea() override;

    // Where a change of the cards-left count from `before` shows in the current layout: the first name
    // line, or an empty rectangle when that line reads the same (or nothing is drawn for the seat).
    RECT CardsLeftChange(short before);

    short m_nDeclareScore = -1;
    RECT m_rcSign{};

private:
    // Line 0 or 1 of the 100 x 40 name block at m_rcName's top-left.
    RECT NameLine(int line) const;
    // The two name lines on the background, in the block.
    void DrawNames(HDC dc, const RECT& block, bool three);
    // The played-cards and hand windows to their places, stacked as they are drawn.
    void PlaceCardAreas(bool three);

    CLandlordPokeTable_3* m_pLandlordView;
};

// The first line of a seat's name block: the nickname, with the cards left before it when `cards_left`
// is to be shown (1 to 10 and four seats); longer than 16 bytes it keeps its first 8 characters and "..".
std::string SeatNameLine(const char* nickname, int cards_left, bool four_seats);
