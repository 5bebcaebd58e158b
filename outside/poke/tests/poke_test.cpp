// The card-picture control through its interface only: created by ProgID in an "AtlAxWin" window.
#include "poke_fixture.h"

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
    EXPECT_EQ(host->QueryControl(ICardPictureControl::iid, none.PutVoid()), E_FAIL);
    ASSERT_EQ(host->CreateControl(u"Felto.Poke", empty, nullptr), S_OK);
    plat::ComPtr<ICardPictureControl> made;
    ASSERT_EQ(host->QueryControl(ICardPictureControl::iid, made.PutVoid()), S_OK);
    SHORT n = -1;
    made->GetCardCount(&n);
    EXPECT_EQ(n, 0);

    EXPECT_NE(host->CreateControl(u"No.Such.Control", empty, nullptr), S_OK);
    EXPECT_EQ(AtlAxGetHost(parent, unk.ReleaseAndGetAddressOf()), E_FAIL);
}

TEST_F(PokeTest, ClickOnOverlappedCardsPicksTheVisibleStrip) {
    HWND host = Host(10, 10, 400, 120);
    ASSERT_TRUE(poke);
    ASSERT_EQ(listener.sink.Advise(poke.Get()), S_OK);
    poke->InitCards(2, 16, 16, 20, 0, 0, RGB(0, 100, 0), art.back, art.large);
    Deal({{3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 0}}, false);
    plat::test::PumpMessages();
    HWND view = GetWindow(host, GW_CHILD);
    ASSERT_TRUE(view);
    plat::test::Click(view, 2 * 16 + 5, 60);  // card 2's strip, under cards 3 and 4
    plat::test::Click(view, 4 * 16 + 40, 60); // the last card, whole
    plat::test::Click(view, 5, 60);
    EXPECT_EQ(Selected(), (std::vector<SHORT>{0, 2, 4}));
    SHORT count = 0;
    poke->GetSelectedCount(&count);
    EXPECT_EQ(count, 3);
    // In the band a raised card alone covers, its strip is wider: card 2 stands up beside lowered card 3.
    plat::test::Click(view, 3 * 16 + 5, 5);
    EXPECT_EQ(Selected(), (std::vector<SHORT>{0, 4}));
    plat::test::Click(view, 390, 60); // beside the fan
    plat::test::Click(view, 5, 60, plat::MouseButton::kRight);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"notify 2", "notify 4", "notify 0", "notify 2", "send"}));
}

} // namespace
} // namespace felto::test
