/*
 * Draws the two skinned bars and turns mouse input on them into scroll messages. A press takes the
 * capture and records what was hit, timers repeat an arrow step, a move drags the thumb, and the
 * release may add a line or page step before it clears the flags. The owner holds the true scroll
 * position: a step sends it a message, reads the position back and redraws, while a drag sends a
 * position worked out from the thumb. The owner window and the range must be set before
 * UpdateThumb, which scales the owner's position by the range.
 */
#include "core/scrollbars.h"

#include "core/resources.h"

namespace showboard {

namespace {

// Right and bottom are exclusive, so adjoining pieces share no edge pixel: with a 14 px arrow, x =
// 13 hits it and x = 14 does not.
bool Inside(CPoint p, int left, int top, int right, int bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// There is no fallback between the two sources: a name the host's module lacks leaves a null
// handle, and that piece is not drawn.
HBITMAP Load(HINSTANCE instance, const char* name, int own_id) {
    return instance ? LoadModuleBitmap(instance, name) : LoadOwnBitmap(own_id);
}

// Takes the handle by reference to clear it, so a second call finds null and does nothing.
void Delete(HBITMAP& b) {
    if (b) ::DeleteObject(b);
    b = nullptr;
}

// Draws the bars through a client DC and one memory DC that takes each piece in turn.
class BarPainter {
public:
    BarPainter(HWND hwnd, COLORREF back)
        : m_hwnd(hwnd), m_dc(::GetDC(hwnd)), m_mem(::CreateCompatibleDC(m_dc)) {
        // Kept for the destructor, which selects it back before deleting the memory DC; a bitmap
        // still selected into a DC cannot be deleted.
        m_old = ::GetCurrentObject(m_mem, OBJ_BITMAP);
        RECT r{};
        ::GetClientRect(hwnd, &r);
        // The whole client area is wiped here, so each DrawBar has to paint all its pieces again.
        plat::FillSolidRect(m_dc, r, back);
    }
    ~BarPainter() {
        ::SelectObject(m_mem, m_old);
        ::DeleteDC(m_mem);
        ::ReleaseDC(m_hwnd, m_dc);
    }
    BarPainter(const BarPainter&) = delete;
    BarPainter& operator=(const BarPainter&) = delete;

    void Blit(HBITMAP b, int x, int y, int w, int h) {
        if (!b) return;
        ::SelectObject(m_mem, b);
        ::BitBlt(m_dc, x, y, w, h, m_mem, 0, 0, SRCCOPY);
    }
    void Stretch(HBITMAP b, int x, int y, int w, int h, int sw, int sh) {
        if (!b) return;
        ::SelectObject(m_mem, b);
        ::StretchBlt(m_dc, x, y, w, h, m_mem, 0, 0, sw, sh, SRCCOPY);
    }

private:
    HWND m_hwnd;
    // Must stay declared before m_mem: members are initialised in this order, and the memory DC is
    // created from this one.
    HDC m_dc;
    HDC m_mem;
    HGDIOBJ m_old;
};

// The thumb's new scroll position for a drag, when the track maps onto a range; false for an empty range
// or a track of no length, where a ratio would divide by zero.
bool DragPosition(int offset, int track, int range, int* q) {
    if (range <= 0 || track == 0) return false;
    double ratio = double(track) / range;
    // The inverse of ThumbOffset: offset 50 on a 100 px track with range 20 is 5 px per unit, so
    // position 10.
    double pos = offset / ratio;
    // Casting a double that does not fit an int is undefined, so far-out values are refused first.
    if (pos < -1e6 || pos > 1e6) return false;
    *q = int(pos); // toward zero
    return true;
}

// Track pixels per scroll unit times the position, from the track start; 0 without a range.
int ThumbOffset(int track, int range, int pos, double* ratio) {
    if (range == 0) {
        *ratio = 0;
        return 0;
    }
    *ratio = double(track) / range;
    // The fraction of a pixel is dropped: track 157, range 100 and position 50 give 1.57 px per
    // unit and offset 78.
    return int(*ratio * pos);
}

} // namespace

// ---- Horizontal ----

CSkinHorizontalScrollbar_WithHwnd::~CSkinHorizontalScrollbar_WithHwnd() {
    FreeBitmaps();
}

void CSkinHorizontalScrollbar_WithHwnd::FreeBitmaps() {
    Delete(m_hSpan);
    Delete(m_hLeftArrow);
    Delete(m_hRightArrow);
    Delete(m_hThumb);
}

void CSkinHorizontalScrollbar_WithHwnd::LoadBitmaps(HINSTANCE instance) {
    // A reload replaces the set; without this the old handles would leak.
    FreeBitmaps();
    m_hSpan = Load(instance, "IDB_HORIZONTAL_SCROLLBAR_SPAN", IDB_HSCROLL_SPAN);
    m_hLeftArrow = Load(instance, "IDB_HORIZONTAL_SCROLLBAR_LEFTARROW", IDB_HSCROLL_LEFT);
    m_hRightArrow = Load(instance, "IDB_HORIZONTAL_SCROLLBAR_RIGHTARROW", IDB_HSCROLL_RIGHT);
    m_hThumb = Load(instance, "IDB_HORIZONTAL_SCROLLBAR_THUMB", IDB_HSCROLL_THUMB);
}

int CSkinHorizontalScrollbar_WithHwnd::Width() const {
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    return r.right;
}

// In a 200 px bar the track is 200 - 28 - 15 = 157, so range 100 and position 50 put the thumb at
// 14 + 78 = 92. SetRange only stores its value, so call this after it for the change to show.
void CSkinHorizontalScrollbar_WithHwnd::UpdateThumb() {
    if (!m_hWnd) return;
    int p = ::GetScrollPos(m_hOwnerWnd, SB_HORZ);
    int track = Width() - 2 * m_nArrowWidth - m_nArrowHeight;
    m_nThumbPos = m_nArrowWidth + ThumbOffset(track, m_nRange, p, &m_dRatio);
    LimitThumb();
    DrawBar();
}

// Keeps the thumb between the arrows: in a 200 px bar its left edge runs from 14 to 160. The left
// limit comes last and wins in a short bar: at 50 px the right limit gives 10, which is raised to
// 14.
void CSkinHorizontalScrollbar_WithHwnd::LimitThumb() {
    int w = Width();
    if (m_nThumbPos + m_nThumbWidth > w - m_nArrowWidth) m_nThumbPos = w - m_nArrowWidth - m_nThumbWidth;
    if (m_nThumbPos < m_nArrowWidth) m_nThumbPos = m_nArrowWidth;
}

void CSkinHorizontalScrollbar_WithHwnd::DrawBar() {
    if (!m_hWnd) return;
    int w = Width();
    BarPainter p(m_hWnd, m_clrBarBack);
    p.Blit(m_hLeftArrow, 0, 0, m_nArrowWidth, m_nArrowHeight);
    // The span runs on to the client's right edge, so the right arrow has to be drawn after it.
    p.Stretch(m_hSpan, m_nArrowWidth, 0, w - m_nArrowWidth, m_nArrowHeight, 5, m_nArrowHeight);
    p.Blit(m_hRightArrow, w - m_nArrowWidth, 0, m_nArrowWidth, m_nArrowHeight);
    if (m_nRange != 0) p.Blit(m_hThumb, m_nThumbPos, 0, m_nThumbWidth, m_nThumbHeight);
}

// DrawBar paints through its own client DC; BeginPaint is needed to validate the update region, or
// WM_PAINT would keep coming.
void CSkinHorizontalScrollbar_WithHwnd::OnPaint() {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    DrawBar();
    ::EndPaint(m_hWnd, &ps);
}

// SendMessage returns only once the owner has handled the message, so UpdateThumb reads the new
// position; a posted message would leave the thumb a step behind.
void CSkinHorizontalScrollbar_WithHwnd::Step(UINT code) {
    ::SendMessage(m_hOwnerWnd, WM_HSCROLL, MAKEWPARAM(WORD(code), 0), 0);
    UpdateThumb();
}

// Records the press and sends no step yet. The capture brings the moves and the release here even
// when the pointer leaves the bar. A press on bare track sets no flag; its page step comes from
// OnLButtonUp.
void CSkinHorizontalScrollbar_WithHwnd::OnLButtonDown(UINT nFlags, CPoint point) {
    SetCapture();
    int w = Width();
    if (Inside(point, m_nThumbPos, 0, m_nThumbPos + m_nThumbWidth, m_nThumbHeight)) {
        m_bThumbPressed = 1;
    } else if (Inside(point, w - m_nArrowWidth, 0, w, m_nArrowHeight)) {
        m_bRightPressed = 1;
        SetTimer(kRepeatDelayTimer, kRepeatDelayMs);
    } else if (Inside(point, 0, 0, m_nArrowWidth, m_nArrowHeight)) {
        m_bLeftPressed = 1;
        SetTimer(kRepeatDelayTimer, kRepeatDelayMs);
    }
    CStatic::OnLButtonDown(nFlags, point);
}

// The delay timer fires once and hands over to the faster one, so a held arrow first steps after
// about 250 + 50 = 300 ms. The flags keep the repeat going, wherever the pointer is.
void CSkinHorizontalScrollbar_WithHwnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepeatDelayTimer) {
        KillTimer(kRepeatDelayTimer);
        if (m_bLeftPressed || m_bRightPressed) SetTimer(kRepeatTimer, kRepeatMs);
    } else if (nIDEvent == kRepeatTimer) {
        if (m_bRightPressed) LineRight();
        if (m_bLeftPressed) LineLeft();
    }
    CStatic::OnTimer(nIDEvent);
}

void CSkinHorizontalScrollbar_WithHwnd::OnLButtonUp(UINT nFlags, CPoint point) {
    // Puts the thumb where the owner's position says before the hit tests below use m_nThumbPos.
    UpdateThumb();
    KillTimer(kRepeatTimer);
    KillTimer(kRepeatDelayTimer); // a release within the delay leaves no timer behind
    ::ReleaseCapture();
    int w = Width();
    bool left = Inside(point, 0, 0, m_nArrowWidth, m_nArrowHeight);
    bool right = Inside(point, w - m_nArrowWidth, 0, w, m_nArrowHeight);
    bool thumb = Inside(point, m_nThumbPos, 0, m_nThumbPos + m_nThumbWidth, m_nThumbHeight);
    if (left)
        LineLeft();
    else if (right)
        LineRight();
    else if (!thumb && !m_bThumbPressed) {
        // The m_bThumbPressed test keeps a drag that ends away from the thumb from adding a page
        // step.
        if (point.x <= m_nThumbPos)
            PageLeft();
        else
            PageRight();
    }
    m_bRightPressed = m_bLeftPressed = m_bDragging = m_bThumbPressed = 0;
    CStatic::OnLButtonUp(nFlags, point);
}

void CSkinHorizontalScrollbar_WithHwnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (::GetCapture() == m_hWnd) {
        if (m_bThumbPressed) m_bDragging = 1;
        if (m_bDragging) {
            // Holds the thumb's left edge 14 px left of the pointer, about half of its 26 px
            // width.
            m_nThumbPos = point.x - m_nArrowWidth;
            int track = Width() - 2 * m_nArrowWidth - m_nArrowHeight;
            m_dRatio = m_nRange ? double(track) / m_nRange : 0;
            int q = 0;
            // q is taken before LimitThumb, so the end of the range stays reachable: in a 200 px
            // bar with range 100, position 100 needs the thumb at 171, though it is drawn at 160.
            // A refused move sends nothing, and the next UpdateThumb resets m_nThumbPos. The
            // position travels as a WORD, so a range must fit 16 bits.
            if (DragPosition(m_nThumbPos - m_nArrowWidth, track, m_nRange, &q) && q >= 0 && q <= m_nRange) {
                LimitThumb();
                ::SendMessage(m_hOwnerWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(q)), 0);
                DrawBar();
            }
        }
    }
    CStatic::OnMouseMove(nFlags, point);
}

// ---- Vertical ----

CSkinVerticleScrollbar_WithHwnd::~CSkinVerticleScrollbar_WithHwnd() {
    FreeBitmaps();
}

void CSkinVerticleScrollbar_WithHwnd::FreeBitmaps() {
    Delete(m_hSpan);
    Delete(m_hUpArrow);
    Delete(m_hDownArrow);
    Delete(m_hThumb);
}

void CSkinVerticleScrollbar_WithHwnd::LoadBitmaps(HINSTANCE instance) {
    FreeBitmaps();
    m_hSpan = Load(instance, "IDB_VERTICLE_SCROLLBAR_SPAN", IDB_VSCROLL_SPAN);
    m_hUpArrow = Load(instance, "IDB_VERTICLE_SCROLLBAR_UPARROW", IDB_VSCROLL_UP);
    m_hDownArrow = Load(instance, "IDB_VERTICLE_SCROLLBAR_DOWNARROW", IDB_VSCROLL_DOWN);
    m_hThumb = Load(instance, "IDB_VERTICLE_SCROLLBAR_THUMB", IDB_VSCROLL_THUMB);
}

int CSkinVerticleScrollbar_WithHwnd::Height() const {
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    return r.bottom;
}

void CSkinVerticleScrollbar_WithHwnd::UpdateThumb() {
    if (!m_hWnd) return;
    int p = ::GetScrollPos(m_hOwnerWnd, SB_VERT);
    int track = Height() - 2 * m_nArrowHeight;
    m_nThumbPos = m_nArrowHeight + ThumbOffset(track, m_nRange, p, &m_dRatio);
    LimitThumb();
    DrawBar();
}

// The down arrow ends 15 px above the client's bottom, so the thumb's top is at most h - 15 - 14 -
// 26, or 145 in a 200 px bar. The upper limit comes last and wins in a short bar.
void CSkinVerticleScrollbar_WithHwnd::LimitThumb() {
    int h = Height();
    if (m_nThumbPos + m_nThumbHeight > h - m_nArrowWidth - m_nArrowHeight)
        m_nThumbPos = h - m_nArrowWidth - m_nArrowHeight - m_nThumbHeight;
    if (m_nThumbPos < m_nArrowHeight) m_nThumbPos = m_nArrowHeight;
}

void CSkinVerticleScrollbar_WithHwnd::DrawBar() {
    if (!m_hWnd) return;
    int h = Height();
    BarPainter p(m_hWnd, m_clrBarBack);
    p.Blit(m_hUpArrow, 0, 0, m_nArrowWidth, m_nArrowHeight);
    // The span ends level with the bottom of the down arrow, which is therefore drawn after it;
    // the last 15 px keep the background colour.
    p.Stretch(m_hSpan, 0, m_nArrowHeight, m_nArrowWidth, h - m_nArrowWidth - m_nArrowHeight, m_nArrowWidth,
              5);
    p.Blit(m_hDownArrow, 0, h - m_nArrowWidth - m_nArrowHeight, m_nArrowWidth, m_nArrowHeight);
    // Room decides here, not the range: the thumb shows only in a bar higher than 15 + 28 + 26 =
    // 69 px.
    if (h > m_nArrowWidth + 2 * m_nArrowHeight + m_nThumbHeight)
        p.Blit(m_hThumb, 0, m_nThumbPos, m_nThumbWidth, m_nThumbHeight);
}

void CSkinVerticleScrollbar_WithHwnd::OnPaint() {
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    DrawBar();
    ::EndPaint(m_hWnd, &ps);
}

void CSkinVerticleScrollbar_WithHwnd::Step(UINT code) {
    ::SendMessage(m_hOwnerWnd, WM_VSCROLL, MAKEWPARAM(WORD(code), 0), 0);
    UpdateThumb();
}

void CSkinVerticleScrollbar_WithHwnd::OnLButtonDown(UINT nFlags, CPoint point) {
    SetCapture();
    int h = Height();
    // The top of the down arrow as DrawBar places it; the two must change together, and
    // OnLButtonUp with them.
    int down_top = h - m_nArrowWidth - m_nArrowHeight;
    if (Inside(point, 0, m_nThumbPos, m_nThumbWidth, m_nThumbPos + m_nThumbHeight)) {
        m_bThumbPressed = 1;
    } else if (Inside(point, 0, down_top, m_nArrowWidth, h - m_nArrowWidth)) {
        m_bDownPressed = 1;
        SetTimer(kRepeatDelayTimer, kRepeatDelayMs);
    } else if (Inside(point, 0, 0, m_nArrowWidth, m_nArrowHeight)) {
        m_bUpPressed = 1;
        SetTimer(kRepeatDelayTimer, kRepeatDelayMs);
    }
    CStatic::OnLButtonDown(nFlags, point);
}

void CSkinVerticleScrollbar_WithHwnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepeatDelayTimer) {
        KillTimer(kRepeatDelayTimer);
        if (m_bUpPressed || m_bDownPressed) SetTimer(kRepeatTimer, kRepeatMs);
    } else if (nIDEvent == kRepeatTimer) {
        if (m_bDownPressed) LineDown();
        if (m_bUpPressed) LineUp();
    }
    CStatic::OnTimer(nIDEvent);
}

void CSkinVerticleScrollbar_WithHwnd::OnLButtonUp(UINT nFlags, CPoint point) {
    UpdateThumb();
    KillTimer(kRepeatTimer);
    KillTimer(kRepeatDelayTimer); // a release within the delay leaves no timer behind
    ::ReleaseCapture();
    int h = Height();
    int down_top = h - m_nArrowWidth - m_nArrowHeight;
    bool up = Inside(point, 0, 0, m_nArrowWidth, m_nArrowHeight);
    bool down = Inside(point, 0, down_top, m_nArrowWidth, h - m_nArrowWidth);
    bool thumb = Inside(point, 0, m_nThumbPos, m_nThumbWidth, m_nThumbPos + m_nThumbHeight);
    // Unlike in the horizontal bar, an arrow steps on release only if the press began on it; after
    // a press elsewhere, a release on an arrow does nothing.
    if (up && m_bUpPressed)
        LineUp();
    else if (down && m_bDownPressed)
        LineDown();
    else if (!up && !down && !thumb && !m_bThumbPressed) {
        if (point.y <= m_nThumbPos)
            PageUp();
        else
            PageDown();
    }
    m_bUpPressed = m_bDownPressed = m_bThumbPressed = 0;
    CStatic::OnLButtonUp(nFlags, point);
}

void CSkinVerticleScrollbar_WithHwnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (::GetCapture() == m_hWnd && m_bThumbPressed) {
        int h = Height();
        m_nThumbPos = point.y - m_nArrowHeight;
        int track = h - 2 * m_nArrowHeight - m_nArrowWidth;
        m_dRatio = m_nRange ? double(track) / m_nRange : 0;
        int q = 0;
        // These limits hold the offset between 0 and h - 29 - 14 = h - 43, which equals the track,
        // so q stays within the range without a test of its own.
        if (m_nThumbPos >= m_nArrowHeight && m_nThumbPos <= h - m_nArrowWidth - m_nArrowHeight &&
            DragPosition(m_nThumbPos - m_nArrowHeight, track, m_nRange, &q)) {
            LimitThumb();
            ::SendMessage(m_hOwnerWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, WORD(q)), 0);
            DrawBar();
        }
    }
    CStatic::OnMouseMove(nFlags, point);
}

} // namespace showboard
