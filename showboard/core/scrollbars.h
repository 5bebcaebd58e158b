// The board's two bitmap-skinned scroll bars. Each takes over a static item of the board's dialog, draws
// arrows, span and thumb from its bitmaps and sends ordinary WM_HSCROLL or WM_VSCROLL to its owner, whose
// scroll position it reads back to place the thumb.
#pragma once

#include <platform/mfc/ui.h>

namespace showboard {

// Timers of both bars, on the bar's own window: the delay before an arrow repeats, then the repeat.
inline constexpr UINT_PTR kRepeatDelayTimer = 2;
inline constexpr UINT kRepeatDelayMs = 250;
inline constexpr UINT_PTR kRepeatTimer = 1;
inline constexpr UINT kRepeatMs = 50;

class CSkinHorizontalScrollbar_WithHwnd : public CStatic {
public:
    ~CSkinHorizontalScrollbar_WithHwnd() override;

    // The four bitmaps by name from instance, or the built-in ones when instance is null.
    void LoadBitmaps(HINSTANCE instance);
    bool HasBitmaps() const { return m_hSpan != nullptr; }
    void SetRange(int range) { m_nRange = range; }
    // A new colour is painted when the bar paints next.
    void SetBarColor(COLORREF c) {
        if (c == m_clrBarBack) return;
        m_clrBarBack = c;
        if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    void UpdateThumb();
    void LimitThumb();
    void DrawBar();
    void LineLeft() { Step(SB_LINELEFT); }
    void LineRight() { Step(SB_LINERIGHT); }
    void PageLeft() { Step(SB_PAGELEFT); }
    void PageRight() { Step(SB_PAGERIGHT); }

    BYTE m_bRightPressed = 0, m_bLeftPressed = 0, m_bDragging = 0, m_bThumbPressed = 0;
    int m_nThumbPos = 14;
    int m_nRange = 0;
    short m_nArrowWidth = 14, m_nArrowHeight = 15, m_nThumbWidth = 26, m_nThumbHeight = 15;
    double m_dRatio = 0;
    HBITMAP m_hSpan = nullptr, m_hLeftArrow = nullptr, m_hRightArrow = nullptr, m_hThumb = nullptr;
    COLORREF m_clrBarBack = RGB(6, 121, 212);
    HWND m_hOwnerWnd = nullptr;

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void Step(UINT code);
    void FreeBitmaps();
    int Width() const;
};

class CSkinVerticleScrollbar_WithHwnd : public CStatic {
public:
    ~CSkinVerticleScrollbar_WithHwnd() override;

    void LoadBitmaps(HINSTANCE instance);
    bool HasBitmaps() const { return m_hSpan != nullptr; }
    void SetRange(int range) { m_nRange = range; }
    // A new colour is painted when the bar paints next.
    void SetBarColor(COLORREF c) {
        if (c == m_clrBarBack) return;
        m_clrBarBack = c;
        if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    void UpdateThumb();
    void LimitThumb();
    void DrawBar();
    void LineUp() { Step(SB_LINEUP); }
    void LineDown() { Step(SB_LINEDOWN); }
    void PageUp() { Step(SB_PAGEUP); }
    void PageDown() { Step(SB_PAGEDOWN); }

    HBITMAP m_hSpan = nullptr, m_hUpArrow = nullptr, m_hDownArrow = nullptr, m_hThumb = nullptr;
    HWND m_hOwnerWnd = nullptr;
    BYTE m_bUpPressed = 0, m_bDownPressed = 0, m_bThumbPressed = 0;
    int m_nThumbPos = 14;
    int m_nRange = 0;
    double m_dRatio = 0;
    short m_nArrowWidth = 15, m_nArrowHeight = 14, m_nThumbWidth = 15, m_nThumbHeight = 26;
    COLORREF m_clrBarBack = RGB(6, 121, 212);

protected:
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void Step(UINT code);
    void FreeBitmaps();
    int Height() const;
};

} // namespace showboard
