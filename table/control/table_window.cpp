// The control's window (dialog 104) and what happens in it: the hand window, painting, sizing, the timers,
// the buttons, the mouse and the hand control's events. The view decides; the control raises the events,
// each inside the handler that causes it, with the control held alive, since a sink may call back into it
// or release it.
#include "table.h"

#include "core/table_dialog.h"
#include "core/table_ids.h"

#include <platform/axhost.h>

namespace ids = table_ids;

const plat::DialogTemplate* CTable::WindowDialog() const {
    return &TableDialogTemplate();
}

void CTable::OnInitDialog() {
    m_hHandWnd = CreateWindowEx(0, ATLAXWIN_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, ControlWindow(),
                                reinterpret_cast<HMENU>(UINT_PTR(ids::kHandWnd)), nullptr, nullptr);
    plat::ComPtr<IUnknown> host;
    if (!m_hHandWnd || FAILED(AtlAxGetHost(m_hHandWnd, host.ReleaseAndGetAddressOf()))) return;
    if (auto ax = host.As<IAxWinHostWindow>()) ax->CreateControl(u"Felto.Poke", m_hHandWnd, nullptr);
    // Only the local hand's control is listened to.
    plat::ComPtr<IUnknown> hand;
    if (SUCCEEDED(AtlAxGetControl(m_hHandWnd, hand.ReleaseAndGetAddressOf()))) m_handSink.Advise(hand.Get());
}

// All drawing happens while the background is erased.
bool CTable::OnEraseBackground(HDC dc) {
    if (m_pView) m_pView->DrawTable(dc);
    return true;
}

// The table paints (as its background is erased), then the card areas with something to paint in the same
// pass, on the paint's context.
bool CTable::OnMessage(UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg != WM_PAINT) return false;
    PAINTSTRUCT ps{};
    BeginPaint(ControlWindow(), &ps);
    plat::PaintHostedControls(ControlWindow(), ps.hdc);
    EndPaint(ControlWindow(), &ps);
    *result = 0;
    return true;
}

void CTable::OnDraw(HDC dc, const RECT& bounds) {
    if (!m_pView) return;
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
    IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
    m_pView->DrawTable(dc);
    RestoreDC(dc, saved);
}

void CTable::OnSize(UINT, int cx, int cy) {
    if (m_pView) m_pView->Resize(RECT{0, 0, cx, cy});
}

void CTable::OnDrawItem(UINT, DRAWITEMSTRUCT* dis) {
    if (m_pView) m_pView->DrawButton(dis);
}

void CTable::OnTimer(UINT_PTR id) {
    if (!m_pView) return;
    switch (m_pView->OnTimer(id)) {
    case CLandlordPokeTable_3::Tick::kStartTimedOut: OnStartClicked(); break;
    case CLandlordPokeTable_3::Tick::kMyClockRanOut:
        Raise([&](plat::ConnectionPoint& e) { TableEvents::TimeOut(e, SHORT(id)); });
        break;
    case CLandlordPokeTable_3::Tick::kNothing: break;
    }
}

// A left click in the label area of 设置 or 退出 acts as the button; a right click anywhere on the window
// itself raises DClick, also while watching or in review.
void CTable::OnMouse(UINT msg, POINT p, UINT) {
    if (msg == WM_RBUTTONDOWN) {
        Raise([&](plat::ConnectionPoint& e) { TableEvents::DClick(e, SHORT(p.x), SHORT(p.y)); });
    } else if (msg == WM_LBUTTONDOWN && m_pView) {
        if (int id = m_pView->LabelAt(p)) OnCommand(UINT(id), BN_CLICKED, nullptr);
    }
}

void CTable::OnCommand(UINT id, UINT code, HWND) {
    if (!m_pView || code != BN_CLICKED) return;
    switch (id) {
    case ids::kSend: OnSendClicked(); break;
    case ids::kPass: OnPassClicked(); break;
    case ids::kPrevTrick: Raise(TableEvents::PreTrick); break;
    case ids::kNextTrick: Raise(TableEvents::NextTrick); break;
    case ids::kSave: Raise(TableEvents::Save); break;
    case ids::kAutoPlay: m_pView->ToggleAutoPlay(); break;
    case ids::kStart: OnStartClicked(); break;
    case ids::kBid1:
    case ids::kBid2:
    case ids::kBid3:
    case ids::kBidPass: OnBidClicked(int(id)); break;
    case ids::kExit: Raise(TableEvents::Exit); break;
    case ids::kPrevStep: Raise(TableEvents::PreNo); break;
    case ids::kNextStep: Raise(TableEvents::NextNo); break;
    case ids::kPause: OnPauseClicked(); break;
    case ids::kSetup: Raise(TableEvents::Setup); break;
    default: break;
    }
}

// The array is the control's to free once the event has returned.
void CTable::OnSendClicked() {
    if (!m_pView) return;
    auto hold = KeepAlive();
    SHORT num = 0;
    card* cards = m_pView->TakePlay(&num);
    if (!cards) return;
    TableEvents::RequestSend(Events(), num, reinterpret_cast<LONG_PTR>(cards));
    CoTaskMemFree(cards);
}

void CTable::OnPassClicked() {
    if (!m_pView->MayPass()) return;
    auto hold = KeepAlive();
    TableEvents::GuoPai(Events());
    if (m_pView) m_pView->StopClock(0);
}

void CTable::OnStartClicked() {
    auto hold = KeepAlive();
    if (!m_pView->PrepareDeal()) return;
    TableEvents::RequestDeal(Events());
    if (m_pView) m_pView->DealRequested();
}

void CTable::OnBidClicked(int id) {
    SHORT score = 0;
    if (!m_pView->BidFor(id, &score)) return;
    Raise([&](plat::ConnectionPoint& e) { TableEvents::Declare(e, score); });
}

void CTable::OnPauseClicked() {
    if (m_pView->PausePressed())
        Raise(TableEvents::AutoReview);
    else
        Raise(TableEvents::Pause);
}

void CTable::OnPokeNotify(LONG value) {
    if (m_pView) m_pView->EchoHandNotify(value);
}

void CTable::OnPokeRequestSend() {
    if (m_pView && m_pView->MayRequestSend()) OnSendClicked();
}
