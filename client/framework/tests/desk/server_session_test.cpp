// One player enters the reference server's table, sees the others and a watcher come and go.
#include "server_session.h"

#include "testing/golden.h"

using namespace desktest;

namespace {

TEST_F(ServerSessionTest, EnterSeeTheTableWatchAndLeave) {
    RawClient other(server.port);
    other.Enter(kOther, kDesk, 3, -1);
    OpenTable();
    Enter();

    // The login reply, the person list and my state, each through the trailer check and the common handlers.
    ASSERT_TRUE(PumpUntil([&] { return Received(MSG_PERSON_STATE); }));
    EXPECT_EQ(desk->received, (std::vector<WORD>{MSG_LOGIN_REPLY, MSG_PERSON_LIST, MSG_PERSON_STATE}));
    EXPECT_NE(vyn::GetLoginValue(), 0u);
    EXPECT_FALSE(host.KillTimer(DeskTimers::kEntryWatchdog)) << "the person list ended the entry watchdog";
    EXPECT_TRUE(host.KillTimer(DeskTimers::kDataWatchdog)) << "armed by the login reply";
    // The server took every frame: the entry message with the fixed trailer, the keep-alive numbered from
    // the login reply and keyed with its value.
    std::string frames = Ask(R"({"cmd": "received", "conn": 2})");
    EXPECT_NE(frames.find(R"("type": 1501, "sequence": 1,)"), std::string::npos) << frames;
    EXPECT_NE(frames.find(R"("type": 1511)"), std::string::npos) << frames;
    EXPECT_EQ(frames.find(R"("accepted": false)"), std::string::npos) << frames;

    // Seats mapped from me at seat 1 of four: the other player at seat 3 is the next location.
    ASSERT_EQ(desk->persons.List().size(), 2u);
    PersonRecord* other_p = desk->persons.FindById(kOther);
    ASSERT_TRUE(other_p);
    EXPECT_EQ(other_p->seatno, 3);
    EXPECT_EQ(other_p->deskno, kDesk);
    EXPECT_EQ(other_p->status, 4);
    EXPECT_EQ(desk->GetLocFromSeatNo(3), 1);
    EXPECT_EQ(desk->GetSeatNoFromLoc(1), 3);
    EXPECT_EQ(desk->GetLocFromSeatNo(0), 1) << "an empty seat maps to the count of the others";
    PersonRecord* me = desk->GetMe();
    EXPECT_EQ(desk->lines,
              std::vector<std::string>{"0:" + std::string(me->nickname) + "(" + me->username + ")进入牌桌"})
        << "my own state";
    desk->lines.clear();

    // A second client enters as a watcher of seat 3, then leaves.
    RawClient watcher(server.port);
    watcher.Enter(kWatcher, kDesk, 3, 1);
    ASSERT_TRUE(PumpUntil([&] { return desk->lines.size() == 1; }));
    ASSERT_TRUE(desk->persons.FindById(kWatcher));
    const std::string nick = desk->persons.FindById(kWatcher)->nickname,
                      user = desk->persons.FindById(kWatcher)->username;
    const std::string watched = "[旁观<" + std::string(other_p->nickname) + ">])";
    EXPECT_EQ(desk->lines[0], "0:" + nick + "(" + user + watched + "进入牌桌");
    EXPECT_EQ(desk->persons.FindById(kWatcher)->status, 5);
    // Both players sit at their locations on the table, once the paints pending are done.
    plat::test::PumpMessages();
    UpdateWindow(desk->m_wndTable.m_hWnd);
    EXPECT_TRUE(
        plat::test::WindowMatchesGolden(desk->m_wndTable.m_hWnd, ORVANE_GOLDEN("table_two_players.png")));

    watcher.Send(MSG_WATCHER_EXIT, WatcherLeaveBody{kWatcher, 3, 1, 0, {}}, vyn::TrailerKind::Keyed);
    ASSERT_TRUE(PumpUntil([&] { return desk->lines.size() == 2; }));
    EXPECT_EQ(desk->lines[1], "32768:" + nick + "(" + user + watched + "离开了");
    EXPECT_FALSE(desk->persons.FindById(kWatcher));
    EXPECT_EQ(desk->persons.RecordCount(), 3u) << "the record stays for the controls that may hold it";
    EXPECT_EQ(desk->closed, 0);
}

} // namespace
