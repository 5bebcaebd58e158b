// The standard controls as window classes: thin wrappers that send the controls' own messages.
#pragma once

#include "platform/mfc/wnd.h"

// Each class adds typed calls to CWnd that turn into a message to the wrapped window or, for the
// scroll bar, into a global scroll function on its handle. None of them declares a data member, so
// settings such as the check mark, image, selection or tools stay with the control and are asked
// for again on each call. The inline calls therefore need a window first, made by Create or
// otherwise attached to the object.
class PLATFORM_API CButton : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, WPARAM(nCheck)); }
    // Answers combined bits, so test them with a mask: a checked button with the focus gives
    // 0x0001 | 0x0008 = 0x0009, where GetCheck gives 1.
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    // Changes only the pressed look; the check mark is left to SetCheck.
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, WPARAM(bHighlight)); }
    // The low word holds the button's own BS_ styles, the high word the general WS_ ones:
    // 0x5001000B gives 0x000B, BS_OWNERDRAW.
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    HICON SetIcon(HICON icon) { return HICON(SendMessage(BM_SETIMAGE, IMAGE_ICON, LPARAM(icon))); }
    HICON GetIcon() const { return HICON(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }

    // Called for a button with BS_OWNERDRAW when its parent passes WM_DRAWITEM on.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class PLATFORM_API CStatic : public CWnd {
public:
    using CWnd::Create;
    // Labels that are never looked up can share the default id; one that GetDlgItem must find
    // needs its own.
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    HICON SetIcon(HICON icon) { return HICON(SendMessage(STM_SETICON, WPARAM(icon))); }
    HICON GetIcon() const { return HICON(SendMessage(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP bmp) { return HBITMAP(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, LPARAM(bmp))); }
    HBITMAP GetBitmap() const { return HBITMAP(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

class PLATFORM_API CEdit : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSel(int nStart, int nEnd, BOOL bNoScroll = FALSE);
    void GetSel(int& nStart, int& nEnd) const;
    void ReplaceSel(LPCSTR text, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, bCanUndo, LPARAM(text));
    }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(nChars)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, bReadOnly)); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    // The message takes characters first and lines second, the reverse of the parameters:
    // LineScroll(3) sends 0 and 3.
    void LineScroll(int nLines, int nChars = 0) {
        SendMessage(EM_LINESCROLL, WPARAM(nChars), LPARAM(nLines));
    }
};

// The scroll bar's settings are its own window's SB_CTL bar.
class PLATFORM_API CScrollBar : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The leading :: is needed here and below, as the plain name would find the member itself.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
    void GetScrollRange(int* pMin, int* pMax) const { ::GetScrollRange(m_hWnd, SB_CTL, pMin, pMax); }
    void SetScrollRange(int nMin, int nMax, BOOL bRedraw = TRUE) {
        ::SetScrollRange(m_hWnd, SB_CTL, nMin, nMax, bRedraw);
    }
    // The caller fills in cbSize and fMask. The answer is the resulting scroll position, so 0 need
    // not mean failure.
    BOOL SetScrollInfo(LPSCROLLINFO si, BOOL bRedraw = TRUE) {
        return ::SetScrollInfo(m_hWnd, SB_CTL, si, bRedraw);
    }
    BOOL GetScrollInfo(LPSCROLLINFO si, UINT nMask = SIF_ALL) const;
};

class PLATFORM_API CToolTipCtrl : public CWnd {
public:
    using CWnd::Create;
    // A top-most tooltip window owned by pParentWnd's top-level window.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool named by its window (TTF_IDISHWND) when nIDTool is 0, else by id over rect of pWnd.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    // Window and id together name the tool, so pass the pair given to AddTool.
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, LPARAM(lpMsg)); }
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
    int SetMaxTipWidth(int iWidth) { return int(SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth)); }

private:
    // Static, as a tool is described by the arguments alone.
    static TOOLINFO ToolOf(CWnd* pWnd, UINT_PTR nIDTool, LPCSTR text);
};
