// The skin: bars and frames drawn from their pieces, the strings of the style library, the toolbar
// switch, the reload, and snapshots of the whole window.
#include "table_fixture.h"

#include "framework/show_elements.h"
#include "framework/skin_pieces.h"
#include "platform/resource.h"
#include "platform/surface.h"

namespace vyn::test {
namespace {

// Draws bars and frames from coloured test pieces onto a memory canvas and reads the pixels back,
// then examines whole table windows through their fields, recorded calls and client pixels. A fake
// skin library stands behind the loading calls, so a test sets its strings and pictures first and
// loads or opens afterwards. PiecesTest needs no window; the window cases build on the fixture's
// frame and table. Later cases replace the fake skin with generated style packs, and the two
// snapshots compare the window with stored images.
constexpr COLORREF kWhite = RGB(255, 255, 255);
using Runs = std::vector<std::pair<COLORREF, int>>; // colours of a row as "colour x count"

// A white w x h bitmap selected into a memory context, to draw pieces on.
struct Canvas {
    // Declared before bmp so that it is destroyed after it. The destructor body puts the old
    // bitmap back first, because GDI does not delete a bitmap that is still selected into a device
    // context.
    CDC dc;
    CBitmap bmp;
    HGDIOBJ old = nullptr;
    Canvas(int w, int h) {
        dc.CreateCompatibleDC(nullptr);
        bmp.Attach(SolidBitmap(w, h, kWhite));
        old = ::SelectObject(dc, bmp);
    }
    ~Canvas() { ::SelectObject(dc, old); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
    // The colours of row y from x0 to x1 (exclusive).
    Runs RowRuns(int y, int x0, int x1) {
        // Neighbours of one colour share an entry, so 3 marked pixels followed by 21 plain ones
        // give {kMark, 3}, {kLeft, 21}. A result of size 1 means the row has a single colour; x0
        // >= x1 gives an empty list.
        Runs runs;
        for (int x = x0; x < x1; ++x) {
            const COLORREF c = At(x, y);
            if (!runs.empty() && runs.back().first == c)
                ++runs.back().second;
            else
                runs.push_back({c, 1});
        }
        return runs;
    }
};

// These colours differ from each other and from white, so a seam between pieces or an unpainted
// stretch starts a new run in RowRuns.
constexpr COLORREF kLeft = RGB(200, 0, 0), kMid = RGB(0, 160, 0), kMidTail = RGB(0, 90, 0),
                   kRight = RGB(0, 0, 200), kMark = RGB(250, 0, 250);

class PiecesTest : public ::testing::Test {
protected:
    PiecesTest() {
        // The member skin is already built here and installed as the skin source. Its entries are
        // functions rather than handles, since each load has to give the caller a new bitmap of
        // its own.
        auto& lib = skin[Library(1)];
        // The left piece's first three columns are marked; the middle piece changes colour after 4 columns.
        lib.bitmaps["L"] = [] {
            return MakeBitmap(24, 24, [](int x, int) { return x < 3 ? kMark : kLeft; });
        };
        lib.bitmaps["M"] = [] {
            return MakeBitmap(24, 24, [](int x, int) { return x < 4 ? kMid : kMidTail; });
        };
        lib.bitmaps["R"] = [] { return SolidBitmap(24, 24, kRight); };
        lib.bitmaps["M101"] = [] { return SolidBitmap(101, 30, kMid); };
        lib.bitmaps["SL"] = [] { return SolidBitmap(8, 30, kLeft); };
        // F0 to F7 are told apart by their red: F0 has 10, F3 has 40, F7 has 80. A pixel of a
        // drawn frame therefore tells which piece it came from.
        for (int i = 0; i < 8; ++i)
            lib.bitmaps["F" + std::to_string(i)] = [i] { return SolidBitmap(4, 4, RGB(10 * (i + 1), 0, 0)); };
    }
    // Loads the eight frame pieces; `missing` is the digit of the one to leave out. "4" puts
    // "none" in place of "F4", a name the library does not hold, so that piece loads as null. With
    // a null `missing` the comparison is skipped and all eight names are real.
    void LoadFrame(FrameSkin& f, const char* missing = nullptr) {
        std::string n[8];
        for (int i = 0; i < 8; ++i)
            n[i] = missing && std::to_string(i) == missing ? "none" : "F" + std::to_string(i);
        // Names by meaning: corners, then left edge (5) before top edge (4).
        f.LoadFramePieces(Library(1), n[0].c_str(), n[1].c_str(), n[2].c_str(), n[3].c_str(), n[5].c_str(),
                          n[4].c_str(), n[6].c_str(), n[7].c_str());
        f.SetFillColor(RGB(0, 0, 250));
    }
    FakeSkin skin;
};

// Width 100 leaves 52 between the two 24-wide ends: two whole tiles and 4 columns of a third. The
// cut tile shows its first 4 columns, so no kMidTail comes before the right piece. The height 5
// does not limit the drawing: row 10 is painted.
TEST_F(PiecesTest, TiledBarCutsItsLastMiddleTile) {
    BarSkin bar;
    bar.LoadBarPieces(Library(1), "L", "M", "R");
    Canvas c(120, 30);
    bar.DrawTiledBar(&c.dc, 0, 0, 100, 5);
    EXPECT_EQ(c.RowRuns(10, 0, 110), (Runs{{kMark, 3},
                                           {kLeft, 21},
                                           {kMid, 4},
                                           {kMidTail, 20},
                                           {kMid, 4},
                                           {kMidTail, 20},
                                           {kMid, 4},
                                           {kRight, 24},
                                           {kWhite, 10}}))
        << "tiles at 24 and 48, the last at 72 cut to 4; every piece 24 high";
    EXPECT_EQ(c.At(50, 24), kWhite);
}

// Width 48 is just the two ends, with no room for a middle tile. Leaving out the three marked
// columns does not shift the rest: columns 0 to 2 stay white and the right piece still starts at
// 24.
TEST_F(PiecesTest, TrimmedBarLeavesOutTheLeftPiecesFirstColumns) {
    BarSkin bar;
    bar.LoadBarPieces(Library(1), "L", "M", "R");
    Canvas c(60, 30);
    bar.DrawTiledBarTrimmed(&c.dc, 0, 0, 48, 24);
    EXPECT_EQ(c.RowRuns(5, 0, 48), (Runs{{kWhite, 3}, {kLeft, 21}, {kRight, 24}}));
}

// The 101-wide middle piece starts at (1000 - 101) / 2 = 449 in whole numbers and ends at 549.
// Columns 448 and 550 have the left piece's colour, so that 8-wide piece is spread over both
// sides. Unlike the tiled bar, this one keeps to the height it is given.
TEST_F(PiecesTest, StretchedBarCentresItsMiddlePiece) {
    BarSkin bar;
    bar.LoadBarPieces(Library(1), "SL", "M101", "R");
    Canvas c(1000, 30);
    bar.DrawStretchedBar(&c.dc, 0, 0, 1000, 20);
    EXPECT_EQ(c.At(448, 10), kLeft);
    EXPECT_EQ(c.At(449, 10), kMid);
    EXPECT_EQ(c.At(549, 10), kMid);
    EXPECT_EQ(c.At(550, 10), kLeft);
    EXPECT_EQ(c.At(10, 19), kLeft);
    EXPECT_EQ(c.At(10, 20), kWhite) << "cy rows";
}

TEST_F(PiecesTest, BarWithoutItsLeftPieceDrawsNothing) {
    BarSkin bar;
    bar.LoadBarPieces(Library(1), "none", "M", "R");
    Canvas c(100, 30);
    bar.DrawTiledBar(&c.dc, 0, 0, 100, 24);
    bar.DrawStretchedBar(&c.dc, 0, 0, 100, 24);
    EXPECT_EQ(c.RowRuns(5, 0, 100).size(), 1u);
}

// The pixel pairs around the fill fix its extent: in a 50 x 30 frame it covers x 5 to 39 and y 5
// to 19. Columns 4 and 40 and row 20 keep the canvas's white.
TEST_F(PiecesTest, FrameOfEightPiecesWithItsFillInset) {
    FrameSkin f;
    LoadFrame(f);
    Canvas c(60, 40);
    f.DrawFramePieces(&c.dc, 0, 0, 50, 30);
    EXPECT_EQ(c.At(0, 0), RGB(10, 0, 0));
    EXPECT_EQ(c.At(49, 0), RGB(20, 0, 0));
    EXPECT_EQ(c.At(0, 29), RGB(30, 0, 0));
    EXPECT_EQ(c.At(49, 29), RGB(40, 0, 0));
    EXPECT_EQ(c.At(20, 1), RGB(50, 0, 0)) << "top edge";
    EXPECT_EQ(c.At(1, 15), RGB(60, 0, 0)) << "left edge";
    EXPECT_EQ(c.At(48, 15), RGB(70, 0, 0)) << "right edge";
    EXPECT_EQ(c.At(20, 28), RGB(80, 0, 0)) << "bottom edge";
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 250));
    EXPECT_EQ(c.At(39, 19), RGB(0, 0, 250));
    EXPECT_EQ(c.At(40, 15), kWhite) << "the fill stops 10 short on the right";
    EXPECT_EQ(c.At(20, 20), kWhite) << "and at the bottom";
    EXPECT_EQ(c.At(4, 15), kWhite) << "edges 4 wide leave the fill's 5-pixel inset";
    EXPECT_EQ(c.At(55, 35), kWhite);
}

TEST_F(PiecesTest, FrameMissingOnePieceDrawsNothingNotEvenTheFill) {
    for (const char* missing : {"0", "4", "7"}) {
        FrameSkin f;
        LoadFrame(f, missing);
        Canvas c(60, 40);
        f.DrawFramePieces(&c.dc, 0, 0, 50, 30);
        // Rows are sampled three apart, closer than the 4-pixel height of a piece, so a drawn edge
        // could not slip between them.
        for (int y = 0; y < 40; y += 3) EXPECT_EQ(c.RowRuns(y, 0, 60).size(), 1u) << "missing " << missing;
    }
}

TEST_F(PiecesTest, FramePartComesFromTheCacheUntilTheSizeChanges) {
    FrameSkin f;
    LoadFrame(f);
    Canvas c(80, 60);
    // The first four numbers place the frame at (10, 10) with size 50 x 30; the last four choose
    // the part to copy, here rows 10 to 17.
    f.DrawFramePart(&c.dc, 10, 10, 50, 30, 10, 10, 50, 8);
    EXPECT_EQ(c.At(10, 10), RGB(10, 0, 0));
    EXPECT_EQ(c.At(30, 11), RGB(50, 0, 0));
    EXPECT_EQ(c.At(30, 20), kWhite) << "only the part";
    for (int i = 0; i < 8; ++i)
        skin[Library(1)].bitmaps["F" + std::to_string(i)] = [] { return SolidBitmap(4, 4, RGB(0, 200, 0)); };
    // Loading new pieces does not drop the cached frame; the size decides. At 50 x 30 the red
    // corner comes back although the library is green by now, and at 51 x 30 the frame is put
    // together anew.
    LoadFrame(f);
    f.DrawFramePart(&c.dc, 10, 10, 50, 30, 10, 10, 50, 8);
    EXPECT_EQ(c.At(10, 10), RGB(10, 0, 0)) << "same size: the old frame";
    f.DrawFramePart(&c.dc, 10, 10, 51, 30, 10, 10, 51, 8);
    EXPECT_EQ(c.At(10, 10), RGB(0, 200, 0)) << "a new size draws the reloaded pieces";
    EXPECT_EQ(f.m_nCacheWidth, 51);
}

// ---- The window's skin ----

TEST_F(TableWndTest, StringsAreReadInTheirOrderAndMissingOnesGiveZero) {
    skin[Library(1)].strings.erase(112);
    // The 18 characters that fit are all zeros, so the number is 0; a longer buffer would give
    // 123.
    skin[Library(1)].strings[111] = "000000000000000000123"; // a buffer of 19: 18 characters count
    skin[Library(1)].strings[129] = "-7";
    Open();
    const std::vector<UINT> order = {101, 102, 103, 104, 105, 106, 137, 107, 108, 125, 126, 109, 110,
                                     111, 112, 114, 116, 113, 115, 118, 120, 119, 121, 124, 127, 128,
                                     129, 135, 136, 130, 132, 134, 131, 133, 138, 139, 140, 141};
    // Compares as many reads as the list has; reads that come later are left out of the check.
    EXPECT_EQ(std::vector<UINT>(skin.read.begin(), skin.read.begin() + std::ptrdiff_t(order.size())), order);
    EXPECT_EQ(table.m_nColumnTop, 0);
    EXPECT_EQ(table.m_nSkin111, 0);
    EXPECT_EQ(table.m_nSkin129, -7);
    EXPECT_EQ(table.m_crFrameFill, RGB(24, 96, 56));
    EXPECT_EQ(table.m_nPaneTitleHeight, 24) << "the height of IDB_BORDER41";
}

// The components are created last, once, with the skin's pictures in place and the toolbar buttons given
// their icons; a reload creates none.
TEST_F(TableWndTest, LoadSkinEndsByCreatingTheComponents) {
    // The probe looks at the window from inside the CreateComponents call, because afterwards it
    // could not be seen what was ready at that moment.
    struct Probe : TestTableWnd {
        bool skinned = false, iconed = false;
        void CreateComponents() override {
            TestTableWnd::CreateComponents();
            skinned = m_hListBitmaps[2] && m_hJiaoBitmaps[4] && m_nPaneTitleHeight == 24;
            // The 自动出牌 button draws its icon already.
            Canvas c(24, 24);
            // A hand-filled DRAWITEMSTRUCT sends the button's drawing to the canvas, so no paint
            // message is needed. One pixel of the icon's colour is enough.
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_BUTTON;
            dis.hwndItem = m_btnAutoPlay.m_hWnd;
            dis.hDC = c.dc;
            dis.rcItem = RECT{0, 0, 24, 24};
            m_btnAutoPlay.DrawItem(&dis);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) iconed = iconed || c.At(x, y) == RGB(250, 150, 40);
        }
    } t;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    ASSERT_TRUE(t.CreateTableWnd(33024, &frame));
    EXPECT_TRUE(t.calls.empty());
    t.LoadSkin(Library(1), nullptr);
    EXPECT_EQ(t.calls, std::vector<std::string>{"CreateComponents"});
    EXPECT_TRUE(t.skinned);
    EXPECT_TRUE(t.iconed);
    // A direct reload adds no call to the list. ApplySkinToComponents is recorded when the reload
    // arrives as WM_TABLE_RELOADSKIN, as a later test shows.
    t.ReloadSkin(Library(1));
    EXPECT_EQ(t.calls, std::vector<std::string>{"CreateComponents"});
    t.DestroyWindow();
}

TEST_F(TableWndTest, PicturesAreLoadedInTheirOrder) {
    Open();
    const std::vector<std::string> order = {
        "IDB_SEPERATOR", "CAPTION_CLOSE", "CAPTION_MAX",  "CAPTION_MIN",  "CAPTION_NORMAL", "IDI_SETUP",
        "IDI_EXIT",      "IDI_PRE",       "IDI_NEXT",     "IDI_SAVE",     "IDI_AUTOSEND",   "IDB_BORDER51",
        "IDB_BORDER53",  "IDB_BORDER57",  "IDB_BORDER59", "IDB_BORDER54", "IDB_BORDER55",   "IDB_BORDER56",
        "IDB_BORDER58",  "IDB_BORDER61",  "IDB_BORDER63", "IDB_BORDER66", "IDB_BORDER68",   "IDB_BORDER62",
        "IDB_BORDER64",  "IDB_BORDER65",  "IDB_BORDER67", "IDB_BORDER81", "IDB_BORDER83",   "IDB_BORDER86",
        "IDB_BORDER88",  "IDB_BORDER82",  "IDB_BORDER84", "IDB_BORDER85", "IDB_BORDER87",   "IDB_BORDER41",
        "IDB_BORDER42",  "IDB_BORDER43",  "IDB_TITLE1",   "IDB_TITLE2",   "IDB_TITLE3",     "IDB_LISTLEFT",
        "IDB_LISTMID",   "IDB_LISTRIGHT", "TABLE_CENTER1"};
    // The lists must be equal as a whole, so an extra, repeated or absent load fails as well as a
    // swapped one. The fake skin notes a name before looking it up, so a picture it lacks would be
    // listed too.
    EXPECT_EQ(skin.loaded, order);
    EXPECT_TRUE(table.m_hListBitmaps[2] && table.m_hJiaoBitmaps[4] && !table.m_hJiaoBitmaps[0]);
}

class ToolbarSwitchTest : public TableWndTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ToolbarSwitchTest, ToolbarShowsOnlyForSkin138EqualToOne) {
    skin[Library(1)].strings[138] = GetParam();
    Open();
    // "2" is the telling value: it is not zero, yet it must leave the toolbar hidden.
    const bool shown = std::string(GetParam()) == "1";
    for (int id : {36880, 36873, 36881, 36882, 36883, 36884})
        EXPECT_EQ(table.GetDlgItem(id)->IsWindowVisible(), shown) << id;
    if (shown) {
        CRect r;
        table.m_btnNextRound.GetWindowRect(&r);
        table.ScreenToClient(&r);
        EXPECT_TRUE(r == CRect(table.m_rcToolbarRow.left + 24, table.m_rcToolbarRow.top,
                               table.m_rcToolbarRow.left + 48, table.m_rcToolbarRow.top + 24));
    }
    // The label beside the setup button is white text on the green fill, drawn only with the toolbar.
    bool light = false;
    // The scan starts at the button's right edge, so its icon does not count. The threshold of 160
    // also accepts blended edges of the letters, while the green fill (24, 96, 56) stays below it
    // in every channel.
    for (int x = table.m_rcSetupButton.right; x < table.m_rcSetupButton.right + 30; ++x)
        for (int y = table.m_rcSetupButton.top; y < table.m_rcSetupButton.bottom; ++y) {
            const COLORREF c = Pixel(x, y);
            light = light || (GetRValue(c) > 160 && GetGValue(c) > 160 && GetBValue(c) > 160);
        }
    EXPECT_EQ(light, shown);
}

INSTANTIATE_TEST_SUITE_P(Values, ToolbarSwitchTest, ::testing::Values("1", "2", "0"));

TEST_F(TableWndTest, ReloadAfterAStyleChangeShowsInTheCachedStripAfterTheNextResize) {
    skin[Library(1)].strings[110] = "20"; // the game frame reaches into the 28-pixel caption bar
    FillTestSkin(skin[Library(2)], 60);
    skin[Library(2)].strings[110] = "20";
    Open();
    const HICON oldExit = table.m_hIconExit;
    // The left and top of the game area do not depend on the window size, so the same point can be
    // read again after the resize below.
    const int x = table.m_rcGame.left + 1, y = table.m_rcGame.top + 1; // the game frame's top-left corner
    const COLORREF before = Pixel(x, y);

    // reload_library is still null here, so ReloadSkinDll is asked but the components are not.
    table.SendMessage(WM_TABLE_RELOADSKIN); // no library: nothing changes
    EXPECT_EQ(table.calls, std::vector<std::string>{"ReloadSkinDll"});
    EXPECT_EQ(table.m_hIconExit, oldExit);

    table.ClearCalls();
    table.reload_library = Library(2);
    EXPECT_EQ(table.SendMessage(WM_TABLE_RELOADSKIN), 0);
    EXPECT_EQ(table.calls, (std::vector<std::string>{"ReloadSkinDll", "ApplySkinToComponents"}));
    EXPECT_NE(table.m_hIconExit, oldExit);
    EXPECT_FALSE(::DrawIconEx(table.m_dcMemory, 0, 0, oldExit, 4, 4, 0, nullptr, DI_NORMAL)) << "freed";
    // The second style's tint of 60 is added to each channel: 24 + 60, 96 + 60, 56 + 60.
    EXPECT_EQ(table.m_crFrameFill, RGB(84, 156, 116));
    table.DrawCaption();
    EXPECT_EQ(Pixel(x, y), before) << "the strip comes from the cache of the old size";

    // The frame's OnSize resizes the table, lays it out and repaints it. The cached frame no
    // longer has the right size, so the new pieces are used.
    frame.MoveWindow(10, 10, 1000, 760);
    plat::test::PumpMessages();
    table.DrawCaption();
    EXPECT_NE(Pixel(x, y), before);
    // The buttons paint their new icons.
    table.m_btnExit.Invalidate();
    plat::test::PumpMessages();
    CRect r;
    table.m_btnExit.GetClientRect(&r);
    bool tinted = false;
    for (int py = 0; py < r.Height(); ++py)
        for (int px = 0; px < r.Width(); ++px)
            tinted = tinted || plat::test::ClientPixel(table.m_btnExit, px, py) == RGB(255, 150, 150);
    EXPECT_TRUE(tinted);
}

TEST_F(TableWndTest, MaximisedWindowShowsTheRestoreIcon) {
    Open();
    Maximize();
    table.DrawCaption();
    CRect w;
    table.GetWindowRect(&w);
    // The buttons are 16 wide and end 8 pixels plus the sizing frame's width before the window's
    // edge. right - 2 * 16 is the left side of the second from the right, and adding 8 goes to its
    // middle.
    const int right = w.Width() - ::GetSystemMetrics(SM_CXFRAME) - 8;
    EXPECT_EQ(Pixel(right - 2 * 16 + 8, 6 + 8), RGB(40, 200, 220));
    EXPECT_EQ(Pixel(right - 16 + 8, 6 + 8), RGB(220, 40, 40));
}

// ---- The generator's packs ----

TEST_F(TableWndTest, StyleLibrariesHoldEveryPieceTheWindowLooksUp) {
    for (int style = 0; style < 3; ++style) {
        SCOPED_TRACE(style);
        TestTableWnd t;
        // The frame is created in the first round and serves the later styles too; the table
        // window is a new one each round.
        ASSERT_TRUE(frame.m_hWnd ||
                    frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
        ASSERT_TRUE(t.CreateTableWnd(33024, &frame));
        t.LoadSkin(StylePack(style), nullptr);
        // A frame that lacks one piece draws nothing at all, so a gap in a pack would show as a
        // missing frame without any error. Checking each handle finds it here.
        for (FrameSkin* f : {&t.m_frameWindow, &t.m_frameGame, &t.m_frameColumn})
            for (HBITMAP piece : f->m_hPieces) EXPECT_TRUE(piece);
        for (BarSkin* b : {&t.m_barPaneTitle, &t.m_barCaption})
            EXPECT_TRUE(b->m_hLeft && b->m_hMiddle && b->m_hRight);
        EXPECT_TRUE(t.m_bmpSeparator.m_hObject && t.m_brSeparator.m_hObject && t.m_hJiaoBitmaps[4]);
        for (HBITMAP b : t.m_hListBitmaps) EXPECT_TRUE(b);
        for (HICON i : {t.m_hIconClose, t.m_hIconMax, t.m_hIconMin, t.m_hIconRestore, t.m_hIconSetup,
                        t.m_hIconExit, t.m_hIconPre, t.m_hIconNext, t.m_hIconSave, t.m_hIconAutoSend})
            EXPECT_TRUE(i);
        EXPECT_EQ(t.m_nPaneTitleHeight, 24);
        EXPECT_EQ(t.m_nCaptionHeight, 28);
        EXPECT_EQ(t.m_bShowToolbar, 1);
        EXPECT_EQ(t.m_crTitleText, RGB(255, 255, 255));
        // A missing string reads as 0, so a fill colour other than 0 shows that the pack supplied
        // one.
        EXPECT_NE(t.m_crFrameFill, 0u);
        t.DestroyWindow();
    }
}

TEST_F(TableWndTest, ReloadMessageTakesTheNextGeneratedStyle) {
    Open(1024, 768, StylePack(0));
    EXPECT_EQ(Pixel(300, 400), RGB(24, 110, 60));
    table.reload_library = StylePack(1);
    // SendMessage returns when the handler is done, and no messages are pumped before the next
    // pixel is read. The new colour must therefore have been painted by the handler itself.
    table.SendMessage(WM_TABLE_RELOADSKIN);
    EXPECT_EQ(table.m_crFrameFill, RGB(30, 80, 130));
    EXPECT_EQ(Pixel(300, 400), RGB(30, 80, 130)) << "repainted at once";
    table.Invalidate();
    plat::test::PumpMessages();
    EXPECT_EQ(Pixel(300, 400), RGB(30, 80, 130)) << "and the image behind it was drawn again";
}

TEST_F(TableWndTest, PictureLibraryHoldsTheCaptionAndPlayerListElements) {
    // Takes the fake skin out of the way, so that the loaders below read the real library.
    SetSkinSource(nullptr);
    HINSTANCE pictures = ::LoadLibrary((std::string(PACK_DIR) + "\\picture11.dll").c_str());
    ASSERT_TRUE(pictures) << plat::LastResourceError();
    packs.push_back(pictures);
    CCaptionShowElements caption;
    LoadCaptionSkin(caption, pictures);
    EXPECT_TRUE(caption.m_hIcons[0] && caption.m_hIcons[3] && caption.m_hIcon5 && caption.m_hMenuBkBitmap &&
                caption.m_hBitmap2);
    CPersonListShowElements list;
    LoadPersonListSkin(list, pictures);
    EXPECT_EQ(list.m_crListColor2, RGB(0, 0, 160));
    EXPECT_TRUE(list.m_hBkBitmap);
    // The size is asserted before the loop, because an empty list would pass the loop without a
    // single check.
    ASSERT_EQ(list.m_arrSkinIcons.size(), 3u);
    for (HICON i : list.m_arrSkinIcons) EXPECT_TRUE(i);
    EXPECT_STREQ(list.m_szHeadIconDllName, "head");
    caption.ReleaseSkin();
    list.ReleaseSkin();
}

// ---- Snapshots ----

TEST_F(TableWndTest, SnapshotOfTheEmptyWindow) {
    Open(1024, 768, StylePack(0));
    EXPECT_TRUE(plat::test::WindowMatchesGolden(table, ORVANE_GOLDEN("table_window.png")));
}

TEST_F(TableWndTest, SnapshotAfterASplitterDrag) {
    Open(1024, 768, StylePack(0));
    Maximize();
    // The drag takes hold 10 pixels below the top of the upper band and goes down 48 in six moves
    // of 8; the release comes at the point of the last move.
    const int y = table.m_rcSplitter[0].top + 10, x = table.m_rcPane[1].left + 100;
    plat::test::MouseDown(table, x, y);
    for (int step = 1; step <= 6; ++step) plat::test::MouseMove(table, x, y + 8 * step);
    plat::test::MouseUp(table, x, y + 48);
    table.Invalidate();
    plat::test::PumpMessages();
    table.DrawCaption();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(table, ORVANE_GOLDEN("table_window_splitter.png")));
}

} // namespace
} // namespace vyn::test
