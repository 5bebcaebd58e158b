/*
 * Draws and measures text on in-memory windows and checks the outcome by pixels and numbers. A
 * test makes a font, selects it into a window's DC, calls a GDI text function, then looks at the
 * sizes it reported or at the box and colours of the ink. Many expected numbers come from a
 * 12-pixel font whose Chinese characters are 12 wide and whose Latin ones are 6. A font must
 * outlive its selection, so either the stock font goes back into the DC first or the window goes
 * before the font.
 */
#include "gdi_test_util.h"
#include "testing/alloc_probe.h"

#include <fstream>
#include <string>

using namespace gdi_test;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Owns the font handle and deletes it at the end of the scope. Copying one would delete the same
// handle twice, so pass h around instead.
struct Font {
    HFONT h;
    Font(int height, const char* face, int weight = FW_NORMAL, int width = 0, BOOL underline = FALSE)
        : h(CreateFont(height, width, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face)) {}
    ~Font() { DeleteObject(h); }
};

// Pixels that are (nearly) the ink colour.
int Reddish(const Window& w, RECT r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = w.At(x, y);
            // Edge pixels blended with the background don't count: half red on white is about
            // (255, 128, 128), whose green is over the limit of 80.
            n += GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80;
        }
    return n;
}

} // namespace

TEST(GdiText, FaceNamesResolveToInstalledFonts) {
    struct Case {
        const char* face;
        const char* file_part;
    } cases[] = {
        {"宋体", "wqy"},
        {"Arial", "Liberation"},
        {"MS Sans Serif", "Liberation"},
        {"", "wqy"},
    };
    for (const Case& c : cases) {
        Font f(-12, c.face);
        std::string file = plat::ResolvedFontFile(f.h);
        EXPECT_NE(file.find(c.file_part), std::string::npos) << c.face << " -> " << file;
    }
}

TEST(GdiText, CjkTextInksItsBoxInTheTextColour) {
    Window win(120, 40);
    Font f(-16, "宋体");
    SelectObject(win.dc, f.h);
    SetTextColor(win.dc, kRed);
    SetBkMode(win.dc, TRANSPARENT);
    const char* text = "宋体";
    SIZE ext{};
    // The count is in bytes: two characters of two bytes each make 4.
    ASSERT_TRUE(GetTextExtentPoint32(win.dc, text, 4, &ext));
    EXPECT_EQ(ext.cx, 32) << "two full-width characters of 16 pixels";
    TEXTMETRIC tm{};
    GetTextMetrics(win.dc, &tm);
    EXPECT_EQ(ext.cy, tm.tmHeight);
    ASSERT_TRUE(TextOut(win.dc, 10, 5, text, 4));
    RECT ink = win.Ink();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + ext.cx + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + ext.cy + 1);
    EXPECT_GT(ink.right - ink.left, ext.cx * 3 / 4) << "both characters drawn";
    EXPECT_GT(Reddish(win, ink), 20);
    // Half-width Latin in the same face: 8 pixels a character.
    EXPECT_TRUE(GetTextExtentPoint32(win.dc, "ab", 2, &ext));
    EXPECT_EQ(ext.cx, 16);
    // f is declared after win and so destroyed before it; the DC must let go of the font by then.
    SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
}

TEST(GdiText, HeightsWidthsAndStyles) {
    Window win(200, 60);
    // Positive height is the cell, negative the character height; 宋体 cells are one character high.
    Font cell(20, "Arial"), chars(-20, "Arial");
    TEXTMETRIC a{}, b{};
    SelectObject(win.dc, cell.h);
    GetTextMetrics(win.dc, &a);
    SelectObject(win.dc, chars.h);
    GetTextMetrics(win.dc, &b);
    EXPECT_EQ(a.tmHeight, 20);
    // A negative height leaves out the internal leading, so the whole cell is taller than 20 and
    // only the difference is exactly 20.
    EXPECT_GT(b.tmHeight, 20);
    EXPECT_EQ(b.tmHeight - b.tmInternalLeading, 20);
    // The title font asks for 12 high and 6 wide.
    Font title(12, "宋体", 500, 6);
    SelectObject(win.dc, title.h);
    TEXTMETRIC t{};
    GetTextMetrics(win.dc, &t);
    EXPECT_EQ(t.tmHeight, 12);
    EXPECT_EQ(t.tmAveCharWidth, 6);
    SIZE ext{};
    GetTextExtentPoint32(win.dc, "设置", 4, &ext);
    EXPECT_EQ(ext.cx, 24);
    // Bold inks more than normal; underline adds a line under the text.
    auto ink_of = [&](HFONT f) {
        Window w(200, 40);
        SelectObject(w.dc, f);
        TextOut(w.dc, 2, 2, "Hello", 5);
        // White pixels are what the text left over, so a smaller answer means more ink; hence bold
        // and underlined text must come out less than normal below.
        return w.Count({0, 0, 200, 40}, kWhite);
    };
    Font normal(-16, "Arial"), bold(-16, "Arial", FW_BOLD), under(-16, "Arial", FW_NORMAL, 0, TRUE);
    EXPECT_LT(ink_of(bold.h), ink_of(normal.h));
    EXPECT_LT(ink_of(under.h), ink_of(normal.h));
    SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
}

TEST(GdiText, DrawTextAlignsAndMeasures) {
    Font f(-12, "宋体");
    struct Case {
        const char* name;
        UINT format;
        RECT expect_ink; // bounds the ink must lie in: 36 x 12 cells, a pixel of overshoot above
    } cases[] = {
        {"left top", DT_LEFT | DT_SINGLELINE, {10, 9, 46, 22}},
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, {37, 23, 73, 36}},
        {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {64, 37, 100, 50}},
    };
    for (const Case& c : cases) {
        Window win(120, 60);
        SelectObject(win.dc, f.h);
        SetTextColor(win.dc, kRed);
        SetBkMode(win.dc, TRANSPARENT);
        // The box is 90 x 40 and the text 36 x 12. Centred it starts at 10 + (90 - 36) / 2 = 37
        // and 10 + (40 - 12) / 2 = 24; at the right bottom, at 100 - 36 = 64 and 50 - 12 = 38. The
        // expected tops are one less for the overshoot.
        RECT r{10, 10, 100, 50};
        int h = DrawText(win.dc, "斗地主", -1, &r, c.format);
        EXPECT_GT(h, 0) << c.name;
        RECT ink = win.Ink();
        EXPECT_GE(ink.left, c.expect_ink.left) << c.name;
        EXPECT_LE(ink.right, c.expect_ink.right) << c.name;
        EXPECT_GE(ink.top, c.expect_ink.top) << c.name;
        EXPECT_LE(ink.bottom, c.expect_ink.bottom) << c.name;
        EXPECT_GT(ink.right - ink.left, 24) << c.name;
        SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
    }
    // DT_CALCRECT draws nothing and measures: single line, then wrapped to a width.
    Window win(200, 100);
    SelectObject(win.dc, f.h);
    RECT r{0, 0, 500, 0};
    DrawText(win.dc, "不符合出牌规则", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, 7 * 12);
    EXPECT_EQ(r.bottom, 12);
    // A width of 40 holds three 12-pixel characters, so seven break into 3 + 3 + 1. The width
    // answered is that of the longest line, 36, not the 40 offered.
    RECT w{0, 0, 40, 0};
    int h = DrawText(win.dc, "不符合出牌规则", -1, &w, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h, 3 * 12);
    EXPECT_EQ(w.right, 36);
    // "aaaa bbbb" takes 9 * 6 = 54 of the 60 pixels; with the third word it would need 84, so that
    // word starts a second line.
    RECT words{0, 0, 60, 0};
    DrawText(win.dc, "aaaa bbbb cccc", -1, &words, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(words.bottom, 2 * 12) << "breaks at spaces";
    RECT nl{0, 0, 100, 0};
    DrawText(win.dc, "ab\ncdef", -1, &nl, DT_CALCRECT);
    EXPECT_EQ(nl.bottom, 24);
    EXPECT_EQ(nl.right, 24);
    EXPECT_EQ(win.Ink(), (RECT{0, 0, 0, 0}));
    SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
}

// Outside the clip DrawText draws nothing and answers the height it answers when it draws.
TEST(GdiText, DrawTextOutsideTheClipAnswersTheHeightOfTheDrawnText) {
    Font f(-12, "宋体");
    // The height runs from the top of r to the bottom of the text, so alignment adds to it:
    // centred (40 - 12) / 2 + 12 = 26, at the bottom the full 40. A newline at the end opens one
    // more line, giving 4 * 12 = 48. Wrapped text counts in full even where r is lower: 36 in a
    // box 10 high.
    struct Case {
        const char* text;
        UINT format;
        RECT r;
        int height;
    } cases[] = {
        {"斗地主", DT_SINGLELINE, {10, 10, 100, 50}, 12},
        {"斗地主", DT_SINGLELINE | DT_VCENTER | DT_CENTER, {10, 10, 100, 50}, 26},
        {"斗地主", DT_SINGLELINE | DT_BOTTOM, {10, 10, 100, 50}, 40},
        {"ab\ncd\r\nef\n", 0, {10, 10, 100, 50}, 48},
        {"&a\n&&b&", DT_RIGHT, {10, 10, 100, 50}, 24},
        {"", 0, {10, 10, 100, 50}, 12},
        {"aaaa bbbb cccc", DT_WORDBREAK, {10, 10, 70, 50}, 24},
        {"不符合出牌规则", DT_WORDBREAK | DT_END_ELLIPSIS, {10, 10, 50, 20}, 36},
    };
    for (const Case& c : cases) {
        for (bool clipped : {false, true}) {
            Window win(200, 100);
            SelectObject(win.dc, f.h);
            SetTextColor(win.dc, kRed);
            // Leaves only the corner from (150, 60) on, which no r in the table reaches: they end
            // at 100 and 50 at most.
            if (clipped) IntersectClipRect(win.dc, 150, 60, 200, 100);
            RECT r = c.r;
            EXPECT_EQ(DrawText(win.dc, c.text, -1, &r, c.format), c.height) << c.text << clipped;
            EXPECT_TRUE(EqualRect(&r, &c.r));
            if (clipped) {
                EXPECT_EQ(win.Ink(), (RECT{0, 0, 0, 0})) << c.text;
            }
            SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
        }
    }
}

TEST(GdiText, PrefixClipAndEllipsis) {
    Font f(-12, "宋体");
    Window win(200, 40);
    SelectObject(win.dc, f.h);
    RECT r{0, 0, 200, 20};
    DrawText(win.dc, "&Save", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, 4 * 6) << "the prefix mark takes no room";
    r = RECT{0, 0, 200, 20};
    DrawText(win.dc, "&Save", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, 5 * 6);
    // Clipped to the rectangle unless DT_NOCLIP.
    r = RECT{0, 0, 20, 20};
    DrawText(win.dc, "WWWWWWWWWW", -1, &r, DT_SINGLELINE);
    EXPECT_LE(win.Ink().right, 20);
    // Ink spans both texts, but the first one ended by 20, so anything beyond 40 comes from this
    // one.
    r = RECT{0, 20, 20, 40};
    DrawText(win.dc, "WWWWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(win.Ink().right, 40);
    r = RECT{0, 0, 40, 20};
    DrawText(win.dc, "abcdefghijkl", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(r.right, 40);
    // Counts are bytes and stop at the terminator.
    SIZE ext{};
    // The count of 5 runs past the terminator, yet only "ab" is measured: 2 * 6.
    GetTextExtentPoint32(win.dc, "ab\0cd", 5, &ext);
    EXPECT_EQ(ext.cx, 12);
    SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
}

TEST(GdiText, OpaqueBackgroundAndAlignment) {
    Window win(100, 30);
    Font f(-12, "宋体");
    SelectObject(win.dc, f.h);
    SetBkColor(win.dc, RGB(0, 0, 255));
    SetTextAlign(win.dc, TA_RIGHT | TA_TOP);
    TextOut(win.dc, 50, 0, "ab", 2);
    // TA_RIGHT makes x = 50 the right edge, so the text starts at 50 - 12 = 38. The default
    // background mode is opaque, so blue fills the whole cell and the ink box is exact.
    EXPECT_EQ(win.Ink(RGB(255, 255, 255)), (RECT{38, 0, 50, 12}));
    RECT box{60, 15, 90, 30};
    ExtTextOut(win.dc, 60, 15, ETO_OPAQUE, &box, "", 0, nullptr);
    EXPECT_EQ(win.At(89, 29), RGB(0, 0, 255));
    plat::FillSolidRect(win.dc, RECT{0, 20, 5, 25}, RGB(1, 2, 3));
    EXPECT_EQ(win.At(0, 20), RGB(1, 2, 3));
    // FillSolidRect leaves its colour behind as the DC's background colour.
    EXPECT_EQ(GetBkColor(win.dc), RGB(1, 2, 3));
    SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
}

// What fonts keep is bounded, least recently used going first: the glyphs drawn at a thousand pixels (a
// chat line's size comes from another player) and the faces of fonts of many sizes.
TEST(GdiText, DrawnGlyphsAndFontsOfManySizesAreNotKeptForEver) {
    Window win(64, 64);
    // A hundred characters of a thousand pixels: about 1 MB of coverage each.
    const std::string text =
        "的一是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可生自会那后能对着"
        "事其里所去行过家十用发天如然作方成者多日都三小军二无同么经法当起与好看学进种将还分此心前面";
    size_t before = plat::test::LiveAllocatedBytes();
    {
        Font huge(-1000, "宋体");
        SelectObject(win.dc, huge.h);
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            SIZE ext{};
            ASSERT_TRUE(GetTextExtentPoint32(win.dc, text.data() + i, 2, &ext));
            EXPECT_GE(ext.cx, 900);
        }
        SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
    }
    // huge is deleted by now, so what remains is what the font code keeps. All the coverage
    // together would be about 100 MB.
    EXPECT_LT(plat::test::LiveAllocatedBytes() - before, size_t(16) << 20);

    // A font of each of 200 sizes, each used once: the faces of the least recently used ones are closed
    // (each open face maps its font file).
    Font probe(-12, "宋体");
    std::string file = plat::ResolvedFontFile(probe.h);
    file.resize(file.rfind(':')); // "file:index"
    // Counts the lines of the process's memory map that name the font file. The map holds plain
    // paths, so the index had to be cut off first.
    auto mappings = [&] {
        std::ifstream maps("/proc/self/maps");
        int n = 0;
        for (std::string line; std::getline(maps, line);) n += line.find(file) != std::string::npos;
        return n;
    };
    for (int height = 20; height < 220; ++height) {
        Font f(-height, "宋体");
        SelectObject(win.dc, f.h);
        SIZE ext{};
        ASSERT_TRUE(GetTextExtentPoint32(win.dc, "中", 2, &ext));
        SelectObject(win.dc, GetStockObject(SYSTEM_FONT));
    }
    // With a mapping or more for each open face, keeping all 200 would give at least 200 lines.
    EXPECT_LT(mappings(), 100);
}
