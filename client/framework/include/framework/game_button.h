// CGameButton: the owner-drawn push button of the client's windows and dialogs and of the table control.
// It paints its own face (face colour, 3-D edge, state icon, face bitmap, caption), lights up when the
// mouse is over a flat button, can act as a toggle, and relays mouse moves to a tooltip window.
//
// One library, two views: the client's code has SetBorder; the table control's code (compiled with
// VYN_GAMEBUTTON_TABLE defined) has not, so its buttons always draw the border.
#pragma once

#include "platform/mfc/ctrl.h"

class CGameButton : public CButton {
public:
    CGameButton();
    ~CGameButton() override;

    // Icons are the caller's; a null one is simply not drawn.
    void SetStateIcons(HICON hNormal, HICON hPressed, HICON hHot, HICON hDisabled);
    void SetIconPair(HICON hHot, HICON hNormal);
    // Face bitmaps, drawn centred at their own size; the caller keeps them.
    void SetBitmaps(CBitmap* pNormal, CBitmap* pDisabled);
    // The face becomes a solid brush of crFace, owned by the button.
    void SetColors(COLORREF crFace, COLORREF crText);
    void SetToggle(BOOL bToggle, BOOL bReleaseOnFocus);
    void SetIconFill(BOOL bFill);
    BOOL GetToggleState() const { return m_bToggled; }
    void SetToolTipWindow(HWND hToolTip) { m_hToolTip = hToolTip; }
#ifndef VYN_GAMEBUTTON_TABLE
    void SetBorder(BOOL bBorder) {
        m_bBorder = bBorder;
    }
#endif

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    bool TracksHot() const;
    HICON ChooseIcon(UINT state) const;
    void DrawEdgeFor(CDC* dc, CRect r, UINT state) const;
    void DrawFace(CDC* dc, const CRect& r, UINT state);
    void DrawCaption(CDC* dc, CRect r, const CString& caption, bool below_icon);

    HBRUSH m_hFaceBrush;
    COLORREF m_crFace;
    COLORREF m_crText = RGB(0, 0, 0);
    int m_nIconWidth = 32;
    int m_nIconHeight = 32;
    HICON m_hIconNormal = nullptr;
    HICON m_hIconPressed = nullptr;
    HICON m_hIconHot = nullptr;
    HICON m_hIconDisabled = nullptr;
    BOOL m_bHot = FALSE;
    BOOL m_bIconStyle = FALSE;
    BOOL m_bFlat = FALSE;
    BOOL m_bToggleMode = FALSE;
    BOOL m_bIconFill = FALSE;
    BOOL m_bToggled = FALSE;
    BOOL m_bReleaseOnFocus = FALSE;
    BOOL m_bBorder = TRUE;
    CString m_strToolTip;
    HWND m_hToolTip = nullptr;
    CBitmap* m_pBitmapNormal = nullptr;
    CBitmap* m_pBitmapDisabled = nullptr;
};
