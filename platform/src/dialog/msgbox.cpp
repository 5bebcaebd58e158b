// The message box: a modal dialog laid out around its text, with an icon and the buttons of its type.
#include "dialog/dlg.h"

#include <algorithm>

namespace plat::dlg {
namespace {

// Builds a message box sized around its text, icon and buttons, and returns the id of the button
// chosen. MessageBox puts the text and button ids in a Box on its stack and creates a dialog from
// a template without items; BoxProc stores the Box address and has LayOut create the controls
// during WM_INITDIALOG. The layout works in pixels, not dialog units, and the template's size is
// replaced.
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kGap = 6;
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

// What BoxProc and LayOut work from. ids lists the buttons from left to right and is never empty,
// because ButtonsOf falls back to a lone OK.
struct Box {
    std::string text;
    UINT type;
    std::vector<int> ids;
};

std::vector<int> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

const char* Label(int id) {
    switch (id) {
    case IDOK: return "确定";
    case IDCANCEL: return "取消";
    case IDABORT: return "中止";
    case IDRETRY:
    case IDTRYAGAIN: return "重试";
    case IDIGNORE: return "忽略";
    case IDYES: return "是";
    case IDNO: return "否";
    case IDCONTINUE: return "继续";
    }
    return "";
}

// Escape and the close box answer Cancel where there is one; a lone OK answers for them too.
int CancelAnswer(const Box& box) {
    if (std::find(box.ids.begin(), box.ids.end(), IDCANCEL) != box.ids.end()) return IDCANCEL;
    // Zero means the box cannot be cancelled, as with Yes and No, where a choice has to be made.
    return box.ids.size() == 1 ? box.ids[0] : 0;
}

void DrawIcon(HDC dc, RECT r, UINT icon) {
    COLORREF fill = icon == MB_ICONHAND          ? RGB(204, 0, 0)
                    : icon == MB_ICONEXCLAMATION ? RGB(255, 204, 0)
                                                 : RGB(0, 64, 192);
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ ob = SelectObject(dc, brush), op = SelectObject(dc, pen);
    if (icon == MB_ICONEXCLAMATION) {
        POINT tri[3] = {
            {(r.left + r.right) / 2, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left + 1, r.bottom - 2}};
        Polygon(dc, tri, 3);
    } else {
        Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    }
    // The old objects go back first, since GDI objects must not be deleted while selected into a
    // device context.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(brush);
    DeleteObject(pen);
    const char* mark = icon == MB_ICONHAND          ? "X"
                       : icon == MB_ICONEXCLAMATION ? "!"
                       : icon == MB_ICONQUESTION    ? "?"
                                                    : "i";
    HFONT font = CreateFont(-18, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ of = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, icon == MB_ICONEXCLAMATION ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT t = r;
    // The triangle is wide at its base, so the mark is moved down to sit inside it.
    if (icon == MB_ICONEXCLAMATION) t.top += 6;
    DrawText(dc, mark, 1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, of);
    DeleteObject(font);
}

SIZE TextSize(HWND d, const std::string& text, int max_width) {
    HDC dc = GetDC(d);
    // Measures with the dialog's own font, the one Child gives to the controls, so that the
    // wrapped text fits its rectangle.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(d, WM_GETFONT, 0, 0)));
    RECT r{0, 0, max_width, 0};
    // Empty text is measured as one space to keep the height of a line. DT_CALCRECT only adjusts
    // the rectangle and draws nothing.
    DrawText(dc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : int(text.size()), &r,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(d, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

HWND Child(HWND d, const char* cls, const char* text, DWORD style, int id, RECT r) {
    HWND c = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, d, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    SendMessage(c, WM_SETFONT, SendMessage(d, WM_GETFONT, 0, 0), FALSE);
    return c;
}

void LayOut(HWND d, const Box& box) {
    UINT icon = box.type & MB_ICONMASK;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Text wraps at five eighths of the screen width, 800 pixels on a screen of 1280.
    SIZE text = TextSize(d, box.text, sw * 5 / 8);
    int tx = kMargin + (icon ? kIcon + kMargin : 0);
    // The taller of text and icon sets the body height, and shorter text is centred beside the
    // icon: 16 pixels of text next to the 32-pixel icon starts at 12 + (32 - 16) / 2 = 20.
    int body = std::max(int(text.cy), icon ? kIcon : 0);
    int ty = kMargin + (body - text.cy) / 2;
    // Two buttons need 2 * 75 + 6 = 156 pixels, so with margins the client area is at least 180
    // wide, however short the text.
    int buttons = int(box.ids.size()) * kButtonW + (int(box.ids.size()) - 1) * kGap;
    int cw = std::max(tx + int(text.cx) + kMargin, buttons + 2 * kMargin);
    int ch = kMargin + body + kMargin + kButtonH + kMargin;
    if (icon)
        Child(d, WC_STATIC, "", SS_OWNERDRAW, kIconId,
              RECT{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon});
    Child(d, WC_STATIC, box.text.c_str(), SS_LEFT | SS_NOPREFIX, kTextId,
          RECT{tx, ty, tx + text.cx, ty + text.cy});
    int bx = (cw - buttons) / 2, by = kMargin + body + kMargin;
    for (size_t i = 0; i < box.ids.size(); ++i) {
        int x = bx + int(i) * (kButtonW + kGap);
        // WS_GROUP on the first button keeps the arrow keys among the buttons and away from the
        // icon and text.
        Child(d, WC_BUTTON, Label(box.ids[i]), BS_PUSHBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
              box.ids[i], RECT{x, by, x + kButtonW, by + kButtonH});
    }
    RECT wr{0, 0, cw, ch};
    // Turns the client size into a window size by adding the frame and caption of the dialog's
    // styles.
    AdjustWindowRectEx(&wr, DWORD(GetWindowLongPtr(d, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtr(d, GWL_EXSTYLE)));
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    RECT over{0, 0, sw, sh};
    // Centres over the owner when it is visible, otherwise on the screen.
    if (HWND owner = GetWindow(d, GW_OWNER); owner && IsWindowVisible(owner)) GetWindowRect(owner, &over);
    // Keeps the box on the screen. The inner max stops the upper bound from dropping below zero
    // when the box is wider than the screen, as std::clamp needs ordered bounds.
    int x = std::clamp(int(over.left + over.right - w) / 2, 0, std::max(0, sw - w));
    int y = std::clamp(int(over.top + over.bottom - h) / 2, 0, std::max(0, sh - h));
    SetWindowPos(d, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtr(d, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        box = reinterpret_cast<Box*>(lp);
        SetWindowLongPtr(d, DWLP_USER, lp);
        LayOut(d, *box);
        // The default-button flag shifted down is a zero-based index: MB_DEFBUTTON2 is 0x100 and
        // gives 1. It is capped at the last button, so asking for the fourth of two picks the
        // second.
        size_t def = std::min<size_t>((box->type & MB_DEFMASK) >> 8, box->ids.size() - 1);
        SendMessage(d, DM_SETDEFID, WPARAM(box->ids[def]), 0);
        SetFocus(GetDlgItem(d, box->ids[def]));
        // FALSE keeps the focus on the default button chosen above.
        return FALSE;
    }
    case WM_COMMAND: {
        if (!box || HIWORD(wp) != BN_CLICKED) return FALSE;
        int id = LOWORD(wp);
        // Escape and the close box arrive as IDCANCEL even without such a button. A lone OK then
        // answers IDOK, while Yes/No yields 0 and the box stays open.
        if (id == IDCANCEL && std::find(box->ids.begin(), box->ids.end(), IDCANCEL) == box->ids.end())
            id = CancelAnswer(*box);
        if (id && std::find(box->ids.begin(), box->ids.end(), id) != box->ids.end()) EndDialog(d, id);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        if (!box || dis->CtlID != kIconId) return FALSE;
        DrawIcon(dis->hDC, dis->rcItem, box->type & MB_ICONMASK);
        return TRUE;
    }
    }
    return FALSE;
}

} // namespace
} // namespace plat::dlg

using namespace plat::dlg;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Box box{text ? text : "", type, ButtonsOf(type)};
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    plat::DialogTemplate t{0, style, WS_EX_DLGMODALFRAME, 0, 0, 100, 40, caption ? caption : "错误", "宋体",
                           9, {}};
    if (type & MB_TOPMOST) t.ex_style |= WS_EX_TOPMOST;
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    HWND d = CreateDialogCore(nullptr, &t, top, BoxProc, reinterpret_cast<LPARAM>(&box), false);
    if (!d) return 0;
    plat::ShownModal shown;
    shown.kind = plat::ModalKind::kMessageBox;
    shown.caption = t.caption;
    shown.text = box.text;
    shown.flags = type;
    shown.buttons = box.ids;
    INT_PTR r = RunDialog(d, top, std::move(shown));
    if (r == IDCANCEL && CancelAnswer(box) != IDCANCEL) r = CancelAnswer(box);
    return int(r);
}
