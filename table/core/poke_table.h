// CPokeTable: the table view behind the card table control's window. It owns the seats, the local hand's
// card-picture control, the buttons of the control's dialog, the background and its cache, the font, the
// icons, the tooltips and the score list, and carries out what the control forwards. The landlord views
// derive from it (landlord_table.h).
#pragma once

#include "card_area.h"
#include "framework/game_button.h"
#include "location.h"
#include "platform/mfc/ui.h"
#include "records/person.h"
#include "table/card.h"
#include "table_list.h"

#include <memory>
#include <vector>

class CPokeTable {
public:
    CPokeTable(HWND hand_wnd, HWND ctl_wnd);
    virtual ~CPokeTable();
    CPokeTable(const CPokeTable&) = delete;
    CPokeTable& operator=(const CPokeTable&) = delete;

    // Virtual operations, in slot order.
    virtual void UpdateLocation(short loc);
    virtual void StopClock(short loc);
    virtual void StopAllClocks();
    virtual void CreateLocations(short num, short poketype) = 0;
    virtual void ShowPlayButtons() = 0;
    virtual void HidePlayButtons() = 0;
    virtual void PlaceMyHand();
    virtual void CalcMyHandRect();
    virtual void DrawTable(HDC dc);
    virtual void CalcLayout() = 0;
    virtual void DrawLocations(HDC dc);
    virtual void Relayout();
    virtual void DrawLocationInfo(short loc);
    virtual void PlaceButtons() = 0;
    virtual void SetMyCardBitmaps(HBITMAP face, HBITMAP back);
    virtual void StartClock(short loc) = 0;
    virtual void NewHand();
    virtual void AttachButtons() = 0;
    virtual void CreateButtonTips();
    virtual void ShowStartButton(BOOL show);
    virtual void PrepareBackground(const RECT* client);
    virtual void RenderBackground(HDC dc, const RECT* client);
    virtual void DrawCentreBitmap(HDC dc, const RECT* area);
    virtual void ShowControlButtons(BOOL show);
    virtual void InitPoke(short xinter, short yinter, short high, short size, COLORREF colour);
    virtual void StartOneTrick(short loc);
    virtual void SetTimerOut(long period, long count);
    virtual void SetTrump(short trump, short sortwithcolor);
    virtual void LightSend(short on);
    virtual void LightGuoPai(short on);
    virtual void ShowLeftCards(short loc, short count, const card* cards) = 0;
    virtual int OnClockTick(UINT id) = 0;
    // The selected cards of the local hand in a task-allocator array the caller frees; null with *num
    // untouched while watching, null with *num 0 when nothing is selected.
    virtual card* GetSelectedCardArray(short* num);
    virtual void ShowPlayedCards(short loc, short num, const card* cards, short issend) = 0;
    virtual void SetCardBitmap(HBITMAP face, HBITMAP back);
    virtual void ResetTable() = 0;
    virtual void ClearAllPlayed();
    virtual void LoadIcons(HINSTANCE module) = 0;
    virtual void CreateScoreList(short type, short subtype, HWND parent) = 0;
    virtual void PlaceScoreList() = 0;

    // Non-virtual operations.
    void DrawClock(short loc);
    // UpdateLocation of one seat with its drawing kept to `within` (client coordinates), for a change that
    // shows only there: the seat lays out and places its windows as ever.
    void UpdateLocationWithin(short loc, const RECT& within);
    // A seat's clock on dc: its counter, or nothing once it is stopped.
    void DrawClockOn(HDC dc, const CLocation& seat);
    // The part r of the control window (client coordinates) painted again with the next paint, merged with
    // what else changed: the background, the seats' information and the running clocks.
    void RepaintArea(const RECT& r) { ::InvalidateRect(m_hCtlWnd, &r, TRUE); }
    // The device context DrawTable paints on, while it does: what the layout draws goes there.
    HDC PaintingDC() const { return m_hPaintingDC; }
    // Adds cards to the local hand and sorts it, the score list and the toolbar hidden meanwhile and the
    // seats not redrawn for each card.
    void AddCardsToMyHandWithSort(short count, const card* cards);
    void SetScoreRow(short num, short index, const ScoreRowRecord* row);
    void ShowScoreList(BOOL show);
    void ReleaseIcons();
    // Plays a WAVE resource of module `times` times, each to its end, while the sound flag is on.
    void PlaySoundResource(HINSTANCE module, const char* name, int times);

    // What the control's methods do, one operation each, besides the operations above.
    void SetTrickNumber(short trickno);
    void StartAdvertTimer();
    void SetHandSeparate(bool separate);
    void HideReadySigns();
    void AddCardsToMyHandUnsorted(short count, const card* cards);
    void DeleteAllFromMyHand();
    void ClearPlayedArea(short loc);
    void StartDeal();
    void SetPersonLocation(short loc, HICON avatar, PersonRecord* person);
    // The face colour of 出牌, 过牌, 开始, 上一轮, 下一轮, 保存 and 自动出牌.
    void SetButtonColour(COLORREF colour);
    void SetLevelThreshold(short value) { m_nLevelThreshold = value; }
    void StartOneHand();
    void SetReviewStyle(BOOL review) { m_bReview = review; }
    void SetBkBitmap(HBITMAP bitmap);
    void SetSoundOn(bool on) { m_bSound = on; }
    void AfterSendCard();
    void SetAutoSend(bool on);
    // Up to five sign bitmaps; a null entry keeps the one before.
    void SetSignBitmaps(short num, const HBITMAP* bitmaps);
    void SetStartTimeout(long ms) { m_nStartTimeout = ms; }
    void SetListBitmaps(HBITMAP left, HBITMAP mid, HBITMAP right);

    // What the control's window asks of the view.
    void Resize(const RECT& client);
    // The button of dis draws itself, once there are seats.
    void DrawButton(DRAWITEMSTRUCT* dis);
    // 出牌: the selected cards to request (see GetSelectedCardArray), or null when playing is not allowed.
    card* TakePlay(short* num);
    // 过牌: true when the pass may be raised.
    bool MayPass();
    // 自动出牌 was clicked (its toggle state already flipped).
    void ToggleAutoPlay();
    // The hand control asked to send: whether a click on 出牌 would act now.
    bool MayRequestSend();
    void EchoHandNotify(long value);
    // 暂停: whether the click left it pressed.
    bool PausePressed() { return m_btnPause.GetToggleState(); }

    // What the seats and the control read.
    short SeatCount() const { return m_nSeatCount; }
    CLocation* Location(int loc) const {
        return loc >= 0 && size_t(loc) < m_vLocations.size() ? m_vLocations[size_t(loc)].get() : nullptr;
    }
    HBRUSH BackgroundBrush() const { return m_hBkBrush; }
    bool HasDC() const { return m_hCtlWnd != nullptr; }
    SIZE ClientSize() const;
    // The bottom line of the local played cards: the top of the play-button row.
    int MyPlayedBottom() const { return m_rcPlayRow.top; }

    // State, public: the control object reads and sets these fields of its view directly.
    short m_nSeatCount = 0;
    HBRUSH m_hBkBrush = nullptr;
    COLORREF m_crBk = RGB(0, 0, 0);
    COLORREF m_crText = RGB(0, 0, 0);
    CFont m_font;
    long m_nClockPeriod = 1000;
    long m_nCountdownLength = 30;
    HBITMAP m_hCardFace = nullptr;
    HBITMAP m_hCardBack = nullptr;
    short m_nXSpacing = 15;
    short m_nYSpacing = 15;
    short m_nRaise = 25;
    short m_nTrickNo = 0;
    short m_nCacheWidth;
    short m_nCacheHeight;
    short m_nSignWidth = 0;
    short m_nSignHeight = 0;
    short m_nLevelThreshold = 0;
    long m_nStartTimeout = 120000;
    BOOL m_bPlaying = TRUE;
    BOOL m_bReview = FALSE;
    BOOL m_bBkBitmap = FALSE;
    BOOL m_bPlayLightOff = TRUE;
    BOOL m_bAutoPlay = FALSE;
    BOOL m_bAddingCards = FALSE;
    BOOL m_bSound = TRUE;
    BOOL m_bBkChanged = FALSE;
    short m_nCurrentCountdown = 30;
    HWND m_hCtlWnd;
    HWND m_hHandWnd;
    RECT m_rcPlayRow{};
    RECT m_rcStart{};
    POINT m_ptToolbar{};
    RECT m_rcMyHand{};
    RECT m_rcScoreList{};
    std::unique_ptr<CardPicture> m_pHand;
    BOOL m_bMyTurn = FALSE;
    BOOL m_bTimedOut = FALSE;
    HBITMAP m_hBkCache = nullptr;
    SIZE m_szBkCache{0, 0};
    HBITMAP m_hBkBitmap = nullptr;
    HBITMAP m_hSignBitmaps[5] = {};
    CBitmap m_bmpFaceNormal;
    CBitmap m_bmpFaceDisabled;
    CGameButton m_btnPrevTrick;
    CGameButton m_btnNextTrick;
    CGameButton m_btnSave;
    CGameButton m_btnAutoPlay;
    CGameButton m_btnPrevStep;
    CGameButton m_btnNextStep;
    CGameButton m_btnPause;
    CGameButton m_btnSend;
    CGameButton m_btnPass;
    CGameButton m_btnStart;
    HWND m_hToolTip = nullptr;
    CTableList m_scoreList;
    std::vector<std::unique_ptr<CLocation>> m_vLocations;
    HICON m_hClockIcons[11] = {};  // digits 0 to 9, then the colon
    HICON m_hToolbarIcons[7] = {}; // 上一轮, 下一轮, 保存, 自动出牌, 上一步, 下一步, 暂停
    HICON m_hReadyIcon = nullptr;
    HICON m_hBidIcons[3] = {};
    HICON m_hLordIcon = nullptr;
    int m_nScreenWidth;
    LONG m_nHandLimit = 0; // the width the hand was last narrowed to

protected:
    // Fills the cache over its whole size with the background and the centre bitmap.
    void FillCache(HDC dc, const RECT* client);
    void EnsureBrush();

private:
    // A memory context holding the background cache, made like dc at the first copy and kept from paint to
    // paint until the cache is made anew.
    HDC CacheDC(HDC like);
    void ReleaseCacheDC();
    // The seat's DrawInfo with a context of the control window, cut to *within when given.
    void DrawInfoOnWindow(CLocation& seat, const RECT* within);

    HDC m_hPaintingDC = nullptr;
    HDC m_hCacheDC = nullptr;
    HGDIOBJ m_hCacheDCBitmap = nullptr; // what the context held before the cache
};
