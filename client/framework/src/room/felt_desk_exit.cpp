// Leaving the table, asking the others to let me leave and answering their requests, and the notices of
// players who left or lost their connection.
#include "framework/felt_desk_imp.h"
#include "room/desk_notices.h"

#include <vynsock/net_iface.h>

using namespace DeskTimers;

namespace {

// A COLORREF keeps red in its lowest byte and green in the next, so 0x8000 is a half-strength
// green and the 255 below is full red.
constexpr COLORREF kLeftColor = 0x8000;
constexpr COLORREF kOfflineColor = 255;
constexpr short kMaxExitRequests = 2;

} // namespace

// Nothing goes out while my own record is unknown. The seat is sent in the server's numbering, and
// the frame depends on the role: a player's carries the flag reduced to 0 or 1, a watcher's
// carries the watch number and leaves the flag out.
void CVynPokeFeltDeskImp::SendExit(short flag) {
    PersonRecord* me = GetMe();
    if (!me) return;
    const short seat = GetServerSeatNo(me->deskno, me->seatno);
    MessageBuffer frame = g_bIsPlayer ? PackIdMessage(MSG_PLAYER_EXIT, {me->id, seat, int16_t(flag ? 1 : 0)})
                                      : PackWatcherLeave({me->id, seat, me->watchno, 0, {}});
    SendMessageFrame(frame);
}

void CVynPokeFeltDeskImp::SendLeaveBeforeStart() {
    PersonRecord* me = GetMe();
    if (!g_bIsPlayer || !me) return;
    MessageBuffer frame = PackLeaveBeforeStart({me->id, GetServerSeatNo(me->deskno, me->seatno), {}});
    SendMessageFrame(frame);
}

void CVynPokeFeltDeskImp::RequestExitVote() {
    if (!g_bIsPlayer) {
        SendExit(0); // a watcher leaves without asking
        return;
    }
    // The third request of a game still counts, but is not sent.
    if (++m_nExitRequests > kMaxExitRequests) return;
    PersonRecord* me = GetMe();
    if (!me) return;
    MessageBuffer frame =
        PackIdMessage(MSG_EXIT_REQUEST, {me->id, GetServerSeatNo(me->deskno, me->seatno), 1});
    SendMessageFrame(frame);
    // Reached only once a request has gone out, so the early returns above neither start the guard
    // timer nor clear the flag that CanRequestExitVote tests.
    SetDeskTimer(kExitVoteGuard, kWatchdogPeriod);
    m_bExitVoteAllowed = 0;
}

// With two requests counted the second test is 2 < 2 and fails, until OnStartResult sets the count
// back to 0.
BOOL CVynPokeFeltDeskImp::CanRequestExitVote() {
    return m_bExitVoteAllowed && m_nExitRequests < kMaxExitRequests;
}

void CVynPokeFeltDeskImp::OnExitVoteRequest(DWORD id) {
    // My own request comes back to me; a watcher is asked all the same.
    PersonRecord* me = GetMe();
    if (g_bIsPlayer && me && me->id == id) return;
    ShowExitVote(LONG(id), 0);
}

// At most one vote dialog is open: a newer request closes the older one before taking its place.
void CVynPokeFeltDeskImp::ShowExitVote(LONG id, short refused) {
    if (m_pVoteDialog) {
        m_pVoteDialog->CloseDialog();
        m_pVoteDialog.reset();
    }
    m_pVoteDialog.reset(vyn::ShowExitVoteDialog(this, id, refused, m_pParentWnd));
}

void CVynPokeFeltDeskImp::KillPlayTableTimers() {
    for (UINT_PTR id :
         {kKeepAlive, kStateWatchdog, kEntryWatchdog, kDataWatchdog, kExitVoteGuard, kWatchKeepAlive})
        KillDeskTimer(id);
}

// The order of the tests matters. An unknown id or a playing person ends the game here, my own id
// just closes the window, and anyone else gets a line of text. Because playing is tested before my
// own id, my exit while playing shows the notice too.
void CVynPokeFeltDeskImp::OnPlayerExit(DWORD id, short type) {
    PersonRecord* p = FindPersonById(LONG(id));
    if (!p) {
        plat::DispatchMethod(m_pNetwork.Get(), NetControlDisp::Close);
        // The game is over here: no watchdog may reconnect behind the notice.
        KillPlayTableTimers();
        CString text;
        text.Format("用户强退，游戏结束,玩家id=%d", int(id));
        ShowMessageDialog(text);
        CloseMainWindow();
        return;
    }
    if (p->status == vyn::kPlayingStatus) {
        m_bClosing = 1;
        CString text;
        switch (type) {
        case 0: text.Format("%s(%s)正常退出游戏", p->username, p->nickname); break;
        case 1: text.Format("%s(%s)强行退出游戏", p->username, p->nickname); break;
        case 2: text.Format("%s(%s)断线，游戏结束", p->username, p->nickname); break;
        case 3: text.Format("经大家许可，%s(%s)退出游戏", p->username, p->nickname); break;
        case 4: text.Format("%s(%s)金币值太低,游戏结束", p->username, p->nickname); break;
        case 5: text.Format("%s(%s)关数低于该桌子的关数", p->username, p->nickname); break;
        case 6: text = "澜星管理员结束游戏"; break;
        default: break;
        }
        // The connection and the timers go first because the dialog is modal: it keeps dispatching
        // messages, WM_TIMER included, until the user dismisses it.
        plat::DispatchMethod(m_pNetwork.Get(), NetControlDisp::Close);
        KillPlayTableTimers();
        ShowMessageDialog(text);
        CloseMainWindow();
        return;
    }
    PersonRecord* me = GetMe();
    if (me && me->id == id) {
        CloseMainWindow();
        return;
    }
    CString text;
    text.Format("%s(%s)离开了", p->nickname, p->username);
    TextFormat format = DefaultTextFormat();
    format.m_crColor = kLeftColor;
    ShowSystemText(&format, text);
}

// While m_bDealing is set the report is dropped, not kept for later.
void CVynPokeFeltDeskImp::OnPlayerOffline(DWORD id) {
    if (m_bDealing) return;
    PersonRecord* p = FindPersonById(LONG(id));
    if (!p) return;
    PlayWave("IDW_OFFLINE");
    CString text;
    text.Format("%s(%s)已经断线，请等待重连", p->nickname, p->username);
    TextFormat format = DefaultTextFormat();
    format.m_crColor = kOfflineColor;
    ShowSystemText(&format, text);
}
