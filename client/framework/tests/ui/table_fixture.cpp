/*
 * Builds a complete skin in memory and opens the table window on it, so that tests can check
 * pixels against known colours. FillTestSkin writes strings and picture makers into a fake
 * library, which SetUp does for Library(1) before each test; a test may change single entries
 * before it calls Open. Open then creates the frame and the table, loads the skin, sends the size
 * and clears the recorded calls. StylePack switches to the generated libraries instead and
 * remembers them for TearDown, which removes the windows before it frees them.
 */
#include "table_fixture.h"

#include "platform/resource.h"
#include "testing/process.h"

namespace vyn::test {
namespace {

COLORREF Tint(COLORREF c, int tint) {
    // The clamp keeps a channel inside its byte: 220 + 60 stays at 255, where 280 would wrap round
    // to 24.
    auto ch = [tint](int v) { return std::clamp(v + tint, 0, 255); };
    return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}

// Eight 8 x 8 pieces: corners in `corner`, edges in `edge` with a lighter inner line.
void AddFrame(FakeSkin::Library& lib, const char* const names[8], COLORREF corner, COLORREF edge) {
    for (int i = 0; i < 8; ++i) {
        const bool isCorner = i < 4;
        // Captures by value, because the maker runs when the piece is loaded, long after this loop
        // has ended.
        lib.bitmaps[names[i]] = [=] {
            return MakeBitmap(8, 8, [=](int x, int y) {
                if (isCorner) return (x + y) % 4 == 0 ? edge : corner;
                // One formula serves both horizontal and vertical edges, so both middle lines are
                // drawn. Half the channel plus 100 is at most 227 and needs no clamp; 90, for
                // example, becomes 145.
                return (x == 3 || y == 3) ? RGB(GetRValue(edge) / 2 + 100, GetGValue(edge) / 2 + 100,
                                                GetBValue(edge) / 2 + 100)
                                          : edge;
            });
        };
    }
}

// A bar piece: w x h, a vertical gradient from `top` to `bottom`.
std::function<HBITMAP()> BarPiece(int w, int h, COLORREF top, COLORREF bottom) {
    return [=] {
        return MakeBitmap(w, h, [=](int, int y) {
            // Row 0 gives the first colour and row h - 1 the last. From 60 to 20 in 24 rows, row
            // 11 gives 60 - 19 = 41. The maximum prevents a division by zero for a piece one row
            // high.
            auto mix = [&](int a, int b) { return a + (b - a) * y / std::max(1, h - 1); };
            return RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                       mix(GetBValue(top), GetBValue(bottom)));
        });
    };
}

} // namespace

void FillTestSkin(FakeSkin::Library& lib, int tint) {
    // A colour is stored as the decimal text of its COLORREF value; sizes and switches further
    // down are the same for every tint.
    auto colour = [tint](COLORREF c) { return std::to_string(Tint(c, tint)); };
    // Replaces all strings of the library, so a test has to make its own changes after this call.
    lib.strings = {
        {101, colour(RGB(24, 96, 56))},
        {102, colour(RGB(232, 222, 196))},
        {103, colour(RGB(250, 250, 240))},
        {104, colour(RGB(240, 240, 250))},
        {105, "0"},
        {106, colour(RGB(255, 255, 255))},
        {107, "12"},
        {108, "8"},
        {109, "40"},
        {110, "30"},
        {111, "7"},
        {112, "30"},
        {113, "28"},
        {114, "5"},
        {115, "6"},
        {116, "6"},
        {118, "4"},
        {119, "4"},
        {120, "4"},
        {121, "10"},
        {124, "60"},
        {125, "12"},
        {126, "12"},
        {127, "0"},
        {128, "6"},
        {129, "9"},
        {130, "1"},
        {131, "6"},
        {132, "0"},
        {133, "24"},
        {134, "0"},
        {135, "16"},
        {136, "16"},
        {137, colour(RGB(255, 255, 255))},
        {138, "1"},
        {139, "6"},
        {140, "10"},
        {141, colour(RGB(40, 120, 70))},
    };
    // The order AddFrame expects: four corners, then four edges. The numbers do not follow the
    // same pattern in each frame, so the lists must not be derived from one another.
    static const char* const kWindow[8] = {"IDB_BORDER51", "IDB_BORDER53", "IDB_BORDER57", "IDB_BORDER59",
                                           "IDB_BORDER54", "IDB_BORDER55", "IDB_BORDER56", "IDB_BORDER58"};
    static const char* const kGame[8] = {"IDB_BORDER61", "IDB_BORDER63", "IDB_BORDER66", "IDB_BORDER68",
                                         "IDB_BORDER62", "IDB_BORDER64", "IDB_BORDER65", "IDB_BORDER67"};
    static const char* const kColumn[8] = {"IDB_BORDER81", "IDB_BORDER83", "IDB_BORDER86", "IDB_BORDER88",
                                           "IDB_BORDER82", "IDB_BORDER84", "IDB_BORDER85", "IDB_BORDER87"};
    AddFrame(lib, kWindow, Tint(RGB(140, 90, 40), tint), Tint(RGB(90, 50, 20), tint));
    AddFrame(lib, kGame, Tint(RGB(200, 170, 60), tint), Tint(RGB(30, 60, 30), tint));
    AddFrame(lib, kColumn, Tint(RGB(150, 110, 60), tint), Tint(RGB(120, 90, 50), tint));
    // The height of 24 matters: the pane title height is taken from this picture.
    lib.bitmaps["IDB_BORDER41"] =
        BarPiece(24, 24, Tint(RGB(60, 110, 170), tint), Tint(RGB(20, 50, 100), tint));
    lib.bitmaps["IDB_BORDER42"] =
        BarPiece(24, 24, Tint(RGB(80, 130, 190), tint), Tint(RGB(30, 60, 110), tint));
    lib.bitmaps["IDB_BORDER43"] =
        BarPiece(24, 24, Tint(RGB(60, 110, 170), tint), Tint(RGB(20, 50, 100), tint));
    lib.bitmaps["IDB_TITLE1"] = BarPiece(24, 28, Tint(RGB(150, 40, 30), tint), Tint(RGB(80, 20, 10), tint));
    lib.bitmaps["IDB_TITLE2"] = BarPiece(24, 28, Tint(RGB(170, 60, 40), tint), Tint(RGB(90, 25, 15), tint));
    lib.bitmaps["IDB_TITLE3"] = BarPiece(24, 28, Tint(RGB(150, 40, 30), tint), Tint(RGB(80, 20, 10), tint));
    // A black and white checkerboard, the same for every tint.
    lib.bitmaps["IDB_SEPERATOR"] = [] {
        return MakeBitmap(8, 8, [](int x, int y) { return (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    };
    for (const char* name : {"IDB_LISTLEFT", "IDB_LISTMID", "IDB_LISTRIGHT", "TABLE_CENTER1"})
        lib.bitmaps[name] = [] { return SolidBitmap(16, 16, RGB(200, 200, 200)); };
    const struct {
        const char* name;
        COLORREF fill;
    } icons[] = {
        {"CAPTION_CLOSE", RGB(220, 40, 40)}, {"CAPTION_MAX", RGB(40, 180, 60)},
        {"CAPTION_MIN", RGB(230, 200, 40)},  {"CAPTION_NORMAL", RGB(40, 200, 220)},
        {"IDI_SETUP", RGB(90, 90, 220)},     {"IDI_EXIT", RGB(220, 90, 90)},
        {"IDI_PRE", RGB(90, 200, 200)},      {"IDI_NEXT", RGB(200, 90, 200)},
        {"IDI_SAVE", RGB(200, 200, 90)},     {"IDI_AUTOSEND", RGB(250, 150, 40)},
    };
    for (const auto& i : icons) {
        const COLORREF fill = Tint(i.fill, tint);
        // Names that begin with IDI_ get 20 pixels, the caption icons 16. The test of the
        // maximised window counts on the 16.
        const int size = std::string(i.name).rfind("IDI_", 0) == 0 ? 20 : 16;
        lib.icons[i.name] = [=] { return MakeIcon(size, size, fill, RGB(255, 255, 255)); };
    }
}

void TableWndTest::SetUpTestSuite() {
    // The static runs the registration once per process, although suites derived from this one
    // come through here too; each of them still checks the result.
    static const bool registered = plat::test::RunProgram(REGSVR_PROGRAM, {BROWSER_LIBRARY}) == 0;
    ASSERT_TRUE(registered);
}

void TableWndTest::SetUp() {
    plat::SetClock(&clock);
    CoInitialize(nullptr);
    FillTestSkin(skin[Library(1)]);
}

HINSTANCE TableWndTest::StylePack(int s) {
    // Turns off the fake source, so what is loaded after this comes from real libraries.
    SetSkinSource(nullptr);
    // The style number goes before the last digit: style 2 gives landres21.dll.
    const std::string name = std::string(PACK_DIR) + "\\landres" + std::to_string(s) + "1.dll";
    HINSTANCE pack = ::LoadLibrary(name.c_str());
    // An ASSERT cannot be used in a function that returns a value, so a failed load is reported
    // and the null handle is still returned.
    EXPECT_TRUE(pack) << plat::LastResourceError();
    packs.push_back(pack);
    return pack;
}

void TableWndTest::TearDown() {
    // The windows go first, while the libraries their skin came from are still loaded.
    plat::test::ResetWindowSystem();
    for (HINSTANCE p : packs) ::FreeLibrary(p);
    CoUninitialize();
    plat::SetClock(nullptr);
}

void TableWndTest::Open(int w, int h, HINSTANCE library) {
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, w, h,
                               nullptr, nullptr));
    app.m_pMainWnd = &frame;
    ASSERT_TRUE(table.CreateTableWnd(33024, &frame));
    table.m_strTitle = "斗地主";
    table.LoadSkin(library ? library : Library(1), nullptr);
    // The frame learns of the table after the skin is loaded, so the size messages from its
    // creation do not reach a table without a skin.
    frame.table = &table;
    CRect c;
    frame.GetClientRect(&c);
    // Sent by hand because the frame had its own size message before the table was linked to it;
    // this one gives the table its first layout.
    frame.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.Width(), c.Height()));
    plat::test::PumpMessages();
    table.DrawCaption();
    table.ClearCalls();
}

} // namespace vyn::test
