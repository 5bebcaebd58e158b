/*
 * Runs two timed question dialogs: one asks the local player to agree to another player leaving,
 * or reports a refusal, and the other passes an accepted join on to its owner window.
 * ShowExitVoteDialog looks up the asker, picks the question or report form and shows the dialog
 * without blocking. Both closing paths of the exit dialog go through SendVote before the base
 * class closes it. In both dialogs the time-out timer ends in OnCancel, so silence counts as a no.
 */
#include "framework/exit_vote_dialog.h"

#include "framework/table_messages.h"
#include "records/person.h"

#include <platform/comutil.h>
#include <vynsock/net_iface.h>

// ---- CExitTimerDialog ----

CExitTimerDialog::CExitTimerDialog(vyn::ExitVoteDesk* pDesk, int bReportOnly, int nAskerId, CWnd* pParent)
    : CTimerDialog(pParent), m_pDesk(pDesk), m_bReportOnly(bReportOnly), m_nAskerId(nAskerId) {}

void CExitTimerDialog::SendVote(int16_t vote) {
    // The report form merely tells of a refusal, so closing it, by hand or by its timer, must not
    // send another vote.
    if (m_bReportOnly || !m_pDesk) return;
    // The asker may have left meanwhile; without a local player there is nobody to vote for.
    PersonRecord* asker = m_pDesk->FindPersonById(m_nAskerId);
    PersonRecord* me = asker ? m_pDesk->GetMe() : nullptr;
    if (!asker || !me) return;
    ExitVoteBody body;
    body.m_nId = me->id;
    body.m_nSeat = me->seatno;
    body.m_nAskerId = asker->id;
    body.m_nAskerSeat = asker->seatno;
    // OnOK passes 0 for agreement and OnCancel passes 1 for refusal.
    body.m_nVote = vote;
    m_pDesk->RestartKeepAlive();
    MessageBuffer frame = PackExitVote(body);
    plat::DispatchMethod<SHORT>(m_pDesk->GetNetControl(), NetControlDisp::Send, LONG_PTR(frame.GetFrame()),
                                SHORT(frame.GetFrameLength()), SHORT(0));
}

void CExitTimerDialog::OnOK() {
    SendVote(0);
    CTimerDialog::OnOK();
}

void CExitTimerDialog::OnCancel() {
    SendVote(1);
    CTimerDialog::OnCancel();
}

void CExitTimerDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimeoutTimer) return CTimerDialog::OnTimer(nIDEvent);
    // A question left unanswered refuses.
    KillTimers();
    m_bOK = 0;
    OnCancel();
}

CExitTimerDialog* vyn::ShowExitVoteDialog(ExitVoteDesk* desk, LONG id, short refused, CWnd* parent) {
    PersonRecord* p = desk ? desk->FindPersonById(id) : nullptr;
    // With no desk or an unknown id no dialog is created, so the caller must be ready for null.
    if (!p) return nullptr;
    auto* dialog = new CExitTimerDialog(desk, refused ? 1 : 0, id, parent);
    CString text;
    if (refused) {
        // The report stays for half as long as the question, 2000 against 4000, and has no buttons
        // because there is nothing to answer.
        dialog->SetTimeout(2000);
        text.Format("%.32s(%.32s)不同意退出", p->nickname, p->username);
        dialog->HideButtons();
    } else {
        dialog->SetTimeout(4000);
        text.Format("%.32s(%.32s)要退出,你同意吗?", p->nickname, p->username);
        dialog->ShowButtons();
    }
    dialog->SetText(text);
    dialog->ShowModeless(parent);
    return dialog;
}

// ---- CJoinTeamTimerDialog ----

CJoinTeamTimerDialog::CJoinTeamTimerDialog(int nJoinedId, CWnd* pOwner)
    : CTimerDialog(pOwner), m_pOwner(pOwner), m_nJoinedId(nJoinedId) {}

void CJoinTeamTimerDialog::OnOK() {
    // SendMessage returns after the owner has handled the message, so the acceptance is dealt with
    // before this dialog closes. The handle is tested because the owner's window may already be
    // gone.
    if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->SendMessage(WM_JOIN_TEAM_ACCEPTED, WPARAM(m_nJoinedId), 0);
    CTimerDialog::OnOK();
}

void CJoinTeamTimerDialog::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kTimeoutTimer) return CTimerDialog::OnTimer(nIDEvent);
    // A time-out declines silently.
    KillTimers();
    m_bOK = 0;
    OnCancel();
}
