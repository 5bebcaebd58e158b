/*
 * Draws bars and frames from small skin bitmaps, repeating the middle or edge pieces to reach the
 * size asked for. BarSkin holds a left, middle and right piece; FrameSkin holds four corners and
 * four edges. Both load through SkinLoadBitmap, own the results and free the old pieces before
 * loading new ones. DrawFramePart renders the whole frame once into a cached bitmap, so that parts
 * of it can be copied from there.
 */
#include "framework/skin_pieces.h"

#include "framework/skin_resource.h"

#include <algorithm>

namespace vyn {

SIZE BitmapSize(HBITMAP bmp) {
    BITMAP bm{};
    // A null or unreadable bitmap measures 0 by 0, which the drawing code takes as nothing to
    // tile.
    if (!bmp || !::GetObject(bmp, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

void BlitBitmap(HDC dc, HBITMAP bmp, int x, int y, int w, int h, int sx, int sy) {
    // Empty widths and heights are normal input here: the tiling loops can end with a piece of
    // width or height 0.
    if (!bmp || w <= 0 || h <= 0) return;
    HDC mem = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    ::BitBlt(dc, x, y, w, h, mem, sx, sy, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

namespace {

void Free(HBITMAP& bmp) {
    if (bmp) ::DeleteObject(bmp);
    bmp = nullptr;
}

} // namespace
} // namespace vyn

using vyn::BitmapSize;
using vyn::BlitBitmap;

BarSkin::~BarSkin() {
    Release();
}

void BarSkin::Release() {
    vyn::Free(m_hLeft);
    vyn::Free(m_hMiddle);
    vyn::Free(m_hRight);
}

void BarSkin::LoadBarPieces(HINSTANCE library, LPCSTR left, LPCSTR middle, LPCSTR right) {
    Release();
    m_hLeft = vyn::SkinLoadBitmap(library, left);
    m_hMiddle = vyn::SkinLoadBitmap(library, middle);
    m_hRight = vyn::SkinLoadBitmap(library, right);
}

void BarSkin::DrawTiled(CDC* pDC, int x, int y, int cx, int skip) {
    if (!m_hLeft) return;
    // The left piece sets the width and height for all three, so the pieces of one bar should be
    // of equal size.
    const SIZE s = BitmapSize(m_hLeft);
    const int w = s.cx, h = s.cy;
    // The first skip columns of the left piece are left unpainted while the rest keeps its place;
    // DrawTiledBarTrimmed uses this with 3.
    BlitBitmap(*pDC, m_hLeft, x + skip, y, w - skip, h, skip, 0);
    BlitBitmap(*pDC, m_hRight, x + cx - w, y, w, h);
    const int end = x + cx - w;
    // With a width of 0 the loop below would not advance and would run forever.
    if (w <= 0) return;
    // With x = 0, cx = 100 and w = 30 the right piece starts at 70. Middle pieces go to 30 at full
    // width and to 60 cut to 10, so they stop where the right piece begins.
    for (int tx = x + w; tx <= end; tx += w) BlitBitmap(*pDC, m_hMiddle, tx, y, std::min(w, end - tx), h);
}

void BarSkin::DrawTiledBar(CDC* pDC, int x, int y, int cx, int) {
    DrawTiled(pDC, x, y, cx, 0);
}

void BarSkin::DrawTiledBarTrimmed(CDC* pDC, int x, int y, int cx, int) {
    DrawTiled(pDC, x, y, cx, 3);
}

void BarSkin::DrawStretchedBar(CDC* pDC, int x, int y, int cx, int cy) {
    if (!m_hLeft) return;
    HDC mem = ::CreateCompatibleDC(*pDC);
    // The left piece alone forms the whole bar here. Its source height is cy as well, so it is
    // stretched in width but not in height.
    HGDIOBJ old = ::SelectObject(mem, m_hLeft);
    ::StretchBlt(*pDC, x, y, cx, cy, mem, 0, 0, BitmapSize(m_hLeft).cx, cy, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    if (m_hMiddle) {
        const int mw = BitmapSize(m_hMiddle).cx;
        // The middle piece is laid unstretched over the centre: a piece 50 wide in a bar of 200
        // starts at 75.
        BlitBitmap(*pDC, m_hMiddle, x + (cx - mw) / 2, y, mw, cy);
    }
}

FrameSkin::~FrameSkin() {
    ReleasePieces();
    vyn::Free(m_hSpare1);
    vyn::Free(m_hCache);
    vyn::Free(m_hSpare2);
}

void FrameSkin::ReleasePieces() {
    for (HBITMAP& piece : m_hPieces) vyn::Free(piece);
}

void FrameSkin::LoadFramePieces(HINSTANCE library, LPCSTR topLeft, LPCSTR topRight, LPCSTR bottomLeft,
                                LPCSTR bottomRight, LPCSTR leftEdge, LPCSTR topEdge, LPCSTR rightEdge,
                                LPCSTR bottomEdge) {
    ReleasePieces();
    // The array order differs from the parameter order: the top edge comes before the left one.
    // DrawFramePieces relies on 4 top, 5 left, 6 right and 7 bottom.
    const LPCSTR names[8] = {topLeft, topRight, bottomLeft, bottomRight,
                             topEdge, leftEdge, rightEdge,  bottomEdge};
    for (int i = 0; i < 8; ++i) m_hPieces[i] = vyn::SkinLoadBitmap(library, names[i]);
}

void FrameSkin::DrawFramePieces(CDC* pDC, int x, int y, int cx, int cy) {
    // The frame is drawn only when all eight pieces are loaded; with one missing, not even the
    // fill appears.
    for (HBITMAP piece : m_hPieces)
        if (!piece) return;
    const SIZE s = BitmapSize(m_hPieces[0]);
    const int w = s.cx, h = s.cy;
    HDC dc = *pDC;
    // The fill comes first so that corners and edges cover its rim. For cx = 100 it spans 5 to 90.
    pDC->FillSolidRect(x + 5, y + 5, cx - 15, cy - 15, m_crFill);
    BlitBitmap(dc, m_hPieces[0], x, y, w, h);
    BlitBitmap(dc, m_hPieces[1], x + cx - w, y, w, h);
    BlitBitmap(dc, m_hPieces[2], x, y + cy - h, w, h);
    BlitBitmap(dc, m_hPieces[3], x + cx - w, y + cy - h, w, h);
    // The side edges are tiled between the corners and the last tile is cut to fit. The test for h
    // keeps the loop from standing still on a height of 0.
    if (h > 0)
        for (int ty = y + h, end = y + cy - h; ty <= end; ty += h) {
            BlitBitmap(dc, m_hPieces[5], x, ty, w, std::min(h, end - ty));
            BlitBitmap(dc, m_hPieces[6], x + cx - w, ty, w, std::min(h, end - ty));
        }
    if (w > 0)
        for (int tx = x + w, end = x + cx - w; tx <= end; tx += w) {
            BlitBitmap(dc, m_hPieces[4], tx, y, std::min(w, end - tx), h);
            BlitBitmap(dc, m_hPieces[7], tx, y + cy - h, std::min(w, end - tx), h);
        }
}

void FrameSkin::DrawFramePart(CDC* pDC, int fx, int fy, int fcx, int fcy, int x, int y, int cx, int cy) {
    HDC mem = ::CreateCompatibleDC(*pDC);
    // The cache holds one frame size and is rendered again when the requested size differs. Later
    // calls for other parts of the same frame then need just a copy.
    if (!m_hCache || m_nCacheWidth != int16_t(fcx) || m_nCacheHeight != int16_t(fcy)) {
        vyn::Free(m_hCache);
        m_hCache = ::CreateCompatibleBitmap(*pDC, fcx, fcy);
        m_nCacheWidth = int16_t(fcx);
        m_nCacheHeight = int16_t(fcy);
        HGDIOBJ old = ::SelectObject(mem, m_hCache);
        // The cache has its own origin, so the frame is drawn at 0, 0 wherever it sits on the
        // screen.
        DrawFramePieces(CDC::FromHandle(mem), 0, 0, fcx, fcy);
        ::SelectObject(mem, old);
    }
    // The source offset is the part's position within the frame: with the frame at 10, 20 and the
    // part at 50, 60, copying starts at 40, 40 in the cache.
    HGDIOBJ old = ::SelectObject(mem, m_hCache);
    ::BitBlt(*pDC, x, y, cx, cy, mem, x - fx, y - fy, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}
