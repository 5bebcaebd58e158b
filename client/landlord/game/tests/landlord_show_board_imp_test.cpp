// The landlord's score-board adapter against the real score board, created by class id: its elements, its
// landlord and score lines, the colour it is given.
#include "framework/globals.h"
#include "game/landlord_show_board_imp.h"

#include "room/board_host.h"
#include "testing/golden.h"

#include <cstring>
#include <functional>
#include <memory>

namespace {

// Three different channel values, so that the pixel check in the snapshot test would notice
// swapped channels.
constexpr COLORREF kBoardColour = RGB(30, 110, 60);

// The adapter with its board and the board's window in reach.
struct Probe : CLandLordShowBoardImp {
    using CLandLordShowBoardImp::CLandLordShowBoardImp;
    IShowBoard* Board() { return m_pShowBoard.Get(); }
    HWND Window() { return m_wndShowBoard.m_hWnd; }
};

class LandlordBoardTest : public BoardHostTest {
protected:
    // A fatal failure in OpenHost leaves SetUp at once, before the card globals are touched. The
    // three pictures assigned here belong to the fixture, and the globals merely borrow them until
    // TearDown.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenHost(REGSVR_PROGRAM, {SHOWBOARD_LIBRARY}, PACK_DIR));
        g_hCardsSmall = small, g_hCardsLarge = large, g_hCardsBack = back;
    }
    // The adapter goes first, while its host is still open. The globals are cleared before
    // CloseHost, so no later test finds handles left by this one.
    void TearDown() override {
        imp.reset();
        g_hCardsSmall = g_hCardsLarge = g_hCardsBack = nullptr;
        CloseHost();
    }
    // The seat count has to be in place before Create, since the number of seat lines depends on
    // it. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    void Make(SHORT seats) {
        g_nSeatCount = seats;
        imp = std::make_unique<Probe>(
            LandlordBoardSources{[this] { return HINSTANCE(pack); }, [] { return kBoardColour; }});
        ASSERT_TRUE(imp->Create(&table, &table));
        board = imp->Board();
        imp->Move(0, 0, 240, 300);
        plat::test::PumpMessages();
    }
    HWND Window() { return imp->Window(); }
    // Messages are pumped before the capture so that a repaint still waiting in the queue is in
    // the picture.
    plat::Surface Picture() {
        plat::test::PumpMessages();
        plat::Surface s;
        plat::CaptureWindow(Window(), &s);
        return s;
    }
    // Whether a text set on the element shows on the board.
    bool Shows(SHORT id) {
        // The text stays on the element afterwards, so a second call for the same id on the same
        // board would see no change and return false.
        const plat::Surface before = Picture();
        const char* text = "标记";
        board->SetString(0, id, SHORT(std::strlen(text)), reinterpret_cast<LONG_PTR>(text));
        return Picture().pixels != before.pixels;
    }
    // The board after f equals the board after the same text set on the element directly.
    void ExpectLine(SHORT id, const char* expected, const std::function<void()>& f) {
        // The adapter's picture is taken before the direct SetString overwrites the same element.
        // Equal pictures then mean equal text in the same place, with nothing else on the board
        // changed.
        f();
        const plat::Surface got = Picture();
        board->SetString(0, id, SHORT(std::strlen(expected)), reinterpret_cast<LONG_PTR>(expected));
        EXPECT_EQ(got.pixels, Picture().pixels) << expected;
    }

    std::unique_ptr<Probe> imp;
    // Borrowed from imp and not released here; it must not be used once imp is reset.
    IShowBoard* board = nullptr;
};

TEST_F(LandlordBoardTest, ALineForEverySeatAndNoMore) {
    for (SHORT seats : {SHORT(3), SHORT(4)}) {
        Make(seats);
        ASSERT_TRUE(board);
        // With 3 seats, elements 500 to 502 must show a text and 503 must not; with 4 seats, 503
        // shows too.
        for (SHORT s = 0; s < 4; ++s) EXPECT_EQ(Shows(SHORT(500 + s)), s < seats) << seats << " seats, " << s;
        imp.reset();
    }
}

TEST_F(LandlordBoardTest, LandlordAndScoreLinesGoToTheirElements) {
    Make(3);
    ExpectLine(140, "地主：张三", [&] { imp->SetLordLine("张三"); });
    ExpectLine(140, "地主：", [&] { imp->SetLordLine(""); });
    ExpectLine(141, "分数：-12", [&] { imp->SetScoreLine(-12); });
    ExpectLine(141, "分数：0", [&] { imp->SetScoreLine(0); });
    EXPECT_TRUE(Shows(139)) << "the hand and trick line";
}

TEST_F(LandlordBoardTest, SnapshotInTheTablesBoardColour) {
    Make(4);
    imp->SetLordLine("东方不败");
    imp->SetScoreLine(3);
    plat::test::PumpMessages();
    const plat::Surface s = Picture();
    ASSERT_GT(s.height, 200);
    // Row 200, column 100. A COLORREF keeps red in its low byte while the surface keeps it in bits
    // 16 to 23, so the channels are reassembled: RGB(30, 110, 60) is compared as 0x1E6E3C.
    EXPECT_EQ(s.pixels[size_t(s.width) * 200 + 100] & 0xFFFFFF, (DWORD(GetRValue(kBoardColour)) << 16) |
                                                                    (DWORD(GetGValue(kBoardColour)) << 8) |
                                                                    GetBValue(kBoardColour))
        << "the board is painted in the table window's board colour";
    EXPECT_TRUE(plat::test::WindowMatchesGolden(Window(), ORVANE_GOLDEN("landlord_board.png")));
}

TEST_F(LandlordBoardTest, ABoardThatCannotBeCreatedFailsTheCreate) {
    // Unregistering the library takes away the class id's registration, so the creation below has
    // nothing to find.
    ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {"/u", RealPath(SHOWBOARD_LIBRARY)}), 0);
    g_nSeatCount = 3;
    CLandLordShowBoardImp none(LandlordBoardSources{});
    EXPECT_FALSE(none.Create(&table, &table));
}

} // namespace
