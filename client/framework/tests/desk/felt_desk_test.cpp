// The play table on the real table control and rules engine, its network control a recorder: creation,
// the common messages as the receive loop hands them over, short bodies, the proxy branches and a COM
// error that escapes a timer.
#include "felt_desk_fixture.h"

using namespace desktest;
using plat::test::ScriptModal;
using plat::test::ShownModals;

TEST_F(FeltDeskTest, ANewTableClearsTheLoginAndShowsTheConnectingNotice) {
    vyn::SetLoginValue(77);
    vyn::SetSequenceCounter(99);
    TestDesk fresh;
    EXPECT_EQ(vyn::GetLoginValue(), 0u);
    EXPECT_EQ(vyn::GetSequenceCounter(), 0u);

    ASSERT_TRUE(desk->Create(&host, &host));
    ASSERT_TRUE(desk->m_pStatusDialog);
    HWND notice = desk->m_pStatusDialog->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(notice));
    EXPECT_STREQ(desk->m_pStatusDialog->m_strText, "连接服务器，请稍候..");
    EXPECT_EQ(desk->m_pStatusDialog->m_nTimeout, 150000);
    EXPECT_EQ(desk->m_pParentWnd, &host);
    EXPECT_EQ(GetDlgItem(host.m_hWnd, kTableControlId), desk->m_wndTable.m_hWnd);
    EXPECT_TRUE(desk->m_pTable && desk->m_pArithmetic);
    desk->Move(10, 20, 300, 200);
    CRect r;
    desk->m_wndTable.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(10, 20, 310, 220));
    desk.reset();
    EXPECT_FALSE(IsWindow(notice)) << "the play table takes its notice down";
    EXPECT_FALSE(GetDlgItem(host.m_hWnd, kTableControlId));

    g_bReview = 1;
    TestDesk review;
    review.myId = kMe;
    ASSERT_TRUE(review.Create(&host, &host));
    EXPECT_FALSE(review.m_pStatusDialog) << "review mode connects nowhere";
}

TEST_F(FeltDeskTest, PersonListsMergeRecordsAndEntriesAnnounceWatchers) {
    Create();
    desk->skin.m_arrHeadIcons.resize(5);
    // Players at seats 1 and 2 of my desk; a list of 0 bytes adds nobody.
    EXPECT_EQ(Feed(MSG_PERSON_LIST, {}), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Receive 32"});
    EXPECT_EQ(Feed(MSG_PERSON_LIST, Concat({Player(11, kMyDesk, 1, 4, 7), Player(12, kMyDesk, 2)})), 1);
    ASSERT_EQ(desk->persons.List().size(), 3u);
    PersonRecord* p11 = desk->persons.FindById(11);
    EXPECT_EQ(p11->headpicid, 2) << "7 modulo the 5 head icons";
    EXPECT_EQ(p11->seatno, 1);
    EXPECT_STREQ(p11->nickname, "nick11");
    EXPECT_EQ(desk->GetLocFromSeatNo(2), 2);
    EXPECT_EQ(desk->GetSeatNoFromLoc(1), 1);
    EXPECT_TRUE(desk->lines.empty()) << "lists write no line";

    // A known id is overwritten as sent, its desk included, without the newcomer's adjustments.
    Feed(MSG_PERSON_LIST, Player(11, 9, 1, 4, 7));
    EXPECT_EQ(p11->deskno, 9);
    EXPECT_EQ(p11->headpicid, 7);
    Feed(MSG_PERSON_LIST, Player(11, kMyDesk, 1, 4, 2));

    // A watcher of seat 1 enters, twice; he leaves; the record stays alive for the controls.
    EXPECT_EQ(Feed(MSG_WATCH_WATCHER_ENTERED, Watcher(13, kMyDesk, 1)), 1);
    EXPECT_TRUE(AskedHeader());
    Feed(MSG_WATCH_WATCHER_ENTERED, Watcher(13, kMyDesk, 1));
    Feed(MSG_WATCHER_ENTERED, Player(14, kMyDesk, 2, 5));
    Feed(MSG_WATCHER_EXIT, Wire(12).U32(0, 13).bytes);
    Feed(MSG_WATCHER_EXIT, Wire(12).U32(0, 99).bytes);
    EXPECT_EQ(desk->lines, (std::vector<std::string>{
                               "0:nick13(user13[旁观<nick11>])进入牌桌",
                               "0:nick14(user14[旁观<nick12>])进入牌桌",
                               "32768:nick13(user13[旁观<nick11>])离开了",
                           }));
    EXPECT_FALSE(desk->persons.FindById(13));
    EXPECT_EQ(desk->persons.RecordCount(), 5u);

    // Referees are announced in dark red and sit at seat 0.
    desk->lines.clear();
    Feed(MSG_WATCH_REFEREE_ENTERED, Wire(48).U32(0, 20).Text(4, "ref").U16(38, 1).bytes);
    EXPECT_EQ(desk->persons.FindById(20)->seatno, 0);
    EXPECT_STREQ(desk->persons.FindById(20)->nickname, "主裁判");
    Feed(MSG_WATCH_REFEREE_LEFT, Wire(8).U32(0, 20).bytes);
    EXPECT_EQ(desk->lines, (std::vector<std::string>{"128:裁判进入牌桌", "128:裁判离开了"}));

    // My own id leaving closes the client and changes no list.
    const size_t listed = desk->persons.List().size();
    Feed(MSG_WATCH_WATCHER_EXIT, Wire(12).U32(0, kMe).bytes);
    EXPECT_EQ(desk->closed, 1);
    EXPECT_EQ(desk->m_bClosing, 1);
    EXPECT_EQ(desk->persons.List().size(), listed);
}

TEST_F(FeltDeskTest, PersonStatesInTheirOrder) {
    Create();
    Feed(MSG_PERSON_LIST, Player(11, kMyDesk, 1));
    // Someone back after a lost connection: the sound and the line; states 3 and 5 write none.
    Feed(MSG_PERSON_STATE, Wire(8).U32(0, 11).U16(6, 2).bytes);
    Feed(MSG_PERSON_STATE, Wire(8).U32(0, 11).U16(6, 3).bytes);
    Feed(MSG_WATCH_PERSON_STATE, Wire(8).U32(0, 11).U16(6, 5).bytes);
    EXPECT_EQ(desk->waves, std::vector<std::string>{"IDW_ONLINE"});
    EXPECT_EQ(desk->lines, std::vector<std::string>{"0:nick11(user11)进入牌桌"});

    // My state 4 arms the state watchdog on the parent window and makes me a player; 5 a watcher.
    g_bIsPlayer = 0;
    Feed(MSG_PERSON_STATE, Wire(8).U32(0, kMe).U16(6, 1).bytes);
    EXPECT_EQ(g_bIsPlayer, 1);
    Feed(MSG_PERSON_STATE, Wire(8).U32(0, kMe).U16(6, 4).bytes);
    EXPECT_EQ(g_bIsPlayer, 0);
    clock.advance(45000);
    plat::test::PumpMessages();
    EXPECT_NE(std::find(host.timers.begin(), host.timers.end(), 203u), host.timers.end());

    // My state 2: the game messages are skipped until the state is restored.
    Feed(MSG_PERSON_STATE, Wire(8).U32(0, kMe).U16(6, 2).bytes);
    EXPECT_EQ(desk->m_bSkipGameMessages, 1);
    EXPECT_EQ(Feed(MSG_START_FAILED, Wire(12).bytes), 0) << "skipped: the loop asks for the header";
    EXPECT_TRUE(Calls().empty());

    // A failure kind ends the game with the network notice, nothing else.
    ScriptModal(plat::test::PressButton(IDOK));
    Feed(MSG_PERSON_STATE, Wire(8).U32(0, 11).U16(4, 1).U16(6, 2).bytes);
    ASSERT_FALSE(ShownModals().empty());
    EXPECT_EQ(ShownModals().back().text, "由于网络故障,游戏结束");
    EXPECT_EQ(desk->m_bClosing, 1);
    EXPECT_EQ(desk->waves.size(), 1u);
}

TEST_F(FeltDeskTest, StartFailuresAndTheFinishFirstNotice) {
    Create();
    desk->m_bSkipGameMessages = 0;
    // A notice code goes to the server notice; code 0 names who left, or that someone did.
    Feed(MSG_START_FAILED, Wire(12).U16(2, 2).bytes);
    EXPECT_EQ(desk->m_bSkipGameMessages, 1);
    desk->m_bSkipGameMessages = 0;
    std::vector<std::string> texts;
    auto read = [&](HWND dialog) {
        if (auto* d = dynamic_cast<CMessageDialog*>(CWnd::FromHandlePermanent(dialog)))
            texts.push_back(d->m_strText.GetString());
        plat::test::KeyPress(VK_RETURN);
    };
    ScriptModal(read);
    Feed(MSG_START_FAILED, Wire(12).U16(4, -1).U32(8, 55).bytes);
    Feed(MSG_PERSON_LIST, Player(11, kMyDesk, 1));
    ScriptModal(read);
    Feed(MSG_WATCH_START_FAILED, Wire(12).U16(4, 3).U32(8, 11).bytes);
    // Only my own id is asked to finish the hand; the notice closes itself.
    Feed(MSG_FINISH_HAND_FIRST, Wire(12).U32(4, 11).bytes);
    ScriptModal([&](HWND dialog) {
        texts.push_back(
            dynamic_cast<CTimerDialog*>(CWnd::FromHandlePermanent(dialog))->m_strText.GetString());
        clock.advance(4000);
    });
    Feed(MSG_FINISH_HAND_FIRST, Wire(12).U32(4, kMe).bytes);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"在启动过程中,某个用户退出,结束游戏",
                                        "nick11(user11) 没连接上来,结束游戏", "请你打完这一局再退吧！"}));
    EXPECT_EQ(desk->m_bClosing, 1);
}

TEST_F(FeltDeskTest, TheLoginReplyIsKeptAndAnsweredWithAKeepAlive) {
    Create();
    EXPECT_EQ(Feed(MSG_LOGIN_REPLY, Wire(28).U32(8, 0xABCD).U32(16, 500).U32(24, 40).bytes), 1);
    EXPECT_EQ(vyn::GetLoginValue(), 0xABCDu);
    EXPECT_EQ(desk->m_nLastRecvSeq, 40u);
    ASSERT_EQ(Calls(), (std::vector<std::string>{"Send 49", "Receive 32"}));
    MessageHeader sent;
    std::memcpy(&sent, net->sent.back().data(), sizeof sent);
    HeaderToHost(sent);
    EXPECT_EQ(sent.m_nType, MSG_KEEP_ALIVE);
    EXPECT_EQ(sent.m_nSequence, 501u) << "the first number after the reply's";
    // The keep-alive goes out after 30 s of silence, and the vote returns its header first.
    net->calls.clear();
    clock.advance(30000);
    plat::test::PumpMessages();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Send 49"});
    Feed(MSG_EXIT_VOTE, Wire(16).U32(0, 11).bytes);
    EXPECT_EQ(Calls(), std::vector<std::string>{"Receive 32"});
    // A watcher's login reply is answered in the watching form; unknown types are the game layer's.
    Feed(MSG_WATCH_LOGIN_REPLY, Wire(28).bytes);
    MessageHeader watched;
    std::memcpy(&watched, net->sent.back().data(), sizeof watched);
    HeaderToHost(watched);
    EXPECT_EQ(watched.m_nType, MSG_WATCH_KEEP_ALIVE);
    EXPECT_EQ(Feed(701, Wire(8).bytes), 0);
    EXPECT_EQ(Feed(2551, Wire(8).bytes), 0);
    EXPECT_TRUE(Calls().empty());
}

// Every received type with one byte too few: nothing is handled, the next header is asked for. The header
// promises more than arrived, so a reader that trusted it would leave the bytes handed over, which the
// sanitizers catch.
TEST_F(FeltDeskTest, ShortBodiesAreDroppedAndTheNextHeaderAsked) {
    Create();
    for (const vyn::CommonMessage& m : vyn::CommonMessages()) {
        if (m.fixedSize == 0) continue;
        SCOPED_TRACE(m.type);
        const size_t lines = desk->lines.size(), persons = desk->persons.RecordCount();
        auto rest = std::make_unique<char[]>(m.fixedSize - 1 + 17);
        std::memset(rest.get(), 0, m.fixedSize - 1 + 17);
        net->calls.clear();
        // The header promises a whole record; only a short one arrived.
        EXPECT_EQ(desk->OnNetMessage(m.type, LONG(m.fixedSize + 17 + 100), &host, rest.get(),
                                     LONG(m.fixedSize - 1 + 17)),
                  1);
        EXPECT_TRUE(AskedHeader());
        EXPECT_EQ(desk->lines.size(), lines);
        EXPECT_EQ(desk->persons.RecordCount(), persons);
        EXPECT_EQ(vyn::GetLoginValue(), 0u);
    }
    EXPECT_EQ(desk->closed, 0);
    EXPECT_EQ(desk->m_bClosing, 0);
    EXPECT_TRUE(ShownModals().empty());
    // A list ignores its trailing partial record.
    Feed(MSG_PERSON_LIST, Concat({Player(11, kMyDesk, 1), std::vector<BYTE>(191, 1)}));
    EXPECT_EQ(desk->persons.RecordCount(), 2u);
}

TEST_F(FeltDeskTest, ProxyBranchesBySocketTypeAndPassword) {
    struct Case {
        LONG useProxy;
        SHORT socketType;
        LONG password;
        std::string proxyCall;
    } cases[] = {
        {0, 0, 0, ""},
        {1, 0, 1, "SetProxy 1 proxy 1080"},
        {1, 1, 0, "SetProxyLogin 2 proxy 1080  "},
        {1, 1, 1, "SetProxyLogin 3 proxy 1080 user secret"},
        {1, 2, 0, "SetProxy 4 proxy 1080"},
        {1, 7, 1, "SetProxyLogin 4 proxy 1080 user secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proxyCall);
        ConnectionSettings s;
        s.m_strServerAddress = "127.0.0.1";
        s.m_nServerPort = 6000;
        s.m_strProxyAddress = "proxy";
        s.m_nProxyPort = 1080;
        s.m_nUseProxy = c.useProxy;
        s.m_nSocketType = c.socketType;
        s.m_nProxyNeedsPassword = c.password;
        s.m_strProxyUser = "user";
        s.m_strProxyPassword = "secret";
        net->calls.clear();
        EXPECT_TRUE(desk->ConnectServer(s));
        std::vector<std::string> expected{"Close"};
        if (!c.proxyCall.empty()) expected.push_back(c.proxyCall);
        expected.push_back("Connect 127.0.0.1 6000");
        EXPECT_EQ(Calls(), expected);
    }
}

// A COM error escaping a timer of the table window is shown in a message box, and the loop goes on: the
// next timer comes as before.
TEST_F(FeltDeskTest, AComErrorOutOfATimerIsShownAndTheLoopGoesOn) {
    CWinApp app("desk test"); // installs the message-box report
    desk->m_pNetwork.Reset();
    host.SetTimer(DeskTimers::kKeepAlive, 30000);
    ScriptModal(plat::test::PressButton(IDOK));
    ScriptModal(plat::test::PressButton(IDOK));
    clock.advance(30000);
    plat::test::PumpMessages();
    clock.advance(30000);
    plat::test::PumpMessages();
    ASSERT_EQ(ShownModals().size(), 2u);
    for (const auto& shown : ShownModals()) {
        EXPECT_EQ(shown.kind, plat::test::ModalKind::kMessageBox);
        EXPECT_NE(shown.text.find("E_POINTER"), std::string::npos) << shown.text;
    }
    EXPECT_EQ(std::count(host.timers.begin(), host.timers.end(), DeskTimers::kKeepAlive), 2);
}

TEST_F(FeltDeskTest, CardStringsNeverOverrunTheirBuffer) {
    std::vector<card> cards{{2, 14}, {1, 2}, {4, 3}, {0, 18}};
    char bytes[3] = {};
    short count = 0;
    desk->FromCardsToChars(count, bytes, sizeof bytes, cards);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(bytes, 3), std::string(3, '\0')) << "four cards do not fit in three bytes";
    char fits[4];
    desk->FromCardsToChars(count, fits, sizeof fits, cards);
    EXPECT_EQ(std::vector<BYTE>(fits, fits + 4), (std::vector<BYTE>{6, 9, 56, 57}));
    std::vector<card> back{{9, 9}};
    desk->FromCharsToCards(4, fits, back);
    ASSERT_EQ(back.size(), 5u) << "appended, not replaced";
    EXPECT_EQ(back[1].m_nValue, 14);
    EXPECT_EQ(back[4].m_nColor, 5);
}
