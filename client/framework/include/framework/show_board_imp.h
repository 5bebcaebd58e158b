// CVynPokeShowBoardImp: the framework's adapter of the score board control. The play table asks it to show
// the hand and trick, a line of cards with a caption per player, the status or the trump; it turns each
// request into IShowBoard calls on fixed element ids. A subclass creates the control and supplies the card
// bitmaps. Every failed board call raises the COM error naming IShowBoard; a missing board, E_POINTER.
#pragma once

#include <framework/globals.h>
#include <framework/room_imp.h>
#include <platform/comutil.h>
#include <showboard/showboard_iface.h>

// Element ids on the board (parent 0: the board list).
namespace ShowBoardIds {
inline constexpr SHORT kHandAndTrick = 139;
inline constexpr SHORT kGameStatus = 450;
inline constexpr SHORT kSeatLine = 500;    // + seat
inline constexpr SHORT kCardLineRow = 300; // + line
inline constexpr SHORT kCaption = 400;     // + line, in its row
inline constexpr SHORT kCards = 150;       // + line, in its row
} // namespace ShowBoardIds

class CVynPokeShowBoardImp : public VRoomImp {
public:
    ~CVynPokeShowBoardImp() override;

    BOOL Create(CWnd* pParent, CWnd* pOwner) override;
    void Move(int x, int y, int cx, int cy) override;

    virtual BOOL CreateShowBoardControl(CWnd* pParent) = 0;
    virtual HBITMAP GetCardBitmap() = 0;
    virtual HBITMAP GetCardBackBitmap() = 0;
    virtual HBITMAP GetSmallCardBitmap() = 0;
    virtual void InitShowBoard();
    virtual void ClearCardLines();
    virtual void AddCardLine(const char* text, SHORT count, const card* cards, SHORT xinter, SHORT yinter,
                             SHORT poke_separate_type, SHORT issort, SHORT is_separate);
    virtual void AddCardsToLine(SHORT line, SHORT count, const card* cards, SHORT issort);
    virtual void SetBoardColor(COLORREF bk, COLORREF fore);
    virtual void Reserved2(int, int) {}
    virtual void Reserved1(int) {}
    // The play table calls it when the user starts a hand, just before ClearPlayerLines.
    virtual void OnStartHand() {}
    virtual void ShowHandNo(SHORT hand);
    virtual void ShowHandAndTrick(SHORT hand, SHORT trick);
    virtual void OpenBoardSetup();
    virtual void SetPlayerLineText(SHORT line, const char* text);
    virtual void Reserved3(int, int, int) {}
    virtual void ClearPlayerLines();
    virtual void ShowTrump(SHORT trump, SHORT trumpcolor);
    virtual void RemoveCards(SHORT line, SHORT pivot, SHORT count, const card* cards);
    virtual void ShowGameStatus(int playing);
    virtual void SetLineText(SHORT line, const char* text);
    virtual void AddCardLineWithTop(const char* text, SHORT count, const card* cards, SHORT xinter,
                                    SHORT yinter, SHORT poke_separate_type, SHORT issort, SHORT is_separate);

    SHORT LinesMade() const { return m_nLinesMade; }
    // The board's window and control (null before Create); the table window places and skins them.
    CWnd* ControlWindow() { return &m_wndShowBoard; }
    IShowBoard* Control() const { return m_pShowBoard.Get(); }
    SHORT LinesUsed() const { return m_nLinesUsed; }

protected:
    // SetString with the text's length in bytes.
    void SetText(SHORT parentid, SHORT id, const char* text);

    SHORT m_nLinesMade = 0; // rows on the board; never shrinks
    SHORT m_nLinesUsed = 0;
    plat::ComPtr<IShowBoard> m_pShowBoard;
    CWnd m_wndShowBoard;

private:
    void AddLine(const char* text, SHORT count, const card* cards, SHORT xinter, SHORT yinter,
                 SHORT poke_separate_type, SHORT issort, SHORT is_separate, bool with_top);
};
