// Seats as the server numbers them and locations on the screen. A location counts from the local player (0)
// over the occupied seats that follow in increasing seat order, wrapping from the last seat to seat 0. The
// two directions count differently: a seat counts towards a location only with a playing person (status 4),
// while a location is found for a seat with anyone at it, watchers included.
#pragma once

#include "records/person.h"

#include <functional>
#include <vector>

namespace vyn {

constexpr short kPlayingStatus = 4;

struct SeatMap {
    short mySeat;
    short seatCount;
    const std::vector<PersonRecord*>& persons;
    // Shows an invalid location; the default is a message box.
    std::function<void(const char* text)> notice = ShowSeatNotice;

    static void ShowSeatNotice(const char* text);

    // -1 (after the notice "GetSeatNoFromLoc: 无效loc:%d") for a location outside 0 .. seatCount - 1; -1 too
    // when fewer seats count than the location needs.
    short GetSeatNoFromLoc(short loc) const;
    // 0 for my seat; a seat nobody occupies gives the number of occupied seats other than mine.
    short GetLocFromSeatNo(short seat) const;

private:
    bool HasPerson(short seat, bool playingOnly) const;
};

// Double style pairs local desks 2k and 2k + 1 into server desk k with 2 x seatCount seats. Each gives -1
// for a negative argument.
struct DeskPairing {
    bool doubleStyle;
    short seatCount;

    short GetServerSeatNo(short desk, short seat) const;
    short GetServerDeskNo(short desk, short seat) const;
    short GetSeatNoFromServer(short desk, short serverSeat) const;
    static short GetPairFirstDesk(short desk);
    static short GetPairSecondDesk(short desk);
};

} // namespace vyn
