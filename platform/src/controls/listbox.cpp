// The "ListBox" class: a single-selection list of text items with a vertical scroll bar of its own (a child
// "ScrollBar") when WS_VSCROLL is set and the items do not fit.
#include "controls/ctl.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace plat::ctl {
namespace {

// Keeps the items, the selected index and the first shown row in a ListState, and turns window
// messages into changes of that state. Edits and scrolling may leave s.top out of range for a
// moment; they then go through Changed, which clamps it, updates the child bar and asks for a
// repaint. Keys and mouse presses go through Select, which also scrolls the item into view and
// tells the parent. The child bar sends WM_VSCROLL back here, Scroll moves s.top, and UpdateBar
// hands the resulting position to the bar.
constexpr int kBarId = 1;

struct Item {
    std::string text;
    ULONG_PTR data = 0;
};

// cur is -1 when nothing is selected, otherwise an index into items. top is the index of the row
// drawn at y = 0. bar stays null until the items first overflow, and is then kept and hidden or
// shown as needed.
struct ListState {
    std::vector<Item> items;
    int cur = -1;
    int top = 0;
    bool focus = false;
    bool mouse_down = false;
    HFONT font{};
    HWND bar{};
};

// Measures with the list's font in a temporary DC, so a font change takes effect at the next call
// with nothing cached. The old font goes back before the DC is released.
int ItemHeight(HWND h, const ListState& s) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, FontOr(s.font));
    int lh = LineHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return lh;
}

// Counts whole rows: a client height of 100 with rows of 16 gives 6. The minimum of 1 keeps paging
// and MaxTop meaningful in a window lower than one row.
int Visible(HWND h, const ListState& s) {
    return std::max(1, int(Client(h).bottom) / ItemHeight(h, s));
}

int MaxTop(HWND h, const ListState& s) {
    return std::max(0, int(s.items.size()) - Visible(h, s));
}

// Without WS_VSCROLL no bar is made, though keys and the wheel still scroll.
void UpdateBar(HWND h, ListState& s) {
    if (!(Style(h) & WS_VSCROLL)) return;
    RECT r = Client(h);
    int w = GetSystemMetrics(SM_CXVSCROLL);
    bool need = int(s.items.size()) > Visible(h, s);
    if (!s.bar && need)
        s.bar = CreateWindowEx(0, WC_SCROLLBAR, "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, h,
                               reinterpret_cast<HMENU>(intptr_t(kBarId)), nullptr, nullptr);
    if (!s.bar) return;
    MoveWindow(s.bar, r.right - w, 0, w, r.bottom, TRUE);
    // The range is the last index and the page is the visible count, so the bar's highest position
    // equals MaxTop: 20 items with 6 visible give range 0 to 19, page 6 and a last position of 14.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(0, int(s.items.size()) - 1), UINT(Visible(h, s)), s.top, 0};
    SetScrollInfo(s.bar, SB_CTL, &si, TRUE);
    // SW_SHOWNA shows the bar without activating it.
    ShowWindow(s.bar, need ? SW_SHOWNA : SW_HIDE);
}

// Must follow a change to the items, s.top, the font or the window size, since each can lower
// MaxTop. The clamp comes first so that the bar receives a valid position.
void Changed(HWND h, ListState& s) {
    s.top = std::clamp(s.top, 0, MaxTop(h, s));
    UpdateBar(h, s);
    InvalidateRect(h, nullptr, FALSE);
}

// Scrolls by the least amount that shows row i. With 6 visible rows and top 0, row 9 gives top 4,
// so rows 4 to 9 show.
void EnsureVisible(HWND h, ListState& s, int i) {
    if (i < 0) return;
    if (i < s.top) s.top = i;
    if (i >= s.top + Visible(h, s)) s.top = i - Visible(h, s) + 1;
    Changed(h, s);
}

// Clamps i, so callers may pass an index beyond either end; an empty list gives -1. LBN_SELCHANGE
// needs a real change, notify set by the caller and LBS_NOTIFY in the style.
void Select(HWND h, ListState& s, int i, bool notify) {
    i = s.items.empty() ? -1 : std::clamp(i, 0, int(s.items.size()) - 1);
    bool changed = i != s.cur;
    s.cur = i;
    EnsureVisible(h, s, i);
    if (changed && notify && (Style(h) & LBS_NOTIFY)) Notify(h, LBN_SELCHANGE);
}

void PaintList(HWND h, ListState& s) {
    Paint p(h, s.font);
    HDC dc = p.dc();
    HBRUSH brush = CtlColor(h, dc, WM_CTLCOLORLISTBOX);
    RECT r = Client(h);
    FillRect(dc, &r, brush);
    if (s.bar && IsWindowVisible(s.bar)) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    int ih = LineHeight(dc);
    SetBkMode(dc, TRANSPARENT);
    // The text colour is read after CtlColor has run, so a colour set on the DC at that point is
    // used for unselected rows.
    COLORREF text = GetTextColor(dc);
    for (int i = s.top; i < int(s.items.size()); ++i) {
        RECT ir{0, (i - s.top) * ih, r.right, (i - s.top + 1) * ih};
        // Stops at the first row wholly below the client area, so a row cut off at the bottom is
        // still drawn.
        if (ir.top >= r.bottom) break;
        bool sel = i == s.cur;
        if (sel) FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, sel                  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                         : IsWindowEnabled(h) ? text
                                              : GetSysColor(COLOR_GRAYTEXT));
        RECT tr = ir;
        tr.left += 3;
        const std::string& t = s.items[size_t(i)].text;
        DrawText(dc, t.c_str(), int(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (sel && s.focus) DrawFocusRect(dc, &ir);
    }
}

int Insert(HWND h, ListState& s, int at, LPCSTR text) {
    Item item{text ? text : "", 0};
    if (at < 0 || at > int(s.items.size())) at = int(s.items.size());
    s.items.insert(s.items.begin() + at, std::move(item));
    // An insertion at or before the selected row pushes it down, so the index moves to stay on the
    // same item. With no selection, -1 is below at and stays unchanged.
    if (s.cur >= at) ++s.cur;
    Changed(h, s);
    return at;
}

// Relies on the items already being in case-insensitive order. Equal texts are passed over, so a
// new duplicate lands after the existing ones.
int SortedPosition(const ListState& s, LPCSTR text) {
    const char* t = text ? text : "";
    int i = 0;
    while (i < int(s.items.size()) && strcasecmp(s.items[size_t(i)].text.c_str(), t) <= 0) ++i;
    return i;
}

LRESULT Find(const ListState& s, WPARAM start, LPCSTR text) {
    int n = int(s.items.size());
    if (!text || n == 0) return LB_ERR;
    // The search begins after start and wraps, so the start item is tested last: with 5 items and
    // start 3 the order is 4, 0, 1, 2, 3. A negative start begins at 0.
    int from = int(LONG(start)) < 0 ? 0 : (int(start) + 1) % n;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        if (strcasecmp(s.items[size_t(i)].text.c_str(), text) == 0) return i;
    }
    return LB_ERR;
}

LRESULT ListMessage(HWND h, ListState& s, UINT msg, WPARAM wp, LPARAM lp) {
    int n = int(s.items.size());
    int i = int(LONG(wp));
    switch (msg) {
    case LB_ADDSTRING: {
        LPCSTR t = reinterpret_cast<LPCSTR>(lp);
        return Insert(h, s, (Style(h) & LBS_SORT) ? SortedPosition(s, t) : n, t);
    }
    case LB_INSERTSTRING: return Insert(h, s, i < 0 ? n : (i > n ? -1 : i), reinterpret_cast<LPCSTR>(lp));
    case LB_DELETESTRING:
        if (i < 0 || i >= n) return LB_ERR;
        s.items.erase(s.items.begin() + i);
        if (s.cur == i) s.cur = -1;
        // Rows after the deleted one move up by one, and the selection index follows. If the
        // selected row itself went, cur is already -1 and this test fails.
        if (s.cur > i) --s.cur;
        Changed(h, s);
        return LRESULT(s.items.size());
    case LB_RESETCONTENT:
        s.items.clear();
        s.cur = -1;
        s.top = 0;
        Changed(h, s);
        return 0;
    case LB_SETCURSEL:
        // An index out of range, such as -1, clears the selection and returns LB_ERR.
        if (i < 0 || i >= n) {
            s.cur = -1;
            Changed(h, s);
            return LB_ERR;
        }
        Select(h, s, i, false);
        return i;
    case LB_GETCURSEL: return s.cur;
    case LB_GETTEXT:
        if (i < 0 || i >= n || !lp) return LB_ERR;
        // Copies the terminating zero too, so the caller's buffer needs one more byte than
        // LB_GETTEXTLEN reports.
        memcpy(reinterpret_cast<char*>(lp), s.items[size_t(i)].text.c_str(),
               s.items[size_t(i)].text.size() + 1);
        return LRESULT(s.items[size_t(i)].text.size());
    case LB_GETTEXTLEN: return i < 0 || i >= n ? LB_ERR : LRESULT(s.items[size_t(i)].text.size());
    case LB_GETCOUNT: return n;
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even on an empty list. An index past MaxTop is accepted too and then
        // clamped by Changed.
        if (i < 0 || i >= std::max(n, 1)) return LB_ERR;
        s.top = i;
        Changed(h, s);
        return 0;
    case LB_GETITEMDATA: return i < 0 || i >= n ? LB_ERR : LRESULT(s.items[size_t(i)].data);
    case LB_SETITEMDATA:
        if (i < 0 || i >= n) return LB_ERR;
        s.items[size_t(i)].data = ULONG_PTR(lp);
        return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(h, s);
    case LB_FINDSTRINGEXACT: return Find(s, wp, reinterpret_cast<LPCSTR>(lp));
    }
    return LB_ERR;
}

// May return an index outside the list, which Select clamps. With rows of 16 and top 5, y = 40
// gives 7, while a drag to y = -20 gives 4 and so scrolls up.
int ItemAt(HWND h, const ListState& s, LPARAM lp) {
    return s.top + GET_Y_LPARAM(lp) / ItemHeight(h, s);
}

// Moves from the current row and leaves the limits to Select. With no selection, Up and Down go to
// row 0 and Page Down goes to the last row of a first page, v - 1.
LRESULT Key(HWND h, ListState& s, WPARAM vk) {
    int v = Visible(h, s), i = s.cur;
    switch (vk) {
    case VK_UP: i = i < 0 ? 0 : i - 1; break;
    case VK_DOWN: i = i + 1; break;
    case VK_PRIOR: i = i - v; break;
    case VK_NEXT: i = i < 0 ? v - 1 : i + v; break;
    case VK_HOME: i = 0; break;
    case VK_END: i = int(s.items.size()) - 1; break;
    default: return 0;
    }
    Select(h, s, i, true);
    return 0;
}

LRESULT Scroll(HWND h, ListState& s, WPARAM wp) {
    int v = Visible(h, s);
    switch (LOWORD(wp)) {
    case SB_LINEUP: --s.top; break;
    case SB_LINEDOWN: ++s.top; break;
    case SB_PAGEUP: s.top -= v; break;
    case SB_PAGEDOWN: s.top += v; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: s.top = SHORT(HIWORD(wp)); break;
    case SB_TOP: s.top = 0; break;
    case SB_BOTTOM: s.top = MaxTop(h, s); break;
    default: return 0;
    }
    Changed(h, s);
    return 0;
}

LRESULT Message(HWND h, ListState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: PaintList(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: return NcPaint(h, wp, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        s.mouse_down = true;
        SetCapture(h);
        Select(h, s, ItemAt(h, s, lp), true);
        return 0;
    case WM_MOUSEMOVE:
        if (s.mouse_down) Select(h, s, ItemAt(h, s, lp), true);
        return 0;
    case WM_LBUTTONUP:
        if (s.mouse_down) s.mouse_down = false, ReleaseCapture();
        return 0;
    case WM_LBUTTONDBLCLK:
        Select(h, s, ItemAt(h, s, lp), true);
        if ((Style(h) & LBS_NOTIFY) && ItemAt(h, s, lp) < int(s.items.size())) Notify(h, LBN_DBLCLK);
        return 0;
    case WM_CAPTURECHANGED: s.mouse_down = false; return 0;
    case WM_KEYDOWN: return Key(h, s, wp);
    case WM_MOUSEWHEEL:
        // Multiplying before dividing keeps partial wheel steps: a delta of 120 moves 3 rows and
        // 60 moves 1. A positive delta scrolls towards the start.
        s.top -= 3 * GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        Changed(h, s);
        return 0;
    case WM_VSCROLL: return Scroll(h, s, wp);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focus = msg == WM_SETFOCUS;
        InvalidateRect(h, nullptr, FALSE);
        if (Style(h) & LBS_NOTIFY) Notify(h, s.focus ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_SIZE: Changed(h, s); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, FALSE); return 0;
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wp);
        Changed(h, s);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    }
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) return ListMessage(h, s, msg, wp, lp);
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlProc<ListState, Message>(h, msg, wp, lp);
}

} // namespace plat::ctl
