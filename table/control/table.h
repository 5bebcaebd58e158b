// CTable: the card table control "OrvaneTable.Table". A thin shell over the landlord table view: it owns
// the view (built by InitTable), forwards each interface method to one view operation, hosts the local
// hand's card-picture control in child window 300, and turns clicks, button presses and clock time-outs
// into events. Its window is dialog 104, whose messages reach it through the shell's hooks. Its extent and
// stock colours are persisted and edited on the stock colour page.
#pragma once

#include "core/landlord_table.h"
#include "table/table_iface.h"

#include <felto/poke_iface.h>
#include <platform/comctl.h>

#include <memory>
#include <span>

// The object passes through stages. Activation creates the window, and OnInitDialog then makes the
// hand window and connects its events; InitTable builds the view on both; FinalRelease disconnects
// the events and drops the view. The view may therefore be null at any entry point, and new
// methods must test it before use.
class CTable : public plat::Control<CTable, ITable> {
public:
    static const plat::CoClassDesc& CoClass();
    static std::span<const GUID> PropertyPages();
    static std::span<const plat::PersistedProperty> PersistedProperties();
    CTable();
    ~CTable();
    // Ends the event connection and destroys the view. The destructor calls it as well, so it must
    // stay repeatable.
    void FinalRelease();

    // ICommTable.
    HRESULT STDMETHODCALLTYPE InitPoke(SHORT xinter, SHORT yinter, SHORT high, SHORT size, ULONG bk_color);
    // Needs the control's window, and takes effect once; call the methods that only store settings
    // before it.
    HRESULT STDMETHODCALLTYPE InitTable(SHORT num, SHORT isplay, SHORT poketype);
    HRESULT STDMETHODCALLTYPE AddPersonInOtherDesk(SHORT, LONG_PTR) { return S_OK; }
    HRESULT STDMETHODCALLTYPE Update(SHORT locate);
    HRESULT STDMETHODCALLTYPE SetTimerOut(LONG timerout, LONG timercount);
    HRESULT STDMETHODCALLTYPE StartChoice(SHORT loc);
    HRESULT STDMETHODCALLTYPE ShowButtons();
    HRESULT STDMETHODCALLTYPE HideButtons();
    HRESULT STDMETHODCALLTYPE StartGame(SHORT loc);
    HRESULT STDMETHODCALLTYPE HideStartButton();
    HRESULT STDMETHODCALLTYPE ClearAllSend();
    HRESULT STDMETHODCALLTYPE SetTrickNo(SHORT trickno);
    HRESULT STDMETHODCALLTYPE SetAdvUrl(LONG_PTR str);
    HRESULT STDMETHODCALLTYPE SetPokeSeparater(SHORT isseparater);
    HRESULT STDMETHODCALLTYPE HideStartSign();
    HRESULT STDMETHODCALLTYPE AddCardsToMyHandWithSort(SHORT count, card* cards);
    HRESULT STDMETHODCALLTYPE SetRecvCards(SHORT loc, SHORT num, card* cards, SHORT isauto, SHORT issend,
                                           SHORT isexchange, SHORT isshuaipai);
    HRESULT STDMETHODCALLTYPE StartOneTrick(SHORT loc);
    HRESULT STDMETHODCALLTYPE AddCardsToMyHandWithoutSort(SHORT count, card* cards);
    HRESULT STDMETHODCALLTYPE DeleteAllFromMyHand();
    HRESULT STDMETHODCALLTYPE EnableSend(SHORT) { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteAllFromSend(SHORT loc);
    HRESULT STDMETHODCALLTYPE StartDeal();
    HRESULT STDMETHODCALLTYPE SetPersonLocation(SHORT loc, LONG_PTR icon, LONG_PTR per);
    HRESULT STDMETHODCALLTYPE Setup();
    HRESULT STDMETHODCALLTYPE SetBkColor(LONG color);
    HRESULT STDMETHODCALLTYPE SetMyCardBitmap(LONG_PTR cardbit, LONG_PTR back);
    HRESULT STDMETHODCALLTYPE SetCardBitmap(LONG_PTR face, LONG_PTR back);
    HRESULT STDMETHODCALLTYPE SetUpPass(SHORT value);
    HRESULT STDMETHODCALLTYPE SetDlgTimeOut(LONG) { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetDlgString(LONG_PTR) { return S_OK; }
    HRESULT STDMETHODCALLTYPE StartOneHand();
    HRESULT STDMETHODCALLTYPE ResetTable();
    HRESULT STDMETHODCALLTYPE ShowControlButtons(SHORT isshow);
    HRESULT STDMETHODCALLTYPE SetTrump(SHORT trump, SHORT is_sortwithcolor);
    HRESULT STDMETHODCALLTYPE SetReviewStyle(SHORT is_review);
    HRESULT STDMETHODCALLTYPE SetLeftCards(SHORT loc, SHORT count, card* cards);
    HRESULT STDMETHODCALLTYPE SetBkBitmap(LONG_PTR bitmap);
    HRESULT STDMETHODCALLTYPE AddCardsToMyHandWithSort_InDeal(SHORT count, card* cards);
    HRESULT STDMETHODCALLTYPE SetSubType(SHORT subtype);
    HRESULT STDMETHODCALLTYPE ResetSound(SHORT issound);

    // ITable.
    HRESULT STDMETHODCALLTYPE get_BackColor(OLE_COLOR* color);
    // Accepts the call without storing the colour. The member changes through SetBkColor, InitPoke
    // or loading the persisted properties.
    HRESULT STDMETHODCALLTYPE put_BackColor(OLE_COLOR) { return S_OK; }
    HRESULT STDMETHODCALLTYPE LightGuoPai(SHORT isguo);
    HRESULT STDMETHODCALLTYPE LightSend(SHORT issend);
    HRESULT STDMETHODCALLTYPE AfterSendCard();
    HRESULT STDMETHODCALLTYPE SetSortLoc(SHORT, SHORT) { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetDealNum(SHORT loc, SHORT num);
    HRESULT STDMETHODCALLTYPE SetRecvCardsInRecover(SHORT loc, SHORT num, card* cards);
    HRESULT STDMETHODCALLTYPE SetLastCards(SHORT loc, SHORT num, card* cards);
    HRESULT STDMETHODCALLTYPE SetLord(SHORT loc, SHORT score);
    // Has no view operation: the array is checked, and the result of that check is the whole
    // answer.
    HRESULT STDMETHODCALLTYPE SetLastCardsInRecover(SHORT, SHORT num, card* cards) {
        return RequireArray(__func__, num, cards);
    }
    HRESULT STDMETHODCALLTYPE SetDeclareScore(SHORT loc, SHORT score);
    HRESULT STDMETHODCALLTYPE AddMultiple();
    HRESULT STDMETHODCALLTYPE SetDeclareScore_MultipleInRecover(SHORT loc, SHORT lord, SHORT score,
                                                                SHORT multiple);
    HRESULT STDMETHODCALLTYPE StartDeclare(SHORT loc);
    HRESULT STDMETHODCALLTYPE AddCardsToHandInReview(SHORT loc, SHORT num, card* cards);
    HRESULT STDMETHODCALLTYPE LightExpose(SHORT) { return S_OK; }
    HRESULT STDMETHODCALLTYPE ExposeCards(SHORT loc, SHORT count, card* cards);
    HRESULT STDMETHODCALLTYPE SetDeclareScoreInRecover(SHORT loc, SHORT score);
    HRESULT STDMETHODCALLTYPE GetMulti(LONG* multi);
    HRESULT STDMETHODCALLTYPE SetSmallCardBitmap(LONG_PTR face, LONG_PTR back);
    HRESULT STDMETHODCALLTYPE SetAutoSend(SHORT isauto);
    HRESULT STDMETHODCALLTYPE SetScoreInfo(SHORT num, SHORT index, LONG_PTR info);
    HRESULT STDMETHODCALLTYPE ShowScoreInfo(SHORT isshow);
    HRESULT STDMETHODCALLTYPE SetJiaoBitmap(SHORT num, LONG_PTR bmps);
    HRESULT STDMETHODCALLTYPE SetType(SHORT type, SHORT subtype);
    HRESULT STDMETHODCALLTYPE SetStartTimerOut(LONG timercount);
    HRESULT STDMETHODCALLTYPE SetListBitmap(LONG_PTR left, LONG_PTR mid, LONG_PTR right);
    HRESULT STDMETHODCALLTYPE SetMoneyValue(LONG money);
    HRESULT STDMETHODCALLTYPE SetControlButtonVisible(SHORT isvisible);
    HRESULT STDMETHODCALLTYPE SetLastCardsInLast(SHORT loc, SHORT num, card* cards);

    // The window: dialog 104 (created when the container activates the control) and its messages.
    const plat::DialogTemplate* WindowDialog() const override;
    // Must run before InitTable, which passes the hand window created here to the view. If the
    // host window or its control cannot be made, the hand's events stay unconnected.
    void OnInitDialog() override;
    // Returns true even without a view, so the default erase does not run and the background stays
    // as it was until InitTable.
    bool OnEraseBackground(HDC dc) override;
    // Takes over WM_PAINT alone and returns false for other messages. BeginPaint triggers the
    // erase, which draws the table, and the hosted card controls are then painted on the same
    // context.
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;
    // Draws for the container at any position: the origin is moved to the corner of bounds and
    // clipping is limited to its size. The context is saved first and restored afterwards, so the
    // caller gets it back unchanged.
    void OnDraw(HDC dc, const RECT& bounds) override;
    void OnSize(UINT type, int cx, int cy) override;
    // The view classifies the tick. A start time-out follows the same path as a click on the start
    // button, and the player's own clock running out raises TimeOut with the timer id.
    void OnTimer(UINT_PTR id) override;
    // A left click on a label is turned into a button command and handed to OnCommand, so both
    // routes share one set of handlers.
    void OnMouse(UINT msg, POINT p, UINT keys) override;
    // Ignores notifications other than BN_CLICKED and does nothing without a view; the private
    // handlers that use m_pView untested rely on that.
    void OnCommand(UINT id, UINT code, HWND control) override;
    void OnDrawItem(UINT id, DRAWITEMSTRUCT* dis) override;

    // Events of the hand's card-picture control.
    void OnPokeNotify(LONG value);
    // Lets the hand's control ask for a play; if the view permits it, the request goes through
    // OnSendClicked like the button.
    void OnPokeRequestSend();

    // Lends the view without giving up ownership. It is null before InitTable and after
    // FinalRelease, so callers should not keep the pointer.
    CLandlordPokeTable_4* View() const { return m_pView.get(); }

private:
    // The buttons' handlers: the view says whether they act, the control raises the events.
    void OnSendClicked();
    // Stops the clock after the event, testing the view again because the sink may have released
    // it meanwhile.
    void OnPassClicked();
    // PrepareDeal can refuse, and then no event is raised. Otherwise DealRequested follows the
    // event, if the view still exists.
    void OnStartClicked();
    // The view turns the button id into a score; if it rejects the id, no Declare event is raised.
    void OnBidClicked(int id);
    // The view's answer to the press picks the event: AutoReview when it is true, Pause when it is
    // false.
    void OnPauseClicked();
    // Raises event `raise` with the control held: a sink may release it.
    template <class F> void Raise(F raise) {
        auto hold = KeepAlive();
        raise(Events());
    }

    // Shared by the persisted property, InitPoke, SetBkColor and get_BackColor; InitTable copies
    // it into the view's setup.
    OLE_COLOR m_crBack = RGB(0, 0, 0);
    OLE_COLOR m_crFore = RGB(0, 0, 0); // persisted, read by nothing
    // Created by InitTable and reset by FinalRelease; null at other times.
    std::unique_ptr<CLandlordPokeTable_4> m_pView;
    // Read only while InitTable builds the view, so later changes do not alter an existing one.
    SHORT m_nType = 1;
    SHORT m_nSubType = 1;
    // A child of the control's window, so Windows destroys it together with its parent.
    HWND m_hHandWnd = nullptr;
    // Holds a pointer back to this object, so it must be disconnected before the object goes away.
    plat::EventSink<CTable> m_handSink;
};
