// The interface methods: each checks its COM arguments and forwards to one view operation. Before InitTable
// only the methods the client may call then take effect; every other one does nothing, as the window
// messages do.
#include "table.h"

#include "core/table_art.h"

#include <algorithm>

namespace {

// Maps the two events of the hand's card-picture control to the members that handle them; the
// constructor gives this table to m_handSink.
const plat::DispEntry<CTable> kHandEvents[] = {
    plat::EventSink<CTable>::Method<PokeEventDisp::PokeNotify, &CTable::OnPokeNotify>,
    plat::EventSink<CTable>::Method<PokeEventDisp::PokeRequestSend, &CTable::OnPokeRequestSend>,
};

} // namespace

// The descriptor is a local static, built on the first call, so the returned reference and the
// addresses inside it stay valid afterwards.
const plat::CoClassDesc& CTable::CoClass() {
    static const plat::CoClassDesc d{&CLSID_Table,
                                     "Table",
                                     &ITable::Desc(),
                                     &TableEvents::Desc(),
                                     {.progid = kTableProgId, .toolbox_bitmap = 102}};
    return d;
}

// The span only points at the array, so the array must have static storage; a plain local would be
// gone when the caller reads it.
std::span<const GUID> CTable::PropertyPages() {
    static constexpr GUID pages[] = {CLSID_StockColorPage};
    return pages;
}

// The colours are the members themselves: putting BackColor through the interface changes nothing.
std::span<const plat::PersistedProperty> CTable::PersistedProperties() {
    // Each entry binds a saved name to a member, so a loaded colour lands straight in m_crBack or
    // m_crFore without passing through a setter. A loaded m_crBack reaches the view only if it is
    // in place before InitTable copies it.
    static constexpr plat::PersistedProperty props[] = {
        plat::PersistMember<&CTable::m_crBack>("BackColor", DISPID_BACKCOLOR),
        plat::PersistMember<&CTable::m_crFore>("ForeColor", DISPID_FORECOLOR),
    };
    return props;
}

// The sink gets its target, event interface and table here but is not yet connected; OnInitDialog
// advises it once the hand's control exists.
CTable::CTable() : m_handSink(this, DIID__IPokeEvents, kHandEvents) {}

// FinalRelease may already have run by the time the object is destroyed, so each of its steps has
// to tolerate a second call; resetting an empty pointer does nothing.
CTable::~CTable() {
    FinalRelease();
}

// Disconnects the hand's events first, so that none arrives while the view is being destroyed.
// Afterwards m_pView is null, and the interface methods fall back to what they do before
// InitTable.
void CTable::FinalRelease() {
    m_handSink.Unadvise();
    m_pView.reset();
}

// ---- ICommTable ----

HRESULT CTable::InitPoke(SHORT xinter, SHORT yinter, SHORT high, SHORT size, ULONG bk_color) {
    // The colour is kept even without a view, because InitTable hands m_crBack to the view it
    // builds. The four measurements go only to a view that already exists.
    m_crBack = bk_color;
    if (m_pView) m_pView->InitPoke(xinter, yinter, high, size, bk_color);
    return S_OK;
}

// Builds the view from what earlier calls left in the members, so SetType, SetSubType and the
// background colour have to be set first. Without a control window it returns S_OK and builds
// nothing, and a later call can still succeed.
HRESULT CTable::InitTable(SHORT num, SHORT isplay, SHORT poketype) {
    // Built once, on the control's window; a second call changes nothing.
    if (m_pView || !ControlWindow()) return S_OK;
    TableSetup setup;
    // Limits the seat count to 0 through 4: a num of 7 becomes 4 and -1 becomes 0.
    setup.seats = std::clamp<SHORT>(num, 0, 4);
    setup.playing = isplay;
    // The type and subtype are those last given to SetType or SetSubType, or 1 and 1 if neither
    // was called; poketype does not decide them.
    setup.type = m_nType;
    setup.subtype = m_nSubType;
    setup.background = m_crBack;
    // The module registered when the library was loaded; the view looks up its pictures there.
    setup.module = GetTableModule();
    // Takes the hand window made in OnInitDialog, which is why the control's window must exist
    // before the view.
    m_pView = BuildTableView(m_hHandWnd, ControlWindow(), setup);
    return S_OK;
}

HRESULT CTable::Update(SHORT locate) {
    if (m_pView) m_pView->UpdateLocation(locate);
    return S_OK;
}

HRESULT CTable::SetTimerOut(LONG timerout, LONG timercount) {
    if (m_pView) m_pView->SetTimerOut(timerout, timercount);
    return S_OK;
}

// The choice is timed by the clock at seat loc, so this starts that clock and nothing else.
HRESULT CTable::StartChoice(SHORT loc) {
    if (m_pView) m_pView->StartClock(loc);
    return S_OK;
}

HRESULT CTable::ShowButtons() {
    if (m_pView) m_pView->ShowPlayButtons();
    return S_OK;
}

HRESULT CTable::HideButtons() {
    if (m_pView) m_pView->HidePlayButtons();
    return S_OK;
}

HRESULT CTable::StartGame(SHORT loc) {
    if (m_pView) m_pView->StartGame(loc);
    return S_OK;
}

// Uses the view's show operation with FALSE; there is no separate hide operation as there is for
// the play buttons.
HRESULT CTable::HideStartButton() {
    if (m_pView) m_pView->ShowStartButton(FALSE);
    return S_OK;
}

HRESULT CTable::ClearAllSend() {
    if (m_pView) m_pView->ClearAllPlayed();
    return S_OK;
}

HRESULT CTable::SetTrickNo(SHORT trickno) {
    if (m_pView) m_pView->SetTrickNumber(trickno);
    return S_OK;
}

// The value is only tested for zero: any other value starts the advert timer, and the text it may
// point to is not read here.
HRESULT CTable::SetAdvUrl(LONG_PTR str) {
    if (m_pView && str) m_pView->StartAdvertTimer();
    return S_OK;
}

// Only the value 1 switches separation on. A client passing VARIANT_TRUE, which is -1, switches it
// off, as does 2. The other flags compared with 1 in these methods follow the same rule.
HRESULT CTable::SetPokeSeparater(SHORT isseparater) {
    if (m_pView) m_pView->SetHandSeparate(isseparater == 1);
    return S_OK;
}

HRESULT CTable::HideStartSign() {
    if (m_pView) m_pView->HideReadySigns();
    return S_OK;
}

// The array is checked before the view, so a bad count or pointer is reported even when there is
// no view to receive the cards. The other methods taking cards keep this order.
HRESULT CTable::AddCardsToMyHandWithSort(SHORT count, card* cards) {
    if (HRESULT hr = RequireArray(__func__, count, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->AddCardsToMyHandWithSort(count, cards);
    return S_OK;
}

// Only the seat, the cards and issend reach the view; the unnamed arguments have no influence on
// what is shown.
HRESULT CTable::SetRecvCards(SHORT loc, SHORT num, card* cards, SHORT, SHORT issend, SHORT, SHORT) {
    if (HRESULT hr = RequireArray(__func__, num, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->ShowPlayedCards(loc, num, cards, issend);
    return S_OK;
}

HRESULT CTable::StartOneTrick(SHORT loc) {
    if (m_pView) m_pView->StartOneTrick(loc);
    return S_OK;
}

// Differs from the sorting method only in the view operation it picks, so the array check and its
// failure result are the same.
HRESULT CTable::AddCardsToMyHandWithoutSort(SHORT count, card* cards) {
    if (HRESULT hr = RequireArray(__func__, count, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->AddCardsToMyHandUnsorted(count, cards);
    return S_OK;
}

HRESULT CTable::DeleteAllFromMyHand() {
    if (m_pView) m_pView->DeleteAllFromMyHand();
    return S_OK;
}

HRESULT CTable::DeleteAllFromSend(SHORT loc) {
    if (m_pView) m_pView->ClearPlayedArea(loc);
    return S_OK;
}

HRESULT CTable::StartDeal() {
    if (m_pView) m_pView->StartDeal();
    return S_OK;
}

// The handle and the record address travel as integers in the interface and are cast back here. A
// zero becomes a null pointer and is passed on as such.
HRESULT CTable::SetPersonLocation(SHORT loc, LONG_PTR icon, LONG_PTR per) {
    if (m_pView)
        m_pView->SetPersonLocation(loc, reinterpret_cast<HICON>(icon), reinterpret_cast<PersonRecord*>(per));
    return S_OK;
}

// The frame runs modally over the control's window, in the user's locale.
HRESULT CTable::Setup() {
    return ShowPropertyFrame(LOCALE_USER_DEFAULT);
}

// Stores the colour for get_BackColor and for a later InitTable. A view that already exists
// receives it as its button colour.
HRESULT CTable::SetBkColor(LONG color) {
    m_crBack = OLE_COLOR(color);
    if (m_pView) m_pView->SetButtonColour(COLORREF(color));
    return S_OK;
}

HRESULT CTable::SetMyCardBitmap(LONG_PTR cardbit, LONG_PTR back) {
    if (m_pView)
        m_pView->SetMyCardBitmaps(reinterpret_cast<HBITMAP>(cardbit), reinterpret_cast<HBITMAP>(back));
    return S_OK;
}

HRESULT CTable::SetCardBitmap(LONG_PTR face, LONG_PTR back) {
    if (m_pView) m_pView->SetCardBitmap(reinterpret_cast<HBITMAP>(face), reinterpret_cast<HBITMAP>(back));
    return S_OK;
}

// The value becomes the view's level threshold and is passed on without a range check here.
HRESULT CTable::SetUpPass(SHORT value) {
    if (m_pView) m_pView->SetLevelThreshold(value);
    return S_OK;
}

HRESULT CTable::StartOneHand() {
    if (m_pView) m_pView->StartOneHand();
    return S_OK;
}

HRESULT CTable::ResetTable() {
    if (m_pView) m_pView->ResetTable();
    return S_OK;
}

HRESULT CTable::ShowControlButtons(SHORT isshow) {
    if (m_pView) m_pView->ShowControlButtons(isshow == 1);
    return S_OK;
}

// Both values go through unchanged; is_sortwithcolor is not reduced to a yes or no by a comparison
// with 1.
HRESULT CTable::SetTrump(SHORT trump, SHORT is_sortwithcolor) {
    if (m_pView) m_pView->SetTrump(trump, is_sortwithcolor);
    return S_OK;
}

HRESULT CTable::SetReviewStyle(SHORT is_review) {
    if (m_pView) m_pView->SetReviewStyle(is_review);
    return S_OK;
}

// The count and array are checked here, while loc is passed on for the view to interpret.
HRESULT CTable::SetLeftCards(SHORT loc, SHORT count, card* cards) {
    if (HRESULT hr = RequireArray(__func__, count, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->ShowLeftCards(loc, count, cards);
    return S_OK;
}

HRESULT CTable::SetBkBitmap(LONG_PTR bitmap) {
    if (m_pView) m_pView->SetBkBitmap(reinterpret_cast<HBITMAP>(bitmap));
    return S_OK;
}

// Takes the same path as the ordinary sorted add, including its array check, so a change there
// also affects dealing.
HRESULT CTable::AddCardsToMyHandWithSort_InDeal(SHORT count, card* cards) {
    return AddCardsToMyHandWithSort(count, cards);
}

// Only recorded: InitTable reads it while building the view, so a call after that does not reach
// the existing table.
HRESULT CTable::SetSubType(SHORT subtype) {
    m_nSubType = subtype;
    return S_OK;
}

HRESULT CTable::ResetSound(SHORT issound) {
    if (m_pView) m_pView->SetSoundOn(issound == 1);
    return S_OK;
}

// ---- ITable ----

HRESULT CTable::get_BackColor(OLE_COLOR* color) {
    // The out pointer is checked before it is written, and the answer comes from the member, so it
    // works before InitTable too.
    if (HRESULT hr = RequirePointers(__func__, color); FAILED(hr)) return hr;
    *color = m_crBack;
    return S_OK;
}

HRESULT CTable::LightGuoPai(SHORT isguo) {
    if (m_pView) m_pView->LightGuoPai(isguo);
    return S_OK;
}

HRESULT CTable::LightSend(SHORT issend) {
    if (m_pView) m_pView->LightSend(issend);
    return S_OK;
}

HRESULT CTable::AfterSendCard() {
    if (m_pView) m_pView->AfterSendCard();
    return S_OK;
}

HRESULT CTable::SetDealNum(SHORT loc, SHORT num) {
    if (m_pView) m_pView->SetDealNum(loc, num);
    return S_OK;
}

// Uses a separate view operation from SetRecvCards, so restoring a table and showing a fresh play
// can behave differently.
HRESULT CTable::SetRecvCardsInRecover(SHORT loc, SHORT num, card* cards) {
    if (HRESULT hr = RequireArray(__func__, num, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->RecoverPlayedCards(loc, num, cards);
    return S_OK;
}

HRESULT CTable::SetLastCards(SHORT loc, SHORT num, card* cards) {
    if (HRESULT hr = RequireArray(__func__, num, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->SetLastCards(loc, num, cards);
    return S_OK;
}

HRESULT CTable::SetLord(SHORT loc, SHORT score) {
    if (m_pView) m_pView->SetLord(loc, score);
    return S_OK;
}

HRESULT CTable::SetDeclareScore(SHORT loc, SHORT score) {
    if (m_pView) m_pView->SetDeclareScore(loc, score);
    return S_OK;
}

HRESULT CTable::AddMultiple() {
    if (m_pView) m_pView->AddMultiple();
    return S_OK;
}

// The first argument is dropped; the seat passed to the view is lord, followed by the score and
// the multiple.
HRESULT CTable::SetDeclareScore_MultipleInRecover(SHORT, SHORT lord, SHORT score, SHORT multiple) {
    if (m_pView) m_pView->SetDeclareScore_MultipleInRecover(lord, score, multiple);
    return S_OK;
}

HRESULT CTable::StartDeclare(SHORT loc) {
    if (m_pView) m_pView->ShowDeclareTurn(loc);
    return S_OK;
}

HRESULT CTable::AddCardsToHandInReview(SHORT loc, SHORT num, card* cards) {
    if (HRESULT hr = RequireArray(__func__, num, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->ShowHandInReview(loc, num, cards);
    return S_OK;
}

HRESULT CTable::ExposeCards(SHORT loc, SHORT count, card* cards) {
    if (HRESULT hr = RequireArray(__func__, count, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->ExposeCards(loc, count, cards);
    return S_OK;
}

HRESULT CTable::SetDeclareScoreInRecover(SHORT loc, SHORT score) {
    if (m_pView) m_pView->SetDeclareScoreInRecover(loc, score);
    return S_OK;
}

// Answers 1 when there is no view, so a client that multiplies by the result before InitTable
// leaves its figure unchanged.
HRESULT CTable::GetMulti(LONG* multi) {
    if (HRESULT hr = RequirePointers(__func__, multi); FAILED(hr)) return hr;
    *multi = m_pView ? m_pView->Multiple() : 1;
    return S_OK;
}

HRESULT CTable::SetSmallCardBitmap(LONG_PTR face, LONG_PTR back) {
    if (m_pView)
        m_pView->SetSmallCardBitmap(reinterpret_cast<HBITMAP>(face), reinterpret_cast<HBITMAP>(back));
    return S_OK;
}

HRESULT CTable::SetAutoSend(SHORT isauto) {
    if (m_pView) m_pView->SetAutoSend(isauto == 1);
    return S_OK;
}

// info carries the address of a ScoreRowRecord as an integer; the view gets it as a pointer to
// const. The row number and index are not checked here.
HRESULT CTable::SetScoreInfo(SHORT num, SHORT index, LONG_PTR info) {
    if (m_pView) m_pView->SetScoreRow(num, index, reinterpret_cast<const ScoreRowRecord*>(info));
    return S_OK;
}

HRESULT CTable::ShowScoreInfo(SHORT isshow) {
    if (m_pView) m_pView->ShowScoreList(isshow == 1);
    return S_OK;
}

// bmps is the address of bitmap handles, unlike in the other bitmap setters, where each integer is
// itself a handle.
HRESULT CTable::SetJiaoBitmap(SHORT num, LONG_PTR bmps) {
    if (m_pView) m_pView->SetSignBitmaps(num, reinterpret_cast<const HBITMAP*>(bmps));
    return S_OK;
}

// Like SetSubType, this must come before InitTable to have an effect: SetType(2, 3) followed by
// InitTable builds a view with type 2 and subtype 3, while the reverse order leaves the view with
// the earlier values.
HRESULT CTable::SetType(SHORT type, SHORT subtype) {
    m_nType = type;
    m_nSubType = subtype;
    return S_OK;
}

HRESULT CTable::SetStartTimerOut(LONG timercount) {
    if (m_pView) m_pView->SetStartTimeout(timercount);
    return S_OK;
}

HRESULT CTable::SetListBitmap(LONG_PTR left, LONG_PTR mid, LONG_PTR right) {
    if (m_pView)
        m_pView->SetListBitmaps(reinterpret_cast<HBITMAP>(left), reinterpret_cast<HBITMAP>(mid),
                                reinterpret_cast<HBITMAP>(right));
    return S_OK;
}

HRESULT CTable::SetMoneyValue(LONG money) {
    if (m_pView) m_pView->SetMoneyValue(money);
    return S_OK;
}

// Passed on as a number rather than compared with 1, so the view can tell more than two styles
// apart.
HRESULT CTable::SetControlButtonVisible(SHORT isvisible) {
    if (m_pView) m_pView->SetControlButtonStyle(isvisible);
    return S_OK;
}

// The seat is ignored, but the array is still checked, so a bad array fails here as in the other
// card methods.
HRESULT CTable::SetLastCardsInLast(SHORT, SHORT num, card* cards) {
    if (HRESULT hr = RequireArray(__func__, num, cards); FAILED(hr)) return hr;
    if (m_pView) m_pView->SetLastCardsInLast(num, cards);
    return S_OK;
}
