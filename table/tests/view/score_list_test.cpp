// The score list: rows fixed by the first SetScoreInfo, the size formula, the columns of each game type,
// its drawing and the header pieces.
#include "rect_print.h"
#include "table_harness.h"

#include "platform/surface.h"
#include "platform/uitest.h"
#include "testing/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The record starts zeroed, so a short name is terminated and values not listed are 0. A name of
// 32 bytes or more fills the field and leaves no terminator. The record has room for eight values,
// so a longer list must not be passed.
ScoreRowRecord Row(const char* name, std::initializer_list<int32_t> values) {
    ScoreRowRecord r{};
    memcpy(r.m_szName, name, std::min(strlen(name), sizeof r.m_szName));
    int i = 0;
    for (int32_t v : values) r.m_nValue[i++] = v;
    return r;
}

// A w x h piece: `fill` inside, pure black in a `corner`-pixel band on the left and right edges.
HBITMAP Piece(int w, int h, COLORREF fill, int corner) {
    // The caller owns the returned bitmap; the tests hand it to the fixture's `pieces`.
    HBITMAP bmp = DrawLabelBitmap(w, h, fill, fill, "");
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    // With `corner` 0 both bands have no width and the piece stays one colour.
    plat::FillSolidRect(mem, RECT{0, 0, corner, h}, RGB(0, 0, 0));
    plat::FillSolidRect(mem, RECT{w - corner, 0, w, h}, RGB(0, 0, 0));
    // The bitmap has to leave the DC before it is returned, as GDI will not select it into another
    // DC or delete it while it is selected.
    SelectObject(mem, old);
    DeleteDC(mem);
    return bmp;
}

// Tests set rows through the view or header pieces through List(), call Draw, and then read
// colours with At. At sees the result of the last Draw, so a change to the list needs a new Draw
// before it can be checked.
class ScoreListTest : public ::testing::Test {
public:
    CTableList& List() { return t.View().m_scoreList; }
    // The list drawn into a bitmap of its own size; pixels read back from it.
    void Draw(int w, int h) {
        // Tests draw more than once at different sizes, so the previous canvas is released first.
        if (canvas) DeleteObject(canvas);
        canvas = CreateBitmap(w, h, 1, 32, nullptr);
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, canvas);
        List().DrawList(mem, w, h);
        SelectObject(mem, old);
        DeleteDC(mem);
        plat::CopyBitmapPixels(canvas, &pixels);
    }
    // Surface pixels hold red in the high byte and COLORREF holds it in the low one: the grid
    // colour is read as 0x0074AE and returned as 0xAE7400. The top byte is dropped so that alpha
    // cannot spoil a comparison.
    COLORREF At(int x, int y) {
        uint32_t p = pixels.At(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The pieces are kept until here because the list draws from them during the test, and a
    // reskin test uses two sets one after the other.
    void TearDown() override {
        if (canvas) DeleteObject(canvas);
        for (HBITMAP b : pieces) DeleteObject(b);
    }

    TableHarness t;
    HBITMAP canvas = nullptr;
    plat::Surface pixels;
    std::vector<HBITMAP> pieces;
};

// A fixed binary layout: 32 bytes of name and eight 4-byte values, 32 + 8 * 4 = 64, with the last
// value at 32 + 7 * 4 = 60.
TEST(ScoreRowRecord, IsTheSixtyFourByteRowOfTheInterface) {
    EXPECT_EQ(sizeof(ScoreRowRecord), 64u);
    EXPECT_EQ(offsetof(ScoreRowRecord, m_nValue[0]), 32u);
    EXPECT_EQ(offsetof(ScoreRowRecord, m_nValue[7]), 60u);
}

TEST_F(ScoreListTest, TheFirstCallFixesTheRowsAndLaterCallsOnlyOverwrite) {
    ScoreRowRecord r = Row("甲", {5, 100, 3, 2, 1});
    // The first argument is the row count and the second the index. This call makes four rows
    // although it fills just one; the others stay empty and zero.
    t.View().SetScoreRow(4, 2, &r);
    ASSERT_EQ(List().Rows().size(), 4u);
    EXPECT_STREQ(List().Rows()[2].m_szName, "甲");
    EXPECT_EQ(List().Rows()[2].m_nValue[1], 100);
    EXPECT_STREQ(List().Rows()[0].m_szName, "");
    EXPECT_EQ(List().Rows()[0].m_nValue[0], 0);

    ScoreRowRecord s = Row("乙", {-5});
    // A count of 5 comes too late to add a row, but index 3 lies inside the four and is written.
    t.View().SetScoreRow(5, 3, &s);
    EXPECT_EQ(List().Rows().size(), 4u);
    EXPECT_STREQ(List().Rows()[3].m_szName, "乙");
    // Indexes outside the rows, negative ones included, change nothing.
    for (short index : {4, 5, -1, 32767}) t.View().SetScoreRow(9, index, &s);
    EXPECT_EQ(List().Rows().size(), 4u);
    EXPECT_STREQ(List().Rows()[2].m_szName, "甲");
    // A null record is accepted; row 1 was empty before and stays so.
    t.View().SetScoreRow(4, 1, nullptr);
    EXPECT_STREQ(List().Rows()[1].m_szName, "");
}

TEST_F(ScoreListTest, NamesKeepThirtyOneCharactersEvenWithoutATerminator) {
    ScoreRowRecord r{};
    memset(r.m_szName, 'x', sizeof r.m_szName); // no terminator at all
    t.View().SetScoreRow(1, 0, &r);
    // The field has 32 bytes, so the last one is given up for the terminator.
    EXPECT_EQ(strlen(List().Rows()[0].m_szName), 31u);
}

TEST_F(ScoreListTest, NoRowsAndAZeroCountAddNothing) {
    ScoreRowRecord r = Row("甲", {1});
    t.View().SetScoreRow(0, 0, &r);
    t.View().SetScoreRow(-3, 0, &r);
    EXPECT_TRUE(List().Rows().empty());
    // The list without rows still has its band and title row.
    short w = 0, h = 0;
    List().GetListSize(&w, &h);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 22 + 38);
}

struct ColumnsCase {
    short type;
    short mode;
    short width;
    int columns;
};

void PrintTo(const ColumnsCase& c, std::ostream* os) {
    *os << "type " << c.type;
}

class ScoreListColumns : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ScoreListColumns, TheTableTypeChoosesColumnsModeAndSize) {
    const ColumnsCase& c = GetParam();
    HarnessOptions o;
    o.type = c.type;
    TableHarness t(o);
    CTableList& list = t.View().m_scoreList;
    EXPECT_EQ(int(list.Columns().size()), c.columns);
    // One row is filled, yet the height below counts the four rows announced: 5 * 22 + 38 = 148,
    // the title row included.
    ScoreRowRecord r = Row("甲", {1});
    t.View().SetScoreRow(4, 0, &r);
    short w = 0, h = 0;
    list.GetListSize(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, (4 + 1) * 22 + 38);
    // For the 270-wide type this gives left (1024 - 270) / 2 = 377 and top (768 - 148) / 2 - 30 =
    // 280.
    t.View().ShowScoreList(TRUE);
    // Centred, 30 pixels above the middle of 1024 x 768.
    EXPECT_EQ(ChildRect(list.m_hWnd),
              (RECT{(1024 - w) / 2, (768 - h) / 2 - 30, (1024 - w) / 2 + w, (768 - h) / 2 - 30 + h}));
    EXPECT_TRUE(list.IsWindowVisible());
    t.View().ShowScoreList(FALSE);
    EXPECT_FALSE(list.IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Types, ScoreListColumns,
                         ::testing::Values(ColumnsCase{1, CTableList::kPlain, 270, 6},
                                           ColumnsCase{401, CTableList::kCoin, 340, 7},
                                           ColumnsCase{503, CTableList::kLevel, 480, 9}));

TEST(ScoreListCaptions, TheCoinTypeWritesTheBidCaptionsInCoins) {
    HarnessOptions o;
    o.type = 401;
    TableHarness t(o);
    char text[32] = {};
    GetWindowText(t.View().m_btnBid3, text, sizeof text);
    EXPECT_STREQ(text, "3金币");
}

// The band takes y 0 to 37 and the title row starts at 38, then come rows of 22: the first at 60,
// the second at 82, and the list ends at 104. A row's line is looked for at its top, and 103 is
// the last pixel row.
TEST_F(ScoreListTest, GridLinesAreDrawnOnlyWhereRowsAre) {
    Draw(270, 60);
    const COLORREF grid = RGB(0, 116, 174);
    // No rows: the column line at x = 80 is there, no horizontal line at the title row's top.
    EXPECT_EQ(At(80, 50), grid);
    EXPECT_NE(At(40, 38), grid);
    EXPECT_EQ(At(40, 20), RGB(6, 121, 212));   // the band
    EXPECT_EQ(At(40, 45), RGB(190, 227, 253)); // the title row

    ScoreRowRecord r = Row("甲", {1});
    t.View().SetScoreRow(2, 0, &r);
    Draw(270, 38 + 3 * 22);
    EXPECT_EQ(At(40, 38), grid);
    EXPECT_EQ(At(40, 60), grid);
    EXPECT_EQ(At(40, 82), grid);
    EXPECT_NE(At(40, 103), grid);       // no line under the last row
    EXPECT_EQ(At(0, 90), RGB(0, 0, 0)); // the outer pixel columns of the body stay unpainted
    EXPECT_EQ(At(5, 70), RGB(89, 227, 255));
}

TEST_F(ScoreListTest, OnlyTheLevelModeWritesTheThresholdInTheBand) {
    // The band is one flat colour when no header pieces are set, so a single differing pixel in
    // its lower right part counts as text.
    auto band_has_text = [&] {
        for (int x = 150; x < 265; ++x)
            for (int y = 24; y < 38; ++y)
                if (At(x, y) != RGB(6, 121, 212)) return true;
        return false;
    };
    Draw(270, 60);
    EXPECT_FALSE(band_has_text());
    List().SetMode(CTableList::kLevel);
    List().SetLevelValue(3);
    Draw(270, 60);
    EXPECT_TRUE(band_has_text());
}

TEST_F(ScoreListTest, HeaderPiecesLeaveTheirBlackOutAndFollowAReskinOfAnotherSize) {
    // The second round replaces the pieces with wider ones, which shows that the widths of the
    // first set are not kept.
    for (int size : {20, 40}) {
        HBITMAP left = Piece(size, 38, RGB(255, 0, 0), 4), mid = Piece(8, 30, RGB(0, 255, 0), 0),
                right = Piece(size, 38, RGB(255, 255, 0), 4);
        pieces.insert(pieces.end(), {left, mid, right});
        List().SetHeaderBitmaps(left, mid, right);
        Draw(270, 60);
        SCOPED_TRACE(size);
        EXPECT_EQ(At(1, 20), RGB(6, 121, 212)) << "black of the left piece is transparent";
        EXPECT_EQ(At(size / 2, 20), RGB(255, 0, 0));
        // The right piece starts at 270 - size, so this is its centre; x = 268 below falls into
        // its black edge band, 266 to 269.
        EXPECT_EQ(At(270 - size / 2, 20), RGB(255, 255, 0)) << "the right piece whole, mask included";
        EXPECT_EQ(At(268, 20), RGB(6, 121, 212));
        // The middle piece is 30 high in a band of 38, so it begins at y = 8: green at 30, still
        // the band's blue at 4.
        EXPECT_EQ(At(135, 30), RGB(0, 255, 0)); // the middle, bottom-aligned
        EXPECT_EQ(At(135, 4), RGB(6, 121, 212));
    }
}

TEST_F(ScoreListTest, ABandNarrowerThanItsEndPiecesDrawsNoMiddle) {
    HBITMAP left = Piece(40, 38, RGB(255, 0, 0), 0), mid = Piece(8, 38, RGB(0, 255, 0), 0),
            right = Piece(40, 38, RGB(255, 255, 0), 0);
    pieces.insert(pieces.end(), {left, mid, right});
    List().SetHeaderBitmaps(left, mid, right);
    // The two ends need 80 pixels and the band has 60, which leaves the middle a negative width.
    Draw(60, 60);
    for (int x = 0; x < 60; ++x) EXPECT_NE(At(x, 10), RGB(0, 255, 0)) << x;
}

TEST_F(ScoreListTest, MissingPiecesLeaveTheBlueBand) {
    HBITMAP left = Piece(40, 38, RGB(255, 0, 0), 0);
    // Passed for both ends but stored once, because TearDown deletes each entry.
    pieces.push_back(left);
    List().SetHeaderBitmaps(left, nullptr, left);
    Draw(270, 60);
    // This point lies inside the left piece and would be red: one missing piece keeps the others
    // from being drawn too.
    EXPECT_EQ(At(20, 20), RGB(6, 121, 212));
}

TEST_F(ScoreListTest, SnapshotWithHeaderPieces) {
    HBITMAP left = Piece(48, 38, RGB(250, 190, 60), 6), mid = Piece(8, 28, RGB(240, 150, 40), 0),
            right = Piece(48, 38, RGB(250, 190, 60), 6);
    pieces.insert(pieces.end(), {left, mid, right});
    List().SetHeaderBitmaps(left, mid, right);
    // The third name has 17 Chinese characters, more than the 32-byte field holds, so the picture
    // also covers a shortened name.
    const ScoreRowRecord rows[] = {Row("我自己", {12, 340, 10, 4, 1}), Row("左边的高手", {-6, 95, 6, 8, 1}),
                                   Row("对门老王和他的朋友们一起打牌真开心", {-6, -20, 3, 11, 1}),
                                   Row("右手", {0, 0, 0, 0, 0})};
    for (short i = 0; i < 4; ++i) t.View().SetScoreRow(4, i, &rows[i]);
    t.View().ShowScoreList(TRUE);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(List().m_hWnd, ORVANE_GOLDEN("score_list.png")));
}

} // namespace
