// The control's window and what happens in it: the hand window, painting, sizing, the timers, the buttons,
// the mouse and the hand control's events. Every event is raised inside the handler that causes it, with
// the control held alive, since a sink may call back into it or release it.
#include "table.h"

#include "core/table_dialog.h"
#include "core/table_ids.h"

#include <platform/axhost.h>

namespace ids = table_ids;

// ---- The window ----

HWND CTable::CreateControlWindow(HWND parent, const RECT& pos) {
    m_hWnd = CreateDialogIndirectParam(nullptr, &TableDialogTemplate(), parent, &CTable::DialogProc,
                                       reinterpret_cast<LPARAM>(this));
    if (!m_hWnd) return nullptr;
    MoveWindow(m_hWnd, pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top, FALSE);
    ShowWindow(m_hWnd, SW_SHOW);
    return m_hWnd;
}

INT_PTR CALLBACK CTable::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hwnd, DWLP_USER, lp);
        auto* self = reinterpret_cast<CTable*>(lp);
        self->m_hWnd = hwnd;
        self->OnInitDialog();
        return FALSE;
    }
    auto* self = reinterpret_cast<CTable*>(GetWindowLongPtr(hwnd, DWLP_USER));
    if (!self) return FALSE;
    switch (msg) {
    case WM_ERASEBKGND:
        self->OnEraseBkgnd(reinterpret_cast<HDC>(wp));
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 1);
        return TRUE;
    case WM_SIZE: self->OnSize(); return TRUE;
    case WM_TIMER: self->OnTimer(wp); return TRUE;
    case WM_LBUTTONDOWN: self->OnLButtonDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return TRUE;
    case WM_RBUTTONDOWN: self->OnRButtonDown(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}); return TRUE;
    case WM_DRAWITEM: self->OnDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp)); return TRUE;
    case WM_COMMAND:
        if (HIWORD(wp) == BN_CLICKED) self->OnCommand(LOWORD(wp));
        return TRUE;
    case WM_DESTROY: SetWindowLongPtr(hwnd, DWLP_USER, 0); return FALSE;
    default: return FALSE;
    }
}

// The buttons draw themselves once the view has its seats.
void CTable::OnDrawItem(DRAWITEMSTRUCT* dis) {
    if (!m_pView || m_pView->SeatCount() <= 0 || !dis) return;
    if (auto* button = dynamic_cast<CButton*>(CWnd::FromHandlePermanent(dis->hwndItem)))
        button->DrawItem(dis);
}

void CTable::OnInitDialog() {
    m_hHandWnd = CreateWindowEx(0, ATLAXWIN_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                                reinterpret_cast<HMENU>(UINT_PTR(ids::kHandWnd)), nullptr, nullptr);
    plat::ComPtr<IUnknown> host;
    if (!m_hHandWnd || FAILED(AtlAxGetHost(m_hHandWnd, host.ReleaseAndGetAddressOf()))) return;
    if (auto ax = host.As<IAxWinHostWindow>()) ax->CreateControl(u"Felto.Poke", m_hHandWnd, nullptr);
    // Only the local hand's control is listened to.
    plat::ComPtr<IUnknown> hand;
    if (SUCCEEDED(AtlAxGetControl(m_hHandWnd, hand.ReleaseAndGetAddressOf()))) m_handSink.Advise(hand.Get());
}

void CTable::OnSize() {
    if (!m_pView) return;
    RECT rc{};
    GetClientRect(ControlWindow(), &rc);
    m_pView->PrepareBackground(&rc);
    m_pView->Relayout();
}

void CTable::OnEraseBkgnd(HDC dc) {
    if (m_pView) m_pView->DrawTable(dc);
}

void CTable::OnTimer(UINT_PTR id) {
    HWND wnd = ControlWindow();
    if (!m_pView) return;
    if (m_pView->m_bReview) {
        KillTimer(wnd, id);
        return;
    }
    switch (id) {
    case 103:
        KillTimer(wnd, id);
        OnStartClicked();
        return;
    case 102:
        KillTimer(wnd, id);
        m_pView->ShowBottomArea(FALSE);
        return;
    case 210: KillTimer(wnd, id); return;
    default: break;
    }
    if (id < UINT_PTR(m_pView->SeatCount()) && m_pView->OnClockTick(UINT(id)) == 1) {
        auto hold = KeepAlive();
        TableEvents::TimeOut(Events(), SHORT(id));
    }
}

void CTable::OnCommand(int id) {
    if (!m_pView) return;
    switch (id) {
    case ids::kSend: OnSendClicked(); break;
    case ids::kPass: OnPassClicked(); break;
    case ids::kPrevTrick: OnPrevTrickClicked(); break;
    case ids::kNextTrick: OnNextTrickClicked(); break;
    case ids::kSave: OnSaveClicked(); break;
    case ids::kAutoPlay: OnAutoPlayClicked(); break;
    case ids::kStart: OnStartClicked(); break;
    case ids::kBid1:
    case ids::kBid2:
    case ids::kBid3:
    case ids::kBidPass: OnBidClicked(id); break;
    case ids::kExit: OnExitClicked(); break;
    case ids::kPrevStep: OnPrevStepClicked(); break;
    case ids::kNextStep: OnNextStepClicked(); break;
    case ids::kPause: OnPauseClicked(); break;
    case ids::kSetup: OnSetupClicked(); break;
    default: break;
    }
}

void CTable::OnLButtonDown(POINT p) {
    if (!m_pView || m_pView->m_nControlButtonStyle != 1) return;
    auto label = [](const RECT& r) { return RECT{r.left, r.top, r.right + 30, r.bottom}; };
    const RECT setup = label(m_pView->m_rcSetup), exit = label(m_pView->m_rcExit);
    if (PtInRect(&setup, p))
        OnSetupClicked();
    else if (PtInRect(&exit, p))
        OnExitClicked();
}

void CTable::OnRButtonDown(POINT p) {
    auto hold = KeepAlive();
    TableEvents::DClick(Events(), SHORT(p.x), SHORT(p.y));
}

void CTable::OnSendClicked() {
    if (!m_pView || !m_pView->m_bPlaying || m_pView->m_bAutoPlay) return;
    auto hold = KeepAlive();
    m_pView->m_bTimedOut = FALSE;
    SHORT num = 0;
    card* cards = m_pView->GetSelectedCardArray(&num);
    if (!cards) return;
    TableEvents::RequestSend(Events(), num, reinterpret_cast<LONG_PTR>(cards));
    CoTaskMemFree(cards);
}

void CTable::OnPassClicked() {
    if (!m_pView->m_bPlaying || m_pView->m_bAutoPlay) return;
    auto hold = KeepAlive();
    m_pView->m_bTimedOut = FALSE;
    TableEvents::GuoPai(Events());
    if (m_pView) m_pView->StopClock(0);
}

void CTable::OnPrevTrickClicked() {
    auto hold = KeepAlive();
    TableEvents::PreTrick(Events());
}

void CTable::OnNextTrickClicked() {
    auto hold = KeepAlive();
    TableEvents::NextTrick(Events());
}

void CTable::OnSaveClicked() {
    auto hold = KeepAlive();
    TableEvents::Save(Events());
}

void CTable::OnAutoPlayClicked() {
    if (!m_pView->m_bPlaying) return;
    if (m_pView->m_btnAutoPlay.GetToggleState()) {
        m_pView->m_btnSend.EnableWindow(FALSE);
        m_pView->m_btnPass.EnableWindow(FALSE);
        m_pView->m_bAutoPlay = TRUE;
    } else {
        m_pView->m_bAutoPlay = FALSE;
    }
}

void CTable::OnStartClicked() {
    auto hold = KeepAlive();
    CLandlordPokeTable_4& v = *m_pView;
    if (v.m_btnStart.m_hWnd) v.m_btnStart.ShowWindow(SW_HIDE);
    v.ResetTable();
    v.ShowScoreList(FALSE);
    if (!v.m_bPlaying) return;
    for (auto& seat : v.m_vLocations) {
        seat->m_pPlayedCards->RemoveAllCards();
        seat->ShowPlayedArea(FALSE);
    }
    TableEvents::RequestDeal(Events());
    if (!m_pView) return;
    m_pView->ShowBottomArea(FALSE);
    KillTimer(ControlWindow(), 103);
}

void CTable::OnBidClicked(int id) {
    if (!m_pView->m_bPlaying) return;
    auto hold = KeepAlive();
    long k = id == ids::kBid1 ? 1 : id == ids::kBid2 ? 2 : id == ids::kBid3 ? 3 : 0;
    TableEvents::Declare(Events(), SHORT(k * m_pView->m_nBetUnit));
}

void CTable::OnExitClicked() {
    auto hold = KeepAlive();
    TableEvents::Exit(Events());
}

void CTable::OnPrevStepClicked() {
    auto hold = KeepAlive();
    TableEvents::PreNo(Events());
}

void CTable::OnNextStepClicked() {
    auto hold = KeepAlive();
    TableEvents::NextNo(Events());
}

void CTable::OnPauseClicked() {
    auto hold = KeepAlive();
    if (m_pView->m_btnPause.GetToggleState())
        TableEvents::AutoReview(Events());
    else
        TableEvents::Pause(Events());
}

void CTable::OnSetupClicked() {
    auto hold = KeepAlive();
    TableEvents::Setup(Events());
}

void CTable::OnPokeNotify(LONG value) {
    if (m_pView) m_pView->m_pHand->EchoNotify(SHORT(value), -1);
}

void CTable::OnPokeRequestSend() {
    if (!m_pView) return;
    CLandlordPokeTable_4& v = *m_pView;
    if (v.m_bPlaying && v.m_btnSend.m_hWnd && v.m_btnSend.IsWindowEnabled() && !v.m_bPlayLightOff &&
        v.m_bMyTurn)
        OnSendClicked();
}
