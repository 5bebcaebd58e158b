// The two picture records of the table window's skin: a three-piece bar (pane titles, caption) and an
// eight-piece frame with its fill colour and a cache of the whole frame. Both own their bitmaps.
#pragma once

#include "platform/mfc/gdi.h"

#include <cstdint>

struct BarSkin {
    HBITMAP m_hLeft = nullptr;
    HBITMAP m_hMiddle = nullptr;
    HBITMAP m_hRight = nullptr;

    BarSkin() = default;
    BarSkin(const BarSkin&) = delete;
    BarSkin& operator=(const BarSkin&) = delete;
    ~BarSkin();

    void LoadBarPieces(HINSTANCE library, LPCSTR left, LPCSTR middle, LPCSTR right);
    // Every piece at the left piece's size; nothing without the left piece.
    void DrawTiledBar(CDC* pDC, int x, int y, int cx, int cy);
    // The caption form: the left piece's first three columns are left out.
    void DrawTiledBarTrimmed(CDC* pDC, int x, int y, int cx, int cy);
    void DrawStretchedBar(CDC* pDC, int x, int y, int cx, int cy);

private:
    void Release();
    void DrawTiled(CDC* pDC, int x, int y, int cx, int skip);
};

struct FrameSkin {
    // Top-left, top-right, bottom-left, bottom-right, top edge, left edge, right edge, bottom edge.
    HBITMAP m_hPieces[8] = {};
    HBITMAP m_hSpare1 = nullptr;
    HBITMAP m_hCache = nullptr;
    HBITMAP m_hSpare2 = nullptr;
    int16_t m_nCacheWidth = 0;
    int16_t m_nCacheHeight = 0;
    COLORREF m_crFill = 0;

    FrameSkin() = default;
    FrameSkin(const FrameSkin&) = delete;
    FrameSkin& operator=(const FrameSkin&) = delete;
    ~FrameSkin();

    // Note the order of the names: left edge before top edge.
    void LoadFramePieces(HINSTANCE library, LPCSTR topLeft, LPCSTR topRight, LPCSTR bottomLeft,
                         LPCSTR bottomRight, LPCSTR leftEdge, LPCSTR topEdge, LPCSTR rightEdge,
                         LPCSTR bottomEdge);
    void SetFillColor(COLORREF color) { m_crFill = color; }
    // Nothing at all unless all eight pieces are there; every piece at the top-left corner's size.
    void DrawFramePieces(CDC* pDC, int x, int y, int cx, int cy);
    // The part (x, y, cx, cy) of the frame whose whole rectangle comes first, copied from the cache; the
    // cache is drawn again only when the frame's size changes.
    void DrawFramePart(CDC* pDC, int fx, int fy, int fcx, int fcy, int x, int y, int cx, int cy);

private:
    void ReleasePieces();
};

namespace vyn {

SIZE BitmapSize(HBITMAP bmp);
// Copies (sx, sy, w, h) of the bitmap to (x, y) of the context.
void BlitBitmap(HDC dc, HBITMAP bmp, int x, int y, int w, int h, int sx = 0, int sy = 0);

} // namespace vyn
