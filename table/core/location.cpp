/*
 * Gives each seat its card windows and runs its clock. The base class handles the played cards,
 * and the derived class adds two hand areas for the seats other than the local one. Rectangles
 * come from the layout methods and must be current before a window is moved. StartClock and
 * StopClock only set state, timer and repaint area; the counter itself is drawn when the table
 * paints.
 */
#include "location.h"

#include "layout.h"
#include "place.h"
#include "poke_table.h"
#include "table_ids.h"

// ---- CLocation ----

CLocation::CLocation(HWND parent, short seats, short loc, CPokeTable* view)
    : m_pView(view), m_hParentWnd(parent), m_nSeatCount(seats), m_nLocation(loc) {
    CardArea played = CreateCardArea(parent, UINT(table_ids::kPlayedWndBase + loc));
    m_hPlayedWnd = played.hwnd;
    m_pPlayedCards = std::move(played.picture);
}

CLocation::~CLocation() = default;

void CLocation::ShowPlayedArea(BOOL show) {
    if (show) {
        // The fan size depends on the cards now in the picture, so the rectangle is computed anew
        // before the window moves and appears.
        LayoutPlayedArea();
        MoveKeepingZ(m_hPlayedWnd, m_rcPlayed);
        if (m_hPlayedWnd) ShowWindow(m_hPlayedWnd, SW_SHOW);
    } else {
        m_rcPlayed = RECT{0, 0, 0, 0};
        if (m_hPlayedWnd) ShowWindow(m_hPlayedWnd, SW_HIDE);
    }
}

void CLocation::ShowTrickHistory(short trick) {
    // An index outside the history leaves the cards on show untouched.
    if (trick < 0 || size_t(trick) >= m_vTrickHistory.size()) return;
    m_pPlayedCards->RemoveAllCards();
    ShowPlayedArea(FALSE);
    for (const card& c : m_vTrickHistory[size_t(trick)])
        m_pPlayedCards->AddCard(short(c.m_nValue), short(c.m_nColor));
    ShowPlayedArea(TRUE);
}

void CLocation::SetReady(BOOL ready) {
    m_bReady = ready;
    Redraw();
}

void CLocation::StartClock() {
    // The local seat's count starts at the full countdown length, the others' at 0.
    m_nClockCount = m_nLocation == 0 ? short(m_pView->m_nCountdownLength) : 0;
    // Drawn by the table's next paint, with the other changes of the moment.
    m_bClockShown = TRUE;
    m_pView->RepaintArea(m_rcClock);
    // The timer id is the location number. Starting it again under the same id replaces the
    // running timer, so a seat never has two.
    SetTimer(m_hParentWnd, UINT_PTR(m_nLocation), UINT(m_pView->m_nClockPeriod), nullptr);
    ShowPlayedArea(FALSE);
}

void CLocation::StopClock(BOOL show) {
    KillTimer(m_hParentWnd, UINT_PTR(m_nLocation));
    // What lay under the counter (the background, a sign) comes back with the next paint.
    if (m_bClockShown) m_pView->RepaintArea(m_rcClock);
    m_bClockShown = FALSE;
    ShowPlayedArea(show);
}

void CLocation::SetCardBitmaps(HBITMAP face, HBITMAP back) {
    // The picture takes the back first, the reverse of this method's order.
    m_pPlayedCards->SetCardBitmaps(back, face);
}

void CLocation::Redraw() {
    // Paints at once, outside the paint cycle, and erases nothing first.
    HDC dc = GetDC(m_hParentWnd);
    if (!dc) return;
    DrawInfo(dc);
    ReleaseDC(m_hParentWnd, dc);
}

// ---- CHoldOneTableLocation ----

CHoldOneTableLocation::CHoldOneTableLocation(HWND parent, short seats, short loc, CPokeTable* view)
    : CLocation(parent, seats, loc, view) {
    // Location 0 gets no hand areas; its pointers stay null, which is why the methods below test
    // them.
    if (loc < 1) return;
    // Ids lie ten apart per seat, the second area one above the first: location 1 uses base + 10
    // and + 11, location 2 uses base + 20 and + 21.
    CardArea first = CreateCardArea(parent, UINT(loc * 10 + table_ids::kHandWndBase));
    m_hHandWnd1 = first.hwnd;
    m_pHandCards1 = std::move(first.picture);
    CardArea second = CreateCardArea(parent, UINT(loc * 10 + table_ids::kHandWndBase + 1));
    m_hHandWnd2 = second.hwnd;
    m_pHandCards2 = std::move(second.picture);
}

CHoldOneTableLocation::~CHoldOneTableLocation() = default;

void CHoldOneTableLocation::ShowHandArea1(BOOL show) {
    if (m_hHandWnd1) ShowWindow(m_hHandWnd1, show ? SW_SHOW : SW_HIDE);
}

void CHoldOneTableLocation::ShowHandArea2(BOOL show) {
    if (m_hHandWnd2) ShowWindow(m_hHandWnd2, show ? SW_SHOW : SW_HIDE);
}

void CHoldOneTableLocation::LayoutHandArea1() {
    SIZE s = m_pHandCards1 ? m_pHandCards1->GetSize() : SIZE{0, 0};
    // The current rectangle goes in as well because HandRect hands it back unchanged with four
    // seats. The avatar must have been laid out before.
    m_rcHand1 = table_layout::HandRect(m_pView->SeatCount(), m_nLocation, s, m_rcAvatar, m_rcHand1);
}

void CHoldOneTableLocation::LayoutHandArea2() {
    SIZE s = m_pHandCards2 ? m_pHandCards2->GetSize() : SIZE{0, 0};
    m_rcHand2 = table_layout::HandRect(m_pView->SeatCount(), m_nLocation, s, m_rcAvatar, m_rcHand2);
}

// Writes the same rectangle as LayoutHandArea2, so the call made last decides where the area lies.
void CHoldOneTableLocation::CentreHandArea2() {
    SIZE client = m_pView->ClientSize();
    SIZE s = m_pHandCards2 ? m_pHandCards2->GetSize() : SIZE{0, 0};
    m_rcHand2 = table_layout::CentredHandRect(m_nLocation, client.cx, client.cy, s);
}
