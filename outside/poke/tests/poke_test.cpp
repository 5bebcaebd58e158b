// The card-picture control through its interface only: created by ProgID in an "AtlAxWin" window.
#include "poke_fixture.h"
#include "testing/control_checks.h"

namespace felto::test {
namespace {

using Cards = std::vector<std::pair<SHORT, SHORT>>;

TEST_F(PokeTest, HostCreatesTheControlByProgIdClassIdOrLater) {
    HWND by_progid = Host(0, 0, 200, 120);
    EXPECT_TRUE(poke);
    HWND by_clsid = Host(0, 130, 200, 120, "{3F1C7A52-8E0B-4D6A-9C25-7B4E1D0A6F93}");
    EXPECT_TRUE(poke);
    EXPECT_NE(by_progid, by_clsid);

    // An empty host creates the control when asked through its host interface, and hands it out.
    HWND empty = CreateWindowEx(0, "AtlAxWin", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent, nullptr,
                                nullptr, nullptr);
    plat::ComPtr<IUnknown> unk;
    ASSERT_EQ(AtlAxGetHost(empty, unk.ReleaseAndGetAddressOf()), S_OK);
    auto host = unk.As<IAxWinHostWindow>();
    ASSERT_TRUE(host);
    plat::ComPtr<ICardPictureControl> none;
    // The host interface exists before any control does, and asking it for one at this stage fails
    // with E_FAIL.
    EXPECT_EQ(host->QueryControl(ICardPictureControl::iid, none.PutVoid()), E_FAIL);
    ASSERT_EQ(host->CreateControl(u"Felto.Poke", empty, nullptr), S_OK);
    plat::ComPtr<ICardPictureControl> made;
    ASSERT_EQ(host->QueryControl(ICardPictureControl::iid, made.PutVoid()), S_OK);
    // Starting from -1 shows that the 0 was written by the control and not left over.
    SHORT n = -1;
    made->GetCardCount(&n);
    EXPECT_EQ(n, 0);

    EXPECT_NE(host->CreateControl(u"No.Such.Control", empty, nullptr), S_OK);
    // The parent is not an AtlAxWin window, so it has no host object to hand out.
    EXPECT_EQ(AtlAxGetHost(parent, unk.ReleaseAndGetAddressOf()), E_FAIL);
}

// The host holds the control until its window goes; CreateControlEx hands it out and connects a sink.
TEST_F(PokeTest, HostOwnsItsControlAndConnectsASink) {
    HWND hwnd = CreateWindowEx(0, "AtlAxWin", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 120, parent, nullptr,
                               nullptr, nullptr);
    plat::ComPtr<IUnknown> unk;
    ASSERT_EQ(AtlAxGetHost(hwnd, unk.ReleaseAndGetAddressOf()), S_OK);
    auto host = unk.As<IAxWinHostWindow>();
    IUnknown* control = nullptr;
    ASSERT_EQ(
        host->CreateControlEx(u"Felto.Poke", hwnd, nullptr, &control, DIID__IPokeEvents, &listener.sink),
        S_OK);
    ASSERT_TRUE(control);
    // CreateControlEx hands over a reference of its own. Attach takes it without adding another,
    // which the final reference count below depends on.
    poke = plat::ComPtr<IUnknown>::Attach(control).As<ICardPictureControl>();
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    Deal({{3, 0}});
    plat::test::PumpMessages();
    // With a raise of 20 the unselected card covers y 20 to 115, so the point (10, 60) lies on it.
    plat::test::Click(GetWindow(hwnd, GW_CHILD), 10, 60);
    EXPECT_EQ(listener.events, std::vector<std::string>{"notify 0"});

    // Detach gives up the smart pointer without releasing, which leaves the test holding one plain
    // reference. The host pointers are dropped before the window is destroyed, so that the last
    // Release can reach 0 if the window let go of its share.
    ICardPictureControl* last = poke.Detach();
    host = nullptr;
    unk = nullptr;
    DestroyWindow(hwnd);
    EXPECT_EQ(last->Release(), 0u) << "the window's reference went with it";
}

// The row has a step of 16 and cards 71 wide, so card i covers x from 16 * i to 16 * i + 70.
// Unselected cards start at y 20 and selected ones at y 0, which decides what each click below
// meets.
TEST_F(PokeTest, ClickOnOverlappedCardsPicksTheVisibleStrip) {
    HWND host = Host(10, 10, 400, 120);
    ASSERT_TRUE(poke);
    ASSERT_EQ(listener.sink.Advise(poke.Get()), S_OK);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    Deal({{3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 0}}, false);
    plat::test::PumpMessages();
    HWND view = GetWindow(host, GW_CHILD);
    ASSERT_TRUE(view);
    // x is 37: cards 0, 1 and 2 all cover it, while card 3 starts at 48. The search from the end
    // therefore stops at card 2.
    plat::test::Click(view, 2 * 16 + 5, 60);  // card 2's strip, under cards 3 and 4
    plat::test::Click(view, 4 * 16 + 40, 60); // the last card, whole
    plat::test::Click(view, 5, 60);
    // Positions come back in fan order, although the clicks came in the order 2, 4, 0.
    EXPECT_EQ(Selected(), (std::vector<SHORT>{0, 2, 4}));
    SHORT count = 0;
    poke->GetSelectedCount(&count);
    EXPECT_EQ(count, 3);
    // In the band a raised card alone covers, its strip is wider: card 2 stands up beside lowered card 3.
    plat::test::Click(view, 3 * 16 + 5, 5);
    EXPECT_EQ(Selected(), (std::vector<SHORT>{0, 4}));
    // The fan ends at 4 * 16 + 71 = 135, so this click meets no card and adds no event.
    plat::test::Click(view, 390, 60); // beside the fan
    plat::test::Click(view, 5, 60, plat::MouseButton::kRight);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"notify 2", "notify 4", "notify 0", "notify 2", "send"}));
}

// Holds both jokers, a deuce, an ace and two threes of different colours. No two cards are equal,
// so each set of sort options has exactly one right order.
Cards kMixed = {{3, 0}, {2, 3}, {14, 2}, {18, 5}, {17, 4}, {13, 1}, {3, 3}, {5, 1}};

TEST_F(PokeTest, CardsAreSetAddedAndRemovedInHandOrder) {
    Host(0, 0, 400, 120);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    Deal(kMixed);
    // The deuce ranks above the ace, and between the two threes the higher colour comes first.
    EXPECT_EQ(Fan(), (Cards{{18, 5}, {17, 4}, {2, 3}, {14, 2}, {13, 1}, {5, 1}, {3, 3}, {3, 0}}));
    poke->AddCard(10, 2);
    // The four goes behind the threes and stays out of order there until the fan is sorted again
    // below.
    poke->AddCardUnsorted(4, 0);
    EXPECT_EQ(Fan(),
              (Cards{{18, 5}, {17, 4}, {2, 3}, {14, 2}, {13, 1}, {10, 2}, {5, 1}, {3, 3}, {3, 0}, {4, 0}}));
    poke->RemoveCard(3, 0);
    poke->RemoveCard(9, 9); // not in the fan: nothing
    poke->RemoveCard(18, 5);
    EXPECT_EQ(Fan(), (Cards{{17, 4}, {2, 3}, {14, 2}, {13, 1}, {10, 2}, {5, 1}, {3, 3}, {4, 0}}));
    // The interface takes a raise of 0 or more, so -1 asks for the sort without giving a new
    // raise.
    poke->SortCards(-1);
    poke->Rearrange();
    EXPECT_EQ(Fan(), (Cards{{17, 4}, {2, 3}, {14, 2}, {13, 1}, {10, 2}, {5, 1}, {4, 0}, {3, 3}}));
    Deal(kMixed, false);
    EXPECT_EQ(Fan(), kMixed);
    poke->RemoveAllCards();
    EXPECT_EQ(Fan(), Cards{});
}

// Counts, positions and cards from callers are checked: what is outside does nothing, and every call
// answers S_OK.
TEST_F(PokeTest, BadCountsPositionsAndCardsDoNothing) {
    Host(0, 0, 400, 120);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    // The ace is 14 and the deuce 2, so 1 and 15 are no card values; {7, 9} fails by its colour
    // alone.
    Deal({{1, 0}, {15, 2}, {7, 9}, {0, 0}, {7, 1}}); // only the seven of clubs is a card
    EXPECT_EQ(Fan(), (Cards{{7, 1}}));
    SHORT v[] = {3, 4};
    // The arrays are valid here and the count is what is wrong. The call still empties the fan
    // instead of keeping the card dealt before, and so does the null address below.
    EXPECT_EQ(poke->SetCards(-2, LONG_PTR(v), LONG_PTR(v)), S_OK);
    EXPECT_EQ(Fan(), Cards{});
    EXPECT_EQ(poke->SetCards(2, 0, LONG_PTR(v)), S_OK);
    EXPECT_EQ(Fan(), Cards{});
    EXPECT_EQ(poke->AddCard(19, 0), S_OK);
    EXPECT_EQ(Fan(), Cards{});
    // Copies of one card are accepted, so the cap of 108 is what cuts the 200 down.
    std::vector<SHORT> many(200, 9), colours(200, 1);
    poke->SetCards(200, LONG_PTR(many.data()), LONG_PTR(colours.data()));
    SHORT n = 0;
    poke->GetCardCount(&n);
    EXPECT_EQ(n, 108) << "two decks at most";
    // 108 is the first position past a full fan. The 77s show that the out values are left alone,
    // not set to 0.
    for (SHORT at : {SHORT(-1), SHORT(108), SHORT(30000)}) {
        SHORT value = 77, colour = 77;
        EXPECT_EQ(poke->GetCardAt(at, &value, &colour), S_OK);
        EXPECT_EQ(value, 77);
        EXPECT_EQ(colour, 77);
    }
    // A null out-pointer is the exception to the S_OK rule: it is refused even though position 0
    // exists.
    EXPECT_EQ(poke->GetCardAt(0, nullptr, nullptr), E_POINTER) << "out-pointers are required";
    EXPECT_EQ(Selected(), std::vector<SHORT>{});
    EXPECT_EQ(poke->GetSelectedCards(nullptr), E_POINTER);
}

TEST_F(PokeTest, SortingWithTrumpAndColour) {
    Host(0, 0, 400, 120);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    struct Case {
        SHORT trump, with_colour, trump_colour;
        Cards order;
    } cases[] = {
        {0, 0, -1, {{18, 5}, {17, 4}, {2, 3}, {14, 2}, {13, 1}, {5, 1}, {3, 3}, {3, 0}}},
        // The trump value ranks under the jokers.
        {5, 0, -1, {{18, 5}, {17, 4}, {5, 1}, {2, 3}, {14, 2}, {13, 1}, {3, 3}, {3, 0}}},
        // Suits together, higher colours first, ranks falling in each.
        {0, 1, -1, {{18, 5}, {17, 4}, {2, 3}, {3, 3}, {14, 2}, {13, 1}, {5, 1}, {3, 0}}},
        // The trump colour's suit leads, then the others.
        {0, 1, 0, {{18, 5}, {17, 4}, {3, 0}, {2, 3}, {3, 3}, {14, 2}, {13, 1}, {5, 1}}},
        {3, 1, 1, {{18, 5}, {17, 4}, {3, 3}, {3, 0}, {13, 1}, {5, 1}, {2, 3}, {14, 2}}},
    };
    // The options are set before the deal because dealing sorts with them. In the last case the
    // threes form the trump group with keys 100001 and 100004, and the king of trump colour 1
    // follows at 200000 + 20000 + 87 * 16 = 221392. The trump value thus leaves its suit, even
    // when suits are kept together.
    for (const Case& c : cases) {
        poke->SetTrump(c.trump, c.with_colour);
        poke->SetTrumpColor(c.trump_colour);
        Deal(kMixed);
        EXPECT_EQ(Fan(), c.order) << "trump " << c.trump << " colour " << c.with_colour << "/"
                                  << c.trump_colour;
    }
}

TEST_F(PokeTest, SizeFollowsSpacingRaiseDirectionSeparatorsAndLimit) {
    Host(0, 0, 400, 400);
    // Starting both at -1 makes a call that writes nothing show up as a wrong size.
    auto size = [&] {
        LONG w = -1, h = -1;
        poke->GetSize(&w, &h);
        return std::pair{w, h};
    };
    poke->InitCards(2, 16, 22, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{0, 96 + 20})) << "an empty row is one card high";
    // Keeping suits together makes each colour one run. In plain rank order the same cards would
    // change group five times, not four, and the separator count below would differ.
    poke->SetTrump(0, 1);
    Deal(kMixed);
    // Eight cards make seven steps. No card is selected, yet the height includes the raise of 20.
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{71 + 7 * 16, 96 + 20}));
    poke->SetSeparate(1); // jokers | spades | hearts | clubs | diamonds: four gaps
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{71 + 11 * 16, 96 + 20}));
    poke->SetSeparate(0);
    poke->SetVertical(1);
    // A column steps by yspace, here 22, and the raise moves over to the width.
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{71 + 20, 96 + 7 * 22}));
    poke->SetMaxSize(0, 200);
    // The spacing shrinks to (200 - 96) / 7 = 14, which gives 96 + 98 = 194. The second check is
    // the length at the smallest spacing, 2.
    EXPECT_LE(size().second, 200);
    EXPECT_GE(size().second, 96 + 7 * 2);
    poke->SetMaxSize(0, 0);
    poke->SetVertical(0);
    // InitCards keeps the cards, so the eight dealt above are still measured; the raise of 0
    // leaves the height at one card.
    poke->InitCards(2, 14, 16, 0, 0, 0, RGB(0, 100, 0), art.small_back, art.small);
    EXPECT_EQ(size(), (std::pair<LONG, LONG>{48 + 7 * 14, 64})) << "the cell of the small sheet";
}

// Every operation sits in its position of the vtable, and Invoke reaches it by the same dispatch id.
TEST_F(PokeTest, OperationsInTheirPositionsByVtableAndByDispatch) {
    Host(0, 0, 400, 120);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    void** vtable = *reinterpret_cast<void***>(poke.Get());
    // IUnknown has three methods and IDispatch four. Positions count from 1, hence the - 1 in each
    // index: AddCard at position 4 sits in slot 7 + 4 - 1 = 10.
    constexpr int kFirst = 7; // after IUnknown and IDispatch
    using AddFn = HRESULT (*)(ICardPictureControl*, SHORT, SHORT);
    using CountFn = HRESULT (*)(ICardPictureControl*, SHORT*);
    // The object pointer is passed as the first argument, since a raw vtable call has to supply it
    // itself.
    reinterpret_cast<AddFn>(vtable[kFirst + 4 - 1])(poke.Get(), 9, 2);
    reinterpret_cast<AddFn>(vtable[kFirst + 21 - 1])(poke.Get(), 4, 0);
    SHORT n = 0, selected = -1;
    reinterpret_cast<CountFn>(vtable[kFirst + 8 - 1])(poke.Get(), &n);
    reinterpret_cast<CountFn>(vtable[kFirst + 32 - 1])(poke.Get(), &selected);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(poke->Spare1(), E_NOTIMPL);
    EXPECT_EQ(poke->Spare37(), E_NOTIMPL);

    VARIANT args[2];
    args[1] = plat::ToVariant(SHORT(18)); // arguments run last to first
    args[0] = plat::ToVariant(SHORT(5));
    DISPPARAMS add{args, nullptr, 2, 0};
    EXPECT_EQ(poke->Invoke(PokeDisp::AddCard, IID_NULL, 0, DISPATCH_METHOD, &add, nullptr, nullptr, nullptr),
              S_OK);
    SHORT count = 0;
    // The answer comes back through the address of count, not as an Invoke result, for which null
    // is passed.
    VARIANT out = plat::ToVariant(&count);
    DISPPARAMS get{&out, nullptr, 1, 0};
    EXPECT_EQ(
        poke->Invoke(PokeDisp::GetCardCount, IID_NULL, 0, DISPATCH_METHOD, &get, nullptr, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(count, 3);
    // The joker was added last through Invoke but stands first, because AddCard inserts by hand
    // order whichever way it is called.
    EXPECT_EQ(Fan(), (Cards{{18, 5}, {9, 2}, {4, 0}}));
    OLECHAR name[] = u"GetSelectedCards";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(poke->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 16);
}

TEST_F(PokeTest, GesturesRaiseEventsOnlyWhereCardsCanBeSelected) {
    HWND host = Host(0, 0, 400, 130);
    ASSERT_EQ(listener.sink.Advise(poke.Get()), S_OK);
    poke->InitCards(2, 16, 16, 0, 0, 0, RGB(0, 100, 0), art.back, art.large); // no raise: shown only
    Deal({{3, 0}, {4, 1}});
    plat::test::PumpMessages();
    HWND view = GetWindow(host, GW_CHILD);
    // The point (5, 50) lies on the first card with a raise of 0 (y 0 to 95) and with a raise of
    // 20 (y 20 to 115). The raise alone makes the difference between the silent clicks here and
    // the events further down.
    plat::test::Click(view, 5, 50);
    plat::test::Click(view, 5, 50, plat::MouseButton::kRight);
    EXPECT_EQ(listener.events, std::vector<std::string>{});
    EXPECT_EQ(Selected(), std::vector<SHORT>{});

    poke->SortCards(20); // the raise the table passes
    plat::test::Click(view, 5, 50);
    // It raises the send request and no second notify.
    plat::test::Click(view, 5, 50); // the second click of a double click
    EXPECT_EQ(listener.events, (std::vector<std::string>{"notify 0", "send"}));
    EXPECT_EQ(poke->EchoNotify(0, -1), S_OK);
    // A new deal clears the selection.
    Deal({{3, 0}, {4, 1}});
    EXPECT_EQ(Selected(), std::vector<SHORT>{});
}

// A face sheet smaller than 13 x 5 cells (here 12 x 4 pixels): the back gives the card size, and each card
// draws what of its cell the sheet holds, a plain face for the rest.
TEST_F(PokeTest, SmallFaceSheetDrawsWhatItHolds) {
    HWND host = Host(0, 0, 300, 120);
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one compatible with that would lose the red.
    HBITMAP tiny = CreateCompatibleBitmap(screen, 12, 4);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, tiny);
    plat::FillSolidRect(dc, RECT{0, 0, 12, 4}, RGB(250, 0, 0));
    // A bitmap can be selected into one context at a time, so it is taken out here before the
    // control gets it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);

    // A step of 80 is wider than the 71 of a card, so the two cards do not overlap and each can be
    // checked by its own pixels.
    poke->InitCards(2, 80, 16, 0, 0, 0, RGB(0, 100, 0), art.back, tiny);
    Deal({{14, 0}, {10, 3}}, false); // the first cell, and one beyond the sheet
    LONG w = 0, h = 0;
    poke->GetSize(&w, &h);
    EXPECT_EQ(w, 80 + 71);
    EXPECT_EQ(h, 96);
    poke->Refresh();
    plat::test::PumpMessages();
    HWND view = GetWindow(host, GW_CHILD);
    EXPECT_EQ(plat::test::ClientPixel(view, 1, 1), RGB(250, 0, 0)) << "the part the sheet holds";
    EXPECT_EQ(plat::test::ClientPixel(view, 35, 48), RGB(255, 255, 255)) << "a plain face beyond it";
    EXPECT_EQ(plat::test::ClientPixel(view, 80 + 35, 48), RGB(255, 255, 255));
    // Bitmaps stay the caller's, so the control is given another sheet before this one is deleted.
    poke->SetCardBitmaps(art.back, art.large);
    DeleteObject(tiny);
}

TEST_F(PokeTest, BackgroundIsAColourOrAPattern) {
    HWND host = Host(0, 0, 300, 140);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(10, 20, 30), art.back, art.large);
    Deal({{3, 0}});
    poke->Refresh();
    plat::test::PumpMessages();
    HWND view = GetWindow(host, GW_CHILD);
    // The one card ends at x 71 and y 116, so (250, 130) shows background.
    EXPECT_EQ(plat::test::ClientPixel(view, 250, 130), RGB(10, 20, 30));
    poke->SetBkBitmap(art.table);
    poke->Refresh();
    plat::test::PumpMessages();
    HDC screen = GetDC(nullptr);
    HDC src = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(src, art.table);
    // The pattern is 64 pixels square and tiled from the view's corner, so the view's pixel (250,
    // 130) matches the pattern's (58, 2).
    COLORREF tile = GetPixel(src, 250 % 64, 130 % 64);
    SelectObject(src, old);
    DeleteDC(src);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(plat::test::ClientPixel(view, 250, 130), tile);
    // Setting a colour ends the pattern as well, with no SetBkBitmap(0) needed first.
    poke->SetBkColor(RGB(200, 0, 0));
    poke->Refresh();
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(view, 250, 130), RGB(200, 0, 0));
}

TEST_F(PokeTest, ContainerPartsAndTheArgumentRule) {
    plat::test::ContainerCase c{CLSID_CardPictureControl};
    c.points = {IID_IPropertyNotifySink, DIID__IPokeEvents};
    plat::test::ExpectContainerParts(c);

// Turns the interface's own method list into the table of null-pointer calls, so a method added to
// that list is covered here without a change to the test.
#define POKE_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(ICardPictureControl, name),
    static const plat::test::NullCall<ICardPictureControl> calls[] = {
        ICARDPICTURECONTROL_METHODS(POKE_NULL_CALL)};
    Host(0, 0, 300, 120);
    plat::test::ExpectNullPointersRefused<ICardPictureControl>(poke.Get(), calls);
    plat::test::ExpectInvokeRefusesBadArguments(poke.Get());
}

} // namespace
} // namespace felto::test
