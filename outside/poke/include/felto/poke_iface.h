// The card-picture control "Felto.Poke" as its clients see it: ids, the dual interface with every method in
// its position (the vtable follows the positions; a method's dispatch id is its position), and the events.
// Clients create it by ProgID in an "AtlAxWin" host window and never link its library.
//
// A card passes as its value then its colour (the `card` record's m_nValue and m_nColor, 16 bits each).
// Fan positions count from 0 at the first card drawn (leftmost, or topmost in a vertical fan). The face
// sheet is 13 columns by 5 rows of equal cells: row = colour 0 to 3, column 0 the ace and column v - 1 the
// value v (2 to 13); row 4 holds the small joker in column 0 and the big joker in column 1. The card size is
// a cell of the sheet (the back is stretched to it); a sheet smaller than 13 x 5 pixels leaves the size to
// the back, and each card draws only what of its cell the sheet holds.
//
// Gestures: a click on a card (the one drawn on top at the pointer, so a covered card is picked by its
// visible strip) selects or unselects it and raises PokeNotify with its position; a double click or a right
// click raises PokeRequestSend. A fan whose raise is 0 only shows cards and takes no clicks.
#pragma once

#include <platform/comiface.h>

inline constexpr GUID LIBID_FELTOLib = plat::MakeGuid("{FADFD1BB-6486-49FA-9081-FED28F439693}");
inline constexpr CLSID CLSID_CardPictureControl = plat::MakeGuid("{3F1C7A52-8E0B-4D6A-9C25-7B4E1D0A6F93}");
inline constexpr char kPokeProgId[] = "Felto.Poke";

// Value of InitCards' `faces` argument that shows every card by its back.
inline constexpr SHORT kPokeShowBacks = 10;

// InitCards: type is kept and has no effect; raise is how far a selected card stands out (0: the fan takes no
// clicks); faces 0 shows the faces, kPokeShowBacks the backs; reserved is 0. Bitmaps stay the caller's.
// AddCard puts the card in hand order, AddCardUnsorted at the end; RemoveCard removes the first equal card.
// GetCardAt outside the fan does nothing (value and color untouched).
// GetSelectedCards: a one-dimensional SAFEARRAY of VT_I2 fan positions (lower bound 0), VT_EMPTY when none
// is selected; the caller destroys it (VariantClear).
// AttachWindow: the window the control draws in; a control its host has not given a window makes its own.
// SetMaxSize: 0 is no limit; a fan longer than its limit is squeezed (its spacing shrinks, down to 2).
// GetSize: the fan's size; an empty fan is 0 long and one card (plus the raise) across.
// SetTrump: trump is a value ranked under the jokers and above every other (0: none); sortwithcolor keeps the
// suits together, the trump colour's first (SetTrumpColor, -1: none).
// SetSeparate(1): a gap between groups (jokers, the trump value, each colour).
// EchoNotify acknowledges a PokeNotify. SetBkBitmap: a pattern tiled under the fan in place of the colour
// (0: back to the colour), the caller's. SortCards sorts in hand order; raise (0 or more) becomes the raise.
// SetCards, SetCardsUnsorted: values and colors are the addresses of count 16-bit numbers each; the
// selection is cleared.
#define ICARDPICTURECONTROL_METHODS(X)                                                                       \
    X(Method, 1, Spare1, ())                                                                                 \
    X(Method, 2, Spare2, ())                                                                                 \
    X(Method, 3, InitCards,                                                                                  \
      (SHORT type, SHORT xspace, SHORT yspace, SHORT raise, SHORT faces, SHORT reserved, COLORREF bk,        \
       HBITMAP back, HBITMAP face))                                                                          \
    X(Method, 4, AddCard, (SHORT value, SHORT color))                                                        \
    X(Method, 5, Spare5, ())                                                                                 \
    X(Method, 6, RemoveCard, (SHORT value, SHORT color))                                                     \
    X(Method, 7, GetCardAt, (SHORT index, SHORT * value, SHORT * color))                                     \
    X(Method, 8, GetCardCount, (SHORT * count))                                                              \
    X(Method, 9, Spare9, ())                                                                                 \
    X(Method, 10, Spare10, ())                                                                               \
    X(Method, 11, Spare11, ())                                                                               \
    X(Method, 12, Spare12, ())                                                                               \
    X(Method, 13, SetCardBitmaps, (HBITMAP back, HBITMAP face))                                              \
    X(Method, 14, Spare14, ())                                                                               \
    X(Method, 15, Spare15, ())                                                                               \
    X(Method, 16, GetSelectedCards, (VARIANT * positions))                                                   \
    X(Method, 17, Spare17, ())                                                                               \
    X(Method, 18, Spare18, ())                                                                               \
    X(Method, 19, RemoveAllCards, ())                                                                        \
    X(Method, 20, AttachWindow, (HWND hwnd))                                                                 \
    X(Method, 21, AddCardUnsorted, (SHORT value, SHORT color))                                               \
    X(Method, 22, SetBkColor, (COLORREF bk))                                                                 \
    X(Method, 23, SetVertical, (SHORT vertical))                                                             \
    X(Method, 24, Spare24, ())                                                                               \
    X(Method, 25, SetMaxSize, (LONG width, LONG height))                                                     \
    X(Method, 26, GetSize, (LONG * width, LONG * height))                                                    \
    X(Method, 27, SetTrump, (SHORT trump, SHORT sortwithcolor))                                              \
    X(Method, 28, SetTrumpColor, (SHORT color))                                                              \
    X(Method, 29, Refresh, ())                                                                               \
    X(Method, 30, Spare30, ())                                                                               \
    X(Method, 31, Rearrange, ())                                                                             \
    X(Method, 32, GetSelectedCount, (SHORT * count))                                                         \
    X(Method, 33, SetSeparate, (SHORT separate))                                                             \
    X(Method, 34, EchoNotify, (LONG value, LONG extra))                                                      \
    X(Method, 35, Spare35, ())                                                                               \
    X(Method, 36, SetBkBitmap, (HBITMAP bk))                                                                 \
    X(Method, 37, Spare37, ())                                                                               \
    X(Method, 38, SortCards, (SHORT raise))                                                                  \
    X(Method, 39, SetCards, (SHORT count, LONG_PTR values, LONG_PTR colors))                                 \
    X(Method, 40, SetCardsUnsorted, (SHORT count, LONG_PTR values, LONG_PTR colors))
PLAT_INTERFACE(ICardPictureControl, IDispatch, "{6CE1E9A5-17B2-4049-B97A-D1DC0762BFF1}",
               ICARDPICTURECONTROL_METHODS);
PLAT_DISPIDS(PokeDisp, ICARDPICTURECONTROL_METHODS)

// PokeNotify: a click changed the selection at that fan position. PokeRequestSend: a double click or a right
// click asks to play the selection.
#define POKE_EVENTS(X)                                                                                       \
    X(1, PokeNotify, (LONG position))                                                                        \
    X(2, PokeRequestSend, ())
PLAT_EVENTS(PokeEvents, "_IPokeEvents", "{CBC5AFDC-9838-4766-B3CC-555BDB87CCCD}", POKE_EVENTS);
PLAT_DISPIDS_OF_EVENTS(PokeEventDisp, POKE_EVENTS)
inline constexpr IID DIID__IPokeEvents = PokeEvents::iid;
