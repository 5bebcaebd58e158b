// The landlord operations the control forwards its methods and its window's messages to.
#include "landlord_table.h"

#include "place.h"
#include "table_ids.h"

#include <algorithm>

namespace ids = table_ids;

// -1 takes every ready sign off; the local player's start empties the hands before a deal.
void CLandlordPokeTable_3::StartGame(short loc) {
    if (loc == -1) {
        for (auto& seat : m_vLocations) seat->SetReady(FALSE);
        return;
    }
    CLandlordTableLocation* seat = LandlordLocation(loc);
    if (!seat) return;
    seat->SetReady(TRUE);
    if (loc != 0) return;
    m_pHand->RemoveAllCards();
    PlaceMyHand();
    for (short other = 1; other < SeatCount(); ++other) {
        CLandlordTableLocation* s = LandlordLocation(other);
        s->m_pHandCards1->RemoveAllCards();
        s->m_pHandCards2->RemoveAllCards();
        s->ShowHandArea1(FALSE);
        s->ShowHandArea2(FALSE);
    }
}

void CLandlordPokeTable_3::SetDealNum(short loc, short num) {
    if (loc == -1) {
        for (short i = 0; i < SeatCount(); ++i) LandlordLocation(i)->m_nCardsLeft = num;
    } else if (CLandlordTableLocation* seat = LandlordLocation(loc)) {
        const short before = seat->m_nCardsLeft;
        seat->m_nCardsLeft = num;
        // The seat is redrawn where the count shows.
        if (num <= 10) UpdateLocationWithin(loc, seat->CardsLeftChange(before));
    }
    m_nHighestBid = 0;
}

// A bid below the highest only stops the seat's clock.
void CLandlordPokeTable_3::SetDeclareScore(short loc, short score) {
    CLandlordTableLocation* seat = LandlordLocation(loc);
    if (!seat) return;
    if (score < m_nHighestBid) {
        StopClock(loc);
        return;
    }
    seat->m_nDeclareScore = score;
    m_nHighestBid = score;
    StopClock(loc);
    DrawLocationInfo(loc);
}

void CLandlordPokeTable_3::SetDeclareScore_MultipleInRecover(short lord, short score, short multiple) {
    m_nHighestBid = score;
    if (lord < 0) return;
    m_nMultiple = multiple;
    m_nLordLocation = lord;
}

void CLandlordPokeTable_3::ExposeCards(short loc, short count, const card* cards) {
    m_bExposed = TRUE;
    ShowLeftCards(loc, count, cards);
}

void CLandlordPokeTable_3::SetDeclareScoreInRecover(short loc, short score) {
    CLandlordTableLocation* seat = LandlordLocation(loc);
    if (!seat) return;
    seat->m_nDeclareScore = score;
    m_nHighestBid = std::max(m_nHighestBid, score);
    HideBidButtons();
    DrawLocationInfo(loc);
}

void CLandlordPokeTable_3::SetControlButtonStyle(short style) {
    m_nControlButtonStyle = style;
    InvalidateRect(m_hCtlWnd, nullptr, TRUE);
}

// ---- The window's messages ----

// In review mode a timer's first tick ends it; 103 is the start time-out, 102 hides the bottom cards,
// 210 the advertisement's; a seat's clock ticks by its location.
CLandlordPokeTable_3::Tick CLandlordPokeTable_3::OnTimer(UINT_PTR id) {
    if (m_bReview) {
        KillTimer(m_hCtlWnd, id);
        return Tick::kNothing;
    }
    switch (id) {
    case 103: KillTimer(m_hCtlWnd, id); return Tick::kStartTimedOut;
    case 102:
        KillTimer(m_hCtlWnd, id);
        ShowBottomArea(FALSE);
        return Tick::kNothing;
    case 210: KillTimer(m_hCtlWnd, id); return Tick::kNothing;
    default: break;
    }
    if (id < UINT_PTR(SeatCount()) && OnClockTick(UINT(id)) == 1) return Tick::kMyClockRanOut;
    return Tick::kNothing;
}

bool CLandlordPokeTable_3::PrepareDeal() {
    if (m_btnStart.m_hWnd) m_btnStart.ShowWindow(SW_HIDE);
    ResetTable();
    ShowScoreList(FALSE);
    if (!m_bPlaying) return false;
    for (auto& seat : m_vLocations) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
    return true;
}

void CLandlordPokeTable_3::DealRequested() {
    ShowBottomArea(FALSE);
    KillTimer(m_hCtlWnd, 103);
}

bool CLandlordPokeTable_3::BidFor(int id, short* score) const {
    if (!m_bPlaying) return false;
    long k = id == ids::kBid1 ? 1 : id == ids::kBid2 ? 2 : id == ids::kBid3 ? 3 : 0;
    *score = short(k * m_nBetUnit);
    return true;
}

// Each label area is the icon button's rectangle widened by 30 pixels to the right.
int CLandlordPokeTable_3::LabelAt(POINT p) const {
    if (m_nControlButtonStyle != 1) return 0;
    auto label = [](const RECT& r) { return RECT{r.left, r.top, r.right + 30, r.bottom}; };
    const RECT setup = label(m_rcSetup), exit = label(m_rcExit);
    if (PtInRect(&setup, p)) return ids::kSetup;
    if (PtInRect(&exit, p)) return ids::kExit;
    return 0;
}

// ---- CLandlordPokeTable_4 ----

// The bidding turn, and in every case (also for -1) eight face-down placeholders in area 430.
void CLandlordPokeTable_4::ShowDeclareTurn(short loc) {
    StartDeclare(loc);
    m_pCoveredCards->RemoveAllCards();
    for (int i = 0; i < 8; ++i) m_pCoveredCards->AddCard(2, 0);
    ShowCoveredBottom(TRUE);
}

// Only the local landlord gets the cards; the face-down area goes in every case.
void CLandlordPokeTable_4::SetLastCards(short loc, short num, const card* cards) {
    m_pBottomCards->RemoveAllCards();
    if (loc == 0) {
        FillCardArea(*m_pBottomCards, num, cards);
        ShowBottomArea(TRUE);
        AddCardsToMyHandWithSort(num, cards);
        if (CLandlordTableLocation* me = LandlordLocation(0))
            me->m_nCardsLeft = short(me->m_nCardsLeft + num);
        SetTimer(m_hCtlWnd, 102, 8000, nullptr);
    }
    m_pCoveredCards->RemoveAllCards();
    ShowCoveredBottom(FALSE);
}

void CLandlordPokeTable_4::SetLastCardsInLast(short num, const card* cards) {
    FillCardArea(*m_pBottomCards, num, cards);
    ShowBottomArea(TRUE);
    ClearPlayedArea(2);
}
