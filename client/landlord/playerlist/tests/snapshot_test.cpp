// The landlord player list as the table window shows it: four players and two watchers with head icons
// from both head-icon libraries and CP936 names, compared with a golden looked at by a person.
#include "player_list_fixture.h"

#include "testing/golden.h"

namespace landlord::test {
namespace {

TEST_F(PlayerListTest, SnapshotOfFourPlayersAndTwoWatchers) {
    PersonRecord people[] = {
        Person("wangfang", "王芳", 4, 0),  Person("lilei", "李雷", 4, 9),   Person("zhaomin", "赵敏", 3, 3),
        Person("chenjing", "陈静", 4, 11), Person("liuyang", "刘洋", 5, 6), Person("sunli", "孙丽", 5, 10),
    };
    const int16_t sex[] = {0, 1, 0, 0, 1, 0};
    const int32_t scores[][4] = {{1250, 40, 31, 2}, {-80, 12, 19, 0}, {430, 22, 20, 1},
                                 {2900, 75, 48, 6}, {60, 3, 2, 0},    {0, 0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        people[i].sex = sex[i];
        people[i].ismember = i % 2;
        people[i].gamescore = scores[i][0];
        people[i].winnum = scores[i][1];
        people[i].losenum = scores[i][2];
        people[i].equalnum = scores[i][3];
        services.players.push_back(&people[i]);
    }
    services.me = &people[1];
    imp->ApplySkin();
    imp->FillPersonList();
    imp->Move(0, 0, 460, 140);
    table.MoveWindow(0, 0, 460, 140);
    clock.advance(1000);
    plat::test::Click(imp->ControlWindow().m_hWnd, 200, 20 + 2 * 18 + 9); // 赵敏 selected
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(table.m_hWnd, ORVANE_GOLDEN("player_list.png")));
}

} // namespace
} // namespace landlord::test
