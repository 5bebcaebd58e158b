// The seats of the card table: each owns the windows that show its cards, knows where its avatar, clock,
// ready sign, name lines and signs lie for its place at the table, draws its information and runs its
// clock timer. The landlord view creates one CLandlordTableLocation (landlord_location.h) per location.
#pragma once

#include "card_area.h"
#include "platform/gdi.h"
#include "records/person.h"
#include "table/card.h"

#include <memory>
#include <vector>

class CPokeTable;

class CLocation {
public:
    CLocation(HWND parent, short seats, short loc, CPokeTable* view);
    virtual ~CLocation();
    CLocation(const CLocation&) = delete;
    CLocation& operator=(const CLocation&) = delete;

    virtual void ShowPlayedArea(BOOL show);
    virtual void ShowTrickHistory(short trick);
    virtual void SetReady(BOOL ready);
    virtual void StartClock();
    virtual void StopClock(BOOL show);
    virtual void SetCardBitmaps(HBITMAP face, HBITMAP back);
    virtual void DrawInfo(HDC dc) {}
    virtual void Redraw();
    virtual void LayoutInfo() {}
    virtual void LayoutPlayedArea() {}

    CPokeTable* m_pView;
    HWND m_hParentWnd;
    HWND m_hPlayedWnd = nullptr;
    short m_nSeatCount;
    short m_nLocation;
    RECT m_rcAvatar{};
    RECT m_rcClock{};
    RECT m_rcPlayed{};
    RECT m_rcName{};
    RECT m_rcReady{};
    HICON m_hAvatar = nullptr;
    std::unique_ptr<CardPicture> m_pPlayedCards;
    short m_nClockCount = 0;
    BOOL m_bClockShown = FALSE; // from StartClock to StopClock: the table draws the counter
    std::vector<std::vector<card>> m_vTrickHistory;
    BOOL m_bReady = FALSE;
    PersonRecord* m_pPerson = nullptr;
};

class CHoldOneTableLocation : public CLocation {
public:
    CHoldOneTableLocation(HWND parent, short seats, short loc, CPokeTable* view);
    ~CHoldOneTableLocation() override;

    void ShowHandArea1(BOOL show);
    void ShowHandArea2(BOOL show);
    void LayoutHandArea1();
    void LayoutHandArea2();
    void CentreHandArea2();

    short m_nCardsLeft = 13;
    HWND m_hHandWnd1 = nullptr;
    std::unique_ptr<CardPicture> m_pHandCards1; // null for location 0
    RECT m_rcHand1{};
    HWND m_hHandWnd2 = nullptr;
    std::unique_ptr<CardPicture> m_pHandCards2; // null for location 0
    RECT m_rcHand2{};
};
