/*
 * Converts between seat numberings. SeatMap relates a desk's seat number to a location counted
 * round the table from the local player's seat, stepping over empty seats by looking through
 * persons. DeskPairing does plain arithmetic between a client desk and the server's table, where
 * in double style two neighbouring desks share one table.
 */
#include "framework/seat_map.h"

#include "platform/dialog.h"
#include "platform/mfc/cstring.h"

namespace vyn {

void SeatMap::ShowSeatNotice(const char* text) {
    MessageBox(nullptr, text, nullptr, MB_OK);
}

bool SeatMap::HasPerson(short seat, bool playingOnly) const {
    for (const PersonRecord* p : persons)
        if (p && p->seatno == seat && (!playingOnly || p->status == kPlayingStatus)) return true;
    return false;
}

// With 4 seats, mySeat 2 and players on 0 and 1, location 1 steps over empty seat 3 and gives 0,
// location 2 gives 1, and location 3 meets seat 2 again and gives -1.
short SeatMap::GetSeatNoFromLoc(short loc) const {
    if (loc < 0 || loc >= seatCount) {
        if (notice) {
            CString text;
            text.Format("GetSeatNoFromLoc: 无效loc:%d", loc);
            notice(text);
        }
        return -1;
    }
    if (loc == 0) return mySeat;
    if (seatCount < 2) return -1;
    short seat = mySeat;
    for (short counted = 0; counted < seatCount - 1;) {
        // The next seat with a player. Coming round to my own seat ends the walk: my seat is location 0
        // only, never shown a second time.
        int passed = 0;
        do {
            seat = short(seat + 1 >= seatCount ? 0 : seat + 1);
            // The step count ends the walk even when mySeat is no valid seat and is therefore
            // never met.
            if (++passed > seatCount || seat == mySeat) return -1;
        } while (!HasPerson(seat, true));
        if (++counted == loc) return seat;
    }
    return -1;
}

short SeatMap::GetLocFromSeatNo(short seat) const {
    if (seat == mySeat) return 0;
    short count = 0;
    for (short i = 1; i < seatCount; ++i) {
        // Wraps past the last seat: with 4 seats and mySeat 2, i = 1, 2, 3 visits seats 3, 0, 1.
        int s = mySeat + i;
        if (s >= seatCount) s -= seatCount;
        if (!HasPerson(short(s), false)) continue;
        ++count;
        if (s == seat) return count;
    }
    return count;
}

short DeskPairing::GetServerSeatNo(short desk, short seat) const {
    if (desk < 0 || seat < 0) return -1;
    // With 4 seats per desk, seat 1 at odd desk 3 becomes server seat 5, at server desk 1; at even
    // desk 2 it stays 1.
    return doubleStyle && desk % 2 == 1 ? short(seat + seatCount) : seat;
}

short DeskPairing::GetServerDeskNo(short desk, short seat) const {
    if (desk < 0 || seat < 0) return -1;
    return doubleStyle ? short(desk / 2) : desk;
}

short DeskPairing::GetSeatNoFromServer(short desk, short serverSeat) const {
    if (desk < 0 || serverSeat < 0) return -1;
    // The reverse step: with 4 seats, server seat 5 becomes 1. The desk is only checked for being
    // negative.
    return doubleStyle && serverSeat >= seatCount ? short(serverSeat - seatCount) : serverSeat;
}

short DeskPairing::GetPairFirstDesk(short desk) {
    return desk % 2 == 1 ? short(desk - 1) : desk;
}

short DeskPairing::GetPairSecondDesk(short desk) {
    return desk % 2 == 1 ? desk : short(desk + 1);
}

} // namespace vyn
