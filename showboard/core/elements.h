// The elements of the board: text lines, icons, card fans and the rows that hold them side by side. Each
// knows its board (row height, colours, brushes, font, focus id) and lays itself out in canvas pixels.
#pragma once

#include "core/card_picture.h"

#include <platform/windows.h>

#include <memory>
#include <string>
#include <vector>

namespace showboard {

class Board;

// Moves a child window to `to` in its parent's client area, keeping its z-order; false when it stood there
// already (the board places its windows at every paint, most of them where they are).
bool MoveChild(HWND wnd, HWND parent, const RECT& to);

class CDrawElement {
public:
    CDrawElement(short id, short align, BOOL isempty, Board* board);
    virtual ~CDrawElement() = default;
    CDrawElement(const CDrawElement&) = delete;
    CDrawElement& operator=(const CDrawElement&) = delete;

    // Part of a paint of the board into the canvas, with the board's scroll offsets.
    virtual void Paint(HDC dc, short scrollX, short scrollY) = 0;
    // The element at its rectangle.
    virtual void Draw(HDC dc) = 0;
    // Places the element at (x, y) within the layout width and height; the right and bottom of what it
    // occupies, or (x, y) when it has nothing to lay out.
    virtual POINT Layout(short x, short y, short width, short height) = 0;
    // Where its drawing may reach in the canvas (its rectangle, unless it draws beyond).
    virtual RECT Ink() const { return m_rc; }

    RECT m_rc{};
    // What it shows changed since the board last asked for its part to be painted.
    bool m_bChanged = true;
    short m_nId;
    short m_nAlign; // 1 centre, 2 right, anything else left
    HWND m_hBoardWnd;
    Board* m_pBoard;
    BOOL m_bIsEmpty;
    COLORREF m_clrText = 0; // 0: the board's text colour

protected:
    // Moves the rectangle by its alignment within width; left alignment shifts by left_shift.
    void Align(short width, int left_shift);
    COLORREF TextColor() const;
};

class CRow : public CDrawElement {
public:
    CRow(short id, short align, BOOL isempty, Board* board);
    void Paint(HDC dc, short scrollX, short scrollY) override;
    void Draw(HDC dc) override;
    // Stacks the children from top to bottom (the board list); rows among them go through LayoutRow.
    POINT Layout(short x, short y, short width, short height) override;

    std::vector<std::unique_ptr<CDrawElement>> m_Children;
};

// What the single-line and the word-wrapped text share.
class CStringElement : public CDrawElement {
public:
    using CDrawElement::CDrawElement;
    // count characters of text drawn (-1: all); a null text is taken as empty.
    void SetText(short count, const char* text);

    std::string m_strText;
    short m_nDrawCount = 0;

protected:
    // What the text measured on the board's measuring context, kept until the text changes.
    bool m_bMeasured = false;
};

class CSingleLineStringElement : public CStringElement {
public:
    using CStringElement::CStringElement;
    void Paint(HDC dc, short scrollX, short scrollY) override;
    void Draw(HDC dc) override;
    POINT Layout(short x, short y, short width, short height) override;
    // A second line is drawn 20 px below the first, unclipped.
    RECT Ink() const override;
    // One frame of the blinking arrow.
    void DrawBlink(HDC dc);

    BOOL m_bTimer = FALSE;
    short m_nBlink = 0;

protected:
    virtual int TopOffset(bool two_lines) const { return 0; }

private:
    void DrawText(HDC dc, bool blink);
    SIZE m_szMeasured{};
};

// A one-line text 15 px lower.
class CSingleLineStringElement_WithTop : public CSingleLineStringElement {
public:
    using CSingleLineStringElement::CSingleLineStringElement;

protected:
    int TopOffset(bool two_lines) const override { return two_lines ? 0 : 15; }
};

class CMultiLineStringElement : public CStringElement {
public:
    using CStringElement::CStringElement;
    void Paint(HDC dc, short scrollX, short scrollY) override;
    void Draw(HDC dc) override;
    POINT Layout(short x, short y, short width, short height) override;
    // Where the layout put it and where its drawing measured it (in the board font, unlike the layout):
    // both, so that a paint does not make it look moved to the next layout.
    RECT Ink() const override;

private:
    RECT m_rcLaidOut{};
    SIZE m_szMeasured{}; // for m_nMeasuredWidth and m_nMeasuredRowHeight
    short m_nMeasuredWidth = 0, m_nMeasuredRowHeight = 0;
};

class CIconElement : public CDrawElement {
public:
    CIconElement(short id, short align, BOOL isempty, Board* board, HICON icon, short width, short height);
    void Paint(HDC dc, short scrollX, short scrollY) override;
    void Draw(HDC dc) override;
    POINT Layout(short x, short y, short width, short height) override;

    HICON m_hIcon;               // owned: destroyed with the board
    HICON m_hPrevIcon = nullptr; // the caller's
    short m_nShowWidth;
    short m_nShowHeight;
};

class CPokeElement : public CDrawElement {
public:
    CPokeElement(short id, short align, Board* board, short xinter, short yinter);
    ~CPokeElement() override;
    void Paint(HDC dc, short scrollX, short scrollY) override;
    void Draw(HDC dc) override;
    POINT Layout(short x, short y, short width, short height) override;
    // The window placed for the scroll offsets (the paint's placement); false when it is out of view.
    bool Place(short scrollX, short scrollY);
    // Within the board's paint on its context `pass`: the fan drawn into its window when that window has
    // something to paint, which then has nothing.
    void PaintWindow(HDC pass);

    HWND m_hHostWnd = nullptr;
    std::unique_ptr<CardPicture> m_pCardPicture;
    short m_nXInter;
    short m_nYInter;

protected:
    short m_nMaxHeight = 0; // the control's SetMaxSize height, 0 before the first
    virtual int TopOffset() const { return 0; }
    virtual short MaxHeight(short room) const { return room > 40 ? room : 40; }
};

// A card fan 15 px lower, without the 40 px minimum of room.
class CPokeElementWithTop : public CPokeElement {
public:
    using CPokeElement::CPokeElement;

protected:
    int TopOffset() const override { return 15; }
    short MaxHeight(short room) const override { return room; }
};

} // namespace showboard
