// Timed questions that answer for themselves. CExitTimerDialog: another player asks to leave, and this
// client's vote goes to the game server when the user answers or lets the time run out; or the notice that
// a player refused, which answers nothing. CJoinTeamTimerDialog: an invitation into a team; accepting it
// tells the owner (the main frame) which id was joined, a time-out declines silently.
#pragma once

#include "framework/timer_dialog.h"

#include <platform/com.h>

struct PersonRecord;

// Window message to the invitation's owner: wParam the joined id, lParam 0.
inline constexpr UINT WM_JOIN_TEAM_ACCEPTED = 0x4C8;

namespace vyn {

// What an exit-vote dialog needs of its play table. The play table implements it; the dialog keeps no
// ownership of it and must not outlive it.
class ExitVoteDesk {
public:
    virtual PersonRecord* FindPersonById(LONG id) = 0;
    virtual PersonRecord* GetMe() = 0;
    virtual void RestartKeepAlive() = 0;
    // The network control's dispatch pointer; null when there is none.
    virtual IDispatch* GetNetControl() = 0;

protected:
    ~ExitVoteDesk() = default;
};

} // namespace vyn

class CExitTimerDialog : public CTimerDialog {
public:
    // bReportOnly 1: a notice that sends nothing; 0: a question whose answer is sent.
    CExitTimerDialog(vyn::ExitVoteDesk* pDesk, int bReportOnly, int nAskerId, CWnd* pParent);

    vyn::ExitVoteDesk* m_pDesk;
    LONG m_bReportOnly;
    LONG m_nAskerId;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // vote 0 agrees, 1 refuses.
    void SendVote(int16_t vote);
};

namespace vyn {

// The vote question (refused 0: "...要退出,你同意吗?", two buttons, 4000 ms) or the refusal notice (refused
// 1:
// "...不同意退出", 2000 ms) about the person with that id, shown modeless over parent. Null, and nothing
// shown, when the play table does not know the person. The caller keeps and deletes the dialog.
CExitTimerDialog* ShowExitVoteDialog(ExitVoteDesk* desk, LONG id, short refused, CWnd* parent);

} // namespace vyn

class CJoinTeamTimerDialog : public CTimerDialog {
public:
    CJoinTeamTimerDialog(int nJoinedId, CWnd* pOwner);

    CWnd* m_pOwner;
    LONG m_nJoinedId;

protected:
    void OnOK() override;
    void OnTimer(UINT_PTR nIDEvent) override;
};
