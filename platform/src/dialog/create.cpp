// Creating dialogs from templates: the font and its base units, the window, the controls, WM_INITDIALOG.
#include "dialog/dlg.h"

#include <algorithm>
#include <strings.h>
#include <unordered_map>

namespace plat::dlg {
namespace {

// Turns a dialog template into a window with its controls, keeping a DialogInfo record for each
// dialog in a map keyed by window handle. CreateDialogCore makes the font first, since its base
// units scale the dialog and every control, then creates the hidden window, fills the record, adds
// the controls, sends WM_INITDIALOG and finally shows the result. Each of these steps can run
// program code that destroys the dialog, so the window and its record are checked again
// afterwards. A record's address stays valid while others are added, until DropInfo erases it.
std::unordered_map<HWND, DialogInfo>& Infos() {
    static std::unordered_map<HWND, DialogInfo> m;
    return m;
}

// a * b / c rounded half away from zero.
int MulDivRound(int a, int b, int c) {
    // The product is taken in 64 bits so that it can't overflow. Half the divisor is added before
    // dividing: 7 * 6 / 4 is 10.5 and gives 11, and -7 gives -11.
    long long p = (long long)a * b;
    return int(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

// A class may also be given as a number in place of a string, and such a value must not be read as
// text.
bool IsClass(const char* name, const char* want) {
    return name && !IS_INTRESOURCE(name) && strcasecmp(name, want) == 0;
}

// Edit and list controls with a border get the sunken edge of the three-dimensional look.
void ItemStyles(const DialogItem& item, DWORD& style, DWORD& ex) {
    style = item.style | WS_CHILD;
    ex = item.ex_style | WS_EX_NOPARENTNOTIFY;
    if ((IsClass(item.class_name, WC_EDIT) || IsClass(item.class_name, WC_LISTBOX)) && (style & WS_BORDER)) {
        // The plain border is replaced, not kept, so the control does not get two edges.
        style &= ~DWORD(WS_BORDER);
        ex |= WS_EX_CLIENTEDGE;
    }
}

bool CreateItems(HWND d, HINSTANCE instance, const DialogTemplate& t, DialogInfo& info) {
    for (const DialogItem& item : t.items) {
        DWORD style, ex;
        ItemStyles(item, style, ex);
        // Edges are converted, not sizes, so controls that touch in dialog units also touch in
        // pixels. With a base width of 6, x = 1 and cx = 1 give edges 2 and 3, a width of 1, where
        // rounding the width alone would give 2.
        RECT r = ToPixels(info.base, RECT{item.x, item.y, item.x + item.cx, item.y + item.cy});
        HWND c = CreateWindowEx(ex, item.class_name, item.text ? item.text : "", style, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, d,
                                reinterpret_cast<HMENU>(intptr_t(item.id)), instance, nullptr);
        // Creating a control can run code that destroys the dialog. On false, the caller destroys
        // whatever is left, including the controls made so far.
        if (!IsWindow(d)) return false;
        if (!c) {
            if (t.style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (info.font) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
        // The first default push button in template order becomes the dialog's default id; later
        // ones don't replace it.
        if (IsClass(item.class_name, WC_BUTTON) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            !info.def_id)
            info.def_id = item.id;
    }
    return true;
}

struct Placement {
    DWORD style, ex;
    RECT rect; // window rectangle: parent's client coordinates for a child, screen for a pop-up
};

Placement Place(const DialogTemplate& t, SIZE base, HWND parent) {
    Placement p{t.style, t.ex_style, {}};
    if (p.style & DS_MODALFRAME) p.ex |= WS_EX_DLGMODALFRAME;
    if (p.style & DS_CONTROL) {
        p.style &= ~DWORD(WS_CAPTION | WS_SYSMENU);
        p.ex |= WS_EX_CONTROLPARENT;
    }
    RECT r = ToPixels(base, RECT{t.x, t.y, t.x + t.cx, t.y + t.cy});
    AdjustWindowRectEx(&r, p.style, FALSE, p.ex);
    if (p.style & WS_CHILD) {
        p.rect = r;
        return p;
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    POINT origin{0, 0};
    if (parent && !(p.style & DS_ABSALIGN)) ClientToScreen(parent, &origin);
    int x = origin.x + r.left, y = origin.y + r.top;
    if (p.style & DS_CENTER) {
        // Over the owner when it shows, else over the screen.
        RECT over{0, 0, sw, sh};
        if (HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr; owner && IsWindowVisible(owner))
            GetWindowRect(owner, &over);
        x = (over.left + over.right - w) / 2;
        y = (over.top + over.bottom - h) / 2;
    } else if (p.style & DS_CENTERMOUSE) {
        POINT c{};
        GetCursorPos(&c);
        x = c.x - w / 2;
        y = c.y - h / 2;
    }
    x = std::max(0, std::min(x, sw - w));
    y = std::max(0, std::min(y, sh - h));
    p.rect = RECT{x, y, x + w, y + h};
    return p;
}

} // namespace

DialogInfo* Info(HWND h) {
    auto it = Infos().find(h);
    return it == Infos().end() ? nullptr : &it->second;
}

DialogInfo& NewInfo(HWND h) {
    return Infos()[h];
}

void DropInfo(HWND h) {
    Infos().erase(h);
}

SIZE BaseUnits(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{};
    GetTextExtentPoint32(dc, kLetters, 52, &sz);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The average width of the 52 letters, rounded to nearest: 338 pixels give 338 / 26 = 13, then
    // 14 / 2 = 7.
    SIZE base{(sz.cx / 26 + 1) / 2, tm.tmHeight};
    if (base.cx <= 0) base.cx = 8;
    if (base.cy <= 0) base.cy = 16;
    return base;
}

// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height. With a 6 by 12 base, 10 across is 15 pixels and 14 down is 21.
RECT ToPixels(SIZE base, RECT du) {
    return RECT{MulDivRound(du.left, base.cx, 4), MulDivRound(du.top, base.cy, 8),
                MulDivRound(du.right, base.cx, 4), MulDivRound(du.bottom, base.cy, 8)};
}

HFONT TemplateFont(const DialogTemplate& t) {
    if (!(t.style & DS_SETFONT) || !t.font_face) return nullptr;
    // Converts points to pixels at 96 dots per inch; 9 points give -12. The negative sign asks for
    // a character height without the internal leading.
    int height = -MulDivRound(t.point_size, 96, 72);
    return CreateFont(height, 0, 0, 0, t.weight, t.italic, 0, 0, t.charset, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, t.font_face);
}

HWND CreateDialogCore(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
                      bool show) {
    if (!t) return nullptr;
    HFONT font = TemplateFont(*t);
    SIZE base = BaseUnits(font);
    Placement p = Place(*t, base, parent);
    const char* cls = t->class_name ? t->class_name : WC_DIALOG;
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    HWND d = CreateWindowEx(p.ex, cls, t->caption ? t->caption : "", p.style & ~DWORD(WS_VISIBLE),
                            p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top,
                            parent, nullptr, instance, nullptr);
    if (!d) {
        if (font) DeleteObject(font);
        return nullptr;
    }
    // Messages sent during creation may already have made a record in DefDlgProc; NewInfo then
    // returns that one. The dialog now owns the font and frees it at WM_NCDESTROY. The DLGPROC is
    // set only here, so it does not see the creation messages.
    DialogInfo& info = NewInfo(d);
    info.font = font;
    info.own_font = font != nullptr;
    info.base = base;
    info.proc = proc;
    info.template_id = t->id;
    SetWindowLongPtr(d, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font) SendMessage(d, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!IsWindow(d) || !CreateItems(d, instance, *t, *Info(d))) {
        DestroyWindow(d);
        return nullptr;
    }
    HWND first = GetNextDlgTabItem(d, nullptr, FALSE);
    LRESULT focus_default = SendMessage(d, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(d) || !Info(d)) return nullptr;
    // The first tab stop is looked up again because the WM_INITDIALOG handler may have enabled,
    // disabled or hidden controls. A zero answer means that the handler set the focus itself, so
    // none is set here.
    if (focus_default) Info(d)->focus_saved = GetNextDlgTabItem(d, nullptr, FALSE);
    // A handler that called EndDialog during WM_INITDIALOG keeps the dialog from being shown at
    // all.
    if (show && (t->style & WS_VISIBLE) && !Info(d)->ended) {
        ShowWindow(d, (t->style & WS_CHILD) ? SW_SHOWNA : SW_SHOWNORMAL);
        if (focus_default && IsWindow(d)) RestoreFocus(d);
    }
    return IsWindow(d) ? d : nullptr;
}

} // namespace plat::dlg

using namespace plat::dlg;

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc,
                               LPARAM param) {
    return CreateDialogCore(instance, t, parent, proc, param, true);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    // Templates are found by number only; a string name gives null.
    if (!IS_INTRESOURCE(name)) return nullptr;
    const plat::DialogTemplate* t =
        plat::FindDialogTemplate(instance, int(reinterpret_cast<uintptr_t>(name)));
    return CreateDialogCore(instance, t, parent, proc, param, true);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogInfo* info = Info(dialog);
    if (!info || !rect) return FALSE;
    *rect = ToPixels(info->base, *rect);
    return TRUE;
}

// Measured once with the system font, not with any dialog's own font; the width is in the low word
// and the height in the high word.
LONG GetDialogBaseUnits() {
    static SIZE base = BaseUnits(nullptr);
    return MAKELONG(WORD(base.cx), WORD(base.cy));
}
