// A card table as the tests see it: a top-level frame holding the control window (dialog 104 with the hand
// window 300), the landlord view built on it as InitTable does, the real card-picture control in every card
// area (registered into the test's registry), the generated card art of the first style library, the
// table's own art compiled into the test program, and the manual clock. The window forwards erase, size and
// timer messages to the view as the control does.
#pragma once

#include "core/landlord_table.h"
#include "drawn_art.h"
#include "platform/clock.h"
#include "platform/mfc/ui.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TableWindow : public CDialog {
public:
    CPokeTable* view = nullptr;
    HWND hand = nullptr;
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
};

struct HarnessOptions {
    short seats = 4;
    SIZE size{1024, 768};
    short playing = 1;
    short type = 1;
    short control_style = 1;
    int screen_width = 0; // 0: the display's
    // Makes the view object in place of the plain landlord view (InitTable's steps still run on it).
    std::function<std::unique_ptr<CLandlordPokeTable_4>(HWND hand, HWND ctl)> make_view;
};

// The generated style library's card bitmaps.
struct CardArt {
    HMODULE pack = nullptr;
    HBITMAP large = nullptr, back = nullptr, small = nullptr, small_back = nullptr;
    CardArt();
    ~CardArt();
};

class TableHarness {
public:
    explicit TableHarness(const HarnessOptions& options = {});
    ~TableHarness();

    CLandlordPokeTable_4& View() { return *view; }
    HWND Window() const { return table.m_hWnd; }
    CardPicture& Hand() { return *view->m_pHand; }
    CardPicture& Played(int loc) { return *view->Location(loc)->m_pPlayedCards; }
    // A click on the card at fan position `index` of the local hand, as the user selects it.
    void ClickHandCard(int index);
    // Seats every location with a person (nicknames and user names of the tests' own).
    void SeatEveryone();
    // As AddCardsToMyHandWithSort does.
    void DealToHand(const std::vector<card>& cards);
    // Repaints everything now (erase, children included).
    void Repaint();

    // Two fixed states for the snapshots and the benchmark: in the middle of a trick (the local hand of 25
    // with two cards raised, a landlord, played cards at every seat but the one whose clock runs, cards-left
    // counts) and in the bidding (bids shown, the bidder's clock running).
    void MidTrick();
    void Bidding();

    plat::ManualClock clock;
    CardArt cards;
    CWnd frame;
    TableWindow table;
    std::unique_ptr<CLandlordPokeTable_4> view;
    std::array<PersonRecord, 4> persons{};
    HBITMAP sign0 = nullptr;
    HBITMAP sign4 = nullptr;
    std::array<HICON, 4> heads{};
};

// n cards of the tests' fixed deal, starting at `from`.
std::vector<card> Deal(int n, int from = 0);
