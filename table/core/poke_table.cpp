/*
 * Paints the card table and keeps its hand, seats, clocks and score list in step. A paint goes
 * through DrawTable: the brush is made if needed, the background is rendered into a cached bitmap
 * and copied around the child windows, then the seats are drawn, the layout is run and the clocks
 * come last. The cached bitmap stays selected in a long-lived memory DC, so that DC must be
 * released before the bitmap is deleted or refilled. Most other methods change cards or state and
 * then show, place or repaint the parts concerned.
 */
#include "poke_table.h"

#include "layout.h"
#include "place.h"
#include "table_art.h"
#include "table_ids.h"

#include "platform/sound.h"

#include <algorithm>
#include <cstring>

namespace {} // namespace

// The hand gets a picture at once because the methods below call through m_pHand without a null
// test.
CPokeTable::CPokeTable(HWND hand_wnd, HWND ctl_wnd)
    : m_pHand(MakeNullCardPicture()), m_nScreenWidth(GetSystemMetrics(SM_CXSCREEN)) {
    m_hCtlWnd = ctl_wnd;
    m_hHandWnd = hand_wnd;
    SIZE cache = table_layout::CacheSize(m_nScreenWidth);
    m_nCacheWidth = short(cache.cx);
    m_nCacheHeight = short(cache.cy);
    HINSTANCE module = GetTableModule();
    m_bmpFaceNormal.Attach(GetTableArt().LoadBitmap(module, table_ids::kFaceNormal));
    m_bmpFaceDisabled.Attach(GetTableArt().LoadBitmap(module, table_ids::kFaceDisabled));
    m_font.CreateFont(12, 6, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
}

CPokeTable::~CPokeTable() {
    // Must come first: GDI does not delete a bitmap that is still selected into a DC.
    ReleaseCacheDC();
    if (m_hBkCache) DeleteObject(m_hBkCache);
    m_vLocations.clear();
    ReleaseIcons();
    m_pHand.reset();
    if (m_hBkBrush) DeleteObject(m_hBkBrush);
    if (m_hToolTip) DestroyWindow(m_hToolTip);
}

SIZE CPokeTable::ClientSize() const {
    RECT rc{};
    ::GetClientRect(m_hCtlWnd, &rc);
    return SIZE{rc.right, rc.bottom};
}

// -1 repaints the whole table, a seat's number only that seat's information; anything else is
// ignored.
void CPokeTable::UpdateLocation(short loc) {
    if (loc < -1 || loc >= m_nSeatCount) return;
    if (loc >= 0) {
        if (CLocation* seat = Location(loc)) DrawInfoOnWindow(*seat, nullptr);
        return;
    }
    HDC dc = GetDC(m_hCtlWnd);
    if (!dc) return;
    DrawTable(dc);
    ReleaseDC(m_hCtlWnd, dc);
}

void CPokeTable::UpdateLocationWithin(short loc, const RECT& within) {
    CLocation* seat = Location(loc);
    if (seat && loc >= 0 && loc < m_nSeatCount) DrawInfoOnWindow(*seat, &within);
}

void CPokeTable::DrawInfoOnWindow(CLocation& seat, const RECT* within) {
    HDC dc = GetDC(m_hCtlWnd);
    if (!dc) return;
    // The seat still draws all its information, but only what falls inside this rectangle reaches
    // the window.
    if (within) IntersectClipRect(dc, within->left, within->top, within->right, within->bottom);
    seat.DrawInfo(dc);
    ReleaseDC(m_hCtlWnd, dc);
}

// The rectangle comes first because computing it may narrow the fan; the picture is then refreshed
// and the window moved to the matching size.
void CPokeTable::PlaceMyHand() {
    CalcMyHandRect();
    m_pHand->Refresh();
    MoveKeepingZ(m_hHandWnd, m_rcMyHand);
}

void CPokeTable::CalcMyHandRect() {
    SIZE client = ClientSize();
    // A hand wider than the table is narrowed until it fits (the skin's spacing otherwise): every card stays
    // in view and in reach.
    if (client.cx != m_nHandLimit) {
        // The last width passed on is remembered, so the limit is set again only when the table's
        // width changes. It has to be set before GetSize below, whose answer depends on it.
        m_nHandLimit = client.cx;
        m_pHand->SetMaxSize(client.cx, 0);
    }
    m_rcMyHand = table_layout::MyHandRect(client.cx, client.cy, m_nRaise, m_pHand->GetSize());
}

// Makes the brush once and gives the hand the same background, so that both match. While a brush
// exists, a changed colour or bitmap has no effect here; the old brush must be deleted and the
// field cleared first.
void CPokeTable::EnsureBrush() {
    if (m_hBkBrush) return;
    if (m_bBkBitmap && m_hBkBitmap) {
        m_hBkBrush = CreatePatternBrush(m_hBkBitmap);
        m_pHand->SetBkBitmap(m_hBkBitmap);
    } else {
        m_hBkBrush = CreateSolidBrush(m_crBk);
        m_pHand->SetBkColor(m_crBk);
    }
}

void CPokeTable::DrawTable(HDC dc) {
    // RenderBackground does nothing without a brush, so this has to run before it.
    EnsureBrush();
    RECT client{};
    ::GetClientRect(m_hCtlWnd, &client);
    RenderBackground(dc, &client);
    // Only what the card areas and buttons leave uncovered: they paint all of themselves. (The score list
    // leaves its edge columns to the table.)
    const int saved = SaveDC(dc);
    // The box around the region being painted; children that do not touch it need no exclusion.
    RECT drawn{}, under{};
    GetClipBox(dc, &drawn);
    // A child is visible when its own style says so and the window is (a hidden window has none).
    HWND first = ::IsWindowVisible(m_hCtlWnd) ? ::GetWindow(m_hCtlWnd, GW_CHILD) : nullptr;
    for (HWND child = first; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        if (child == m_scoreList.m_hWnd || !(::GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE) ||
            !PlacedRect(child, &r))
            continue;
        // The clip is often two small places far apart: a child inside its box mostly meets neither.
        if (IntersectRect(&under, &r, &drawn) && RectVisible(dc, &r))
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
    if (HDC cache = m_hBkCache ? CacheDC(dc) : nullptr)
        BitBlt(dc, 0, 0, client.right, client.bottom, cache, 0, 0, SRCCOPY);
    m_hPaintingDC = dc;
    DrawLocations(dc);
    // Clocks follow the seats so that the counter lies over whatever the seat drew in the same
    // place. They are drawn even while DrawLocations holds back because cards are being added.
    for (auto& seat : m_vLocations) DrawClockOn(dc, *seat);
    m_hPaintingDC = nullptr;
    // Lifts the exclusions made above, so the caller gets its DC back with the clip it had.
    RestoreDC(dc, saved);
}

// Fills the cache ahead of a paint. It does not create the brush, so without one it has no effect.
void CPokeTable::PrepareBackground(const RECT* client) {
    HDC dc = GetDC(m_hCtlWnd);
    if (!dc) return;
    RenderBackground(dc, client);
    ReleaseDC(m_hCtlWnd, dc);
}

void CPokeTable::RenderBackground(HDC dc, const RECT* client) {
    if (!m_hBkBrush || !client) return;
    const int w = client->right - client->left, h = client->bottom - client->top;
    if (!m_hBkCache) {
        // The cache is at least as large as the client area, so the first copy never reads past it.
        m_szBkCache = SIZE{std::max<LONG>(m_nCacheWidth, w), std::max<LONG>(m_nCacheHeight, h)};
    } else {
        // A client area that fits is served from the existing cache. With a cache of 720 x 650, a
        // client of 700 x 600 returns here, while 800 x 600 rebuilds it at exactly 800 x 600.
        if (w <= m_szBkCache.cx && h <= m_szBkCache.cy && !m_bBkChanged) return;
        m_szBkCache = SIZE{w, h};
        // The old bitmap is still selected in the cache DC and could not be deleted otherwise. The
        // DC is made again at the next copy.
        ReleaseCacheDC();
        DeleteObject(m_hBkCache);
    }
    m_nCacheWidth = short(m_szBkCache.cx);
    m_nCacheHeight = short(m_szBkCache.cy);
    // Made from the caller's DC, not from a fresh memory DC, whose default bitmap would make the
    // cache monochrome.
    m_hBkCache = CreateCompatibleBitmap(dc, m_szBkCache.cx, m_szBkCache.cy);
    FillCache(dc, client);
}

// Created on first use and kept between paints with the cache bitmap selected. The bitmap it
// replaced is remembered, since ReleaseCacheDC must put it back. The result is null if no DC could
// be made.
HDC CPokeTable::CacheDC(HDC like) {
    if (!m_hCacheDC && (m_hCacheDC = CreateCompatibleDC(like)))
        m_hCacheDCBitmap = SelectObject(m_hCacheDC, m_hBkCache);
    return m_hCacheDC;
}

void CPokeTable::ReleaseCacheDC() {
    if (!m_hCacheDC) return;
    SelectObject(m_hCacheDC, m_hCacheDCBitmap);
    DeleteDC(m_hCacheDC);
    m_hCacheDC = nullptr;
}

void CPokeTable::FillCache(HDC dc, const RECT* client) {
    // Uses a DC of its own. A bitmap can be selected into only one DC at a time, so the cache DC
    // must not hold it now; RenderBackground has released it before a refill.
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, m_hBkCache);
    // The whole cache, not only the client rectangle: a later, larger client area inside the cache then
    // never shows pixels that were not painted.
    RECT all{0, 0, m_szBkCache.cx, m_szBkCache.cy};
    FillRect(mem, &all, m_hBkBrush);
    DrawCentreBitmap(mem, client);
    SelectObject(mem, old);
    DeleteDC(mem);
    m_bBkChanged = FALSE;
}

void CPokeTable::DrawCentreBitmap(HDC dc, const RECT* area) {
    HBITMAP bmp = m_hSignBitmaps[4];
    BITMAP bm{};
    if (!bmp || !area || !GetObject(bmp, sizeof bm, &bm)) return;
    const int x = (area->right - area->left - bm.bmWidth) / 2;
    // Places the picture 20 pixels above the middle: for an area of 800 x 600 and a bitmap of 200
    // x 100, x is 300 and y is 230.
    const int y = (area->bottom - area->top - bm.bmHeight) / 2 - 20;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void CPokeTable::DrawLocations(HDC dc) {
    // While AddCardsToMyHandWithSort fills the hand, nothing is drawn or laid out; the
    // invalidation at its end brings the missing paint.
    if (m_bAddingCards) return;
    for (auto& seat : m_vLocations) seat->DrawInfo(dc);
    CalcLayout();
    PlaceButtons();
}

// Runs the layout through DrawLocations, so the seats' information is redrawn too, but neither the
// background nor the clocks.
void CPokeTable::Relayout() {
    HDC dc = GetDC(m_hCtlWnd);
    if (!dc) return;
    DrawLocations(dc);
    ReleaseDC(m_hCtlWnd, dc);
}

void CPokeTable::DrawLocationInfo(short loc) {
    CLocation* seat = Location(loc);
    if (seat && loc < m_nSeatCount) DrawInfoOnWindow(*seat, nullptr);
}

void CPokeTable::SetMyCardBitmaps(HBITMAP face, HBITMAP back) {
    m_pHand->SetCardBitmaps(back, face);
    for (auto& seat : m_vLocations) seat->SetCardBitmaps(face, back);
}

void CPokeTable::CreateButtonTips() {
    // Created without a parent or owner, so no other window takes it down; the destructor has to.
    m_hToolTip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!m_hToolTip) return;
    SetWindowPos(m_hToolTip, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    CGameButton* tipped[] = {&m_btnPrevTrick, &m_btnNextTrick, &m_btnSave, &m_btnAutoPlay,
                             &m_btnPrevStep,  &m_btnNextStep,  &m_btnPause};
    for (CGameButton* b : tipped) {
        // Holds a caption of at most 19 bytes and its terminator; a longer one is cut. The buffer
        // may go out of scope after the send because the tooltip control copies the text.
        char text[20] = {};
        if (b->m_hWnd) ::GetWindowText(b->m_hWnd, text, sizeof text);
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        // Makes uId the button's window handle instead of a number with a rectangle.
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = m_hCtlWnd;
        ti.uId = UINT_PTR(b->m_hWnd);
        ti.lpszText = text;
        SendMessage(m_hToolTip, TTM_ADDTOOL, 0, LPARAM(&ti));
        b->SetToolTipWindow(m_hToolTip);
    }
}

void CPokeTable::ShowControlButtons(BOOL show) {
    for (CGameButton* b : {&m_btnPrevTrick, &m_btnNextTrick, &m_btnSave, &m_btnAutoPlay})
        if (b->m_hWnd) b->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The step and pause buttons are hidden whichever way the others go.
    for (CGameButton* b : {&m_btnPrevStep, &m_btnNextStep, &m_btnPause})
        if (b->m_hWnd) b->ShowWindow(SW_HIDE);
}

void CPokeTable::InitPoke(short xinter, short yinter, short high, short size, COLORREF colour) {
    m_crBk = colour;
    m_nXSpacing = xinter;
    m_nYSpacing = yinter;
    m_nRaise = high;
    // The hand is given the raise, while the played cards below get 0 because they are never
    // lifted. Both use the bitmaps stored by SetCardBitmap, which therefore has to be called
    // earlier.
    m_pHand->InitCards(2, xinter, yinter, high, 0, 0, colour, m_hCardBack, m_hCardFace);
    for (auto& seat : m_vLocations)
        seat->m_pPlayedCards->InitCards(2, xinter, yinter, 0, 0, 0, colour, m_hCardBack, m_hCardFace);
}

void CPokeTable::StartOneTrick(short loc) {
    ++m_nTrickNo;
    for (auto& seat : m_vLocations) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
    // Stopping comes before starting, or the new clock would be stopped again at once.
    StopAllClocks();
    StartClock(loc);
}

void CPokeTable::SetTrump(short trump, short sortwithcolor) {
    m_pHand->SetTrump(trump, sortwithcolor);
    for (auto& seat : m_vLocations) seat->m_pPlayedCards->SetTrump(trump, sortwithcolor);
}

// Returns the selected cards in memory from CoTaskMemAlloc, which the caller must release with
// CoTaskMemFree. Null means nothing selected, an unexpected answer or no memory, with the count at
// 0; outside play the count is not written at all.
card* CPokeTable::GetSelectedCardArray(short* num) {
    if (!m_bPlaying || !num) return nullptr;
    *num = 0;
    if (m_pHand->GetSelectedCount() <= 0) return nullptr;
    VARIANT v;
    VariantInit(&v);
    m_pHand->GetSelectedCards(&v);
    if (v.vt != (VT_ARRAY | VT_I2) || !v.parray) {
        VariantClear(&v);
        return nullptr;
    }
    // With these starting values, bounds that cannot be read give a count of 0. Bounds of 0 and 4
    // give 5 cards.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    // Two decks: a selection of more than 54 cards is not believed.
    const LONG count = std::min<LONG>(upper - lower + 1, 54);
    card* cards = count > 0 ? static_cast<card*>(CoTaskMemAlloc(sizeof(card) * size_t(count))) : nullptr;
    if (cards) {
        for (LONG i = 0; i < count; ++i) {
            LONG index = lower + i;
            short position = 0, value = 0, colour = 0;
            // The array holds positions in the hand, not cards; GetCardAt turns each into a value
            // and a colour.
            SafeArrayGetElement(v.parray, &index, &position);
            m_pHand->GetCardAt(position, &value, &colour);
            cards[i].m_nColor = colour;
            cards[i].m_nValue = value;
        }
        *num = short(count);
    }
    VariantClear(&v);
    return cards;
}

// Only stores the handles, which InitPoke passes on later; SetMyCardBitmaps changes the pictures
// directly. A face that GDI does not recognise is stored as null.
void CPokeTable::SetCardBitmap(HBITMAP face, HBITMAP back) {
    BITMAP bm{};
    m_hCardFace = face && GetObject(face, sizeof bm, &bm) ? face : nullptr;
    m_hCardBack = back;
}

// Clears the played cards like StartOneTrick, but leaves the trick number as it is.
void CPokeTable::ClearAllPlayed() {
    StartClock(-1);
    for (auto& seat : m_vLocations) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
}

void CPokeTable::AddCardsToMyHandWithSort(short count, const card* cards) {
    ShowScoreList(FALSE);
    ShowControlButtons(FALSE);
    // Holds back seat drawing and layout until the hand is filled, placed and sorted. It is
    // cleared before the invalidation, so the paint that follows draws everything.
    m_bAddingCards = TRUE;
    for (short i = 0; cards && i < count; ++i)
        m_pHand->AddCard(short(cards[i].m_nValue), short(cards[i].m_nColor));
    PlaceMyHand();
    m_pHand->SortCards(m_nRaise);
    ShowControlButtons(TRUE);
    m_bAddingCards = FALSE;
    InvalidateRect(m_hCtlWnd, nullptr, TRUE);
}

void CPokeTable::SetScoreRow(short num, short index, const ScoreRowRecord* row) {
    m_scoreList.SetRow(num, index, row);
}

void CPokeTable::ShowScoreList(BOOL show) {
    if (!m_scoreList.m_hWnd) return;
    if (!show) {
        m_scoreList.ShowWindow(SW_HIDE);
        return;
    }
    // The place is worked out at each showing, since the client size may have changed while the
    // list was hidden.
    PlaceScoreList();
    m_scoreList.SetLevelValue(m_nLevelThreshold);
    m_scoreList.ShowWindow(SW_SHOW);
    MoveKeepingZ(m_scoreList.m_hWnd, m_rcScoreList);
}

void CPokeTable::ReleaseIcons() {
    auto release = [](HICON& icon) {
        if (icon) DestroyIcon(icon);
        // Clearing the handle lets ReleaseIcons run more than once without destroying an icon
        // twice.
        icon = nullptr;
    };
    for (HICON& i : m_hClockIcons) release(i);
    for (HICON& i : m_hToolbarIcons) release(i);
    for (HICON& i : m_hBidIcons) release(i);
    release(m_hReadyIcon);
    release(m_hLordIcon);
}

void CPokeTable::PlaySoundResource(HINSTANCE module, const char* name, int times) {
    if (!m_bSound) return;
    std::span<const uint8_t> wave = GetTableArt().FindWave(module, name);
    if (wave.empty()) return;
    // Each playing blocks until the sound has ended, so repeats follow one another and the calling
    // thread waits for all of them. A count of 0 or less plays nothing.
    for (int i = 0; i < times; ++i) plat::PlaySoundBytes(wave.data(), wave.size(), SND_SYNC | SND_NODEFAULT);
}
