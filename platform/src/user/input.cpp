// Mouse and keyboard input: raw events from the back-end are queued and, when the loop reaches them, turned
// into window messages (hit-testing, capture, activation, leave tracking, double clicks, drags).
#include "user/wnd.h"

#include "platform/clock.h"

#include <cstdlib>
#include <deque>

namespace plat::ui {

// Raw events wait in one queue and become messages in a second one only when NextInput finds no
// match there. Working this late lets hit-testing, capture and focus reflect the messages handled
// before. One InputState holds both queues, key and button state, leave tracking and the current
// drag, while capture, focus and the active window live in WindowSystem(). Sending a message can
// run handlers that destroy windows, so the code keeps handles and looks them up again afterwards.
InputState& Input() {
    static InputState in;
    return in;
}

namespace {

// Both limits zero means no filter; otherwise both ends belong to the range.
bool InRange(UINT m, UINT min, UINT max) {
    return (min == 0 && max == 0) || (m >= min && m <= max);
}

// CookMouse records a button change before this runs, so WM_LBUTTONDOWN carries MK_LBUTTON and the
// matching WM_LBUTTONUP does not.
WPARAM KeyFlags() {
    InputState& input = Input();
    WPARAM f = 0;
    if (input.buttons[0]) f |= MK_LBUTTON;
    if (input.buttons[1]) f |= MK_RBUTTON;
    if (input.buttons[2]) f |= MK_MBUTTON;
    if (input.keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (input.keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

// Each coordinate is cut to 16 bits and regains its sign when read back as a SHORT: -5 travels as
// 0xFFFB.
LPARAM PointParam(POINT p) {
    return MAKELPARAM(WORD(SHORT(p.x)), WORD(SHORT(p.y)));
}

UINT ButtonMessage(int button, bool down, bool client) {
    static const UINT client_msgs[3][2] = {
        {WM_LBUTTONUP, WM_LBUTTONDOWN}, {WM_RBUTTONUP, WM_RBUTTONDOWN}, {WM_MBUTTONUP, WM_MBUTTONDOWN}};
    static const UINT nc_msgs[3][2] = {{WM_NCLBUTTONUP, WM_NCLBUTTONDOWN},
                                       {WM_NCRBUTTONUP, WM_NCRBUTTONDOWN},
                                       {WM_NCMBUTTONUP, WM_NCMBUTTONDOWN}};
    return (client ? client_msgs : nc_msgs)[button][down ? 1 : 0];
}

// A window counts as disabled if it or an ancestor is, up to and including its top-level window;
// the walk stops there.
bool Disabled(Window* w) {
    for (; w; w = Find(w->parent)) {
        if (w->style & WS_DISABLED) return true;
        if (IsTop(w)) break;
    }
    return false;
}

void Emit(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Input().cooked.push_back(MSG{h, msg, wp, lp, 0, Input().cursor});
}

// Leave tracking: the tracked window loses the mouse when a message goes to another window or to its frame.
void UpdateLeave(HWND dest, bool client) {
    InputState& input = Input();
    // Nothing is due while the tracked window still gets client messages. Otherwise tracking is
    // cleared first, so one request yields at most one WM_MOUSELEAVE.
    if (!input.tracking || (input.tracking == dest && client)) return;
    HWND t = input.tracking;
    input.tracking = nullptr;
    input.track_flags = 0;
    if (Find(t)) Emit(t, WM_MOUSELEAVE, 0, 0);
}

// Window under pt for mouse input and its hit-test code (HTTRANSPARENT windows are looked through).
HWND HitForInput(POINT pt, int* hit, UINT msg) {
    HWND exclude = nullptr;
    // Eight tries bound the search; after that the event has no target.
    for (int tries = 0; tries < 8; ++tries) {
        HWND h = HitTestTree(pt, true, exclude);
        if (!h) return nullptr;
        LRESULT ht = SendMessage(h, WM_NCHITTEST, 0, PointParam(pt));
        if (ht == HTTRANSPARENT) {
            exclude = h;
            continue;
        }
        *hit = int(ht);
        return h;
    }
    return nullptr;
}

// Returns whether the press should still be delivered. A press in the active top-level window, or
// in one with WS_EX_NOACTIVATE, passes without a question. A reply of 0 activates just as
// MA_ACTIVATE does.
bool MouseActivate(HWND h, int hit, UINT msg) {
    Window* w = Find(h);
    Window* top = w ? TopLevel(w) : nullptr;
    if (!top || WindowSystem().active == top->hwnd || (top->ex_style & WS_EX_NOACTIVATE)) return true;
    LRESULT r = SendMessage(h, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->hwnd),
                            MAKELPARAM(WORD(hit), WORD(msg)));
    if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0)
        if (Find(top->hwnd)) Activate(top->hwnd, WA_CLICKACTIVE);
    // MA_NOACTIVATE leaves activation alone but still delivers the press; the two EAT replies
    // swallow it.
    return r != MA_ACTIVATEANDEAT && r != MA_NOACTIVATEANDEAT;
}

// A double click needs the same window and message as the recorded press, within 500 ms and half
// the metric of 4 pixels each way: 2 pixels off still counts, 3 does not. The window class must
// also have CS_DBLCLKS, and frame clicks never qualify.
UINT DoubleClick(HWND h, int button, UINT msg, POINT pt, bool client) {
    InputState& input = Input();
    Window* w = Find(h);
    uint64_t now = GetClock().now();
    bool dbl = client && w && w->cls && (w->cls->style & CS_DBLCLKS) && input.last_click_hwnd == h &&
               input.last_click_msg == msg && now - input.last_click_time <= GetDoubleClickTime() &&
               std::abs(pt.x - input.last_click_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(pt.y - input.last_click_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
        // Forgetting the first press makes a third quick click an ordinary one, which can begin a
        // new pair.
        input.last_click_hwnd = nullptr;
        return msg + 2; // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by two
    }
    input.last_click_hwnd = h;
    input.last_click_msg = msg;
    input.last_click_time = now;
    input.last_click_pt = pt;
    return msg;
}

void DragStep(POINT pt);
void EndDrag();

// Offers the event in a fixed order: to a running drag, the wheel's target, the capture window,
// then the window under the pointer. Cursor and button state are updated first because KeyFlags,
// Emit and StartDrag read them.
void CookMouse(const RawInput& in) {
    State& st = WindowSystem();
    Input().cursor = in.pt;
    if (in.kind == RawInput::kButton) Input().buttons[in.button] = in.down;
    // A drag swallows moves and buttons, so no window sees them, and only releasing the left
    // button ends it. The wheel still works meanwhile.
    if (Input().drag && in.kind != RawInput::kWheel) {
        if (in.kind == RawInput::kMove) DragStep(in.pt);
        if (in.kind == RawInput::kButton && in.button == 0 && !in.down) EndDrag();
        return;
    }
    UINT kind_msg = in.kind == RawInput::kMove    ? WM_MOUSEMOVE
                    : in.kind == RawInput::kWheel ? WM_MOUSEWHEEL
                                                  : ButtonMessage(in.button, in.down, true);
    if (in.kind == RawInput::kWheel) {
        // The wheel follows the focus and falls back to the window under the pointer only when no
        // live window has it. Its message keeps screen coordinates, unlike the client messages
        // below.
        HWND target = st.focus && Find(st.focus) ? st.focus : nullptr;
        if (!target) {
            int hit = 0;
            target = HitForInput(in.pt, &hit, kind_msg);
        }
        if (target && !Disabled(Find(target)))
            Emit(target, WM_MOUSEWHEEL, MAKEWPARAM(WORD(KeyFlags()), WORD(SHORT(in.delta))),
                 PointParam(in.pt));
        return;
    }
    // Capture bypasses hit-testing, WM_SETCURSOR and activation. Even points outside the window
    // arrive as client messages, so their coordinates may be negative.
    if (HWND cap = st.capture; cap && Find(cap)) {
        UpdateLeave(cap, true);
        POINT c = in.pt;
        ScreenToClient(cap, &c);
        UINT msg = in.kind == RawInput::kMove ? WM_MOUSEMOVE : ButtonMessage(in.button, in.down, true);
        if (in.kind == RawInput::kButton && in.down) msg = DoubleClick(cap, in.button, msg, in.pt, true);
        Emit(cap, msg, KeyFlags(), PointParam(c));
        return;
    }
    int hit = HTNOWHERE;
    HWND h = HitForInput(in.pt, &hit, kind_msg);
    if (!h) {
        UpdateLeave(nullptr, false);
        return;
    }
    // A disabled window still gets WM_SETCURSOR, with HTERROR as the hit code, but no mouse
    // message.
    if (Disabled(Find(h))) hit = HTERROR;
    SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(WORD(SHORT(hit)), WORD(kind_msg)));
    if (!Find(h) || hit == HTERROR || hit == HTNOWHERE) {
        UpdateLeave(nullptr, false);
        return;
    }
    bool client = hit == HTCLIENT;
    if (in.kind == RawInput::kButton && in.down &&
        !MouseActivate(h, hit, ButtonMessage(in.button, true, client)))
        return;
    // Activation sends messages, and a handler may have destroyed the window.
    if (!Find(h)) return;
    // Queued ahead of the new message, so the old window learns that the mouse left before the
    // next one hears of it.
    UpdateLeave(h, client);
    // TrackMouseEvent reads these two to decide whether the pointer is over the window that asks.
    Input().mouse_over = h;
    Input().mouse_over_client = client;
    UINT msg = in.kind == RawInput::kMove ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                                          : ButtonMessage(in.button, in.down, client);
    if (in.kind == RawInput::kButton && in.down) msg = DoubleClick(h, in.button, msg, in.pt, client);
    if (client) {
        POINT c = in.pt;
        ScreenToClient(h, &c);
        Emit(h, msg, KeyFlags(), PointParam(c));
    } else {
        // Frame messages carry the hit code where client messages carry key flags, and stay in
        // screen coordinates.
        Emit(h, msg, WPARAM(hit), PointParam(in.pt));
    }
}

void CookKey(const RawInput& in) {
    State& st = WindowSystem();
    // Keys go to the focus window, or to the active window when nothing has the focus.
    HWND target =
        st.focus && Find(st.focus) ? st.focus : (st.active && Find(st.active) ? st.active : nullptr);
    if (in.kind == RawInput::kKey) {
        bool was_down = Input().keys[in.code & 0xFF] & 0x80;
        // Bit 7 means held and bit 0 flips on each fresh press, not on repeats. From 0 a press
        // gives 0x81, a repeat leaves it, release gives 0x01, and the next press gives 0x80. This
        // is recorded even when no window can take the key.
        Input().keys[in.code & 0xFF] =
            in.down ? uint8_t(0x80 | ((Input().keys[in.code & 0xFF] & 1) ^ (was_down ? 0 : 1)))
                    : uint8_t(Input().keys[in.code & 0xFF] & 1);
        if (!target || Disabled(Find(target))) return;
        // The repeat count is 1, bit 30 says the key was down before and bit 31 marks a release:
        // first press 1, repeat 0x40000001, release 0xC0000001.
        LPARAM lp = 1 | (was_down ? (1 << 30) : 0) | (in.down ? 0 : (LPARAM(3) << 30));
        Emit(target, in.down ? WM_KEYDOWN : WM_KEYUP, in.code, lp);
        return;
    }
    if (target && !Disabled(Find(target))) Emit(target, WM_CHAR, in.code, 1);
}

void Cook(const RawInput& in) {
    if (in.kind == RawInput::kKey || in.kind == RawInput::kChar)
        CookKey(in);
    else
        CookMouse(in);
}

void Queue(RawInput in) {
    Input().raw.push_back(std::move(in));
}

// Measures from the rectangle and pointer at the start of the drag, not from the last step, so an
// edge held back by the size limits meets the pointer again when it returns. With HTTOPLEFT and a
// pointer moved by (5, -3), left grows by 5, top drops by 3, and the opposite edges stay.
RECT SizedRect(const Drag& d, POINT pt) {
    RECT r = d.start_rect;
    int dx = pt.x - d.start.x, dy = pt.y - d.start.y;
    switch (d.hit) {
    case HTLEFT: r.left += dx; break;
    case HTRIGHT: r.right += dx; break;
    case HTTOP: r.top += dy; break;
    case HTBOTTOM: r.bottom += dy; break;
    case HTTOPLEFT: r.left += dx, r.top += dy; break;
    case HTTOPRIGHT: r.right += dx, r.top += dy; break;
    case HTBOTTOMLEFT: r.left += dx, r.bottom += dy; break;
    case HTBOTTOMRIGHT: r.right += dx, r.bottom += dy; break;
    }
    return r;
}

int SizingEdge(int hit) {
    return hit - HTLEFT + WMSZ_LEFT; // HTLEFT..HTBOTTOMRIGHT map in order onto WMSZ_LEFT..WMSZ_BOTTOMRIGHT
}

void PlaceScreenRect(HWND h, RECT r, UINT flags) {
    Window* w = Find(h);
    if (!w) return;
    POINT o{0, 0};
    // A window nested inside another is placed relative to its parent's client area: with that
    // origin at x = 100, screen left 130 becomes 30. If the parent has no parent itself, screen
    // coordinates pass unchanged.
    if (Window* p = Find(w->parent); p && p->parent) o = ClientOrigin(p);
    SetWindowPos(h, nullptr, r.left - o.x, r.top - o.y, r.right - r.left, r.bottom - r.top,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DragStep(POINT pt) {
    InputState& input = Input();
    // A copy, because handlers of the messages sent below may end the drag and empty the optional.
    Drag d = *input.drag;
    Window* w = Find(d.hwnd);
    if (!w) {
        input.drag.reset();
        return;
    }
    if (d.hit == HTCAPTION) {
        int dx = pt.x - d.last.x, dy = pt.y - d.last.y;
        // Stored before WM_MOVING goes out, while the drag is certain to exist. Moving adds each
        // small step to the current position.
        input.drag->last = pt;
        if (!dx && !dy) return;
        RECT r = Offset(ScreenRect(w), dx, dy);
        // The handler may alter r in place, and the altered rectangle is the one applied;
        // WM_SIZING works the same way.
        SendMessage(d.hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
        PlaceScreenRect(d.hwnd, r, SWP_NOSIZE);
        return;
    }
    RECT r = SizedRect(d, pt);
    MINMAXINFO mmi{};
    FillMinMax(d.hwnd, &mmi);
    // Measures the size from the fixed edge, with dir giving the side the moving edge lies on. For
    // a left edge at 250, a right edge at 300 and a minimum of 112, the size 50 becomes 112 and
    // left becomes 188. If the limits contradict each other, the lower one wins.
    auto clamp_edge = [](LONG& moving, LONG fixed, int dir, int lo, int hi) {
        int size = dir * (moving - fixed);
        size = std::max(lo, std::min(hi, size));
        moving = LONG(fixed + dir * size);
    };
    // Only edges that differ from the start are limited, so dragging one side cannot resize the
    // other direction.
    if (r.left != d.start_rect.left)
        clamp_edge(r.left, r.right, -1, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    if (r.right != d.start_rect.right)
        clamp_edge(r.right, r.left, 1, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    if (r.top != d.start_rect.top)
        clamp_edge(r.top, r.bottom, -1, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    if (r.bottom != d.start_rect.bottom)
        clamp_edge(r.bottom, r.top, 1, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    SendMessage(d.hwnd, WM_SIZING, WPARAM(SizingEdge(d.hit)), reinterpret_cast<LPARAM>(&r));
    PlaceScreenRect(d.hwnd, r, 0);
}

void EndDrag() {
    InputState& input = Input();
    HWND h = input.drag ? input.drag->hwnd : nullptr;
    // Cleared before the message, so its handler already finds the drag over.
    input.drag.reset();
    if (Find(h)) SendMessage(h, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace

// Cooks one raw event at a time until a message matches or both queues are empty. Messages that do
// not match keep their order for a later call, and a match stays queued unless remove is set.
bool NextInput(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    InputState& in = Input();
    for (;;) {
        for (auto it = in.cooked.begin(); it != in.cooked.end();) {
            // Messages for destroyed windows are dropped here, whatever the filter.
            if (!Find(it->hwnd)) {
                it = in.cooked.erase(it);
                continue;
            }
            bool hwnd_ok = !filter || it->hwnd == filter || IsChild(filter, it->hwnd);
            // A filter of -1 asks for messages that belong to no window, so input never matches
            // it.
            if (hwnd_ok && filter != reinterpret_cast<HWND>(-1) && InRange(it->message, min, max)) {
                *out = *it;
                if (remove) in.cooked.erase(it);
                return true;
            }
            ++it;
        }
        if (in.raw.empty()) return false;
        RawInput raw = in.raw.front();
        // Removed before cooking, since a handler may run a nested loop that comes back here and
        // would cook it twice. The scan then restarts, because new messages invalidate the
        // iterator.
        in.raw.pop_front();
        Cook(raw);
    }
}

void StartDrag(HWND h, int hit) {
    State& st = WindowSystem();
    Window* w = Find(h);
    // The left button must be down as of the last cooked event; otherwise no release would come to
    // end the drag.
    if (!w || !Input().buttons[0] || Input().drag) return;
    Input().drag = Drag{h, hit, Input().cursor, Input().cursor, ScreenRect(w)};
    // The drag needs no capture, as CookMouse gives it events before looking at the capture
    // window.
    if (st.capture) ReleaseCapture();
    SendMessage(h, WM_ENTERSIZEMOVE, 0, 0);
}

// Sends no messages and leaves the queues alone; NextInput discards what is still queued once the
// handle no longer resolves.
void ForgetWindowInput(HWND h) {
    State& st = WindowSystem();
    if (st.capture == h) st.capture = nullptr;
    if (Input().tracking == h) Input().tracking = nullptr;
    if (Input().mouse_over == h) Input().mouse_over = nullptr;
    if (Input().last_click_hwnd == h) Input().last_click_hwnd = nullptr;
    if (Input().drag && Input().drag->hwnd == h) Input().drag.reset();
}

void ResetInput() {
    State& st = WindowSystem();
    st.capture = st.focus = st.active = nullptr;
    // Also empties both queues and forgets held keys, the cursor shape and its show count.
    Input() = InputState{};
}

LRESULT DefNcHitTest(HWND h, POINT pt) {
    Window* w = Find(h);
    if (!w || !InWindowArea(w, pt)) return HTNOWHERE;
    RECT wr = ScreenRect(w), cr = ScreenClient(w);
    if (PtInRect(&cr, pt)) return HTCLIENT;
    if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
        // The frame is 4 pixels and a corner reaches 4 + 18 = 22 along each side. A point 2 from
        // the left and 10 from the top is HTTOPLEFT; 30 from the top it is HTLEFT.
        int f = GetSystemMetrics(SM_CXFRAME), corner = f + GetSystemMetrics(SM_CXSIZE);
        bool l = pt.x < wr.left + f, r = pt.x >= wr.right - f, t = pt.y < wr.top + f,
             b = pt.y >= wr.bottom - f;
        bool cl = pt.x < wr.left + corner, cr2 = pt.x >= wr.right - corner;
        bool ct = pt.y < wr.top + corner, cb = pt.y >= wr.bottom - corner;
        if (t || b)
            return cl    ? (t ? HTTOPLEFT : HTBOTTOMLEFT)
                   : cr2 ? (t ? HTTOPRIGHT : HTBOTTOMRIGHT)
                   : t   ? HTTOP
                         : HTBOTTOM;
        if (l || r)
            return ct   ? (l ? HTTOPLEFT : HTTOPRIGHT)
                   : cb ? (l ? HTBOTTOMLEFT : HTBOTTOMRIGHT)
                   : l  ? HTLEFT
                        : HTRIGHT;
    }
    // WS_CAPTION consists of two style bits, one of them WS_BORDER, so the whole mask must match
    // or a plain border would pass as a caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION && pt.y < cr.top) return HTCAPTION;
    return HTBORDER;
}

} // namespace plat::ui

using namespace plat::ui;

namespace plat {

void DisplayMouseMove(POINT pt) {
    Queue(RawInput{RawInput::kMove, pt});
}

void DisplayMouseButton(MouseButton button, bool down, POINT pt) {
    Queue(RawInput{RawInput::kButton, pt, int(button), down});
}

void DisplayMouseWheel(int delta, POINT pt) {
    Queue(RawInput{RawInput::kWheel, pt, 0, false, delta});
}

void DisplayKey(UINT vk, bool down) {
    Queue(RawInput{RawInput::kKey, {}, 0, down, 0, vk & 0xFF});
}

void DisplayText(std::string_view cp936) {
    // One event per byte, so a double-byte character arrives as two WM_CHAR messages, lead byte
    // first.
    for (unsigned char c : cp936) Queue(RawInput{RawInput::kChar, {}, 0, false, 0, c});
}

} // namespace plat

HWND SetCapture(HWND h) {
    State& st = WindowSystem();
    if (!Find(h)) return nullptr;
    HWND old = st.capture;
    if (old == h) return old;
    // Changed before the message, so the old holder already sees the new window from GetCapture.
    st.capture = h;
    if (Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
    return old;
}

BOOL ReleaseCapture() {
    State& st = WindowSystem();
    HWND old = st.capture;
    st.capture = nullptr;
    if (Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return Find(WindowSystem().capture) ? WindowSystem().capture : nullptr;
}

HWND SetFocus(HWND h) {
    State& st = WindowSystem();
    HWND old = Find(st.focus) ? st.focus : nullptr;
    if (h && !Find(h)) return nullptr;
    if (h == old) return old;
    if (h) {
        Window* top = TopLevel(Find(h));
        // Activation may move the focus itself or destroy h, so both are checked again before any
        // focus message is sent.
        if (top && st.active != top->hwnd) Activate(top->hwnd, WA_ACTIVE);
        if (!Find(h)) return nullptr;
        old = Find(st.focus) ? st.focus : nullptr;
        if (h == old) return old;
    }
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    // If the handler of WM_KILLFOCUS destroyed h, the stored focus is left as it is.
    if (h && !Find(h)) return old;
    st.focus = h;
    if (h) SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return Find(WindowSystem().focus) ? WindowSystem().focus : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
    InputState& input = Input();
    if (!tme || tme->cbSize < sizeof(TRACKMOUSEEVENT)) return FALSE;
    if (tme->dwFlags & TME_QUERY) {
        tme->dwFlags = input.tracking ? input.track_flags : 0;
        tme->hwndTrack = input.tracking;
        return TRUE;
    }
    if (!(tme->dwFlags & TME_LEAVE)) return TRUE;
    if (tme->dwFlags & TME_CANCEL) {
        // Cancelling works only for the window being tracked, so one window cannot stop another's
        // request.
        if (input.tracking == tme->hwndTrack) input.tracking = nullptr;
        return TRUE;
    }
    HWND h = tme->hwndTrack;
    if (!Find(h)) return FALSE;
    bool over = input.mouse_over == h && input.mouse_over_client;
    // While a window holds the capture it alone counts as under the pointer, wherever the pointer
    // is.
    if (HWND cap = GetCapture()) over = cap == h;
    if (!over) {
        // The mouse is already elsewhere, so no later event would trigger the leave; it is
        // reported at once.
        PostMessage(h, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    input.tracking = h;
    input.track_flags = TME_LEAVE;
    return TRUE;
}

SHORT GetKeyState(int vk) {
    InputState& input = Input();
    // VK_CANCEL has the value 3, between the right and middle buttons, and has to be treated as a
    // key.
    if (vk >= VK_LBUTTON && vk <= VK_MBUTTON && vk != VK_CANCEL) {
        int b = vk == VK_LBUTTON ? 0 : vk == VK_RBUTTON ? 1 : 2;
        return input.buttons[b] ? SHORT(0x8000) : 0;
    }
    uint8_t k = input.keys[vk & 0xFF];
    // A held key makes the result negative: the stored 0x81 becomes 0x8001.
    return SHORT(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

SHORT GetAsyncKeyState(int vk) {
    return SHORT(GetKeyState(vk) & 0x8000);
}

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = Input().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Set at once so GetCursorPos agrees immediately; the queued move lets windows react later.
    Input().cursor = POINT{x, y};
    plat::DisplayMouseMove(POINT{x, y});
    return TRUE;
}

UINT GetDoubleClickTime() {
    return 500;
}

HWND WindowFromPoint(POINT pt) {
    return HitTestTree(pt, true, nullptr);
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
    Window* p = Find(parent);
    if (!p) return nullptr;
    RECT c{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!PtInRect(&c, pt)) return nullptr;
    for (HWND ch : p->children) {
        Window* w = Find(ch);
        if (!w || ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE))) continue;
        if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (w->ex_style & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&w->rect, pt) &&
            (!w->region || w->region->Contains(pt.x - w->rect.left, pt.y - w->rect.top)))
            return ch;
    }
    // Inside the parent but over no accepted child; a point outside its client area gave null
    // above.
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}
