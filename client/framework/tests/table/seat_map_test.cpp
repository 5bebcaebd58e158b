// Seats and locations for three and four seats, with gaps and watchers, and the double-style desk pairs.
#include "framework/seat_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vyn;

namespace {

struct Seated {
    short seat;
    short status; // 4 playing, 5 watching
};

struct Case {
    const char* name;
    short seatCount;
    short mySeat;
    std::vector<Seated> persons;
    std::vector<short> seatOfLoc; // GetSeatNoFromLoc(0 .. seatCount - 1)
    std::vector<short> locOfSeat; // GetLocFromSeatNo(0 .. seatCount - 1)
};

const Case kCases[] = {
    {"four seats full, me at 2", 4, 2, {{0, 4}, {1, 4}, {2, 4}, {3, 4}}, {2, 3, 0, 1}, {2, 3, 0, 1}},
    // An empty seat is skipped; a seat nobody holds maps to the count of occupied seats other than mine.
    {"four seats, seat 3 empty", 4, 2, {{0, 4}, {1, 4}, {2, 4}}, {2, 0, 1, -1}, {1, 2, 0, 2}},
    {"four seats, seats 0 and 3 empty", 4, 1, {{1, 4}, {2, 4}}, {1, 2, -1, -1}, {1, 0, 1, 1}},
    {"three seats full, me at 0", 3, 0, {{0, 4}, {1, 4}, {2, 4}}, {0, 1, 2}, {0, 1, 2}},
    {"three seats full, me at 2", 3, 2, {{2, 4}, {0, 4}, {1, 4}}, {2, 0, 1}, {1, 2, 0}},
    // A seat with only a watcher gets a location but never counts towards one.
    {"three seats, a watcher alone at 1", 3, 0, {{0, 4}, {1, 5}, {2, 4}}, {0, 2, -1}, {0, 1, 2}},
    // A watcher sees the table from the seat of the player he watches.
    {"three seats, I watch seat 1", 3, 1, {{0, 4}, {1, 4}, {2, 4}, {1, 5}, {2, 5}}, {1, 2, 0}, {2, 0, 1}},
    {"four seats, watchers beside players",
     4,
     3,
     {{3, 4}, {0, 4}, {0, 5}, {2, 4}, {2, 5}},
     {3, 0, 2, -1},
     {1, 2, 2, 0}},
    {"nobody listed", 4, 1, {}, {1, -1, -1, -1}, {0, 0, 0, 0}},
};

struct Table {
    std::vector<std::unique_ptr<PersonRecord>> owned;
    std::vector<PersonRecord*> list;
    explicit Table(const std::vector<Seated>& seated) {
        for (const Seated& s : seated) {
            owned.push_back(std::make_unique<PersonRecord>());
            owned.back()->seatno = s.seat;
            owned.back()->status = s.status;
            list.push_back(owned.back().get());
        }
    }
};

} // namespace

TEST(SeatMap, LocationsBothWays) {
    for (const Case& c : kCases) {
        Table t(c.persons);
        std::vector<std::string> notices;
        SeatMap map{c.mySeat, c.seatCount, t.list, [&](const char* s) { notices.push_back(s); }};
        for (short loc = 0; loc < c.seatCount; ++loc)
            EXPECT_EQ(map.GetSeatNoFromLoc(loc), c.seatOfLoc[size_t(loc)]) << c.name << ", location " << loc;
        for (short seat = 0; seat < c.seatCount; ++seat)
            EXPECT_EQ(map.GetLocFromSeatNo(seat), c.locOfSeat[size_t(seat)]) << c.name << ", seat " << seat;
        EXPECT_TRUE(notices.empty()) << c.name;
    }
}

TEST(SeatMap, AnInvalidLocationIsShownAndAnswersMinusOne) {
    Table t({{0, 4}, {1, 4}, {2, 4}, {3, 4}});
    std::vector<std::string> notices;
    SeatMap map{2, 4, t.list, [&](const char* s) { notices.push_back(s); }};
    EXPECT_EQ(map.GetSeatNoFromLoc(4), -1);
    EXPECT_EQ(map.GetSeatNoFromLoc(-1), -1);
    EXPECT_EQ(notices,
              (std::vector<std::string>{"GetSeatNoFromLoc: 无效loc:4", "GetSeatNoFromLoc: 无效loc:-1"}));
    // Seats outside the table are never met.
    EXPECT_EQ(map.GetLocFromSeatNo(7), 3);
    EXPECT_EQ(map.GetLocFromSeatNo(-1), 3);
}

TEST(SeatMap, DoubleStyleDeskPairs) {
    const DeskPairing pairs{true, 4};
    EXPECT_EQ(pairs.GetServerSeatNo(3, 1), 5);
    EXPECT_EQ(pairs.GetServerSeatNo(2, 1), 1);
    EXPECT_EQ(pairs.GetServerDeskNo(3, 1), 1);
    EXPECT_EQ(pairs.GetServerDeskNo(2, 1), 1);
    EXPECT_EQ(pairs.GetSeatNoFromServer(1, 5), 1);
    EXPECT_EQ(pairs.GetSeatNoFromServer(1, 3), 3);
    EXPECT_EQ(DeskPairing::GetPairFirstDesk(5), 4);
    EXPECT_EQ(DeskPairing::GetPairFirstDesk(4), 4);
    EXPECT_EQ(DeskPairing::GetPairSecondDesk(4), 5);
    EXPECT_EQ(DeskPairing::GetPairSecondDesk(5), 5);
    EXPECT_EQ(DeskPairing::GetPairFirstDesk(-1), -1); // negative desks count as even
    EXPECT_EQ(DeskPairing::GetPairSecondDesk(-1), 0);
    const DeskPairing single{false, 4};
    EXPECT_EQ(single.GetServerSeatNo(3, 1), 1);
    EXPECT_EQ(single.GetServerDeskNo(3, 1), 3);
    EXPECT_EQ(single.GetSeatNoFromServer(3, 5), 5);
    for (const DeskPairing& p : {pairs, single}) {
        EXPECT_EQ(p.GetServerSeatNo(-1, 0), -1);
        EXPECT_EQ(p.GetServerSeatNo(0, -1), -1);
        EXPECT_EQ(p.GetServerDeskNo(-2, 0), -1);
        EXPECT_EQ(p.GetServerDeskNo(0, -2), -1);
        EXPECT_EQ(p.GetSeatNoFromServer(-1, 0), -1);
        EXPECT_EQ(p.GetSeatNoFromServer(0, -1), -1);
    }
}
