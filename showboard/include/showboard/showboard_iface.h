// The score board control as its clients see it: class, library and interface ids, the dual interface in
// vtable order with its dispatch ids, and the event ids. Clients create the board by class id and never
// link its library.
#pragma once

#include <platform/com.h>
#include <rules/card.h>

typedef DWORD OLE_COLOR;

inline constexpr GUID LIBID_VANTRIXLib = plat::MakeGuid("{CDB5656E-3B42-40F7-84FE-46FF7691C6E8}");
inline constexpr CLSID CLSID_ShowBoard = plat::MakeGuid("{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}");
inline constexpr IID DIID__IShowBoardEvents = plat::MakeGuid("{FE5A0DFA-7ED0-4CB3-A5F1-5AEC2F91D1CE}");

// Arguments typed LONG_PTR carry in-process addresses and handles: a narrow CP936 string, an array of
// `card`, an HICON, an HBITMAP or an HINSTANCE. Colours are COLORREF values. Every method answers S_OK.
struct IShowBoard : IDispatch {
    static constexpr IID iid = plat::MakeGuid("{38E6DB80-9BD0-4CE5-A438-D251DC5947E9}");
    using Base = IDispatch;
    virtual HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR clr) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* clr) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR clr) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* clr) = 0;
    // The picture object (a picture's dispatch interface).
    virtual HRESULT STDMETHODCALLTYPE putref_Picture(IDispatch* picture) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Picture(IDispatch* picture) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Picture(IDispatch** picture) = 0;

    virtual HRESULT STDMETHODCALLTYPE AddString(SHORT id, SHORT parentid, SHORT count, LONG_PTR str,
                                                SHORT ismulti, SHORT alignstyle, SHORT isempty) = 0;
    virtual HRESULT STDMETHODCALLTYPE Redraw() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddOneIcon(SHORT id, SHORT parentid, LONG_PTR icon, SHORT showwidth,
                                                 SHORT showheight, SHORT alignstyle, SHORT isempty) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter,
                                              SHORT isvertical, SHORT alignstyle, SHORT poke_separate_type,
                                              SHORT is_separate) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddOneRow(SHORT id, SHORT alignstyle, SHORT isempty) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCards(SHORT id, SHORT count, LONG_PTR cards, SHORT issort) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetColor(LONG bk, LONG fore) = 0;
    virtual HRESULT STDMETHODCALLTYPE InitScrollBar(LONG_PTR instance, LONG_PTR cardsbmp) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetString(SHORT parentid, SHORT id, SHORT count, LONG_PTR str) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetIcon(SHORT parentid, SHORT id, LONG_PTR icon) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteAllCards(SHORT id) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCardBitmap(LONG_PTR card, LONG_PTR back) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRowHeight(SHORT height) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTimerStyle(SHORT parentid, SHORT id, SHORT istimer) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTimerOut(SHORT timer) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetAlign(SHORT parentid, SHORT id, SHORT alignstyle) = 0;
    virtual HRESULT STDMETHODCALLTYPE Setup() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddCardsToOneRow(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards,
                                                       SHORT issort) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteAllCardsFromRow(SHORT id, SHORT parentid) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTrump(SHORT trump, SHORT trumpcolor) = 0;
    virtual HRESULT STDMETHODCALLTYPE DeleteCards(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetFocus(SHORT parentid, SHORT id, SHORT isfocus) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBkBitmap(LONG_PTR bitmap) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTextColor(SHORT parentid, SHORT id, LONG color) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSmallCardBitmap(LONG_PTR card, LONG_PTR back) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddSmallPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter,
                                                   SHORT isvertical, SHORT alignstyle,
                                                   SHORT poke_separate_type, SHORT is_separate) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPoke_WithTop(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter,
                                                      SHORT isvertical, SHORT alignstyle,
                                                      SHORT poke_separate_type, SHORT is_separate) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddString_WithTop(SHORT id, SHORT parentid, SHORT count, LONG_PTR str,
                                                        SHORT ismulti, SHORT alignstyle, SHORT isempty) = 0;
    virtual HRESULT STDMETHODCALLTYPE FocusMe(SHORT id, SHORT parentid, SHORT isfocus) = 0;
};

inline constexpr IID IID_IShowBoard = IShowBoard::iid;

// Dispatch ids of IShowBoard, e.g. ShowBoardDisp::AddString; the stock properties use the stock ids.
namespace ShowBoardDisp {
enum : DISPID {
    BackColor = -501,
    ForeColor = -513,
    Picture = -523,
    AddString = 1,
    Redraw = 2,
    AddOneIcon = 3,
    AddPoke = 4,
    AddOneRow = 5,
    AddCards = 6,
    SetColor = 7,
    InitScrollBar = 8,
    SetString = 9,
    SetIcon = 10,
    DeleteAllCards = 11,
    SetCardBitmap = 12,
    SetRowHeight = 13,
    SetTimerStyle = 14,
    SetTimerOut = 15,
    SetAlign = 16,
    Setup = 17,
    AddCardsToOneRow = 18,
    DeleteAllCardsFromRow = 19,
    SetTrump = 20,
    DeleteCards = 21,
    SetFocus = 22,
    SetBkBitmap = 23,
    SetTextColor = 24,
    SetSmallCardBitmap = 25,
    AddSmallPoke = 26,
    AddPoke_WithTop = 27,
    AddString_WithTop = 28,
    FocusMe = 29,
};
} // namespace ShowBoardDisp

// Dispatch ids of _IShowBoardEvents; the board declares the event and never raises it.
namespace ShowBoardEvent {
enum : DISPID {
    OnRClick = 1, // ()
};
} // namespace ShowBoardEvent
