// CTableList: the small score table shown in the middle of the card table at the end of a hand. It draws
// everything when its background is erased: a blue header band with three optional pieces, the column
// titles, a grid and one line per row.
#pragma once

#include "platform/mfc/ui.h"
#include "table/score_row.h"

#include <vector>

class CTableList : public CWnd {
public:
    enum Mode : short { kPlain = 0, kCoin = 1, kLevel = 2 };

    struct Column {
        char m_szTitle[50]; // at most 49 used
        short m_nWidth;
    };

    CTableList();
    ~CTableList() override;

    void AddColumn(const char* title, short width);
    void SetListFont(HFONT font) { m_hFont = font; }
    void SetLevelValue(short value) { m_nLevelValue = value; }
    void SetMode(short mode) { m_nMode = mode; }
    // The three pieces of the header band; the caller keeps them alive and deletes them.
    void SetHeaderBitmaps(HBITMAP left, HBITMAP middle, HBITMAP right);
    void GetListSize(short* width, short* height) const;

    // Rows: the first call after the list was empty appends `count` zero rows; then an existing row
    // `index` is overwritten from the record (name cut to 31 characters). Anything else changes nothing.
    void SetRow(short count, short index, const ScoreRowRecord* row);
    const std::vector<ScoreRowRecord>& Rows() const { return m_vRows; }
    const std::vector<Column>& Columns() const { return m_vColumns; }

    // Draws the whole list into dc over (0, 0, w, h).
    void DrawList(HDC dc, int w, int h);

    static constexpr short kRowHeight = 22;
    static constexpr short kHeaderHeight = 38;

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    void DrawHeaderPieces(HDC dc, int x, int y, int w, int h);
    void DrawPieceTransparent(HDC dc, HBITMAP piece, HBITMAP& mask, SIZE& mask_size, int x, int y);
    CString CellText(const ScoreRowRecord& row, size_t column) const;

    short m_nRowHeight = kRowHeight;
    short m_nHeaderHeight = kHeaderHeight;
    HBITMAP m_hLeft = nullptr;
    HBITMAP m_hRight = nullptr;
    HBITMAP m_hMiddle = nullptr;
    HBITMAP m_hLeftMask = nullptr;
    HBITMAP m_hRightMask = nullptr;
    SIZE m_szLeftMask{0, 0};
    SIZE m_szRightMask{0, 0};
    HPEN m_hGridPen;
    HFONT m_hFont = nullptr;
    short m_nMode = kPlain;
    short m_nLevelValue = 0;
    std::vector<Column> m_vColumns;
    std::vector<ScoreRowRecord> m_vRows;
};
