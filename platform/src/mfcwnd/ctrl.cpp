// The standard controls' window classes.
#include "platform/mfc/ctrl.h"
#include "mfcwnd/wndstate.h"

namespace plat::mfc {

// Creates the standard control windows by passing fixed window class names to the CWnd creation
// calls, and turns member calls into control messages. Owner drawing arrives by way of the parent:
// its WM_DRAWITEM is reflected to OnChildNotify, which calls the virtual DrawItem. The tooltip
// methods describe a tool through ToolOf, so that adding, updating and deleting agree on its
// identity.
CScrollBar* ScrollBarOf(LPARAM lp) {
    return dynamic_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lp)));
}

} // namespace plat::mfc

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // TRUE here and as the return value ends the handling; otherwise the parent's OnDrawItem would
    // go on to Default().
    if (pResult) *pResult = TRUE;
    return TRUE;
}

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetSel(int nStart, int nEnd, BOOL bNoScroll) {
    SendMessage(EM_SETSEL, WPARAM(nStart), LPARAM(nEnd));
    if (!bNoScroll) SendMessage(EM_LINESCROLL, 0, 0);
}

void CEdit::GetSel(int& nStart, int& nEnd) const {
    // The positions are read through pointers because the message's return value has only 16 bits
    // for each.
    DWORD start = 0, end = 0;
    SendMessage(EM_GETSEL, WPARAM(&start), LPARAM(&end));
    nStart = int(start);
    nEnd = int(end);
}

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO si, UINT nMask) const {
    // The size must be set before the call, or Windows rejects the structure.
    si->cbSize = sizeof(SCROLLINFO);
    si->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, si);
}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    HWND owner = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr))
        return FALSE;
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

TOOLINFO CToolTipCtrl::ToolOf(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR text) {
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.lpszText = const_cast<LPSTR>(text);
    // Id 0 makes the whole window the tool: it is identified by its handle, and its parent gets
    // the notifications. Any other id names an area inside pWnd.
    if (nIDTool == 0) {
        ti.uFlags = TTF_IDISHWND;
        ti.hwnd = pWnd ? ::GetParent(pWnd->m_hWnd) : nullptr;
        ti.uId = reinterpret_cast<UINT_PTR>(pWnd ? pWnd->m_hWnd : nullptr);
    } else {
        ti.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
        ti.uId = nIDTool;
    }
    return ti;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    TOOLINFO ti = ToolOf(pWnd, nIDTool, lpszText);
    // Matters only for a tool with an id of its own; with TTF_IDISHWND the control ignores the
    // rectangle.
    if (lpRectTool) ti.rect = *lpRectTool;
    return BOOL(SendMessage(TTM_ADDTOOL, 0, LPARAM(&ti)));
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    // A tool is found by window and id, so no text is needed.
    TOOLINFO ti = ToolOf(pWnd, nIDTool, nullptr);
    SendMessage(TTM_DELTOOL, 0, LPARAM(&ti));
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti = ToolOf(pWnd, nIDTool, lpszText);
    SendMessage(TTM_UPDATETIPTEXT, 0, LPARAM(&ti));
}
