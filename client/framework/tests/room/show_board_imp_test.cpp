// The score-board adapter against the real board, created by class id, checked through the board's own
// interface and its window.
#include "board_host.h"
#include "board_text.h"
#include "framework/show_board_imp.h"

#include "testing/golden.h"

#include <felto/poke_iface.h>
#include <platform/axhost.h>

#include <memory>

namespace {

// The client's board adapter: creates the board by class id and hands it the style library's cards.
class TestBoardImp : public CVynPokeShowBoardImp {
public:
    HBITMAP small = nullptr, large = nullptr, back = nullptr;
    BOOL CreateShowBoardControl(CWnd* pParent) override {
        if (!m_wndShowBoard.CreateControl(CLSID_ShowBoard, "ShowBoard.Vantrix", WS_CHILD | WS_VISIBLE,
                                          CRect(), pParent, 32785))
            return FALSE;
        m_pShowBoard.Reset();
        return SUCCEEDED(m_pShowBoard.QueryFrom(m_wndShowBoard.GetControlUnknown()));
    }
    HBITMAP GetCardBitmap() override { return large; }
    HBITMAP GetCardBackBitmap() override { return back; }
    HBITMAP GetSmallCardBitmap() override { return small; }
    IShowBoard* Board() { return m_pShowBoard.Get(); }
    HWND Window() { return m_wndShowBoard.m_hWnd; }
};

class ShowBoardImpTest : public BoardHostTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenHost(REGSVR_PROGRAM, {SHOWBOARD_LIBRARY, POKE_LIBRARY}, PACK_DIR));
        g_nSeatCount = 3;
        imp = MakeImp<TestBoardImp>();
        ASSERT_TRUE(imp->Create(&table, &table));
        imp->Move(0, 0, 240, 420);
        plat::test::PumpMessages();
    }
    void TearDown() override {
        imp.reset();
        CloseHost();
    }
    // The card count of line i's fan, read from its control.
    SHORT Cards(int line) {
        HWND host = GetDlgItem(imp->Window(), 150 + line + 8888);
        plat::ComPtr<IUnknown> unk;
        plat::ComPtr<ICardPictureControl> poke;
        if (SUCCEEDED(AtlAxGetControl(host, unk.ReleaseAndGetAddressOf()))) poke.QueryFrom(unk.Get());
        SHORT n = -1;
        if (poke) poke->GetCardCount(&n);
        return n;
    }
    bool HasFan(int line) { return GetDlgItem(imp->Window(), 150 + line + 8888) != nullptr; }
    ::testing::AssertionResult Shows(SHORT parent, SHORT id, const char* text) {
        return BoardShows(imp->Board(), imp->Window(), parent, id, text);
    }
    template <class T> std::unique_ptr<T> MakeImp() {
        auto p = std::make_unique<T>();
        p->small = small;
        p->large = large;
        p->back = back;
        return p;
    }

    std::unique_ptr<TestBoardImp> imp;
};

const card kHand[] = {{0, 3}, {1, 3}, {2, 7}, {3, 11}, {4, 17}};

TEST_F(ShowBoardImpTest, CardLinesAreMadeOnceAndReusedAfterClearing) {
    imp->AddCardLine("张三", 3, kHand, 10, 25, 2, 0, 0);
    imp->AddCardLine("李四", 2, kHand + 3, 10, 25, 2, 0, 0);
    EXPECT_EQ(imp->LinesMade(), 2);
    EXPECT_EQ(Cards(0), 3);
    EXPECT_EQ(Cards(1), 2);

    imp->ClearCardLines();
    EXPECT_EQ(imp->LinesUsed(), 0);
    EXPECT_EQ(Cards(0), 0);
    imp->AddCardLine("王五", 1, kHand, 10, 25, 2, 0, 0);
    EXPECT_EQ(imp->LinesMade(), 2) << "line 0's rows are reused";
    EXPECT_EQ(Cards(0), 1);
    EXPECT_EQ(Cards(1), 0);

    imp->AddCardLine(nullptr, 0, kHand, 10, 25, 2, 0, 0); // no cards, no text: nothing
    imp->AddCardLine(nullptr, 3, nullptr, 10, 25, 2, 0, 0);
    EXPECT_EQ(imp->LinesUsed(), 1);
    imp->AddCardLine("只有名字", 0, nullptr, 10, 25, 2, 0, 0); // a text alone uses a line up
    EXPECT_EQ(imp->LinesUsed(), 2);
    EXPECT_EQ(Cards(1), 0);
    imp->AddCardLine("赵六", 2, kHand, 10, 25, 2, 0, 0);
    EXPECT_EQ(imp->LinesMade(), 3);
    EXPECT_TRUE(HasFan(2));

    imp->AddCardsToLine(2, 2, kHand + 2, 1); // the fan now holds these
    EXPECT_EQ(Cards(2), 2);
    imp->RemoveCards(3, 1, 1, kHand + 2); // past the pivot: the line before
    EXPECT_EQ(Cards(2), 1);
    imp->AddCardsToLine(1, 2, kHand, 1);
    imp->RemoveCards(1, 1, 1, kHand); // at the pivot: the line itself
    EXPECT_EQ(Cards(1), 1);
    EXPECT_EQ(Cards(0), 1);
    imp->RemoveCards(0, 1, 1, kHand);
    EXPECT_EQ(Cards(0), 0);
}

TEST_F(ShowBoardImpTest, CaptionsAreCutToFiveCharactersUnlessShortOrMarked) {
    const char* captions[][2] = {
        {"五个字的名", "五个字的名"},             // 10 bytes: whole
        {"一二三四五六", "一二三四五"},           // 12 bytes: five characters
        {"ab一二三四五六", "ab一二三"},           // characters, not bytes
        {"东方不败(剩余牌)", "东方不败(剩余牌)"}, // the hand-end marker keeps it whole
    };
    for (auto& c : captions) {
        imp->ClearCardLines();
        imp->AddCardLine(c[0], 1, kHand, 10, 25, 2, 0, 0);
        EXPECT_TRUE(Shows(300, 400, c[1])) << c[0];
    }
    // With its top, a line keeps its whole caption, reused (line 0) or new (line 1).
    imp->ClearCardLines();
    imp->AddCardLineWithTop("一二三四五六七", 1, kHand, 10, 25, 2, 0, 0);
    imp->AddCardLineWithTop("东西南北中发白", 1, kHand, 10, 25, 2, 0, 0);
    EXPECT_TRUE(Shows(300, 400, "一二三四五六七"));
    EXPECT_TRUE(Shows(301, 401, "东西南北中发白"));
}

TEST_F(ShowBoardImpTest, HeaderStatusAndSeatLinesAreWrittenToTheirElements) {
    imp->ShowHandNo(7);
    EXPECT_TRUE(Shows(0, 139, "第 7 局"));
    imp->ShowHandAndTrick(2, 11);
    EXPECT_TRUE(Shows(0, 139, "第 2 局   第 11 轮"));

    // Neither set-up makes the status element; a board that has it shows both texts.
    imp->ShowGameStatus(1);
    EXPECT_FALSE(Shows(0, 450, "状态：游戏"));
    imp->Board()->AddString(450, 0, 0, 0, 0, 0, 0);
    const std::pair<int, const char*> statuses[] = {
        {1, "状态：游戏"}, {0, "状态：游戏结束"}, {-3, "状态：游戏"}};
    for (auto [playing, text] : statuses) {
        imp->ShowGameStatus(playing);
        EXPECT_TRUE(Shows(0, 450, text)) << playing;
    }

    // Every seat's line is emptied, and only the seats'.
    for (SHORT s = 0; s < 3; ++s) imp->Board()->SetString(0, SHORT(500 + s), 4, LONG_PTR("张三"));
    imp->ClearPlayerLines();
    for (SHORT s = 0; s < 3; ++s) EXPECT_TRUE(Shows(0, SHORT(500 + s), "")) << s;
    EXPECT_TRUE(Shows(0, 139, "第 2 局   第 11 轮"));
}

TEST_F(ShowBoardImpTest, SnapshotOfTheBoardAsTheAdapterFillsIt) {
    imp->ShowHandAndTrick(3, 5);
    imp->ShowGameStatus(1); // no element 450: the board ignores it
    imp->AddCardLine("张三", 3, kHand, 10, 25, 2, 0, 0);
    imp->AddCardLine("李四李四李四李四", 2, kHand + 3, 10, 25, 2, 0, 0);
    imp->AddCardLine("王五(剩余牌)", 5, kHand, 10, 0, 2, 1, 1);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(imp->Window(), ORVANE_GOLDEN("adapter_board.png")));
}

TEST_F(ShowBoardImpTest, AMissingBoardRaisesEPointerNamingTheInterface) {
    struct NoBoard : TestBoardImp {
        BOOL CreateShowBoardControl(CWnd*) override { return TRUE; }
    };
    auto none = MakeImp<NoBoard>();
    try {
        none->Create(&table, &table);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
        EXPECT_EQ(e.InterfaceId(), IID_IShowBoard);
    }
    struct Failing : TestBoardImp {
        BOOL CreateShowBoardControl(CWnd*) override { return FALSE; }
    };
    EXPECT_FALSE(MakeImp<Failing>()->Create(&table, &table));
}

} // namespace
