// The client's notices and questions. CTimerDialog: a caption-less window that closes itself after its
// time-out, counts the seconds passed in front of its text and may ask with "同意" and "不同意"; modal (the
// caller reads the OK flag afterwards) or modeless (taken down by CloseDialog). CMessageDialog: a modal
// notice with one "确定" button and no time-out. Both are dragged by any point of their body.
#pragma once

#include "framework/game_button.h"

#include <platform/mfc/ui.h>

// Templates and pictures of the client executable.
inline constexpr UINT IDD_TIMER_DIALOG = 164;
inline constexpr UINT IDD_MESSAGE_DIALOG = 180;
inline constexpr UINT IDB_DIALOG_CORNER = 181;
inline constexpr UINT IDB_DIALOG_BUTTON = 182;
// Timers on the dialog's own window.
inline constexpr UINT_PTR kTimeoutTimer = 213;
inline constexpr UINT_PTR kTickTimer = 214;

class CTimerDialog : public CDialog {
public:
    explicit CTimerDialog(CWnd* pParent = nullptr);
    ~CTimerDialog() override;

    void SetTimeout(int ms) { m_nTimeout = ms; }
    void SetText(const char* text) { m_strText = text ? text : ""; }
    void HideButtons() { m_bMessageOnly = 1; }
    void ShowButtons() { m_bMessageOnly = 0; }
    // Shows the dialog without a modal loop, centred over `over` (its window rectangle and client size) or
    // over the screen.
    void ShowModeless(CWnd* over);
    // Clears the answer and, with a window, ends the dialog with IDCANCEL.
    void CloseDialog();

    CString m_strText;
    LONG m_nTimeout = 3000;
    SHORT m_nSeconds = 0;
    LONG m_bOK = 0;
    LONG m_bCancel = 0;
    LONG m_bMessageOnly = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

    void KillTimers();
    // Attaches and dresses the two buttons the first time; loads the button face once.
    void SetUpButtons();
    // Shows and places the two buttons for a dialog w wide, button 2 the default and focused.
    void PlaceButtons(int w);
    int TextWidth();

private:
    CBitmap m_bmpCorner;
    CBitmap m_bmpButton;
    CGameButton m_btnAgree;
    CGameButton m_btnRefuse;
};

class CMessageDialog : public CDialog {
public:
    explicit CMessageDialog(CWnd* pParent = nullptr);
    void SetText(const char* text) { m_strText = text ? text : ""; }

    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    CBitmap m_bmpCorner;
    CBitmap m_bmpButton;
    CGameButton m_btnOK;
};
