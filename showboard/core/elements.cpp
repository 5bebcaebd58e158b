/*
 * Gives each text, icon or card fan a rectangle in canvas pixels and draws it there. Layout sets
 * m_rc and returns its right and bottom, from which the row places the next child; drawing relies
 * on m_rc, so layout has to come first. Single lines and icons ask the board whether their place
 * is being painted before they draw, while wrapped text draws in every paint. A card fan lives in
 * a child window, so its Paint moves, shows or hides that window by the scroll offsets instead of
 * drawing into the canvas.
 */
#include "core/elements.h"

#include "core/board.h"

#include <algorithm>
#include <cstring>

namespace showboard {

namespace {

// Font, colours and background mode of a DC, given back when the scope ends.
class TextState {
public:
    // Each call returns the value it replaces, and the members keep those for the destructor. They
    // are initialised in the order of their declaration, so m_dc comes first.
    TextState(HDC dc, HFONT font, COLORREF bk, COLORREF text)
        : m_dc(dc), m_font(::SelectObject(dc, font)), m_bk(::SetBkColor(dc, bk)),
          m_text(::SetTextColor(dc, text)), m_mode(::SetBkMode(dc, TRANSPARENT)) {}
    ~TextState() {
        ::SetBkMode(m_dc, m_mode);
        ::SetTextColor(m_dc, m_text);
        ::SetBkColor(m_dc, m_bk);
        ::SelectObject(m_dc, m_font);
    }
    // A copy would restore the DC a second time, perhaps after something else had changed it.
    TextState(const TextState&) = delete;
    TextState& operator=(const TextState&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_font;
    COLORREF m_bk, m_text;
    int m_mode;
};

void OffsetRight(RECT& r, int dx) {
    r.left += dx;
    r.right += dx;
}

} // namespace

bool MoveChild(HWND wnd, HWND parent, const RECT& to) {
    // GetWindowRect answers in screen coordinates, while `to` is in the parent's client area, so
    // both corners are mapped before comparing. With the parent's client origin at screen (100,
    // 50), a window at (110, 70) stands at (10, 20).
    RECT now{};
    ::GetWindowRect(wnd, &now);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    if (EqualRect(&now, &to)) return false;
    ::SetWindowPos(wnd, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

CDrawElement::CDrawElement(short id, short align, BOOL isempty, Board* board)
    : m_nId(id), m_nAlign(align), m_hBoardWnd(board ? board->m_hWnd : nullptr), m_pBoard(board),
      m_bIsEmpty(isempty) {}

// Shifts m_rc from where it stands, so Layout must set the rectangle anew before each call or the
// shifts add up. For a rectangle 100 wide in a width of 300, centre moves it by 100 and right by
// 200.
void CDrawElement::Align(short width, int left_shift) {
    int w = m_rc.right - m_rc.left;
    int dx = left_shift;
    if (m_nAlign == 1)
        dx = (width - w) / 2;
    else if (m_nAlign == 2)
        dx = short(width - w);
    OffsetRight(m_rc, dx);
}

COLORREF CDrawElement::TextColor() const {
    // 0 is also the value of black, so an element set to black takes the board's text colour.
    return m_clrText != 0 ? m_clrText : m_pBoard->m_clrBoardText;
}

// ---- Rows ----

CRow::CRow(short id, short align, BOOL isempty, Board* board) : CDrawElement(id, align, isempty, board) {}

void CRow::Paint(HDC dc, short scrollX, short scrollY) {
    for (auto& c : m_Children) c->Paint(dc, scrollX, scrollY);
}

void CRow::Draw(HDC dc) {
    for (auto& c : m_Children) c->Draw(dc);
}

// Each child starts at the bottom the previous one returned, while x and height stay the same for
// all. The returned x is the starting one: the children's widths are not reported.
POINT CRow::Layout(short x, short y, short width, short height) {
    for (auto& c : m_Children) {
        auto* row = dynamic_cast<CRow*>(c.get());
        POINT end = row ? m_pBoard->LayoutRow(*row, x, y, width, height) : c->Layout(x, y, width, height);
        y = short(end.y);
    }
    return {x, y};
}

// ---- Texts ----

void CStringElement::SetText(short count, const char* text) {
    m_nDrawCount = count;
    // Copied before m_strText is touched, so text may point into the element's own string.
    std::string now = text ? text : "";
    if (now != m_strText) m_bMeasured = false;
    m_strText = std::move(now);
    // Set even when the text is the same, because the count may differ. The measured size doesn't
    // depend on the count and is kept then.
    m_bChanged = true;
}

namespace {

struct Lines {
    bool two = false;
    std::string first, second;
};

// Only the first newline splits: "a\nb\nc" gives "a" and "b\nc".
Lines SplitAtNewline(const std::string& s) {
    Lines l;
    auto nl = s.find('\n');
    if (nl == std::string::npos) {
        l.first = s;
    } else {
        l.two = true;
        l.first = s.substr(0, nl);
        l.second = s.substr(nl + 1);
    }
    return l;
}

} // namespace

POINT CSingleLineStringElement::Layout(short x, short y, short width, short height) {
    if (m_strText.empty()) return {x, y};
    Lines lines = SplitAtNewline(m_strText);
    // The line with more bytes stands for the width of both; at equal length it is the second.
    const std::string& measured = lines.two && lines.first.size() > lines.second.size()
                                      ? lines.first
                                      : (lines.two ? lines.second : lines.first);
    if (!m_bMeasured) {
        m_szMeasured = SIZE{};
        ::GetTextExtentPoint32(m_pBoard->MeasureDC(), measured.c_str(), int(measured.size()), &m_szMeasured);
        m_bMeasured = true;
    }
    const SIZE size = m_szMeasured;
    m_rc.left = x;
    // A left-aligned text 80 wide at x = 0 gets the rectangle 0 to 100, which Align moves to 10 to
    // 110: 10 px of margin before the text and 20 after it.
    m_rc.right = x + size.cx + 20;
    m_rc.top = y + TopOffset(lines.two);
    m_rc.bottom = m_rc.top + std::max<LONG>(size.cy, m_pBoard->m_nRowHeight);
    Align(width, 10);
    return {m_rc.right, m_rc.bottom};
}

RECT CSingleLineStringElement::Ink() const {
    RECT r = m_rc;
    // The second line's band ends 40 px below the top. With a rectangle only 24 high, the bottom
    // is raised to cover it.
    if (m_strText.find('\n') != std::string::npos) r.bottom = std::max<LONG>(r.bottom, r.top + 40);
    return r;
}

void CSingleLineStringElement::Paint(HDC dc, short, short) {
    // A second line is drawn unclipped: it may reach right of the rectangle.
    RECT reach = Ink();
    if (m_strText.find('\n') != std::string::npos) reach.right = kCanvasWidth;
    if (m_pBoard->PaintShows(reach)) Draw(dc);
}

void CSingleLineStringElement::Draw(HDC dc) {
    DrawText(dc, false);
}

void CSingleLineStringElement::DrawBlink(HDC dc) {
    DrawText(dc, true);
}

void CSingleLineStringElement::DrawText(HDC dc, bool blink) {
    if (m_strText.empty()) return;
    Board& b = *m_pBoard;
    // A blink frame is filled with the back brush even when the element has the focus.
    bool focused = !blink && b.m_nFocusId == m_nId;
    ::FillRect(dc, &m_rc, focused ? b.m_hFocusBrush : b.m_hBackBrush);
    TextState state(dc, b.GetBoardFont(), b.m_clrBoardBack, TextColor());
    Lines lines = SplitAtNewline(m_strText);
    if (!lines.two) {
        RECT r = m_rc;
        if (blink) {
            // An even m_nBlink shows one arrow, an odd one two. The whole text follows, whatever
            // m_nDrawCount says.
            std::string s = (m_nBlink % 2 == 0 ? "→" : "→→") + m_strText;
            ::DrawText(dc, s.c_str(), int(s.size()), &r, DT_SINGLELINE | DT_VCENTER);
        } else {
            // A count beyond the text draws the whole text and never reads past it.
            int n =
                m_nDrawCount < 0 ? int(m_strText.size()) : std::min<int>(m_nDrawCount, int(m_strText.size()));
            ::DrawText(dc, m_strText.c_str(), n, &r, DT_SINGLELINE | DT_VCENTER);
        }
        return;
    }
    // Two lines use fixed bands of 20 px, and neither the arrow nor m_nDrawCount applies to them.
    // With top 100, the second line starts at 120.
    RECT r1{m_rc.left, m_rc.top, m_rc.right, m_rc.top + 20};
    RECT r2{m_rc.left, m_rc.top + 20, m_rc.right, m_rc.top + 40};
    ::DrawText(dc, lines.first.c_str(), int(lines.first.size()), &r1, DT_SINGLELINE | DT_NOCLIP);
    ::DrawText(dc, lines.second.c_str(), int(lines.second.size()), &r2, DT_SINGLELINE | DT_NOCLIP);
}

namespace {

// Shared by measuring and drawing, so that both break the lines at the same places.
constexpr UINT kWrap = DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP;

// With DT_CALCRECT nothing is drawn; r comes back fitted to the text. The text is taken by value
// because DrawTextEx wants a writable buffer.
RECT MeasureWrapped(HDC dc, std::string text, RECT r) {
    ::DrawTextEx(dc, text.data(), int(text.size()), &r, DT_CALCRECT | kWrap, nullptr);
    return r;
}

} // namespace

POINT CMultiLineStringElement::Layout(short x, short y, short width, short height) {
    if (m_strText.empty()) return {x, y};
    const short rows = m_pBoard->m_nRowHeight;
    if (!m_bMeasured || m_nMeasuredWidth != width || m_nMeasuredRowHeight != rows) {
        // Measured from the origin, so the cached size holds wherever the element is placed; a new
        // text, width or row height makes it stale.
        RECT r = MeasureWrapped(m_pBoard->MeasureDC(), m_strText, RECT{0, 0, width, rows});
        m_szMeasured = SIZE{r.right - r.left, r.bottom - r.top};
        m_nMeasuredWidth = width;
        m_nMeasuredRowHeight = rows;
        m_bMeasured = true;
    }
    m_rc = RECT{x, y, x + m_szMeasured.cx, y + m_szMeasured.cy};
    // Draw may overwrite m_rc, so the layout's own rectangle is kept apart for Ink.
    m_rcLaidOut = m_rc;
    return {m_rc.right, m_rc.bottom};
}

RECT CMultiLineStringElement::Ink() const {
    RECT both{};
    UnionRect(&both, &m_rc, &m_rcLaidOut);
    return both;
}

void CMultiLineStringElement::Paint(HDC dc, short, short) {
    // Where it draws is known only once it measured in the board font: drawn in every paint.
    Draw(dc);
}

void CMultiLineStringElement::Draw(HDC dc) {
    if (m_strText.empty()) return;
    Board& b = *m_pBoard;
    // Has to come before the measuring below, which uses the font selected here.
    TextState state(dc, b.GetBoardFont(), b.m_clrBoardBack, TextColor());
    RECT r = MeasureWrapped(dc, m_strText, m_rc);
    std::string text = m_strText;
    ::DrawTextEx(dc, text.data(), int(text.size()), &r, kWrap, nullptr);
    // The next paint draws from where the layout puts it again.
    if (!EqualRect(&r, &m_rc)) m_pBoard->NeedsLayout();
    m_rc = r;
}

// ---- Icons ----

CIconElement::CIconElement(short id, short align, BOOL isempty, Board* board, HICON icon, short width,
                           short height)
    : CDrawElement(id, align, isempty, board), m_hIcon(icon), m_nShowWidth(width), m_nShowHeight(height) {}

POINT CIconElement::Layout(short x, short y, short width, short height) {
    // An element without an icon that isn't marked empty still takes its space.
    if (!m_hIcon && m_bIsEmpty) return {x, y};
    // The rectangle may be taller than the icon: 16 in a row of 24 gives 24, with the icon drawn
    // at the top.
    m_rc = RECT{x, y, x + m_nShowWidth, y + std::max<int>(m_nShowHeight, m_pBoard->m_nRowHeight)};
    Align(width, 0);
    return {m_rc.right, m_rc.bottom};
}

void CIconElement::Paint(HDC dc, short, short) {
    if (m_pBoard->PaintShows(m_rc)) Draw(dc);
}

void CIconElement::Draw(HDC dc) {
    if (m_hIcon)
        ::DrawIconEx(dc, m_rc.left, m_rc.top, m_hIcon, m_nShowWidth, m_nShowHeight, 0, m_pBoard->m_hBackBrush,
                     DI_IMAGE);
}

// ---- Card fans ----

CPokeElement::CPokeElement(short id, short align, Board* board, short xinter, short yinter)
    : CDrawElement(id, align, FALSE, board), m_nXInter(xinter), m_nYInter(yinter) {}

CPokeElement::~CPokeElement() {
    // The control is released while its host window still exists. That window may already be gone,
    // since destroying the board's window destroys its children, hence the IsWindow test.
    m_pCardPicture.reset();
    if (::IsWindow(m_hHostWnd)) ::DestroyWindow(m_hHostWnd);
}

POINT CPokeElement::Layout(short x, short y, short width, short height) {
    if (!m_hHostWnd || !m_pCardPicture) return {x, y};
    short room = short(height - y);
    // Asked again only when it would change: the control lays its fan out anew at every ask.
    if (room > 0 && MaxHeight(room) != m_nMaxHeight) {
        m_nMaxHeight = MaxHeight(room);
        m_pCardPicture->SetMaxSize(0, m_nMaxHeight);
    }
    // Asked after SetMaxSize, so that the size reflects the new limit.
    SIZE size = m_pCardPicture->GetSize();
    int top = y + TopOffset();
    m_rc = RECT{x, top, x + size.cx, top + size.cy};
    Align(width, 0);
    return {m_rc.right, m_rc.bottom};
}

bool CPokeElement::Place(short sx, short sy) {
    if (!m_hHostWnd) return false;
    RECT client{};
    ::GetClientRect(m_hBoardWnd, &client);
    // Leaves 15 px at the right and bottom, where the scroll bars stand.
    int vw = client.right - 15, vh = client.bottom - 15;
    bool visible = m_rc.bottom >= sy && m_rc.top < sy + vh && m_rc.right >= sx && m_rc.left < sx + vw;
    if (!visible) {
        ::ShowWindow(m_hHostWnd, SW_HIDE);
        return false;
    }
    int x = m_rc.left - sx, y = m_rc.top - sy;
    // Trims the window at the right and bottom of the view: with vw 600, a fan 200 wide at x = 500
    // gets 100. A negative x or y stays, and the board's window clips that part.
    short w = short(std::min<int>(m_rc.right - m_rc.left, vw - x));
    short h = short(std::min<int>(m_rc.bottom - m_rc.top, vh - y));
    // Neither call does anything for a window already in place and shown.
    MoveChild(m_hHostWnd, m_hBoardWnd, RECT{x, y, x + w, y + h});
    ::ShowWindow(m_hHostWnd, SW_SHOWNORMAL);
    return true;
}

void CPokeElement::Paint(HDC, short sx, short sy) {
    // The fan repaints with the board where the board paints over its place.
    if (Place(sx, sy) && m_pCardPicture && m_pBoard->PaintBoxMeets(m_rc)) m_pCardPicture->Refresh();
}

void CPokeElement::PaintWindow(HDC pass) {
    if (!m_pCardPicture || !m_hHostWnd || !::IsWindowVisible(m_hHostWnd)) return;
    // The control's window is the host's first child; without one there is nothing to draw.
    if (HWND fan = ::GetWindow(m_hHostWnd, GW_CHILD))
        plat::PaintChildOn(pass, fan, [&](HDC dc, const RECT& client) {
            if (client.right > 0 && client.bottom > 0) m_pCardPicture->Draw(dc, client);
        });
}

// Moves the window to m_rc as it is, without the scroll offsets and trimming that Place applies.
void CPokeElement::Draw(HDC) {
    if (!m_hHostWnd) return;
    ::SetWindowPos(m_hHostWnd, nullptr, m_rc.left, m_rc.top, m_rc.right - m_rc.left, m_rc.bottom - m_rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace showboard
