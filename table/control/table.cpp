// The interface methods: each forwards to one view operation. Before InitTable only the methods the client
// may call then take effect; every other one does nothing, as the window messages do.
#include "table.h"

#include "core/place.h"
#include "core/table_art.h"
#include "core/table_ids.h"

#include <algorithm>

namespace {

const plat::DispEntry<CTable> kHandEvents[] = {
    plat::EventSink<CTable>::Method<PokeEventDisp::PokeNotify, &CTable::OnPokeNotify>,
    plat::EventSink<CTable>::Method<PokeEventDisp::PokeRequestSend, &CTable::OnPokeRequestSend>,
};

// The system's stock colour page.
constexpr GUID kColourPage = plat::MakeGuid("{7EBDAAE1-8120-11CF-899F-00AA00688B10}");

} // namespace

const plat::CoClassDesc& CTable::CoClass() {
    static const plat::CoClassDesc d{&CLSID_Table, "Table", &ITable::Desc(), &TableEvents::Desc()};
    return d;
}

std::span<const GUID> CTable::PropertyPages() {
    static const GUID pages[] = {kColourPage};
    return pages;
}

CTable::CTable() : m_handSink(this, DIID__IPokeEvents, kHandEvents) {}

CTable::~CTable() {
    FinalRelease();
}

void CTable::FinalRelease() {
    m_handSink.Unadvise();
    m_pView.reset();
}

CLandlordTableLocation* CTable::Seat(SHORT loc) const {
    if (!m_pView || loc < 0 || loc >= m_pView->SeatCount()) return nullptr;
    return m_pView->LandlordLocation(loc);
}

void CTable::RedrawNow() {
    if (HWND w = ControlWindow())
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- ICommTable ----

HRESULT CTable::InitPoke(SHORT xinter, SHORT yinter, SHORT high, SHORT size, ULONG bk_color) {
    m_crBack = bk_color;
    if (m_pView) m_pView->InitPoke(xinter, yinter, high, size, bk_color);
    return S_OK;
}

HRESULT CTable::InitTable(SHORT num, SHORT isplay, SHORT poketype) {
    // Built once, on the control's window; a second call changes nothing.
    if (m_pView || !ControlWindow()) return S_OK;
    TableSetup setup;
    setup.seats = std::clamp<SHORT>(num, 0, 4);
    setup.playing = isplay;
    setup.type = m_nType;
    setup.subtype = m_nSubType;
    setup.background = m_crBack;
    setup.module = GetTableModule();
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
    if (!m_pView) return S_OK;
    if (loc == -1) {
        for (auto& seat : m_pView->m_vLocations) seat->SetReady(FALSE);
        return S_OK;
    }
    CLandlordTableLocation* seat = Seat(loc);
    if (!seat) return S_OK;
    seat->SetReady(TRUE);
    if (loc != 0) return S_OK;
    m_pView->m_pHand->RemoveAllCards();
    m_pView->PlaceMyHand();
    for (SHORT other = 1; other < m_pView->SeatCount(); ++other) {
        CLandlordTableLocation* s = Seat(other);
        s->m_pHandCards1->RemoveAllCards();
        s->m_pHandCards2->RemoveAllCards();
        s->ShowHandArea1(FALSE);
        s->ShowHandArea2(FALSE);
    }
    return S_OK;
}

HRESULT CTable::HideStartButton() {
    if (m_pView) m_pView->ShowStartButton(FALSE);
    return S_OK;
}

HRESULT CTable::ClearAllSend() {
    if (m_pView) m_pView->ClearAllPlayed();
    return S_OK;
}

HRESULT CTable::SetTrickNo(SHORT trickno) {
    if (m_pView && trickno != m_pView->m_nTrickNo) {
        m_pView->m_nTrickNo = trickno;
        m_pView->m_bMyTurn = FALSE;
    }
    return S_OK;
}

HRESULT CTable::SetAdvUrl(LONG_PTR str) {
    if (m_pView && str) SetTimer(ControlWindow(), 210, 5000, nullptr);
    return S_OK;
}

HRESULT CTable::SetPokeSeparater(SHORT isseparater) {
    if (m_pView) m_pView->m_pHand->SetSeparate(isseparater == 1);
    return S_OK;
}

HRESULT CTable::HideStartSign() {
    if (!m_pView) return S_OK;
    for (auto& seat : m_pView->m_vLocations) seat->m_bReady = FALSE;
    RedrawNow();
    return S_OK;
}

HRESULT CTable::AddCardsToMyHandWithSort(SHORT count, card* cards) {
    if (m_pView) m_pView->AddCardsToMyHandWithSort(count, cards);
    return S_OK;
}

HRESULT CTable::SetRecvCards(SHORT loc, SHORT num, card* cards, SHORT, SHORT issend, SHORT, SHORT) {
    if (m_pView) m_pView->ShowPlayedCards(loc, num, cards, issend);
    return S_OK;
}

HRESULT CTable::StartOneTrick(SHORT loc) {
    if (m_pView) m_pView->StartOneTrick(loc);
    return S_OK;
}

HRESULT CTable::AddCardsToMyHandWithoutSort(SHORT count, card* cards) {
    if (!m_pView) return S_OK;
    for (SHORT i = 0; cards && i < count; ++i)
        m_pView->m_pHand->AddCardUnsorted(SHORT(cards[i].m_nValue), SHORT(cards[i].m_nColor));
    m_pView->PlaceMyHand();
    return S_OK;
}

HRESULT CTable::DeleteAllFromMyHand() {
    if (!m_pView) return S_OK;
    m_pView->m_pHand->RemoveAllCards();
    m_pView->PlaceMyHand();
    return S_OK;
}

HRESULT CTable::DeleteAllFromSend(SHORT loc) {
    if (CLandlordTableLocation* seat = Seat(loc)) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
    return S_OK;
}

HRESULT CTable::StartDeal() {
    if (!m_pView) return S_OK;
    for (auto& seat : m_pView->m_vLocations) seat->m_bReady = FALSE;
    m_pView->ShowStartButton(TRUE);
    InvalidateRect(ControlWindow(), nullptr, TRUE);
    return S_OK;
}

HRESULT CTable::SetPersonLocation(SHORT loc, LONG_PTR icon, LONG_PTR per) {
    if (CLandlordTableLocation* seat = Seat(loc)) {
        seat->m_hAvatar = reinterpret_cast<HICON>(icon);
        seat->m_pPerson = reinterpret_cast<PersonRecord*>(per);
        m_pView->UpdateLocation(loc);
    }
    return S_OK;
}

// The platform has no property frame: the page list is asked for and given back.
HRESULT CTable::Setup() {
    CAUUID pages{};
    if (SUCCEEDED(GetPages(&pages))) CoTaskMemFree(pages.pElems);
    return S_OK;
}

HRESULT CTable::SetBkColor(LONG color) {
    m_crBack = ULONG(color);
    if (!m_pView) return S_OK;
    CLandlordPokeTable_4& v = *m_pView;
    for (CGameButton* b : {&v.m_btnSend, &v.m_btnPass, &v.m_btnStart, &v.m_btnPrevTrick, &v.m_btnNextTrick,
                           &v.m_btnSave, &v.m_btnAutoPlay})
        b->SetColors(COLORREF(color), 0);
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

HRESULT CTable::SetUpPass(SHORT value) {
    if (m_pView) m_pView->m_nLevelThreshold = value;
    return S_OK;
}

HRESULT CTable::StartOneHand() {
    if (!m_pView) return S_OK;
    m_pView->NewHand();
    InvalidateRect(ControlWindow(), nullptr, TRUE);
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

HRESULT CTable::SetTrump(SHORT trump, SHORT is_sortwithcolor) {
    if (m_pView) m_pView->SetTrump(trump, is_sortwithcolor);
    return S_OK;
}

HRESULT CTable::SetReviewStyle(SHORT is_review) {
    if (m_pView) m_pView->m_bReview = is_review;
    return S_OK;
}

HRESULT CTable::SetLeftCards(SHORT loc, SHORT count, card* cards) {
    if (m_pView) m_pView->ShowLeftCards(loc, count, cards);
    return S_OK;
}

HRESULT CTable::SetBkBitmap(LONG_PTR bitmap) {
    if (!m_pView || !bitmap) return S_OK;
    CLandlordPokeTable_4& v = *m_pView;
    v.m_hBkBitmap = reinterpret_cast<HBITMAP>(bitmap);
    v.m_bBkBitmap = TRUE;
    if (v.m_hBkBrush) DeleteObject(v.m_hBkBrush);
    v.m_hBkBrush = CreatePatternBrush(v.m_hBkBitmap);
    v.m_bBkChanged = TRUE;
    v.m_pHand->SetBkBitmap(v.m_hBkBitmap);
    return S_OK;
}

HRESULT CTable::AddCardsToMyHandWithSort_InDeal(SHORT count, card* cards) {
    return AddCardsToMyHandWithSort(count, cards);
}

HRESULT CTable::SetSubType(SHORT subtype) {
    m_nSubType = subtype;
    return S_OK;
}

HRESULT CTable::ResetSound(SHORT issound) {
    if (m_pView) m_pView->m_bSound = issound == 1;
    return S_OK;
}

// ---- ITable ----

HRESULT CTable::get_BackColor(ULONG* color) {
    if (color) *color = m_crBack;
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
    if (!m_pView) return S_OK;
    KillTimer(ControlWindow(), 0);
    m_pView->m_bMyTurn = FALSE;
    return S_OK;
}

HRESULT CTable::SetDealNum(SHORT loc, SHORT num) {
    if (!m_pView) return S_OK;
    if (loc == -1) {
        for (SHORT i = 0; i < m_pView->SeatCount(); ++i) Seat(i)->m_nCardsLeft = num;
    } else if (CLandlordTableLocation* seat = Seat(loc)) {
        seat->m_nCardsLeft = num;
        if (num <= 10) m_pView->UpdateLocation(loc);
    }
    m_pView->m_nHighestBid = 0;
    return S_OK;
}

HRESULT CTable::SetRecvCardsInRecover(SHORT loc, SHORT num, card* cards) {
    if (m_pView) m_pView->RecoverPlayedCards(loc, num, cards);
    return S_OK;
}

HRESULT CTable::SetLastCards(SHORT loc, SHORT num, card* cards) {
    if (!m_pView) return S_OK;
    CLandlordPokeTable_4& v = *m_pView;
    v.m_pBottomCards->RemoveAllCards();
    if (loc == 0) {
        FillCardArea(*v.m_pBottomCards, num, cards);
        v.ShowBottomArea(TRUE);
        v.AddCardsToMyHandWithSort(num, cards);
        if (CLandlordTableLocation* me = Seat(0)) me->m_nCardsLeft = SHORT(me->m_nCardsLeft + num);
        SetTimer(ControlWindow(), 102, 8000, nullptr);
    }
    v.m_pCoveredCards->RemoveAllCards();
    v.ShowCoveredBottom(FALSE);
    return S_OK;
}

HRESULT CTable::SetLord(SHORT loc, SHORT score) {
    if (m_pView) m_pView->SetLord(loc, score);
    return S_OK;
}

HRESULT CTable::SetDeclareScore(SHORT loc, SHORT score) {
    CLandlordTableLocation* seat = Seat(loc);
    if (!seat) return S_OK;
    if (score < m_pView->m_nHighestBid) {
        m_pView->StopClock(loc);
        return S_OK;
    }
    seat->m_nDeclareScore = score;
    m_pView->m_nHighestBid = score;
    m_pView->StopClock(loc);
    m_pView->DrawLocationInfo(loc);
    return S_OK;
}

HRESULT CTable::AddMultiple() {
    if (m_pView) m_pView->m_nMultiple = SHORT(m_pView->m_nMultiple * 2);
    return S_OK;
}

HRESULT CTable::SetDeclareScore_MultipleInRecover(SHORT, SHORT lord, SHORT score, SHORT multiple) {
    if (!m_pView) return S_OK;
    m_pView->m_nHighestBid = score;
    if (lord >= 0) {
        m_pView->m_nMultiple = multiple;
        m_pView->m_nLordLocation = lord;
    }
    return S_OK;
}

HRESULT CTable::StartDeclare(SHORT loc) {
    if (!m_pView) return S_OK;
    m_pView->StartDeclare(loc);
    m_pView->m_pCoveredCards->RemoveAllCards();
    for (int i = 0; i < 8; ++i) m_pView->m_pCoveredCards->AddCard(2, 0);
    m_pView->ShowCoveredBottom(TRUE);
    return S_OK;
}

HRESULT CTable::AddCardsToHandInReview(SHORT loc, SHORT num, card* cards) {
    if (m_pView) m_pView->ShowHandInReview(loc, num, cards);
    return S_OK;
}

HRESULT CTable::ExposeCards(SHORT loc, SHORT count, card* cards) {
    if (!m_pView) return S_OK;
    m_pView->m_bExposed = TRUE;
    m_pView->ShowLeftCards(loc, count, cards);
    return S_OK;
}

HRESULT CTable::SetDeclareScoreInRecover(SHORT loc, SHORT score) {
    CLandlordTableLocation* seat = Seat(loc);
    if (!seat) return S_OK;
    seat->m_nDeclareScore = score;
    m_pView->m_nHighestBid = std::max(m_pView->m_nHighestBid, score);
    m_pView->HideBidButtons();
    m_pView->DrawLocationInfo(loc);
    return S_OK;
}

HRESULT CTable::GetMulti(LONG* multi) {
    if (multi) *multi = m_pView ? m_pView->m_nMultiple : 1;
    return S_OK;
}

HRESULT CTable::SetSmallCardBitmap(LONG_PTR face, LONG_PTR back) {
    if (m_pView)
        m_pView->SetSmallCardBitmap(reinterpret_cast<HBITMAP>(face), reinterpret_cast<HBITMAP>(back));
    return S_OK;
}

HRESULT CTable::SetAutoSend(SHORT isauto) {
    if (!m_pView) return S_OK;
    if (isauto == 1) {
        m_pView->m_btnSend.EnableWindow(FALSE);
        m_pView->m_btnPass.EnableWindow(FALSE);
        m_pView->m_bAutoPlay = TRUE;
    } else {
        m_pView->m_bAutoPlay = FALSE;
    }
    return S_OK;
}

HRESULT CTable::SetScoreInfo(SHORT num, SHORT index, LONG_PTR info) {
    if (m_pView) m_pView->SetScoreRow(num, index, reinterpret_cast<const ScoreRowRecord*>(info));
    return S_OK;
}

HRESULT CTable::ShowScoreInfo(SHORT isshow) {
    if (m_pView) m_pView->ShowScoreList(isshow == 1);
    return S_OK;
}

HRESULT CTable::SetJiaoBitmap(SHORT num, LONG_PTR bmps) {
    // Five sign bitmaps: more entries than that are not read, none change nothing.
    if (!m_pView || !bmps || num <= 0) return S_OK;
    const auto* list = reinterpret_cast<const HBITMAP*>(bmps);
    for (SHORT i = 0; i < std::min<SHORT>(num, 5); ++i)
        if (list[i]) m_pView->m_hSignBitmaps[i] = list[i];
    BITMAP bm{};
    if (m_pView->m_hSignBitmaps[0] && GetObject(m_pView->m_hSignBitmaps[0], sizeof bm, &bm)) {
        m_pView->m_nSignWidth = SHORT(bm.bmWidth);
        m_pView->m_nSignHeight = SHORT(bm.bmHeight);
    }
    return S_OK;
}

HRESULT CTable::SetType(SHORT type, SHORT subtype) {
    m_nType = type;
    m_nSubType = subtype;
    return S_OK;
}

HRESULT CTable::SetStartTimerOut(LONG timercount) {
    if (m_pView) m_pView->m_nStartTimeout = timercount;
    return S_OK;
}

HRESULT CTable::SetListBitmap(LONG_PTR left, LONG_PTR mid, LONG_PTR right) {
    if (m_pView)
        m_pView->m_scoreList.SetHeaderBitmaps(reinterpret_cast<HBITMAP>(left), reinterpret_cast<HBITMAP>(mid),
                                              reinterpret_cast<HBITMAP>(right));
    return S_OK;
}

HRESULT CTable::SetMoneyValue(LONG money) {
    if (m_pView) m_pView->SetMoneyValue(money);
    return S_OK;
}

HRESULT CTable::SetControlButtonVisible(SHORT isvisible) {
    if (!m_pView) return S_OK;
    m_pView->m_nControlButtonStyle = isvisible;
    InvalidateRect(ControlWindow(), nullptr, TRUE);
    return S_OK;
}

HRESULT CTable::SetLastCardsInLast(SHORT, SHORT num, card* cards) {
    if (!m_pView) return S_OK;
    CLandlordPokeTable_4& v = *m_pView;
    FillCardArea(*v.m_pBottomCards, num, cards);
    v.ShowBottomArea(TRUE);
    DeleteAllFromSend(2);
    return S_OK;
}
