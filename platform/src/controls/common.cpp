// The standard classes, registered when the library loads, and the helpers the controls share.
#include "controls/ctl.h"

namespace plat::ctl {

// The first extra bytes hold the pointer that Attach stores at offset 0 and State reads back, so
// cbWndExtra must stay at least pointer-sized. CS_GLOBALCLASS is added for every class, so callers
// pass only the styles that differ.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = int(sizeof(void*));
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClassEx(&wc);
}

namespace {

struct Registrar {
    Registrar() {
        RegisterControlClass(WC_BUTTON, ButtonProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
        RegisterControlClass(WC_STATIC, StaticProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
        RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
        RegisterControlClass(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
        RegisterControlClass(WC_LISTBOX, ListBoxProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
        RegisterControlClass(TOOLTIPS_CLASS, TooltipProc, CS_SAVEBITS, IDC_ARROW);
    }
} registrar;

} // namespace

DWORD Style(HWND h) {
    return DWORD(GetWindowLongPtr(h, GWL_STYLE));
}

// The buffer has one byte more than the reported length for the terminator. The string is then cut
// to the count really copied, so empty text or a failed call gives an empty string without
// padding.
std::string Text(HWND h) {
    int n = GetWindowTextLength(h);
    std::string s(size_t(n) + 1, '\0');
    int got = GetWindowText(h, s.data(), n + 1);
    s.resize(size_t(got > 0 ? got : 0));
    return s;
}

RECT Client(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return r;
}

HFONT FontOr(HFONT font) {
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The message is sent, not posted, so the parent's handler runs before this returns and may
// destroy h. Callers that go on using the window or its state must test IsWindow first.
void Notify(HWND h, UINT code) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(h)), WORD(code)),
                reinterpret_cast<LPARAM>(h));
}

HBRUSH CtlColor(HWND h, HDC dc, UINT msg) {
    bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    // The default colours go in before the parent is asked, so whatever its handler sets on the DC
    // replaces them.
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
    HWND parent = GetParent(h);
    LRESULT r = parent ? SendMessage(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h))
                       : DefWindowProc(h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h));
    if (r) return reinterpret_cast<HBRUSH>(r);
    return GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE);
}

void GrayText(HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
}

void DrawDisabledText(HDC dc, const std::string& text, RECT r, UINT format) {
    // Transparent mode keeps the second pass from wiping out the first. The highlight copy lies
    // one pixel right and down, so for text at (10, 4) it is at (11, 5), and the shadow copy must
    // come last to end up on top.
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    DrawText(dc, text.c_str(), int(text.size()), &shadow, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawText(dc, text.c_str(), int(text.size()), &r, format);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
}

// The result is above zero even when the metrics call fails, which matters because ScrollToCaret
// and HitTest divide by it.
int LineHeight(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    return tm.tmHeight > 0 ? int(tm.tmHeight) : 12;
}

LRESULT NcPaint(HWND h, WPARAM wp, LPARAM lp) {
    DWORD style = Style(h);
    DWORD ex = DWORD(GetWindowLongPtr(h, GWL_EXSTYLE));
    if (!(ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) && !(style & WS_BORDER))
        return DefWindowProc(h, WM_NCPAINT, wp, lp);
    // The default procedure draws the thick or dialog frame first; the code below then steps
    // inside that frame and adds only the edge.
    if (style & (WS_THICKFRAME | WS_DLGFRAME)) DefWindowProc(h, WM_NCPAINT, wp, lp);
    RECT wr{};
    GetWindowRect(h, &wr);
    // GetWindowDC has its origin at the window's top left corner, so the screen rectangle is
    // turned into one starting at 0, 0.
    RECT r{0, 0, wr.right - wr.left, wr.bottom - wr.top};
    HDC dc = GetWindowDC(h);
    if ((style & WS_BORDER) && !(style & (WS_THICKFRAME | WS_DLGFRAME))) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    } else if (style & (WS_THICKFRAME | WS_DLGFRAME)) {
        int f = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
        InflateRect(&r, -f, -f);
    }
    if (ex & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    else if (ex & WS_EX_STATICEDGE)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    ReleaseDC(h, dc);
    return 0;
}

void DrawCheckMark(HDC dc, const RECT& box, COLORREF c) {
    static const char* const kRows[7] = {"......#", ".....##", "#...###", "##.###.",
                                         "#####..", ".###...", "..#...."};
    // Three is half of the seven-pixel pattern, rounded down. In a box from 0 to 13 the middle is
    // 6, so the mark covers pixels 3 to 9 and leaves three free on either side.
    int x0 = (box.left + box.right) / 2 - 3, y0 = (box.top + box.bottom) / 2 - 3;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (kRows[y][x] == '#') SetPixel(dc, x0 + x, y0 + y, c);
}

Paint::Paint(HWND h, HFONT font) : hwnd_(h) {
    BeginPaint(h, &ps_);
    old_font_ = SelectObject(ps_.hdc, FontOr(font));
}

Paint::~Paint() {
    // The old font must go back while the DC is still valid, so this comes before EndPaint.
    SelectObject(ps_.hdc, old_font_);
    EndPaint(hwnd_, &ps_);
}

} // namespace plat::ctl

void InitCommonControls() {}

// Only the structure's size is checked. The requested class flags play no part, since the
// registrar has registered the classes already.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* icc) {
    return icc && icc->dwSize >= sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
