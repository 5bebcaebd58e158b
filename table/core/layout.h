// Where things lie on the card table: the formulas of the seats and of the landlord view as plain
// functions of the client size and the fan sizes, so the classes that place windows stay thin. W and H are
// the control window's client size; "/" truncates toward zero as C++ does.
#pragma once

#include "platform/base.h"

namespace table_layout {

// Where a location sits at the table: 0 is the local player at the bottom; three seats: 1 left, 2 right;
// four seats: 1 left, 2 top, 3 right. kNone for a location not at the table.
enum class Side { kBottom, kLeft, kTop, kRight, kNone };
Side SideOf(int seats, int loc);

// The seat's information places (avatar, ready sign, clock, name block, bid and landlord sign); `played`
// is the current fan size of the seat's played cards and `high` the raise of a selected card.
struct SeatInfo {
    RECT avatar;
    RECT ready;
    RECT clock;
    RECT name; // the 100 x 40 name block
    RECT sign;
};
SeatInfo SeatInfoRects(int seats, int loc, int W, int H, int high, SIZE played);

// The played-cards area: empty while it holds no cards. my_bottom is the bottom line the view keeps for
// the local player's played cards (the top of the play-button row).
RECT PlayedRect(int seats, int loc, int W, int H, int high, SIZE played, int count, int my_bottom,
                const RECT& avatar);

// A hand area of another seat, three seats only: below the avatar, aligned with its outer edge. Location 0
// gets an empty rectangle; with four seats the current rectangle stays.
RECT HandRect(int seats, int loc, SIZE area, const RECT& avatar, const RECT& current);

// The second hand area centred on the table (0 x 0 for location 0).
RECT CentredHandRect(int loc, int W, int H, SIZE area);

// The local hand: 32 pixels above the bottom, centred, at x = 0 when wider than the client area.
RECT MyHandRect(int W, int H, int high, SIZE fan);

// The landlord view's rows and buttons.
struct TableRows {
    RECT play_row;    // 出牌 and 过牌; its top is the bottom line of the local played cards
    RECT start;       // 开始
    POINT bid_origin; // 1分, 2分, 3分 and the bidding 过牌
    POINT toolbar;    // the toolbar buttons
    RECT exit;        // 退出 icon button; its label lies 30 pixels wide to its right
    RECT setup;       // 设置 icon button
};
TableRows TableRowRects(int W, int H, int high, SIZE my_played, int sign_width);

// The bottom cards (face up): 30 from the top with three seats, 60 otherwise, centred.
RECT BottomRect(int seats, int W, SIZE fan);
// The face-down bottom cards: 50 from the top on a screen narrower than 1024 pixels, else 90, centred.
RECT CoveredBottomRect(int screen_width, int W, SIZE fan);
// The score list, centred 30 pixels above the middle.
RECT ScoreListRect(int W, int H, SIZE list);
// The background cache size for a screen width: 720 x 650 from 1024 pixels on, else 580 x 500.
SIZE CacheSize(int screen_width);

} // namespace table_layout
