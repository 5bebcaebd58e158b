// Card fans: hosted card-picture controls that the board creates, fills, empties, places and scrolls.
#include "board_fixture.h"

#include "testing/golden.h"

#include <felto/poke_iface.h>
#include <platform/axhost.h>
#include <platform/resource.h>

#include <cstdio>
#include <string>
#include <vector>

namespace showboard::test {
namespace {

// Drives the board through its interface and checks the result from outside, through the card
// controls it hosts, their window positions and whole-window pictures. The fixture loads the card
// bitmaps and turns a client's fan id into the child window, and from there into the control
// inside it. The tests cover which call reaches which fan, then placement under scrolling, then a
// complete client layout. Ids carry the structure throughout: parent 0 is the board itself, and
// another parent is a row that has to be added first.
constexpr int kHostIdBase = 8888;

class CardTest : public BoardTest {
protected:
    // The base part comes first because it starts COM, registers the libraries and creates the
    // host window.
    void SetUp() override {
        BoardTest::SetUp();
        pack = LoadLibrary(PACK_DIR "\\landres01.dll");
        ASSERT_NE(pack, nullptr);
        small = LoadBitmap(pack, "CARDS_SMALL");
        large = LoadBitmap(pack, "CARDS_LARGE");
        back = LoadBitmap(pack, "CARDS_BACK");
        ASSERT_TRUE(small && large && back);
    }
    void TearDown() override {
        // The board and its windows go before the bitmaps whose handles they were given, and the
        // module is freed last.
        BoardTest::TearDown();
        for (HBITMAP b : {small, large, back}) DeleteObject(b);
        FreeLibrary(pack);
    }
    // Clicks far enough apart not to make a double click, which the bars take for no press.
    void ClickApart(HWND bar, int x, int y) {
        // The clock is manual and stands still between clicks unless it is moved here.
        clock.advance(1000);
        plat::test::Click(bar, x, y);
    }
    // Fan 150 is the child window 150 + 8888 = 9038; null means that the board made no control for
    // the id.
    HWND Fan(int id) { return GetDlgItem(Board(), id + kHostIdBase); }
    // Goes from the host window to the hosted control and asks it for the card interface; a lookup
    // that fails leaves the returned pointer empty.
    plat::ComPtr<ICardPictureControl> Poke(int id) {
        plat::ComPtr<IUnknown> unk;
        plat::ComPtr<ICardPictureControl> poke;
        if (SUCCEEDED(AtlAxGetControl(Fan(id), unk.ReleaseAndGetAddressOf()))) poke.QueryFrom(unk.Get());
        return poke;
    }
    // -1 means that there is no control, which keeps a missing fan apart from an empty one.
    SHORT Count(int id) {
        SHORT n = -1;
        if (auto p = Poke(id)) p->GetCardCount(&n);
        return n;
    }
    // Converts both corners from screen to board coordinates, so the result is where the window is
    // now and changes when the board scrolls.
    RECT Place(int id) {
        RECT r{};
        GetWindowRect(Fan(id), &r);
        POINT tl{r.left, r.top}, br{r.right, r.bottom};
        ScreenToClient(Board(), &tl);
        ScreenToClient(Board(), &br);
        return {tl.x, tl.y, br.x, br.y};
    }

    HMODULE pack = nullptr;
    HBITMAP small = nullptr, large = nullptr, back = nullptr;
};

// Cards as the client passes them: colour, value.
const card kFive[] = {{0, 3}, {1, 5}, {2, 14}, {3, 2}, {4, 17}};

// AddCards and DeleteAllCards find only fans placed directly on the board, while the row calls
// need the fan's own row; a wrong pair changes nothing.
TEST_F(CardTest, FansAreAddedFilledAndEmptiedByTheirLookups) {
    MakeBoard(300, 300);
    board->SetCardBitmap(Ptr(large), Ptr(back));
    board->AddPoke(150, 0, 15, 0, 0, 0, 0, 0);
    board->AddOneRow(300, 0, 0);
    board->AddSmallPoke(151, 300, 10, 0, 0, 0, 0, 0);
    board->AddPoke(152, 77, 10, 0, 0, 0, 0, 0); // no row 77: no control is made
    ASSERT_NE(Fan(150), nullptr);
    ASSERT_NE(Fan(151), nullptr);
    EXPECT_EQ(Fan(152), nullptr);
    EXPECT_EQ(Count(150), 0);

    board->AddCards(150, 5, Ptr(kFive), 1);
    EXPECT_EQ(Count(150), 5);
    SHORT value = 0, color = 0;
    // Unsorted, the first card would be the 3. GetCardAt returns value before colour, the reverse
    // of the order in a card.
    Poke(150)->GetCardAt(0, &value, &color);
    EXPECT_EQ(value, 17) << "sorted: the joker leads";
    board->AddCards(151, 5, Ptr(kFive), 0); // inside a row: the board list has no 151
    EXPECT_EQ(Count(151), 0);
    board->AddCardsToOneRow(151, 300, 3, Ptr(kFive), 0);
    EXPECT_EQ(Count(151), 3);
    Poke(151)->GetCardAt(0, &value, &color);
    EXPECT_EQ(value, 3) << "unsorted: in the given order";
    board->AddCardsToOneRow(151, 300, 0, Ptr(kFive), 0); // no cards: the control gets no call
    board->AddCardsToOneRow(151, 300, 4, 0, 0);          // nor for a null array
    EXPECT_EQ(Count(151), 3);

    // Removes the first two of kFive, {0, 3} and {1, 5}, from the sorted fan, which leaves 5 - 2 =
    // 3.
    board->DeleteCards(150, 0, 2, Ptr(kFive));
    EXPECT_EQ(Count(150), 3);
    board->DeleteCards(151, 999, 2, Ptr(kFive)); // no row 999
    EXPECT_EQ(Count(151), 3);
    board->DeleteAllCards(151); // not in the board list
    EXPECT_EQ(Count(151), 3);
    board->DeleteAllCardsFromRow(151, 300);
    EXPECT_EQ(Count(151), 0);
    board->DeleteAllCards(150);
    EXPECT_EQ(Count(150), 0);
    board->DeleteAllCards(4242); // names nothing: a refresh only
}

TEST_F(CardTest, FansArePlacedByTheLayoutAndFollowTheScroll) {
    MakeBoard(300, 300);
    board->SetCardBitmap(Ptr(small), Ptr(back));
    board->SetRowHeight(20);
    board->AddOneRow(300, 0, 0);
    board->AddString(400, 300, 2, Ptr("HH"), 0, 0, 0);
    board->AddPoke(150, 300, 10, 0, 0, 0, 2, 0);
    board->AddOneRow(301, 0, 0);
    board->AddPoke_WithTop(151, 301, 10, 0, 0, 0, 2, 0);
    board->AddCardsToOneRow(150, 300, 5, Ptr(kFive), 1);
    board->AddCardsToOneRow(151, 301, 5, Ptr(kFive), 1);
    Paint();
    LONG w = 0, h = 0;
    Poke(150)->GetSize(&w, &h);
    // Both places are taken before scrolling and serve as the reference for the checks below.
    RECT a = Place(150), b = Place(151);
    EXPECT_EQ(a.right - a.left, w);
    EXPECT_EQ(a.bottom - a.top, h);
    EXPECT_EQ(a.top, 0);
    EXPECT_GT(a.left, 30) << "after its caption in the row";
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, a.bottom + 15) << "the next row, 15 px lower";
    EXPECT_TRUE(IsWindowVisible(Fan(150)));

    // Down 60: the first fan leaves the view, the second moves up with the canvas.
    for (int i = 0; i < 4; ++i) ClickApart(Bar(202), 5, 275);
    Paint();
    // Four clicks on the arrow at 20 pixels each give 80.
    EXPECT_EQ(GetScrollPos(Board(), SB_VERT), 80);
    EXPECT_FALSE(IsWindowVisible(Fan(150))) << "scrolled out of view: hidden";
    EXPECT_EQ(Place(151).top, b.top - 80);
    EXPECT_TRUE(IsWindowVisible(Fan(151)));

    // Drawn directly (an alignment that leaves it where it is), the window goes to the unscrolled place;
    // the next placement puts it back.
    board->SetAlign(301, 151, 3);
    EXPECT_EQ(Place(151).top, b.top);
    // The text stays the same; the call is there to bring about a new placement.
    board->SetString(300, 400, 2, Ptr("HH"));
    Paint();
    EXPECT_EQ(Place(151).top, b.top - 80);
}

// The landlord client's board: the set-up of its score-board adapter, then a trick of three plays.
class LandlordBoard {
public:
    // The three heading lines are added empty and filled later by id, so each must exist before
    // its first Set call.
    LandlordBoard(IShowBoard* b, HBITMAP small, HBITMAP back, int seats) : m_board(b) {
        b->InitScrollBar(0, 0);
        b->SetCardBitmap(Ptr(small), Ptr(back));
        b->SetColor(LONG(RGB(196, 226, 240)), 0);
        b->SetRowHeight(20);
        for (SHORT id : {139, 140, 141}) b->AddString(id, 0, 0, 0, 0, 0, 0);
        b->AddOneRow(200, 0, 0);
        for (int s = 0; s < seats; ++s) b->AddString(SHORT(500 + s), 0, 0, 0, 0, 0, 1);
        ShowHandAndTrick(1, 1);
    }
    // The count is the length in bytes, not in characters, and the parent comes before the id
    // here.
    void Set(SHORT parent, SHORT id, const std::string& text) {
        m_board->SetString(parent, id, SHORT(text.size()), Ptr(text.c_str()));
    }
    void ShowHandAndTrick(int hand, int trick) {
        char s[64];
        std::snprintf(s, sizeof s, "第 %d 局   第 %d 轮", hand, trick);
        Set(0, 139, s);
    }
    void SetLordLine(const std::string& name) { Set(0, 140, "地主：" + name); }
    void SetScoreLine(int score) { Set(0, 141, "分数：" + std::to_string(score)); }
    // Line i uses row 300 + i, caption 400 + i and fan 150 + i, so the second line is 301, 401 and
    // 151. The row is added first, since a fan whose parent row is unknown gets no control.
    void AddCardLine(const std::string& name, const std::vector<card>& cards) {
        SHORT i = m_lines++;
        m_board->AddOneRow(SHORT(300 + i), 0, 0);
        m_board->AddString(SHORT(400 + i), SHORT(300 + i), 0, 0, 0, 0, 0);
        m_board->AddPoke(SHORT(150 + i), SHORT(300 + i), 10, 25, 0, 0, 2, 0);
        m_board->AddCardsToOneRow(SHORT(150 + i), SHORT(300 + i), SHORT(cards.size()), Ptr(cards.data()), 0);
        Set(SHORT(300 + i), SHORT(400 + i), name);
    }

private:
    // Held without a reference of its own, so the caller's pointer must outlive this object.
    IShowBoard* m_board;
    SHORT m_lines = 0;
};

TEST_F(CardTest, SnapshotOfTheLandlordBoardAndTheSameScrolled) {
    MakeBoard(240, 420);
    LandlordBoard lord(board.Get(), small, back, 3);
    lord.ShowHandAndTrick(2, 3);
    lord.SetLordLine("东方不败");
    lord.SetScoreLine(3);
    lord.AddCardLine("东方不败", {{0, 3}, {1, 3}, {2, 3}, {3, 4}, {0, 4}});
    lord.AddCardLine("令狐冲", {{2, 9}, {1, 9}, {0, 9}, {3, 6}, {3, 6}});
    lord.AddCardLine("任盈盈", {{4, 17}, {5, 18}});
    Paint();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(Board(), ORVANE_GOLDEN("landlord_board.png")));

    // The arrow is aimed at from the far end of the bar, 25 pixels above the board's lower edge.
    // Five clicks of 20 give 100, and three on the other bar give 60.
    for (int i = 0; i < 5; ++i) ClickApart(Bar(202), 5, 420 - 25);
    for (int i = 0; i < 3; ++i) ClickApart(Bar(201), 240 - 16 - 5, 5);
    Paint();
    EXPECT_EQ(GetScrollPos(Board(), SB_VERT), 100);
    EXPECT_EQ(GetScrollPos(Board(), SB_HORZ), 60);
    EXPECT_TRUE(plat::test::WindowMatchesGolden(Board(), ORVANE_GOLDEN("landlord_board_scrolled.png")));
}

} // namespace
} // namespace showboard::test
