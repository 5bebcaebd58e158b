// The edit control's lines, hit-testing, scrolling and painting.
#include "controls/edit.h"

#include "platform/text.h"

#include <algorithm>

namespace plat::ctl {

// A CR LF pair counts as one step, so the caret can't stop between its bytes. At or past the end
// the size is returned, which is what ends the loops that walk with this function.
size_t NextChar(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') return i + 2;
    return i + Cp936CharLength(s, i);
}

// The walk starts at the beginning because a byte alone doesn't show whether it is a trail byte.
// In "a" followed by 0xB0 0xA1, offset 2 snaps back to 1: the step from 1 leads to 3, past the
// requested offset.
size_t SnapToChar(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    size_t p = 0;
    while (p < s.size()) {
        size_t n = NextChar(s, p);
        if (n > i) return p;
        p = n;
    }
    return s.size();
}

// Walks forward from the start for the same reason, remembering the last character begun before i.
// At offset 0 the loop doesn't run and the result is 0.
size_t PrevChar(const std::string& s, size_t i) {
    i = SnapToChar(s, i);
    size_t p = 0, prev = 0;
    while (p < i) {
        prev = p;
        p = NextChar(s, p);
    }
    return prev;
}

EditDc::EditDc(HWND h, const EditState& s) : hwnd_(h), dc_(GetDC(h)) {
    old_ = SelectObject(dc_, FontOr(s.font));
}

EditDc::~EditDc() {
    // The font is put back before the DC is released, so the DC doesn't keep a font its owner may
    // delete.
    SelectObject(dc_, old_);
    ReleaseDC(hwnd_, dc_);
}

int EditDc::Width(const std::string& text, size_t begin, size_t end) const {
    if (end <= begin) return 0;
    SIZE sz{};
    GetTextExtentPoint32(dc_, text.data() + begin, int(end - begin), &sz);
    return sz.cx;
}

bool IsMultiLine(HWND h) {
    return Style(h) & ES_MULTILINE;
}

RECT EditArea(HWND h) {
    RECT r = Client(h);
    InflateRect(&r, -kEditMargin, 0);
    // In a control narrower than both margins the sides would cross; the area then becomes empty
    // instead of negative.
    if (r.right < r.left) r.right = r.left;
    return r;
}

namespace {

// The index must be the start of a character. A byte from 0x81 up is then a lead byte, so a line
// may break after any double-byte character as well as after a space.
bool BreakAfter(const std::string& t, size_t i) {
    return t[i] == ' ' || (unsigned char)t[i] >= 0x81;
}

// Breaks [begin, end) into lines no wider than width (at least one character a line).
void Wrap(const std::string& t, const EditDc& m, size_t begin, size_t end, int width,
          std::vector<EditLine>& out) {
    size_t start = begin;
    while (true) {
        size_t last_break = 0, i = start;
        while (i < end) {
            size_t n = NextChar(t, i);
            // The test on i lets the first character through even if it is too wide; without it
            // the line would be empty and the loop would never advance.
            if (m.Width(t, start, n) > width && i > start) break;
            if (BreakAfter(t, i)) last_break = n;
            i = n;
        }
        if (i >= end) {
            out.push_back({start, end});
            return;
        }
        size_t stop = last_break > start ? last_break : i;
        out.push_back({start, stop});
        start = stop;
    }
}

} // namespace

// There is always at least one line, even for empty text, and callers index the result relying on
// that. A final line break yields an empty last line: "a" with CR LF gives 0 to 1 and 3 to 3.
std::vector<EditLine> Layout(HWND h, const EditState& s, const EditDc& m) {
    std::vector<EditLine> lines;
    const std::string& t = s.text;
    if (!IsMultiLine(h)) {
        lines.push_back({0, t.size()});
        return lines;
    }
    bool wrap = !(Style(h) & ES_AUTOHSCROLL);
    RECT area = EditArea(h);
    int width = std::max(1, int(area.right - area.left));
    size_t p = 0;
    while (true) {
        size_t e = t.find_first_of("\r\n", p);
        size_t para_end = e == std::string::npos ? t.size() : e;
        if (wrap && para_end > p)
            Wrap(t, m, p, para_end, width, lines);
        else
            lines.push_back({p, para_end});
        if (e == std::string::npos) break;
        p = e + ((t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

// The last line starting at or before the offset is chosen. Where a wrapped line ends and the next
// begins at the same offset, that is the lower one.
int LineOf(const std::vector<EditLine>& lines, size_t offset) {
    int found = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].begin <= offset) found = int(i);
    return found;
}

size_t OffsetAt(const EditState& s, const EditDc& m, const EditLine& line, int x) {
    size_t b = line.begin;
    int wb = 0;
    while (b < line.end) {
        size_t n = NextChar(s.text, b);
        int wn = m.Width(s.text, line.begin, n);
        // The middle of the character decides. For one spanning 10 to 20, x of 14 gives its start
        // and 15 moves on to the next boundary.
        if (x < (wb + wn) / 2) return b;
        b = n;
        wb = wn;
    }
    return line.end;
}

void ScrollToCaret(HWND h, EditState& s) {
    EditDc m(h, s);
    std::vector<EditLine> lines = Layout(h, s, m);
    RECT area = EditArea(h);
    int aw = std::max(1, int(area.right - area.left));
    int li = LineOf(lines, s.caret);
    if (IsMultiLine(h)) {
        int lh = LineHeight(m.dc());
        int visible = std::max(1, int(area.bottom - area.top) / lh);
        if (li < s.first_line) s.first_line = li;
        if (li >= s.first_line + visible) s.first_line = li - visible + 1;
    }
    if (!(Style(h) & ES_AUTOHSCROLL)) {
        s.scroll_x = 0;
        return;
    }
    const EditLine& line = lines[size_t(li)];
    int cx = m.Width(s.text, line.begin, s.caret);
    int total = m.Width(s.text, line.begin, line.end);
    // Moving left past the edge shows a third of the width before the caret, so that further steps
    // don't scroll each time.
    if (cx < s.scroll_x) s.scroll_x = std::max(0, cx - aw / 3);
    if (cx - s.scroll_x > aw - 1) s.scroll_x = cx - aw + 1;
    // Pulls the text back when deletion leaves blank space on the right. With a total of 120, a
    // width of 100 and a scroll of 60, the scroll drops to 21.
    if (total - s.scroll_x < aw - 1) s.scroll_x = std::max(0, std::min(s.scroll_x, total - aw + 1));
}

namespace {

int TopOf(HWND h, const RECT& area, int lh) {
    if (IsMultiLine(h)) return area.top;
    // A single line is centred vertically; painting and hit-testing both use this, so clicks match
    // what is drawn.
    int spare = int(area.bottom - area.top) - lh;
    return area.top + std::max(0, spare / 2);
}

} // namespace

size_t HitTest(HWND h, EditState& s, POINT pt) {
    EditDc m(h, s);
    std::vector<EditLine> lines = Layout(h, s, m);
    RECT area = EditArea(h);
    int lh = LineHeight(m.dc());
    int li = s.first_line + (pt.y - TopOf(h, area, lh)) / lh;
    // Division rounds toward zero, so a point just above the text would count as the first visible
    // line. Choosing the line before it lets a drag upwards scroll.
    if (pt.y < TopOf(h, area, lh)) li = s.first_line - 1;
    li = std::clamp(li, 0, int(lines.size()) - 1);
    return OffsetAt(s, m, lines[size_t(li)], pt.x - area.left + s.scroll_x);
}

namespace {

void DrawLine(HDC dc, const EditState& s, const EditDc& m, const EditLine& line, int x0, int y, int lh,
              bool show_sel) {
    const std::string& t = s.text;
    TextOut(dc, x0, y, t.data() + line.begin, int(line.end - line.begin));
    // The selection is cut to this line, so one spanning several lines is painted piece by piece.
    size_t a = std::max(s.SelStart(), line.begin), b = std::min(s.SelEnd(), line.end);
    if (!show_sel || a >= b) return;
    int sx = x0 + m.Width(t, line.begin, a), ex = x0 + m.Width(t, line.begin, b);
    RECT sel{sx, y, ex, y + lh};
    FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOut(dc, sx, y, t.data() + a, int(b - a));
    SetTextColor(dc, old);
}

} // namespace

void PaintEdit(HWND h, EditState& s) {
    Paint p(h, s.font);
    HDC dc = p.dc();
    DWORD style = Style(h);
    bool enabled = IsWindowEnabled(h);
    HBRUSH brush = CtlColor(h, dc, (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    RECT client = Client(h);
    FillRect(dc, &client, brush);
    // The grey must follow CtlColor, which sets the text colour itself.
    if (!enabled) GrayText(dc);
    EditDc m(h, s);
    std::vector<EditLine> lines = Layout(h, s, m);
    RECT area = EditArea(h);
    int lh = LineHeight(dc);
    // The clip region and background mode set below last only until RestoreDC; clipping keeps
    // scrolled text out of the margins.
    int save = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SetBkMode(dc, TRANSPARENT);
    bool show_sel = s.focus || (style & ES_NOHIDESEL);
    int top = TopOf(h, area, lh);
    for (size_t i = size_t(std::max(0, s.first_line)); i < lines.size(); ++i) {
        int y = top + (int(i) - s.first_line) * lh;
        if (y >= area.bottom) break;
        DrawLine(dc, s, m, lines[i], area.left - s.scroll_x, y, lh, show_sel);
    }
    // The caret is part of the picture, a bar one pixel wide in the current text colour, so moving
    // it requires a repaint.
    if (s.focus) {
        int li = LineOf(lines, s.caret);
        int y = top + (li - s.first_line) * lh;
        int x = area.left - s.scroll_x + m.Width(s.text, lines[size_t(li)].begin, s.caret);
        RECT caret{x, y, x + 1, y + lh};
        HBRUSH cb = CreateSolidBrush(GetTextColor(dc));
        FillRect(dc, &caret, cb);
        DeleteObject(cb);
    }
    RestoreDC(dc, save);
}

} // namespace plat::ctl
