// What the local player's actions send: ready, bids, plays, passes, the shown hand and the automatic move;
// the two buttons the rules engine drives; and the base's flow steps the landlord table needs.
#include "desk/landlord_felt_desk_imp.h"

#include <framework/globals.h>
#include <platform/com.h>
#include <platform/comdisp.h>
#include <vynsock/net_iface.h>

namespace {

bool IsPlayer() {
    return g_bIsPlayer != 0;
}

void ShowNotice(const char* text, int ms) {
    CTimerDialog notice(nullptr);
    notice.SetTimeout(ms);
    notice.SetText(text);
    notice.HideButtons();
    notice.DoModal();
}

} // namespace

void CLandLordFeltDeskImp::SendGameFrame(MessageBuffer& frame) {
    if (IsPlayer()) SendMessageFrame(frame);
}

void CLandLordFeltDeskImp::OnRequestDeal() {
    if (!IsPlayer()) return;
    MessageBuffer frame = PackReady(GetMySeatNo());
    if (m_pTrickBoard) m_pTrickBoard->ClearPlayerLines();
    SendGameFrame(frame);
}

void CLandLordFeltDeskImp::SendBid(short score) {
    if (!IsPlayer()) return;
    SHORT next = -1;
    m_pIArithmetic.Call(&IArithmetic::GetNextPlayer, &next);
    // The rules engine names the location after mine on four seats; on three that is no location, and
    // the server picks the next bidder itself: -1 is sent without troubling the user.
    const short nextSeat = next >= 0 && next < g_nSeatCount ? GetSeatNoFromLoc(next) : short(-1);
    MessageBuffer frame = PackDeclare(GetMySeatNo(), nextSeat, int32_t(score));
    SendGameFrame(frame);
}

void CLandLordFeltDeskImp::SendExpose() {
    if (!IsPlayer()) return;
    MessageBuffer frame = PackExpose(GetMySeatNo());
    SendGameFrame(frame);
}

void CLandLordFeltDeskImp_4::SendPlay(short count, card* cards) {
    if (!IsPlayer() || count <= 0 || !cards) return;
    if (!landlord::IsPlayWithinLimit(size_t(count))) {
        // A play travels in 35 bytes at most: a bigger selection cannot be sent, as a refused one.
        ShowNotice("不符合出牌规则", 2000);
        return;
    }
    m_pITable.Call(&ITable::AfterSendCard);
    char bytes[landlord::kCardField] = {};
    short n = 0;
    FromCardsToChars(n, bytes, sizeof bytes, std::vector<card>(cards, cards + count));
    size_t used = 0;
    while (used < landlord::kMaxPlayCards && bytes[used] != 0) ++used;
    std::optional<MessageBuffer> frame =
        PackPlay(GetMySeatNo(), landlord::CardBytes(reinterpret_cast<const BYTE*>(bytes), used));
    if (frame) SendGameFrame(*frame);
    LightSendButton(0);
    LightPassButton(0);
}

void CLandLordFeltDeskImp_4::SendPass() {
    if (!IsPlayer()) return;
    m_pITable.Call(&ITable::AfterSendCard);
    SHORT next = 0;
    m_pIArithmetic.Call(&IArithmetic::GetNextPlayer, &next);
    if (next == -1) MessageBox(nullptr, "GetNextPlayer_InGuo,next==-1", nullptr, MB_OK);
    MessageBuffer frame = PackPass(GetMySeatNo());
    SendGameFrame(frame);
    LightSendButton(0);
    LightPassButton(0);
}

void CLandLordFeltDeskImp::AutoSend() {
    if (m_bDealing || !IsPlayer()) return;
    SHORT count = 0;
    LONG_PTR cards = 0;
    m_pIArithmetic.Call(&IArithmetic::AutoSendCards, &count, &cards);
    // With nothing to play the rules engine raises AutoGuoPai itself, which passes.
    if (count > 0 && cards) SendPlay(count, reinterpret_cast<card*>(cards));
    if (cards) CoTaskMemFree(reinterpret_cast<void*>(cards));
}

void CLandLordFeltDeskImp::LightSendButton(short on) {
    if (m_bDealing) m_pITable.Call(&ITable::LightSend, SHORT(0));
    m_pITable.Call(&ITable::LightSend, SHORT(on));
}

void CLandLordFeltDeskImp::LightPassButton(short on) {
    if (m_bDealing) m_pITable.Call(&ITable::LightGuoPai, SHORT(0));
    m_pITable.Call(&ITable::LightGuoPai, SHORT(on));
}

// ---- The base's flow steps ------------------------------------------------------------------------------

void CLandLordFeltDeskImp::OnStartResult(short hand, short ok) {
    m_bMyCardsDealt = 0;
    m_bGameStarted = 1;
    if (!ok) {
        m_bClosing = 1;
        ShowNotice("由于网络故障,游戏结束", 2000);
        return;
    }
    CloseStatusDialog();
    if (!IsPlayer()) m_pITable.Call(&ITable::ResetTable);
    m_pITable.Call(&ITable::SetTrump, SHORT(2), SHORT(0));
    m_pITable.Call(&ITable::ShowControlButtons, SHORT(1));
    if (m_pTrickBoard) m_pTrickBoard->ShowHandAndTrick(hand, 1);
    m_pIArithmetic.Call(&IArithmetic::SetHandNo, hand);
    m_nExitRequests = 0;
    if (IsPlayer()) m_pITable.Call(&ITable::StartDeal);
}

void CLandLordFeltDeskImp::OnNewHand(short seat) {
    m_vTricks.clear();
    m_vPlays.clear();
    m_nTrickNo = 0;
    CloseStatusDialog();
    m_pIArithmetic.Call(&IArithmetic::StartOneHand, SHORT(-1), GetLocFromSeatNo(seat));
    m_pITable.Call(&ITable::StartOneHand);
    m_pITable.Call(&ITable::ShowControlButtons, SHORT(1));
    m_pITable.Call(&ITable::HideStartSign);
    SHORT hand = 0;
    m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    if (m_pTrickBoard) {
        m_pTrickBoard->ShowHandAndTrick(hand, 1);
        m_pTrickBoard->ClearCardLines();
    }
}

void CLandLordFeltDeskImp::ShowStartSign(short seat) {
    m_pITable.Call(&ITable::StartGame, GetLocFromSeatNo(seat));
}

void CLandLordFeltDeskImp::DealMyCards(short count, const char* bytes) {
    if (count <= 0) return;
    if (IsPlayer()) m_bMyCardsDealt = 1;
    std::vector<card> cards;
    FromCharsToCards(count, bytes, cards);
    m_pITable.Call(&ITable::AddCardsToMyHandWithSort_InDeal, SHORT(cards.size()), cards.data());
    if (IsPlayer()) m_pIArithmetic.Call(&IArithmetic::AddCardsToMyHand, SHORT(cards.size()), cards.data());
}

void CLandLordFeltDeskImp::OnRequestSend(short count, card* cards) {
    if (!IsPlayer()) return;
    SHORT yes = 0, shuai = 0;
    m_pIArithmetic.Call(&IArithmetic::IsChuPai, count, cards, &yes, &shuai);
    if (!yes) {
        ShowNotice("不符合出牌规则", 2000);
        return;
    }
    m_pITable.Call(&ITable::StartChoice, SHORT(-1));
    SendPlay(count, cards);
}

void CLandLordFeltDeskImp::OnTimeOut(short loc) {
    if (IsPlayer() && loc == 0) AutoSend();
}

void CLandLordFeltDeskImp::StartTrick(short loc) {
    m_pITable.Call(&ITable::StartOneTrick, loc);
    if (IsPlayer()) m_pIArithmetic.Call(&IArithmetic::StartOneTrick, loc);
    if (m_pTrickBoard) m_pTrickBoard->ClearCardLines();
}
