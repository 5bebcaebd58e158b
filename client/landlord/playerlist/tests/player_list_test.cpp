// The landlord player list: its columns, players with level names, commands, skin, pop-up card and head
// icons numbered across the head-icon libraries.
#include "player_list_fixture.h"

#include <platform/resource_pack.h>

#include <filesystem>

namespace landlord::test {
namespace {

// The level name is indexed by score / 100: 250 gives index 2, the third name, and bob's untouched
// score gives index 0, the first.
TEST_F(PlayerListTest, FillShowsTheEightColumnsEveryPlayerWithALevelNameAndMe) {
    services.level_names = {"新手", "入门", "熟手"};
    PersonRecord a = Person("alice", "爱丽丝", 4, 0), b = Person("bob", "鲍勃", 5, 1);
    a.gamescore = 250;
    services.players = {&a, &b};
    services.me = &b;
    // Set before the fill, because the double mode expected below comes from this global; the four
    // seats come from the fixture's SetUp.
    g_bDoubleStyle = TRUE;
    imp->FillPersonList();

    std::vector<std::pair<SHORT, std::string>> columns;
    for (LONG i = 0; i < State().columns; ++i) {
        SHORT id = -1;
        char title[32];
        state->GetColumnAt(i, &id, title, sizeof title);
        columns.push_back({id, title});
    }
    EXPECT_EQ(columns, (std::vector<std::pair<SHORT, std::string>>{{0, "用户名"},
                                                                   {1, "昵称"},
                                                                   {2, "性别"},
                                                                   {3, "会员"},
                                                                   {4, "游戏积分"},
                                                                   {5, "胜局数"},
                                                                   {6, "负局数"},
                                                                   {7, "平局数"}}));
    EXPECT_EQ(services.levelled, (std::vector<PersonRecord*>{&a, &b}));
    EXPECT_STREQ(a.level_name, "熟手");
    EXPECT_STREQ(b.level_name, "新手");
    PersonListState s = State();
    EXPECT_EQ(s.persons, 2);
    EXPECT_EQ(s.me, &b);
    EXPECT_EQ(s.list_mode, 5);
    EXPECT_EQ(s.double_mode, 1);
    EXPECT_EQ(s.double_seats, 4);
    // Rows follow the order of services.players, so row 0 is alice; column 4 is the game score as
    // plain text.
    EXPECT_EQ(Cell(0, 1), "爱丽丝");
    EXPECT_EQ(Cell(0, 4), "250");
}

TEST_F(PlayerListTest, FriendAndDislikeCommandsReachTheControlOwnedByTheAdapter) {
    ASSERT_EQ(State().commands, 2);
    std::vector<std::tuple<HWND, int32_t, int32_t, int32_t>> got;
    for (LONG i = 0; i < 2; ++i) {
        CGameCommand* c = nullptr;
        state->GetCommandAt(i, &c);
        // The control hands back base pointers, so the cast proves the concrete type before its
        // fields are read.
        auto* command = dynamic_cast<CMakeFriendAndDislike*>(c);
        ASSERT_NE(command, nullptr);
        got.push_back({command->m_hOwner, command->m_nCommandId, command->m_nValue, command->m_nFlag});
    }
    // Both commands carry the table window as owner and the value 1; they differ in command id and
    // in the flag, 1 for the first and 0 for the second.
    EXPECT_EQ(got, (std::vector<std::tuple<HWND, int32_t, int32_t, int32_t>>{{table.m_hWnd, 50001, 1, 1},
                                                                             {table.m_hWnd, 50002, 1, 0}}));
}

TEST_F(PlayerListTest, ApplySkinAddsTheLandlordsBackgroundModuleAndColour) {
    imp->ApplySkin();
    PersonListState s = State();
    EXPECT_EQ(s.bk_bitmap, nullptr);
    EXPECT_EQ(s.skin_module, services.style);
    // The background colour comes from the services' listBk, whereas the next colour comes from
    // the person-list element, so the two must not be mixed up.
    EXPECT_EQ(s.colors[kRosterBkColor], services.listBk);
    EXPECT_EQ(s.colors[1], services.elements.m_PersonList.m_crListColor1);
    EXPECT_EQ(ImageList_GetImageCount(s.heads), 12);
    EXPECT_EQ(ImageList_GetImageCount(s.skins), 3);
}

// SetUp has already loaded the libraries, so the counts are read straight away. The second load
// call must leave the 12 icons alone: appending again would break the match between index and icon
// number.
TEST_F(PlayerListTest, HeadIconsAreNumberedAcrossTheLibrariesUpToTheFirstMissing) {
    CTable_PersonListShowElements& e = services.elements.m_PersonList;
    EXPECT_STREQ(e.m_szHeadIconDllName, "head");
    EXPECT_EQ(e.m_nHeadIconCount, 12) << "8 in 'a', then IDI_8 to IDI_11 in 'b'; 'c' is missing";
    ASSERT_EQ(e.m_arrHeadIcons.size(), 12u);
    for (HICON icon : e.m_arrHeadIcons) EXPECT_NE(icon, nullptr);
    EXPECT_EQ(e.m_arrHeadIconDlls.size(), 2u);
    e.LoadHeadIconDlls();
    EXPECT_EQ(e.m_arrHeadIcons.size(), 12u) << "loaded once";
}

// Head-icon libraries of the test's own under <dir>\room: each a count string and its icons.
void WriteHeadLibrary(const std::string& dir, const std::string& file, const std::string& count,
                      std::vector<int> icons, HMODULE art) {
    // Succeeds when the folder already exists, so several libraries can be written into the same
    // one.
    std::filesystem::create_directories(dir + "/room");
    plat::PackWriter pack;
    pack.AddString(1, count);
    HRSRC source = FindResource(art, "IDI_0", RT_GROUP_ICON);
    std::vector<uint8_t> ico;
    // If the art has no IDI_0, the bytes stay empty and the pack is still written, which would
    // surface later as icons that fail to load.
    if (source) {
        auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(art, source)));
        ico.assign(bytes, bytes + SizeofResource(art, source));
    }
    // Every icon gets the same picture, since the tests look at which numbers exist and not at
    // what is drawn.
    for (int i : icons) pack.Add(RT_GROUP_ICON, ("IDI_" + std::to_string(i)).c_str(), ico);
    // A failed ASSERT returns from this helper alone; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(pack.WriteFile(dir + "/room/" + file));
}

// The first library claims 3 icons and fills places 0 to 2, with place 1 null. Counts 1001 and -4
// fall outside the range and add nothing, so the last library starts at 3 and finds its IDI_3.
// That makes four places from four loaded libraries.
TEST_F(PlayerListTest, ACountOutsideZeroToAThousandAddsNoIconsAndAMissingIconKeepsItsPlace) {
    // ORVANE_TEST_DIR must be set, as a std::string cannot be built from a null pointer.
    const std::string dir = std::string(std::getenv("ORVANE_TEST_DIR")) + "/heads";
    HMODULE art = LoadLibrary(PACK_DIR "\\room\\heada.dll");
    WriteHeadLibrary(dir, "oddsa.dll", "3", {0, 2}, art); // IDI_1 missing
    WriteHeadLibrary(dir, "oddsb.dll", "1001", {3}, art);
    WriteHeadLibrary(dir, "oddsc.dll", "-4", {3}, art);
    WriteHeadLibrary(dir, "oddsd.dll", "1", {3}, art);
    // The icon bytes were copied into each pack, so the art library is no longer needed.
    FreeLibrary(art);
    // Must come before the load, which asks the services for the directory each time it tries a
    // library.
    services.directory = dir;
    CTable_PersonListShowElements e(services);
    // The loader appends a letter to this name, so "odds" leads to oddsa.dll, oddsb.dll and so on.
    std::strcpy(e.m_szHeadIconDllName, "odds");
    e.LoadHeadIconDlls();
    EXPECT_EQ(e.m_arrHeadIconDlls.size(), 4u) << "a damaged count stops nothing";
    ASSERT_EQ(e.m_arrHeadIcons.size(), 4u);
    EXPECT_NE(e.m_arrHeadIcons[0], nullptr);
    EXPECT_EQ(e.m_arrHeadIcons[1], nullptr);
    EXPECT_NE(e.m_arrHeadIcons[2], nullptr);
    EXPECT_NE(e.m_arrHeadIcons[3], nullptr) << "'d' numbers on from 3";
    e.ReleaseSkin();
}

TEST_F(PlayerListTest, TheCardOfAPlayerShowsStatePlaceScoresCreditSchoolAndIdentity) {
    PersonRecord a = Person("zhang", "张三", 4, 0);
    a.deskno = 3;
    a.seatno = 2;
    a.watchno = -1;
    a.gamescore = 120;
    a.winnum = 5;
    a.losenum = 4;
    a.equalnum = 1;
    a.wealth = 700;
    a.money = 30;
    // The expected credit of 90 fits 9 of 10 started games not left by force, and the break rate
    // of 5 fits 2 breaks in 40 links.
    a.startgame_num = 10;
    a.forceexit_num = 1;
    a.link_num = 40;
    a.break_num = 2;
    a.points = 9;
    a.ismember = 1;
    std::strcpy(a.school_name, "北派");
    std::strcpy(a.level_name, "熟手");
    services.players = {&a};
    imp->FillPersonList();
    // The fixture scripts an Escape key press before the right click, so the modal card closes by
    // itself and its items can be read afterwards.
    auto items = PopupOfRow(0);
    std::vector<std::pair<UINT, std::string>> got;
    for (const auto& i : items) got.push_back({i.id, i.text});
    EXPECT_EQ(got, (std::vector<std::pair<UINT, std::string>>{
                       {51003, "用户名：zhang,昵称:张三,当前状态：游戏"},
                       {51503, "桌子:3,座位:2,旁观号:-1"},
                       {52003, "积分:120,赢:5,输:4,平:1,财富:700,澜星币值:30\n"},
                       {53003, "信用度:90,断线率:5,泡点:9\n"},
                       {54003, "游戏派别:北派,级别:熟手\n"},
                       {55003, "身份：澜星会员"},
                   }));
}

TEST_F(PlayerListTest, CardTextsAtTheirEdges) {
    PersonRecord p = Person("u", "n", 12, 0);
    EXPECT_EQ(CTablePersonListImp::StatusText(p), "") << "status 12";
    p.status = 11;
    EXPECT_EQ(CTablePersonListImp::StatusText(p), "用户名：u,昵称:n,当前状态：离开一会,马上回来");
    // Both rates have a zero divisor here and must come out as 0 instead of dividing.
    EXPECT_EQ(CTablePersonListImp::CreditText(p), "信用度:0,断线率:0,泡点:0\n") << "no games, no links";
    // 30000000 × 100 is 3000000000, above the 32-bit signed limit of 2147483647. With 3000000
    // forced exits the credit is still 90, and 1000000000 breaks in 2000000000 links still give
    // 50.
    p.startgame_num = 30000000; // × 100 passes 32 bits
    p.forceexit_num = 3000000;
    p.link_num = 2000000000;
    p.break_num = 1000000000;
    EXPECT_EQ(CTablePersonListImp::CreditText(p), "信用度:90,断线率:50,泡点:0\n");
    // With both flags set, the administrator text must win over the member text.
    p.priority = 1;
    p.ismember = 1;
    EXPECT_EQ(CTablePersonListImp::IdentityText(p), "身份：澜星管理员");
    p.priority = 0;
    p.ismember = 0;
    EXPECT_EQ(CTablePersonListImp::IdentityText(p), "身份：无");
}

TEST_F(PlayerListTest, ADoubleClickPicksThePersonForTheChatLine) {
    PersonRecord a = Person("a", "甲", 4, 0), b = Person("b", "乙", 5, 1);
    services.players = {&a, &b};
    imp->FillPersonList();
    HWND view = imp->ControlWindow().m_hWnd;
    // The height adds a 20-pixel header, one 18-pixel row and half a row, which lands in the
    // middle of the second row, bob's place in other tests and b here. The manual clock does not
    // move between the two clicks, so they count as one double click and give a single pick.
    plat::test::Click(view, 60, 20 + 18 + 9);
    plat::test::Click(view, 60, 20 + 18 + 9);
    EXPECT_EQ(table.picked, (std::vector<PersonRecord*>{&b}));
}

} // namespace
} // namespace landlord::test
