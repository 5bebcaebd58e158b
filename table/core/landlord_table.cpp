/*
 * Builds and runs the landlord table's windows: it attaches the buttons, places card areas, and
 * moves the game through bidding, play and review. CalcLayout only computes rectangles, which
 * PlaceButtons then applies to the windows, so a new size needs both in that order. Bidding runs
 * from StartDeclare through the bid buttons to SetLord, sharing m_bBidding, m_nHighestBid and
 * m_nLordLocation, and those flags also decide how long the local clock runs. Location 0 is the
 * local player, whose hand is m_pHand; the other seats keep theirs in their own two hand areas,
 * which is why many loops start at 1. InitTableView sets up a fresh view in an order that later
 * steps rely on.
 */
#include "landlord_table.h"

#include "layout.h"
#include "place.h"
#include "table_art.h"
#include "table_ids.h"

#include <cstdio>

namespace {

// Takes a corner and a size, while MoveKeepingZ wants edges: 100, 50, 24, 24 becomes the rectangle
// 100, 50, 124, 74.
void Place(CWnd& wnd, int x, int y, int w, int h) {
    MoveKeepingZ(wnd.m_hWnd, RECT{x, y, x + w, y + h});
}

// A button whose dialog control does not exist was never attached and has no window, so it is
// skipped here and in Enable.
void Show(CWnd& wnd, bool show) {
    if (wnd.m_hWnd) wnd.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// A card area moved to its place and shown, or hidden.
void ShowArea(HWND wnd, const RECT& place, BOOL show) {
    // The move comes before the show, so the window does not appear at its old place first. When
    // hiding, the place is not used.
    if (!wnd) return;
    if (show) MoveKeepingZ(wnd, place);
    ShowWindow(wnd, show ? SW_SHOW : SW_HIDE);
}

// The 30-pixel band right of an icon button where its label is drawn.
RECT LabelBand(const RECT& icon) {
    // Starts where the icon ends, so a label never covers its button. LabelAt widens the icon's
    // rectangle by the same 30 pixels for mouse hits, so the two widths must change together.
    return RECT{icon.right, icon.top, icon.right + 30, icon.bottom};
}

void Enable(CWnd& wnd, bool enable) {
    if (wnd.m_hWnd) wnd.EnableWindow(enable);
}

} // namespace

// Leaves only bids above the highest one. With a unit of 100, a highest bid of 200 gives {false,
// false, true} and 300 turns all three off. A value that is not one, two or three units, such as 0
// before the first bid, leaves all three on.
BidEnabling BidButtonsEnabled(long highest, long unit) {
    BidEnabling e{true, true, true};
    if (highest == unit)
        e = {false, true, true};
    else if (highest == 2 * unit)
        e = {false, false, true};
    else if (highest == 3 * unit)
        e = {false, false, false};
    return e;
}

// ---- CLandlordPokeTable_3 ----

CLandlordPokeTable_3::CLandlordPokeTable_3(HWND hand_wnd, HWND ctl_wnd) : CPokeTable(hand_wnd, ctl_wnd) {
    // The hand is drawn in a window the caller supplies, while the bottom cards get a window
    // created here under the control. The picture is moved out of the returned area, so this
    // object owns it from then on.
    m_pHand = AttachCardPicture(hand_wnd);
    CardArea bottom = CreateCardArea(ctl_wnd, table_ids::kBottomWnd);
    m_hBottomWnd = bottom.hwnd;
    m_pBottomCards = std::move(bottom.picture);
}

CLandlordPokeTable_3::~CLandlordPokeTable_3() {
    m_pBottomCards.reset();
    if (m_hSetupIcon) DestroyIcon(m_hSetupIcon);
    if (m_hExitIcon) DestroyIcon(m_hExitIcon);
}

// Seats are appended in order, so a seat's index in m_vLocations is its location number. Nothing
// is cleared first, so the vector must be empty when this is called.
void CLandlordPokeTable_3::CreateLocations(short num, short poketype) {
    m_nSeatCount = num;
    for (short loc = 0; loc < num; ++loc) {
        m_vLocations.push_back(std::make_unique<CLandlordTableLocation>(m_hCtlWnd, num, loc, this));
        m_vLocations.back()->ShowPlayedArea(FALSE);
    }
}

void CLandlordPokeTable_3::AttachButtons() {
    CWnd* parent = CWnd::FromHandle(m_hCtlWnd);
    struct Attach {
        CGameButton* button;
        int id;
    };
    const Attach all[] = {{&m_btnSend, table_ids::kSend},           {&m_btnPass, table_ids::kPass},
                          {&m_btnStart, table_ids::kStart},         {&m_btnPrevTrick, table_ids::kPrevTrick},
                          {&m_btnNextTrick, table_ids::kNextTrick}, {&m_btnSave, table_ids::kSave},
                          {&m_btnAutoPlay, table_ids::kAutoPlay},   {&m_btnPrevStep, table_ids::kPrevStep},
                          {&m_btnNextStep, table_ids::kNextStep},   {&m_btnPause, table_ids::kPause},
                          {&m_btnBid1, table_ids::kBid1},           {&m_btnBid2, table_ids::kBid2},
                          {&m_btnBid3, table_ids::kBid3},           {&m_btnBidPass, table_ids::kBidPass},
                          {&m_btnExit, table_ids::kExit},           {&m_btnSetup, table_ids::kSetup}};
    // A button is attached only if it has no window yet and the dialog has a control with its id,
    // so a repeated call leaves attached buttons alone.
    for (const Attach& a : all)
        if (!a.button->m_hWnd && ::GetDlgItem(m_hCtlWnd, a.id)) a.button->SubclassDlgItem(UINT(a.id), parent);

    if (m_bPlaying) {
        for (CGameButton* b : {&m_btnSend, &m_btnPass}) {
            b->SetColors(m_crBk, 0);
            b->SetBitmaps(&m_bmpFaceNormal, &m_bmpFaceDisabled);
            // Send and pass start disabled, as they do in ShowPlayButtons; showing them does not
            // yet allow a play.
            Enable(*b, false);
            Show(*b, true);
        }
    }
    m_btnExit.SetColors(m_crBk, 0);
    m_btnExit.SetIconFill(TRUE);
    m_btnExit.SetIconPair(m_hExitIcon, m_hExitIcon);
    m_btnSetup.SetColors(m_crBk, 0);
    m_btnSetup.SetIconFill(TRUE);
    m_btnSetup.SetIconPair(m_hSetupIcon, m_hSetupIcon);
    m_btnStart.SetColors(m_crBk, 0);
    m_btnStart.SetBitmaps(&m_bmpFaceNormal, &m_bmpFaceDisabled);
    Show(m_btnStart, true);
    // This order must match the one in which LoadIcons fills m_hToolbarIcons, since button i takes
    // icon i. It differs from the order on screen in PlaceButtons, where pause comes before the
    // two step buttons.
    CGameButton* toolbar[] = {&m_btnPrevTrick, &m_btnNextTrick, &m_btnSave, &m_btnAutoPlay,
                              &m_btnPrevStep,  &m_btnNextStep,  &m_btnPause};
    for (int i = 0; i < 7; ++i) {
        toolbar[i]->SetColors(m_crBk, 0);
        toolbar[i]->SetIconFill(TRUE);
        toolbar[i]->SetIconPair(m_hToolbarIcons[i], m_hToolbarIcons[i]);
    }
    m_btnAutoPlay.SetToggle(TRUE, FALSE);
    m_btnPause.SetToggle(TRUE, FALSE);
}

// Without m_bPlaying the buttons are hidden instead, so a caller need not check for an onlooker
// first.
void CLandlordPokeTable_3::ShowPlayButtons() {
    if (!m_bPlaying) {
        HidePlayButtons();
        return;
    }
    Show(m_btnSend, true);
    Enable(m_btnSend, false);
    Place(m_btnSend, m_rcPlayRow.left, m_rcPlayRow.top, 52, 36);
    Enable(m_btnPass, false);
    Show(m_btnPass, true);
    Place(m_btnPass, m_rcPlayRow.left + 52, m_rcPlayRow.top, 52, 36);
}

void CLandlordPokeTable_3::HidePlayButtons() {
    Show(m_btnSend, false);
    Show(m_btnPass, false);
}

void CLandlordPokeTable_3::CalcLayout() {
    SIZE client = ClientSize();
    CLocation* me = Location(0);
    // The rows depend on the size of the local player's played cards. Before CreateLocations there
    // is no seat 0, and an empty size stands in for it.
    SIZE played = me ? me->m_pPlayedCards->GetSize() : SIZE{0, 0};
    table_layout::TableRows rows =
        table_layout::TableRowRects(client.cx, client.cy, m_nRaise, played, m_nSignWidth);
    // The results are only stored here; no window moves until PlaceButtons runs.
    m_rcPlayRow = rows.play_row;
    m_rcStart = rows.start;
    m_ptBidOrigin = rows.bid_origin;
    m_ptToolbar = rows.toolbar;
    m_rcExit = rows.exit;
    m_rcSetup = rows.setup;
}

void CLandlordPokeTable_3::ShowControlButtons(BOOL show) {
    // The request is combined with the style, so in any style but 1 the buttons stay hidden even
    // when TRUE is passed.
    CPokeTable::ShowControlButtons(show && m_nControlButtonStyle == 1);
}

// Uses the rectangles as last computed, so CalcLayout, and PlaceBottomArea and PlaceScoreList for
// their windows, have to run first for a new size to take effect.
void CLandlordPokeTable_3::PlaceButtons() {
    if (m_nControlButtonStyle == 1) {
        ShowControlButtons(TRUE);
        // The order on screen from left to right, 24 pixels apart: pause, at index 4, lands at
        // m_ptToolbar.x + 96.
        CGameButton* order[] = {&m_btnPrevTrick, &m_btnNextTrick, &m_btnSave,    &m_btnAutoPlay,
                                &m_btnPause,     &m_btnPrevStep,  &m_btnNextStep};
        for (int i = 0; i < 7; ++i) Place(*order[i], m_ptToolbar.x + 24 * i, m_ptToolbar.y, 24, 24);
    } else {
        ShowControlButtons(FALSE);
    }
    Place(m_btnSend, m_rcPlayRow.left, m_rcPlayRow.top, 48, 27);
    Place(m_btnPass, m_rcPlayRow.left + 48, m_rcPlayRow.top, 48, 27);
    CGameButton* bids[] = {&m_btnBid1, &m_btnBid2, &m_btnBid3, &m_btnBidPass};
    // The same 48-pixel steps as in ShowBidButtons, which places these buttons again; both must
    // change together. Pass, the fourth, sits 144 pixels right of the origin.
    for (int i = 0; i < 4; ++i) Place(*bids[i], m_ptBidOrigin.x + 48 * i, m_ptBidOrigin.y, 48, 24);
    MoveKeepingZ(m_hBottomWnd, m_rcBottom);
    if (m_scoreList.m_hWnd) MoveKeepingZ(m_scoreList.m_hWnd, m_rcScoreList);
    MoveKeepingZ(m_btnStart.m_hWnd, m_rcStart);
    if (m_nControlButtonStyle == 1) {
        Place(m_btnExit, m_rcExit.left, m_rcExit.top, 24, 24);
        Place(m_btnSetup, m_rcSetup.left, m_rcSetup.top, 24, 24);
        Show(m_btnExit, true);
        Show(m_btnSetup, true);
        DrawIconLabels();
    } else {
        Show(m_btnExit, false);
        Show(m_btnSetup, false);
    }
    PlaceMyHand();
}

void CLandlordPokeTable_3::DrawIconLabels() {
    // Drawn on their background while the table paints; otherwise that paint draws them.
    HDC dc = PaintingDC();
    if (!dc) {
        for (const RECT* icon : {&m_rcSetup, &m_rcExit}) RepaintArea(LabelBand(*icon));
        return;
    }
    struct Label {
        RECT band;
        const char* text;
    };
    // The DC belongs to the paint in progress, so its font, background mode and text colour are
    // saved here and put back below for whatever is drawn next.
    HGDIOBJ old_font = SelectObject(dc, HFONT(m_font));
    int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_colour = SetTextColor(dc, RGB(255, 255, 255));
    // Each text is clipped to its band: a paint that does not meet it draws nothing of it.
    for (Label l : {Label{LabelBand(m_rcSetup), "设置"}, Label{LabelBand(m_rcExit), "退出"}})
        DrawText(dc, l.text, -1, &l.band, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, old_colour);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
}

// A location without a seat, such as -1, stops every clock instead. Other seats run their own
// clock, while the local one is set up here because its length depends on the state of the game.
void CLandlordPokeTable_3::StartClock(short loc) {
    CLocation* seat = Location(loc);
    if (!seat || loc >= m_nSeatCount) {
        StopAllClocks();
        return;
    }
    if (loc > 0) {
        seat->StartClock();
        return;
    }
    // The order of these cases matters: auto-play wins over bidding, and bidding over an earlier
    // time-out. A count of 1 makes the first tick run out at once, and send is disabled so the
    // player cannot act in between.
    if (m_bAutoPlay) {
        seat->m_nClockCount = 1;
        Enable(m_btnSend, false);
    } else if (m_bBidding) {
        seat->m_nClockCount = 30;
    } else if (m_bTimedOut) {
        // After a time-out each further turn gets about half the time, with 6 as the floor: a
        // countdown of 30 goes to 15, then 7, then 6, and stays there.
        m_nCurrentCountdown = m_nCurrentCountdown <= 12 ? 6 : short(m_nCurrentCountdown / 2);
        seat->m_nClockCount = m_nCurrentCountdown;
    } else {
        seat->m_nClockCount = short(m_nCountdownLength);
    }
    // Drawn by the table's next paint, as the others' clocks are.
    seat->m_bClockShown = TRUE;
    RepaintArea(seat->m_rcClock);
    // The timer id is the location, here 0, which is how OnTimer finds the seat for a tick.
    // Setting it again replaces a running timer of the same id.
    SetTimer(m_hCtlWnd, 0, UINT(m_nClockPeriod), nullptr);
    m_bMyTurn = TRUE;
    seat->ShowPlayedArea(FALSE);
}

// Returns 1 only when the local player's clock runs out, which OnTimer reports as kMyClockRanOut;
// every other tick returns 0. The local clock counts down and the others count up.
int CLandlordPokeTable_3::OnClockTick(UINT id) {
    CLocation* seat = Location(int(id));
    if (!seat || int(id) >= m_nSeatCount) return 0;
    // Called before the count changes, so it works with the count as it stood before this tick.
    DrawClock(short(id));
    if (id == 0) {
        --seat->m_nClockCount;
        // The sound needs the count to pass through exactly 15 after the decrement, so a clock
        // started at 15 or less never plays it.
        if (seat->m_nClockCount == 15) PlaySoundResource(GetTableModule(), "IDW_PING", 1);
        if (seat->m_nClockCount <= 0) {
            Enable(m_btnPass, false);
            // Makes the next local StartClock use the shortened countdown, unless auto-play or
            // bidding decides the length.
            m_bTimedOut = TRUE;
            KillTimer(m_hCtlWnd, 0);
            return 1;
        }
        return 0;
    }
    ++seat->m_nClockCount;
    // Other seats have no time-out here; their timer just stops at 300, and the count stays there.
    if (seat->m_nClockCount >= 300) KillTimer(m_hCtlWnd, id);
    return 0;
}

void CLandlordPokeTable_3::NewHand() {
    CPokeTable::NewHand();
    // -1 means no bid yet. It has to differ from 0, which is the score BidFor gives for a pass.
    for (int loc = 0; loc < int(m_vLocations.size()); ++loc) LandlordLocation(loc)->m_nDeclareScore = -1;
    m_nLordLocation = -1;
    m_nMultiple = 1;
    m_nHighestBid = 0;
    m_bExposed = FALSE;
}

void CLandlordPokeTable_3::InitPoke(short x, short y, short high, short size, COLORREF bk) {
    CPokeTable::InitPoke(x, y, high, size, bk);
    m_pBottomCards->InitCards(2, x, y, 0, 0, 0, bk, m_hCardBack, m_hCardFace);
    // Seat 0 is skipped because its cards are in m_pHand. The seats must already exist, since
    // those added later would miss this setup.
    for (int loc = 1; loc < int(m_vLocations.size()); ++loc) {
        CLandlordTableLocation* seat = LandlordLocation(loc);
        // The second hand area uses the small bitmaps, with a slightly narrower x and larger y.
        // SetSmallCardBitmap only stores the handles, so it must run before this for them to be
        // used.
        seat->m_pHandCards2->InitCards(2, short(x - 2), short(y + 5), 0, 0, 0, bk, m_hSmallBack,
                                       m_hSmallFace);
        seat->m_pHandCards1->InitCards(2, x, y, 0, 10, 0, bk, m_hCardBack, m_hCardFace);
    }
}

void CLandlordPokeTable_3::SetTrump(short trump, short sortwithcolor) {
    CPokeTable::SetTrump(trump, sortwithcolor);
    m_pBottomCards->SetTrump(trump, sortwithcolor);
    for (int loc = 1; loc < int(m_vLocations.size()); ++loc)
        LandlordLocation(loc)->m_pHandCards2->SetTrump(trump, sortwithcolor);
}

void CLandlordPokeTable_3::EmptyPlayedAreas() {
    for (auto& seat : m_vLocations) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
}

// Begins the bidding turn of one seat; -1 ends the bidding and hides the buttons. The played areas
// are emptied in both cases.
void CLandlordPokeTable_3::StartDeclare(short loc) {
    EmptyPlayedAreas();
    if (loc == -1) {
        m_bBidding = FALSE;
        HideBidButtons();
        return;
    }
    // Set before StartClock below, which reads it to give the local player the bidding length of
    // 30.
    m_bBidding = TRUE;
    HidePlayButtons();
    if (loc == 0)
        ShowBidButtons();
    else
        HideBidButtons();
    StartClock(loc);
}

void CLandlordPokeTable_3::ShowBidButtons() {
    CGameButton* bids[] = {&m_btnBid1, &m_btnBid2, &m_btnBid3, &m_btnBidPass};
    for (int i = 0; i < 4; ++i) {
        Place(*bids[i], m_ptBidOrigin.x + 48 * i, m_ptBidOrigin.y, 48, 24);
        Show(*bids[i], true);
    }
    // Read afresh on every turn, so SetDeclareScore must have recorded the previous bid by now.
    // Pass is enabled whatever the highest bid is.
    BidEnabling e = BidButtonsEnabled(m_nHighestBid, m_nBetUnit);
    for (int i = 0; i < 3; ++i) Enable(*bids[i], e[size_t(i)]);
    Enable(m_btnBidPass, true);
}

void CLandlordPokeTable_3::HideBidButtons() {
    for (CGameButton* b : {&m_btnBid1, &m_btnBid2, &m_btnBid3, &m_btnBidPass}) Show(*b, false);
}

void CLandlordPokeTable_3::ShowBottomArea(BOOL show) {
    // The place depends on the size of the card picture, so fill the area before showing it, as
    // SetLastCards does.
    if (show) PlaceBottomArea();
    ShowArea(m_hBottomWnd, m_rcBottom, show);
}

void CLandlordPokeTable_3::PlaceBottomArea() {
    m_rcBottom = table_layout::BottomRect(m_nSeatCount, ClientSize().cx, m_pBottomCards->GetSize());
}

// Replaces what the seat has on the table and takes the cards out of the hand they came from. With
// num 0 or null cards nothing is added, so the played area ends up empty.
void CLandlordPokeTable_3::ShowPlayedCards(short loc, short num, const card* cards, short issend) {
    CLandlordTableLocation* seat = LandlordLocation(loc);
    if (!seat || loc >= m_nSeatCount) return;
    if (issend) StopClock(loc);
    // True only for a landlord other than the local player whose cards were exposed; only then
    // does m_pHandCards2 hold cards that must shrink with each play.
    const bool lord_shown = m_bExposed && loc == m_nLordLocation && loc != 0;
    seat->m_pPlayedCards->RemoveAllCards();
    for (short i = 0; cards && i < num; ++i) {
        const short value = short(cards[i].m_nValue), colour = short(cards[i].m_nColor);
        seat->m_pPlayedCards->AddCard(value, colour);
        // Own cards leave the hand only on a real send; without issend the play is shown and the
        // hand keeps them. An exposed landlord's cards are removed in either case.
        if (loc == 0 && issend)
            m_pHand->RemoveCard(value, colour);
        else if (lord_shown)
            seat->m_pHandCards2->RemoveCard(value, colour);
    }
    if (loc == 0) {
        m_pHand->Rearrange();
        PlaceMyHand();
    } else if (lord_shown && num > 0) {
        // The exposed hand has become smaller, so it is centred again before it is shown.
        seat->CentreHandArea2();
        seat->ShowHandArea2(TRUE);
    }
    seat->StopClock(num > 0);
    // Timer 102 would hide the bottom cards later; they are hidden now, so it is no longer needed.
    KillTimer(m_hCtlWnd, 102);
    ShowBottomArea(FALSE);
}

// Puts a seat's last play back on the table without removing cards from a hand or hiding the
// bottom cards, unlike ShowPlayedCards.
void CLandlordPokeTable_3::RecoverPlayedCards(short loc, short num, const card* cards) {
    CLocation* seat = Location(loc);
    if (!seat || loc >= m_nSeatCount) return;
    StopClock(loc);
    FillCardArea(*seat->m_pPlayedCards, num, cards);
    if (num > 0) seat->StopClock(TRUE);
}

void CLandlordPokeTable_3::ShowLeftCards(short loc, short count, const card* cards) {
    CLandlordTableLocation* seat = LandlordLocation(loc);
    // The local seat is refused because its cards are in m_pHand, not in a seat's hand area.
    if (loc == 0 || !seat || loc >= m_nSeatCount) return;
    FillCardArea(*seat->m_pHandCards2, count, cards);
    seat->CentreHandArea2();
    seat->ShowHandArea2(TRUE);
    seat->Redraw();
}

void CLandlordPokeTable_3::ShowHandInReview(short loc, short count, const card* cards) {
    CLandlordTableLocation* seat = LandlordLocation(loc);
    if (loc == 0 || !seat || loc >= m_nSeatCount) return;
    FillCardArea(*seat->m_pHandCards1, count, cards);
    // The two hand areas are alternatives for the same cards, so the one used for exposed cards is
    // hidden before this one is shown.
    seat->ShowHandArea2(FALSE);
    seat->ShowHandArea1(TRUE);
}

// Clears the table but leaves the local player's hand alone; StartGame empties that one.
void CLandlordPokeTable_3::ResetTable() {
    EmptyPlayedAreas();
    for (int loc = 1; loc < int(m_vLocations.size()); ++loc) {
        CLandlordTableLocation* seat = LandlordLocation(loc);
        seat->m_pHandCards1->RemoveAllCards();
        seat->m_pHandCards2->RemoveAllCards();
        seat->ShowHandArea1(FALSE);
        seat->ShowHandArea2(FALSE);
    }
}

void CLandlordPokeTable_3::SetSmallCardBitmap(HBITMAP face, HBITMAP back) {
    m_hSmallFace = face;
    m_hSmallBack = back;
}

// Sets both the amount behind the bids and their captions: a unit of 100 labels the buttons 100,
// 200 and 300, the same sums BidFor returns. The unit is kept even if no button is attached, but
// such a button gets no caption.
void CLandlordPokeTable_3::SetMoneyValue(long unit) {
    m_nBetUnit = unit;
    CGameButton* bids[] = {&m_btnBid1, &m_btnBid2, &m_btnBid3};
    for (int i = 0; i < 3; ++i) {
        if (!bids[i]->m_hWnd) continue;
        char caption[32];
        snprintf(caption, sizeof caption, "%ld金币", unit * (i + 1));
        bids[i]->SetWindowText(caption);
    }
}

void CLandlordPokeTable_3::LoadIcons(HINSTANCE module) {
    TableArt& art = GetTableArt();
    // Relies on the digit icons having consecutive ids, as the bid icons do below. Index 10 holds
    // the colon.
    for (int i = 0; i < 10; ++i) m_hClockIcons[i] = art.LoadIcon(module, table_ids::kIconDigit0 + i);
    m_hClockIcons[10] = art.LoadIcon(module, table_ids::kIconColon);
    const int toolbar[] = {table_ids::kIconPrevTrick, table_ids::kIconNextTrick, table_ids::kIconSave,
                           table_ids::kIconAutoPlay,  table_ids::kIconPrevStep,  table_ids::kIconNextStep,
                           table_ids::kIconPause};
    for (int i = 0; i < 7; ++i) m_hToolbarIcons[i] = art.LoadIcon(module, toolbar[i]);
    m_hReadyIcon = art.LoadIcon(module, table_ids::kIconReady);
    for (int i = 0; i < 3; ++i) m_hBidIcons[i] = art.LoadIcon(module, table_ids::kIconBid1 + i);
    m_hLordIcon = art.LoadIcon(module, table_ids::kIconLord);
    m_hSetupIcon = art.LoadIcon(module, table_ids::kIconSetup);
    m_hExitIcon = art.LoadIcon(module, table_ids::kIconExit);
}

void CLandlordPokeTable_3::CreateScoreList(short type, short subtype, HWND parent) {
    if (!m_scoreList.m_hWnd)
        m_scoreList.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0),
                           CWnd::FromHandle(m_hCtlWnd), table_ids::kScoreList);
    m_scoreList.SetListFont(m_font);
    struct Col {
        const char* title;
        short width;
    };
    static constexpr Col kCoin[] = {{"用户", 80}, {"本局金币", 70}, {"总金币", 70}, {"胜率", 30},
                                    {"赢", 30},   {"输", 30},       {"平", 30}};
    static constexpr Col kLevel[] = {{"用户", 80},     {"当前关", 70}, {"关积分", 60},
                                     {"最高水平", 60}, {"本局分", 50}, {"总分", 70},
                                     {"赢", 30},       {"输", 30},     {"平", 30}};
    static constexpr Col kPlain[] = {{"用户", 80}, {"本局", 30}, {"总分", 70},
                                     {"赢", 30},   {"输", 30},   {"平", 30}};
    // Types other than 401 and 503 keep the plain columns. The column set and the list mode are
    // chosen together and must stay a matching pair.
    std::span<const Col> cols = kPlain;
    short mode = CTableList::kPlain;
    if (type == 401) {
        cols = kCoin;
        mode = CTableList::kCoin;
        // Puts the coin amounts on the bid buttons, which therefore have to be attached before
        // this runs.
        SetMoneyValue(m_nBetUnit);
    } else if (type == 503) {
        cols = kLevel;
        mode = CTableList::kLevel;
    }
    for (const Col& c : cols) m_scoreList.AddColumn(c.title, c.width);
    m_scoreList.SetMode(mode);
    ShowScoreList(FALSE);
}

void CLandlordPokeTable_3::PlaceScoreList() {
    short w = 0, h = 0;
    m_scoreList.GetListSize(&w, &h);
    SIZE client = ClientSize();
    // Only computes the rectangle; PlaceButtons moves the list window to it.
    m_rcScoreList = table_layout::ScoreListRect(client.cx, client.cy, SIZE{w, h});
}

// ---- CLandlordPokeTable_4 ----

CLandlordPokeTable_4::CLandlordPokeTable_4(HWND hand_wnd, HWND ctl_wnd)
    : CLandlordPokeTable_3(hand_wnd, ctl_wnd) {
    CardArea covered = CreateCardArea(ctl_wnd, table_ids::kCoveredWnd);
    m_hCoveredWnd = covered.hwnd;
    m_pCoveredCards = std::move(covered.picture);
}

CLandlordPokeTable_4::~CLandlordPokeTable_4() {
    m_pCoveredCards.reset();
}

void CLandlordPokeTable_4::CalcLayout() {
    CLandlordPokeTable_3::CalcLayout();
    // Computed after the base rows and stored only; PlaceButtons moves the window.
    PlaceCoveredBottom();
}

void CLandlordPokeTable_4::PlaceButtons() {
    MoveKeepingZ(m_hCoveredWnd, m_rcCovered);
    CLandlordPokeTable_3::PlaceButtons();
}

void CLandlordPokeTable_4::InitPoke(short x, short y, short high, short size, COLORREF bk) {
    CLandlordPokeTable_3::InitPoke(x, y, high, size, bk);
    m_pCoveredCards->InitCards(2, x, y, 0, 10, 0, bk, m_hCardBack, m_hCardFace);
}

void CLandlordPokeTable_4::ShowCoveredBottom(BOOL show) {
    // Recomputed on each show because the size follows the cards in the picture; ShowDeclareTurn
    // adds its eight placeholders first for this reason.
    if (show) PlaceCoveredBottom();
    ShowArea(m_hCoveredWnd, m_rcCovered, show);
}

void CLandlordPokeTable_4::PlaceCoveredBottom() {
    m_rcCovered =
        table_layout::CoveredBottomRect(m_nScreenWidth, ClientSize().cx, m_pCoveredCards->GetSize());
}

// The caller owns the view. It has its buttons, score list and seats, but InitPoke and the layout
// calls are not made here.
std::unique_ptr<CLandlordPokeTable_4> BuildTableView(HWND hand_wnd, HWND ctl_wnd, const TableSetup& setup) {
    auto view = std::make_unique<CLandlordPokeTable_4>(hand_wnd, ctl_wnd);
    InitTableView(view.get(), ctl_wnd, setup);
    return view;
}

void InitTableView(CLandlordPokeTable_4* view, HWND ctl_wnd, const TableSetup& setup) {
    // The background colour and the icons come first because AttachButtons hands both to the
    // buttons.
    view->m_crBk = setup.background;
    view->LoadIcons(setup.module);
    view->m_nSeatCount = setup.seats;
    view->AttachButtons();
    view->HidePlayButtons();
    view->HideBidButtons();
    // Has to follow AttachButtons, since for the coin type it writes captions on the bid buttons.
    view->CreateScoreList(setup.type, setup.subtype, ctl_wnd);
    view->CreateButtonTips();
    // AttachButtons shows the start button, so it is hidden again until it is wanted.
    if (view->m_btnStart.m_hWnd) view->m_btnStart.ShowWindow(SW_HIDE);
    view->m_bPlaying = setup.playing;
    view->CreateLocations(setup.seats, 0);
}

// Ends the bidding with the landlord's seat and final bid. A negative location is ignored and
// leaves the bidding state as it was.
void CLandlordPokeTable_3::SetLord(short loc, short score) {
    if (loc < 0 || loc > m_nSeatCount) return;
    m_nLordLocation = loc;
    m_nHighestBid = score;
    HideBidButtons();
    // The bidding is over: the seats stop drawing bid signs and the local clock its bidding length.
    m_bBidding = FALSE;
    // RDW_UPDATENOW paints before this call returns, so the landlord, the bid and the cleared
    // bidding flag must all be set above it to show in that paint.
    RedrawWindow(m_hCtlWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
