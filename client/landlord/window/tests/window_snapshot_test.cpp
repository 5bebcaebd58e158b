// The whole client window in the middle of a four-seat hand, headless and on the manual clock: the table
// with my hand and the others' plays, the score board, the chat and the player list in their panes.
#include "window_fixture.h"

#include <testing/golden.h>

namespace windowtest {
namespace {

// Fills the table, the score board and the chat with fixed cards and lines, then compares the
// painted window with a stored picture. The test puts the seat number into the launch data, opens
// the frame, feeds the panes through their own methods, forces a full repaint and only then
// compares. A change to a card, a text or the layout here changes the pixels, so the golden
// picture has to change with it.
class WindowSnapshot : public WindowFixture {};

// Pairs are written value first while card is initialised colour first, so {18, 5} becomes card{5,
// 18}.
std::vector<card> Cards(std::initializer_list<std::pair<int, int>> list) {
    std::vector<card> out;
    for (auto [value, colour] : list) out.push_back(card{colour, value});
    return out;
}

TEST_F(WindowSnapshot, MidHandWithEveryPane) {
    // Goes in before OpenFrame, so the seat number is in place while the window is being built.
    app.launch.m_nSeatNum = 4;
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
    plat::ComPtr<ITable> table = wnd.TableControl();
    ASSERT_TRUE(table);
    std::vector<card> mine = Cards({{18, 5},
                                    {2, 0},
                                    {2, 1},
                                    {14, 3},
                                    {13, 0},
                                    {13, 2},
                                    {12, 1},
                                    {11, 3},
                                    {10, 0},
                                    {9, 1},
                                    {9, 2},
                                    {8, 3},
                                    {7, 0},
                                    {6, 1},
                                    {5, 2},
                                    {4, 3},
                                    {3, 0}});
    table->AddCardsToMyHandWithSort(SHORT(mine.size()), mine.data());
    std::vector<card> left = Cards({{8, 0}, {8, 1}}), top = Cards({{10, 2}, {10, 3}}),
                      right = Cards({{12, 0}, {12, 2}});
    // The table and the score board are fed separately: top is passed here and again to
    // AddCardLine below, so both show the same pair.
    table->SetRecvCards(1, SHORT(left.size()), left.data(), 0, 0, 0, 0);
    table->SetRecvCards(2, SHORT(top.size()), top.data(), 0, 0, 0, 0);
    table->SetRecvCards(3, SHORT(right.size()), right.data(), 0, 0, 0, 0);
    table->SetLord(1, 3);
    CLandLordShowBoardImp& board = *wnd.m_GameManager.m_pShowBoard;
    board.ShowHandAndTrick(1, 4);
    board.SetLordLine("robot2");
    board.SetScoreLine(3);
    board.AddCardLine("robot3", SHORT(top.size()), top.data(), 12, 0, 0, 0, 0);
    TextFormat format;
    wnd.m_GameManager.m_pChat->ShowLine(&format, "robot2：这把我当地主");
    wnd.m_GameManager.m_pChat->ShowLine(&format, "Alice：好的");
    // RDW_UPDATENOW paints inside this call and RDW_ALLCHILDREN takes in the panes; the pump then
    // works off what is still queued, so the comparison does not meet a half-drawn window.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(frame->m_hWnd, ORVANE_GOLDEN("client_mid_hand.png")));
    frame->DestroyWindow();
}

} // namespace
} // namespace windowtest
