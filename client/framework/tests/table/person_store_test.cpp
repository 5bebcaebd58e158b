// Persons joining from the server's lists and entries, and removed persons that stay alive for the controls
// that still point at them.
#include "framework/person_store.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vyn;

namespace {

PlayerInfoRecord Player(uint32_t id, short seat, short desk, short headpic) {
    PlayerInfoRecord r{};
    r.id = id, r.seatno = seat, r.deskno = desk, r.headpicid = headpic, r.status = 4;
    std::strcpy(r.nickname, "牌友");
    return r;
}

const NewcomerRules kDouble{3, 10, DeskPairing{true, 4}};

} // namespace

TEST(PersonStore, ListsAppendNewcomersAndOverwriteKnownPersons) {
    PersonStore store;
    PersonRecord me;
    me.id = 1, me.seatno = 1, me.deskno = 3, me.status = 4;
    store.Add(me);
    // Desk 3 is the second of its pair: server seats 4 to 7 are its seats 0 to 3.
    MergePersonList(store, {Player(2, 6, 1, 23), Player(1, 5, 1, 4)}, kDouble);
    ASSERT_EQ(store.List().size(), 2u);
    const PersonRecord* newcomer = store.FindById(2);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_EQ(newcomer->seatno, 2);
    EXPECT_EQ(newcomer->deskno, 3);
    EXPECT_EQ(newcomer->headpicid, 3);
    EXPECT_STREQ(newcomer->nickname, "牌友");
    // A known person takes the record as sent: the server's seat and desk, the head picture unreduced.
    const PersonRecord* known = store.FindById(1);
    EXPECT_EQ(known->seatno, 5);
    EXPECT_EQ(known->deskno, 1);
    EXPECT_EQ(known->headpicid, 4);

    MergePersonList(store, std::vector<PlayerInfoRecord>{}, kDouble);
    EXPECT_EQ(store.List().size(), 2u);
}

TEST(PersonStore, WatchersAndRefereesJoinWithTheirOwnRules) {
    PersonStore store;
    WatcherInfoRecord w{};
    w.id = 7, w.seatno = 4, w.status = 5, w.headpicid = 12;
    RefereeInfoRecord ref{};
    ref.id = 8, ref.kind = 1, ref.deskno = 9;
    const NewcomerRules noIcons{2, 0, DeskPairing{false, 4}};
    MergePersonList(store, {w}, noIcons);
    MergePersonList(store, {ref}, noIcons);
    EXPECT_EQ(store.FindById(7)->seatno, 4); // single style keeps the server seat
    EXPECT_EQ(store.FindById(7)->headpicid, 12);
    EXPECT_EQ(store.FindById(8)->seatno, 0);
    EXPECT_EQ(store.FindById(8)->deskno, 2);
    EXPECT_EQ(store.FindById(8)->priority, 2);
}

TEST(PersonStore, EntriesAddOnlyNewcomers) {
    PersonStore store;
    PersonRecord* first = AddNewcomer(store, Player(5, 7, 1, 15), kDouble);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->seatno, 3);
    EXPECT_EQ(AddNewcomer(store, Player(5, 0, 0, 0), kDouble), nullptr);
    EXPECT_EQ(first->seatno, 3) << "a repeated entry changes nothing";
    EXPECT_EQ(store.List().size(), 1u);
    EXPECT_EQ(store.FindAtDesk(3, 3, 4), first);
    EXPECT_EQ(store.FindAtDesk(2, 3, 4), nullptr);
    EXPECT_EQ(store.FindBySeat(3, 4), first);
    EXPECT_EQ(store.FindBySeat(3, 5), nullptr);
}

TEST(PersonStore, RemovedPersonsStayAliveUntilAllAreDeleted) {
    PersonStore store;
    PersonRecord p;
    p.id = 3;
    PersonRecord* shown = store.Add(p);
    store.Add(p); // the same id twice: only the first goes
    EXPECT_TRUE(store.Remove(3));
    ASSERT_EQ(store.List().size(), 1u);
    EXPECT_NE(store.List()[0], shown);
    EXPECT_FALSE(store.Remove(99));
    // A control still holding the pointer reads a live record (the sanitizers would see otherwise).
    EXPECT_EQ(shown->id, 3u);
    EXPECT_EQ(store.RecordCount(), 2u);
    store.DeleteAll();
    EXPECT_TRUE(store.List().empty());
    EXPECT_EQ(store.RecordCount(), 0u);
}
