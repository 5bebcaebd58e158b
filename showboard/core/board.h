// The score board: a two-level tree of elements laid out from top to bottom, drawn through a fixed
// off-screen canvas copied to the window at the scroll offsets, and scrolled by two skinned bars. The
// window is the board's composite dialog (BoardDialog()), made by the control shell, which hands this
// object its messages.
#pragma once

#include "core/elements.h"
#include "core/scrollbars.h"

#include <platform/mfc/ui.h>
#include <rules/card.h>

#include <vector>

namespace showboard {

inline constexpr int kCanvasWidth = 350;
inline constexpr int kCanvasHeight = 600;
inline constexpr int kBoardDialogId = 104;
inline constexpr int kHScrollItem = 201;
inline constexpr int kVScrollItem = 202;
// Host windows of card elements take the element id plus this as their control id.
inline constexpr int kCardHostIdBase = 8888;
// Posted to the board window after its layout changed: the card windows go to their places (PlaceCards)
// once the changes of the moment are made and before the board paints.
inline constexpr UINT kPlaceCardsMessage = WM_APP + 1;

// The card settings of the library, shared by every board, read when a card element is created.
struct CardSettings {
    HBITMAP face = nullptr, back = nullptr;
    HBITMAP small_face = nullptr, small_back = nullptr;
    short trump = 2;
    short trump_color = -1;
};
CardSettings& GlobalCardSettings();

enum class PokeKind { kLarge, kSmall, kWithTop };

struct PokeArgs {
    short id, parentid, xinter, yinter, isvertical, alignstyle, poke_separate_type, is_separate;
};

class Board {
public:
    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // The template of the board's window.
    static const plat::DialogTemplate& BoardDialog();
    // The window was made (WM_INITDIALOG): the bars take their items, the board list its window.
    void Attach(HWND window);
    // The window is gone.
    void Detach() { m_hWnd = nullptr; }

    // The window's messages.
    void Paint(HDC dc);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos);
    void OnVScroll(UINT nSBCode, UINT nPos);

    // ---- The element tree ----
    CRow* FindRow(short parentid);
    static CDrawElement* FindElement(CRow& list, short id);
    // (0, id): the board list; (parentid, id): inside the first row parentid. Null when it names nothing.
    CDrawElement* Find(short parentid, short id);

    void AddString(short id, short parentid, short count, const char* str, bool ismulti, short alignstyle,
                   short isempty, bool with_top);
    void AddOneIcon(short id, short parentid, HICON icon, short showwidth, short showheight, short alignstyle,
                    short isempty);
    void AddPoke(const PokeArgs& a, PokeKind kind);
    void AddOneRow(short id, short alignstyle, short isempty);
    void AddCards(CPokeElement* e, short count, const card* cards, short issort);
    void SetString(short parentid, short id, short count, const char* str);
    void SetIcon(short parentid, short id, HICON icon);
    void DeleteAllCards(CDrawElement* e);
    void DeleteCards(short id, short parentid, short count, const card* cards);
    void SetRowHeight(short height);
    void SetTimerStyle(short parentid, short id, short istimer);
    void SetTimerOut(short timer) { m_nIconInterval = timer; }
    void SetAlign(short parentid, short id, short alignstyle);
    void SetFocusId(short parentid, short id, short isfocus);
    void SetTextColor(short parentid, short id, COLORREF color);
    void FocusMe(short id, short parentid, short isfocus);

    // ---- Colours and background ----
    void SetColor(COLORREF bk, COLORREF fore);
    void SetBkBitmap(HBITMAP bitmap);
    // The background follows a picture's bitmap (null or an empty size: back to the board's own).
    void UsePictureBitmap(HBITMAP bitmap, bool has_size);
    void InitScrollBar(HINSTANCE instance);

    // Layout for the current client size; what moved or changed is painted again.
    void Refresh();
    void RedrawAll();
    void InvalidateBoard() { ::InvalidateRect(m_hWnd, nullptr, TRUE); }
    // The memory context texts are measured on, made once.
    HDC MeasureDC();
    // The card windows to the places of the last layout (kPlaceCardsMessage).
    void PlaceCards();
    // Within the board's paint, on its context: the card windows go to their places, then those with
    // something to paint are drawn in the same pass.
    void PaintCards(HDC pass);
    // Something the layout reads changed without a refresh: the next paint lays the board out.
    void NeedsLayout() { m_bLayoutStale = true; }
    // Within the board's paint, r in canvas pixels: whether the box of the canvas part painted anew
    // meets r, and whether r reaches a pixel the paint shows (only what it shows is copied to the window).
    bool PaintBoxMeets(const RECT& r) const;
    bool PaintShows(const RECT& r) const;

    // ---- What the elements read ----
    HFONT GetBoardFont();
    POINT LayoutRow(CRow& row, short x, short y, short width, short height);

    COLORREF m_clrBackColor = 0, m_clrForeColor = 0; // the stock colours
    CRow m_Root;
    CSkinHorizontalScrollbar_WithHwnd m_HScrollBar;
    CSkinVerticleScrollbar_WithHwnd m_VScrollBar;
    short m_nCanvasWidth = kCanvasWidth, m_nCanvasHeight = kCanvasHeight;
    short m_nPageWidth = 0, m_nPageHeight = 0;
    short m_nScrollX = 0, m_nScrollY = 0;
    BOOL m_bBitmapBack = FALSE;
    HBITMAP m_hBkBitmap = nullptr;
    HBITMAP m_hFirstBkBitmap = nullptr;
    COLORREF m_clrBoardBack = 0, m_clrBoardText = 0;
    HBRUSH m_hBackBrush = nullptr;
    HBRUSH m_hFocusBrush = nullptr;
    HFONT m_hFont = nullptr;
    short m_nFocusId = -1;
    short m_nRowHeight = 30;
    LONG m_nIconInterval = 300;
    HBITMAP m_hCanvasBitmap = nullptr;
    HDC m_hCanvasDC = nullptr;
    HGDIOBJ m_hOldCanvasBitmap = nullptr;

    HWND m_hWnd = nullptr; // the board window (not a framework window: a container wraps it)

private:
    void Append(CRow& list, std::unique_ptr<CDrawElement> e);
    void Append(short parentid, std::unique_ptr<CDrawElement> e);
    // The card elements in board order, gathered again after elements were added.
    const std::vector<CPokeElement*>& CardElements();
    void LayoutBoard();
    void LayoutBoard(int cx, int cy);
    // Every element with where it may draw, in board order (rows give their children).
    std::vector<std::pair<CDrawElement*, RECT>> Inks();
    // The canvas rectangle r painted again, where the window shows it.
    void InvalidateCanvas(const RECT& r);
    // The elements that moved since `before` or changed are painted again, and the card windows placed.
    void RepaintChanged(const std::vector<std::pair<CDrawElement*, RECT>>& before);
    void PlaceScrollBars();
    void ApplyColors();
    void ApplyBkBitmap();
    // Draws one element on the window outside a paint.
    void DrawDirect(CDrawElement& e, bool blink);
    short Scroll(UINT code, UINT pos, short offset, short page, short extent);
    template <class F> void ForEachBoardListFan(F f);

    // Every background bitmap that passed into the board's keeping, each deleted once when it goes.
    std::vector<HBITMAP> m_ownedBitmaps;
    HBITMAP m_hBuiltInBk = nullptr;
    HDC m_hMeasureDC = nullptr;
    // New colours or background: the next paint draws the whole canvas, and the whole window shows it.
    bool m_bCanvasStale = true;
    bool m_bPlacePosted = false;
    // Something the layout reads changed since the last refresh (elements added, an alignment, a wrapped
    // text drawn off its laid-out place); otherwise the layout stands for the client size m_szLaidOut.
    bool m_bLayoutStale = true;
    SIZE m_szLaidOut{-1, -1};
    // The client size the scroll bars were placed for.
    SIZE m_szBarsPlaced{-1, -1};
    // The canvas part the paint in progress draws anew, and the window's context it is copied to (null
    // when the whole canvas is drawn anew).
    RECT m_rcPaint{};
    HDC m_hPaintDC = nullptr;
    std::vector<CPokeElement*> m_CardElements;
    bool m_bCardsGathered = false;
};

} // namespace showboard
