// The card-picture control "Felto.Poke" as its clients see it: ids, the dual interface with every method in
// its position (the vtable follows the positions; a method's dispatch id is its position), and the events.
// Clients create it by ProgID in an "AtlAxWin" host window and never link its library.
//
// A card passes as its value then its colour (the `card` record's m_nValue and m_nColor, 16 bits each).
// Fan positions count from 0 at the first card drawn (leftmost, or topmost in a vertical fan). The face
// sheet is 13 columns by 5 rows of equal cells: row = colour 0 to 3, column 0 the ace and column v - 1 the
// value v (2 to 13); row 4 holds the small joker in column 0 and the big joker in column 1.
#pragma once

#include <platform/com.h>

inline constexpr GUID LIBID_FELTOLib = plat::MakeGuid("{FADFD1BB-6486-49FA-9081-FED28F439693}");
inline constexpr CLSID CLSID_CardPictureControl = plat::MakeGuid("{3F1C7A52-8E0B-4D6A-9C25-7B4E1D0A6F93}");
inline constexpr IID DIID__IPokeEvents = plat::MakeGuid("{CBC5AFDC-9838-4766-B3CC-555BDB87CCCD}");
inline constexpr char kPokeProgId[] = "Felto.Poke";

// Dispatch ids of the events.
namespace PokeEventDisp {
inline constexpr DISPID PokeNotify = 1; // (LONG position): a click changed the selection at that position
inline constexpr DISPID PokeRequestSend = 2; // (): a double click or a right click asks to play the selection
} // namespace PokeEventDisp

// Value of InitCards' `faces` argument that shows every card by its back.
inline constexpr SHORT kPokeShowBacks = 10;

struct ICardPictureControl : IDispatch {
    static constexpr IID iid = plat::MakeGuid("{6CE1E9A5-17B2-4049-B97A-D1DC0762BFF1}");
    using Base = IDispatch;
    virtual HRESULT STDMETHODCALLTYPE Spare1() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare2() = 0;
    // type: kept, no effect; raise: how far a selected card stands out (0: the fan takes no clicks);
    // faces: 0 the faces, kPokeShowBacks the backs; reserved: 0. The bitmaps stay the caller's.
    virtual HRESULT STDMETHODCALLTYPE InitCards(SHORT type, SHORT xspace, SHORT yspace, SHORT raise,
                                                SHORT faces, SHORT reserved, COLORREF bk, HBITMAP back,
                                                HBITMAP face) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCard(SHORT value, SHORT color) = 0; // in hand order
    virtual HRESULT STDMETHODCALLTYPE Spare5() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveCard(SHORT value, SHORT color) = 0; // the first equal card
    // Outside the fan: nothing, value and color untouched.
    virtual HRESULT STDMETHODCALLTYPE GetCardAt(SHORT index, SHORT* value, SHORT* color) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCardCount(SHORT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare12() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCardBitmaps(HBITMAP back, HBITMAP face) = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare15() = 0;
    // A one-dimensional SAFEARRAY of VT_I2 fan positions (lower bound 0), VT_EMPTY when nothing is selected;
    // the caller destroys it (VariantClear).
    virtual HRESULT STDMETHODCALLTYPE GetSelectedCards(VARIANT* positions) = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare18() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllCards() = 0;
    // The window the control draws in; a control not yet given a window by its host makes its own in it.
    virtual HRESULT STDMETHODCALLTYPE AttachWindow(HWND hwnd) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCardUnsorted(SHORT value, SHORT color) = 0; // at the end
    virtual HRESULT STDMETHODCALLTYPE SetBkColor(COLORREF bk) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetVertical(SHORT vertical) = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare24() = 0;
    // 0: no limit. A fan longer than its limit is squeezed (its spacing shrinks, down to 2 pixels).
    virtual HRESULT STDMETHODCALLTYPE SetMaxSize(LONG width, LONG height) = 0;
    // The fan's size; an empty fan is 0 long and one card (plus the raise) across.
    virtual HRESULT STDMETHODCALLTYPE GetSize(LONG* width, LONG* height) = 0;
    // trump: a value ranked under the jokers and above every other (0: none); sortwithcolor: suits kept
    // together, the trump colour's first.
    virtual HRESULT STDMETHODCALLTYPE SetTrump(SHORT trump, SHORT sortwithcolor) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTrumpColor(SHORT color) = 0; // -1: none
    virtual HRESULT STDMETHODCALLTYPE Refresh() = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare30() = 0;
    virtual HRESULT STDMETHODCALLTYPE Rearrange() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSelectedCount(SHORT* count) = 0;
    // 1: a gap between the suits (jokers, the trump value and each colour are groups of their own).
    virtual HRESULT STDMETHODCALLTYPE SetSeparate(SHORT separate) = 0;
    virtual HRESULT STDMETHODCALLTYPE EchoNotify(LONG value, LONG extra) = 0; // acknowledges PokeNotify
    virtual HRESULT STDMETHODCALLTYPE Spare35() = 0;
    // A pattern bitmap tiled under the fan in place of the colour; 0 goes back to the colour. Stays the
    // caller's.
    virtual HRESULT STDMETHODCALLTYPE SetBkBitmap(HBITMAP bk) = 0;
    virtual HRESULT STDMETHODCALLTYPE Spare37() = 0;
    // Sorts in hand order; raise (when 0 or more) becomes the fan's raise.
    virtual HRESULT STDMETHODCALLTYPE SortCards(SHORT raise) = 0;
    // values, colors: addresses of count 16-bit numbers each. The selection is cleared.
    virtual HRESULT STDMETHODCALLTYPE SetCards(SHORT count, LONG_PTR values, LONG_PTR colors) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCardsUnsorted(SHORT count, LONG_PTR values, LONG_PTR colors) = 0;
};

// Dispatch ids: the positions.
namespace PokeDisp {
inline constexpr DISPID InitCards = 3, AddCard = 4, RemoveCard = 6, GetCardAt = 7, GetCardCount = 8,
                        SetCardBitmaps = 13, GetSelectedCards = 16, RemoveAllCards = 19, AttachWindow = 20,
                        AddCardUnsorted = 21, SetBkColor = 22, SetVertical = 23, SetMaxSize = 25,
                        GetSize = 26, SetTrump = 27, SetTrumpColor = 28, Refresh = 29, Rearrange = 31,
                        GetSelectedCount = 32, SetSeparate = 33, EchoNotify = 34, SetBkBitmap = 36,
                        SortCards = 38, SetCards = 39, SetCardsUnsorted = 40;
} // namespace PokeDisp
