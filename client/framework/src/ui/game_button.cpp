/*
 * Paints an owner-drawn button with optional icons, bitmaps, caption and tooltip, and tracks its
 * hover and toggle state. The mouse and focus handlers change m_bHot and m_bToggled and ask for a
 * repaint; DrawItem then turns these flags and the item state into an edge, an icon, a face and a
 * caption. The setters store their values without asking for a repaint, so a change to a visible
 * button shows at its next paint. Icons and bitmaps are borrowed, while the face brush is replaced
 * and deleted here.
 */
#include "framework/game_button.h"

// The face brush starts as the system's shared one; deleting it later is harmless.
CGameButton::CGameButton()
    : m_hFaceBrush(::GetSysColorBrush(COLOR_BTNFACE)), m_crFace(::GetSysColor(COLOR_BTNFACE)) {}

CGameButton::~CGameButton() {
    ::DeleteObject(m_hFaceBrush);
}

void CGameButton::SetStateIcons(HICON hNormal, HICON hPressed, HICON hHot, HICON hDisabled) {
    m_hIconNormal = hNormal;
    m_hIconPressed = hPressed;
    m_hIconHot = hHot;
    m_hIconDisabled = hDisabled;
}

void CGameButton::SetIconPair(HICON hHot, HICON hNormal) {
    // The hot icon also serves as the pressed one and the normal icon as the disabled one, so a
    // pair fills all four states.
    SetStateIcons(hNormal, hHot, hHot, hNormal);
}

void CGameButton::SetBitmaps(CBitmap* pNormal, CBitmap* pDisabled) {
    m_pBitmapNormal = pNormal;
    m_pBitmapDisabled = pDisabled;
}

void CGameButton::SetColors(COLORREF crFace, COLORREF crText) {
    m_crFace = crFace;
    m_crText = crText;
    ::DeleteObject(m_hFaceBrush);
    // The button owns this brush and deletes it in the destructor or at the next colour change.
    // DrawItem fills the background with it.
    m_hFaceBrush = ::CreateSolidBrush(crFace);
}

void CGameButton::SetToggle(BOOL bToggle, BOOL bReleaseOnFocus) {
    m_bToggleMode = bToggle;
    m_bReleaseOnFocus = bReleaseOnFocus;
}

void CGameButton::SetIconFill(BOOL bFill) {
    m_bIconFill = bFill;
}

// ---- Drawing ----

HICON CGameButton::ChooseIcon(UINT state) const {
    // The pressed and disabled icons are considered only while the button is hot. A button that is
    // not hot shows the normal icon, even when held down by the keyboard.
    if (!m_bHot) return m_hIconNormal;
    if ((state & ODS_SELECTED) && m_hIconPressed) return m_hIconPressed;
    if ((state & ODS_DISABLED) && m_hIconDisabled) return m_hIconDisabled;
    return m_hIconHot;
}

// A flat button shows no edge until the mouse is over it; a disabled one none unless it is held down.
void CGameButton::DrawEdgeFor(CDC* dc, CRect r, UINT state) const {
    // A toggled button stays sunken whatever its border, hover or disabled state says.
    if (m_bToggled) {
        dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT);
    } else if (m_bBorder && !(state & ODS_DISABLED)) {
        if (state & ODS_SELECTED)
            dc->DrawEdge(r, EDGE_SUNKEN, BF_RECT);
        else if (m_bHot || !m_bFlat)
            dc->DrawEdge(r, EDGE_RAISED, BF_RECT);
    }
}

void CGameButton::DrawFace(CDC* dc, const CRect& r, UINT state) {
    bool disabled = state & ODS_DISABLED;
    CBitmap* face = disabled ? m_pBitmapDisabled : m_pBitmapNormal;
    dc->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_crText);
    if (!face || !face->m_hObject) return;
    // MFC returns here the size set earlier with SetBitmapDimension, not one measured from the
    // pixels. If none was set the size is 0 by 0 and nothing is copied.
    CSize size = face->GetBitmapDimension();
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) return;
    CBitmap* old = mem.SelectObject(face);
    // Centres the bitmap without scaling: a face 20 wide in a button 60 wide starts 20 pixels from
    // the left. A larger face starts at a negative offset instead.
    dc->BitBlt(r.left + (r.Width() - size.cx) / 2, r.top + (r.Height() - size.cy) / 2, size.cx, size.cy, &mem,
               0, 0, SRCCOPY);
    // The face must leave the memory DC before that DC is destroyed, as the bitmap belongs to the
    // caller and is selected again at the next paint.
    mem.SelectObject(old);
}

void CGameButton::DrawCaption(CDC* dc, CRect r, const CString& caption, bool below_icon) {
    if (below_icon) {
        r.bottom -= 5;
        dc->DrawText(caption, r, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    } else {
        dc->DrawText(caption, r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

void CGameButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!m_hWnd || !::IsWindow(m_hWnd) || !lpDrawItemStruct) return;
    DWORD style = GetStyle();
    // The style bits can switch these flags on but not off: removing BS_FLAT or BS_ICON later
    // leaves the flag set.
    if (style & BS_FLAT) m_bFlat = TRUE;
    if (style & BS_ICON) m_bIconStyle = TRUE;
    CString caption;
    GetWindowText(caption);

    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!dc) return;
    CRect r(lpDrawItemStruct->rcItem);
    UINT state = lpDrawItemStruct->itemState;
    ::FillRect(*dc, r, m_hFaceBrush);
    DrawEdgeFor(dc, r, state);

    HICON icon = ChooseIcon(state);
    // A filling icon is the whole picture, so the bitmap, focus frame and caption are left out.
    if (m_bIconFill && icon) {
        ::DrawIconEx(*dc, r.left, r.top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
        return;
    }
    // The icon sits above the middle to leave room for a caption: in a button 60 high, an icon 32
    // high starts at 28 / 3 - 5 = 4 pixels from the top.
    if (icon)
        ::DrawIconEx(*dc, r.left + (r.Width() - m_nIconWidth) / 2,
                     r.top + (r.Height() - m_nIconHeight) / 3 - 5, icon, m_nIconWidth, m_nIconHeight, 0,
                     nullptr, DI_NORMAL);

    dc->SetBkMode(TRANSPARENT);
    DrawFace(dc, r, state);
    if ((state & ODS_FOCUS) && !(state & ODS_DISABLED)) {
        CRect focus = r;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(focus);
    }
    // The caption goes to the bottom edge if an icon was drawn or the button has the icon style;
    // otherwise it is centred.
    if (!caption.IsEmpty()) DrawCaption(dc, r, caption, m_bIconStyle || icon);
    dc->SetBkMode(OPAQUE);
}

// ---- Mouse, focus and tooltip ----

bool CGameButton::TracksHot() const {
    // DrawItem sets m_bFlat from the same style bit, so a bordered BS_FLAT button tracks the mouse
    // from its first paint at the latest.
    return m_bBorder && m_bFlat && (GetStyle() & BS_FLAT);
}

void CGameButton::OnMouseMove(UINT nFlags, CPoint point) {
    CButton::OnMouseMove(nFlags, point);
    if (!TracksHot()) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    HWND under = ::WindowFromPoint(screen);
    // A drag that began elsewhere with the left button down must not light up the buttons it
    // passes over.
    if ((nFlags & MK_LBUTTON) && !m_bHot) return;
    if (under == m_hWnd && ::GetActiveWindow() && !m_bHot) {
        m_bHot = TRUE;
        Invalidate(TRUE);
        // A leave request is used up once WM_MOUSELEAVE arrives, so it is made anew each time the
        // button turns hot. Without it OnMouseLeave would not run and the button would stay hot.
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&tme);
    }
    if (m_hToolTip) {
        MSG msg{m_hWnd,
                WM_MOUSEMOVE,
                WPARAM(nFlags),
                MAKELPARAM(WORD(screen.x), WORD(screen.y)),
                DWORD(::GetMessageTime()),
                screen};
        ::SendMessage(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
}

void CGameButton::OnMouseLeave() {
    if (!TracksHot()) return;
    m_bHot = FALSE;
    Invalidate(TRUE);
}

void CGameButton::OnKillFocus(CWnd* pNewWnd) {
    m_bHot = FALSE;
    if (!dynamic_cast<CGameButton*>(pNewWnd)) return;
    // This is reached when the focus passes to another CGameButton, which lets a group act like
    // radio buttons: pressing one releases the one pressed before.
    if (m_bReleaseOnFocus) m_bToggled = FALSE;
    CButton::OnKillFocus(pNewWnd);
    Invalidate(TRUE);
}

// Toggle flips on the press, so a click's handler already sees the new state.
void CGameButton::OnLButtonDown(UINT nFlags, CPoint point) {
    m_bToggled = m_bToggleMode ? !m_bToggled : FALSE;
    CButton::OnLButtonDown(nFlags, point);
}

void CGameButton::OnLButtonUp(UINT nFlags, CPoint point) {
    if (!m_bToggleMode) m_bToggled = FALSE;
    Invalidate(TRUE);
    // The base call notifies the parent of the click, and that handler may run for long or even
    // destroy the window. The state change and repaint request therefore come first, and nothing
    // here follows the call.
    CButton::OnLButtonUp(nFlags, point);
}

// Both the narrow and the wide request are answered with the narrow caption: all text here is CP936.
BOOL CGameButton::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr || (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW))
        return CButton::OnNotify(wParam, lParam, pResult);
    // The caption is kept in a member because the tooltip reads the pointer after this method
    // returns; a local string would be gone by then.
    GetWindowText(m_strToolTip);
    LPSTR text = const_cast<LPSTR>(m_strToolTip.GetString());
    if (hdr->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        info->lpszText = text;
        info->hinst = AfxGetResourceHandle();
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        info->lpszText = reinterpret_cast<LPWSTR>(text);
        info->hinst = AfxGetResourceHandle();
    }
    if (pResult) *pResult = 0;
    return TRUE;
}
