// The landlord views: bidding buttons and the bidding clock, the landlord and the multiple, the bottom
// cards (face up for the landlord, face down during the bidding: CLandlordPokeTable_4's area 430), the
// score-list columns of the game types, the 设置 and 退出 icon buttons and the landlord seats. The control
// builds CLandlordPokeTable_4 for three and four seats alike; CLandlordPokeTable_3 holds what both share.
#pragma once

#include "landlord_location.h"
#include "poke_table.h"

#include <array>

// Which of 1分, 2分 and 3分 may be pressed, given the highest bid so far and the bet unit.
using BidEnabling = std::array<bool, 3>;
BidEnabling BidButtonsEnabled(long highest, long unit);

class CLandlordPokeTable_3 : public CPokeTable {
public:
    CLandlordPokeTable_3(HWND hand_wnd, HWND ctl_wnd);
    ~CLandlordPokeTable_3() override;

    void CreateLocations(short num, short poketype) override;
    void ShowPlayButtons() override;
    void HidePlayButtons() override;
    void CalcLayout() override;
    void PlaceButtons() override;
    // Shown only under control-button style 1: under another the layout keeps them hidden (the table
    // window has the toolbar), so showing them between layouts would flash them on the table.
    void ShowControlButtons(BOOL show) override;
    void StartClock(short loc) override;
    void NewHand() override;
    void AttachButtons() override;
    void InitPoke(short xinter, short yinter, short high, short size, COLORREF colour) override;
    void SetTrump(short trump, short sortwithcolor) override;
    void ShowLeftCards(short loc, short count, const card* cards) override;
    int OnClockTick(UINT id) override;
    void ShowPlayedCards(short loc, short num, const card* cards, short issend) override;
    void ResetTable() override;
    void LoadIcons(HINSTANCE module) override;
    void CreateScoreList(short type, short subtype, HWND parent) override;
    void PlaceScoreList() override;
    virtual void RecoverPlayedCards(short loc, short num, const card* cards);

    void StartDeclare(short loc);
    // loc from 0 to the seat count; the seat count itself marks no seat.
    void SetLord(short loc, short score);
    void ShowBidButtons();
    void HideBidButtons();
    void ShowBottomArea(BOOL show);
    void PlaceBottomArea();
    void SetSmallCardBitmap(HBITMAP face, HBITMAP back);
    void SetMoneyValue(long unit);
    void ShowHandInReview(short loc, short count, const card* cards);

    CLandlordTableLocation* LandlordLocation(int loc) const {
        return static_cast<CLandlordTableLocation*>(Location(loc));
    }

    // What the control's methods do, one operation each.
    void StartGame(short loc);
    void SetDealNum(short loc, short num);
    void SetDeclareScore(short loc, short score);
    void AddMultiple() { m_nMultiple = short(m_nMultiple * 2); }
    short Multiple() const { return m_nMultiple; }
    void SetDeclareScore_MultipleInRecover(short lord, short score, short multiple);
    void ExposeCards(short loc, short count, const card* cards);
    void SetDeclareScoreInRecover(short loc, short score);
    void SetControlButtonStyle(short style);

    // What the control's window asks of the view.
    enum class Tick { kNothing, kStartTimedOut, kMyClockRanOut };
    // A timer of the control's window went off: what the control raises for it.
    Tick OnTimer(UINT_PTR id);
    // 开始 (or its time-out): the table is cleared; true when the deal may be requested.
    bool PrepareDeal();
    // After the deal was requested.
    void DealRequested();
    // A bid button: its score, or false while watching.
    bool BidFor(int id, short* score) const;
    // The button whose label area holds p (设置 or 退出 with the control-button style 1), or 0.
    int LabelAt(POINT p) const;

    CGameButton m_btnBid1;
    CGameButton m_btnBid2;
    CGameButton m_btnBid3;
    CGameButton m_btnBidPass;
    CGameButton m_btnExit;
    CGameButton m_btnSetup;
    POINT m_ptBidOrigin{};
    RECT m_rcBottom{};
    HBITMAP m_hSmallFace = nullptr;
    HBITMAP m_hSmallBack = nullptr;
    HICON m_hSetupIcon = nullptr;
    HICON m_hExitIcon = nullptr;
    RECT m_rcSetup{};
    RECT m_rcExit{};
    std::unique_ptr<CardPicture> m_pBottomCards;
    HWND m_hBottomWnd = nullptr;
    short m_nMultiple = 1;
    short m_nHighestBid = 0;
    short m_nLordLocation = -1;
    BOOL m_bBidding = FALSE;
    BOOL m_bExposed = FALSE;
    long m_nBetUnit = 1;
    short m_nControlButtonStyle = 0;

protected:
    // The labels "设置" and "退出" in the 30-pixel bands right of the icon buttons.
    void DrawIconLabels();
    void EmptyPlayedAreas();
};

class CLandlordPokeTable_4 : public CLandlordPokeTable_3 {
public:
    CLandlordPokeTable_4(HWND hand_wnd, HWND ctl_wnd);
    ~CLandlordPokeTable_4() override;

    // The rest of the landlord operations are CLandlordPokeTable_3's, which serve both seat counts.
    void CalcLayout() override;
    void PlaceButtons() override;
    void InitPoke(short xinter, short yinter, short high, short size, COLORREF colour) override;

    void ShowCoveredBottom(BOOL show);
    void PlaceCoveredBottom();

    // What the control's methods do: the bidding turn with the face-down placeholders, the bottom cards
    // handed over, and shown at the end of the hand.
    void ShowDeclareTurn(short loc);
    void SetLastCards(short loc, short num, const card* cards);
    void SetLastCardsInLast(short num, const card* cards);

    std::unique_ptr<CardPicture> m_pCoveredCards;
    HWND m_hCoveredWnd = nullptr;
    RECT m_rcCovered{};
};

// What the control's InitTable gives the view it builds.
struct TableSetup {
    short seats = 4;
    short playing = 1;
    short type = 1;
    short subtype = 1;
    COLORREF background = RGB(0, 0, 0);
    HINSTANCE module = nullptr;
};
// Builds the view as InitTable does: icons, buttons, score list, tooltips, then the seats.
std::unique_ptr<CLandlordPokeTable_4> BuildTableView(HWND hand_wnd, HWND ctl_wnd, const TableSetup& setup);
void InitTableView(CLandlordPokeTable_4* view, HWND ctl_wnd, const TableSetup& setup);
