// A card area: a visible child window of the table control that hosts one card-picture control. The view
// and the seats reach the control only through CardPicture, which follows the control's own interface;
// CardAreaHost is where the host window and the control come from (the "AtlAxWin" host with "Felto.Poke").
#pragma once

#include "platform/com.h"
#include "platform/user.h"

#include <memory>

// The operations of the card-picture control that the table calls. The control's answers (HRESULTs) are
// ignored, as every caller in the table does; getters answer 0 when the control has nothing to say.
class CardPicture {
public:
    virtual ~CardPicture() = default; // releases the reference the area holds
    virtual void InitCards(short type, short xinter, short yinter, short high, short style, short reserved,
                           COLORREF bk, HBITMAP back, HBITMAP face) = 0;
    virtual void AddCard(short value, short color) = 0;
    virtual void RemoveCard(short value, short color) = 0;
    virtual void GetCardAt(short index, short* value, short* color) = 0;
    virtual short GetCardCount() = 0;
    virtual void SetCardBitmaps(HBITMAP back, HBITMAP face) = 0;
    // A one-dimensional SAFEARRAY of 16-bit fan positions, VT_EMPTY when nothing is selected; the caller
    // destroys the array.
    virtual void GetSelectedCards(VARIANT* positions) = 0;
    virtual void RemoveAllCards() = 0;
    virtual void AttachWindow(HWND host) = 0;
    virtual void AddCardUnsorted(short value, short color) = 0;
    virtual void SetBkColor(COLORREF color) = 0;
    virtual SIZE GetSize() = 0;
    // A fan longer than this (0: no limit) is narrowed to fit.
    virtual void SetMaxSize(int width, int height) = 0;
    virtual void SetTrump(short trump, short sortwithcolor) = 0;
    virtual void Refresh() = 0;
    virtual void Rearrange() = 0;
    virtual short GetSelectedCount() = 0;
    virtual void SetSeparate(short separate) = 0;
    virtual void EchoNotify(short value, short extra) = 0;
    virtual void SetBkBitmap(HBITMAP bitmap) = 0;
    virtual void SortCards(short high) = 0;
};

class CardAreaHost {
public:
    virtual ~CardAreaHost() = default;
    // A visible child window of parent with control id `id` and an empty rectangle, hosting a new
    // card-picture control; null when it cannot be made.
    virtual HWND CreateHostWindow(HWND parent, UINT id) = 0;
    // A new reference to the control hosted in `host`; null when it hosts none.
    virtual std::unique_ptr<CardPicture> QueryPicture(HWND host) = 0;
};

// The host in use; tests may install theirs (null restores the default: "AtlAxWin" windows hosting
// "Felto.Poke", created by ProgID).
void SetCardAreaHost(CardAreaHost* host);
CardAreaHost& GetCardAreaHost();
CardAreaHost& DefaultCardAreaHost();

// A control that does nothing: stands in where no control could be created, so callers never test.
std::unique_ptr<CardPicture> MakeNullCardPicture();

struct CardArea {
    HWND hwnd = nullptr;
    std::unique_ptr<CardPicture> picture; // never null
};
// Creates the area's window and control and attaches the control to the window.
CardArea CreateCardArea(HWND parent, UINT id);
// The control hosted in an existing window (never null), attached to it.
std::unique_ptr<CardPicture> AttachCardPicture(HWND host);
