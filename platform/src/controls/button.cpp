// The "Button" class: push, default push, check box, radio button, group box and owner-drawn buttons.
#include "controls/button.h"

namespace plat::ctl {
namespace {

void Redraw(HWND h) {
    // No erase is requested; WM_ERASEBKGND is answered without drawing, which avoids flicker.
    InvalidateRect(h, nullptr, FALSE);
}

void SetPushed(HWND h, ButtonState& s, bool pushed) {
    // WM_MOUSEMOVE calls this for each move during a press, so an unchanged state must not
    // repaint.
    if (s.pushed == pushed) return;
    s.pushed = pushed;
    Redraw(h);
}

// An auto radio button that is clicked becomes the only checked auto radio button of its group.
void CheckInGroup(HWND h) {
    HWND parent = GetParent(h);
    if (!parent) return;
    HWND first = h;
    // Walks back to the sibling that starts the group, or to the very first sibling if none has
    // WS_GROUP. If h itself has the style, it is the start.
    for (HWND p = h; p && !(Style(p) & WS_GROUP);) {
        p = GetWindow(p, GW_HWNDPREV);
        if (p) first = p;
    }
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The next WS_GROUP window begins another group. For siblings A (group), B, C, D (group),
        // a click on C unchecks A and B and stops at D. The first one is exempt because it
        // normally has the style itself.
        if (c != first && (Style(c) & WS_GROUP)) break;
        if (c != h && ButtonType(Style(c)) == BS_AUTORADIOBUTTON)
            SendMessage(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
}

// The non-automatic types only notify; their owner sets the check. The parent hears of the click
// after the check has changed, so a BM_GETCHECK from its handler reads the new value. That handler
// may do anything, so callers do not touch the state after Click.
void Click(HWND h) {
    UINT type = ButtonType(Style(h));
    if (ButtonState* s = State<ButtonState>(h)) {
        if (type == BS_AUTOCHECKBOX)
            SendMessage(h, BM_SETCHECK, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        else if (type == BS_AUTO3STATE)
            SendMessage(h, BM_SETCHECK, (s->check + 1) % 3, 0);
        else if (type == BS_AUTORADIOBUTTON)
            CheckInGroup(h);
    }
    Notify(h, BN_CLICKED);
}

LRESULT DlgCode(HWND h) {
    UINT type = ButtonType(Style(h));
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (IsPushType(type) || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadioType(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

LRESULT SetCheck(HWND h, ButtonState& s, WPARAM check) {
    UINT type = ButtonType(Style(h));
    // Push buttons, group boxes and owner-drawn buttons have no check and ignore the message.
    if (!IsCheckType(type) && !IsRadioType(type)) return 0;
    UINT v = UINT(check);
    // Anything out of range counts as checked, and so does indeterminate on a two-state type: 2
    // sent to a BS_AUTOCHECKBOX is stored as 1.
    if (v > BST_INDETERMINATE || (v == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
        v = BST_CHECKED;
    if (s.check != v) {
        s.check = v;
        Redraw(h);
    }
    return 0;
}

LRESULT SetStyle(HWND h, WPARAM style, LPARAM redraw) {
    DWORD old = Style(h);
    // Only the type bits are replaced; alignment, BS_FLAT and the window styles keep their old
    // values.
    DWORD now = (old & ~DWORD(BS_TYPEMASK)) | (DWORD(style) & BS_TYPEMASK);
    if (now != old) SetWindowLongPtr(h, GWL_STYLE, LONG_PTR(now));
    if (redraw) Redraw(h);
    return 0;
}

LRESULT Mouse(HWND h, ButtonState& s, UINT msg, LPARAM lp) {
    // The coordinates are signed: with the capture held, a pointer left of or above the button
    // gives negative values.
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    RECT r = Client(h);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (ButtonType(Style(h)) == BS_GROUPBOX) return 0;
        SetFocus(h);
        // The capture keeps moves and the release coming here even when the pointer leaves the
        // button.
        SetCapture(h);
        s.mouse_down = true;
        SetPushed(h, s, true);
        if (msg == WM_LBUTTONDBLCLK && IsRadioType(ButtonType(Style(h)))) Notify(h, BN_DOUBLECLICKED);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging out shows the button released and dragging back shows it pressed again; only
        // the place of the release decides about the click.
        if (s.mouse_down) SetPushed(h, s, PtInRect(&r, pt));
        return 0;
    case WM_LBUTTONUP: {
        if (!s.mouse_down) return 0;
        bool inside = PtInRect(&r, pt);
        // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise be handled as a
        // press that was taken away.
        s.mouse_down = false;
        ReleaseCapture();
        SetPushed(h, s, false);
        if (inside) Click(h);
        return 0;
    }
    }
    return 0;
}

LRESULT Keys(HWND h, ButtonState& s, UINT msg, WPARAM wp) {
    if (wp != VK_SPACE || ButtonType(Style(h)) == BS_GROUPBOX) return 0;
    if (msg == WM_KEYDOWN) {
        // Auto-repeat brings further WM_KEYDOWNs; they change nothing, and the click waits for the
        // key to come up.
        s.space_down = true;
        SetPushed(h, s, true);
    } else if (s.space_down) {
        // Reached only if the key also went down here, so a space pressed in another window and
        // released in this one does not click.
        s.space_down = false;
        SetPushed(h, s, false);
        Click(h);
    }
    return 0;
}

LRESULT Focus(HWND h, ButtonState& s, bool on) {
    s.focus = on;
    if (!on) {
        // Losing the focus abandons a space press without a click. A mouse press survives, since
        // it depends on the capture and not on the focus.
        s.space_down = false;
        if (!s.mouse_down) SetPushed(h, s, false);
    }
    if (Style(h) & BS_NOTIFY) Notify(h, on ? BN_SETFOCUS : BN_KILLFOCUS);
    Redraw(h);
    return 0;
}

LRESULT Image(HWND h, ButtonState& s, WPARAM type, LPARAM handle) {
    // The old handle goes back to the caller undeleted, and so does its ownership.
    HANDLE old = s.image;
    s.image = reinterpret_cast<HANDLE>(handle);
    s.image_type = UINT(type);
    Redraw(h);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT Message(HWND h, ButtonState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: PaintButton(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: return NcPaint(h, wp, lp);
    case WM_GETDLGCODE: return DlgCode(h);
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that the group box surrounds.
        if (ButtonType(Style(h)) == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    case BM_GETCHECK: return s.check;
    case BM_SETCHECK: return SetCheck(h, s, wp);
    // The check value and the flags use separate bits: checked 1, pushed 4 and focused 8 together
    // give 13.
    case BM_GETSTATE: return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPushed(h, s, wp != 0); return 0;
    case BM_SETSTYLE: return SetStyle(h, wp, lp);
    case BM_CLICK: {
        if (!IsWindowEnabled(h)) return 0;
        RECT r = Client(h);
        // The middle of the client area, so that the release counts as inside. Going through the
        // mouse messages gives the same focus, check and notification as a real click.
        LPARAM at = MAKELPARAM(WORD(r.right / 2), WORD(r.bottom / 2));
        SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(h, WM_LBUTTONUP, 0, at);
        return 0;
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(s.image);
    case BM_SETIMAGE: return Image(h, s, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return Mouse(h, s, msg, lp);
    case WM_CAPTURECHANGED:
        // Another window took the capture, so no WM_LBUTTONUP can be relied on; the press ends
        // without a click.
        if (s.mouse_down && reinterpret_cast<HWND>(lp) != h) {
            s.mouse_down = false;
            SetPushed(h, s, false);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: return Keys(h, s, msg, wp);
    case WM_SETFOCUS: return Focus(h, s, true);
    case WM_KILLFOCUS: return Focus(h, s, false);
    case WM_ENABLE: Redraw(h); return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        Redraw(h);
        return r;
    }
    case WM_SETFONT:
        // Only the handle is kept, so the font must outlive its use here.
        s.font = reinterpret_cast<HFONT>(wp);
        if (lp) Redraw(h);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlProc<ButtonState, Message>(h, msg, wp, lp);
}

} // namespace plat::ctl
