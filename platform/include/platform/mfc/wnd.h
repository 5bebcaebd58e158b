// Window classes: CWnd wraps a window handle, CFrameWnd is a top-level frame, CWinApp the application.
//
// Messages reach an object through one mechanism: every window a CWnd owns has the framework's window
// procedure, which calls the virtual WindowProc; WindowProc calls OnWndMsg, which cracks the message and
// calls the virtual On... handler of that message (OnPaint, OnLButtonDown(UINT, CPoint), ...). A class
// handles a message by overriding its handler; the base handler does the default (Default(): the window's
// previous procedure with the message being handled). Messages without a handler (WM_USER and above,
// say) are taken by overriding WindowProc and passing the rest on to the base.
//
// A window is created through Create/CreateEx (the object is attached before the window's first message,
// so OnCreate runs) or taken over with SubclassWindow/SubclassDlgItem. Attached objects are kept in the
// permanent map (FromHandlePermanent); FromHandle wraps any other window in a temporary object.
// Control notifications (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR..., scroll
// messages) that the parent does not take are reflected to the control's own object (OnChildNotify).
#pragma once

#include "platform/controls.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/ctlhost.h"
#include "platform/mfc/gdi.h"
#include "platform/mfc/types.h"
#include "platform/user.h"

#include <vector>

class CMenu;
class CScrollBar;
class CWinApp;
class CDocTemplate;

class PLATFORM_API CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget();
    // A command: a menu item or accelerator (nCode 0), or a control's notification code. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);
};

class PLATFORM_API CWnd : public CCmdTarget {
public:
    CWnd() = default;
    // Destroys a window that is still attached.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    friend bool operator==(const CWnd& a, const CWnd& b) { return a.m_hWnd == b.m_hWnd; }

    // ---- The permanent map ----
    static CWnd* FromHandle(HWND hwnd); // permanent object, else a temporary one; null for null
    static CWnd* FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd); // maps the object without taking the window's messages
    HWND Detach();
    // Takes the window's messages: its procedure becomes the framework's, the old one is the default.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- Creation and destruction ----
    // A null class name uses the framework's own window class (arrow cursor, no background brush).
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    // Runs after WM_NCDESTROY, once the object is detached: a heap-only class deletes itself here.
    virtual void PostNcDestroy();

    // ---- Message dispatch ----
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The previous window procedure (the class's own for windows made by Create).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(); // DefWindowProc with the message being handled
    // Called by the application's loop for messages to this window or its children; TRUE eats it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // A notification reflected from the parent; TRUE when this control handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The message being handled by the innermost framework window procedure.
    static const MSG* GetCurrentMessage();

    // ---- Handlers: each base handler does the default ----
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnClose();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnNcPaint();
    virtual BOOL OnNcActivate(BOOL bActive);
    virtual void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    virtual void OnNcMouseMove(UINT nHitTest, CPoint point);
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnSizing(UINT fwSide, LPRECT pRect);
    virtual void OnMove(int x, int y);
    virtual void OnMoving(UINT fwSide, LPRECT pRect);
    virtual void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    virtual void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnMouseLeave();
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Owner-draw: the default passes a control's item to the control's object (DrawItem), a menu's item
    // to the menu object attached to its handle.
    virtual void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // nCtlColor is a CTLCOLOR_ value; the default answers the class's brush.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // The default reflects a control's notification to the control, then routes the command (OnCmdMsg).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The default reflects to the sender; a tooltip's text request for a tool named by its window
    // (TTF_IDISHWND) goes to that window's object.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // ---- Hosted COM controls (ctlhost.h) ----
    // Creates the control and its window as child nID of pParentWnd; this object wraps that window.
    BOOL CreateControl(REFCLSID clsid, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID);
    // The hosted control (no reference added); null when this window hosts none.
    IUnknown* GetControlUnknown() const;
    // Events of the controls hosted in this window, by control id and dispatch id.
    virtual std::span<const plat::EventSinkEntry> GetEventSinkMap() const;
    // Routes one event; the default calls the map's entry. DISP_E_MEMBERNOTFOUND without one.
    virtual HRESULT OnEvent(UINT nCtlID, DISPID dispid, DISPPARAMS* pParams);

    // ---- Member wrappers of the window calls ----
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    void MoveWindow(int x, int y, int w, int h, BOOL bRepaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, w, h, bRepaint);
    }
    void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE) {
        MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint);
    }
    // pWndInsertAfter may be one of wndTop, wndBottom, wndTopMost, wndNoTopMost.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* wp) const { return ::GetWindowPlacement(m_hWnd, wp); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* wp) { return ::SetWindowPlacement(m_hWnd, wp); }
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT r, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, r, bErase); }
    void InvalidateRgn(CRgn* rgn, BOOL bErase = TRUE) {
        ::InvalidateRgn(m_hWnd, rgn ? HRGN(*rgn) : nullptr, bErase);
    }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT r = nullptr, CRgn* rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, r, rgn ? HRGN(*rgn) : nullptr, flags);
    }
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    int ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
    // The window takes the region: the handle is spent (a CRgn still holding it deletes nothing later).
    int SetWindowRgn(HRGN rgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, rgn, bRedraw); }
    int GetWindowRgn(HRGN out) const { return ::GetWindowRgn(m_hWnd, out); }

    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, nIDEvent, nElapse, proc);
    }
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return ::SendMessage(m_hWnd, msg, wp, lp);
    }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return ::PostMessage(m_hWnd, msg, wp, lp);
    }
    LRESULT SendDlgItemMessage(int nID, UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return ::SendMessage(::GetDlgItem(m_hWnd, nID), msg, wp, lp);
    }

    void SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }
    int GetWindowText(LPSTR buf, int size) const { return ::GetWindowText(m_hWnd, buf, size); }
    void GetWindowText(CString& out) const;
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    void SetDlgItemText(int nID, LPCSTR text) { ::SetWindowText(::GetDlgItem(m_hWnd, nID), text); }
    int GetDlgItemText(int nID, CString& out) const;
    void SetDlgItemInt(int nID, UINT value, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* pTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nID, UINT nCheck) { SendDlgItemMessage(nID, BM_SETCHECK, nCheck); }
    UINT IsDlgButtonChecked(int nID) const { return UINT(SendDlgItemMessage(nID, BM_GETCHECK)); }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    DWORD GetStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return DWORD(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetTopLevelParent() const { return FromHandle(::GetAncestor(m_hWnd, GA_ROOT)); }
    CWnd* SetParent(CWnd* pWndNewParent) {
        return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
    }
    BOOL IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }
    CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }

    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) {
        return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
    }
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    void SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw = TRUE) {
        ::SetScrollRange(m_hWnd, nBar, nMin, nMax, bRedraw);
    }
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO si, BOOL bRedraw = TRUE) {
        return ::SetScrollInfo(m_hWnd, nBar, si, bRedraw);
    }
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO si, UINT nMask = SIF_ALL) const;

protected:
    WNDPROC m_pfnSuper = nullptr; // the procedure the window had before the framework's

private:
    explicit CWnd(HWND special) : m_hWnd(special) {}
    void ReleaseControlSite();
    plat::ControlSite* m_pCtrlSite = nullptr;
    friend struct CWndAccess;
};

// A top-level frame. Commands it does not handle go to the application object. Frames are made with
// new: the object deletes itself after its window is gone.
class PLATFORM_API CFrameWnd : public CWnd {
public:
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0);
    using CWnd::Create;
    // Creates the frame from resource nIDResource: its title is the part of string nIDResource before the
    // first line break (empty when the string is missing).
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr);
    BOOL OnCmdMsg(UINT nID, int nCode) override;
    void PostNcDestroy() override;
    static const CRect rectDefault;
};

// The application object (one per program). Run serves the platform's message loop until WM_QUIT,
// letting the main window's objects look at each message first (PreTranslateMessage).
class PLATFORM_API CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The application owns its document templates (mfc/doc.h) and deletes them with itself.
    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::vector<CDocTemplate*>& DocTemplates() const { return m_docTemplates; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCSTR m_pszAppName = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

private:
    std::vector<CDocTemplate*> m_docTemplates;
};

PLATFORM_API CWinApp* AfxGetApp();
PLATFORM_API CWnd* AfxGetMainWnd();
PLATFORM_API HINSTANCE AfxGetInstanceHandle();
PLATFORM_API HINSTANCE AfxGetResourceHandle();
// Registers (once) a window class of the framework procedure with these attributes; answers its name.
PLATFORM_API LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                        HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
// Starts an application: InitInstance, then Run when it succeeded, then ExitInstance. The exit code.
PLATFORM_API int AfxWinMain();
