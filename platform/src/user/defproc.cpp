// Default message handling.
#include "platform/gdi.h"
#include "user/wnd.h"

namespace plat::ui {
namespace {

// Null text counts as empty. The stored text stays in code page 936, and only the native title is
// converted to UTF-8.
LRESULT SetText(HWND h, LPCSTR text) {
    Window* w = Find(h);
    if (!w) return FALSE;
    w->text = text ? text : "";
    if (IsTop(w) && w->native) Backend().SetNativeTitle(h, Cp936ToUtf8(w->text));
    // WS_CAPTION is made of two bits, one of them shared with WS_BORDER, so both are compared; a
    // plain bit test would also accept a window with only a border.
    if ((w->style & WS_CAPTION) == WS_CAPTION) DefaultNcPaint(h);
    return TRUE;
}

LRESULT GetText(HWND h, WPARAM size, LPSTR buf) {
    Window* w = Find(h);
    if (!w || !buf || size == 0) return 0;
    return LRESULT(CopyBounded(buf, size, w->text.c_str(), w->text.size()));
}

// The caption starts a move and the border codes, which run without gaps from HTLEFT to
// HTBOTTOMRIGHT, start a resize. A maximized window does neither, and resizing also needs
// WS_THICKFRAME.
LRESULT NcLButtonDown(HWND h, int hit) {
    Window* w = Find(h);
    if (!w) return 0;
    if (hit == HTCAPTION) {
        if (!(w->style & WS_MAXIMIZE)) StartDrag(h, hit);
    } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT && (w->style & WS_THICKFRAME) &&
               !(w->style & WS_MAXIMIZE)) {
        StartDrag(h, hit);
    }
    return 0;
}

LRESULT SysCommand(HWND h, WPARAM cmd) {
    // The low four bits of a system command are not part of it: 0xF012 is handled as SC_MOVE,
    // 0xF010.
    switch (cmd & 0xFFF0) {
    // Sent as a message so the window can refuse; if it comes back to DefWindowProc, WM_CLOSE
    // destroys the window.
    case SC_CLOSE: SendMessage(h, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(h, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); break;
    case SC_MOVE: StartDrag(h, HTCAPTION); break;
    }
    return 0;
}

HCURSOR CursorFor(HWND h, int hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM: return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return LoadCursor(nullptr, IDC_SIZENESW);
    case HTCLIENT:
        if (Window* w = Find(h); w && w->cls && w->cls->cursor) return w->cls->cursor;
        // With no class cursor SetCursorMsg leaves the current one alone, so a cursor the program
        // set itself stays.
        return nullptr;
    }
    return LoadCursor(nullptr, IDC_ARROW);
}

LRESULT SetCursorMsg(HWND h, WPARAM wp, LPARAM lp) {
    Window* w = Find(h);
    if (!w) return FALSE;
    // The parent is asked first and can end the search by returning nonzero. Through nested
    // children the question climbs to the top before a child sets its own cursor.
    if (!IsTop(w) && (w->style & WS_CHILD) && SendMessage(w->parent, WM_SETCURSOR, wp, lp)) return TRUE;
    // Hit codes can be negative: the low word 0xFFFE must become -2 to equal HTERROR.
    int hit = SHORT(LOWORD(DWORD_PTR(lp)));
    if (hit == HTERROR) return FALSE;
    if (HCURSOR c = CursorFor(h, hit)) SetCursor(c);
    return FALSE;
}

// WM_SIZE and WM_MOVE are sent from here, so a window that handles WM_WINDOWPOSCHANGED without
// passing it on gets neither from this path.
LRESULT WindowPosChanged(HWND h, const WINDOWPOS* wp) {
    Window* w = Find(h);
    if (!w || !wp) return 0;
    // Copied because the WM_SIZE handler may move or destroy the window before WM_MOVE is sent.
    RECT c = w->client;
    if (!(wp->flags & SWP_NOSIZE)) {
        WPARAM type = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(h, WM_SIZE, type, MAKELPARAM(WORD(c.right - c.left), WORD(c.bottom - c.top)));
    }
    if (!(wp->flags & SWP_NOMOVE) && Find(h))
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(SHORT(c.left)), WORD(SHORT(c.top))));
    return 0;
}

// Shrinks the window rectangle in place to the client one; ComputeClient reads it back. With
// insets of 4 at left and right, a width of 100 becomes 92, and a width of 6 becomes 0 rather than
// negative.
LRESULT NcCalcSize(HWND h, LPARAM lp) {
    Window* w = Find(h);
    if (!w || !lp) return 0;
    RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0];
    RECT in = NcInsets(w->style, w->ex_style);
    r.left += in.left;
    r.top += in.top;
    r.right -= in.right;
    r.bottom -= in.bottom;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return 0;
}

} // namespace
} // namespace plat::ui

using namespace plat::ui;

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Window* w = Find(h);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // Only a real string is taken as the text; a value up to 0xFFFF is a resource number and
        // can't be read.
        if (cs && cs->lpszName && reinterpret_cast<uintptr_t>(cs->lpszName) > 0xFFFF) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: return NcCalcSize(h, lp);
    case WM_NCHITTEST: return DefNcHitTest(h, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
    case WM_NCPAINT: DefaultNcPaint(h); return 0;
    case WM_NCACTIVATE: DefaultNcPaint(h); return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair marks the area as painted even though nothing is drawn; without it WM_PAINT
        // would keep coming back.
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return DefaultEraseBackground(h, reinterpret_cast<HDC>(wp));
    case WM_SETTEXT: return SetText(h, reinterpret_cast<LPCSTR>(lp));
    case WM_GETTEXT: return GetText(h, wp, reinterpret_cast<LPSTR>(lp));
    case WM_GETTEXTLENGTH: return LRESULT(w->text.size());
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_SYSCOMMAND: return SysCommand(h, wp);
    case WM_NCLBUTTONDOWN: return NcLButtonDown(h, int(wp));
    case WM_MOUSEACTIVATE:
        // A parent's nonzero answer decides for the child.
        if (!IsTop(w) && (w->style & WS_CHILD))
            if (LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wp, lp)) return r;
        return MA_ACTIVATE;
    case WM_SETCURSOR: return SetCursorMsg(h, wp, lp);
    case WM_ACTIVATE:
        // The high word is set when the window is minimized, and then it doesn't take the focus.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) SetFocus(h);
        return 0;
    case WM_WINDOWPOSCHANGING: return DefWindowPosChanging(h, reinterpret_cast<WINDOWPOS*>(lp));
    case WM_WINDOWPOSCHANGED: return WindowPosChanged(h, reinterpret_cast<WINDOWPOS*>(lp));
    case WM_MOUSEWHEEL:
        // An unhandled wheel message climbs from child to parent until a window handles it or the
        // top is reached.
        if (!IsTop(w) && (w->style & WS_CHILD)) return SendMessage(w->parent, msg, wp, lp);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(GetSysColorBrush(15));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(GetSysColorBrush(5));
    // Ends only what this window itself holds; capture or a drag of another window is left alone.
    case WM_CANCELMODE:
        if (WindowSystem().capture == h) ReleaseCapture();
        if (Input().drag && Input().drag->hwnd == h) Input().drag.reset();
        return 0;
    case WM_QUERYENDSESSION: return TRUE;
    }
    return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return proc ? proc(h, msg, wp, lp) : 0;
}
