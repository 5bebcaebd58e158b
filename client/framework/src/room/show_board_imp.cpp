/*
 * Drives a show board control through its interface: a heading, one line per seat, and card lines
 * made of a caption and cards. Create makes the control and then InitShowBoard adds the fixed
 * strings; card lines come later, on demand. m_nLinesMade counts the rows the control already has
 * and m_nLinesUsed those now filled, so clearing the board keeps its rows for AddLine to fill
 * again. Items are addressed by a base id plus the line or seat index.
 */
#include "framework/show_board_imp.h"

#include <platform/text.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

LONG_PTR Ptr(const void* p) {
    return reinterpret_cast<LONG_PTR>(p);
}

// At most 10 bytes, or the hand-end marker: whole; otherwise the first five characters.
std::string CutCaption(const char* text) {
    std::string s = text ? text : "";
    // The limit counts bytes: a 10-letter ASCII name stays whole, while a 12-letter one is cut to
    // 5 letters.
    if (s.size() <= 10 || s.find("(剩余牌)") != std::string::npos) return s;
    size_t end = 0;
    // Advancing by whole characters keeps a double-byte one from being split: six of them, 12
    // bytes, are cut at byte 10.
    for (int chars = 0; chars < 5 && end < s.size(); ++chars) end += plat::Cp936CharLength(s, end);
    return s.substr(0, end);
}

} // namespace

using namespace ShowBoardIds;

CVynPokeShowBoardImp::~CVynPokeShowBoardImp() {
    // The interface is let go while the window hosting the control still exists.
    m_pShowBoard.Reset();
    if (m_wndShowBoard.m_hWnd) m_wndShowBoard.DestroyWindow();
}

BOOL CVynPokeShowBoardImp::Create(CWnd* pParent, CWnd* pOwner) {
    m_pParent = pParent;
    m_pOwner = pOwner;
    ApplySkin();
    if (!CreateShowBoardControl(pParent)) return FALSE;
    InitShowBoard();
    return TRUE;
}

void CVynPokeShowBoardImp::Move(int x, int y, int cx, int cy) {
    if (m_wndShowBoard.m_hWnd) m_wndShowBoard.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

// Parent 0 addresses the strings InitShowBoard adds; a card line's caption has its row as parent.
// The length passed is in bytes, and null text clears the string.
void CVynPokeShowBoardImp::SetText(SHORT parentid, SHORT id, const char* text) {
    if (!text) text = "";
    m_pShowBoard.Call(&IShowBoard::SetString, parentid, id, SHORT(std::strlen(text)), Ptr(text));
}

void CVynPokeShowBoardImp::InitShowBoard() {
    m_pShowBoard.Call(&IShowBoard::SetCardBitmap, Ptr(GetSmallCardBitmap()), Ptr(GetCardBackBitmap()));
    m_pShowBoard.Call(&IShowBoard::SetColor, LONG(0xD6FAFC), LONG(0));
    m_pShowBoard.Call(&IShowBoard::SetBkBitmap, LONG_PTR(0));
    m_pShowBoard.Call(&IShowBoard::SetRowHeight, SHORT(20));
    m_pShowBoard.Call(&IShowBoard::AddString, kHandAndTrick, SHORT(0), SHORT(0), LONG_PTR(0), SHORT(0),
                      SHORT(0), SHORT(0));
    // Seat lines are made only here, so a later change of g_nSeatCount adds none.
    for (int s = 0; s < g_nSeatCount; ++s)
        m_pShowBoard.Call(&IShowBoard::AddString, SHORT(kSeatLine + s), SHORT(0), SHORT(0), LONG_PTR(0),
                          SHORT(0), SHORT(0), SHORT(1));
    ShowHandAndTrick(1, 1);
}

void CVynPokeShowBoardImp::ClearCardLines() {
    for (SHORT i = 0; i < m_nLinesUsed; ++i) {
        m_pShowBoard.Call(&IShowBoard::DeleteAllCardsFromRow, SHORT(kCards + i), SHORT(kCardLineRow + i));
        SetPlayerLineText(i, "");
    }
    m_nLinesUsed = 0;
}

// Fills the next free line, making its row first if needed. Spacing, separation and the with_top
// kind of the items are fixed when the row is made; a reused row keeps those it was made with. A
// call with neither cards nor text uses up no line.
void CVynPokeShowBoardImp::AddLine(const char* text, SHORT count, const card* cards, SHORT xinter,
                                   SHORT yinter, SHORT poke_separate_type, SHORT issort, SHORT is_separate,
                                   bool with_top) {
    bool has_cards = count != 0 && cards;
    if (!has_cards && !text) return;
    const SHORT i = m_nLinesUsed;
    if (!(m_nLinesUsed < m_nLinesMade && m_nLinesMade > 0)) {
        // Counted before its rows exist: a line whose making failed halfway is reused, not made again.
        ++m_nLinesMade;
        const SHORT row = SHORT(kCardLineRow + i);
        m_pShowBoard.Call(&IShowBoard::AddOneRow, row, SHORT(0), SHORT(0));
        auto add_string = with_top ? &IShowBoard::AddString_WithTop : &IShowBoard::AddString;
        m_pShowBoard.Call(add_string, SHORT(kCaption + i), row, SHORT(0), LONG_PTR(0), SHORT(0), SHORT(0),
                          SHORT(0));
        auto add_poke = with_top ? &IShowBoard::AddPoke_WithTop : &IShowBoard::AddPoke;
        m_pShowBoard.Call(add_poke, SHORT(kCards + i), row, xinter, yinter, SHORT(0), SHORT(0),
                          poke_separate_type, is_separate);
    }
    if (has_cards) AddCardsToLine(i, count, cards, issort);
    // Captions of with_top lines are shown whole; the others go through CutCaption.
    if (with_top)
        SetLineText(i, text);
    else
        SetPlayerLineText(i, text);
    // Counted last, so if a call above throws, the next AddLine takes the same line again.
    ++m_nLinesUsed;
}

void CVynPokeShowBoardImp::AddCardLine(const char* text, SHORT count, const card* cards, SHORT xinter,
                                       SHORT yinter, SHORT poke_separate_type, SHORT issort,
                                       SHORT is_separate) {
    AddLine(text, count, cards, xinter, yinter, poke_separate_type, issort, is_separate, false);
}

void CVynPokeShowBoardImp::AddCardLineWithTop(const char* text, SHORT count, const card* cards, SHORT xinter,
                                              SHORT yinter, SHORT poke_separate_type, SHORT issort,
                                              SHORT is_separate) {
    AddLine(text, count, cards, xinter, yinter, poke_separate_type, issort, is_separate, true);
}

void CVynPokeShowBoardImp::AddCardsToLine(SHORT line, SHORT count, const card* cards, SHORT issort) {
    m_pShowBoard.Call(&IShowBoard::AddCardsToOneRow, SHORT(kCards + line), SHORT(kCardLineRow + line), count,
                      Ptr(cards), issort);
}

void CVynPokeShowBoardImp::SetBoardColor(COLORREF bk, COLORREF fore) {
    m_pShowBoard.Call(&IShowBoard::SetColor, LONG(bk), LONG(fore));
}

void CVynPokeShowBoardImp::ShowHandNo(SHORT hand) {
    char s[64];
    std::snprintf(s, sizeof s, "第 %d 局", hand);
    SetText(0, kHandAndTrick, s);
}

// Writes the same string as ShowHandNo, so whichever is called last is what the heading shows.
void CVynPokeShowBoardImp::ShowHandAndTrick(SHORT hand, SHORT trick) {
    char s[64];
    std::snprintf(s, sizeof s, "第 %d 局   第 %d 轮", hand, trick);
    SetText(0, kHandAndTrick, s);
}

void CVynPokeShowBoardImp::OpenBoardSetup() {
    m_pShowBoard.Call(&IShowBoard::Setup);
}

void CVynPokeShowBoardImp::SetPlayerLineText(SHORT line, const char* text) {
    // The cut caption is a temporary that lives until SetText returns, so the pointer holds for
    // the whole call.
    SetText(SHORT(kCardLineRow + line), SHORT(kCaption + line), CutCaption(text).c_str());
}

void CVynPokeShowBoardImp::SetLineText(SHORT line, const char* text) {
    SetText(SHORT(kCardLineRow + line), SHORT(kCaption + line), text);
}

// Blanks the per-seat strings from InitShowBoard, not the card line captions that
// SetPlayerLineText writes.
void CVynPokeShowBoardImp::ClearPlayerLines() {
    for (int s = 0; s < g_nSeatCount; ++s) SetText(0, SHORT(kSeatLine + s), "");
}

void CVynPokeShowBoardImp::ShowTrump(SHORT trump, SHORT trumpcolor) {
    m_pShowBoard.Call(&IShowBoard::SetTrump, trump, trumpcolor);
}

void CVynPokeShowBoardImp::RemoveCards(SHORT line, SHORT pivot, SHORT count, const card* cards) {
    SHORT target = line > pivot ? SHORT(line - 1) : line;
    m_pShowBoard.Call(&IShowBoard::DeleteCards, SHORT(kCards + target), SHORT(kCardLineRow + target), count,
                      Ptr(cards));
}

void CVynPokeShowBoardImp::ShowGameStatus(int playing) {
    SetText(0, kGameStatus, playing ? "状态：游戏" : "状态：游戏结束");
}
