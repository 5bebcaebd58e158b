// The operations the control forwards its methods and its window's messages to: each changes the view's
// own state, so the control holds none of it.
#include "poke_table.h"

#include "place.h"
#include "table_ids.h"

#include <algorithm>

namespace ids = table_ids;

// A repeated number returns before the turn flag is touched; a new one also ends my turn, so
// MayRequestSend refuses until the flag is set again.
void CPokeTable::SetTrickNumber(short trickno) {
    if (trickno == m_nTrickNo) return;
    m_nTrickNo = trickno;
    m_bMyTurn = FALSE;
}

// The advertisement's text is not shown; its timer only ends itself.
void CPokeTable::StartAdvertTimer() {
    SetTimer(m_hCtlWnd, 210, 5000, nullptr);
}

void CPokeTable::SetHandSeparate(bool separate) {
    m_pHand->SetSeparate(separate);
}

// The flags are cleared first because RDW_UPDATENOW repaints before the call returns.
void CPokeTable::HideReadySigns() {
    for (auto& seat : m_vLocations) seat->m_bReady = FALSE;
    RedrawWindow(m_hCtlWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// A null array adds nothing, yet the hand is still laid out, once after the loop and not per card.
void CPokeTable::AddCardsToMyHandUnsorted(short count, const card* cards) {
    for (short i = 0; cards && i < count; ++i)
        m_pHand->AddCardUnsorted(short(cards[i].m_nValue), short(cards[i].m_nColor));
    PlaceMyHand();
}

void CPokeTable::DeleteAllFromMyHand() {
    m_pHand->RemoveAllCards();
    PlaceMyHand();
}

void CPokeTable::ClearPlayedArea(short loc) {
    if (CLocation* seat = Location(loc)) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
}

void CPokeTable::StartDeal() {
    for (auto& seat : m_vLocations) seat->m_bReady = FALSE;
    ShowStartButton(TRUE);
    InvalidateRect(m_hCtlWnd, nullptr, TRUE);
}

// The seat keeps the handle and the pointer as given, so both must stay valid while it shows them.
void CPokeTable::SetPersonLocation(short loc, HICON avatar, PersonRecord* person) {
    CLocation* seat = Location(loc);
    if (!seat) return;
    seat->m_hAvatar = avatar;
    seat->m_pPerson = person;
    UpdateLocation(loc);
}

void CPokeTable::SetButtonColour(COLORREF colour) {
    for (CGameButton* b :
         {&m_btnSend, &m_btnPass, &m_btnStart, &m_btnPrevTrick, &m_btnNextTrick, &m_btnSave, &m_btnAutoPlay})
        b->SetColors(colour, 0);
}

void CPokeTable::StartOneHand() {
    NewHand();
    InvalidateRect(m_hCtlWnd, nullptr, TRUE);
}

// The view keeps the bitmap (the caller's) and paints with a pattern brush of it from the next rebuild.
void CPokeTable::SetBkBitmap(HBITMAP bitmap) {
    if (!bitmap) return;
    m_hBkBitmap = bitmap;
    m_bBkBitmap = TRUE;
    // The old brush is deleted before its handle is overwritten, or each new bitmap would leak
    // one.
    if (m_hBkBrush) DeleteObject(m_hBkBrush);
    m_hBkBrush = CreatePatternBrush(m_hBkBitmap);
    m_bBkChanged = TRUE;
    m_pHand->SetBkBitmap(m_hBkBitmap);
}

void CPokeTable::AfterSendCard() {
    KillTimer(m_hCtlWnd, 0);
    m_bMyTurn = FALSE;
}

// Switching on disables both play buttons; switching off clears the flag and leaves enabling them
// to other calls.
void CPokeTable::SetAutoSend(bool on) {
    if (on) {
        m_btnSend.EnableWindow(FALSE);
        m_btnPass.EnableWindow(FALSE);
    }
    m_bAutoPlay = on;
}

// Bitmap 0's size is recorded once the first entry was read, whether or not it was replaced.
void CPokeTable::SetSignBitmaps(short num, const HBITMAP* bitmaps) {
    if (!bitmaps || num <= 0) return;
    // Entries past the fifth are ignored and a null keeps the bitmap already there: with num 7 and
    // a null at index 2, slots 0, 1, 3 and 4 change.
    for (short i = 0; i < std::min<short>(num, 5); ++i)
        if (bitmaps[i]) m_hSignBitmaps[i] = bitmaps[i];
    BITMAP bm{};
    if (m_hSignBitmaps[0] && GetObject(m_hSignBitmaps[0], sizeof bm, &bm)) {
        m_nSignWidth = short(bm.bmWidth);
        m_nSignHeight = short(bm.bmHeight);
    }
}

void CPokeTable::SetListBitmaps(HBITMAP left, HBITMAP mid, HBITMAP right) {
    m_scoreList.SetHeaderBitmaps(left, mid, right);
}

// ---- The window's messages ----

void CPokeTable::Resize(const RECT& client) {
    PrepareBackground(&client);
    Relayout();
}

void CPokeTable::DrawButton(DRAWITEMSTRUCT* dis) {
    if (SeatCount() <= 0 || !dis) return;
    // FromHandlePermanent makes no temporary wrapper, so an unknown handle gives null, the cast of
    // null stays null and nothing is drawn.
    if (auto* button = dynamic_cast<CButton*>(CWnd::FromHandlePermanent(dis->hwndItem)))
        button->DrawItem(dis);
}

// Null means no play is allowed now. Otherwise the time-out mark is cleared, which gives the next
// countdown its full length again.
card* CPokeTable::TakePlay(short* num) {
    if (!m_bPlaying || m_bAutoPlay) return nullptr;
    m_bTimedOut = FALSE;
    return GetSelectedCardArray(num);
}

// Despite its name this also changes state: a permitted pass clears the time-out mark just as
// TakePlay does.
bool CPokeTable::MayPass() {
    if (!m_bPlaying || m_bAutoPlay) return false;
    m_bTimedOut = FALSE;
    return true;
}

void CPokeTable::ToggleAutoPlay() {
    if (!m_bPlaying) return;
    SetAutoSend(m_btnAutoPlay.GetToggleState());
}

bool CPokeTable::MayRequestSend() {
    // The window handle is tested before IsWindowEnabled, which needs a created button.
    return m_bPlaying && m_btnSend.m_hWnd && m_btnSend.IsWindowEnabled() && !m_bPlayLightOff && m_bMyTurn;
}

void CPokeTable::EchoHandNotify(long value) {
    m_pHand->EchoNotify(short(value), -1);
}
