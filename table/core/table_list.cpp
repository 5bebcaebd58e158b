/*
 * Keeps the score rows and columns and paints them as a table under a header band. Columns and
 * rows are stored first; the erase handler then draws everything from that state in one pass. The
 * display mode decides which value of a row a column shows and whether the band carries the level
 * rule. The header pieces are drawn with masks that are made on first use and kept between paints.
 */
#include "table_list.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF kBandColour = RGB(6, 121, 212);
constexpr COLORREF kBodyColour = RGB(89, 227, 255);
constexpr COLORREF kTitleRowColour = RGB(190, 227, 253);
constexpr COLORREF kTextColour = RGB(145, 45, 45);
constexpr COLORREF kGridColour = RGB(0, 116, 174);

// A null or unreadable bitmap counts as 0 by 0, which the drawing code takes as nothing to draw.
SIZE BitmapSize(HBITMAP bmp) {
    BITMAP bm{};
    if (!bmp || !GetObject(bmp, sizeof bm, &bm)) return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Which value of the row each column after the name shows, by display mode.
constexpr int kPlainValues[] = {0, 1, 2, 3, 4};
// In this mode the first column after the name shows m_nValue[6], the second m_nValue[5], the
// third m_nValue[1].
constexpr int kCoinValues[] = {6, 5, 1, 2, 3, 4};
// The indexes reach 7, so a row record must hold at least eight values.
constexpr int kLevelValues[] = {5, 6, 7, 0, 1, 2, 3, 4};

} // namespace

CTableList::CTableList() : m_hGridPen(CreatePen(PS_SOLID, 1, kGridColour)) {}

// The pen and the two masks are created by the list and die with it. The header bitmaps are not
// deleted here and remain the business of whoever set them.
CTableList::~CTableList() {
    DeleteObject(m_hGridPen);
    if (m_hLeftMask) DeleteObject(m_hLeftMask);
    if (m_hRightMask) DeleteObject(m_hRightMask);
}

void CTableList::AddColumn(const char* title, short width) {
    Column c{};
    // A longer title is cut to leave room for the terminating zero, which the zeroed column
    // already holds. The cut counts bytes, not characters.
    if (title) memcpy(c.m_szTitle, title, strnlen(title, sizeof c.m_szTitle - 1));
    c.m_nWidth = width;
    m_vColumns.push_back(c);
}

void CTableList::SetHeaderBitmaps(HBITMAP left, HBITMAP middle, HBITMAP right) {
    m_hLeft = left;
    m_hMiddle = middle;
    m_hRight = right;
}

void CTableList::GetListSize(short* width, short* height) const {
    int w = 0;
    for (const Column& c : m_vColumns) w += c.m_nWidth;
    if (width) *width = short(w);
    // The extra row is the one with the column titles: three score rows take four row heights plus
    // the header.
    if (height) *height = short((int(m_vRows.size()) + 1) * m_nRowHeight + m_nHeaderHeight);
}

void CTableList::SetRow(short count, short index, const ScoreRowRecord* row) {
    // The first positive count fixes the number of rows; later counts are ignored while rows
    // exist. This runs before the check of row, so a null row can still create the blank table.
    if (m_vRows.empty() && count > 0) m_vRows.assign(size_t(count), ScoreRowRecord{});
    if (!row || index < 0 || size_t(index) >= m_vRows.size()) return;
    ScoreRowRecord& r = m_vRows[size_t(index)];
    memset(r.m_szName, 0, sizeof r.m_szName);
    memcpy(r.m_szName, row->m_szName, strnlen(row->m_szName, sizeof r.m_szName - 1));
    memcpy(r.m_nValue, row->m_nValue, sizeof r.m_nValue);
}

CString CTableList::CellText(const ScoreRowRecord& row, size_t column) const {
    if (column == 0) return CString(row.m_szName);
    const int* values = kPlainValues;
    size_t n = std::size(kPlainValues);
    if (m_nMode == kCoin) {
        values = kCoinValues;
        n = std::size(kCoinValues);
    } else if (m_nMode == kLevel) {
        values = kLevelValues;
        n = std::size(kLevelValues);
    }
    CString s;
    // The name takes column 0, hence the shift by one. In level mode column 4 reads
    // kLevelValues[3], which is 0, and so shows m_nValue[0]. Columns beyond the mode's list stay
    // blank.
    if (column - 1 < n) s.Format("%d", row.m_nValue[values[column - 1]]);
    return s;
}

BOOL CTableList::OnEraseBkgnd(CDC* pDC) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The whole list is painted while erasing, so an invalidation that does not ask for erasing
    // will not reach this drawing.
    DrawList(pDC->m_hDC, rc.right, rc.bottom);
    return FALSE;
}

void CTableList::DrawList(HDC dc, int w, int h) {
    const int H = m_nHeaderHeight, R = m_nRowHeight;
    plat::FillSolidRect(dc, RECT{0, 0, w, H}, kBandColour);
    plat::FillSolidRect(dc, RECT{1, H, w - 1, h}, kBodyColour);
    // Painted after the body because it covers the body's first row.
    plat::FillSolidRect(dc, RECT{1, H, w - 1, H + R}, kTitleRowColour);
    // Must come before the text colour is set below: drawing the end pieces leaves the context's
    // text colour black.
    DrawHeaderPieces(dc, 0, 0, w, H);

    HGDIOBJ old_font = m_hFont ? SelectObject(dc, m_hFont) : nullptr;
    SetTextColor(dc, kTextColour);
    SetBkMode(dc, TRANSPARENT);
    if (m_nMode == kLevel) {
        CString band;
        // A level value of 30 reads 关积分>=30:升关,关积分<=-30:降关.
        band.Format("关积分>=%d:升关,关积分<=-%d:降关", m_nLevelValue, m_nLevelValue);
        RECT r{0, 0, w - 5, H};
        DrawText(dc, band, band.GetLength(), &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
    int x = 0;
    for (const Column& c : m_vColumns) {
        RECT r{x, H, x + c.m_nWidth, H + R};
        DrawText(dc, c.m_szTitle, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        x += c.m_nWidth;
    }

    HGDIOBJ old_pen = SelectObject(dc, m_hGridPen);
    x = 0;
    for (size_t i = 0; i < m_vColumns.size(); ++i) {
        // Lines run on the left edge of each column but the first, from the title row down.
        if (i > 0) {
            MoveToEx(dc, x, H, nullptr);
            LineTo(dc, x, h - 2);
        }
        x += m_vColumns[i].m_nWidth;
    }
    if (!m_vRows.empty()) {
        // Line k lies on the top edge of row k, with the title row as row 0, so there is one line
        // more than there are score rows.
        for (size_t k = 0; k <= m_vRows.size(); ++k) {
            int y = H + int(k) * R;
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, w, y);
        }
    }

    for (size_t r = 0; r < m_vRows.size(); ++r) {
        int y = H + int(r + 1) * R;
        x = 0;
        for (size_t c = 0; c < m_vColumns.size(); ++c) {
            RECT cell{x, y, x + m_vColumns[c].m_nWidth, y + R};
            CString text = CellText(m_vRows[r], c);
            DrawText(dc, text, text.GetLength(), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            x += m_vColumns[c].m_nWidth;
        }
    }
    // The pen must leave the context before the destructor deletes it.
    SelectObject(dc, old_pen);
    if (old_font) SelectObject(dc, old_font);
}

void CTableList::DrawHeaderPieces(HDC dc, int x, int y, int w, int h) {
    // The band is decorated only with all three pieces present; otherwise the plain fill stays.
    if (!m_hLeft || !m_hMiddle || !m_hRight) return;
    const SIZE left = BitmapSize(m_hLeft), mid = BitmapSize(m_hMiddle), right = BitmapSize(m_hRight);
    DrawPieceTransparent(dc, m_hLeft, m_hLeftMask, m_szLeftMask, x, y);
    // A band narrower than its two end pieces has no room for the middle.
    const int mid_width = w - left.cx - right.cx;
    if (mid_width > 0 && mid.cx > 0) {
        HDC src = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(src, m_hMiddle);
        // The middle piece is stretched in width only and sits on the bottom of the band, while
        // the end pieces start at its top. With a band of 300 and ends of 20 and 30 it fills 250.
        StretchBlt(dc, x + left.cx, y + h - mid.cy, mid_width, mid.cy, src, 0, 0, mid.cx, mid.cy, SRCCOPY);
        SelectObject(src, old);
        DeleteDC(src);
    }
    DrawPieceTransparent(dc, m_hRight, m_hRightMask, m_szRightMask, x + w - right.cx, y);
}

// Black pixels of the piece are left out: the target is ANDed with a mask that is 1 where the piece is
// black, then the piece is ORed on top.
void CTableList::DrawPieceTransparent(HDC dc, HBITMAP piece, HBITMAP& mask, SIZE& mask_size, int x, int y) {
    const SIZE size = BitmapSize(piece);
    if (size.cx <= 0 || size.cy <= 0) return;
    // A reskin may bring pieces of another size: the mask follows its piece.
    if (!mask || mask_size.cx != size.cx || mask_size.cy != size.cy) {
        if (mask) DeleteObject(mask);
        // One bit per pixel; the contents are undefined until the copy below fills them, which
        // happens on each call.
        mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
        mask_size = size;
    }
    HDC piece_dc = CreateCompatibleDC(dc);
    HDC mask_dc = CreateCompatibleDC(dc);
    HGDIOBJ old_piece = SelectObject(piece_dc, piece);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    // Copying colour to monochrome turns pixels of the source's background colour into 1 and
    // others into 0, so black must be the background here.
    SetBkColor(piece_dc, RGB(0, 0, 0));
    BitBlt(mask_dc, 0, 0, size.cx, size.cy, piece_dc, 0, 0, SRCCOPY);
    // Copying back, 1 becomes the background colour and 0 the text colour. White under AND keeps
    // the target, black clears it for the piece that is ORed in next.
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));
    BitBlt(dc, x, y, size.cx, size.cy, mask_dc, 0, 0, SRCAND);
    BitBlt(dc, x, y, size.cx, size.cy, piece_dc, 0, 0, SRCPAINT);
    // Both bitmaps are taken out before the contexts go, since the mask is used again and a bitmap
    // fits in only one context at a time.
    SelectObject(mask_dc, old_mask);
    SelectObject(piece_dc, old_piece);
    DeleteDC(mask_dc);
    DeleteDC(piece_dc);
}
