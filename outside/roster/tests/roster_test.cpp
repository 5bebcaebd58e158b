// The stand-in as its clients meet it: registered, created by class id in a window, its events heard
// through the parent's event-sink map.
#include "testing/control_checks.h"
#include "testing/process.h"

#include <platform/clock.h>
#include <platform/comutil.h>
#include <platform/mfc/ui.h>
#include <platform/ole.h>
#include <platform/uitest.h>
#include <records/person.h>
#include <seating/roster_iface.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string LibraryPath() {
    char full[PATH_MAX];
    return realpath(ROSTER_LIBRARY, full) ? full : ROSTER_LIBRARY;
}

constexpr UINT kListId = 32777;

class Owner : public CWnd {
public:
    std::vector<std::pair<int, LONG_PTR>> got;
    void OnMenu(PersonRecord* p) { got.push_back({1, LONG_PTR(p)}); }
    void OnSelected(PersonRecord* p) { got.push_back({2, LONG_PTR(p)}); }
    void OnColumn(LONG id) { got.push_back({3, id}); }
    void OnPicked(PersonRecord* p) { got.push_back({4, LONG_PTR(p)}); }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Owner::OnMenu>(kListId, PersonListEvent::PersonMenu),
            plat::OnEvent<&Owner::OnSelected>(kListId, PersonListEvent::PersonSelected),
            plat::OnEvent<&Owner::OnColumn>(kListId, PersonListEvent::ColumnClicked),
            plat::OnEvent<&Owner::OnPicked>(kListId, PersonListEvent::PersonPicked),
        };
        return map;
    }
};

PersonRecord Person(const char* name, int32_t score, int16_t status = 4) {
    PersonRecord p;
    std::strncpy(p.username, name, sizeof p.username - 1);
    std::strncpy(p.nickname, name, sizeof p.nickname - 1);
    p.gamescore = score;
    p.status = status;
    return p;
}

class RosterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath()}), 0); }
    void SetUp() override {
        plat::SetClock(&clock);
        CoInitialize(nullptr);
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(host.CreateControl(CLSID_PersonListControl, kRosterProgId, WS_CHILD | WS_VISIBLE,
                                       CRect(0, 0, 400, 200), &owner, kListId));
        plat::ComPtr<IUnknown> unk(host.GetControlUnknown());
        list = unk.As<IPersonListControl>();
        state = unk.As<IPersonListState>();
        ASSERT_TRUE(list && state);
    }
    void TearDown() override {
        list.Reset();
        state.Reset();
        host.DestroyWindow();
        owner.DestroyWindow();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }
    void Columns() {
        PersonListColumn c0{"用户名", 0}, c1{"游戏积分", 4};
        list->AddColumn(&c0);
        list->AddColumn(&c1);
    }
    std::vector<PersonRecord*> Rows() {
        std::vector<PersonRecord*> out;
        PersonRecord* p = nullptr;
        for (LONG i = 0; state->GetPersonAt(i, &p) == S_OK && p; ++i) out.push_back(p);
        return out;
    }
    PersonListState State() {
        PersonListState s{};
        state->GetState(&s);
        return s;
    }
    // Client point of a row's middle.
    static int RowY(int row) { return 20 + row * 18 + 9; }

    plat::ManualClock clock;
    Owner owner;
    CWnd host;
    plat::ComPtr<IPersonListControl> list;
    plat::ComPtr<IPersonListState> state;
};

TEST_F(RosterTest, KeepsPersonsByAddressOnceEachUntilRemoved) {
    PersonRecord a = Person("alice", 30), b = Person("bob", 10);
    list->AddPerson(&a);
    list->AddPerson(&b);
    list->AddPerson(&a);
    list->AddPerson(nullptr);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a, &b}));
    list->SetMe(&b);
    list->RemovePerson(&b);
    list->RemovePerson(&b);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a}));
    EXPECT_EQ(State().me, nullptr) << "a removed person is no longer the local player's item";
}

TEST_F(RosterTest, CellsShowTheFieldTheColumnIdNames) {
    Columns();
    PersonListColumn sex{"性别", 2}, member{"会员", 3}, level{"级别", 8}, odd{"?", 40};
    for (auto* c : {&sex, &member, &level, &odd}) list->AddColumn(c);
    PersonRecord a = Person("张三", -12);
    a.sex = 1;
    a.ismember = 1;
    std::strcpy(a.level_name, "高手");
    list->AddPerson(&a);
    std::vector<std::string> cells;
    for (LONG c = 0; c < 6; ++c) {
        char text[64];
        state->GetCellText(0, c, text, sizeof text);
        cells.push_back(text);
    }
    EXPECT_EQ(cells, (std::vector<std::string>{"张三", "-12", "男", "会员", "高手", ""}));
    list->ClearColumns();
    EXPECT_EQ(State().columns, 0);
}

TEST_F(RosterTest, ATitleClickSortsByItsColumnAndAgainTheOtherWay) {
    Columns();
    PersonRecord a = Person("carol", 30), b = Person("alice", 10), c = Person("bob", 20);
    for (auto* p : {&a, &b, &c}) list->AddPerson(p);
    HWND view = host.m_hWnd;
    plat::test::Click(view, 10, 10); // 用户名
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&b, &c, &a}));
    clock.advance(1000);
    plat::test::Click(view, 100, 10); // 游戏积分
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&b, &c, &a}));
    clock.advance(1000);
    plat::test::Click(view, 100, 10);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a, &c, &b}));
    EXPECT_EQ(State().sort_column, 4);
    EXPECT_EQ(State().sort_descending, 1);
    EXPECT_EQ(owner.got, (std::vector<std::pair<int, LONG_PTR>>{{3, 0}, {3, 4}, {3, 4}}));
}

TEST_F(RosterTest, ClicksSelectAndRaiseTheRecordsAddress) {
    Columns();
    PersonRecord a = Person("alice", 30), b = Person("bob", 10);
    list->AddPerson(&a);
    list->AddPerson(&b);
    HWND view = host.m_hWnd;
    plat::test::Click(view, 10, RowY(1));
    EXPECT_EQ(State().selected, &b);
    clock.advance(1000);
    plat::test::Click(view, 10, RowY(0), plat::MouseButton::kRight);
    EXPECT_EQ(State().selected, &a);
    clock.advance(1000);
    plat::test::Click(view, 10, RowY(1));
    plat::test::Click(view, 10, RowY(1)); // the second press of a double click
    clock.advance(1000);
    plat::test::Click(view, 10, RowY(5)); // below the rows: nothing
    EXPECT_EQ(owner.got, (std::vector<std::pair<int, LONG_PTR>>{
                             {2, LONG_PTR(&b)}, {1, LONG_PTR(&a)}, {2, LONG_PTR(&b)}, {4, LONG_PTR(&b)}}));
}

TEST_F(RosterTest, ContainerPartsAndTheArgumentRule) {
    plat::test::ContainerCase c{CLSID_PersonListControl};
    c.points = {IID_IPropertyNotifySink, DIID__IPersonListControlEvents};
    plat::test::ExpectContainerParts(c);

#define ROSTER_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(IPersonListControl, name),
    static const plat::test::NullCall<IPersonListControl> calls[] = {
        IPERSONLISTCONTROL_METHODS(ROSTER_NULL_CALL)};
    plat::test::ExpectNullPointersRefused<IPersonListControl>(list.Get(), calls);
    plat::test::ExpectInvokeRefusesBadArguments(list.Get());
    // The state interface is the stand-in's own, for tests: the same rule.
    static const plat::test::NullCall<IPersonListState> state_calls[] = {
        PLAT_NULL_CALL_(IPersonListState, GetState),    PLAT_NULL_CALL_(IPersonListState, GetPersonAt),
        PLAT_NULL_CALL_(IPersonListState, GetColumnAt), PLAT_NULL_CALL_(IPersonListState, GetCommandAt),
        PLAT_NULL_CALL_(IPersonListState, GetCallLog),  PLAT_NULL_CALL_(IPersonListState, GetCellText),
    };
    plat::test::ExpectNullPointersRefused<IPersonListState>(state.Get(), state_calls);
}

} // namespace
