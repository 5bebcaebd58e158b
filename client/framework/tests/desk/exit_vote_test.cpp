// Three clients of one table at the reference server: this play table and two other players. Requests to
// leave and the votes on them, forced exits under the exit rule, and a player who loses his connection
// and comes back.
#include "server_session.h"

#include <platform/dialog.h>

using namespace desktest;

namespace {

constexpr DWORD kThird = 5002;

class ExitVoteTest : public ServerSessionTest {
protected:
    // Me at seat 1 with the record the server holds for me; the others at seats 3 and 0.
    void SitDown(const std::string& myRecord) {
        Ask(R"({"cmd": "person", "person": {"id": 4711)" + myRecord + "}}");
        a = std::make_unique<RawClient>(server.port);
        a->Enter(kOther, kDesk, 3, -1);
        b = std::make_unique<RawClient>(server.port);
        b->Enter(kThird, kDesk, 0, -1);
        host.connected = [this](SHORT result) {
            if (result == 1) EnterTable();
        };
        OpenTable();
        ASSERT_TRUE(PumpUntil([&] { return Received(MSG_PERSON_STATE); }));
        desk->CloseStatusNotice();
        conn = std::to_string(MyConnection());
    }
    // The exit rule of the close dialog while the bidding runs: a player may leave by force unless his
    // record forbids it; then nothing is sent and he stays.
    bool LeaveByForce() {
        if (desk->GetMe()->IsForcedExitForbidden()) return false;
        desk->SendExit(1);
        return true;
    }
    // What the server took from me: the type of each frame.
    std::vector<int> Types() {
        return Numbers(Ask(R"({"cmd": "received", "conn": )" + conn + "}"), R"("type": )");
    }
    int Sent(WORD type) {
        const std::vector<int> types = Types();
        return int(std::count(types.begin(), types.end(), int(type)));
    }
    int Records() { return int(Types().size()); }
    void AwaitSent(int records) {
        ASSERT_NE(
            Ask(R"({"cmd": "await", "conn": )" + conn + R"(, "received": )" + std::to_string(records) + "}")
                .find("true"),
            std::string::npos);
    }
    // Everything I sent so far has reached the server: a keep-alive goes last.
    void Flush() {
        const int n = Records();
        desk->OnNetTimer(&host, int(DeskTimers::kKeepAlive));
        AwaitSent(n + 1);
    }
    // The server says something, as it would in a running game, so the data watchdog stays quiet.
    void Ping() {
        const size_t before = Count(MSG_KEEP_ALIVE);
        Ask(R"({"cmd": "send", "conn": )" + conn + R"(, "type": 1511})");
        ASSERT_TRUE(PumpUntil([&] { return Count(MSG_KEEP_ALIVE) > before; }));
    }
    static int16_t Be16(const std::vector<BYTE>& b, size_t at) { return int16_t(b[at] << 8 | b[at + 1]); }

    std::unique_ptr<RawClient> a, b;
    std::string conn;
};

TEST_F(ExitVoteTest, RequestsVotesAndTheWaitBetweenRequests) {
    SitDown("");
    // Another player asks: the question comes up and my agreement goes to everyone.
    a->Send(MSG_EXIT_REQUEST, IdMessageBody{kOther, 3, 1}, vyn::TrailerKind::Keyed);
    ASSERT_TRUE(PumpUntil([&] { return desk->m_pVoteDialog && desk->m_pVoteDialog->m_hWnd; }));
    EXPECT_EQ(std::string(desk->m_pVoteDialog->m_strText.GetString()), "p5001(user5001)要退出,你同意吗?");
    plat::test::Click(::GetDlgItem(desk->m_pVoteDialog->m_hWnd, IDOK));
    AwaitSent(3);
    for (RawClient* other : {a.get(), b.get()}) {
        RawClient::Frame vote = other->NextOf(MSG_EXIT_VOTE);
        ASSERT_EQ(vote.body.size(), 16u);
        EXPECT_EQ(Be32(vote.body, 0), kMe);
        EXPECT_EQ(Be32(vote.body, 8), kOther);
        EXPECT_EQ(Be16(vote.body, 14), 0) << "agreed";
    }
    // The third player asks; left alone, the question answers no by itself after 4 s.
    b->Send(MSG_EXIT_REQUEST, IdMessageBody{kThird, 0, 1}, vyn::TrailerKind::Keyed);
    ASSERT_TRUE(PumpUntil([&] { return Count(MSG_EXIT_REQUEST) == 2; }));
    EXPECT_EQ(std::string(desk->m_pVoteDialog->m_strText.GetString()), "p5002(user5002)要退出,你同意吗?");
    clock.advance(4000);
    AwaitSent(4);
    RawClient::Frame timedOut = b->NextOf(MSG_EXIT_VOTE);
    ASSERT_EQ(timedOut.body.size(), 16u);
    EXPECT_EQ(Be32(timedOut.body, 8), kThird);
    EXPECT_EQ(Be16(timedOut.body, 14), 1) << "no answer counts as no";

    // My own request: the others get it, my own copy asks me nothing, a vote on it is only taken.
    CTimerDialog* lastQuestion = desk->m_pVoteDialog.get();
    ASSERT_TRUE(desk->CanRequestExitVote());
    desk->RequestExitVote();
    EXPECT_FALSE(desk->CanRequestExitVote()) << "not again for 45 s";
    RawClient::Frame request = a->NextOf(MSG_EXIT_REQUEST);
    while (request.type && Be32(request.body, 0) != kMe) request = a->NextOf(MSG_EXIT_REQUEST);
    EXPECT_EQ(request.type, MSG_EXIT_REQUEST) << "the others get my request";
    b->Send(MSG_EXIT_VOTE, ExitVoteBody{kThird, 0, {}, kMe, 1, 0}, vyn::TrailerKind::Keyed);
    ASSERT_TRUE(PumpUntil([&] { return Count(MSG_EXIT_VOTE) == 3 && Count(MSG_EXIT_REQUEST) == 3; }))
        << "my two votes and the third player's, my request back";
    EXPECT_EQ(desk->m_pVoteDialog.get(), lastQuestion) << "no question about my own request";
    clock.advance(44999);
    EXPECT_FALSE(desk->CanRequestExitVote());
    Ping();
    clock.advance(1);
    EXPECT_TRUE(desk->CanRequestExitVote());
    // The second request is sent and is the last allowed; the third is not sent at all.
    desk->RequestExitVote();
    ASSERT_TRUE(PumpUntil([&] { return Count(MSG_EXIT_REQUEST) == 4; }));
    clock.advance(30000);
    Ping();
    clock.advance(15000);
    EXPECT_FALSE(desk->CanRequestExitVote()) << "two requests in this game";
    desk->RequestExitVote();
    EXPECT_EQ(desk->m_nExitRequests, 3);
    Flush();
    EXPECT_EQ(Sent(MSG_EXIT_REQUEST), 2);
    EXPECT_EQ(Sent(MSG_EXIT_VOTE), 2);
    EXPECT_EQ(desk->connects, 1) << "no watchdog fired";
    EXPECT_EQ(desk->closed, 0);
}

TEST_F(ExitVoteTest, AnOfflinePlayerIsShownAndComesBack) {
    SitDown("");
    a->Drop();
    ASSERT_TRUE(PumpUntil([&] { return Received(MSG_PERSON_OFFLINE); }));
    EXPECT_EQ(desk->waves, std::vector<std::string>{"IDW_OFFLINE"});
    EXPECT_EQ(desk->lines.back(), "255:p5001(user5001)已经断线，请等待重连");
    // Back at his seat: the server announces him again in state 2.
    RawClient back(server.port);
    back.Enter(kOther, kDesk, 3, -1);
    ASSERT_TRUE(PumpUntil([&] { return desk->waves.size() == 2; }));
    EXPECT_EQ(desk->waves.back(), "IDW_ONLINE");
    EXPECT_EQ(desk->lines.back(), "0:p5001(user5001)进入牌桌");
    EXPECT_EQ(desk->closed, 0);
}

// Forced exits are allowed while they stay within 4 in 100 games started.
TEST_F(ExitVoteTest, AForcedExitAllowedReachesTheOthers) {
    SitDown(R"(, "startgame_num": 100, "forceexit_num": 3)");
    ASSERT_FALSE(desk->GetMe()->IsForcedExitForbidden());
    ASSERT_TRUE(LeaveByForce());
    for (RawClient* other : {a.get(), b.get()}) {
        RawClient::Frame exit = other->NextOf(MSG_PLAYER_EXIT);
        ASSERT_EQ(exit.body.size(), 8u);
        EXPECT_EQ(Be32(exit.body, 0), kMe);
        EXPECT_EQ(Be16(exit.body, 6), 1) << "forced";
    }
}

// One forced exit too many: nothing is sent. When another player leaves by force, this table ends: every
// timer of it stops before the notice, so no watchdog reconnects behind it.
TEST_F(ExitVoteTest, AForcedExitRefusedAndAnotherPlayersEndsTheGame) {
    SitDown(R"(, "startgame_num": 100, "forceexit_num": 4)");
    ASSERT_TRUE(desk->GetMe()->IsForcedExitForbidden());
    EXPECT_FALSE(LeaveByForce());
    desk->RequestExitVote(); // the 45 s guard runs too
    std::vector<std::string> notices;
    std::vector<UINT_PTR> running;
    DialogAnswers answers;
    answers.answer = [&](HWND modal) {
        auto* dialog = dynamic_cast<CMessageDialog*>(CWnd::FromHandlePermanent(modal));
        if (!dialog) return false;
        notices.push_back(dialog->m_strText.GetString());
        for (UINT_PTR id : {201, 203, 204, 205, 212, 215})
            if (host.KillTimer(id)) running.push_back(id);
        plat::test::KeyPress(VK_RETURN);
        return true;
    };
    plat::test::SetModalObserver(&answers);
    a->Send(MSG_PLAYER_EXIT, IdMessageBody{kOther, 3, 1}, vyn::TrailerKind::Keyed);
    ASSERT_TRUE(PumpUntil([&] { return desk->closed > 0; }));
    EXPECT_EQ(notices, std::vector<std::string>{"user5001(p5001)强行退出游戏"});
    EXPECT_TRUE(running.empty()) << ::testing::PrintToString(running);
    EXPECT_EQ(desk->m_bClosing, 1);
    AwaitSent(3);
    EXPECT_EQ(Records(), 3);
    EXPECT_EQ(Sent(MSG_PLAYER_EXIT), 0);
    EXPECT_EQ(Sent(MSG_EXIT_REQUEST), 1);
    plat::test::InstallModalRecorder();
}

} // namespace
