/*
 * Creates the score board control, lays out its elements and later rewrites two of its lines.
 * CreateShowBoardControl obtains the interface that InitShowBoard calls, so it must run first. The
 * lines start without text, and the setters address them by id.
 */
#include "game/landlord_show_board_imp.h"

#include "framework/globals.h"

#include <cstdio>

namespace {

LONG_PTR Ptr(const void* p) {
    return reinterpret_cast<LONG_PTR>(p);
}

} // namespace

using namespace LandlordBoardIds;

BOOL CLandLordShowBoardImp::CreateShowBoardControl(CWnd* pParent) {
    const BOOL created = m_wndShowBoard.CreateControl(CLSID_ShowBoard, "ShowBoard.Vantrix",
                                                      WS_CHILD | WS_VISIBLE, CRect(), pParent, 32785);
    // Drops the old interface first, so a failed creation leaves none from an earlier board.
    m_pShowBoard.Reset();
    if (!created) return FALSE;
    return SUCCEEDED(m_pShowBoard.QueryFrom(m_wndShowBoard.GetControlUnknown()));
}

HBITMAP CLandLordShowBoardImp::GetCardBitmap() {
    return g_hCardsLarge;
}

HBITMAP CLandLordShowBoardImp::GetCardBackBitmap() {
    return g_hCardsBack;
}

HBITMAP CLandLordShowBoardImp::GetSmallCardBitmap() {
    return g_hCardsSmall;
}

void CLandLordShowBoardImp::InitShowBoard() {
    // An unset source gives a null library or colour 0, since calling an empty std::function
    // throws.
    const HINSTANCE style = m_sources.styleLibrary ? m_sources.styleLibrary() : nullptr;
    const COLORREF colour = m_sources.boardColour ? m_sources.boardColour() : 0;
    m_pShowBoard.Call(&IShowBoard::InitScrollBar, Ptr(style), LONG_PTR(0));
    // Passes the handles' present values, so the bitmaps must be loaded before this.
    m_pShowBoard.Call(&IShowBoard::SetCardBitmap, Ptr(GetSmallCardBitmap()), Ptr(GetCardBackBitmap()));
    m_pShowBoard.Call(&IShowBoard::SetColor, LONG(colour), LONG(0));
    m_pShowBoard.Call(&IShowBoard::SetRowHeight, SHORT(20));
    for (SHORT id : {ShowBoardIds::kHandAndTrick, kLordLine, kScoreLine})
        m_pShowBoard.Call(&IShowBoard::AddString, id, SHORT(0), SHORT(0), LONG_PTR(0), SHORT(0), SHORT(0),
                          SHORT(0));
    m_pShowBoard.Call(&IShowBoard::AddOneRow, kRow, SHORT(0), SHORT(0));
    // Ids run on from kSeatLine, so seat 2 gets kSeatLine + 2; g_nSeatCount must be set by now.
    for (int s = 0; s < g_nSeatCount; ++s)
        m_pShowBoard.Call(&IShowBoard::AddString, SHORT(ShowBoardIds::kSeatLine + s), SHORT(0), SHORT(0),
                          LONG_PTR(0), SHORT(0), SHORT(0), SHORT(1));
    ShowHandAndTrick(1, 1);
}

void CLandLordShowBoardImp::SetLordLine(const char* name) {
    char text[256];
    // A null name leaves the label alone; an overlong one is cut to fit.
    std::snprintf(text, sizeof text, "地主：%s", name ? name : "");
    SetText(0, kLordLine, text);
}

void CLandLordShowBoardImp::SetScoreLine(int score) {
    char text[64];
    std::snprintf(text, sizeof text, "分数：%d", score);
    SetText(0, kScoreLine, text);
}
