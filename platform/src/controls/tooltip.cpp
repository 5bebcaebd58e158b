// The tooltip control "tooltips_class32": tools are windows (TTF_IDISHWND) or rectangles of a window; mouse
// messages reach it through TTM_RELAYEVENT (or by subclassing with TTF_SUBCLASS). Resting on a tool for the
// initial delay shows the tip below the pointer; leaving the tool, a click or the auto-pop delay hides it.
#include "controls/tooltip.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace plat::ctl {
namespace {

// Keeps a list of tools and one index, current, for the tool last found under the pointer, and
// drives the tip window from relayed mouse messages and three timers. Relay finds the tool and
// starts the show timer; when that fires, Show checks the pointer again, gets the text, sizes and
// places the window, then starts the pop and leave timers. Hide is the common way back: it stops
// the timers and reports TTN_POP to the current tool, so current may change only after Hide has
// run. Notifications run program code that can destroy the tip, hence the IsWindow checks after
// them.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;
// While the tip is up, this timer polls the pointer every kLeaveCheck milliseconds, because a
// pointer that moves on to a window without a tool need not cause any relayed message.
constexpr UINT_PTR kLeaveTimer = 3;
constexpr UINT kLeaveCheck = 100;
constexpr int kPad = 2;

void Redraw(HWND h) {
    InvalidateRect(h, nullptr, TRUE);
}

// A delay of -1 is derived from the initial delay, which itself falls back to the double-click
// time. With 500 ms, the auto-pop delay is 5000 and the reshow delay 100. The reshow delay is kept
// at 1 or more, as an initial delay of 3 would otherwise give 0.
UINT Delay(const TipState& s, int which) {
    UINT initial = s.delays[TTDT_INITIAL] >= 0 ? UINT(s.delays[TTDT_INITIAL]) : GetDoubleClickTime();
    if (s.delays[which] >= 0) return UINT(s.delays[which]);
    if (which == TTDT_AUTOPOP) return initial * 10;
    if (which == TTDT_RESHOW) return std::max(1u, initial / 5);
    return initial;
}

void NotifyTool(HWND h, const Tool& t, UINT code) {
    NMHDR hdr{h, t.id, code};
    if (IsWindow(t.hwnd)) SendMessage(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&hdr));
}

// The text of a callback tool, asked of the tool's window in the form it asks for and read as CP936.
std::string AskText(HWND h, Tool& t) {
    bool wide = IsWindow(t.hwnd) &&
                SendMessage(t.hwnd, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(h), NF_QUERY) == NFR_UNICODE;
    std::string text;
    UINT flags = 0;
    auto read = [&](auto& info) {
        SendMessage(t.hwnd, WM_NOTIFY, WPARAM(t.id), reinterpret_cast<LPARAM>(&info));
        flags = info.uFlags;
        const void* p = info.lpszText;
        // The owner may fill the built-in buffer or point lpszText at a string of its own. The
        // buffer need not be terminated when full, so the read stops at its size; an outside
        // string must be terminated. Null, a resource number and LPSTR_TEXTCALLBACK leave the text
        // empty.
        if (p == static_cast<const void*>(info.szText)) {
            const char* b = reinterpret_cast<const char*>(info.szText);
            text.assign(b, strnlen(b, sizeof info.szText));
        } else if (p && !IS_INTRESOURCE(p) && p != static_cast<const void*>(LPSTR_TEXTCALLBACK)) {
            text = static_cast<const char*>(p);
        }
    };
    if (wide) {
        NMTTDISPINFOW info{};
        info.hdr = NMHDR{h, t.id, TTN_GETDISPINFOW};
        info.lpszText = info.szText;
        info.uFlags = t.flags;
        info.lParam = t.lparam;
        read(info);
    } else {
        NMTTDISPINFOA info{};
        info.hdr = NMHDR{h, t.id, TTN_GETDISPINFOA};
        info.lpszText = info.szText;
        info.uFlags = t.flags;
        info.lParam = t.lparam;
        read(info);
    }
    // With TTF_DI_SETITEM the owner asks for its answer to be kept: the tool becomes a plain text
    // tool and later shows don't ask again.
    if (flags & TTF_DI_SETITEM) {
        t.callback = false;
        t.text = text;
    }
    return text;
}

RECT TipSize(HWND h, const TipState& s) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    UINT format = DT_CALCRECT | DT_NOPREFIX | (s.max_width >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
    // DT_CALCRECT shrinks or grows this rectangle to fit the text. With a maximum width the text
    // wraps at it; without one it is measured as a single line and 4096 is only a starting width.
    RECT r{0, 0, s.max_width >= 0 ? s.max_width : 4096, 0};
    DrawText(dc, s.shown_text.c_str(), int(s.shown_text.size()), &r, format);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // Adds the padding and a one-pixel frame on both sides, 2 * (2 + 1) = 6 pixels each way.
    // PaintTip insets by the same 3 pixels and must use the same wrapping flags, or the text would
    // not fit the window.
    r.right += 2 * (kPad + 1);
    r.bottom += 2 * (kPad + 1);
    return r;
}

// The timers stop even when no tip is visible, which is how a pending show is cancelled. The
// visible flag is cleared before TTN_POP is sent, so a nested Hide from the handler does not
// notify twice. The current index stays as it is; callers reset it when the pointer has left.
void Hide(HWND h, TipState& s) {
    KillTimer(h, kShowTimer);
    KillTimer(h, kPopTimer);
    KillTimer(h, kLeaveTimer);
    if (!s.visible) return;
    s.visible = false;
    ShowWindow(h, SW_HIDE);
    if (s.current >= 0 && s.current < int(s.tools.size())) NotifyTool(h, s.tools[size_t(s.current)], TTN_POP);
}

// A tool's window is under the pointer (a rectangle tool's window with the pointer in the rectangle).
bool PointerOnTool(const Tool& t) {
    POINT pt{};
    GetCursorPos(&pt);
    HWND under = WindowFromPoint(pt);
    if (t.flags & TTF_IDISHWND) {
        HWND tool = reinterpret_cast<HWND>(t.id);
        // A child of the tool's window counts as the tool, so a control built from several windows
        // keeps its tip. A rectangle tool is stricter: the pointer must be over its window itself,
        // not over a child lying on the rectangle.
        return under && (under == tool || IsChild(tool, under));
    }
    if (under != t.hwnd) return false;
    ScreenToClient(t.hwnd, &pt);
    return PtInRect(&t.rect, pt);
}

// Without TTS_ALWAYSTIP, a tip shows only while the top-level window that holds the tool is the
// active one.
bool MayShow(HWND h, const Tool& t) {
    if (GetWindowLongPtr(h, GWL_STYLE) & TTS_ALWAYSTIP) return true;
    HWND top = GetAncestor(t.hwnd, GA_ROOT);
    return top && top == GetActiveWindow();
}

void Show(HWND h, TipState& s) {
    if (!s.active || s.current < 0 || s.current >= int(s.tools.size())) return;
    Tool& t = s.tools[size_t(s.current)];
    // The pointer or the activation may have changed during the delay without a relayed message,
    // so both are tested again here.
    if (!PointerOnTool(t) || !MayShow(h, t)) return;
    s.shown_text = t.callback ? AskText(h, t) : t.text;
    if (!IsWindow(h) || s.shown_text.empty()) return;
    RECT size = TipSize(h, s);
    POINT pt{};
    GetCursorPos(&pt);
    // The tip starts two thirds of a cursor height below the hot spot, 21 pixels for a 32-pixel
    // cursor. It is shifted left to stay on the screen: at x = 1850 on a 1920-pixel screen, a
    // 200-pixel tip moves to 1720. If it would cross the bottom edge, it goes above the pointer
    // instead.
    int x = pt.x, y = pt.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    x = std::max(0, std::min(x, sw - int(size.right)));
    if (y + size.bottom > sh) y = pt.y - size.bottom - 2;
    s.visible = true;
    SetWindowPos(h, HWND_TOPMOST, x, std::max(0, y), size.right, size.bottom,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Redraw(h);
    NotifyTool(h, t, TTN_SHOW);
    if (!IsWindow(h)) return;
    SetTimer(h, kPopTimer, Delay(s, TTDT_AUTOPOP), nullptr);
    SetTimer(h, kLeaveTimer, kLeaveCheck, nullptr);
}

// Gives the index of the first matching tool in the order they were added, or -1. For a rectangle
// tool the message's coordinates and the rectangle are both in client coordinates of the same
// window, so no conversion is needed.
int ToolAt(const TipState& s, const MSG& m) {
    for (size_t i = 0; i < s.tools.size(); ++i) {
        const Tool& t = s.tools[i];
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == m.hwnd) return int(i);
        } else if (t.hwnd == m.hwnd) {
            POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
            if (PtInRect(&t.rect, pt)) return int(i);
        }
    }
    return -1;
}

} // namespace

void Relay(HWND h, TipState& s, const MSG& m) {
    if (!s.active) return;
    switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        Hide(h, s);
        // Hide leaves current alone, so further moves over the clicked tool return early below and
        // start no new timer. The flag is cleared when the pointer reaches a different tool or
        // none.
        s.clicked = true;
        return;
    case WM_MOUSEMOVE: break;
    default: return;
    }
    int tool = ToolAt(s, m);
    // Moves within one tool don't restart the timer, so the delay counts from entering the tool,
    // not from the last movement.
    if (tool == s.current) return;
    // Read before Hide clears it: going straight from a visible tip to another tool uses the
    // shorter reshow delay.
    bool was_visible = s.visible;
    Hide(h, s);
    s.current = tool;
    s.clicked = false;
    if (tool >= 0) SetTimer(h, kShowTimer, Delay(s, was_visible ? TTDT_RESHOW : TTDT_INITIAL), nullptr);
}

namespace {

// A tool is identified by its window and id together. A null structure finds nothing, which lets
// the message handlers read ti freely once a tool is found.
Tool* FindTool(TipState& s, const TOOLINFOA* ti) {
    if (!ti) return nullptr;
    for (Tool& t : s.tools)
        if (t.hwnd == ti->hwnd && t.id == ti->uId) return &t;
    return nullptr;
}

void SetText(Tool& t, LPCSTR text) {
    t.callback = text == LPSTR_TEXTCALLBACK;
    // A null text or a resource number is stored as an empty string, and Show puts up no tip for
    // an empty text.
    t.text = t.callback || !text || IS_INTRESOURCE(text) ? "" : text;
}

LRESULT AddTool(HWND h, TipState& s, const TOOLINFOA* ti) {
    // Callers may pass an older, shorter structure that ends before lParam; that field is read
    // only when cbSize covers it.
    if (!ti || ti->cbSize < offsetof(TOOLINFOA, lParam)) return FALSE;
    if (FindTool(s, ti)) return FALSE;
    Tool t;
    t.flags = ti->uFlags;
    t.hwnd = ti->hwnd;
    t.id = ti->uId;
    t.rect = ti->rect;
    if (ti->cbSize >= offsetof(TOOLINFOA, lpReserved)) t.lparam = ti->lParam;
    SetText(t, ti->lpszText);
    if (t.flags & TTF_SUBCLASS) SubclassTool(h, t);
    s.tools.push_back(std::move(t));
    return TRUE;
}

LRESULT DelTool(HWND h, TipState& s, const TOOLINFOA* ti) {
    Tool* t = FindTool(s, ti);
    if (!t) return 0;
    int index = int(t - s.tools.data());
    // Hide must run while the tool is still in the list, since it sends TTN_POP to it. Removing an
    // earlier tool shifts the rest down: with current 3, deleting index 1 makes current 2, still
    // the same tool.
    if (index == s.current) {
        Hide(h, s);
        s.current = -1;
    } else if (index < s.current) {
        --s.current;
    }
    if (t->flags & TTF_SUBCLASS) UnsubclassTool(h, *t);
    s.tools.erase(s.tools.begin() + index);
    return 0;
}

void FillInfo(const Tool& t, TOOLINFOA* ti) {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    if (ti->cbSize >= offsetof(TOOLINFOA, lpReserved)) ti->lParam = t.lparam;
    // Text is returned only when the caller supplied a buffer. A callback tool has no stored text,
    // so the pointer itself is set to LPSTR_TEXTCALLBACK.
    if (ti->lpszText && !IS_INTRESOURCE(ti->lpszText) && ti->lpszText != LPSTR_TEXTCALLBACK) {
        if (t.callback)
            ti->lpszText = LPSTR_TEXTCALLBACK;
        else
            memcpy(ti->lpszText, t.text.c_str(), t.text.size() + 1);
    }
}

// Returns -1 for a message it does not handle, and Message then passes that one to DefWindowProc.
// No handled message may therefore use -1 as its result.
LRESULT ToolMessage(HWND h, TipState& s, UINT msg, WPARAM wp, LPARAM lp) {
    auto* ti = reinterpret_cast<TOOLINFOA*>(lp);
    switch (msg) {
    case TTM_ADDTOOLA: return AddTool(h, s, ti);
    case TTM_DELTOOLA: return DelTool(h, s, ti);
    case TTM_NEWTOOLRECTA:
        if (Tool* t = FindTool(s, ti)) t->rect = ti->rect;
        return 0;
    case TTM_GETTOOLINFOA:
        if (Tool* t = FindTool(s, ti)) return FillInfo(*t, ti), TRUE;
        return FALSE;
    case TTM_SETTOOLINFOA:
        if (Tool* t = FindTool(s, ti)) {
            t->flags = ti->uFlags;
            t->rect = ti->rect;
            SetText(*t, ti->lpszText);
        }
        return 0;
    case TTM_GETTEXTA:
        if (Tool* t = FindTool(s, ti)) FillInfo(*t, ti);
        return 0;
    case TTM_UPDATETIPTEXTA:
        if (Tool* t = FindTool(s, ti)) {
            SetText(*t, ti->lpszText);
            // The visible flag is tested first because only then is current sure to be a valid
            // index. The shown tip is resized where it stands.
            if (s.visible && t == &s.tools[size_t(s.current)]) {
                s.shown_text = t->text;
                RECT size = TipSize(h, s);
                SetWindowPos(h, nullptr, 0, 0, size.right, size.bottom,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                Redraw(h);
            }
        }
        return 0;
    case TTM_GETTOOLCOUNT: return LRESULT(s.tools.size());
    case TTM_GETCURRENTTOOLA:
        if (s.current < 0 || !s.visible) return FALSE;
        if (ti) FillInfo(s.tools[size_t(s.current)], ti);
        return TRUE;
    }
    return -1;
}

void PaintTip(HWND h, TipState& s) {
    Paint p(h, s.font ? s.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    HDC dc = p.dc();
    RECT r = Client(h);
    HBRUSH bk = CreateSolidBrush(s.bk_colour);
    FillRect(dc, &r, bk);
    DeleteObject(bk);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -(kPad + 1), -(kPad + 1));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, s.text_colour);
    UINT format = DT_NOPREFIX | (s.max_width >= 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawText(dc, s.shown_text.c_str(), int(s.shown_text.size()), &r, format);
}

LRESULT Timer(HWND h, TipState& s, WPARAM id) {
    if (id == kShowTimer) {
        // A window timer repeats until it is killed, and the show timer must fire once per stay on
        // a tool.
        KillTimer(h, kShowTimer);
        if (!s.clicked) Show(h, s);
    } else if (id == kPopTimer) {
        Hide(h, s);
    } else if (id == kLeaveTimer) {
        if (s.current < 0 || s.current >= int(s.tools.size()) || !PointerOnTool(s.tools[size_t(s.current)])) {
            Hide(h, s);
            // Forgetting the tool lets the next move over it count as a fresh entry and start the
            // show timer again. This comes after Hide, which needs current for TTN_POP.
            s.current = -1;
        }
    }
    return 0;
}

LRESULT Message(HWND h, TipState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: PaintTip(h, s); return 0;
    // Hit tests pass through the tip to the window beneath, so a tip lying under the pointer does
    // not hide its tool from PointerOnTool.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_TIMER: return Timer(h, s, wp);
    case WM_SETFONT: s.font = reinterpret_cast<HFONT>(wp); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case TTM_ACTIVATE:
        s.active = wp != 0;
        if (!s.active) Hide(h, s);
        return 0;
    case TTM_RELAYEVENT:
        if (lp) Relay(h, s, *reinterpret_cast<const MSG*>(lp));
        return 0;
    case TTM_SETDELAYTIME: {
        // The delay is a signed 16-bit value, so -1 arrives negative and brings back the derived
        // delay. TTDT_AUTOMATIC sets the initial delay and derives the others: 400 gives 4000 for
        // auto-pop and 80 for reshow.
        int v = SHORT(LOWORD(DWORD_PTR(lp)));
        if (wp == TTDT_AUTOMATIC) {
            s.delays[TTDT_INITIAL] = v;
            s.delays[TTDT_AUTOPOP] = s.delays[TTDT_RESHOW] = -1;
        } else if (wp <= TTDT_INITIAL) {
            s.delays[wp] = v < 0 ? -1 : v;
        }
        return 0;
    }
    case TTM_GETDELAYTIME: return wp <= TTDT_INITIAL ? LRESULT(Delay(s, int(wp))) : 0;
    case TTM_SETMAXTIPWIDTH: {
        int old = s.max_width;
        s.max_width = int(LONG(lp));
        return old;
    }
    case TTM_GETMAXTIPWIDTH: return s.max_width;
    case TTM_SETTIPBKCOLOR: s.bk_colour = COLORREF(wp); return 0;
    case TTM_SETTIPTEXTCOLOR: s.text_colour = COLORREF(wp); return 0;
    case TTM_GETTIPBKCOLOR: return s.bk_colour;
    case TTM_GETTIPTEXTCOLOR: return s.text_colour;
    case TTM_POP: Hide(h, s); return 0;
    case TTM_UPDATE:
        if (s.visible) Redraw(h);
        return 0;
    }
    LRESULT r = ToolMessage(h, s, msg, wp, lp);
    return r != -1 ? r : DefWindowProc(h, msg, wp, lp);
}

// A tip is a top-most tool window that never takes the activation, whatever style it was made with.
void Created(HWND h, TipState& s) {
    s.bk_colour = GetSysColor(COLOR_INFOBK);
    s.text_colour = GetSysColor(COLOR_INFOTEXT);
    SetWindowLongPtr(h, GWL_EXSTYLE,
                     GetWindowLongPtr(h, GWL_EXSTYLE) | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
    DWORD style = Style(h);
    // WS_CHILD has to go because Show positions the tip in screen coordinates.
    SetWindowLongPtr(h, GWL_STYLE,
                     LONG_PTR((style & ~DWORD(WS_CHILD | WS_CAPTION | WS_THICKFRAME)) | WS_POPUP));
}

// Tool windows can outlive the tip, so each one subclassed for it must stop relaying to its
// handle.
void Destroying(HWND h, TipState& s) {
    for (Tool& t : s.tools)
        if (t.flags & TTF_SUBCLASS) UnsubclassTool(h, t);
}

} // namespace

LRESULT CALLBACK TooltipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlProc<TipState, Message, Created, Destroying>(h, msg, wp, lp);
}

} // namespace plat::ctl
