// System metrics, cursors and scroll-bar settings.
#include "user/wnd.h"

#include "platform/controls.h"

#include <algorithm>

using namespace plat::ui;

// Answers metrics from fixed numbers and the back-end's screen size, keeps the cursor's shape and
// show count in InputState, and stores two scroll bars in each window. Scroll calls for SB_CTL
// become messages to the control. The rest reach the window's own settings through Bar, and those
// that change them finish with ClampPos, so the stored position fits the range and page.
int GetSystemMetrics(int index) {
    SIZE s = Backend().ScreenSize();
    constexpr int kFrame = 4, kCaption = 19;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return s.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return s.cy;
    case SM_CYFULLSCREEN: return s.cy - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION:
    case SM_CYMENU: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return kFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    // For a screen 1024 wide this is 1024 + 8 + 4 = 1036, a little more than the 1032 of a
    // maximized window.
    case SM_CXMAXTRACK: return s.cx + 2 * kFrame + 4;
    case SM_CYMAXTRACK: return s.cy + 2 * kFrame + 4;
    case SM_CXMAXIMIZED: return s.cx + 2 * kFrame;
    case SM_CYMAXIMIZED: return s.cy + 2 * kFrame;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    }
    return 0;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // Predefined cursors are named by small integers cast to a pointer; the range check keeps real
    // strings out.
    if (instance || id < 32512 || id > 32650) return nullptr;
    // System cursors are shared handles that nobody frees; their value names the shape.
    return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
    InputState& input = Input();
    HCURSOR old = input.cursor_shape;
    if (cursor != old) {
        input.cursor_shape = cursor;
        // While the cursor is hidden the shape is only remembered, and ShowCursor hands it over
        // later.
        if (input.cursor_count >= 0) Backend().SetCursorShape(int(reinterpret_cast<uintptr_t>(cursor)));
    }
    return old;
}

HCURSOR GetCursor() {
    return Input().cursor_shape;
}

int ShowCursor(BOOL show) {
    InputState& input = Input();
    // The cursor shows while the count is zero or more, so after two hides from zero it takes two
    // shows to bring it back. Shape 0 tells the back-end to hide it.
    input.cursor_count += show ? 1 : -1;
    Backend().SetCursorShape(input.cursor_count >= 0 ? int(reinterpret_cast<uintptr_t>(input.cursor_shape))
                                                     : 0);
    return input.cursor_count;
}

namespace {

SCROLLINFO* Bar(HWND h, int bar) {
    Window* w = Find(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    // Points into the Window itself, so it must not be kept beyond the window's life. SB_HORZ is 0
    // and SB_VERT is 1, which makes them usable as indexes.
    return &w->scroll[bar];
}

int ClampPos(const SCROLLINFO& si, int pos) {
    // The last position still shows a full page: for range 0 to 99 and page 10 it is 99 - 9 = 90,
    // so 95 becomes 90. A page of 0 or 1 allows 99, and a page larger than the range pins the
    // position to nMin.
    int top = si.nMax - std::max(int(si.nPage) - 1, 0);
    return std::max(si.nMin, std::min(pos, std::max(si.nMin, top)));
}

} // namespace

// SB_CTL: the window is a scroll-bar control, which keeps its own settings.
int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO in, BOOL redraw) {
    if (bar == SB_CTL)
        return int(SendMessage(h, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(in)));
    SCROLLINFO* si = Bar(h, bar);
    if (!si || !in) return 0;
    if (in->fMask & SIF_RANGE) {
        si->nMin = in->nMin;
        // A reversed range collapses to the single position nMin.
        si->nMax = std::max(in->nMin, in->nMax);
    }
    // Follows the range because the page may not exceed the number of positions: 100 for 0 to 99.
    if (in->fMask & SIF_PAGE) si->nPage = std::min(in->nPage, UINT(si->nMax - si->nMin + 1));
    if (in->fMask & SIF_POS) si->nPos = in->nPos;
    if (in->fMask & SIF_TRACKPOS) si->nTrackPos = in->nTrackPos;
    // Done even without SIF_POS, since a smaller range or larger page can leave the old position
    // out of bounds.
    si->nPos = ClampPos(*si, si->nPos);
    return si->nPos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO out) {
    if (bar == SB_CTL) return BOOL(SendMessage(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(out)));
    SCROLLINFO* si = Bar(h, bar);
    if (!si || !out) return FALSE;
    // The caller's mask chooses the fields; the others keep what they held.
    if (out->fMask & SIF_RANGE) {
        out->nMin = si->nMin;
        out->nMax = si->nMax;
    }
    if (out->fMask & SIF_PAGE) out->nPage = si->nPage;
    if (out->fMask & SIF_POS) out->nPos = si->nPos;
    if (out->fMask & SIF_TRACKPOS) out->nTrackPos = si->nTrackPos;
    return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) return int(SendMessage(h, SBM_SETPOS, WPARAM(pos), redraw));
    SCROLLINFO* si = Bar(h, bar);
    if (!si) return 0;
    int old = si->nPos;
    si->nPos = ClampPos(*si, pos);
    // The previous position, whereas SetScrollInfo returns the new one.
    return old;
}

int GetScrollPos(HWND h, int bar) {
    if (bar == SB_CTL) return int(SendMessage(h, SBM_GETPOS, 0, 0));
    SCROLLINFO* si = Bar(h, bar);
    return si ? si->nPos : 0;
}

BOOL SetScrollRange(HWND h, int bar, int min, int max, BOOL redraw) {
    if (bar == SB_CTL) {
        SendMessage(h, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(min), LPARAM(max));
        // The message's reply is not used; the result only tells whether the window exists.
        return IsWindow(h);
    }
    SCROLLINFO* si = Bar(h, bar);
    if (!si) return FALSE;
    si->nMin = min;
    si->nMax = std::max(min, max);
    si->nPos = ClampPos(*si, si->nPos);
    return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, int* min, int* max) {
    if (bar == SB_CTL) {
        SendMessage(h, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
        return IsWindow(h);
    }
    SCROLLINFO* si = Bar(h, bar);
    if (!si) return FALSE;
    // Either pointer may be null when the caller wants just one end.
    if (min) *min = si->nMin;
    if (max) *max = si->nMax;
    return TRUE;
}
