// The "ScrollBar" class: a horizontal or vertical bar that reports arrows, page areas and thumb drags to its
// parent as WM_HSCROLL / WM_VSCROLL; the parent moves the position.
#include "controls/ctl.h"

#include <algorithm>

namespace plat::ctl {
namespace {

// Turns mouse, timer and key input into scroll codes for the parent, and keeps the range, page and
// position that the parent sets through SBM_ messages. Measure converts that state to pixel
// positions, which painting, hit testing and dragging share, so they agree on where the thumb is.
// A press sets s.pressed and captures the mouse; moves and timer ticks act on it until the button
// goes up or capture is lost. Input does not change si.nPos: the parent answers a code by setting
// the position, and SetInfo clamps and stores it.
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 250;
constexpr UINT kRepeat = 50;
constexpr int kMinThumb = 8;

// The parts are listed in order along the bar, from the top or left end. kNone also stands for the
// bare track when there is no thumb.
enum class Part { kNone, kArrow1, kPage1, kThumb, kPage2, kArrow2 };

struct BarState {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0};
    // Holds ESB_DISABLE_ bits, so a set bit means that arrow is off.
    UINT disabled_arrows = ESB_ENABLE_BOTH;
    Part pressed = Part::kNone;
    bool over = false; // the pointer is still on the pressed part
    int grab = 0;      // pointer offset into the thumb while dragging
    // The position under the dragged thumb. It is separate from si.nPos, which may stay behind
    // until the parent sets it.
    int track_pos = 0;
    bool key_down = false;
};

bool Vertical(HWND h) {
    return Style(h) & SBS_VERT;
}

// Pixel offsets along the bar's long axis, each end exclusive. The thumb offsets stay 0 when thumb
// is false.
struct Geometry {
    int length, thickness, arrow, track_begin, track_end, thumb_begin, thumb_end;
    bool thumb;
};

// The highest position that still leaves a full page in view: range 0 to 19 with page 6 gives 14,
// and page 0 gives 19. It is never below nMin, so it can serve as the upper limit of a clamp.
int MaxPos(const SCROLLINFO& si) {
    return std::max(si.nMin, si.nMax - std::max(int(si.nPage) - 1, 0));
}

// Takes pos as an argument so that painting can place the thumb at the drag position while hit
// tests use si.nPos.
Geometry Measure(HWND h, const BarState& s, int pos) {
    RECT r = Client(h);
    Geometry g{};
    bool v = Vertical(h);
    g.length = v ? r.bottom : r.right;
    g.thickness = v ? r.right : r.bottom;
    // In a bar shorter than two square arrows, the arrows share the length and the track shrinks
    // to nothing or one pixel.
    g.arrow = std::min(g.thickness, g.length / 2);
    g.track_begin = g.arrow;
    g.track_end = g.length - g.arrow;
    int track = g.track_end - g.track_begin;
    const SCROLLINFO& si = s.si;
    long range = long(si.nMax) - si.nMin + 1;
    // No thumb is shown when the page covers the whole range, the bar or both arrows are disabled,
    // or the track is too short to hold one and still let it move.
    g.thumb = si.nMax > si.nMin && long(si.nPage) < range && IsWindowEnabled(h) &&
              s.disabled_arrows != ESB_DISABLE_BOTH && track > kMinThumb;
    if (!g.thumb) return g;
    // The thumb's share of the track is the page's share of the range. A track of 168, range 0 to
    // 99 and page 25 give 168 * 25 / 100 = 42 pixels. Without a page the thumb is as long as the
    // bar is thick.
    int len = si.nPage ? int(std::max<long>(kMinThumb, long(track) * long(si.nPage) / range)) : g.thickness;
    len = std::min(len, track);
    int span = MaxPos(si) - si.nMin;
    int room = track - len;
    // Maps the position to the free room: with room 126, last position 75 and pos 25, the offset
    // is 126 * 25 / 75 = 42. A span of 0 puts the thumb at the start.
    int off = span > 0 ? int(long(room) * (std::clamp(pos, si.nMin, MaxPos(si)) - si.nMin) / span) : 0;
    g.thumb_begin = g.track_begin + off;
    g.thumb_end = g.thumb_begin + len;
    return g;
}

// Tests only the coordinate along the bar. Points before the bar count as the first arrow and
// points past its end as the second.
Part PartAt(const Geometry& g, int at) {
    if (at < g.track_begin) return Part::kArrow1;
    if (at >= g.track_end) return Part::kArrow2;
    if (!g.thumb) return Part::kNone;
    if (at < g.thumb_begin) return Part::kPage1;
    if (at >= g.thumb_end) return Part::kPage2;
    return Part::kThumb;
}

int Along(HWND h, LPARAM lp) {
    return Vertical(h) ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
}

// The parent handles the message before this returns, and may set the position or destroy the bar
// meanwhile. The message carries only the low 16 bits of pos; during a drag SBM_GETSCROLLINFO with
// SIF_TRACKPOS gives the full value.
void Send(HWND h, WORD code, int pos = 0) {
    HWND parent = GetParent(h);
    if (!parent) return;
    SendMessage(parent, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(pos)),
                reinterpret_cast<LPARAM>(h));
}

WORD CodeFor(Part p) {
    switch (p) {
    case Part::kArrow1: return SB_LINEUP;
    case Part::kArrow2: return SB_LINEDOWN;
    case Part::kPage1: return SB_PAGEUP;
    case Part::kPage2: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

bool ArrowEnabled(const BarState& s, Part p) {
    UINT bit = p == Part::kArrow1 ? ESB_DISABLE_LTUP : ESB_DISABLE_RTDN;
    return !(s.disabled_arrows & bit);
}

RECT PartRect(HWND h, int begin, int end) {
    RECT r = Client(h);
    return Vertical(h) ? RECT{0, begin, r.right, end} : RECT{begin, 0, end, r.bottom};
}

void DrawArrow(HDC dc, HWND h, RECT r, bool first, bool pressed, bool enabled) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    // BF_ADJUST shrinks r to the inside of the edge, so the triangle is centred and sized within
    // what is left. Pressed arrows shift by one pixel.
    DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    // k is half the triangle's base and also its height. An inner square of 12 gives k = 3; the
    // minimum of 2 keeps a tiny arrow visible.
    int k = std::max(2, int(std::min(r.right - r.left, r.bottom - r.top)) / 4);
    POINT p[3];
    if (Vertical(h)) {
        int d = first ? -1 : 1;
        p[0] = POINT{cx - k, cy - d * k / 2};
        p[1] = POINT{cx + k, cy - d * k / 2};
        p[2] = POINT{cx, cy + d * (k - k / 2)};
    } else {
        int d = first ? -1 : 1;
        p[0] = POINT{cx - d * k / 2, cy - k};
        p[1] = POINT{cx - d * k / 2, cy + k};
        p[2] = POINT{cx + d * (k - k / 2), cy};
    }
    HBRUSH b = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW);
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_3DSHADOW));
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    // The pen must leave the DC before it can be deleted. The system colour brush belongs to the
    // system and is not deleted.
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(pen);
}

void PaintBar(HWND h, BarState& s) {
    Paint p(h, nullptr);
    HDC dc = p.dc();
    HBRUSH track = CtlColor(h, dc, WM_CTLCOLORSCROLLBAR);
    // The thumb and arrows are filled with COLOR_3DFACE, so a track of that colour would blend
    // into them.
    if (track == GetSysColorBrush(COLOR_3DFACE)) track = GetSysColorBrush(COLOR_SCROLLBAR);
    // During a drag the thumb follows the pointer even if the parent has not yet set the position.
    Geometry g = Measure(h, s, s.pressed == Part::kThumb ? s.track_pos : s.si.nPos);
    bool enabled = IsWindowEnabled(h);
    RECT t = PartRect(h, g.track_begin, g.track_end);
    FillRect(dc, &t, track);
    if (g.thumb && (s.pressed == Part::kPage1 || s.pressed == Part::kPage2) && s.over) {
        RECT pr = s.pressed == Part::kPage1 ? PartRect(h, g.track_begin, g.thumb_begin)
                                            : PartRect(h, g.thumb_end, g.track_end);
        FillRect(dc, &pr, GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    DrawArrow(dc, h, PartRect(h, 0, g.arrow), true, s.pressed == Part::kArrow1 && s.over,
              enabled && ArrowEnabled(s, Part::kArrow1) && s.si.nMax > s.si.nMin);
    DrawArrow(dc, h, PartRect(h, g.length - g.arrow, g.length), false, s.pressed == Part::kArrow2 && s.over,
              enabled && ArrowEnabled(s, Part::kArrow2) && s.si.nMax > s.si.nMin);
    if (g.thumb) {
        RECT th = PartRect(h, g.thumb_begin, g.thumb_end);
        FillRect(dc, &th, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, &th, EDGE_RAISED, BF_RECT);
    }
}

void Redraw(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

// The pointer is still on the pressed part (a page area ends at the thumb, which moves as it repeats).
bool StillOver(HWND h, const BarState& s, int at) {
    return PartAt(Measure(h, s, s.si.nPos), at) == s.pressed;
}

LRESULT ButtonDown(HWND h, BarState& s, LPARAM lp) {
    if (Style(h) & WS_TABSTOP) SetFocus(h);
    int at = Along(h, lp);
    Geometry g = Measure(h, s, s.si.nPos);
    Part p = PartAt(g, at);
    if (p == Part::kNone) return 0;
    // A disabled arrow, or a range with nothing to scroll, ignores the press before capture is
    // taken, so no release or repeat follows.
    if ((p == Part::kArrow1 || p == Part::kArrow2) && (!ArrowEnabled(s, p) || s.si.nMax <= s.si.nMin))
        return 0;
    SetCapture(h);
    s.pressed = p;
    s.over = true;
    if (p == Part::kThumb) {
        // Remembering where the thumb was gripped keeps it from jumping to the pointer on the
        // first move.
        s.grab = at - g.thumb_begin;
        s.track_pos = s.si.nPos;
        s.si.nTrackPos = s.si.nPos;
        Send(h, SB_THUMBTRACK, s.si.nPos);
    } else {
        Send(h, CodeFor(p));
        // The parent may have destroyed the bar while handling the code, so the handle is checked
        // before the timer starts.
        if (IsWindow(h)) SetTimer(h, kRepeatTimer, kFirstRepeat, nullptr);
    }
    Redraw(h);
    return 0;
}

LRESULT MouseMove(HWND h, BarState& s, LPARAM lp) {
    if (s.pressed == Part::kNone) return 0;
    int at = Along(h, lp);
    if (s.pressed != Part::kThumb) {
        bool over = StillOver(h, s, at);
        if (over != s.over) {
            s.over = over;
            Redraw(h);
        }
        return 0;
    }
    Geometry g = Measure(h, s, s.si.nPos);
    int room = (g.track_end - g.track_begin) - (g.thumb_end - g.thumb_begin);
    int span = MaxPos(s.si) - s.si.nMin;
    int off = std::clamp(at - s.grab - g.track_begin, 0, std::max(0, room));
    // The inverse of the mapping in Measure, rounded to the nearest position: room 126, span 75
    // and offset 42 give (42 * 75 + 63) / 126 = 25.
    int pos = room > 0 ? s.si.nMin + int((long(off) * span + room / 2) / room) : s.si.nMin;
    // Several pixels can map to one position, and the parent hears of it once.
    if (pos == s.track_pos) return 0;
    s.track_pos = pos;
    s.si.nTrackPos = pos;
    Redraw(h);
    Send(h, SB_THUMBTRACK, pos);
    return 0;
}

LRESULT ButtonUp(HWND h, BarState& s) {
    if (s.pressed == Part::kNone) return 0;
    Part p = s.pressed;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED; that handler then finds
    // nothing pressed and does no work.
    s.pressed = Part::kNone;
    KillTimer(h, kRepeatTimer);
    ReleaseCapture();
    Redraw(h);
    if (p == Part::kThumb) Send(h, SB_THUMBPOSITION, s.track_pos);
    if (IsWindow(h)) Send(h, SB_ENDSCROLL);
    return 0;
}

LRESULT Timer(HWND h, BarState& s, WPARAM id) {
    if (id != kRepeatTimer) return 0;
    if (s.pressed == Part::kNone || s.pressed == Part::kThumb) {
        KillTimer(h, kRepeatTimer);
        return 0;
    }
    // Setting the same timer id again replaces the longer first delay with the repeat interval.
    SetTimer(h, kRepeatTimer, kRepeat, nullptr);
    POINT pt{};
    GetCursorPos(&pt);
    ScreenToClient(h, &pt);
    // The pointer is read afresh because the thumb can move under a still mouse. Page repeats
    // pause once the thumb reaches the pointer.
    s.over = StillOver(h, s, Vertical(h) ? pt.y : pt.x);
    if (s.over) Send(h, CodeFor(s.pressed));
    return 0;
}

LRESULT Key(HWND h, BarState& s, UINT msg, WPARAM vk) {
    // 0xFFFF marks a key that does not scroll; it differs from the codes assigned below.
    WORD code = 0xFFFF;
    switch (vk) {
    case VK_LEFT:
    case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    }
    if (code == 0xFFFF) return 0;
    if (msg == WM_KEYDOWN) {
        s.key_down = true;
        // Held keys repeat through further WM_KEYDOWN messages, and SB_ENDSCROLL goes out once, on
        // release.
        Send(h, code);
    } else if (s.key_down) {
        s.key_down = false;
        Send(h, SB_ENDSCROLL);
    }
    return 0;
}

// Fields not named in fMask keep their values. Range comes first, then page, then position,
// because each limits the next.
int SetInfo(HWND h, BarState& s, const SCROLLINFO* in, bool redraw) {
    if (!in) return s.si.nPos;
    if (in->fMask & SIF_RANGE) {
        s.si.nMin = in->nMin;
        s.si.nMax = std::max(in->nMin, in->nMax);
    }
    if (in->fMask & SIF_PAGE) s.si.nPage = in->nPage;
    long range = long(s.si.nMax) - s.si.nMin + 1;
    if (long(s.si.nPage) > range) s.si.nPage = UINT(range);
    if (in->fMask & SIF_POS) s.si.nPos = in->nPos;
    // Runs even without SIF_POS, since a smaller range or larger page can leave the old position
    // too high. With range 0 to 19 and page 6, position 18 becomes 14.
    s.si.nPos = std::clamp(s.si.nPos, s.si.nMin, MaxPos(s.si));
    if (redraw) Redraw(h);
    return s.si.nPos;
}

LRESULT BarMessage(HWND h, BarState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    // The position and range setters return the previous position, while SBM_SETSCROLLINFO returns
    // the new, clamped one.
    case SBM_SETPOS: {
        int old = s.si.nPos;
        SCROLLINFO in{sizeof in, SIF_POS, 0, 0, 0, int(wp), 0};
        SetInfo(h, s, &in, lp != 0);
        return old;
    }
    case SBM_GETPOS: return s.si.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s.si.nPos;
        SCROLLINFO in{sizeof in, SIF_RANGE, int(wp), int(lp), 0, 0, 0};
        SetInfo(h, s, &in, msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (wp) *reinterpret_cast<int*>(wp) = s.si.nMin;
        if (lp) *reinterpret_cast<int*>(lp) = s.si.nMax;
        return 0;
    case SBM_SETSCROLLINFO: return SetInfo(h, s, reinterpret_cast<const SCROLLINFO*>(lp), wp != 0);
    case SBM_GETSCROLLINFO: {
        auto* out = reinterpret_cast<SCROLLINFO*>(lp);
        if (!out) return FALSE;
        if (out->fMask & SIF_RANGE) out->nMin = s.si.nMin, out->nMax = s.si.nMax;
        if (out->fMask & SIF_PAGE) out->nPage = s.si.nPage;
        if (out->fMask & SIF_POS) out->nPos = s.si.nPos;
        if (out->fMask & SIF_TRACKPOS) out->nTrackPos = s.pressed == Part::kThumb ? s.track_pos : s.si.nPos;
        return TRUE;
    }
    case SBM_ENABLE_ARROWS:
        s.disabled_arrows = UINT(wp) & ESB_DISABLE_BOTH;
        Redraw(h);
        return TRUE;
    }
    return -1;
}

LRESULT Message(HWND h, BarState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: PaintBar(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: return NcPaint(h, wp, lp);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click, so it is treated as another
    // press and fast clicking keeps scrolling.
    case WM_LBUTTONDBLCLK: return ButtonDown(h, s, lp);
    case WM_MOUSEMOVE: return MouseMove(h, s, lp);
    case WM_LBUTTONUP: return ButtonUp(h, s);
    case WM_CAPTURECHANGED:
        // lp names the window that gains capture. Losing it to another window ends the press and
        // stops the repeat timer.
        if (reinterpret_cast<HWND>(lp) != h && s.pressed != Part::kNone) {
            s.pressed = Part::kNone;
            KillTimer(h, kRepeatTimer);
            Redraw(h);
        }
        return 0;
    case WM_TIMER: return Timer(h, s, wp);
    case WM_KEYDOWN:
    case WM_KEYUP: return Key(h, s, msg, wp);
    case WM_ENABLE:
    case WM_SIZE: Redraw(h); return 0;
    }
    if (msg >= SBM_SETPOS && msg <= SBM_GETSCROLLINFO) return BarMessage(h, s, msg, wp, lp);
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlProc<BarState, Message>(h, msg, wp, lp);
}

} // namespace plat::ctl

// Only SB_CTL reaches a control. Other bar values report success for a valid window and change
// nothing.
BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
    if (!IsWindow(h)) return FALSE;
    if (bar == SB_CTL) return BOOL(SendMessage(h, SBM_ENABLE_ARROWS, arrows, 0));
    return TRUE;
}
