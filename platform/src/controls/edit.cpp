// The "Edit" class: single- and multi-line text entry over CP936 bytes (a lead byte typed through WM_CHAR
// waits for its trail byte), selection, caret, limit and the EN_ notifications.
#include "controls/edit.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace plat::ctl {
namespace {

// EM_LIMITTEXT uses this for a zero argument and as the cap for larger ones.
constexpr size_t kMaxLimit = 0x7FFFFFFE;

// No background erase is asked for, because PaintEdit fills the whole client area itself and
// WM_ERASEBKGND is answered with 1.
void Redraw(HWND h) {
    InvalidateRect(h, nullptr, FALSE);
}

// The state is complete before the parent hears of the change, so its handler can query the
// control. Either notification may destroy the window, which frees s; nothing after the first
// Notify may touch s, and h needs the IsWindow test.
void Changed(HWND h, EditState& s) {
    s.modified = true;
    ScrollToCaret(h, s);
    Redraw(h);
    Notify(h, EN_UPDATE);
    if (IsWindow(h)) Notify(h, EN_CHANGE);
}

// Text that cannot be shown because the control does not scroll is refused, as it would be lost.
bool Fits(HWND h, EditState& s) {
    DWORD style = Style(h);
    EditDc m(h, s);
    RECT area = EditArea(h);
    // A single line that may not scroll sideways has to fit whole, measured in pixels and not in
    // characters.
    if (!(style & ES_MULTILINE))
        return (style & ES_AUTOHSCROLL) || m.Width(s.text, 0, s.text.size()) <= area.right - area.left;
    if (style & ES_AUTOVSCROLL) return true;
    size_t lines = Layout(h, s, m).size();
    // One line is accepted however low the control is. With a line height of 16 and an area 50
    // high, three lines (48) fit and a fourth (64) is refused.
    return int(lines) * LineHeight(m.dc()) <= std::max(LineHeight(m.dc()), int(area.bottom - area.top));
}

// Replaces the selection with `in`, cut to the limit on a character boundary. False when nothing of a
// non-empty `in` could go in.
bool ReplaceSel(HWND h, EditState& s, std::string in) {
    size_t a = s.SelStart(), b = s.SelEnd();
    // Selected bytes are about to go, so they don't count against the limit. With a limit of 10,
    // nine bytes of text and two selected, keep is 7 and room is 3; two double-byte characters are
    // then cut to one, as the second would need four bytes.
    size_t keep = s.text.size() - (b - a);
    size_t room = s.limit > keep ? s.limit - keep : 0;
    bool cut = false;
    if (in.size() > room) {
        size_t p = 0;
        while (p < in.size() && p + Cp936CharLength(in, p) <= room) p += Cp936CharLength(in, p);
        in.resize(p);
        cut = true;
    }
    // With nothing to insert and nothing to delete, the text stays as it is and no change is
    // reported. If a selection exists, an input cut down to nothing still deletes it.
    if (in.empty() && a == b) {
        if (cut) Notify(h, EN_MAXTEXT);
        return false;
    }
    // Fits measures the state itself, so the edit is made first and undone if it doesn't fit. The
    // caret and anchor are restored with the text, since offsets into the new text could lie
    // outside the old one.
    std::string before = s.text;
    size_t old_caret = s.caret, old_anchor = s.anchor;
    s.text.replace(a, b - a, in);
    s.caret = s.anchor = a + in.size();
    if (!Fits(h, s)) {
        s.text = before;
        s.caret = old_caret;
        s.anchor = old_anchor;
        Notify(h, EN_MAXTEXT);
        return false;
    }
    Changed(h, s);
    if (cut && IsWindow(h)) Notify(h, EN_MAXTEXT);
    return true;
}

// Snapping keeps the caret off the second byte of a character and out of the middle of a CR LF
// pair. With extend the anchor stays where it is, which is what makes or grows a selection.
void MoveCaret(HWND h, EditState& s, size_t to, bool extend) {
    s.caret = SnapToChar(s.text, to);
    if (!extend) s.anchor = s.caret;
    ScrollToCaret(h, s);
    Redraw(h);
}

// The caret one line up or down, at about the same x.
size_t LineStep(HWND h, EditState& s, int dir) {
    EditDc m(h, s);
    std::vector<EditLine> lines = Layout(h, s, m);
    int li = LineOf(lines, s.caret);
    int to = li + dir;
    if (to < 0 || to >= int(lines.size())) return s.caret;
    // The x position is measured afresh from the caret on each step and not remembered, so passing
    // through a short line loses the original column.
    int x = m.Width(s.text, lines[size_t(li)].begin, s.caret);
    return OffsetAt(s, m, lines[size_t(to)], x);
}

size_t LineEdge(HWND h, EditState& s, bool end) {
    EditDc m(h, s);
    std::vector<EditLine> lines = Layout(h, s, m);
    const EditLine& l = lines[size_t(LineOf(lines, s.caret))];
    return end ? l.end : l.begin;
}

LRESULT KeyDown(HWND h, EditState& s, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    bool readonly = Style(h) & ES_READONLY;
    switch (vk) {
    case VK_LEFT:
        // Without Shift, an arrow key collapses a selection to its near edge instead of stepping a
        // character. With anchor 3 and caret 8, Left goes to 3 and Right to 8.
        MoveCaret(h, s, !shift && s.caret != s.anchor ? s.SelStart() : PrevChar(s.text, s.caret), shift);
        return 0;
    case VK_RIGHT:
        MoveCaret(h, s, !shift && s.caret != s.anchor ? s.SelEnd() : NextChar(s.text, s.caret), shift);
        return 0;
    case VK_HOME: MoveCaret(h, s, LineEdge(h, s, false), shift); return 0;
    case VK_END: MoveCaret(h, s, LineEdge(h, s, true), shift); return 0;
    case VK_UP:
    case VK_DOWN:
        if (IsMultiLine(h)) MoveCaret(h, s, LineStep(h, s, vk == VK_UP ? -1 : 1), shift);
        return 0;
    case VK_DELETE:
        if (readonly) return 0;
        // Delete without a selection first selects the next character, then removes it like any
        // other selection. At the end of the text NextChar returns the size, the selection stays
        // empty and ReplaceSel changes nothing.
        if (s.caret == s.anchor) s.anchor = NextChar(s.text, s.caret);
        ReplaceSel(h, s, "");
        return 0;
    }
    return 0;
}

bool IsTrail(int c) {
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

std::string Filter(HWND h, std::string in) {
    DWORD style = Style(h);
    for (char& c : in) {
        if ((style & ES_UPPERCASE) && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((style & ES_LOWERCASE) && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return in;
}

LRESULT Char(HWND h, EditState& s, WPARAM wp) {
    int c = int(wp & 0xFF);
    DWORD style = Style(h);
    if (style & ES_READONLY) return 0;
    // The waiting byte is cleared before anything else, so it is used at most once. 0xB0 followed
    // by 0xA1 goes in as one character; 0xB0 followed by a carriage return is dropped and the
    // return is handled below as usual.
    if (s.lead >= 0) {
        int lead = s.lead;
        s.lead = -1;
        if (IsTrail(c)) {
            // Both bytes go in with one call, so the limit takes or refuses the character as a
            // whole.
            ReplaceSel(h, s, std::string{char(lead), char(c)});
            return 0;
        }
    }
    if (c == 0x08) {
        // Backspace works like Delete in KeyDown, backwards: PrevChar takes a CR LF pair or a
        // double-byte character in one step, and at offset 0 nothing is selected or removed.
        if (s.caret == s.anchor) s.anchor = PrevChar(s.text, s.caret);
        ReplaceSel(h, s, "");
        return 0;
    }
    if (c == '\r') {
        if (style & ES_MULTILINE) ReplaceSel(h, s, "\r\n");
        return 0;
    }
    if (c == '\t' && (style & ES_MULTILINE)) {
        ReplaceSel(h, s, "\t");
        return 0;
    }
    if (c < 0x20 || c == 0x7F || c == 0x80 || c == 0xFF) return 0;
    if (c >= 0x81) {
        // In a number field the lead byte is dropped. Its trail byte then arrives alone and is
        // refused too, because trail bytes start at 0x40, above the digits.
        if (!(style & ES_NUMBER)) s.lead = c;
        return 0;
    }
    if ((style & ES_NUMBER) && (c < '0' || c > '9')) return 0;
    ReplaceSel(h, s, Filter(h, std::string(1, char(c))));
    return 0;
}

// A start of -1 only removes the selection, and a negative end means the end of the text, so 0 and
// -1 select everything. The order is kept: 5 and 2 put the anchor at 5 and the caret at 2.
LRESULT SetSel(HWND h, EditState& s, WPARAM wp, LPARAM lp) {
    long start = long(LONG(wp)), end = long(LONG(lp));
    if (start == -1) {
        s.anchor = s.caret;
    } else {
        size_t n = s.text.size();
        size_t a = start < 0 ? 0 : std::min(size_t(start), n);
        size_t b = end < 0 ? n : std::min(size_t(end), n);
        s.anchor = SnapToChar(s.text, a);
        s.caret = SnapToChar(s.text, b);
    }
    ScrollToCaret(h, s);
    Redraw(h);
    return 0;
}

LRESULT GetSel(const EditState& s, WPARAM wp, LPARAM lp) {
    if (wp) *reinterpret_cast<DWORD*>(wp) = DWORD(s.SelStart());
    if (lp) *reinterpret_cast<DWORD*>(lp) = DWORD(s.SelEnd());
    // Each half of the packed result holds 16 bits, so larger offsets are capped: 70000 reads as
    // 65535. The values written through the pointers are not capped.
    return MAKELONG(WORD(std::min<size_t>(s.SelStart(), 0xFFFF)), WORD(std::min<size_t>(s.SelEnd(), 0xFFFF)));
}

// The limit isn't applied here, so the text may be longer than it; ReplaceSel then finds no room
// until enough is deleted. Only a single-line control notifies the parent, and it does so after
// all state is reset.
LRESULT SetText(HWND h, EditState& s, LPCSTR text) {
    s.text = text ? text : "";
    s.caret = s.anchor = 0;
    s.scroll_x = s.first_line = 0;
    s.lead = -1;
    s.modified = false;
    Redraw(h);
    if (!IsMultiLine(h)) {
        Notify(h, EN_UPDATE);
        if (IsWindow(h)) Notify(h, EN_CHANGE);
    }
    return TRUE;
}

LRESULT Mouse(HWND h, EditState& s, UINT msg, WPARAM wp, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != h) SetFocus(h);
        // Moving the focus sends notifications, and a parent's handler may destroy this window and
        // with it s.
        if (!IsWindow(h)) return 0;
        s.mouse_down = true;
        SetCapture(h);
        MoveCaret(h, s, HitTest(h, s, pt), wp & MK_SHIFT);
        return 0;
    case WM_MOUSEMOVE:
        // With the mouse captured, the point may lie outside the client area; the caret then moves
        // beyond the visible text and ScrollToCaret brings it into view.
        if (s.mouse_down) MoveCaret(h, s, HitTest(h, s, pt), true);
        return 0;
    case WM_LBUTTONUP:
        if (s.mouse_down) {
            s.mouse_down = false;
            ReleaseCapture();
        }
        return 0;
    }
    return 0;
}

LRESULT Focus(HWND h, EditState& s, bool on) {
    s.focus = on;
    // Half a character typed before a focus change must not join a byte typed after it.
    s.lead = -1;
    Redraw(h);
    Notify(h, on ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT DlgCode(HWND h, LPARAM lp) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    auto* m = reinterpret_cast<const MSG*>(lp);
    // Enter is claimed only for the key message being asked about, and only with ES_WANTRETURN in
    // a multi-line control. Otherwise the dialog keeps it for its default button; lp may be null
    // for a general query.
    if (IsMultiLine(h) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
        (Style(h) & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

} // namespace

LRESULT EditLineMessage(HWND h, EditState& s, UINT msg, WPARAM wp, LPARAM lp);

namespace {

LRESULT Message(HWND h, EditState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // A resource ordinal in lpszName is a number and not a pointer to text, so it must not be
        // read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s.text = cs->lpszName;
        return 0;
    }
    case WM_PAINT: PaintEdit(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: return NcPaint(h, wp, lp);
    case WM_GETDLGCODE: return DlgCode(h, lp);
    case WM_SETTEXT: return SetText(h, s, reinterpret_cast<LPCSTR>(lp));
    case WM_GETTEXT:
        if (!lp || !wp) return 0;
        return LRESULT(CopyBounded(reinterpret_cast<LPSTR>(lp), wp, s.text.c_str(), s.text.size()));
    case WM_GETTEXTLENGTH: return LRESULT(s.text.size());
    case WM_CHAR: return Char(h, s, wp);
    case WM_KEYDOWN: return KeyDown(h, s, wp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return Mouse(h, s, msg, wp, lp);
    // The capture can be lost without a button release, and the drag has to end then as well.
    case WM_CAPTURECHANGED: s.mouse_down = false; return 0;
    case WM_SETFOCUS: return Focus(h, s, true);
    case WM_KILLFOCUS: return Focus(h, s, false);
    case WM_ENABLE:
    case WM_SIZE:
        ScrollToCaret(h, s);
        Redraw(h);
        return 0;
    case WM_SETFONT:
        // The handle is only stored and never deleted here, so the font stays the sender's and
        // must outlive its use by the control.
        s.font = reinterpret_cast<HFONT>(wp);
        if (lp) Redraw(h);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case EM_GETSEL: return GetSel(s, wp, lp);
    case EM_SETSEL: return SetSel(h, s, wp, lp);
    case EM_REPLACESEL: {
        LPCSTR in = reinterpret_cast<LPCSTR>(lp);
        ReplaceSel(h, s, Filter(h, in ? in : ""));
        return 0;
    }
    // Lowering the limit leaves existing text uncut; it only restricts later insertions.
    case EM_LIMITTEXT: s.limit = wp ? std::min<size_t>(wp, kMaxLimit) : kMaxLimit; return 0;
    case EM_GETLIMITTEXT: return LRESULT(s.limit);
    case EM_GETMODIFY: return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY: s.modified = wp != 0; return 0;
    case EM_SETREADONLY: {
        DWORD style = Style(h);
        SetWindowLongPtr(h, GWL_STYLE, LONG_PTR(wp ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY))));
        Redraw(h);
        return TRUE;
    }
    case EM_SCROLLCARET:
        ScrollToCaret(h, s);
        Redraw(h);
        return TRUE;
    case EM_GETRECT:
        if (lp) *reinterpret_cast<RECT*>(lp) = EditArea(h);
        return 0;
    }
    LRESULT r = EditLineMessage(h, s, msg, wp, lp);
    // The marker for an unhandled message is -2 because -1 is a real answer, given by EM_LINEINDEX
    // for a line past the end.
    if (r != -2) return r;
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

// Line queries; -2 when msg is none of them.
LRESULT EditLineMessage(HWND h, EditState& s, UINT msg, WPARAM wp, LPARAM lp) {
    // Messages without a case in Message's switch come through here, so unrelated ones leave
    // before the costly layout of the whole text.
    if (msg != EM_GETLINECOUNT && msg != EM_LINEINDEX && msg != EM_LINELENGTH && msg != EM_GETLINE &&
        msg != EM_LINEFROMCHAR && msg != EM_GETFIRSTVISIBLELINE && msg != EM_LINESCROLL)
        return -2;
    EditDc m(h, s);
    std::vector<EditLine> lines = Layout(h, s, m);
    int caret_line = LineOf(lines, s.caret);
    switch (msg) {
    case EM_GETLINECOUNT: return LRESULT(lines.size());
    case EM_GETFIRSTVISIBLELINE: return s.first_line;
    case EM_LINEINDEX: {
        int li = int(LONG(wp)) < 0 ? caret_line : int(wp);
        return li < int(lines.size()) ? LRESULT(lines[size_t(li)].begin) : -1;
    }
    case EM_LINEFROMCHAR:
        return int(LONG(wp)) < 0 ? caret_line : LineOf(lines, std::min(size_t(wp), s.text.size()));
    case EM_LINELENGTH: {
        // With a selection, a negative index asks for the unselected part of the lines it touches;
        // this control answers 0.
        if (int(LONG(wp)) < 0 && s.caret != s.anchor) return 0;
        size_t at = int(LONG(wp)) < 0 ? s.caret : std::min(size_t(wp), s.text.size());
        const EditLine& l = lines[size_t(LineOf(lines, at))];
        return LRESULT(l.end - l.begin);
    }
    case EM_GETLINE: {
        if (!lp || int(wp) >= int(lines.size())) return 0;
        const EditLine& l = lines[wp];
        // The caller puts the buffer's capacity in its first WORD, so it must be read before the
        // copy overwrites it. No terminator is added: a capacity of 4 and the line "abcdef" give
        // "abcd" and the result 4.
        WORD room = 0;
        memcpy(&room, reinterpret_cast<void*>(lp), sizeof room);
        size_t n = std::min<size_t>(room, l.end - l.begin);
        memcpy(reinterpret_cast<void*>(lp), s.text.data() + l.begin, n);
        return LRESULT(n);
    }
    case EM_LINESCROLL:
        // Only the vertical amount in lp is used, and the first line is held between 0 and the
        // last line.
        if (IsMultiLine(h))
            s.first_line = std::clamp(s.first_line + int(LONG(lp)), 0, std::max(0, int(lines.size()) - 1));
        Redraw(h);
        return TRUE;
    }
    return -2;
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlProc<EditState, Message>(h, msg, wp, lp);
}

} // namespace plat::ctl
