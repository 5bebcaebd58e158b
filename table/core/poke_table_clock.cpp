// The view's side of the clocks and turn flags: stopping clocks, drawing a seat's clock, the countdown
// settings, the start of a hand and the buttons that say whether the local player may act.
#include "poke_table.h"

#include "table_ids.h"

#include <algorithm>

namespace {

// The clock shows one minute digit: counters beyond 9:59 are drawn as 9:59.
constexpr int kLargestClock = 599;

} // namespace

// Location() turns away a negative or too large loc. The seat number doubles as the timer id on
// the control's window, so a seat that keeps its number can have its clock stopped without any
// further lookup. Stopping seat 0 also ends the local turn.
void CPokeTable::StopClock(short loc) {
    CLocation* seat = Location(loc);
    if (!seat || loc >= m_nSeatCount) return;
    if (loc == 0) m_bMyTurn = FALSE;
    KillTimer(m_hCtlWnd, UINT_PTR(loc));
    // Only a visible clock needs its area painted again; the paint comes later, when the flag
    // below is already off, so the digits are gone from it.
    if (seat->m_bClockShown) RepaintArea(seat->m_rcClock);
    seat->m_bClockShown = FALSE;
}

void CPokeTable::StopAllClocks() {
    m_bMyTurn = FALSE;
    for (auto& seat : m_vLocations) {
        KillTimer(m_hCtlWnd, UINT_PTR(seat->m_nLocation));
        if (!seat->m_bClockShown) continue;
        seat->m_bClockShown = FALSE;
        RepaintArea(seat->m_rcClock);
    }
}

// Changes the settings and the current countdown only; a timer already running keeps its period.
void CPokeTable::SetTimerOut(long period, long count) {
    m_nClockPeriod = period;
    m_nCountdownLength = count;
    m_nCurrentCountdown = short(count);
}

void CPokeTable::NewHand() {
    m_nTrickNo = 0;
    for (auto& seat : m_vLocations) {
        seat->m_vTrickHistory.clear();
        seat->m_bReady = FALSE;
    }
    m_bTimedOut = FALSE;
    m_nCurrentCountdown = short(m_nCountdownLength);
}

// While watching, a request to show the button takes the hiding path too, and the play buttons are
// then laid out by the derived view.
void CPokeTable::ShowStartButton(BOOL show) {
    if (show && m_bPlaying) {
        if (m_btnStart.m_hWnd) {
            const RECT& r = m_rcStart;
            SetWindowPos(m_btnStart.m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            m_btnStart.ShowWindow(SW_SHOW);
        }
        if (m_btnSend.m_hWnd) m_btnSend.EnableWindow(FALSE);
        if (m_btnPass.m_hWnd) m_btnPass.EnableWindow(FALSE);
        // Setting the timer again under the same id replaces the running one, so each call
        // restarts the full wait.
        SetTimer(m_hCtlWnd, 103, UINT(m_nStartTimeout), nullptr);
        return;
    }
    if (m_btnStart.m_hWnd) m_btnStart.ShowWindow(SW_HIDE);
    ShowPlayButtons();
}

// Only the value 1 lights the button. While watching, the turn flags and the button stay as they
// were.
void CPokeTable::LightSend(short on) {
    if (!m_bPlaying) return;
    const bool lit = on == 1;
    m_bMyTurn = lit;
    if (m_btnSend.m_hWnd) m_btnSend.EnableWindow(lit);
    m_bPlayLightOff = !lit;
}

void CPokeTable::LightGuoPai(short on) {
    if (!m_bPlaying) return;
    if (m_btnPass.m_hWnd) m_btnPass.EnableWindow(on == 1);
}

void CPokeTable::DrawClock(short loc) {
    CLocation* seat = Location(loc);
    if (!seat || loc >= m_nSeatCount) return;
    // A negative counter means the clock has run out: the flag goes off and the area is
    // invalidated, so the background covers the old digits. Otherwise the digits are drawn at
    // once, without waiting for a paint.
    if (seat->m_nClockCount < 0) {
        seat->m_bClockShown = FALSE;
        RepaintArea(seat->m_rcClock);
        return;
    }
    HDC dc = GetDC(m_hCtlWnd);
    if (!dc) return;
    DrawClockOn(dc, *seat);
    ReleaseDC(m_hCtlWnd, dc);
}

void CPokeTable::DrawClockOn(HDC dc, const CLocation& seat) {
    if (!seat.m_bClockShown || seat.m_nClockCount < 0) return;
    const RECT& r = seat.m_rcClock;
    // Four digits' icons side by side: minutes, colon, tens and units of seconds.
    constexpr int kDigitW = 13, kDigitH = 24;
    const RECT drawn{r.left, r.top, r.left + kDigitW * 4, r.top + kDigitH};
    if (!RectVisible(dc, &drawn)) return;
    // The cap keeps the minute within the digit icons: 600 would give minute 10, which is the
    // colon's index. A counter of 75 gives m = 1 and s = 15, drawn as 1, colon, 1, 5.
    const int shown = std::min<int>(seat.m_nClockCount, kLargestClock);
    const int m = shown / 60, s = shown % 60;
    HICON icons[4] = {m_hClockIcons[m], m_hClockIcons[10], m_hClockIcons[s / 10], m_hClockIcons[s % 10]};
    for (int i = 0; i < 4; ++i)
        if (icons[i])
            DrawIconEx(dc, r.left + kDigitW * i, r.top, icons[i], kDigitW, kDigitH, 0, nullptr, DI_NORMAL);
}
