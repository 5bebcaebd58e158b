// Skin elements: window pairs, the skin-changed message, copies, the two loaders and releasing.
#include "framework/show_elements.h"
#include "table_fixture.h"

namespace vyn::test {
namespace {

// An owner window that counts the skin-changed messages it receives, and the paints of a control.
class Recorder : public CWnd {
public:
    // Must be set before the window is created: creation already sends WM_NCCALCSIZE, and
    // WindowProc uses the pointer without a test.
    std::vector<std::string>* log = nullptr;
    std::string name;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_SKINCHANGED) log->push_back("skin " + name);
        // This message arrives whenever the frame is recalculated, so an entry stands for a
        // refreshed window frame.
        if (msg == WM_NCCALCSIZE) log->push_back("frame " + name);
        return CWnd::WindowProc(msg, wp, lp);
    }
    void OnPaint() override {
        // Constructing the paint DC validates the window; without it WM_PAINT would keep coming
        // and the log would fill with repeats.
        CPaintDC dc(this);
        log->push_back("paint " + name);
    }
};

class ShowElementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClock(&clock);
        // The name is the index, so "skin 3" in the log means w[3]. The windows are 10 wide and 10
        // apart, so none covers another and each gets its own paint.
        for (int i = 0; i < 6; ++i) {
            w[i].log = &log;
            w[i].name = std::to_string(i);
            ASSERT_TRUE(
                w[i].CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, 10 * i, 0, 10, 10, nullptr, nullptr));
        }
        // Creation leaves frame and paint entries; they are pumped out and dropped so that each
        // test starts with an empty log.
        plat::test::PumpMessages();
        log.clear();
    }
    void TearDown() override {
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
    }
    plat::ManualClock clock;
    std::vector<std::string> log;
    Recorder w[6];
    FakeSkin skin;
};

TEST_F(ShowElementsTest, PairsAreKeptOnceAndRemovedWithTheirOwner) {
    CMFCShowElement e;
    e.AddWindowPair(w[0], w[3]);
    e.AddWindowPair(w[1], w[4]);
    e.AddWindowPair(w[2], w[5]);
    e.AddWindowPair(w[1], w[0]); // already there: the first owner stays
    // The two arrays run in parallel: the owner of m_arrControlWnds[i] is m_arrOwnerWnds[i].
    EXPECT_EQ(e.m_arrControlWnds, (std::vector<HWND>{w[0], w[1], w[2]}));
    EXPECT_EQ(e.m_arrOwnerWnds, (std::vector<HWND>{w[3], w[4], w[5]}));
    // The pair is looked up by its control window and taken out of both arrays, and the remaining
    // pairs keep their order.
    e.RemoveWindowPair(w[1]);
    e.RemoveWindowPair(w[4]); // not a control window
    EXPECT_EQ(e.m_arrControlWnds, (std::vector<HWND>{w[0], w[2]}));
    EXPECT_EQ(e.m_arrOwnerWnds, (std::vector<HWND>{w[3], w[5]}));
}

TEST_F(ShowElementsTest, NotifyTellsEachOwnerThenRedrawsItsControlAndSurvivesGoneWindows) {
    CMFCShowElement e;
    e.AddWindowPair(w[0], w[3]);
    e.AddWindowPair(w[1], w[4]);
    e.AddWindowPair(w[2], w[5]);
    w[4].DestroyWindow(); // an adapter that never unregistered
    e.NotifyWindows();
    plat::test::PumpMessages();
    // Three pairs give two owner messages, since w[4] is gone, and three paints: w[1] is still
    // redrawn although its owner no longer exists.
    ASSERT_EQ(log.size(), 5u);
    // Only the paints are sorted. The first two entries stay in place and so still check that the
    // owners are told in pair order, before any painting.
    std::sort(log.begin() + 2, log.end()); // painting goes in the window system's order
    EXPECT_EQ(log, (std::vector<std::string>{"skin 3", "skin 5", "paint 0", "paint 1", "paint 2"}));

    log.clear();
    e.BroadcastSkinChanged();
    plat::test::PumpMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"skin 3", "skin 5"})) << "owners only";

    log.clear();
    CTabShowElements tab;
    tab.AddWindowPair(w[0], w[3]);
    tab.NotifyWindows();
    plat::test::PumpMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"paint 0"})) << "tabs, trees and splitters only redraw";
}

TEST_F(ShowElementsTest, CaptionNotifyTellsTheFirstOwnerAndRefreshesTheMainFrame) {
    // Constructing a CWinApp makes it the current application, through which the main frame w[5]
    // can be found.
    CWinApp app;
    app.m_pMainWnd = &w[5];
    CCaptionShowElements caption;
    // Without any pair there is no owner to tell, but the frame is refreshed all the same. The log
    // is read without pumping, so these entries come from messages handled during the call.
    caption.NotifyWindows();
    EXPECT_EQ(log, (std::vector<std::string>{"frame 5"}));
    log.clear();
    caption.AddWindowPair(w[0], w[3]);
    caption.AddWindowPair(w[1], w[4]);
    caption.NotifyWindows();
    // w[4] owns the second pair and hears nothing; the frame refresh comes after the owner's
    // message.
    EXPECT_EQ(log, (std::vector<std::string>{"skin 3", "frame 5"}));
}

TEST_F(ShowElementsTest, CopyFromAppendsPairsAndHeadIconsAndTheRoomReplaces) {
    CPersonListShowElements a, b;
    a.AddWindowPair(w[0], w[3]);
    b.AddWindowPair(w[1], w[4]);
    b.AddWindowPair(w[0], w[5]);
    // Not a real icon: the handle is only copied and compared, never drawn.
    const HICON icon = reinterpret_cast<HICON>(intptr_t(0x77));
    b.m_arrHeadIcons = {icon, nullptr};
    a.CopyFrom(&b);
    EXPECT_EQ(a.m_arrControlWnds, (std::vector<HWND>{w[0], w[1], w[0]})) << "no duplicate check";
    EXPECT_EQ(a.m_arrOwnerWnds, (std::vector<HWND>{w[3], w[4], w[5]}));
    EXPECT_EQ(a.m_arrHeadIcons, (std::vector<HICON>{icon, nullptr}));

    CRoomShowElements r1, r2;
    r1.AddWindowPair(w[2], w[3]);
    r2.AddWindowPair(w[1], w[4]);
    r2.m_nCounts[3] = 4;
    r1.CopyFrom(&r2);
    // The pair of w[2] that r1 held before is gone, unlike in the person list above, where the
    // copied pairs are added behind the old ones.
    EXPECT_EQ(r1.m_arrControlWnds, (std::vector<HWND>{w[1]}));
    EXPECT_EQ(r1.m_nCounts[3], 4);
}

TEST_F(ShowElementsTest, PersonListSkinLoadsColoursBitmapIconsAndTheLibraryName) {
    auto& lib = skin[Library(7)];
    // Strings 1281 to 1287 hold colours as decimal numbers, 1288 names the background bitmap, 1300
    // gives the number of icons, 1301 onwards their names, and 1311 the head icon library.
    lib.strings = {{1281, "1"},      {1282, "2"},
                   {1283, "3"},      {1284, "4"},
                   {1285, "5"},      {1286, "6"},
                   {1287, "7"},      {1288, "LIST_BK"},
                   {1300, "3"},      {1301, "ICON_A"},
                   {1302, "ICON_B"}, {1303, "ICON_C"},
                   {1304, "ICON_D"}, {1311, "headiconsofthisroom_long"}};
    lib.bitmaps["LIST_BK"] = [] { return SolidBitmap(4, 4, RGB(1, 2, 3)); };
    lib.icons["ICON_A"] = [] { return MakeIcon(16, 16, RGB(1, 1, 1), RGB(2, 2, 2)); };
    lib.icons["ICON_C"] = [] { return MakeIcon(16, 16, RGB(1, 1, 1), RGB(2, 2, 2)); };
    CPersonListShowElements e;
    LoadPersonListSkin(e, Library(7));
    EXPECT_EQ(e.m_crListColor1, 1u);
    EXPECT_EQ(e.m_crListColor3, 3u);
    // The background colour sits between the list colours: string 1284 goes here, so list colours
    // 4 to 6 come from 1285 to 1287 and hold 5 to 7.
    EXPECT_EQ(e.m_crBkColor, 4u);
    EXPECT_EQ(e.m_crListColor4, 5u);
    EXPECT_EQ(e.m_crListColor5, 6u);
    EXPECT_EQ(e.m_crListColor6, 7u);
    EXPECT_NE(e.m_hBkBitmap, nullptr);
    // The count in string 1300 decides, not the names present: ICON_D in 1304 is never reached.
    ASSERT_EQ(e.m_arrSkinIcons.size(), 3u) << "strings 1301 to 1303";
    // ICON_B has a name but no icon in the library. Its null keeps ICON_C at index 2, so an index
    // still matches its string id.
    EXPECT_TRUE(e.m_arrSkinIcons[0] && !e.m_arrSkinIcons[1] && e.m_arrSkinIcons[2])
        << "a missing icon is kept as null";
    EXPECT_STREQ(e.m_szHeadIconDllName, "headiconsofthisroom") << "19 characters";

    e.m_arrHeadIconDlls = {Library(20), Library(21)};
    e.ReleaseSkin();
    EXPECT_TRUE(e.m_arrSkinIcons.empty());
    EXPECT_EQ(e.m_hBkBitmap, nullptr);
    // Library entries are nulled in place while the icon list is emptied. The nulls are what keeps
    // a second release from freeing the same libraries again.
    EXPECT_EQ(e.m_arrHeadIconDlls, (std::vector<HINSTANCE>{nullptr, nullptr})) << "the list keeps its length";
    EXPECT_EQ(skin.freed, (std::vector<HINSTANCE>{Library(20), Library(21)}));
    e.ReleaseSkin();
    EXPECT_EQ(skin.freed.size(), 2u) << "the second time releases nothing";
}

TEST_F(ShowElementsTest, IconCountIsClampedAndLibraryNamesThatLeaveTheRoomFolderAreRefused) {
    // A null count means string 1300 is absent. Absent and negative counts give 0 icons, and 25 is
    // cut to 10. Names containing a slash, a backslash or two dots are stored as empty; "x..y" is
    // refused even though it has no separator.
    const struct {
        const char* count;
        size_t icons;
        const char* name;
        const char* kept;
    } cases[] = {
        {"0", 0, "head", "head"}, {nullptr, 0, "../../etc/x", ""}, {"-4", 0, "a\\b", ""},
        {"25", 10, "a/b", ""},    {"10", 10, "x..y", ""},          {"2", 2, "ok_name", "ok_name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& lib = skin[Library(8)];
        // Every pass uses the same library object, so the strings of the previous row have to go,
        // or a row without a count would inherit one.
        lib.strings.clear();
        if (c.count) lib.strings[1300] = c.count;
        lib.strings[1311] = c.name;
        CPersonListShowElements e;
        LoadPersonListSkin(e, Library(8));
        // None of these libraries names an icon, so the size follows the count alone.
        EXPECT_EQ(e.m_arrSkinIcons.size(), c.icons);
        EXPECT_STREQ(e.m_szHeadIconDllName, c.kept);
        skin.read.clear();
    }
}

TEST_F(ShowElementsTest, HeadIconLibrariesLoadInOrderUntilTheFirstRefusal) {
    // Stands in for a room that supplies libraries: a, b and c load, d is refused.
    struct Counting : CPersonListShowElements {
        std::string letters;
        BOOL LoadHeadIconDll(char letter) override {
            letters += letter;
            if (letter == 'd') return FALSE;
            m_arrHeadIconDlls.push_back(Library(letter));
            return TRUE;
        }
    } e;
    e.LoadHeadIconDlls();
    // The refused letter is still asked for, but e is not: the first FALSE ends the loop.
    EXPECT_EQ(e.letters, "abcd");
    e.LoadHeadIconDlls();
    EXPECT_EQ(e.letters, "abcd") << "one is loaded: nothing more";

    CPersonListShowElements plain;
    plain.LoadHeadIconDlls(); // the framework's own loads none and goes through all ten
    EXPECT_TRUE(plain.m_arrHeadIconDlls.empty());
}

TEST_F(ShowElementsTest, CaptionSkinLoadsItsIconsAndBitmapsByName) {
    auto& lib = skin[Library(9)];
    lib.strings = {{1237, "I1"}, {1238, "I2"},      {1239, "I3"}, {1240, "I4"},
                   {1241, "I5"}, {1243, "MENU_BK"}, {1254, "B2"}};
    for (const char* n : {"I1", "I2", "I3", "I4", "I5"}) lib.icons[n] = [] { return MakeIcon(16, 16, 0, 0); };
    lib.bitmaps["MENU_BK"] = [] { return SolidBitmap(8, 8, RGB(0, 100, 0)); };
    lib.bitmaps["B2"] = [] { return SolidBitmap(8, 8, RGB(0, 0, 100)); };
    CCaptionShowElements e;
    LoadCaptionSkin(e, Library(9));
    // The order follows the string ids, icons before bitmaps. Ids without a string, such as 1242,
    // leave no entry.
    EXPECT_EQ(skin.loaded, (std::vector<std::string>{"I1", "I2", "I3", "I4", "I5", "MENU_BK", "B2"}));
    // The first four icons go into m_hIcons, so index 3 is I4, while I5 has a field of its own.
    // The spare icon stays null after a load.
    EXPECT_TRUE(e.m_hIcons[3] && e.m_hIcon5 && e.m_hMenuBkBitmap && e.m_hBitmap2 && !e.m_hSpareIcon);
    e.ReleaseSkin();
    EXPECT_TRUE(!e.m_hIcons[0] && !e.m_hIcon5 && !e.m_hMenuBkBitmap && !e.m_hBitmap2);
    CString s;
    LoadSkinString(Library(9), 1243, s);
    EXPECT_EQ(s, "MENU_BK");
    // A missing string clears the target; the "MENU_BK" from the call before does not survive.
    LoadSkinString(Library(9), 999, s);
    EXPECT_EQ(s, "");
}

} // namespace
} // namespace vyn::test
