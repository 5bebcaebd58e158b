// The common messages the play table handles itself, its timers (keep-alive, watchdogs, exit-vote guard),
// the received-sequence check and the counted reconnection.
#include "framework/felt_desk_imp.h"
#include "room/desk_notices.h"

#include <records/body_reader.h>
#include <vynsock/net_iface.h>

#include <algorithm>

using namespace DeskTimers;

namespace {

constexpr SHORT kMaxReconnections = 3;
constexpr const char* kCannotConnect = "不能连接服务器，游戏结束";

} // namespace

int CVynPokeFeltDeskImp::OnNetMessage(LONG type, LONG length, CWnd*, const char* body, LONG count) {
    // Only the bytes both the header promises and the network delivered are read.
    const LONG rest = std::max<LONG>(0, std::min(length, count));
    const auto bytes = vyn::BodyOfRest({reinterpret_cast<const BYTE*>(body), size_t(body ? rest : 0)});
    switch (type) {
    case MSG_START_FAILED:
    case MSG_WATCH_START_FAILED:
        KillDeskTimer(kStateWatchdog);
        KillDeskTimer(kEntryWatchdog);
        KillDeskTimer(kDataWatchdog);
        SetDeskTimer(kDataWatchdog, kWatchdogPeriod);
        if (m_bSkipGameMessages) return 0;
        break;
    case MSG_PERSON_LIST:
    case MSG_WATCH_PERSON_LIST:
    case MSG_WATCH_REFEREE_LIST:
        KillDeskTimer(kStateWatchdog);
        KillDeskTimer(kEntryWatchdog);
        break;
    case MSG_EXIT_VOTE:
    case MSG_WATCH_EXIT_VOTE:
        ReceiveHeader();
        vyn::DispatchCommonMessage(WORD(type), bytes, *this);
        return 1;
    case 2551: // unchecked, and nobody here takes it
        return 0;
    default:
        if (!vyn::FindCommonMessage(WORD(type))) return 0;
    }
    const vyn::Dispatched done = vyn::DispatchCommonMessage(WORD(type), bytes, *this);
    if ((type == MSG_LOGIN_REPLY || type == MSG_WATCH_LOGIN_REPLY) && done == vyn::Dispatched::kHandled) {
        // Back at the table: only a login reply ends a run of failures. A connection made and lost again
        // before it (reset in the middle of a frame) is one failure more, not a fresh start.
        m_nRetryCount = 0;
        MessageBuffer keepAlive =
            PackKeepAlive(type == MSG_LOGIN_REPLY ? MSG_KEEP_ALIVE : MSG_WATCH_KEEP_ALIVE);
        plat::DispatchMethod<SHORT>(m_pNetwork.Get(), NetControlDisp::Send,
                                    reinterpret_cast<LONG_PTR>(keepAlive.GetFrame()),
                                    SHORT(keepAlive.GetFrameLength()), SHORT(0));
        KillDeskTimer(kDataWatchdog);
        SetDeskTimer(kDataWatchdog, kWatchdogPeriod);
        RestartKeepAlive();
    }
    // A handler that ended the game here stops the reading: nothing more is dispatched to this table.
    if (!m_bClosing) ReceiveHeader();
    return 1;
}

int CVynPokeFeltDeskImp::OnNetTimer(CWnd*, int id) {
    // A watchdog that re-arms itself after each reconnection; the fourth failure gives up.
    auto watchdog = [this](UINT_PTR timer, UINT period, bool timedNotice) {
        if (!CountFailure()) {
            GiveUp(timedNotice);
            return;
        }
        ConnectGameServer();
        SetDeskTimer(timer, period);
    };
    switch (id) {
    case kKeepAlive:
    case kWatchKeepAlive: {
        MessageBuffer keepAlive = PackKeepAlive(id == kKeepAlive ? MSG_KEEP_ALIVE : MSG_WATCH_KEEP_ALIVE);
        SendMessageFrame(keepAlive);
        return 1;
    }
    case kStateWatchdog: watchdog(kStateWatchdog, kWatchdogPeriod, true); return 1;
    case kEntryWatchdog: watchdog(kEntryWatchdog, kEntryWatchdogPeriod, false); return 1;
    case kDataWatchdog:
        KillDeskTimer(kKeepAlive);
        KillDeskTimer(kWatchKeepAlive);
        if (!CountFailure()) {
            GiveUp(false);
            return 1;
        }
        // Left running: the next data restart it, and without data it tries again.
        ConnectGameServer();
        return 1;
    case kExitVoteGuard:
        KillDeskTimer(kExitVoteGuard);
        m_bExitVoteAllowed = 1;
        return 1;
    default: return 0;
    }
}

void CVynPokeFeltDeskImp::CheckSequence(const MessageHeader& header) {
    const DWORD sequence = header.m_nSequence;
    if (sequence == 0) return;
    if (sequence > m_nLastRecvSeq) {
        m_nLastRecvSeq = sequence;
        return;
    }
    ReconnectAfterFault("网络故障,重连服务器");
}

void CVynPokeFeltDeskImp::ReconnectAfterFault(const char* notice) {
    plat::DispatchMethod(m_pNetwork.Get(), NetControlDisp::Close);
    KillDeskTimer(kKeepAlive);
    KillDeskTimer(kWatchKeepAlive);
    if (!CountFailure()) {
        GiveUp(false);
        return;
    }
    // A watchdog firing while the question is open would reconnect and count on its own, and the connect
    // after the question would follow it. The data watchdog comes back for the connect, so a connect that
    // fails too is still retried.
    KillDeskTimer(kStateWatchdog);
    KillDeskTimer(kEntryWatchdog);
    KillDeskTimer(kDataWatchdog);
    ShowMessageDialog(notice);
    if (Ending()) return; // closed while the notice was up: no new connection for a window going away
    SetDeskTimer(kDataWatchdog, kWatchdogPeriod);
    ConnectGameServer();
}

bool CVynPokeFeltDeskImp::CountFailure() {
    ++m_nRetryCount;
    m_bRetried = 1;
    if (m_nRetryCount <= kMaxReconnections) return true;
    m_nRetryCount = 0;
    return false;
}

void CVynPokeFeltDeskImp::GiveUp(bool timedNotice) {
    m_bClosing = 1;
    // Nothing may reconnect behind the final notice.
    for (UINT_PTR id : {kKeepAlive, kWatchKeepAlive, kStateWatchdog, kEntryWatchdog, kDataWatchdog})
        KillDeskTimer(id);
    if (timedNotice)
        ShowTimedNotice(kCannotConnect, 4000);
    else
        ShowMessageDialog(kCannotConnect);
    CloseMainWindow();
}

void CVynPokeFeltDeskImp::RestartKeepAlive() {
    KillDeskTimer(kKeepAlive);
    SetDeskTimer(kKeepAlive, kKeepAlivePeriod);
}

void CVynPokeFeltDeskImp::OnLoginReply(const LoginReply& reply) {
    vyn::SetLoginValue(reply.m_nLoginValue);
    vyn::SetSequenceCounter(reply.m_nFirstSequence);
    m_nLastRecvSeq = reply.m_nRecvSequence;
}

void CVynPokeFeltDeskImp::ExitCannotConnect() {
    m_bClosing = 1;
    ShowTimedNotice(kCannotConnect, 4000);
    CloseMainWindow();
}

void CVynPokeFeltDeskImp::OnOtherDeskWait(short which) {
    const short desk = MyDesk();
    const short first = GetPairFirstDesk(desk), second = GetPairSecondDesk(desk);
    bool notice;
    if (which == 0) {
        if (m_pTrickBoard) m_pTrickBoard->ShowGameStatus(first == desk ? 0 : 1);
        notice = second == desk;
    } else {
        if (m_pTrickBoard) m_pTrickBoard->ShowGameStatus(first == desk ? 1 : 0);
        notice = which == 1 && first == desk;
    }
    if (!notice) return;
    CloseStatusDialog();
    m_pStatusDialog = std::make_unique<CTimerDialog>(m_pParentWnd);
    m_pStatusDialog->SetTimeout(90000);
    m_pStatusDialog->SetText("别桌还没打完，请稍候...");
    m_pStatusDialog->HideButtons();
    m_pStatusDialog->ShowModeless(m_pParentWnd);
}
