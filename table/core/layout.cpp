/*
 * Computes rectangles and points for the seats, card fans, buttons and score list from sizes
 * alone, so nothing is stored between calls. SideOf turns a seat count and location into a side of
 * the table, and the seat functions choose their formula by that side. Results feed later calls:
 * the avatar from SeatInfoRects goes into PlayedRect and HandRect, and the top of TableRowRects'
 * play row serves as PlayedRect's my_bottom.
 */
#include "layout.h"

namespace table_layout {

namespace {

constexpr RECT Rc(int l, int t, int r, int b) {
    return RECT{l, t, r, b};
}
constexpr RECT kEmpty{0, 0, 0, 0};

} // namespace

// The same location means another side under another seat count: 2 is right with three seats but
// top with four. Any other count gives kNone, which the callers turn into empty rectangles.
Side SideOf(int seats, int loc) {
    if (seats == 3) {
        switch (loc) {
        case 0: return Side::kBottom;
        case 1: return Side::kLeft;
        case 2: return Side::kRight;
        default: return Side::kNone;
        }
    }
    if (seats == 4) {
        switch (loc) {
        case 0: return Side::kBottom;
        case 1: return Side::kLeft;
        case 2: return Side::kTop;
        case 3: return Side::kRight;
        default: return Side::kNone;
        }
    }
    return Side::kNone;
}

SeatInfo SeatInfoRects(int seats, int loc, int W, int H, int high, SIZE played) {
    const int x0 = (W - 32) / 2;
    // Centres the 64 pixels of ready sign and avatar in the height left after the raise and the
    // played fan. With H = 600, high = 20 and played.cy = 96, y1 is 210: ready sign 178 to 210,
    // avatar 210 to 242.
    const int y1 = (H - high - played.cy - 64) / 2;
    const Side side = SideOf(seats, loc);
    SeatInfo s{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    auto name_at = [](int x, int y) { return Rc(x, y, x + 100, y + 40); };
    if (seats == 4) {
        switch (side) {
        case Side::kBottom:
            // The clock covers the ready sign's place and 20 pixels more; the landlord sign starts
            // where the clock ends. For W = 800, x0 is 384: ready 352 to 384, clock 332 to 384,
            // sign 308 to 332.
            s = {Rc(x0, H - 32, x0 + 32, H), Rc(x0 - 32, H - 32, x0, H), Rc(x0 - 52, H - 32, x0, H),
                 name_at(x0 + 32, H - 32), Rc(x0 - 76, H - 32, x0 - 52, H)};
            break;
        case Side::kLeft:
            s = {Rc(0, y1, 32, y1 + 32), Rc(0, y1 - 32, 32, y1), Rc(0, y1 - 32, 52, y1), name_at(32, y1),
                 Rc(0, y1 - 56, 24, y1 - 24)};
            break;
        case Side::kTop:
            s = {Rc(x0, 0, x0 + 32, 32), Rc(x0 - 32, 0, x0, 32), Rc(x0 - 52, 0, x0, 32), name_at(x0 + 32, 0),
                 Rc(x0 - 76, 0, x0 - 52, 32)};
            break;
        case Side::kRight:
            s = {Rc(W - 32, y1, W, y1 + 32), Rc(W - 32, y1 - 32, W, y1), Rc(W - 52, y1 - 32, W, y1),
                 name_at(W - 132, y1), Rc(W - 52, y1 - 56, W - 28, y1 - 24)};
            break;
        case Side::kNone: break;
        }
        return s;
    }
    switch (side) {
    case Side::kBottom:
        s = {Rc(x0, H - 32, x0 + 32, H), Rc(x0 - 32, H - 32, x0, H), Rc(x0 - 96, H - 32, x0, H),
             name_at(x0 + 32, H - 32), kEmpty};
        break;
    case Side::kLeft:
        s = {Rc(0, y1, 32, y1 + 32), Rc(0, y1 - 32, 32, y1), Rc(32, y1 - 32, 128, y1), name_at(32, y1),
             kEmpty};
        break;
    case Side::kRight:
        s = {Rc(W - 32, y1, W, y1 + 32), Rc(W - 32, y1 - 32, W, y1), Rc(W - 128, y1 - 32, W - 32, y1),
             name_at(W - 132, y1), kEmpty};
        break;
    // A location without a side leaves here with its rectangles still empty.
    default: return s;
    }
    s.sign = s.ready; // three seats draw the signs where the ready sign is
    return s;
}

RECT PlayedRect(int seats, int loc, int W, int H, int high, SIZE played, int count, int my_bottom,
                const RECT& avatar) {
    if (count <= 0) return kEmpty;
    const int w = played.cx, h = played.cy;
    const int side_top = (H - high - 32 - h) / 2;
    switch (SideOf(seats, loc)) {
    case Side::kBottom: {
        int left = (W - w) / 2;
        return Rc(left, my_bottom - h, left + w, my_bottom);
    }
    case Side::kLeft: {
        int left = (W / 2 - w) / 2;
        // A fan wider than half the table would start off the left edge, so it starts beside the
        // avatar instead: W = 800 and w = 500 give -50, replaced by avatar.right.
        if (left < 0) left = avatar.right;
        return Rc(left, side_top, left + w, side_top + h);
    }
    case Side::kTop: {
        int left = (W - w) / 2;
        return Rc(left, 64, left + w, 64 + h);
    }
    case Side::kRight: {
        int c = W / 2;
        int left = c + (c - w) / 2;
        return Rc(left, side_top, left + w, side_top + h);
    }
    case Side::kNone: break;
    }
    return kEmpty;
}

RECT HandRect(int seats, int loc, SIZE area, const RECT& avatar, const RECT& current) {
    if (seats != 3) return current;
    const int top = avatar.bottom + 5;
    switch (SideOf(seats, loc)) {
    case Side::kLeft: return Rc(avatar.left, top, avatar.left + area.cx, top + area.cy);
    case Side::kRight: return Rc(avatar.right - area.cx, top, avatar.right, top + area.cy);
    default: return kEmpty;
    }
}

RECT CentredHandRect(int loc, int W, int H, SIZE area) {
    if (loc == 0) area = SIZE{0, 0};
    int left = (W - area.cx) / 2;
    int bottom = (H - area.cy) / 2;
    return Rc(left, bottom - area.cy, left + area.cx, bottom);
}

RECT MyHandRect(int W, int H, int high, SIZE fan) {
    int bottom = H - 32;
    // The window is taller than the fan by the raise, leaving room for a selected card to move up.
    // H = 600, high = 20 and fan.cy = 96 give 452 to 568.
    int top = bottom - high - fan.cy;
    int left = (W - fan.cx) / 2;
    if (left < 0) left = 0;
    return Rc(left, top, left + fan.cx, bottom);
}

TableRows TableRowRects(int W, int H, int high, SIZE my_played, int sign_width) {
    TableRows t{};
    // Bottom edge of the play row. If the played fan is as tall as the hand fan, this is exactly
    // the top of MyHandRect: 600 - 20 - 96 - 32 = 452.
    const int c = H - high - my_played.cy - 32;
    const int row_left = (W - 96) / 2;
    t.play_row = Rc(row_left, c - 27, row_left + 96, c);
    t.start = Rc(t.play_row.right + 10, c - 27, t.play_row.right + 10 + 48, c);
    t.bid_origin = POINT{(W - 192) / 2, c - 32};
    t.toolbar = POINT{sign_width, 0};
    t.exit = Rc(W - 74, 5, W - 50, 29);
    // Ends 36 pixels left of the exit icon, which leaves space for this button's own 30-pixel
    // label.
    t.setup = Rc(W - 134, 5, W - 110, 29);
    return t;
}

RECT BottomRect(int seats, int W, SIZE fan) {
    int top = seats == 3 ? 30 : 60;
    int left = (W - fan.cx) / 2;
    return Rc(left, top, left + fan.cx, top + fan.cy);
}

RECT CoveredBottomRect(int screen_width, int W, SIZE fan) {
    int top = screen_width < 1024 ? 50 : 90;
    int left = (W - fan.cx) / 2;
    return Rc(left, top, left + fan.cx, top + fan.cy);
}

RECT ScoreListRect(int W, int H, SIZE list) {
    int left = (W - list.cx) / 2;
    int top = (H - list.cy) / 2 - 30;
    return Rc(left, top, left + list.cx, top + list.cy);
}

SIZE CacheSize(int screen_width) {
    return screen_width >= 1024 ? SIZE{720, 650} : SIZE{580, 500};
}

} // namespace table_layout
