/*
 * Builds a table view inside a real dialog window, without the control's interfaces, and brings it
 * to fixed scenes for tests. The constructor makes the windows first, then the view, and only then
 * links the view to TableWindow, whose erase, size and timer handlers leave it alone until that
 * moment. SeatEveryone and DealToHand fill the table; MidTrick and Bidding start from them and set
 * the remaining state directly in the view. Time moves only when the harness's manual clock is
 * advanced, and messages are pumped afterwards. The destructor unlinks the view before destroying
 * it, so late messages find none.
 */
#include "table_harness.h"

#include "core/layout.h"
#include "core/table_dialog.h"
#include "core/table_ids.h"
#include "platform/resource.h"
#include "platform/uitest.h"
#include "rect_print.h"
#include "testing/process.h"

#include <algorithm>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The card-picture control registered once per process, into the process's own registry.
void RegisterPoke() {
    // The initialiser of a function-local static runs once, however many harnesses the process
    // creates.
    static bool done = [] {
        char full[PATH_MAX];
        std::string library = realpath(POKE_LIBRARY, full) ? full : POKE_LIBRARY;
        return plat::test::RunProgram(REGSVR_PROGRAM, {library}) == 0;
    }();
    (void)done;
}

} // namespace

CardArt::CardArt() {
    pack = LoadLibrary(PACK_DIR "/landres01.dll");
    large = LoadBitmap(pack, "CARDS_LARGE");
    back = LoadBitmap(pack, "CARDS_BACK");
    small = LoadBitmap(pack, "CARDS_SMALL");
    small_back = LoadBitmap(pack, "CARDS_SMALL_BACK");
}

// The view is only lent these handles. TableHarness resets its view in its destructor body, before
// its members are destroyed.
CardArt::~CardArt() {
    for (HBITMAP b : {large, back, small, small_back})
        if (b) DeleteObject(b);
    if (pack) FreeLibrary(pack);
}

// Runs inside CreateIndirect, so the hand window already exists when the harness passes it to the
// view. FALSE tells the dialog manager not to set the default focus.
BOOL TableWindow::OnInitDialog() {
    hand = GetCardAreaHost().CreateHostWindow(m_hWnd, table_ids::kHandWnd);
    return FALSE;
}

// TRUE reports the background as erased even while there is no view, so the default erase does not
// run.
BOOL TableWindow::OnEraseBkgnd(CDC* pDC) {
    if (view) view->DrawTable(pDC->m_hDC);
    return TRUE;
}

// Sizes that arrive while the dialog is being created are ignored; the harness therefore moves the
// window after linking the view.
void TableWindow::OnSize(UINT, int, int) {
    if (!view) return;
    RECT rc;
    GetClientRect(&rc);
    view->PrepareBackground(&rc);
    view->Relayout();
}

void TableWindow::OnTimer(UINT_PTR id) {
    if (view) view->OnClockTick(UINT(id));
}

// The deck has 2 * (13 * 4 + 2) = 108 cards. A step of 37 shares no factor with 108, so up to 108
// cards in a row come from different places: from 0 the indexes are 0, 37, 74, 3. Calls with
// ranges of from that do not overlap therefore never share a card. from must not be negative, or
// the index would be too.
std::vector<card> Deal(int n, int from) {
    // Two decks in a fixed shuffled order: values 3 to 14 and 2 in four suits, then the jokers.
    std::vector<card> deck;
    for (int d = 0; d < 2; ++d) {
        for (int v : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 2})
            for (int c = 0; c < 4; ++c) deck.push_back(card{c, v});
        deck.push_back(card{4, 17});
        deck.push_back(card{5, 18});
    }
    std::vector<card> out;
    for (int i = 0; i < n; ++i) out.push_back(deck[size_t((from + i) * 37 % int(deck.size()))]);
    return out;
}

TableHarness::TableHarness(const HarnessOptions& o) {
    RegisterPoke();
    CoInitialize(nullptr);
    plat::SetClock(&clock);
    frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))), "table",
                   WS_POPUP | WS_VISIBLE, 0, 0, o.size.cx, o.size.cy, nullptr, nullptr);
    table.CreateIndirect(&TableDialogTemplate(), &frame);
    TableSetup setup;
    setup.seats = o.seats;
    setup.playing = o.playing;
    setup.type = o.type;
    setup.background = RGB(0, 110, 70);
    // A test may supply its own view, which then needs the explicit InitTableView; both branches
    // use the same setup and hand window.
    if (o.make_view) {
        view = o.make_view(table.hand, table.m_hWnd);
        InitTableView(view.get(), table.m_hWnd, setup);
    } else {
        view = BuildTableView(table.hand, table.m_hWnd, setup);
    }
    // Zero keeps the view's own width. The cache size is derived from the width, so the two are
    // replaced together, before the first layout.
    if (o.screen_width) {
        view->m_nScreenWidth = o.screen_width;
        SIZE cache = table_layout::CacheSize(o.screen_width);
        view->m_nCacheWidth = short(cache.cx);
        view->m_nCacheHeight = short(cache.cy);
    }
    view->m_nControlButtonStyle = o.control_style;
    view->m_crText = RGB(255, 255, 255);
    const COLORREF faces[] = {RGB(230, 180, 140), RGB(180, 140, 230), RGB(140, 200, 230), RGB(230, 140, 160)};
    for (size_t i = 0; i < heads.size(); ++i) {
        HBITMAP colour = DrawLabelBitmap(32, 32, faces[i], RGB(60, 30, 0), "头");
        // One bit a pixel, 4 bytes a row for 32 rows. An all-zero mask makes the icon opaque, so
        // the whole coloured square shows.
        std::vector<uint8_t> bits(4 * 32, 0);
        HBITMAP mask = CreateBitmap(32, 32, 1, 1, bits.data());
        ICONINFO ii{TRUE, 0, 0, mask, colour};
        heads[i] = CreateIconIndirect(&ii);
        // CreateIconIndirect copies both bitmaps, so they can go at once.
        DeleteObject(mask);
        DeleteObject(colour);
    }
    // From here window messages reach the view, so its construction must be complete.
    table.view = view.get();

    // What the client hands over before the first deal.
    sign0 = DrawLabelBitmap(140, 24, RGB(30, 30, 90), RGB(255, 255, 255), "牌桌");
    sign4 = DrawLabelBitmap(160, 60, RGB(0, 90, 60), RGB(120, 200, 150), "斗地主");
    view->m_hSignBitmaps[0] = sign0;
    view->m_hSignBitmaps[4] = sign4;
    // The size of sign0; sign4, in the last slot, is larger at 160 x 60.
    view->m_nSignWidth = 140;
    view->m_nSignHeight = 24;
    view->SetCardBitmap(cards.large, cards.back);
    view->SetSmallCardBitmap(cards.small, cards.small_back);
    view->InitPoke(15, 15, 25, 0, RGB(0, 110, 70));
    table.MoveWindow(0, 0, o.size.cx, o.size.cy);
    table.ShowWindow(SW_SHOW);
    plat::test::PumpMessages();
}

TableHarness::~TableHarness() {
    // Unlink, destroy the view, reset the windows, and only then delete the icons and signs that
    // they used.
    table.view = nullptr;
    view.reset();
    plat::test::ResetWindowSystem();
    for (HICON h : heads) DestroyIcon(h);
    DeleteObject(sign0);
    DeleteObject(sign4);
    plat::SetClock(nullptr);
    CoUninitialize();
}

void TableHarness::SeatEveryone() {
    const char* nicks[] = {"我自己", "左边的高手", "对门老王和他的朋友们", "右手"};
    const char* users[] = {"me01", "left22", "wang333", "right4"};
    for (int loc = 0; loc < view->SeatCount(); ++loc) {
        PersonRecord& p = persons[size_t(loc)];
        strncpy(p.nickname, nicks[loc], sizeof p.nickname - 1);
        strncpy(p.username, users[loc], sizeof p.username - 1);
        CLocation* seat = view->Location(loc);
        // The seat keeps the address, so the record lives in the harness and not on this stack.
        seat->m_pPerson = &p;
        seat->m_hAvatar = heads[size_t(loc)];
        view->UpdateLocation(short(loc));
    }
}

void TableHarness::DealToHand(const std::vector<card>& cards) {
    view->AddCardsToMyHandWithSort(short(cards.size()), cards.data());
}

void TableHarness::ClickHandCard(int index) {
    // Where the fan put the card: its spacing is the skin's unless the hand was narrowed to fit. The face
    // sheet has 13 cards a row.
    BITMAP faces{};
    ::GetObject(view->m_hCardFace, sizeof faces, &faces);
    const int n = Hand().GetCardCount(), cardWidth = faces.bmWidth / 13;
    // The narrower of the skin's spacing and the spacing that fits. With 25 cards 71 wide in a fan
    // 311 wide, (311 - 71) / 24 = 10 replaces a spacing of 15. A single card has no gap to divide
    // by, hence 0.
    const int step =
        n > 1 ? std::min<int>(view->m_nXSpacing, (Hand().GetSize().cx - cardWidth) / (n - 1)) : 0;
    // Aims just inside the card's left edge, the strip its right neighbour leaves uncovered: index
    // 3 at step 10 gives 30 + 2 + 1 = 33.
    plat::test::Click(table.hand, index * step + std::min(step, 5) / 2 + 1, view->m_nRaise + 40);
}

void TableHarness::Repaint() {
    RedrawWindow(table.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    plat::test::PumpMessages();
}

void TableHarness::MidTrick() {
    SeatEveryone();
    view->NewHand();
    DealToHand(Deal(25));
    ClickHandCard(3);
    ClickHandCard(4);
    view->SetLord(1, 3);
    view->m_bExposed = FALSE;
    const int seats = view->SeatCount();
    // Seat 0 is skipped because its hand is real. The others must be CHoldOneTableLocation, as the
    // cast is unchecked: seat 1 holds 12, seat 2 holds 7, seat 3 holds 10.
    for (int loc = 1; loc < seats; ++loc)
        static_cast<CHoldOneTableLocation*>(view->Location(loc))->m_nCardsLeft = short(loc == 2   ? 7
                                                                                       : loc == 3 ? 10
                                                                                                  : 12);
    view->StartOneTrick(2 % seats);
    // Every seat but the left one has played in this trick; the left seat is thinking.
    view->ShowPlayedCards(short(2 % seats), 3, Deal(3, 40).data(), 1);
    if (seats == 4) view->ShowPlayedCards(3, 3, Deal(3, 50).data(), 1);
    view->ShowPlayedCards(0, 3, Deal(3, 60).data(), 0);
    view->ShowStartButton(FALSE);
    view->StartClock(1);
    Repaint();
    // Leaves seat 1's countdown three seconds in.
    clock.advance(3 * 1000);
    plat::test::PumpMessages();
}

void TableHarness::Bidding() {
    SeatEveryone();
    view->NewHand();
    DealToHand(Deal(25));
    view->SetMoneyValue(1);
    view->StartDeclare(1);
    // Scores are written straight into the seats, so m_nHighestBid must be raised by hand with
    // them, and before StartDeclare(0) offers the local player the bids. Seat 2 is used
    // unconditionally, so the scene needs at least three seats.
    view->LandlordLocation(0)->m_nDeclareScore = 1;
    view->m_nHighestBid = 1;
    if (view->SeatCount() == 4) view->LandlordLocation(3)->m_nDeclareScore = 0;
    view->StopClock(1);
    view->LandlordLocation(2)->m_nDeclareScore = 2;
    view->m_nHighestBid = 2;
    view->StartDeclare(0);
    view->ShowCoveredBottom(FALSE);
    view->m_pCoveredCards->RemoveAllCards();
    // Eight is what four hands of 25 leave of 108 cards; clearing first keeps the count exact.
    for (int i = 0; i < 8; ++i) view->m_pCoveredCards->AddCard(2, 0);
    view->ShowCoveredBottom(TRUE);
    Repaint();
    clock.advance(2 * 1000);
    plat::test::PumpMessages();
}

// GetWindowRect answers in screen coordinates, so each corner is converted: a child at (110, 220)
// under a parent whose client area starts at (100, 200) gives (10, 20).
RECT ChildRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    POINT tl{r.left, r.top}, br{r.right, r.bottom};
    ScreenToClient(GetParent(child), &tl);
    ScreenToClient(GetParent(child), &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}
