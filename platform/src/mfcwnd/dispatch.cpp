// CWnd message dispatch: WindowProc cracks each message into its virtual handler.
#include "mfcwnd/wndstate.h"
#include "platform/mfc/menu.h"

namespace plat::mfc {
namespace {

// Takes window messages apart and hands them to CWnd's virtual handlers. WindowProc records the
// message as the current one and calls OnWndMsg, which tries three groups of cases in turn; what
// none of them claims goes to DefWindowProc. The base handlers mostly call Default(), which passes
// the recorded message to the window's previous procedure. Notifications from child controls are
// offered first to the control's own object through Reflect and OnChildNotify, and the parent
// deals with them only if the control declines.
CPoint PointOf(LPARAM lp) {
    // The halves are signed 16-bit numbers: a low word of 0xFFF6 is -10, which occurs on a monitor
    // left of the primary one.
    return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

CWnd* WndOf(WPARAM wp) {
    return CWnd::FromHandle(reinterpret_cast<HWND>(wp));
}

} // namespace

// Handlers split by kind, each answering whether the message was one of its own.
struct CWndAccess {
    static bool Lifecycle(CWnd& w, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
        switch (msg) {
        // The result matters here: -1 from OnCreate makes Windows give up creating the window.
        case WM_CREATE: r = w.OnCreate(reinterpret_cast<LPCREATESTRUCT>(lp)); return true;
        // Handlers without a return value leave r at the 0 set by OnWndMsg, whatever Default()
        // returned inside them.
        case WM_DESTROY: w.OnDestroy(); return true;
        case WM_NCDESTROY: w.OnNcDestroy(); return true;
        case WM_CLOSE: w.OnClose(); return true;
        case WM_PAINT: w.OnPaint(); return true;
        case WM_ERASEBKGND: r = w.OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wp))); return true;
        case WM_NCPAINT: w.OnNcPaint(); return true;
        case WM_NCACTIVATE: r = w.OnNcActivate(BOOL(wp)); return true;
        case WM_NCCALCSIZE: w.OnNcCalcSize(BOOL(wp), reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)); return true;
        case WM_NCHITTEST: r = w.OnNcHitTest(PointOf(lp)); return true;
        case WM_NCLBUTTONDOWN: w.OnNcLButtonDown(UINT(wp), PointOf(lp)); return true;
        case WM_NCMOUSEMOVE: w.OnNcMouseMove(UINT(wp), PointOf(lp)); return true;
        case WM_SIZE: w.OnSize(UINT(wp), LOWORD(DWORD_PTR(lp)), HIWORD(DWORD_PTR(lp))); return true;
        case WM_SIZING: w.OnSizing(UINT(wp), reinterpret_cast<LPRECT>(lp)); return true;
        // A position can be negative and is read as signed, while the client size in WM_SIZE is
        // not.
        case WM_MOVE: w.OnMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); return true;
        case WM_MOVING: w.OnMoving(UINT(wp), reinterpret_cast<LPRECT>(lp)); return true;
        case WM_GETMINMAXINFO: w.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp)); return true;
        case WM_SHOWWINDOW: w.OnShowWindow(BOOL(wp), UINT(lp)); return true;
        case WM_ACTIVATE:
            // The low word is the activation state and the high word is nonzero for a minimized
            // window.
            w.OnActivate(LOWORD(wp), CWnd::FromHandle(reinterpret_cast<HWND>(lp)), HIWORD(wp) != 0);
            return true;
        case WM_SETFOCUS: w.OnSetFocus(WndOf(wp)); return true;
        case WM_KILLFOCUS: w.OnKillFocus(WndOf(wp)); return true;
        case WM_TIMER: w.OnTimer(UINT_PTR(wp)); return true;
        }
        return false;
    }

    static bool Input(CWnd& w, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
        switch (msg) {
        case WM_MOUSEMOVE: w.OnMouseMove(UINT(wp), PointOf(lp)); return true;
        case WM_LBUTTONDOWN: w.OnLButtonDown(UINT(wp), PointOf(lp)); return true;
        case WM_LBUTTONUP: w.OnLButtonUp(UINT(wp), PointOf(lp)); return true;
        case WM_LBUTTONDBLCLK: w.OnLButtonDblClk(UINT(wp), PointOf(lp)); return true;
        case WM_RBUTTONDOWN: w.OnRButtonDown(UINT(wp), PointOf(lp)); return true;
        case WM_RBUTTONUP: w.OnRButtonUp(UINT(wp), PointOf(lp)); return true;
        case WM_MOUSEWHEEL:
            // The delta is signed, so 0xFF88 is -120, one notch towards the user. The point is in
            // screen coordinates, unlike that of the button and move messages.
            r = w.OnMouseWheel(GET_KEYSTATE_WPARAM(wp), short(GET_WHEEL_DELTA_WPARAM(wp)), PointOf(lp));
            return true;
        case WM_MOUSELEAVE: w.OnMouseLeave(); return true;
        case WM_SETCURSOR:
            r = w.OnSetCursor(WndOf(wp), LOWORD(DWORD_PTR(lp)), HIWORD(DWORD_PTR(lp)));
            return true;
        // The low word is the repeat count; the high word holds the scan code and the key state
        // flags.
        case WM_KEYDOWN: w.OnKeyDown(UINT(wp), LOWORD(DWORD_PTR(lp)), HIWORD(DWORD_PTR(lp))); return true;
        case WM_KEYUP: w.OnKeyUp(UINT(wp), LOWORD(DWORD_PTR(lp)), HIWORD(DWORD_PTR(lp))); return true;
        case WM_CHAR: w.OnChar(UINT(wp), LOWORD(DWORD_PTR(lp)), HIWORD(DWORD_PTR(lp))); return true;
        }
        return false;
    }

    static bool Controls(CWnd& w, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
        switch (msg) {
        case WM_COMMAND:
            // An unclaimed command reports false, so WindowProc still passes it to DefWindowProc.
            if (!w.OnCommand(wp, lp)) return false;
            r = 0;
            return true;
        case WM_NOTIFY: {
            // A separate result keeps a value written by a declining OnNotify out of r.
            LRESULT nr = 0;
            if (!w.OnNotify(wp, lp, &nr)) return false;
            r = nr;
            return true;
        }
        case WM_DRAWITEM:
            w.OnDrawItem(int(wp), reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
            r = TRUE;
            return true;
        case WM_MEASUREITEM:
            w.OnMeasureItem(int(wp), reinterpret_cast<LPMEASUREITEMSTRUCT>(lp));
            r = TRUE;
            return true;
        case WM_INITMENUPOPUP:
            w.OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wp)), LOWORD(DWORD_PTR(lp)),
                              HIWORD(DWORD_PTR(lp)) != 0);
            return true;
        // The position has only 16 bits, so a longer range must be read with GetScrollInfo. The
        // scroll bar pointer is null for the window's own bars.
        case WM_HSCROLL: w.OnHScroll(LOWORD(wp), SHORT(HIWORD(wp)), ScrollBarOf(lp)); return true;
        case WM_VSCROLL: w.OnVScroll(LOWORD(wp), SHORT(HIWORD(wp)), ScrollBarOf(lp)); return true;
        }
        // The seven colour messages are consecutive, so the difference is the control type:
        // WM_CTLCOLORMSGBOX gives 0, WM_CTLCOLOREDIT 1 and WM_CTLCOLORSTATIC 6.
        if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
            HBRUSH b = w.OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wp)),
                                    CWnd::FromHandle(reinterpret_cast<HWND>(lp)), msg - WM_CTLCOLORMSGBOX);
            r = reinterpret_cast<LRESULT>(b);
            return true;
        }
        return false;
    }

    // Sends a parent's notification to the control's own object. The control's Default() then works on
    // the control's window with the parent's message, as the control's own procedure would have seen it.
    static bool Reflect(HWND child, UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) {
        // Only a control with a permanent object can answer; for others the result is false and
        // the parent carries on.
        CWnd* c = CWnd::FromHandlePermanent(child);
        return c && c->OnChildNotify(msg, wp, lp, r);
    }
};

} // namespace plat::mfc

using namespace plat::mfc;

const MSG* CWnd::GetCurrentMessage() {
    return &CurrentMessage::Get();
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Must be set before OnWndMsg runs, because Default() and the reflecting handlers take the
    // message from here.
    CurrentMessage scope(m_hWnd, message, wParam, lParam);
    LRESULT r = 0;
    // WM_NCDESTROY may have deleted the object by the time OnWndMsg returns. It counts as handled,
    // so no member is used after it; keep it that way.
    if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
    return r;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT r = 0;
    // The || stops at the first group that claims the message, so no later group sees it.
    bool handled = CWndAccess::Lifecycle(*this, message, wParam, lParam, r) ||
                   CWndAccess::Input(*this, message, wParam, lParam, r) ||
                   CWndAccess::Controls(*this, message, wParam, lParam, r);
    if (handled && pResult) *pResult = r;
    return handled;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // After Detach there is no window left to pass a message to.
    if (!m_hWnd) return 0;
    // A subclassed window goes on to the procedure it had before; one without it gets the system's
    // default.
    return ::CallWindowProc(m_pfnSuper ? m_pfnSuper : &::DefWindowProc, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG& m = CurrentMessage::Get();
    // Sends the recorded parameters, so changing a handler's by-value arguments has no effect
    // here. Changes made through a pointer, as to a MINMAXINFO, do reach the procedure.
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    // Declining by default leaves the notification to the parent.
    return FALSE;
}

// ---- Default handlers ----

int CWnd::OnCreate(LPCREATESTRUCT) {
    return int(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnNcDestroy() {
    // Comes first because DefWindowProc does nothing once the handle is detached.
    Default();
    CWinApp* app = AfxGetApp();
    // Losing the main window ends the message loop; the pointer is cleared first so that nobody
    // finds a dead window through it.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Must come before PostNcDestroy, after which no member may be touched.
    Detach();
    PostNcDestroy(); // may delete this
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return BOOL(Default());
}
void CWnd::OnNcPaint() {
    Default();
}
BOOL CWnd::OnNcActivate(BOOL) {
    return BOOL(Default());
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    return Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnSizing(UINT, LPRECT) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnMoving(UINT, LPRECT) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return BOOL(Default());
}
void CWnd::OnMouseLeave() {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return BOOL(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    const MSG& m = CurrentMessage::Get();
    LRESULT r = 0;
    // lParam is 0 when the message comes from the window's own scroll bar, so there is no control
    // to ask. OnVScroll works the same way.
    if (!m.lParam ||
        !CWndAccess::Reflect(reinterpret_cast<HWND>(m.lParam), m.message, m.wParam, m.lParam, &r))
        Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    const MSG& m = CurrentMessage::Get();
    LRESULT r = 0;
    if (!m.lParam ||
        !CWndAccess::Reflect(reinterpret_cast<HWND>(m.lParam), m.message, m.wParam, m.lParam, &r))
        Default();
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    const MSG& m = CurrentMessage::Get();
    LRESULT r = 0;
    // For a menu item hwndItem holds a menu handle, not a window, so it must not be reflected.
    if (dis && dis->CtlType != ODT_MENU &&
        CWndAccess::Reflect(dis->hwndItem, m.message, m.wParam, m.lParam, &r))
        return;
    if (dis && dis->CtlType == ODT_MENU && plat::mfc::DrawMenuItem(dis)) return;
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    const MSG& m = CurrentMessage::Get();
    LRESULT r = 0;
    // The measure structure carries no window handle, so the control is looked up by its id among
    // this window's children.
    if (mis && mis->CtlType != ODT_MENU &&
        CWndAccess::Reflect(::GetDlgItem(m_hWnd, int(mis->CtlID)), m.message, m.wParam, m.lParam, &r))
        return;
    if (mis && mis->CtlType == ODT_MENU && plat::mfc::MeasureMenuItem(this, mis)) return;
    Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    const MSG& m = CurrentMessage::Get();
    LRESULT r = 0;
    // A dialog gets WM_CTLCOLORDLG with its own handle; without this test it would reflect the
    // message to itself.
    if (pWnd && pWnd->m_hWnd != m_hWnd &&
        CWndAccess::Reflect(pWnd->m_hWnd, m.message, m.wParam, m.lParam, &r))
        return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    HWND ctrl = reinterpret_cast<HWND>(lParam);
    // A control that claims its notification keeps it from OnCmdMsg. Menu and accelerator commands
    // have no control handle and go there directly.
    if (ctrl && CWndAccess::Reflect(ctrl, WM_COMMAND, wParam, lParam, &r)) return TRUE;
    return OnCmdMsg(LOWORD(wParam), int(SHORT(HIWORD(wParam))));
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    if (hdr->hwndFrom != m_hWnd && CWndAccess::Reflect(hdr->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    // For a tool registered by window handle, idFrom is that handle, and the request reaches the
    // parent named in ToolOf. It is passed on to the tool's own object.
    if (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW) {
        CWnd* tool = FromHandlePermanent(reinterpret_cast<HWND>(hdr->idFrom));
        // Excluding this object stops the forwarded call from forwarding to itself without end.
        if (tool && tool != this) return tool->OnNotify(wParam, lParam, pResult);
    }
    return FALSE;
}
