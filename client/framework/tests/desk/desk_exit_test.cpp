// The play table's exit notices, a watcher's way out, the received-sequence rule and the watchdogs' last
// failure, on the real table control with a recording network control.
#include "felt_desk_fixture.h"

using namespace desktest;
using plat::test::ScriptModal;

namespace {

// Server records go into the play table through Feed, or its methods are called directly, and each
// test then reads what came of it: the calls and frames kept by the recording network control, the
// table's own counters and lines, and the timers of the host window. KillTimer serves as the probe
// for a timer: it tells whether one was running and stops it as well. A modal notice holds up the
// call that opens it, so the script that reads and closes it has to be set before that call.
class DeskExitTest : public FeltDeskTest {
protected:
    // Reads the modal notice about to open and closes it.
    void ReadNextNotice() {
        ScriptModal([this](HWND modal) {
            CWnd* w = CWnd::FromHandlePermanent(modal);
            if (auto* m = dynamic_cast<CMessageDialog*>(w)) notices.push_back(m->m_strText.GetString());
            plat::test::KeyPress(VK_RETURN);
        });
    }
    // Matches the whole recorded text, arguments included. Feed empties the record first, so after
    // a Feed this speaks of that message alone.
    bool Called(const std::string& call) {
        return std::find(net->calls.begin(), net->calls.end(), call) != net->calls.end();
    }
    WORD SentType(size_t i) {
        MessageHeader h;
        std::memcpy(&h, net->sent.at(i).data(), sizeof h);
        // The frame holds the header in wire order; the type is readable only after this
        // conversion.
        HeaderToHost(h);
        return h.m_nType;
    }
    std::vector<std::string> notices;
};

TEST_F(DeskExitTest, ExitNoticesNameTheUserFirstAndEndTheGame) {
    Create();
    // Fed once for the whole loop: later notices can still name user11 only because an exit leaves
    // the player known.
    Feed(MSG_PERSON_LIST, Player(11, kMyDesk, 1));
    // One text per type in the loop below, in the same order. Type 6 names no user, and type 9
    // still opens a notice, with empty text.
    const std::vector<std::string> texts = {"user11(nick11)正常退出游戏",
                                            "user11(nick11)强行退出游戏",
                                            "user11(nick11)断线，游戏结束",
                                            "经大家许可，user11(nick11)退出游戏",
                                            "user11(nick11)金币值太低,游戏结束",
                                            "user11(nick11)关数低于该桌子的关数",
                                            "澜星管理员结束游戏",
                                            ""};
    for (short type : {0, 1, 2, 3, 4, 5, 6, 9}) {
        // Armed anew on each pass, otherwise the KillTimer check below would find nothing running
        // whatever the table did.
        desk->RestartKeepAlive();
        ReadNextNotice();
        Feed(MSG_PLAYER_EXIT, Wire(8).U32(0, 11).U16(6, type).bytes);
        EXPECT_TRUE(Called("Close")) << type;
        EXPECT_FALSE(host.KillTimer(DeskTimers::kKeepAlive)) << "stopped before the notice";
    }
    EXPECT_EQ(notices, texts);
    EXPECT_EQ(desk->closed, 8);
    EXPECT_EQ(desk->m_bClosing, 1);

    // Nobody known by that id: the game ends all the same.
    ReadNextNotice();
    // The same forced type 1 as above, but with no player to name the text carries the id instead.
    Feed(MSG_PLAYER_EXIT, Wire(8).U32(0, 99).U16(6, 1).bytes);
    EXPECT_EQ(notices.back(), "用户强退，游戏结束,玩家id=99");
    EXPECT_EQ(desk->closed, 9);

    // A watcher who leaves is only a line, nickname first.
    Feed(MSG_WATCHER_ENTERED, Player(21, kMyDesk, 1, 5));
    // Drops whatever the arrival wrote, so that the comparison sees the leaving line alone.
    desk->lines.clear();
    // The same message as for a player; here the sender's being a watcher decides, so no notice is
    // scripted and the closed count stays at 9.
    Feed(MSG_PLAYER_EXIT, Wire(8).U32(0, 21).bytes);
    EXPECT_EQ(desk->lines, std::vector<std::string>{"32768:nick21(user21)离开了"});
    EXPECT_EQ(desk->closed, 9);
}

TEST_F(DeskExitTest, AnOfflinePlayerDuringTheDealShowsNothing) {
    Create();
    Feed(MSG_PERSON_LIST, Player(11, kMyDesk, 1));
    desk->lines.clear();
    desk->m_bDealing = 1;
    Feed(MSG_PERSON_OFFLINE, Wire(8).U32(0, 11).bytes);
    EXPECT_TRUE(desk->waves.empty());
    EXPECT_TRUE(desk->lines.empty());
    desk->m_bDealing = 0;
    Feed(MSG_PERSON_OFFLINE, Wire(8).U32(0, 12).bytes); // nobody known
    Feed(MSG_PERSON_OFFLINE, Wire(8).U32(0, 11).bytes);
    // Exactly one entry: the unknown id 12 added nothing, and the message that came during the
    // deal was not kept for later.
    EXPECT_EQ(desk->waves, std::vector<std::string>{"IDW_OFFLINE"});
    EXPECT_EQ(desk->lines, std::vector<std::string>{"255:nick11(user11)已经断线，请等待重连"});
}

TEST_F(DeskExitTest, AWatcherLeavesWithoutAVoteAndIsAskedAboutEveryRequest) {
    Create();
    // This is a global, but the fixture's SetUp puts it back to 1 before each test.
    g_bIsPlayer = 0;
    desk->GetMe()->watchno = 2;
    net->calls.clear();
    desk->RequestExitVote();
    ASSERT_EQ(net->sent.size(), 1u);
    // A body of 12 bytes and 49 around it: 32 of header and 17 of trailer, the size Feed appends
    // too.
    EXPECT_EQ(net->sent[0].size(), 12u + 49u);
    EXPECT_EQ(SentType(0), MSG_WATCHER_EXIT);
    // The watcher's way out does not use up one of the counted exit requests.
    EXPECT_EQ(desk->m_nExitRequests, 0);
    desk->SendLeaveBeforeStart();
    EXPECT_EQ(net->sent.size(), 1u) << "a watcher has nothing to leave before the start";
    // Even a request under my own id asks a watcher.
    Feed(MSG_EXIT_REQUEST, Wire(8).U32(0, kMe).bytes);
    ASSERT_TRUE(desk->m_pVoteDialog);
    EXPECT_EQ(std::string(desk->m_pVoteDialog->m_strText.GetString()), "me()要退出,你同意吗?");
}

TEST_F(DeskExitTest, TheSequenceRuleAndItsReconnection) {
    Create();
    desk->m_nLastRecvSeq = 40;
    MessageHeader h{};
    // Zero is below the stored 40 and still brings no reconnection.
    h.m_nSequence = 0;
    desk->CheckSequence(h);
    h.m_nSequence = 41;
    desk->CheckSequence(h);
    EXPECT_EQ(desk->m_nLastRecvSeq, 41u);
    h.m_nSequence = 0x80000000u; // above, read unsigned
    desk->CheckSequence(h);
    EXPECT_EQ(desk->m_nLastRecvSeq, 0x80000000u);
    EXPECT_TRUE(Calls().empty());

    // The same number again: closed, then asked, with no watchdog left to reconnect meanwhile.
    for (UINT_PTR id : {DeskTimers::kStateWatchdog, DeskTimers::kEntryWatchdog, DeskTimers::kDataWatchdog})
        host.SetTimer(id, 1000);
    std::vector<UINT_PTR> armed;
    ScriptModal([&](HWND modal) {
        notices.push_back(
            static_cast<CMessageDialog*>(CWnd::FromHandlePermanent(modal))->m_strText.GetString());
        for (UINT_PTR id : {DeskTimers::kStateWatchdog, DeskTimers::kEntryWatchdog, DeskTimers::kDataWatchdog,
                            DeskTimers::kKeepAlive})
            if (host.KillTimer(id)) armed.push_back(id);
        EXPECT_EQ(desk->connects, 0) << "no connect before the notice is closed";
        // A minute passes with the notice open, far beyond the 1000 ms the watchdogs were given,
        // and the count of connects must still end at one.
        clock.advance(60000);
        plat::test::KeyPress(VK_RETURN);
    });
    // The header still carries 0x80000000, now equal to the stored number: only a higher one
    // passes.
    desk->CheckSequence(h);
    EXPECT_EQ(notices, std::vector<std::string>{"网络故障,重连服务器"});
    EXPECT_TRUE(armed.empty()) << ::testing::PrintToString(armed);
    EXPECT_EQ(desk->connects, 1);
    EXPECT_EQ(desk->m_nRetryCount, 1);
    EXPECT_EQ(desk->m_bRetried, 1);
    EXPECT_EQ(Calls().front(), "Close");
    EXPECT_TRUE(host.KillTimer(DeskTimers::kDataWatchdog)) << "back for the connect, which may fail too";
}

TEST_F(DeskExitTest, TheEntryWatchdogReconnectsAndGivesUpOnTheFourth) {
    Create();
    desk->OnNetTimer(&host, DeskTimers::kEntryWatchdog);
    EXPECT_EQ(desk->connects, 1);
    EXPECT_EQ(desk->m_nRetryCount, 1);
    EXPECT_TRUE(host.KillTimer(DeskTimers::kEntryWatchdog)) << "re-armed";
    // Stands for three attempts already made, so the next firing is the fourth: it shows the
    // notice, ends the game and sets the count back to 0 instead of connecting.
    desk->m_nRetryCount = 3;
    ReadNextNotice();
    desk->OnNetTimer(&host, DeskTimers::kEntryWatchdog);
    EXPECT_EQ(notices, std::vector<std::string>{"不能连接服务器，游戏结束"});
    EXPECT_EQ(desk->connects, 1);
    EXPECT_EQ(desk->m_nRetryCount, 0);
    EXPECT_EQ(desk->closed, 1);
    // The probe above already stopped the re-armed timer, so a running one here could only have
    // been set while giving up.
    EXPECT_FALSE(host.KillTimer(DeskTimers::kEntryWatchdog));
    // Zero tells the caller that the id was not handled.
    EXPECT_EQ(desk->OnNetTimer(&host, 230), 0) << "not a play-table timer";
}

TEST_F(DeskExitTest, TheOtherDeskStillPlaying) {
    Create();
    // Desk 2 leads its pair: asked to wait only when told 1.
    desk->OnOtherDeskWait(0);
    desk->OnOtherDeskWait(2);
    EXPECT_FALSE(desk->m_pStatusDialog);
    desk->OnOtherDeskWait(1);
    // This notice is not modal: the call returns while its window stays up, so no script is
    // needed.
    ASSERT_TRUE(desk->m_pStatusDialog);
    EXPECT_EQ(std::string(desk->m_pStatusDialog->m_strText.GetString()), "别桌还没打完，请稍候...");
    EXPECT_TRUE(IsWindowVisible(desk->m_pStatusDialog->m_hWnd));
}

} // namespace
