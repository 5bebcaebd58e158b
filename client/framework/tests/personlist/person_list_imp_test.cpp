// The person-list adapter against the person-list control stand-in, created by class id: persons, colours,
// image lists, the pop-up menu and where its commands go.
#include "framework/person_list_imp.h"

#include "../support/recorder.h"

#include "testing/process.h"
#include "testing/registry.h"

#include <platform/clock.h>
#include <platform/gdi_image.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the person-list adapter through a real control created by class id and reads the result
// back from the control's state interface. SetUp registers the control's library in a registry of
// the test's own, fills a skin, and creates the adapter inside a table window. A menu command
// travels from the pop-up to the table window, from there to the adapter, and on to the target
// with the person's record. Records are passed by pointer throughout, so the tests compare
// addresses and a record must outlive its row in the list.
std::string RealPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

// Makes a 16 by 16 icon of one colour; the caller owns it and has to destroy it.
HICON SolidIcon(COLORREF c) {
    HDC screen = GetDC(nullptr);
    // The bitmap is made to match the screen, because one made to match a fresh memory DC would be
    // monochrome.
    HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, colour);
    RECT r{0, 0, 16, 16};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
    // The bitmap must leave the DC before the DC is deleted and before the icon is built from it.
    SelectObject(dc, old);
    DeleteDC(dc);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // The icon holds copies of both bitmaps, so the originals are released here.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

// The list's owner: the parent that receives the pop-up's commands and hands them to the adapter.
class TableWindow : public CWnd {
public:
    CVynPersonListImp* list = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode) override {
        // The adapter is asked first, and what it does not claim falls through to the window. The
        // null check covers the time before SetUp has connected the two.
        if (list && list->OnPersonCommand(nID)) return TRUE;
        return CWnd::OnCmdMsg(nID, nCode);
    }
};

struct Target : PersonCommandTarget {
    // Keeps the record's address with the command, so a test can tell which person the menu was
    // shown for.
    std::vector<std::pair<UINT, PersonRecord*>> got;
    void OnPersonCommand(UINT id, PersonRecord* person) override { got.push_back({id, person}); }
};

class TestCommand : public CGameMenuCommand {
public:
    using CGameMenuCommand::CGameMenuCommand;
    void Execute() override {}
};

class TestListImp : public CVynPersonListImp {
public:
    CPersonListShowElements* skin = nullptr;
    bool fail_creation = false;
    BOOL CreatePersonListControl(CWnd* pParent) override {
        if (fail_creation) return FALSE;
        if (!m_wndPersonList.CreateControl(CLSID_PersonListControl, kRosterProgId, WS_CHILD | WS_VISIBLE,
                                           CRect(), pParent, 32777))
            return FALSE;
        m_pPersonList.Reset();
        return SUCCEEDED(m_pPersonList.QueryFrom(m_wndPersonList.GetControlUnknown()));
    }
    CPersonListShowElements* GetPersonListSkin() override { return skin; }
    void AddMenuCommands() override {
        auto* c = new TestCommand(m_pOwner->m_hWnd, 50001, 1, 1);
        m_arrCommands.push_back(c);
        m_pPersonList.Call(&IPersonListControl::AddCommand, reinterpret_cast<LONG_PTR>(c));
    }
    // Another control in place of the one created.
    void UseControl(IPersonListControl* control) {
        m_pPersonList = plat::ComPtr<IPersonListControl>::Attach(control);
    }
    CGameMenu& Menu(int i) { return i == 0 ? m_menu1 : m_menu2; }
};

// The person-list control reduced to the names of the calls made on it.
class ListCalls final : public RecorderOf<IPersonListControl> {
public:
    explicit ListCalls(std::vector<std::string>* log) : RecorderOf(log, "") {}
    IPERSONLISTCONTROL_METHODS(RECORDER_CALL_)
};

// The colour of a separator that the menu draws on a white 40 x 10 bitmap: its background.
COLORREF MenuBackground(CGameMenu& menu) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(40, 10, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 40, 10};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = 0;
    dis.hDC = dc;
    dis.rcItem = all;
    menu.DrawItem(&dis);
    const COLORREF c = GetPixel(dc, 1, 1);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return c;
}

HBITMAP SolidBitmap(COLORREF c) {
    std::vector<uint32_t> px(64, 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 |
                                     GetBValue(c));
    return CreateBitmap(8, 8, 1, 32, px.data());
}

// The person pop-up's menu resource: friend, dislike, a separator and permit-watching.
constexpr plat::MenuItemTemplate kPersonItems[] = {
    {MF_STRING, ID_PERSON_FRIEND, "加为好友"},
    {MF_STRING, ID_PERSON_DISLIKE, "加入黑名单"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, ID_PERSON_PERMITWATCH, "允许旁观"},
};
// The items hang below one outer entry, since a menu resource is a bar and the pop-up is its first
// submenu.
constexpr plat::MenuItemTemplate kPersonMenu[] = {{MF_POPUP, 0, "person", kPersonItems}};
constexpr plat::MenuTemplate kPersonMenuResource{910, kPersonMenu};

class PersonListImpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The private registry has to be in place before the registration below, which would
        // otherwise write to the shared one.
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        // Registration runs as a separate program and must succeed before Create, which finds the
        // control by its class id. The path is made absolute so that it does not depend on a
        // working directory.
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(ROSTER_LIBRARY)}), 0);
        plat::RegisterMenuTemplate(nullptr, &kPersonMenuResource);
        ASSERT_TRUE(
            table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        skin.m_crBkColor = RGB(250, 248, 236);
        // Each kind gets a colour of its own, (10, 20, 30) for the first and (60, 120, 180) for
        // the sixth, so two swapped kinds cannot go unnoticed.
        for (int i = 1; i <= 6; ++i) Colour(i) = RGB(10 * i, 20 * i, 30 * i);
        skin.m_hBkBitmap = CreateBitmap(8, 8, 1, 32, nullptr);
        // The gap in the middle is deliberate: it shows whether the icon after it keeps its
        // number.
        skin.m_arrHeadIcons = {SolidIcon(RGB(255, 0, 0)), nullptr, SolidIcon(RGB(0, 0, 255))};
        skin.m_arrSkinIcons = {SolidIcon(RGB(0, 255, 0))};
        imp = std::make_unique<TestListImp>();
        // Skin and target are connected before Create, so they are there for whatever the adapter
        // asks for while it builds the control.
        imp->skin = &skin;
        imp->SetCommandTarget(&target);
        table.list = imp.get();
        ASSERT_TRUE(imp->Create(&table, &table));
        state = plat::ComPtr<IUnknown>(imp->Control()).As<IPersonListState>();
        ASSERT_TRUE(state);
    }
    void TearDown() override {
        // The state interface is released first, then the adapter with its control, then the
        // parent window. CoUninitialize has to wait until these COM references are gone.
        state.Reset();
        imp.reset();
        table.DestroyWindow();
        for (HICON i : skin.m_arrHeadIcons)
            if (i) DestroyIcon(i);
        for (HICON i : skin.m_arrSkinIcons) DestroyIcon(i);
        DeleteObject(skin.m_hBkBitmap);
        plat::UnregisterMenuTemplate(nullptr, kPersonMenuResource.id);
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }
    // Index 0 is the background and 1 to 6 are the list colours. The result is a reference, so
    // SetUp can assign through it and the tests can read the same fields.
    COLORREF& Colour(int i) {
        COLORREF* c[] = {&skin.m_crBkColor,    &skin.m_crListColor1, &skin.m_crListColor2,
                         &skin.m_crListColor3, &skin.m_crListColor4, &skin.m_crListColor5,
                         &skin.m_crListColor6};
        return *c[i];
    }
    PersonListState State() {
        PersonListState s{};
        state->GetState(&s);
        return s;
    }
    std::string Log() {
        char log[1024];
        state->GetCallLog(log, sizeof log);
        return log;
    }
    std::string Cell(LONG row, LONG column) {
        char text[64];
        state->GetCellText(row, column, text, sizeof text);
        return text;
    }
    std::vector<PersonRecord*> Rows() {
        std::vector<PersonRecord*> out;
        PersonRecord* p = nullptr;
        // The number of rows is not asked for; the walk ends at the first index that fails or
        // gives no record.
        for (LONG i = 0; state->GetPersonAt(i, &p) == S_OK && p; ++i) out.push_back(p);
        return out;
    }
    // Shows the person menu for the record, answered by the script; the items as shown.
    std::vector<plat::test::ShownMenuItem> Track(PersonRecord* person, plat::test::ModalScript script) {
        // The script is queued before the menu opens, because tracking a menu blocks until it is
        // answered.
        plat::test::ScriptModal(std::move(script));
        POINT at{50, 50};
        imp->TrackPersonMenu(person, &at);
        // Delivers what the menu left in the queue, so a chosen command has reached the target
        // before the caller looks.
        plat::test::PumpMessages();
        const auto& shown = plat::test::ShownModals();
        // Shown menus accumulate over a test, so the last entry is the one just tracked.
        return shown.empty() ? std::vector<plat::test::ShownMenuItem>{} : shown.back().items;
    }
    static UINT StateOf(const std::vector<plat::test::ShownMenuItem>& items, UINT id) {
        for (const auto& i : items)
            if (i.id == id) return i.state & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        // An item that is not in the menu gives a value that no masked state can equal, so a
        // missing item fails the comparison.
        return UINT(-1);
    }

    plat::ManualClock clock;
    TableWindow table;
    // Skin and target stand before the adapter that keeps pointers to them, so they are destroyed
    // after it.
    CPersonListShowElements skin;
    Target target;
    std::unique_ptr<TestListImp> imp;
    plat::ComPtr<IPersonListState> state;
};

// The status of 4 is what the session test finds for a seated player, and 5 is what it finds for a
// watcher. Names are cut to one less than the size of their field.
PersonRecord Person(const char* name, int16_t status = 4) {
    PersonRecord p;
    std::strncpy(p.username, name, sizeof p.username - 1);
    std::strncpy(p.nickname, name, sizeof p.nickname - 1);
    p.status = status;
    return p;
}

TEST_F(PersonListImpTest, PersonsAreAddedUpdatedAndRemovedByTheirRecords) {
    PersonListColumn name{"用户名", 0}, score{"游戏积分", 4};
    imp->AddColumn(&name);
    imp->AddColumn(&score);
    PersonRecord a = Person("alice"), b = Person("bob", 5);
    imp->AddPersonItem(&a);
    imp->AddPersonItem(&b);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&a, &b}));
    // Rows and columns count from 0, so this is bob's score.
    EXPECT_EQ(Cell(1, 1), "0");

    b.gamescore = 250; // the control reads the record it keeps
    imp->RefreshList();
    EXPECT_EQ(Cell(1, 1), "250");

    // The row is found by the address of the record, and the remaining row moves up to index 0.
    imp->RemovePersonItem(&a);
    EXPECT_EQ(Rows(), (std::vector<PersonRecord*>{&b}));
    imp->ClearColumns();
    EXPECT_EQ(State().columns, 0);
    imp->SetListMode(5);
    imp->SetDoubleMode(1, 4);
    EXPECT_EQ(State().list_mode, 5);
    EXPECT_EQ(State().double_seats, 4);
    EXPECT_EQ(State().commands, 1) << "the subclass's command reached the control at creation";
}

TEST_F(PersonListImpTest, ApplySkinHandsEachColourToItsKindSixBeforeFive) {
    imp->ApplySkin();
    const PersonListState s = State();
    // The colours are checked by kind and the calls by their order in the log, so a change of
    // either is caught separately.
    for (int kind = 0; kind <= 6; ++kind) EXPECT_EQ(s.colors[kind], Colour(kind)) << "colour kind " << kind;
    EXPECT_EQ(s.bk_bitmap, skin.m_hBkBitmap);
    EXPECT_EQ(Log(), "SetBkColor SetListColor1 SetListColor2 SetListColor3 SetListColor4 SetListColor6 "
                     "SetListColor5 SetBkBitmap SetImageLists");
    // The missing head icon keeps its place as a blank image, so the third icon stays number 2.
    EXPECT_EQ(ImageList_GetImageCount(s.heads), 3);
    EXPECT_EQ(ImageList_GetImageCount(s.skins), 1);
    EXPECT_EQ(skin.m_arrControlWnds, (std::vector<HWND>{imp->ControlWindow().m_hWnd}));
    // ApplySkin has already registered the window; a second call must not add it again, or the
    // skin would hold the same handle twice.
    imp->RegisterSkinWindow();
    EXPECT_EQ(skin.m_arrControlWnds.size(), 1u) << "registered once";
    EXPECT_EQ(skin.m_arrOwnerWnds, (std::vector<HWND>{table.m_hWnd}));

    skin.m_crListColor5 = RGB(1, 2, 3);
    imp->ReapplySkin();
    EXPECT_EQ(State().colors[5], RGB(1, 2, 3));
    EXPECT_EQ(State().heads, s.heads) << "the image lists are not rebuilt";
    // The log keeps growing, so the last SetBkColor marks where the second pass begins. That pass
    // has the same order but ends without SetImageLists.
    EXPECT_EQ(Log().substr(Log().rfind("SetBkColor")),
              "SetBkColor SetListColor1 SetListColor2 SetListColor3 "
              "SetListColor4 SetListColor6 SetListColor5 SetBkBitmap");
    imp->UnregisterSkinWindow();
    EXPECT_TRUE(skin.m_arrControlWnds.empty());
}

// Both owner-drawn menus take the skin's background; a reapplied skin reaches the first only, and ends
// with the list drawn again.
TEST_F(PersonListImpTest, TheMenusTakeTheBackgroundAndAReappliedSkinRefreshesTheList) {
    const COLORREF sand = RGB(230, 200, 120), sea = RGB(40, 90, 200);
    DeleteObject(skin.m_hBkBitmap);
    skin.m_hBkBitmap = SolidBitmap(sand);
    imp->ApplySkin();
    EXPECT_EQ(MenuBackground(imp->Menu(0)), sand);
    EXPECT_EQ(MenuBackground(imp->Menu(1)), sand);

    std::vector<std::string> calls;
    imp->UseControl(new ListCalls(&calls));
    DeleteObject(skin.m_hBkBitmap);
    skin.m_hBkBitmap = SolidBitmap(sea);
    imp->ReapplySkin();
    EXPECT_EQ(MenuBackground(imp->Menu(0)), sea);
    EXPECT_EQ(MenuBackground(imp->Menu(1)), sand);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetBkColor", "SetListColor1", "SetListColor2",
                                               "SetListColor3", "SetListColor4", "SetListColor6",
                                               "SetListColor5", "SetBkBitmap", "RefreshList"}));
}

TEST_F(PersonListImpTest, AnEmptySkinStillGivesTheControlTwoImageLists) {
    CPersonListShowElements empty;
    imp->skin = &empty;
    imp->ApplySkin();
    const PersonListState s = State();
    // An image list with no pictures is not the same as no list: the handles must exist even
    // though their counts are 0.
    ASSERT_TRUE(s.heads && s.skins);
    EXPECT_EQ(ImageList_GetImageCount(s.heads), 0);
    EXPECT_EQ(ImageList_GetImageCount(s.skins), 0);
}

TEST_F(PersonListImpTest, PermitWatchingIsEnabledOnlyForMyItemAndChecksFollowTheRecord) {
    imp->LoadPopupMenu(kPersonMenuResource.id);
    PersonRecord me = Person("me"), other = Person("other");
    // The two persons have opposite friend and dislike marks but both permit watching, so a
    // difference in that item can come only from whose menu it is.
    me.is_permit_watch = 1;
    other.ismyfriend = 1;
    other.ismydislike = 1;
    other.is_permit_watch = 1;
    imp->SetMyItem(&me);
    EXPECT_EQ(State().me, &me);

    auto items = Track(&me, plat::test::PressKey(VK_ESCAPE));
    // The separator counts as an item, which makes four with the three commands.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(StateOf(items, ID_PERSON_FRIEND), UINT(MF_UNCHECKED));
    EXPECT_EQ(StateOf(items, ID_PERSON_DISLIKE), UINT(MF_UNCHECKED));
    EXPECT_EQ(StateOf(items, ID_PERSON_PERMITWATCH), UINT(MF_CHECKED));

    items = Track(&other, plat::test::PressKey(VK_ESCAPE));
    EXPECT_EQ(StateOf(items, ID_PERSON_FRIEND), UINT(MF_CHECKED));
    EXPECT_EQ(StateOf(items, ID_PERSON_DISLIKE), UINT(MF_CHECKED));
    // The check mark still shows the other person's own setting, while the grey keeps the user
    // from changing it.
    EXPECT_EQ(StateOf(items, ID_PERSON_PERMITWATCH), UINT(MF_CHECKED | MF_GRAYED));
    EXPECT_TRUE(target.got.empty()) << "a dismissed menu sends nothing";
}

TEST_F(PersonListImpTest, AChosenCommandReachesTheTargetWithTheRecordItWasShownFor) {
    imp->LoadPopupMenu(kPersonMenuResource.id);
    PersonRecord me = Person("me"), other = Person("other");
    imp->SetMyItem(&me);
    // Two menus for two persons follow each other, so a record left over from the first would show
    // up in the second pair.
    Track(&me, plat::test::PickMenuItem(ID_PERSON_PERMITWATCH));
    Track(&other, plat::test::PickMenuItem(ID_PERSON_DISLIKE));
    EXPECT_EQ(target.got, (std::vector<std::pair<UINT, PersonRecord*>>{{ID_PERSON_PERMITWATCH, &me},
                                                                       {ID_PERSON_DISLIKE, &other}}));
    // The false result is what lets TableWindow pass the command on to its base class.
    EXPECT_FALSE(imp->OnPersonCommand(51003)) << "other commands stay the window's";
}

TEST_F(PersonListImpTest, WithoutAControlCreateSaysSoAndFails) {
    TestListImp failing;
    failing.skin = &skin;
    failing.fail_creation = true;
    // The error box is modal, so its answer must be queued before Create is called, or the test
    // would hang there.
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    EXPECT_FALSE(failing.Create(&table, &table));
    ASSERT_FALSE(plat::test::ShownModals().empty());
    EXPECT_EQ(plat::test::ShownModals().back().kind, plat::test::ModalKind::kMessageBox);
    EXPECT_EQ(plat::test::ShownModals().back().text, "创建人员列表错误");
    // A failed Create leaves the adapter without an interface, and a later call raises a COM error
    // instead of going through a null pointer.
    EXPECT_THROW(failing.RefreshList(), _com_error) << "no control: E_POINTER";
}

} // namespace
