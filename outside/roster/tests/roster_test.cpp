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

// The result is absolute when realpath can resolve the path, so registration does not depend on
// the working directory; otherwise the configured path is used as it stands.
std::string LibraryPath() {
    char full[PATH_MAX];
    return realpath(ROSTER_LIBRARY, full) ? full : ROSTER_LIBRARY;
}

// Given to CreateControl and used as the key of Owner's sink map. The two must agree, or the
// control's events find no handler.
constexpr UINT kListId = 32777;

class Owner : public CWnd {
public:
    // Each event as its dispatch id and argument, in order of arrival, so one comparison checks
    // both sequence and payload. A person is logged by address, a column by its id.
    std::vector<std::pair<int, LONG_PTR>> got;
    void OnMenu(PersonRecord* p) { got.push_back({1, LONG_PTR(p)}); }
    void OnSelected(PersonRecord* p) { got.push_back({2, LONG_PTR(p)}); }
    void OnColumn(LONG id) { got.push_back({3, id}); }
    void OnPicked(PersonRecord* p) { got.push_back({4, LONG_PTR(p)}); }
    // The map is static because the returned span refers to it after the call.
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

// The name fills both the user name and the nickname. The default status 4 differs from the
// watcher's 5, so the row is a player's.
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
    // Runs once before the suite's tests, in a separate process. SetUp creates the control by
    // class id, which needs this registration. RosterScrollTest inherits it.
    static void SetUpTestSuite() { ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath()}), 0); }
    // COM is initialised before the control is created, and the owner exists before the host that
    // names it as parent. The host's 200 pixels hold the 20 pixel header and exactly ten rows of
    // 18.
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
    // The interface pointers go before the windows, and both before CoUninitialize. The clock is
    // uninstalled at the end because it is a member of this fixture and must not stay in use after
    // it.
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
    // Collects the rows in drawn order, so a sort shows here. It ends at the first failure or null
    // person, which is how GetPersonAt marks the end.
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

    // Time moves only when a test advances it, so the test decides whether two presses form a
    // double click.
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
    // A repeated address must not make a second row, and the null that follows must add none.
    list->AddPerson(&a);
    list->AddPerson(nullptr);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a, &b}));
    list->SetMe(&b);
    list->RemovePerson(&b);
    // Removing a person who is already gone must leave the remaining row alone.
    list->RemovePerson(&b);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a}));
    EXPECT_EQ(State().me, nullptr) << "a removed person is no longer the local player's item";
}

TEST_F(RosterTest, CellsShowTheFieldTheColumnIdNames) {
    Columns();
    // These follow the two from Columns() in the order added, which gives cells 0 to 5. Id 40
    // names no field, so the last cell is expected to be empty.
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
    // By name the order is alice, bob, carol. Ascending scores 10, 20, 30 give the same order, so
    // the next click on the other title leaves the rows as they are.
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&b, &c, &a}));
    clock.advance(1000);
    plat::test::Click(view, 100, 10); // 游戏积分
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&b, &c, &a}));
    // The pause keeps this press from joining the previous one on the same title as a double
    // click.
    clock.advance(1000);
    plat::test::Click(view, 100, 10);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a, &c, &b}));
    // The state reports the column's id, 4, and not its position, 1. The events below carry ids in
    // the same way.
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
    // A right click selects the row but raises only PersonMenu; the log below has no
    // PersonSelected for it.
    plat::test::Click(view, 10, RowY(0), plat::MouseButton::kRight);
    EXPECT_EQ(State().selected, &a);
    clock.advance(1000);
    plat::test::Click(view, 10, RowY(1));
    // The clock stands still between these two presses, so the second raises PersonPicked and no
    // further PersonSelected.
    plat::test::Click(view, 10, RowY(1)); // the second press of a double click
    clock.advance(1000);
    // Row 5 would be at y = 20 + 90 + 9 = 119, inside the window but below the two rows, which end
    // at 56.
    plat::test::Click(view, 10, RowY(5)); // below the rows: nothing
    EXPECT_EQ(owner.got, (std::vector<std::pair<int, LONG_PTR>>{
                             {2, LONG_PTR(&b)}, {1, LONG_PTR(&a)}, {2, LONG_PTR(&b)}, {4, LONG_PTR(&b)}}));
}

// Fourteen persons in a list that shows ten rows under its header.
class RosterScrollTest : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        Columns();
        // The vector is filled before any address is handed out. Growing it after Add could move
        // the records and leave the control with stale pointers.
        for (int i = 0; i < 14; ++i) persons.push_back(Person(("p" + std::to_string(i)).c_str(), i));
        view = host.m_hWnd;
    }
    // Takes the half-open range from..to - 1, so Add(0, 10) and Add(10, 14) together add each
    // person once.
    void Add(int from, int to) {
        for (int i = from; i < to; ++i) list->AddPerson(&persons[size_t(i)]);
    }
    // The control's first child window is taken to be its scroll bar; null while it has no child.
    HWND Bar() { return GetWindow(view, GW_CHILD); }
    bool BarShown() { return Bar() && IsWindowVisible(Bar()); }
    SCROLLINFO BarInfo() {
        // The bar is a window of its own, hence SB_CTL with the bar's handle and not the list's.
        SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
        GetScrollInfo(Bar(), SB_CTL, &si);
        return si;
    }
    // The person a click at a row's place selects.
    PersonRecord* ClickRow(int row) {
        // Without the pause, two calls for the same row would make a double click. The row is a
        // place on the screen: scrolled by 4, row 9 is the fourteenth person.
        clock.advance(1000);
        plat::test::Click(view, 100, RowY(row));
        return State().selected;
    }

    std::vector<PersonRecord> persons;
    HWND view = nullptr;
};

TEST_F(RosterScrollTest, TheBarAndTheWheelReachTheLastRowAndClicksHitTheRowShown) {
    Add(0, 10);
    EXPECT_FALSE(BarShown()) << "ten rows fit";
    Add(10, 14);
    ASSERT_TRUE(BarShown());
    RECT bar{};
    GetWindowRect(Bar(), &bar);
    POINT corner = plat::test::ScreenPoint(view, 400, 0);
    EXPECT_EQ(bar.right, corner.x) << "at the right edge";
    EXPECT_EQ(bar.bottom - bar.top, 200) << "the window's height";
    SCROLLINFO si = BarInfo();
    // The range ends at 13, the index of the last of 14 rows, and a page is ten rows, so the
    // greatest position is 13 - 10 + 1 = 4.
    EXPECT_EQ((std::vector<int>{si.nMin, si.nMax, int(si.nPage), si.nPos}), (std::vector<int>{0, 13, 10, 0}));
    EXPECT_EQ(ClickRow(9), &persons[9]);

    // Dragging the thumb to the bottom scrolls while it moves, and no further than the last row.
    plat::test::MouseDown(Bar(), 8, 30);
    // The pointer goes far below the 200 pixel bar, so the position must stop at 4, and must do so
    // before the button is released.
    plat::test::MouseMove(Bar(), 8, 400);
    EXPECT_EQ(BarInfo().nPos, 4);
    plat::test::MouseUp(Bar(), 8, 400);
    EXPECT_EQ(BarInfo().nPos, 4);
    // Drops the selection logged by the earlier click, so that the comparison below starts from
    // here.
    owner.got.clear();
    EXPECT_EQ(ClickRow(9), &persons[13]);
    plat::test::Click(view, 100, RowY(9)); // the second press of a double click
    clock.advance(1000);
    plat::test::Click(view, 100, RowY(0), plat::MouseButton::kRight);
    EXPECT_EQ(owner.got,
              (std::vector<std::pair<int, LONG_PTR>>{
                  {2, LONG_PTR(&persons[13])}, {4, LONG_PTR(&persons[13])}, {1, LONG_PTR(&persons[4])}}));
    // The rows are drawn where they are hit: the selected last row at the bottom, nothing past it.
    EXPECT_EQ(ClickRow(9), &persons[13]);
    // The point is on the row but away from the left-hand text, so it reads the background: the
    // selection's colour here, the list's own in row 0.
    EXPECT_EQ(plat::test::ClientPixel(view, 200, RowY(9)), RGB(0, 0, 128));
    EXPECT_EQ(plat::test::ClientPixel(view, 200, RowY(0)), RGB(255, 255, 255));

    // The wheel turns three rows a notch; the arrows and page areas by a row and a page.
    const POINT over = plat::test::ScreenPoint(view, 100, 100);
    // A positive delta turns towards the first row: 4 - 3 = 1. The next notch would give -2 and
    // stops at 0.
    plat::test::Wheel(WHEEL_DELTA, over);
    EXPECT_EQ(BarInfo().nPos, 1);
    EXPECT_EQ(ClickRow(0), &persons[1]);
    plat::test::Wheel(WHEEL_DELTA, over);
    EXPECT_EQ(BarInfo().nPos, 0) << "not above the first row";
    plat::test::Wheel(-2 * WHEEL_DELTA, over);
    EXPECT_EQ(BarInfo().nPos, 4) << "not below the last row";
    plat::test::Click(Bar(), 8, 5); // the upper arrow
    EXPECT_EQ(BarInfo().nPos, 3);
    clock.advance(1000);
    // This press lands between the upper arrow and the thumb. A page of ten up from position 3
    // stops at 0.
    plat::test::Click(Bar(), 8, 30); // the page above the thumb
    EXPECT_EQ(BarInfo().nPos, 0);
    EXPECT_EQ(ClickRow(0), &persons[0]);
}

TEST_F(RosterScrollTest, RemovedRowsAndAGrownWindowLeaveNoBlankRowAndTheBarGoesWhenAllFit) {
    Add(0, 14);
    plat::test::Click(view, 100, RowY(0)); // the focus, for the wheel
    plat::test::Wheel(-2 * WHEEL_DELTA, plat::test::ScreenPoint(view, 100, 100));
    ASSERT_EQ(BarInfo().nPos, 4);
    list->RemovePerson(&persons[0]);
    list->RemovePerson(&persons[1]);
    // Twelve rows remain, so the greatest position falls to 12 - 10 = 2 and the old position 4
    // must be pulled back. Row 9 then shows index 11, which is persons[13].
    EXPECT_EQ(BarInfo().nPos, 2) << "the last row stays at the bottom";
    EXPECT_EQ(BarInfo().nMax, 11);
    EXPECT_EQ(ClickRow(9), &persons[13]);
    EXPECT_EQ(ClickRow(0), &persons[4]);
    list->RemovePerson(&persons[2]);
    list->RemovePerson(&persons[3]);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(ClickRow(0), &persons[4]) << "all ten rows from the first";

    // The four return at the end of the unsorted list, so the order is now 4 to 13, then 0 to 3.
    Add(0, 4);
    ASSERT_TRUE(BarShown());
    // Grown to show every row, the list scrolls back to the first and the bar goes.
    plat::test::Wheel(-WHEEL_DELTA, plat::test::ScreenPoint(view, 100, 100));
    ASSERT_EQ(BarInfo().nPos, 3);
    // At 300 pixels, 280 remain under the header, room for fifteen whole rows, so all fourteen fit
    // and position 3 must return to 0.
    host.MoveWindow(0, 0, 400, 300);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(ClickRow(0), &persons[4]);
    EXPECT_EQ(ClickRow(13), &persons[3]);
}

TEST_F(RosterTest, ContainerPartsAndTheArgumentRule) {
    plat::test::ContainerCase c{CLSID_PersonListControl};
    c.points = {IID_IPropertyNotifySink, DIID__IPersonListControlEvents};
    plat::test::ExpectContainerParts(c);

// Makes one table entry from each method in the interface's list, so a method added there is
// tested without a change here. The state interface has no such list; its table is written by hand
// and must be extended with it.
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
