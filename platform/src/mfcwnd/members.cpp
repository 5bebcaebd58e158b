// CWnd member wrappers that need more than one call.
#include "mfcwnd/wndstate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // A null pWndInsertAfter passes a null handle, which is the value of HWND_TOP, so the window
    // moves to the top unless nFlags holds SWP_NOZORDER.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// A RECT is laid out as two POINTs, so one call with a count of 2 maps both corners; the null
// target window stands for the screen.
void CWnd::ClientToScreen(LPRECT r) const {
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::ScreenToClient(LPRECT r) const {
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2);
}

// Centred over the owner (or parent, or the given window); a window without one centres on the screen.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CRect me;
    GetWindowRect(me);
    HWND over = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetParent(m_hWnd);
    CRect area(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (over) ::GetWindowRect(over, area);
    int x = area.left + (area.Width() - me.Width()) / 2;
    int y = area.top + (area.Height() - me.Height()) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // A window of its own stays on the screen.
        x = std::clamp(x, 0, std::max(0, ::GetSystemMetrics(SM_CXSCREEN) - me.Width()));
        y = std::clamp(y, 0, std::max(0, ::GetSystemMetrics(SM_CYSCREEN) - me.Height()));
    } else {
        POINT p{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &p);
        x = p.x;
        y = p.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowText(CString& out) const {
    // The length leaves out the terminator, hence the n + 1 in the call that fills the buffer.
    int n = GetWindowTextLength();
    LPSTR buf = out.GetBuffer(n);
    ::GetWindowText(m_hWnd, buf, n + 1);
    out.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& out) const {
    // Emptied first, so a missing control gives an empty string and a length of 0 instead of the
    // caller's old text.
    out.Empty();
    if (HWND item = ::GetDlgItem(m_hWnd, nID)) FromHandle(item)->GetWindowText(out);
    return out.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT value, BOOL bSigned) {
    char buf[16];
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", int(value));
    else
        std::snprintf(buf, sizeof buf, "%u", value);
    SetDlgItemText(nID, buf);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* pTrans, BOOL bSigned) const {
    CString text;
    GetDlgItemText(nID, text);
    char* end = nullptr;
    long long v = bSigned ? std::strtoll(text, &end, 10) : (long long)std::strtoull(text, &end, 10);
    // The whole text must be a number: "12a" stops at the 'a' and fails. Empty text needs its own
    // test, because there the end pointer also rests on a terminator.
    bool ok = !text.IsEmpty() && end && *end == 0;
    if (pTrans) *pTrans = ok;
    return ok ? UINT(v) : 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    SendMessage(WM_SETFONT, WPARAM(pFont ? HFONT(*pFont) : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

static BOOL ModifyLong(HWND h, int index, DWORD remove, DWORD add, UINT flags) {
    DWORD old = DWORD(::GetWindowLong(h, index));
    // Bits are removed before others are added, so a bit in both masks ends up set: old 5, remove
    // 4, add 2 gives 3.
    DWORD now = (old & ~remove) | add;
    if (now == old) return FALSE;
    ::SetWindowLong(h, index, LONG(now));
    // SetWindowPos is called just to apply the caller's flags, such as SWP_FRAMECHANGED; size,
    // position, order and activation stay as they are.
    if (flags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO si, UINT nMask) const {
    si->cbSize = sizeof(SCROLLINFO);
    si->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, si);
}
