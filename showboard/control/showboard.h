// The score board control ShowBoard: the control shell over the board. Its methods reach the board through
// the dual interface IShowBoard (vtable or Invoke by dispatch id); the container activates it and gets the
// board's dialog as its child window, whose messages the shell hands to the board. It raises no events:
// its class information names _IShowBoardEvents, but the only connection point is the property-notify
// one. Its stock colours and picture are persisted, edited on the stock colour and picture pages, and
// asked of the container before they change. It may be aggregated.
#pragma once

#include "core/board.h"

#include <platform/comctl.h>
#include <showboard/showboard_iface.h>

#include <memory>
#include <span>

class CShowBoard : public plat::Control<CShowBoard, IShowBoard> {
public:
    static constexpr bool kAggregatable = true;
    static constexpr bool kOffersEvents = false;

    CShowBoard();
    static const plat::CoClassDesc& CoClass();
    static std::span<const GUID> PropertyPages();
    static std::span<const plat::PersistedProperty> PersistedProperties();
    void FinalRelease();

    // The window is the board's dialog; its messages go to the board.
    const plat::DialogTemplate* WindowDialog() const override;
    void OnInitDialog() override;
    bool OnEraseBackground(HDC dc) override;
    void OnDraw(HDC dc, const RECT& bounds) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnScroll(UINT msg, UINT code, UINT pos, HWND bar) override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

    HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR clr) override;
    HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* clr) override;
    HRESULT STDMETHODCALLTYPE put_ForeColor(OLE_COLOR clr) override;
    HRESULT STDMETHODCALLTYPE get_ForeColor(OLE_COLOR* clr) override;
    HRESULT STDMETHODCALLTYPE putref_Picture(IPictureDisp* picture) override;
    HRESULT STDMETHODCALLTYPE put_Picture(IPictureDisp* picture) override;
    HRESULT STDMETHODCALLTYPE get_Picture(IPictureDisp** picture) override;

    // A parentid of 0 places the element on the board itself; any other value must be the id of a
    // row added earlier, or the element is dropped. A count of 0 makes an element without text.
    HRESULT STDMETHODCALLTYPE AddString(SHORT id, SHORT parentid, SHORT count, LONG_PTR str, SHORT ismulti,
                                        SHORT alignstyle, SHORT isempty) override;
    HRESULT STDMETHODCALLTYPE Redraw() override;
    // The board owns the icon from here on, provided the parent exists.
    HRESULT STDMETHODCALLTYPE AddOneIcon(SHORT id, SHORT parentid, LONG_PTR icon, SHORT showwidth,
                                         SHORT showheight, SHORT alignstyle, SHORT isempty) override;
    HRESULT STDMETHODCALLTYPE AddPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter, SHORT isvertical,
                                      SHORT alignstyle, SHORT poke_separate_type, SHORT is_separate) override;
    // Rows always sit directly on the board and cannot be nested. Ids are not checked for
    // duplicates, and lookups return the first match.
    HRESULT STDMETHODCALLTYPE AddOneRow(SHORT id, SHORT alignstyle, SHORT isempty) override;
    // Reaches only fans placed directly on the board. The cards are sorted when issort is 1.
    HRESULT STDMETHODCALLTYPE AddCards(SHORT id, SHORT count, LONG_PTR cards, SHORT issort) override;
    HRESULT STDMETHODCALLTYPE SetColor(LONG bk, LONG fore) override;
    HRESULT STDMETHODCALLTYPE InitScrollBar(LONG_PTR instance, LONG_PTR cardsbmp) override;
    HRESULT STDMETHODCALLTYPE SetString(SHORT parentid, SHORT id, SHORT count, LONG_PTR str) override;
    // The icon being replaced goes back to the caller, who has to destroy it; the new one becomes
    // the board's.
    HRESULT STDMETHODCALLTYPE SetIcon(SHORT parentid, SHORT id, LONG_PTR icon) override;
    HRESULT STDMETHODCALLTYPE DeleteAllCards(SHORT id) override;
    // Applies to all boards in the process and has to come before the AddPoke calls that should
    // use the bitmaps.
    HRESULT STDMETHODCALLTYPE SetCardBitmap(LONG_PTR card, LONG_PTR back) override;
    HRESULT STDMETHODCALLTYPE SetRowHeight(SHORT height) override;
    // Has an effect on single-line texts only.
    HRESULT STDMETHODCALLTYPE SetTimerStyle(SHORT parentid, SHORT id, SHORT istimer) override;
    HRESULT STDMETHODCALLTYPE SetTimerOut(SHORT timer) override;
    HRESULT STDMETHODCALLTYPE SetAlign(SHORT parentid, SHORT id, SHORT alignstyle) override;
    HRESULT STDMETHODCALLTYPE Setup() override;
    HRESULT STDMETHODCALLTYPE AddCardsToOneRow(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards,
                                               SHORT issort) override;
    HRESULT STDMETHODCALLTYPE DeleteAllCardsFromRow(SHORT id, SHORT parentid) override;
    HRESULT STDMETHODCALLTYPE SetTrump(SHORT trump, SHORT trumpcolor) override;
    HRESULT STDMETHODCALLTYPE DeleteCards(SHORT id, SHORT parentid, SHORT count, LONG_PTR cards) override;
    HRESULT STDMETHODCALLTYPE SetFocus(SHORT parentid, SHORT id, SHORT isfocus) override;
    // Passes ownership of the bitmap to the board, which keeps it until its own end even when
    // another replaces it.
    HRESULT STDMETHODCALLTYPE SetBkBitmap(LONG_PTR bitmap) override;
    HRESULT STDMETHODCALLTYPE SetTextColor(SHORT parentid, SHORT id, LONG color) override;
    HRESULT STDMETHODCALLTYPE SetSmallCardBitmap(LONG_PTR card, LONG_PTR back) override;
    HRESULT STDMETHODCALLTYPE AddSmallPoke(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter,
                                           SHORT isvertical, SHORT alignstyle, SHORT poke_separate_type,
                                           SHORT is_separate) override;
    HRESULT STDMETHODCALLTYPE AddPoke_WithTop(SHORT id, SHORT parentid, SHORT xinter, SHORT yinter,
                                              SHORT isvertical, SHORT alignstyle, SHORT poke_separate_type,
                                              SHORT is_separate) override;
    HRESULT STDMETHODCALLTYPE AddString_WithTop(SHORT id, SHORT parentid, SHORT count, LONG_PTR str,
                                                SHORT ismulti, SHORT alignstyle, SHORT isempty) override;
    // An isfocus of 1 starts the blinking of a single-line text, and any other value stops it.
    HRESULT STDMETHODCALLTYPE FocusMe(SHORT id, SHORT parentid, SHORT isfocus) override;

private:
    // A stock colour's put: asked first, then changed and announced.
    HRESULT PutColor(DISPID id, OLE_COLOR back, OLE_COLOR fore);

    std::unique_ptr<showboard::Board> m_board;
    plat::ComPtr<IPictureDisp> m_pPicture;
};
