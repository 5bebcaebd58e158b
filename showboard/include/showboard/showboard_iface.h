// The score board control as its clients see it: class, library and interface ids, the dual interface in
// vtable order with its dispatch ids, and the event ids. Clients create the board by class id and never
// link its library.
#pragma once

#include <platform/comiface.h>
#include <platform/olectl.h>
#include <rules/card.h>

// Two macro tables hold the whole contract, one row per member with its kind, dispatch id, name
// and parameter list. The method table is expanded into the interface and again into its dispatch
// ids, and the event table goes the same two ways, so a number or a signature is written in one
// place. A client creates the board by class id, asks it for IShowBoard and addresses what it adds
// by ids that it chooses itself. An Add call introduces such an id, often under a parent, and
// later Set and Delete calls name it again.
inline constexpr GUID LIBID_VANTRIXLib = plat::MakeGuid("{CDB5656E-3B42-40F7-84FE-46FF7691C6E8}");
// Creation by class id goes through the registry, so a client finds the board only while the
// library is registered under this value. Changing it means registering the library again and
// rebuilding the clients with the new header.
inline constexpr CLSID CLSID_ShowBoard = plat::MakeGuid("{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}");

// Arguments typed LONG_PTR carry in-process addresses and handles: a narrow CP936 string, an array of
// `card`, an HICON, an HBITMAP or an HINSTANCE. Colours are COLORREF values. Every method answers S_OK.
// The picture is a picture object (olectl.h): by reference it may become the background, by value the board
// keeps a copy.
#define ISHOWBOARD_METHODS(X)                                                                                \
    X(PropPut, -501, put_BackColor, (OLE_COLOR clr))                                                         \
    X(PropGet, -501, get_BackColor, (OLE_COLOR * pclr))                                                      \
    X(PropPut, -513, put_ForeColor, (OLE_COLOR clr))                                                         \
    X(PropGet, -513, get_ForeColor, (OLE_COLOR * pclr))                                                      \
    X(PropPutRef, -523, putref_Picture, (IPictureDisp * pPicture))                                           \
    X(PropPut, -523, put_Picture, (IPictureDisp * pPicture))                                                 \
    X(PropGet, -523, get_Picture, (IPictureDisp * *ppPicture))                                               \
    X(Method, 1, AddString,                                                                                  \
      (SHORT id, SHORT parentid, SHORT count, LONG_PTR str, SHORT ismulti, SHORT alignstyle, SHORT isempty)) \
    X(Method, 2, Redraw, ())                                                                                 \
    X(Method, 3, AddOneIcon,                                                                                 \
      (SHORT id, SHORT parentid, LONG_PTR icon, SHORT showwidth, SHORT showheight, SHORT alignstyle,         \
       SHORT isempty))                                                                                       \
    X(Method, 4, AddPoke,                                                                                    \
      (SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical, SHORT alignstyle,             \
       SHORT poke_separate_type, SHORT is_separate))                                                         \
    X(Method, 5, AddOneRow, (SHORT id, SHORT alignstyle, SHORT isempty))                                     \
    X(Method, 6, AddCards, (SHORT id, SHORT count, LONG_PTR cards, SHORT issort))                            \
    X(Method, 7, SetColor, (LONG bk, LONG fore))                                                             \
    X(Method, 8, InitScrollBar, (LONG_PTR instance, LONG_PTR cardsbmp))                                      \
    X(Method, 9, SetString, (SHORT parentid, SHORT id, SHORT count, LONG_PTR str))                           \
    X(Method, 10, SetIcon, (SHORT parentid, SHORT id, LONG_PTR icon))                                        \
    X(Method, 11, DeleteAllCards, (SHORT id))                                                                \
    X(Method, 12, SetCardBitmap, (LONG_PTR card, LONG_PTR back))                                             \
    X(Method, 13, SetRowHeight, (SHORT height))                                                              \
    X(Method, 14, SetTimerStyle, (SHORT parentid, SHORT id, SHORT istimer))                                  \
    X(Method, 15, SetTimerOut, (SHORT timer))                                                                \
    X(Method, 16, SetAlign, (SHORT parentid, SHORT id, SHORT alignstyle))                                    \
    X(Method, 17, Setup, ())                                                                                 \
    X(Method, 18, AddCardsToOneRow, (SHORT id, SHORT parentid, SHORT count, LONG_PTR cards, SHORT issort))   \
    X(Method, 19, DeleteAllCardsFromRow, (SHORT id, SHORT parentid))                                         \
    X(Method, 20, SetTrump, (SHORT trump, SHORT trumpcolor))                                                 \
    X(Method, 21, DeleteCards, (SHORT id, SHORT parentid, SHORT count, LONG_PTR cards))                      \
    X(Method, 22, SetFocus, (SHORT parentid, SHORT id, SHORT isfocus))                                       \
    X(Method, 23, SetBkBitmap, (LONG_PTR bitmap))                                                            \
    X(Method, 24, SetTextColor, (SHORT parentid, SHORT id, LONG color))                                      \
    X(Method, 25, SetSmallCardBitmap, (LONG_PTR card, LONG_PTR back))                                        \
    X(Method, 26, AddSmallPoke,                                                                              \
      (SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical, SHORT alignstyle,             \
       SHORT poke_separate_type, SHORT is_separate))                                                         \
    X(Method, 27, AddPoke_WithTop,                                                                           \
      (SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical, SHORT alignstyle,             \
       SHORT poke_separate_type, SHORT is_separate))                                                         \
    X(Method, 28, AddString_WithTop,                                                                         \
      (SHORT id, SHORT parentid, SHORT count, LONG_PTR str, SHORT ismulti, SHORT alignstyle, SHORT isempty)) \
    X(Method, 29, FocusMe, (SHORT id, SHORT parentid, SHORT isfocus))

// Row order is the vtable: a row inserted, removed or moved shifts the slots after it, and a
// client built earlier would then call the wrong method. The argument order differs between rows,
// and the types cannot catch a swap: Add calls with a parent take id before parentid, while
// SetString, SetIcon, SetAlign, SetTimerStyle, SetFocus and SetTextColor take parentid first. A
// text added with AddString(400, 300, ...) is therefore changed with SetString(300, 400, ...).
PLAT_INTERFACE(IShowBoard, IDispatch, "{38E6DB80-9BD0-4CE5-A438-D251DC5947E9}", ISHOWBOARD_METHODS);
// Accessors of one property share an id and are told apart by the kind of call: put_Picture,
// putref_Picture and get_Picture are all -523. The negative numbers are the standard ids of
// BackColor, ForeColor and Picture, by which a container recognises them in a property
// notification; the board's own methods count up from 1.
PLAT_DISPIDS(ShowBoardDisp, ISHOWBOARD_METHODS)

inline constexpr IID IID_IShowBoard = IShowBoard::iid;

// The board declares its event and never raises it; no connection point offers it.
#define SHOWBOARD_EVENTS(X) X(1, OnRClick, ())
// Event ids belong to their own interface, so OnRClick can be 1 although AddString is 1 as well.
PLAT_EVENTS(ShowBoardEvents, "_IShowBoardEvents", "{FE5A0DFA-7ED0-4CB3-A5F1-5AEC2F91D1CE}", SHOWBOARD_EVENTS);
// Built from the same rows as the event interface, so an event added to the table gets its id
// without a second edit.
PLAT_DISPIDS_OF_EVENTS(ShowBoardEvent, SHOWBOARD_EVENTS)

inline constexpr IID DIID__IShowBoardEvents = ShowBoardEvents::iid;
