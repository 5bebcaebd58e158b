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
    if (m_pTrickBoard) m_pTrickBoard->ClearPlayerLines();
    MessageBuffer frame = PackReady(GetMySeatNo());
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
        PackPlay(GetMySeatNo(), count, landlord::CardBytes(reinterpret_cast<const BYTE*>(bytes), used));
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
