// The exit-vote and invitation questions on the manual clock: answered by the user or left to run out, and
// what each answer sends. The play table is a recorder of its own; the votes it is handed are read back as
// the game server would read them.
#include "framework/exit_vote_dialog.h"

#include "framework/message.h"
#include "framework/table_messages.h"
#include "records/person.h"
#include "testing/golden.h"

#include <platform/clock.h>
#include <platform/comutil.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>
#include <vynsock/net_iface.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Opens the exit question and the invitation as windows, presses their buttons or moves a manual
// clock, and checks what came out. ExitVoteDialogTest installs the clock, check values, login
// value and sequence counter before a dialog opens. RecordingDesk answers the dialog's lookups and
// hands it RecordingNet, which copies the frames sent; desk and net write to one log, so the order
// of their calls can be compared. Read then takes a frame apart and checks its trailer with the
// same values used for sending. An invitation involves neither desk nor net: it reports to
// InvitationOwner by a window message.
const vyn::CheckValues kValues = {{'T', 'e', 'S', 't'}, 0x01020304, 0xA0B0C0D0, 0x0F1E2D3C};
constexpr DWORD kLogin = 0x55667788;

// The network control as far as a vote uses it: Send records the frame and the play table's log.
class RecordingNet : public IDispatch {
public:
    // The log belongs to the caller and must outlive this object.
    explicit RecordingNet(std::vector<std::string>* log) : log_(log) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // The comma expression clears the out pointer before the error is returned, as COM asks of
        // a failed QueryInterface.
        if (iid != IID_IUnknown && iid != IDispatch::iid) return *out = nullptr, E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // Counts but never deletes: the object is a member of RecordingDesk, not a heap allocation, so
    // reaching zero must not free it.
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return *n = 0, S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        // A call other than Send with three arguments is refused and leaves no trace in frames or
        // log, so a test expecting a vote fails on it.
        if (id != NetControlDisp::Send || p->cArgs != 3) return DISP_E_MEMBERNOTFOUND;
        // Last argument first: flags, length, frame address.
        LONGLONG length = 0, flags = -1;
        plat::VariantToInt64(p->rgvarg[1], &length);
        plat::VariantToInt64(p->rgvarg[0], &flags);
        auto* bytes = static_cast<const BYTE*>(plat::VariantToPointer(p->rgvarg[2]));
        // Copies the bytes during the call, so the tests can read the frame after the sender has
        // let go of its buffer.
        frames.emplace_back(bytes, bytes + length);
        // The local variable hides the member of the same name, hence the explicit this.
        this->flags.push_back(int(flags));
        log_->push_back("Send");
        // A caller that wants no return value may pass null here. Otherwise the answer is the
        // whole length, as if all bytes had been taken.
        if (result) {
            result->vt = VT_I2;
            result->iVal = SHORT(length);
        }
        return S_OK;
    }

    std::vector<std::vector<BYTE>> frames;
    std::vector<int> flags;

private:
    std::vector<std::string>* log_;
    ULONG refs_ = 1;
};

class RecordingDesk : public vyn::ExitVoteDesk {
public:
    // The two players differ in id, seat and both names, so a vote or a text that mixes them up
    // shows in the comparisons.
    RecordingDesk() {
        me.id = 1001;
        me.seatno = 2;
        std::strcpy(me.username, "wangwu");
        std::strcpy(me.nickname, "王五");
        asker.id = 2002;
        asker.seatno = 0;
        std::strcpy(asker.username, "lisi");
        std::strcpy(asker.nickname, "李四");
    }
    PersonRecord* FindPersonById(LONG id) override {
        // With askerGone set no id is found, the local player's included; GetMe still answers and
        // has its own switch.
        if (askerGone) return nullptr;
        return DWORD(id) == asker.id ? &asker : DWORD(id) == me.id ? &me : nullptr;
    }
    PersonRecord* GetMe() override { return noMe ? nullptr : &me; }
    void RestartKeepAlive() override { log.push_back("RestartKeepAlive"); }
    // The pointer is handed out without an AddRef; the desk keeps ownership.
    IDispatch* GetNetControl() override { return noNetwork ? nullptr : &net; }

    PersonRecord me, asker;
    bool askerGone = false, noNetwork = false, noMe = false;
    // Must stay declared before net, which is built with its address and is destroyed first.
    std::vector<std::string> log;
    RecordingNet net{&log};
};

// A vote as the server reads it: the header, the body fields and the keyed trailer.
struct ReadVote {
    WORD type;
    DWORD length;
    uint32_t id, askerId;
    int16_t seat, askerSeat, vote;
    // True when the trailer fits the body, the sequence number in the header and the values set in
    // SetUp.
    bool trailerOk;
};

uint32_t Be32(const BYTE* p) {
    // The casts come before the shifts because a BYTE would be promoted to a signed int, and a top
    // byte of 0x80 or more would reach its sign bit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
int16_t Be16(const BYTE* p) {
    // The bytes 00 02 give 2, and FF FF gives -1 after the narrowing to a signed 16-bit value.
    return int16_t(p[0] << 8 | p[1]);
}

ReadVote Read(const std::vector<BYTE>& frame) {
    // A fatal ASSERT_EQ can't be used in a function that returns a value, so a wrong size is
    // recorded as a failure and the function carries on.
    EXPECT_EQ(frame.size(), 16u + 49u);
    MessageHeader h;
    std::memcpy(&h, frame.data(), sizeof h);
    // The header travels in network byte order; type, length and sequence are usable after this
    // conversion only.
    HeaderToHost(h);
    const BYTE* b = frame.data() + 32;
    std::span<const BYTE> rest(frame.data() + 32, frame.size() - 32);
    // The values are matched to ReadVote by position, not by their order on the wire: both ids
    // come first here, though the seat at offset 4 lies between them in the body. A field added to
    // the struct or moved in it needs the same change in this list.
    return {
        h.m_nType,    h.m_nLength,
        Be32(b),      Be32(b + 8),
        Be16(b + 4),  Be16(b + 12),
        Be16(b + 14), vyn::TrailerMatches(rest, vyn::TrailerKind::Keyed, h.m_nSequence, {kValues, kLogin})};
}

class ExitVoteDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first so that timers started by the windows run on the manual clock.
        plat::SetClock(&clock);
        vyn::SetCheckValues(kValues);
        vyn::SetLoginValue(kLogin);
        vyn::SetSequenceCounter(700);
        ASSERT_TRUE(
            table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 100, 50, 640, 480, nullptr, nullptr));
    }
    // Runs after the test body's local dialogs are gone and before the fixture's members are
    // destroyed. The clock has to be uninstalled here, since the global pointer would otherwise
    // outlive the member it points to.
    void TearDown() override {
        table.DestroyWindow();
        plat::test::ResetModals();
        plat::test::ResetWindowSystem();
        plat::SetClock(nullptr);
    }
    // The question about the asker, as the play table shows it.
    std::unique_ptr<CExitTimerDialog> Ask(short refused = 0) {
        // ShowExitVoteDialog leaves the dialog to its caller, and it may return null, which the
        // check below covers before touching the window. A refused value of 0 asks the question; 1
        // shows the notice that the vote was refused.
        std::unique_ptr<CExitTimerDialog> d(
            vyn::ShowExitVoteDialog(&desk, LONG(desk.asker.id), refused, &table));
        EXPECT_TRUE(d && d->IsWindowVisible());
        return d;
    }
    static void Press(CWnd& dialog, int id) { plat::test::Click(::GetDlgItem(dialog.m_hWnd, id)); }

    plat::ManualClock clock;
    CWnd table;
    RecordingDesk desk;
};

enum class Answer { kAgree, kRefuse, kEscape, kTimeout };

struct AnswerCase {
    Answer answer;
    int16_t vote;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. The names
// are indexed by the enum's value, so they must keep the order of Answer.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    const char* names[] = {"agree", "refuse", "escape", "time-out"};
    *os << names[int(c.answer)];
}

class AnsweredQuestion : public ExitVoteDialogTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnsweredQuestion, SendsItsVoteOnceAndCloses) {
    auto d = Ask();
    EXPECT_EQ(d->m_strText, CString("李四(lisi)要退出,你同意吗?"));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, IDOK)));
    switch (GetParam().answer) {
    case Answer::kAgree: Press(*d, IDOK); break;
    case Answer::kRefuse: Press(*d, IDCANCEL); break;
    // Sends the cancel command straight to the dialog, without a button click.
    case Answer::kEscape: d->SendMessage(WM_COMMAND, IDCANCEL); break;
    case Answer::kTimeout:
        // 3999 + 1 makes 4000 ms: the question must still be open and silent one millisecond
        // before its limit.
        clock.advance(3999);
        EXPECT_TRUE(desk.net.frames.empty()) << "still asking";
        EXPECT_TRUE(d->IsWindowVisible());
        clock.advance(1);
        break;
    }
    // Lets messages still in the queue take effect before the results are read.
    plat::test::PumpMessages();
    EXPECT_FALSE(d->IsWindowVisible());
    ASSERT_EQ(desk.net.frames.size(), 1u);
    // The whole log is compared, which fixes the order, keep-alive first, and also rules out a
    // second call of either kind.
    EXPECT_EQ(desk.log, (std::vector<std::string>{"RestartKeepAlive", "Send"}));
    EXPECT_EQ(desk.net.flags, std::vector<int>{0});
    ReadVote v = Read(desk.net.frames[0]);
    EXPECT_EQ(v.type, MSG_EXIT_VOTE);
    // The announced length is 33, the 65 bytes of the frame less the 32 that precede the body.
    EXPECT_EQ(v.length, 16u + 17u);
    EXPECT_EQ(v.id, desk.me.id);
    EXPECT_EQ(v.seat, desk.me.seatno);
    EXPECT_EQ(v.askerId, desk.asker.id);
    EXPECT_EQ(v.askerSeat, desk.asker.seatno);
    EXPECT_EQ(v.vote, GetParam().vote);
    EXPECT_TRUE(v.trailerOk);
    // Far beyond the 4000 ms limit, so a timer left running after a button press would send a
    // second vote here.
    clock.advance(10000);
    EXPECT_EQ(desk.net.frames.size(), 1u) << "its timers went with the answer";
}

// Agreement is the one answer that sends 0; refusing, escaping and doing nothing all send 1.
INSTANTIATE_TEST_SUITE_P(Answers, AnsweredQuestion,
                         ::testing::Values(AnswerCase{Answer::kAgree, 0}, AnswerCase{Answer::kRefuse, 1},
                                           AnswerCase{Answer::kEscape, 1}, AnswerCase{Answer::kTimeout, 1}));

TEST_F(ExitVoteDialogTest, TheRefusalNoticeClosesItselfAndSendsNothing) {
    auto d = Ask(1);
    EXPECT_EQ(d->m_strText, CString("李四(lisi)不同意退出"));
    EXPECT_EQ(d->m_bReportOnly, 1);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d->m_hWnd, IDOK)));
    CRect r, over;
    d->GetWindowRect(&r);
    table.GetWindowRect(&over);
    EXPECT_EQ(r.Height(), 60);
    // The table window was created at top 50 with height 480, so the notice belongs at 50 + (480 -
    // 60) / 2 = 260.
    EXPECT_EQ(r.top, over.top + (over.Height() - 60) / 2) << "over the table window";
    // The notice lasts 2000 ms, half as long as the question.
    clock.advance(1999);
    EXPECT_TRUE(d->IsWindowVisible());
    clock.advance(1);
    EXPECT_FALSE(d->IsWindowVisible());
    // Even the agree command must send nothing in a report-only dialog, also after it has closed.
    d->SendMessage(WM_COMMAND, IDCANCEL);
    d->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(desk.log.empty());
}

TEST_F(ExitVoteDialogTest, WithoutAskerOrLocalPlayerNoVoteIsSentButTheQuestionStillCloses) {
    auto d = Ask();
    // Set after the question is up: the asker is looked up again when the answer is given, and may
    // have left by then. The empty log shows that the keep-alive isn't restarted either.
    desk.askerGone = true;
    Press(*d, IDOK);
    EXPECT_FALSE(d->IsWindowVisible());
    EXPECT_TRUE(desk.log.empty());
    EXPECT_EQ(vyn::ShowExitVoteDialog(&desk, 4242, 0, &table), nullptr) << "nobody to ask about";

    // Without a local player there is nobody to vote as.
    desk.askerGone = false;
    desk.noMe = true;
    auto again = Ask();
    // Takes the time-out path, where the press above took the button path.
    clock.advance(4000);
    EXPECT_FALSE(again->IsWindowVisible());
    EXPECT_TRUE(desk.log.empty());
}

TEST_F(ExitVoteDialogTest, AVoteWithoutNetworkControlRaisesAPointerError) {
    desk.noNetwork = true;
    std::vector<HRESULT> reported;
    // The handler refers to the local vector, so it is removed below before that vector goes out
    // of scope.
    plat::SetComErrorHandler([&](const _com_error& e) { reported.push_back(e.Error()); });
    auto d = Ask();
    // Refusing is a vote too, so this press reaches the send and meets the null control.
    Press(*d, IDCANCEL);
    plat::SetComErrorHandler(nullptr);
    EXPECT_EQ(reported, std::vector<HRESULT>{E_POINTER});
}

// The main frame's side of an invitation: the consent message and whether the question was still up.
class InvitationOwner : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_JOIN_TEAM_ACCEPTED) {
            joined.push_back(LONG(wp));
            params.push_back(lp);
            // Sampled while the message is being handled. After the press the dialog is hidden
            // either way, so the order of telling and closing couldn't be seen later.
            shownWhenAccepted = dialog && dialog->IsWindowVisible();
            return 0;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
    std::vector<LONG> joined;
    std::vector<LPARAM> params;
    // Null until a test sets it; the dialog is built with its owner and so can't exist before it.
    CWnd* dialog = nullptr;
    bool shownWhenAccepted = false;
};

TEST_F(ExitVoteDialogTest, AnAcceptedInvitationTellsItsOwnerBeforeClosingAndATimeoutDeclines) {
    InvitationOwner frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    CJoinTeamTimerDialog accepted(77, &frame);
    frame.dialog = &accepted;
    accepted.SetTimeout(20000);
    accepted.SetText("赵六邀请你加入他的队伍,你同意吗?");
    accepted.ShowButtons();
    accepted.ShowModeless(nullptr);
    Press(accepted, IDOK);
    // The number given to the constructor comes back as the message's WPARAM.
    EXPECT_EQ(frame.joined, std::vector<LONG>{77});
    EXPECT_EQ(frame.params, std::vector<LPARAM>{0});
    EXPECT_TRUE(frame.shownWhenAccepted);
    EXPECT_FALSE(accepted.IsWindowVisible());
    EXPECT_EQ(accepted.m_bOK, 1);

    CJoinTeamTimerDialog ignored(78, &frame);
    ignored.SetTimeout(20000);
    ignored.SetText("赵六邀请你加入他的队伍,你同意吗?");
    ignored.ShowButtons();
    ignored.ShowModeless(nullptr);
    clock.advance(20000);
    EXPECT_FALSE(ignored.IsWindowVisible());
    EXPECT_EQ(ignored.m_bOK, 0);
    Press(ignored, IDCANCEL); // a refusal tells nobody either
    // Still the single entry from the first dialog: neither the time-out nor the press after it
    // added 78.
    EXPECT_EQ(frame.joined, std::vector<LONG>{77});

    // Without an owner there is nobody to tell, yet the answer must still be recorded.
    CJoinTeamTimerDialog ownerless(79, nullptr);
    ownerless.SetTimeout(20000);
    ownerless.ShowButtons();
    ownerless.ShowModeless(nullptr);
    Press(ownerless, IDOK);
    EXPECT_EQ(ownerless.m_bOK, 1);
    frame.DestroyWindow();
}

TEST_F(ExitVoteDialogTest, SnapshotsOfTheExitVoteAndTheInvitation) {
    auto vote = Ask();
    // Well inside the 4000 ms limit, and the same moment in each run, so the picture is
    // repeatable.
    clock.advance(1000);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(vote->m_hWnd, ORVANE_GOLDEN("exit_vote.png")));
    vote->CloseDialog();

    CJoinTeamTimerDialog invitation(77, &table);
    invitation.SetTimeout(20000);
    invitation.SetText("赵六邀请你加入他的队伍,你同意吗?");
    invitation.ShowButtons();
    invitation.ShowModeless(nullptr);
    clock.advance(2000);
    plat::test::PumpMessages();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(invitation.m_hWnd, ORVANE_GOLDEN("join_team.png")));
}

} // namespace
