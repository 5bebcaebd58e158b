// The dialog window procedure: the DLGPROC first, then the dialog manager's defaults.
#include "dialog/dlg.h"

#include <algorithm>
#include <string>

namespace plat::dlg {
namespace {

// Registers the dialog class during static initialization and handles the messages of its windows.
// DefDlgProc offers each message to the program's DLGPROC first and falls through to Defaults when
// the answer is zero, except for WM_INITDIALOG, whose answer is returned as it is. Both work on
// the DialogInfo record of the window, which a DLGPROC can destroy along with the dialog, so the
// record is looked up again after calling out. For a modal dialog, EndDialog and WM_NCDESTROY pass
// the end on through the record's ModalRun and enable the disabled owner again.
struct Registrar {
    Registrar() {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
        wc.lpfnWndProc = DefDlgProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = WC_DIALOG;
        RegisterClassEx(&wc);
    }
} registrar;

// Messages whose DLGPROC answer is the result itself rather than DWLP_MSGRESULT.
bool DirectResult(UINT msg) {
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG ||
           msg == 0x0039 /* WM_COMPAREITEM */ || msg == 0x002E /* WM_VKEYTOITEM */ ||
           msg == 0x002F /* WM_CHARTOITEM */ || msg == 0x0037 /* WM_QUERYDRAGICON */;
}

DLGPROC ProcOf(HWND h, const DialogInfo* info) {
    // Reading the window slot lets a program change DWLP_DLGPROC at run time. A class with too few
    // extra bytes has no such slot, so the procedure kept in the record is used.
    if (GetClassLongPtr(h, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA)
        return reinterpret_cast<DLGPROC>(GetWindowLongPtr(h, DWLP_DLGPROC));
    return info ? info->proc : nullptr;
}

bool Within(HWND dialog, HWND h) {
    return h && (h == dialog || IsChild(dialog, h));
}

// Only push buttons change between the plain and the default style.
void Restyle(HWND dialog, int id, bool to_default) {
    HWND b = id ? GetDlgItem(dialog, id) : nullptr;
    if (!b) return;
    LONG_PTR style = GetWindowLongPtr(b, GWL_STYLE);
    UINT type = UINT(style & BS_TYPEMASK);
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return;
    char cls[16] = {};
    GetClassName(b, cls, sizeof cls);
    // The low style bits mean something else in other window classes, so a matching type alone
    // does not prove that this is a button.
    if (std::string(cls) != WC_BUTTON) return;
    SendMessage(b, BM_SETSTYLE, to_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

LRESULT SetDefId(HWND h, DialogInfo& info, int id) {
    int old = info.def_id;
    info.def_id = id;
    if (old != id) Restyle(h, old, false);
    // The style message to the old button can run code that destroys the dialog, and its record
    // with it, so the record is checked before going on.
    if (Info(h)) Restyle(h, id, true);
    return TRUE;
}

LRESULT NextDlgCtl(HWND h, WPARAM wp, LPARAM lp) {
    // A nonzero low word of lp means that wp is the control's handle. Otherwise wp gives the
    // direction from the current focus: nonzero for the previous tab stop, zero for the next.
    HWND target = LOWORD(DWORD_PTR(lp)) ? reinterpret_cast<HWND>(wp)
                                        : GetNextDlgTabItem(h, GetFocus(), wp ? TRUE : FALSE);
    if (target && Within(h, target)) FocusControl(target);
    return 0;
}

LRESULT Erase(HWND h, HDC dc) {
    // The dialog sends the colour message to itself so that its DLGPROC can supply the background
    // brush; a zero answer means the standard face colour.
    LRESULT brush = SendMessage(h, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h));
    RECT r{};
    GetClientRect(h, &r);
    FillRect(dc, &r, brush ? reinterpret_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_3DFACE));
    return TRUE;
}

// The window system paints the caption bar; the dialog writes its title on it.
void DrawCaptionText(HWND h) {
    DWORD style = DWORD(GetWindowLongPtr(h, GWL_STYLE));
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so both must be set; a dialog with
    // only a border has no caption bar.
    if ((style & WS_CAPTION) != WS_CAPTION) return;
    RECT wr{}, cr{};
    GetWindowRect(h, &wr);
    GetClientRect(h, &cr);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    RECT frame{0, 0, 0, 0};
    // Adjusting an empty rectangle without the caption style gives the frame's thickness as a
    // negative left edge. A frame of 3 on a 200-pixel window makes the title run from 7 to 193.
    // The coordinates count from the window's corner, as the window DC needs.
    AdjustWindowRectEx(&frame, style & ~DWORD(WS_CAPTION), FALSE, 0);
    int f = -frame.left;
    RECT bar{f + 4, f, (wr.right - wr.left) - f - 4, origin.y - wr.top};
    std::string title(256, '\0');
    title.resize(size_t(std::max(0, GetWindowText(h, title.data(), 256))));
    HDC dc = GetWindowDC(h);
    HFONT font = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    bool active = GetActiveWindow() == h;
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawText(dc, title.c_str(), int(title.size()), &bar,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(h, dc);
}

LRESULT Defaults(HWND h, DialogInfo& info, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT: {
        // The default handling comes first because it paints the bar, which would otherwise cover
        // the title.
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        DrawCaptionText(h);
        return r;
    }
    case WM_INITDIALOG: return TRUE;
    case WM_ERASEBKGND: return Erase(h, reinterpret_cast<HDC>(wp));
    case DM_GETDEFID: return info.def_id ? MAKELONG(WORD(info.def_id), DC_HASDEFID) : 0;
    case DM_SETDEFID: return SetDefId(h, info, int(wp));
    case DM_REPOSITION: return 0;
    case WM_NEXTDLGCTL: return NextDlgCtl(h, wp, lp);
    case WM_SETFONT: info.font = reinterpret_cast<HFONT>(wp); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(info.font);
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(h, IDCANCEL);
        // Closing acts as a click on Cancel, and a disabled Cancel button blocks it. A dialog
        // without that button still gets the IDCANCEL command, with a null control handle.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wp) == WA_INACTIVE) {
            // Remembers the focused control for RestoreFocus at the next activation. The dialog
            // itself is not recorded, since it is no useful place to return to.
            if (Within(h, GetFocus()) && GetFocus() != h) info.focus_saved = GetFocus();
        } else if (!HIWORD(wp)) {
            RestoreFocus(h);
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(h); return 0;
    case WM_SHOWWINDOW:
        if (!wp && Within(h, GetFocus()) && GetFocus() != h) info.focus_saved = GetFocus();
        return DefWindowProc(h, msg, wp, lp);
    case WM_NCDESTROY:
        // Also ends the modal run of a dialog that was destroyed without EndDialog, so that its
        // owner is not left disabled.
        if (info.run) info.run->ended = true;
        if (info.run && info.run->disabled_owner) {
            EnableWindow(info.run->disabled_owner, TRUE);
            info.run->disabled_owner = nullptr;
        }
        if (info.own_font && info.font) DeleteObject(info.font);
        // The record is gone after this line, so nothing below may use info.
        DropInfo(h);
        return DefWindowProc(h, msg, wp, lp);
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

void FocusControl(HWND c) {
    // Selects the whole text of an edit control, as when tabbing into it. RestoreFocus calls
    // SetFocus directly, so returning to a dialog keeps the user's selection.
    if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(c, EM_SETSEL, 0, -1);
    SetFocus(c);
}

void RestoreFocus(HWND dialog) {
    DialogInfo* info = Info(dialog);
    if (!info) return;
    // An embedded dialog must not pull the focus away while its top-level window is inactive.
    if ((GetWindowLongPtr(dialog, GWL_STYLE) & WS_CHILD) && GetActiveWindow() != GetAncestor(dialog, GA_ROOT))
        return;
    HWND focus = GetFocus();
    if (focus && focus != dialog && IsChild(dialog, focus)) return;
    HWND target = info->focus_saved;
    // The saved control may since have been destroyed, disabled or hidden; the first tab stop then
    // takes its place.
    if (!target || !IsChild(dialog, target) || !IsWindowEnabled(target) ||
        !(GetWindowLongPtr(target, GWL_STYLE) & WS_VISIBLE))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target && GetFocus() != target) SetFocus(target);
}

} // namespace plat::dlg

using namespace plat::dlg;

LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!IsWindow(h)) return 0;
    DialogInfo* info = Info(h);
    // Messages arrive while CreateWindowEx is still running, before CreateDialogCore has filled in
    // a record, so one is made on demand.
    if (!info) info = &NewInfo(h);
    if (DLGPROC proc = ProcOf(h, info)) {
        // Cleared before each call so that a DLGPROC which returns TRUE without setting a result
        // yields 0, not the value left by an earlier message.
        if (GetClassLongPtr(h, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA) SetWindowLongPtr(h, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(h, msg, wp, lp);
        if (!IsWindow(h)) return r;
        if (msg == WM_INITDIALOG) return r;
        if (r) {
            if (DirectResult(msg)) return r;
            return GetClassLongPtr(h, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA ? GetWindowLongPtr(h, DWLP_MSGRESULT)
                                                                        : 0;
        }
        info = Info(h);
        if (!info) return DefWindowProc(h, msg, wp, lp);
    }
    return Defaults(h, *info, msg, wp, lp);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogInfo* info = Info(dialog);
    if (!info) return FALSE;
    // The window is only marked and hidden here, not destroyed, so a DLGPROC can call this and
    // still finish its message.
    info->ended = true;
    info->result = result;
    if (ModalRun* run = info->run) {
        run->ended = true;
        run->result = result;
        if (run->disabled_owner) {
            // The owner is enabled before the dialog is hidden, because a disabled window can't
            // take the activation and it could go to another program's window.
            EnableWindow(run->disabled_owner, TRUE);
            run->disabled_owner = nullptr;
        }
    }
    ShowWindow(dialog, SW_HIDE);
    // An empty message wakes a message loop that is waiting for input, so it can notice the ended
    // flag.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}
