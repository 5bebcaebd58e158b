// The course of a game on the play table: the start, a new hand, dealing, the user's plays judged by the
// rules engine before they go out, the time-out of my clock, and the trick history on the trick board.
#include "framework/felt_desk_imp.h"
#include "room/desk_notices.h"

#include <platform/com.h>

#include <cstring>

namespace {

// The trick board's caption for a seat: the nickname, at most 31 bytes.
CString NicknameOf(const PersonRecord* p) {
    if (!p) return " ";
    return CString(p->nickname, int(strnlen(p->nickname, 31)));
}

} // namespace

void CVynPokeFeltDeskImp::OnStartResult(short hand, short ok) {
    m_bMyCardsDealt = 0;
    m_bGameStarted = 1;
    if (!ok) {
        // The table stays open; the exit rules let the user go without a question.
        m_bClosing = 1;
        ShowTimedNotice("由于网络故障,游戏结束", 2000);
        return;
    }
    CloseStatusDialog();
    if (!g_bIsPlayer) m_pTable.Call(&ICommTable::ResetTable);
    m_pTable.Call(&ICommTable::SetTrump, SHORT(2), SHORT(0));
    m_pTable.Call(&ICommTable::ShowControlButtons, SHORT(1));
    if (m_pTrickBoard) m_pTrickBoard->ShowHandAndTrick(hand, 1);
    m_pArithmetic.Call(&ICommArithmetic::SetHandNo, hand);
    m_nExitRequests = 0;
    if (g_bIsPlayer) m_pTable.Call(&ICommTable::StartDeal);
}

void CVynPokeFeltDeskImp::OnNewHand(short seat) {
    m_vTricks.clear();
    m_vPlays.clear();
    m_nTrickNo = 0;
    CloseStatusDialog();
    // Watchers too: the engine numbers the hand and raises StartNewHand, which starts the first trick.
    m_pArithmetic.Call(&ICommArithmetic::StartOneHand, SHORT(-1), GetLocFromSeatNo(seat));
    m_pTable.Call(&ICommTable::StartOneHand);
    m_pTable.Call(&ICommTable::ShowControlButtons, SHORT(1));
    m_pTable.Call(&ICommTable::HideStartSign);
    SHORT h = 0;
    m_pArithmetic.Call(&ICommArithmetic::GetHandNo, &h);
    if (m_pTrickBoard) {
        m_pTrickBoard->ShowHandAndTrick(h, 1);
        m_pTrickBoard->ClearCardLines();
    }
}

void CVynPokeFeltDeskImp::ShowStartSign(short seat) {
    m_pTable.Call(&ICommTable::StartGame, GetLocFromSeatNo(seat));
}

void CVynPokeFeltDeskImp::DealMyCards(short count, const char* bytes) {
    if (count <= 0) return;
    if (g_bIsPlayer) m_bMyCardsDealt = 1;
    std::vector<card> cards;
    FromCharsToCards(count, bytes, cards);
    cards.resize(size_t(count));
    m_pTable.Call(&ICommTable::AddCardsToMyHandWithSort_InDeal, count, cards.data());
    if (g_bIsPlayer) m_pArithmetic.Call(&ICommArithmetic::AddCardsToMyHand, count, cards.data());
}

void CVynPokeFeltDeskImp::SetDealing(short done) {
    if (done) {
        m_bDealing = 0;
        return;
    }
    m_pTable.Call(&ICommTable::StartDeal);
    m_bDealing = 1;
}

void CVynPokeFeltDeskImp::OnRequestSend(short count, card* cards) {
    if (!g_bIsPlayer) return;
    SHORT yes = 0, shuaipai = 0;
    m_pArithmetic.Call(&ICommArithmetic::IsChuPai, count, cards, &yes, &shuaipai);
    if (!yes) {
        ShowTimedNotice("不符合出牌规则", 2000); // the selection stays in the hand
        return;
    }
    // No seat's clock runs while the play is on its way.
    m_pTable.Call(&ICommTable::StartChoice, SHORT(-1));
    SendPlay(count, cards);
}

void CVynPokeFeltDeskImp::OnTimeOut(short loc) {
    if (g_bIsPlayer && loc == 0) AutoSend();
}

void CVynPokeFeltDeskImp::AutoSend() {
    if (!g_bIsPlayer) return;
    SHORT count = 0;
    LONG_PTR cards = 0;
    m_pArithmetic.Call(&ICommArithmetic::AutoSendCards, &count, &cards);
    CoTaskMemFree(reinterpret_cast<void*>(cards));
}

void CVynPokeFeltDeskImp::OpenTableSetup() {
    m_pTable.Call(&ICommTable::Setup);
}

void CVynPokeFeltDeskImp::SelectCardStyle(LONG style) {
    m_pTable.Call(&ICommTable::SetMyCardBitmap, LONG_PTR(style), LONG_PTR(0));
}

void CVynPokeFeltDeskImp::ShowLeftCards(short seat, short count, const char* bytes) {
    if (count <= 0) return;
    std::vector<card> cards;
    FromCharsToCards(count, bytes, cards);
    cards.resize(size_t(count));
    m_pTable.Call(&ICommTable::SetLeftCards, GetLocFromSeatNo(seat), count, cards.data());
}

void CVynPokeFeltDeskImp::StartTrick(short loc) {
    m_pTable.Call(&ICommTable::StartOneTrick, loc);
    // A watcher's engine counts no trick here: his first trick after the bidding is 1, a player's 2.
    if (g_bIsPlayer) m_pArithmetic.Call(&ICommArithmetic::StartOneTrick, loc);
    if (m_pTrickBoard) m_pTrickBoard->ClearCardLines();
}

void CVynPokeFeltDeskImp::ShowTrick() {
    if (m_nTrickNo <= 0 || size_t(m_nTrickNo) > m_vTricks.size() || !m_pTrickBoard) return;
    m_pTrickBoard->ClearCardLines();
    SHORT hand = 0;
    m_pArithmetic.Call(&ICommArithmetic::GetHandNo, &hand);
    m_pTrickBoard->ShowHandAndTrick(hand, m_nTrickNo);
    PersonRecord* me = GetMe();
    const short desk = me ? me->deskno : -1;
    for (const TrickPlay& play : m_vTricks[size_t(m_nTrickNo - 1)]) {
        if (play.m_vCards.empty()) continue;
        const CString name = NicknameOf(FindPersonAtDesk(desk, play.m_nSeat, vyn::kPlayingStatus));
        m_pTrickBoard->AddCardLine(name, SHORT(play.m_vCards.size()), play.m_vCards.data(), 10, 25, 2, 0, 0);
    }
}
