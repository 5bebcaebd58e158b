/*
 * Shows two borderless pop-ups built from the templates registered here: a question that closes
 * itself after a timeout, and a message with one button. Both measure their text to find their
 * width, then place themselves and their buttons in pixels. The erase handlers paint the
 * background and the text, so a tick of the question's counter just invalidates a small rectangle.
 * The question's closing paths stop its timers first, and m_bOK and m_bCancel tell the caller how
 * it ended.
 */
#include "framework/timer_dialog.h"

#include <platform/resource.h>

namespace {

constexpr plat::DialogItem kTimerItems[] = {
    {"Button", "同意", IDOK, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 12, 22, 24, 12},
    {"Button", "不同意", IDCANCEL, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 72, 22, 24, 12},
};
constexpr plat::DialogItem kMessageItems[] = {
    {"Button", "确定", IDOK, BS_OWNERDRAW | WS_VISIBLE | WS_TABSTOP, 0, 62, 60, 30, 14},
};
// Pop-ups without caption or border.
constexpr plat::DialogTemplate kTemplates[] = {
    {int(IDD_TIMER_DIALOG), WS_POPUP | DS_SETFONT, 0, 0, 0, 119, 37, nullptr, "Arial", 9, kTimerItems},
    {int(IDD_MESSAGE_DIALOG), WS_POPUP | DS_SETFONT, 0, 0, 0, 154, 90, nullptr, "宋体", 10, kMessageItems},
};
// Constructed during static initialisation; kTemplates is constexpr and is therefore already
// filled in by then.
const plat::DialogTemplateRegistrar kRegistrar(nullptr, kTemplates);

constexpr COLORREF kFrame = RGB(187, 220, 255);
constexpr int kButtonW = 50, kButtonH = 20;

// Does nothing once a bitmap is held, so the erase handlers can call it each time. A failed load
// leaves the object empty and is tried again on the next call.
void LoadOnce(CBitmap& bmp, UINT id) {
    if (!bmp.GetSafeHandle()) bmp.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
}

void DressButton(CGameButton& button, CWnd* dialog, UINT id, CBitmap& face) {
    // A button can be subclassed once per window, and ShowModeless may come here after
    // OnInitDialog already has.
    if (!button.m_hWnd) button.SubclassDlgItem(id, dialog);
    button.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
    button.SetBitmaps(&face, &face);
}

int MeasureText(CWnd& dialog, const CString& text) {
    CClientDC dc(&dialog);
    // The dialog's own font must be selected; the context's default font would give another width
    // than DrawMessage needs.
    CFont* old = dc.SelectObject(dialog.GetFont());
    int w = dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(old);
    return w;
}

// The frame colour, a white inside 6 px in, and the corner picture.
void PaintBackground(CWnd& dialog, CDC* dc, CBitmap& corner, int corner_y) {
    CRect r;
    dialog.GetClientRect(&r);
    dc->FillSolidRect(&r, kFrame);
    // In a window of 200 x 85 the white runs from 6 to 194 and from 6 to 79, leaving the frame
    // colour around it.
    CRect inside(r.left + 6, r.top + 6, r.right - 6, r.bottom - 6);
    dc->FillSolidRect(&inside, RGB(255, 255, 255));
    BITMAP bm{};
    if (corner.GetSafeHandle() && corner.GetBitmap(&bm)) {
        CDC mem;
        mem.CreateCompatibleDC(dc);
        CBitmap* old = mem.SelectObject(&corner);
        dc->BitBlt(0, corner_y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        // The bitmap is released from the context before that goes, so that the next erase can
        // select it again.
        mem.SelectObject(old);
    }
}

// The counter (when above 0) and the text, in the dialog's font on the background.
void DrawMessage(CWnd& dialog, CDC* dc, const CString& text, int seconds) {
    CFont* old = dc->SelectObject(dialog.GetFont());
    int mode = dc->SetBkMode(TRANSPARENT);
    if (seconds > 0) {
        CString counter;
        counter.Format("[%d]", seconds);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->TextOut(4, 25, counter);
    }
    dc->TextOut(30, 25, text);
    dc->SetBkMode(mode);
    dc->SelectObject(old);
}

// A press anywhere in the body moves the caption-less window as a caption press would.
void DragByBody(CWnd& dialog, CPoint point) {
    dialog.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(WORD(point.x), WORD(point.y)));
}

} // namespace

// ---- CTimerDialog ----

CTimerDialog::CTimerDialog(CWnd* pParent) : CDialog(IDD_TIMER_DIALOG, pParent) {}

CTimerDialog::~CTimerDialog() {
    if (m_hWnd) KillTimers();
}

void CTimerDialog::KillTimers() {
    KillTimer(kTimeoutTimer);
    KillTimer(kTickTimer);
}

void CTimerDialog::SetUpButtons() {
    LoadOnce(m_bmpButton, IDB_DIALOG_BUTTON);
    DressButton(m_btnAgree, this, IDOK, m_bmpButton);
    DressButton(m_btnRefuse, this, IDCANCEL, m_bmpButton);
}

int CTimerDialog::TextWidth() {
    // The text starts at x 30, so the extra 50 leave 20 pixels to its right: a text of 120 makes a
    // window of 170.
    return MeasureText(*this, m_strText) + 50;
}

void CTimerDialog::PlaceButtons(int w) {
    int x1 = 10, x2 = w - 60;
    // Above 150 the two buttons and the gap between them, 50 pixels each, are centred: a width of
    // 250 puts them at 50 and 150. Otherwise they keep 10 pixels from the edges: a width of 140
    // puts them at 10 and 80.
    if (SHORT(w) > 150) {
        x1 = (w - 150) / 2;
        x2 = x1 + 100;
    }
    for (auto [button, x] : {std::pair{&m_btnAgree, x1}, std::pair{&m_btnRefuse, x2}}) {
        button->ShowWindow(SW_SHOW);
        button->SetWindowPos(nullptr, x, 50, kButtonW, kButtonH, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Refusing is the default, so a stray Enter does not agree.
    SetDefID(IDCANCEL);
    m_btnRefuse.SetFocus();
}

BOOL CTimerDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_bMessageOnly) SetUpButtons();
    int w = TextWidth();
    if (m_bMessageOnly) {
        for (int id : {IDOK, IDCANCEL})
            if (CWnd* b = GetDlgItem(id)) b->ShowWindow(SW_HIDE);
        SetWindowPos(nullptr, 0, 0, w, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        SetWindowPos(nullptr, 0, 0, w, 85, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PlaceButtons(w);
    }
    m_nSeconds = 0;
    SetTimer(kTimeoutTimer, UINT(m_nTimeout));
    SetTimer(kTickTimer, 1000);
    // FALSE, because PlaceButtons may have set the focus and Windows must not move it.
    return FALSE;
}

// Creates the window on the first call and reuses it while it exists, so text, size and button
// places are worked out again here.
void CTimerDialog::ShowModeless(CWnd* over) {
    if (!m_hWnd) Create(IDD_TIMER_DIALOG, nullptr);
    if (!m_hWnd) return;
    m_nSeconds = 0;
    if (!m_bMessageOnly) SetUpButtons();
    int w = TextWidth(), h = m_bMessageOnly ? 60 : 85;
    int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    if (over && over->m_hWnd) {
        CRect wr, cr;
        over->GetWindowRect(&wr);
        over->GetClientRect(&cr);
        // Centred over the given window, with its client size: left 100, client width 800 and a
        // dialog of 200 give x 400. Without such a window the screen is used.
        x = wr.left + (cr.Width() - w) / 2;
        y = wr.top + (cr.Height() - h) / 2;
    }
    SetWindowPos(&CWnd::wndTopMost, x, y, w, h, SWP_NOACTIVATE);
    if (m_bMessageOnly) {
        for (int id : {IDOK, IDCANCEL})
            if (CWnd* b = GetDlgItem(id)) b->ShowWindow(SW_HIDE);
    } else {
        PlaceButtons(w);
    }
    ShowWindow(SW_SHOWNORMAL);
    // Paints at once, without waiting for the caller to return to its message loop.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Closes without an answer: both flags end as 0, even when there is no window.
void CTimerDialog::CloseDialog() {
    m_bOK = 0;
    m_bCancel = 0;
    if (!m_hWnd) return;
    KillTimers();
    EndDialog(IDCANCEL);
}

void CTimerDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimeoutTimer) {
        KillTimers();
        m_bOK = 0;
        // The base version is called on purpose of the flags: this class's OnCancel would set
        // m_bCancel, and a timeout would look like a refusal.
        CDialog::OnCancel();
    } else if (nIDEvent == kTickTimer) {
        ++m_nSeconds;
        // Covers the counter, from x 4 up to the text at 30, so the text is not redrawn each
        // second.
        CRect counter(4, 25, 30, 50);
        InvalidateRect(&counter, TRUE);
    } else {
        CDialog::OnTimer(nIDEvent);
    }
}

void CTimerDialog::OnOK() {
    KillTimers();
    m_bOK = 1;
    CDialog::OnOK();
}

void CTimerDialog::OnCancel() {
    KillTimers();
    m_bCancel = 1;
    EndDialog(IDCANCEL);
}

BOOL CTimerDialog::OnEraseBkgnd(CDC* pDC) {
    LoadOnce(m_bmpCorner, IDB_DIALOG_CORNER);
    PaintBackground(*this, pDC, m_bmpCorner, 0);
    // m_nSeconds is 0 until the first tick, and DrawMessage shows no counter for 0.
    DrawMessage(*this, pDC, m_strText, m_nSeconds);
    return TRUE;
}

void CTimerDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    DragByBody(*this, point);
}

// ---- CMessageDialog ----

CMessageDialog::CMessageDialog(CWnd* pParent) : CDialog(IDD_MESSAGE_DIALOG, pParent) {}

BOOL CMessageDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadOnce(m_bmpButton, IDB_DIALOG_BUTTON);
    DressButton(m_btnOK, this, IDOK, m_bmpButton);
    int w = MeasureText(*this, m_strText) + 50;
    // One window height below the middle: on a screen 1080 high, 497 + 85 = 582.
    int x = (::GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - 85) / 2 + 85;
    SetWindowPos(nullptr, x, y, w, 85, SWP_NOZORDER | SWP_NOACTIVATE);
    // The template's button size places it; it is drawn 50 x 20.
    CRect t(0, 0, 30, 14);
    MapDialogRect(&t);
    m_btnOK.SetWindowPos(nullptr, (w - t.Width()) / 2, 80 - t.Height(), kButtonW, kButtonH,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    m_btnOK.SetFocus();
    SetDefID(IDOK);
    // TRUE lets Windows give the focus to the first control, which is this same button.
    return TRUE;
}

BOOL CMessageDialog::OnEraseBkgnd(CDC* pDC) {
    LoadOnce(m_bmpCorner, IDB_DIALOG_CORNER);
    // The corner picture sits one pixel lower than in the question.
    PaintBackground(*this, pDC, m_bmpCorner, 1);
    DrawMessage(*this, pDC, m_strText, 0);
    return TRUE;
}

void CMessageDialog::OnLButtonDown(UINT nFlags, CPoint point) {
    CDialog::OnLButtonDown(nFlags, point);
    DragByBody(*this, point);
}
