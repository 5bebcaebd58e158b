// The table window of the real client: its components and their start, a control that is not installed,
// what the server hears of the entry and the chat, the panes, the addresses it opens, a reload of the skin,
// and a hand saved from the toolbar and reviewed without a connection.
#include <landlord_testing/real_client.h>

#include <framework/globals.h>
#include <framework/person_store.h>
#include <framework/table_messages.h>
#include <framework/timer_dialog.h>

#include <framework/chat_message.h>

#include <platform/uitest_modal.h>
#include <testing/pump.h>

#include <outside/browser_iface.h>
#include <vynsock/net_iface.h>

#include <cstdio>
#include <filesystem>

namespace {

using landlordtest::RealClient;

// The chat panel's input line and send button.
constexpr int kChatInput = 1001, kChatSend = 1002;

using TableWndTest = RealClient;

TEST_F(TableWndTest, EveryComponentIsMadeInItsOrderAndTheAdvertOpensAfterFiveSeconds) {
    Start();
    CTableWnd& wnd = Table();
    // A new child window goes below its older siblings: the window's children stand in the order made.
    auto rank = [&](HWND h) {
        while (h && ::GetParent(h) != wnd.m_hWnd) h = ::GetParent(h);
        int n = 0;
        for (HWND c = ::GetWindow(wnd.m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT), ++n)
            if (c == h) return n;
        return -1;
    };
    const int boardAt = rank(wnd.m_GameManager.m_pShowBoard->ControlWindow()->m_hWnd);
    const int listAt = rank(wnd.m_GameManager.m_pPersonList->ControlWindow().m_hWnd);
    const int chatAt = rank(wnd.m_GameManager.m_pChat->ControlWindow()->m_hWnd);
    const int tableAt = rank(Desk().m_wndTable.m_hWnd);
    const int netAt = rank(::GetDlgItem(wnd.m_hWnd, kNetControlId));
    EXPECT_GE(netAt, 0);
    EXPECT_LT(netAt, boardAt) << "the network control, then the score board";
    EXPECT_LT(boardAt, listAt) << "the score board, then the player list";
    EXPECT_LT(listAt, chatAt) << "the player list, then the chat";
    EXPECT_LT(chatAt, tableAt) << "the chat, then the play table";
    EXPECT_TRUE(wnd.m_GameManager.m_pNetwork);
    EXPECT_TRUE(wnd.m_GameManager.m_pShowBoard->Control());
    EXPECT_TRUE(wnd.m_GameManager.m_pPersonList->Control());
    EXPECT_TRUE(wnd.m_GameManager.m_pChat->Control());
    EXPECT_TRUE(wnd.TableControl());
    EXPECT_TRUE(g_hCardsLarge && g_hCardsSmall && g_hCardsBack && g_hTableBk);
    EXPECT_EQ(wnd.m_nRightWidth, 310);
    CRect list, chat;
    wnd.m_GameManager.m_pPersonList->ControlWindow().GetWindowRect(&list);
    wnd.m_GameManager.m_pChat->ControlWindow()->GetWindowRect(&chat);
    EXPECT_GT(chat.top, list.top) << "the chat pane lies below the player list";

    clock.advance(5000);
    plat::test::PumpMessages();
    plat::ComPtr<IBrowserPane> browser;
    ASSERT_TRUE(SUCCEEDED(browser.QueryFrom(wnd.m_wndAdvert.GetControlUnknown())));
    plat::Bstr url;
    ASSERT_EQ(browser->LocationURL(url.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(url.Cp936(), "?type=3&subtype=1&roomid=33") << "the launch gave no advert address";
}

TEST_F(TableWndTest, AControlThatIsNotInstalledFailsTheStartTheLaterStepsStillRunAndTheFrameCloses) {
    plat::test::ScriptModal(plat::test::PressButton(IDOK)); // the chat adapter's own notice
    Start({.without = TALK_LIBRARY});
    ASSERT_TRUE(theApp.m_bStartFailed);
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].text, "创建聊天错误");
    EXPECT_FALSE(Table().m_GameManager.m_pChat->Control());
    EXPECT_TRUE(Table().TableControl()) << "the play table after the chat still came";
    HWND hwnd = Frame().m_hWnd;
    plat::test::PumpMessages(); // ShowWindow's WM_CLOSE: no question
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(plat::test::ShownModals().size(), 1u);
}

TEST_F(TableWndTest, WithoutTheNetworkControlTheStartFailsQuietlyAndNothingIsConnected) {
    Start({.without = VYNSOCK_LIBRARY});
    EXPECT_TRUE(theApp.m_bStartFailed);
    EXPECT_TRUE(plat::test::ShownModals().empty()) << plat::test::ShownModals()[0].text;
    EXPECT_TRUE(Table().TableControl()) << "the play table's controls were still made";
}

TEST_F(TableWndTest, TheEntryIsTheFirstFrameTheServerHearsAndAChatLineGoesOutOnlyWhenAllowed) {
    Start();
    const std::vector<int> types = AcceptedTypes();
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), MSG_ENTER_TABLE);
    // My id, desk 1 and seat 0 as the server counts them, no watch number; service 2, game 3, subtype 1.
    EXPECT_EQ(AcceptedBody(MSG_ENTER_TABLE), "000003e900010000ffff000200030001");

    // Typed into the chat panel and sent: the table hears it and it comes back into the history.
    ::SetFocus(ChatItem(kChatInput));
    plat::test::Char("你好");
    plat::test::Click(ChatItem(kChatSend));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !AcceptedBody(MSG_DESK_CHAT).empty() && Settled(); }));
    const int sent = int(AcceptedTypes().size());

    // Someone forbidden to chat is told so, and nothing goes out.
    theApp.m_pMe->forbidtype = PersonRecord::kNoChat;
    plat::test::ScriptModal([&](HWND) { clock.advance(4000); });
    ::SetFocus(ChatItem(kChatInput));
    plat::test::Char("再见");
    plat::test::Click(ChatItem(kChatSend));
    EXPECT_EQ(plat::test::ShownModals().back().template_id, int(IDD_TIMER_DIALOG));
    EXPECT_EQ(int(AcceptedTypes().size()), sent);
}

TEST_F(TableWndTest, PanesSplitTheColumnAndSmallPanesHideTheirComponent) {
    Start();
    CTableWnd& wnd = Table();
    wnd.ResetPaneHeights(600 + 1, 500);
    EXPECT_EQ(wnd.m_nPaneHeight[0], 250);
    EXPECT_EQ(wnd.m_nPaneHeight[1], 83);
    EXPECT_EQ(wnd.m_nPaneHeight[2], 166);
    // The same height again keeps what the splitters set.
    wnd.m_nPaneHeight[0] = 120;
    wnd.ResetPaneHeights(600 + 1, 500);
    EXPECT_EQ(wnd.m_nPaneHeight[0], 120);

    CWnd* board = wnd.m_GameManager.m_pShowBoard->ControlWindow();
    wnd.m_rcPane[0].bottom = wnd.m_rcPane[0].top + 40;
    wnd.OnUpperSplitterMoved();
    EXPECT_FALSE(board->IsWindowVisible());
    EXPECT_FALSE(wnd.m_bPaneExpanded[0]);
    wnd.m_rcPane[0].bottom = wnd.m_rcPane[0].top + 41;
    wnd.OnUpperSplitterMoved();
    EXPECT_TRUE(board->IsWindowVisible());
    CWnd* chat = wnd.m_GameManager.m_pChat->ControlWindow();
    wnd.m_rcPane[2].bottom = wnd.m_rcPane[2].top + 50;
    wnd.OnLowerSplitterMoved();
    EXPECT_FALSE(chat->IsWindowVisible());
}

TEST_F(TableWndTest, PageAndHelpAddressesOpenOnlyOverTheWeb) {
    Start();
    const size_t before = plat::test::StartedBrowsers().size();
    theApp.m_launch.m_strPageUrl = "file:///etc/passwd";
    theApp.m_launch.m_strHelpUrl = "https://127.0.0.1/help; rm -rf ~";
    Table().OpenPageUrl();
    Table().OpenHelpUrl();
    const auto started = plat::test::StartedBrowsers();
    ASSERT_EQ(started.size(), before + 1);
    EXPECT_EQ(started.back().size(), 2u) << "the browser and one argument";
    EXPECT_EQ(started.back().back(), "https://127.0.0.1/help; rm -rf ~");
}

TEST_F(TableWndTest, AReloadKeepsTheOldLibraryUntilTheNewOneLoaded) {
    Start();
    HINSTANCE old = theApp.m_hStyleDll;
    theApp.m_nStyle = -1; // no such library anywhere
    Table().SendMessage(WM_TABLE_RELOADSKIN);
    EXPECT_EQ(theApp.m_hStyleDll, old) << "sounds and pictures keep their library";
    EXPECT_TRUE(FindResource(old, "IDW_FAIL", "WAVE"));

    theApp.m_nStyle = 0;
    HBITMAP oldBk = g_hTableBk;
    Table().SendMessage(WM_TABLE_RELOADSKIN);
    EXPECT_TRUE(FindResource(theApp.m_hStyleDll, "IDW_FAIL", "WAVE"));
    EXPECT_NE(g_hTableBk, oldBk);
    EXPECT_TRUE(g_hTableBk);
}

TEST_F(TableWndTest, TheToolbarsSaveKeepsTheHandWhichThenReviewsWithoutAConnection) {
    Start();
    PlayUntil([&] { return Game().hands_played == 1; });
    const std::string path = std::string(std::getenv("ORVANE_TEST_DIR")) + "/saved.lld";
    plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
    plat::test::ScriptModal(plat::test::PressButton(IDOK)); // 保存成功
    plat::test::Click(Table().m_btnSave);
    ASSERT_TRUE(std::filesystem::exists(path));

    // The saved hand in review: no connection, the plays loaded, the trick buttons step through them.
    EndClient();
    const int connections = Connections();
    Start({.mode = "review", .review = path});
    ASSERT_FALSE(theApp.m_bStartFailed);
    EXPECT_FALSE(Desk().m_vPlays.empty());
    plat::test::PumpMessages();
    EXPECT_EQ(Connections(), connections);

    // A hand file that cannot be read fails the start.
    EndClient();
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    Start({.mode = "review", .review = path + ".missing"});
    EXPECT_TRUE(theApp.m_bStartFailed);
}

} // namespace
