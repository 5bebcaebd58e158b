// The card-picture control of one card element, as the element drives it, and the host window it lives in.
#pragma once

#include <platform/windows.h>

#include <memory>

namespace showboard {

class CardPicture {
public:
    virtual ~CardPicture() = default;
    virtual void AttachWindow(HWND host) = 0;
    virtual void InitCards(short type, short xinter, short yinter, short raise, short value, short zero,
                           COLORREF bk, HBITMAP back, HBITMAP face) = 0;
    virtual void SetVertical(short vertical) = 0;
    virtual void SetBkBitmap(HBITMAP bitmap) = 0;
    virtual void SetBkColor(COLORREF bk) = 0;
    virtual void SetTrump(short trump, short with_color) = 0;
    virtual void SetTrumpColor(short color) = 0;
    virtual void SetSeparate(short separate) = 0;
    // count cards as values and colours; sorted by the control or kept in the given order.
    virtual void SetCards(short count, short* values, short* colors, bool sorted) = 0;
    virtual void RemoveCard(short value, short color) = 0;
    virtual void RemoveAllCards() = 0;
    virtual void SetMaxSize(short width, short height) = 0;
    virtual SIZE GetSize() = 0;
    virtual void Refresh() = 0;
    // The fan drawn into dc within bounds, as the control's own paint draws it.
    virtual void Draw(HDC dc, const RECT& bounds) = 0;
};

struct CardHost {
    HWND window = nullptr;
    std::unique_ptr<CardPicture> control;
};

// A visible "AtlAxWin" child of board with control id `id` holding a "Felto.Poke"; both empty when the
// host or the control cannot be made.
CardHost CreateCardHost(HWND board, int id);

} // namespace showboard
