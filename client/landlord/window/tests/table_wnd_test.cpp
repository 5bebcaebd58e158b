// The landlord table window in its main frame, with every control real: components in their order, a
// failed component that stops nothing, the routing of every control event, the connect sequence, the
// commands, the skin reload and the panes.
#include "window_fixture.h"

#include <framework/message.h>

namespace windowtest {
namespace {

// The network control as the play table and the window call it: what it is asked, in order.
struct RecordingNet {
    std::vector<std::string> calls;
    std::vector<std::vector<BYTE>> frames;

    HRESULT Close() { return calls.push_back("Close"), S_OK; }
    HRESULT Send(LONG_PTR frame, SHORT length, SHORT flags, SHORT* sent) {
        const BYTE* p = reinterpret_cast<const BYTE*>(frame);
        frames.emplace_back(p, p + length);
        calls.push_back("Send(" + std::to_string(length) + "," + std::to_string(flags) + ")");
        *sent = length;
        return S_OK;
    }
    HRESULT Receive(LONG count, LONG* accepted) {
        calls.push_back("Receive(" + std::to_string(count) + ")");
        *accepted = 1;
        return S_OK;
    }
    HRESULT Configure(LONG value) {
        return calls.push_back("Configure(" + std::to_string(value) + ")"), S_OK;
    }
    static std::span<const plat::DispEntry<RecordingNet>> Map() {
        using S = plat::EventSink<RecordingNet>;
        static constexpr plat::DispEntry<RecordingNet> map[] = {
            S::Method<NetControlDisp::Close, &RecordingNet::Close>,
            S::Method<NetControlDisp::Send, &RecordingNet::Send>,
            S::Method<NetControlDisp::Receive, &RecordingNet::Receive>,
            S::Method<NetControlDisp::Configure, &RecordingNet::Configure>,
        };
        return map;
    }
    plat::EventSink<RecordingNet> dispatch{this, IID_IDispatch, Map()};
};

VARIANT I2(SHORT v) {
    VARIANT r{};
    r.vt = VT_I2;
    r.iVal = v;
    return r;
}
VARIANT I4(LONG v) {
    VARIANT r{};
    r.vt = VT_I4;
    r.lVal = v;
    return r;
}
VARIANT Ptr(const void* p) {
    VARIANT r{};
    r.vt = VT_I8;
    r.llVal = LONGLONG(reinterpret_cast<LONG_PTR>(p));
    return r;
}

// Raises one control event at the window, as the control's connection point would.
HRESULT Fire(CWnd& wnd, UINT ctl, DISPID id, std::vector<VARIANT> args = {}) {
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params{reversed.data(), nullptr, UINT(reversed.size()), 0};
    return wnd.OnEvent(ctl, id, &params);
}

class TableWndTest : public WindowFixture {};
// A control that is not installed: its creation fails.
class NoChatTest : public WindowFixture {
protected:
    NoChatTest() { skipRegistration = TALK_LIBRARY; }
};
class NoNetworkTest : public WindowFixture {
protected:
    NoNetworkTest() { skipRegistration = VYNSOCK_LIBRARY; }
};

TEST_F(TableWndTest, ComponentsAreCreatedInOrderAndTheStartConnects) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
    EXPECT_FALSE(app.startFailed);
    ASSERT_TRUE(wnd.FeltDesk());
    EXPECT_EQ(calls.front(), "ConnectGameServer");
    EXPECT_TRUE(wnd.m_GameManager.m_pNetwork);
    EXPECT_TRUE(wnd.m_GameManager.m_pShowBoard->Control());
    EXPECT_TRUE(wnd.m_GameManager.m_pPersonList->Control());
    EXPECT_TRUE(wnd.m_GameManager.m_pChat->Control());
    EXPECT_TRUE(wnd.TableControl());
    EXPECT_TRUE(g_hCardsLarge && g_hCardsSmall && g_hCardsBack && g_hTableBk);
    // The player list holds the launch's players; the chat pane lies below the player list.
    CRect list, chat;
    wnd.m_GameManager.m_pPersonList->ControlWindow().GetWindowRect(&list);
    wnd.m_GameManager.m_pChat->ControlWindow()->GetWindowRect(&chat);
    EXPECT_GT(chat.top, list.top);
    EXPECT_EQ(wnd.m_nRightWidth, 310);

    // Five seconds on, the advert page opens once in the advert browser.
    app.launch.m_strGameAdvUrl = "http://127.0.0.1/adv";
    clock.advance(5000);
    plat::test::PumpMessages();
    plat::ComPtr<IBrowserPane> browser;
    ASSERT_TRUE(SUCCEEDED(browser.QueryFrom(wnd.m_wndAdvert.GetControlUnknown())));
    plat::Bstr url;
    ASSERT_EQ(browser->LocationURL(url.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(url.Cp936(), "http://127.0.0.1/adv?type=0&subtype=1&roomid=0");
    frame->DestroyWindow();
    EXPECT_EQ(LandDesk::destroyed, 1);
}

TEST_F(NoChatTest, AMissingControlFailsTheStartAndTheLaterStepsStillRun) {
    plat::test::ScriptModal(plat::test::PressButton(IDOK)); // the chat adapter's own notice
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].text, "创建聊天错误");
    EXPECT_TRUE(app.startFailed);
    TableWnd& wnd = frame->m_wndTable;
    EXPECT_FALSE(wnd.m_GameManager.m_pChat->Control());
    // The play table after the chat still came, and connected.
    EXPECT_TRUE(wnd.TableControl());
    EXPECT_EQ(calls.front(), "ConnectGameServer");
    // The failed start closes without a question (the frame deletes itself with its window).
    HWND hwnd = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(NoNetworkTest, AMissingNetworkControlIsAFailedStart) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(app.startFailed);
    frame->DestroyWindow();
}

TEST_F(TableWndTest, EveryControlEventReachesItsHandler) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
    LandDesk& desk = *wnd.FeltDesk();
    desk.m_nTrickNo = 3;
    card two[2] = {{0, 3}, {1, 3}};
    using namespace TableWndIds;
    struct Case {
        UINT ctl;
        DISPID id;
        std::vector<VARIANT> args;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {kTable, 2, {I2(2), Ptr(two)}, {"OnRequestSend(2)"}},
        {kTable, 3, {I2(1)}, {"OnTimeOut(1)"}},
        {kTable, 4, {}, {"OnRequestDeal"}},
        {kTable, 6, {}, {"OnTimeOut(0)"}},
        {kTable, 7, {}, {"SendPass"}},
        {kTable, 8, {}, {"ShowTrick(2)"}},
        {kTable, 9, {}, {"ShowTrick(3)"}},
        {kTable, 10, {I2(3)}, {"SendBid(3)"}},
        {kTable, 11, {}, {"SaveHand"}},
        {kTable, 12, {}, {}}, // outside review
        {kTable, 13, {}, {}},
        {kTable, 14, {}, {"OnPause"}},
        {kTable, 15, {}, {}},
        {kTable, 16, {}, {"SendExpose"}},
        {kTable, 1, {I2(1), Ptr(two)}, {}},
        {kTable, 5, {I2(1), I2(2)}, {}},
        {kRules, 1, {I2(2)}, {"StartTrick(2)"}},
        {kRules, 2, {}, {"OnExitOneHand"}},
        {kRules, 3, {I2(1)}, {"RecordTrickStart(1)"}},
        {kRules, 4, {I2(1), I4(0), I2(0), Ptr(nullptr), I2(0)}, {"OnExitOneTrick"}},
        {kRules, 10, {I2(1)}, {"LightSendButton(1)"}},
        {kRules, 11, {I2(0)}, {"LightPassButton(0)"}},
        {kRules, 14, {}, {"SendPass"}},
        {kRules, 15, {}, {"SendBid(0)"}},
        {kNetControlId, 2, {Ptr(two), I4(2)}, {"OnReceive(2)"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        Fire(wnd, c.ctl, c.id, c.args);
        EXPECT_EQ(calls, c.expected) << c.ctl << "/" << c.id;
    }
    // PreTrick stops at the first trick; NextTrick has no bound.
    desk.m_nTrickNo = 1;
    calls.clear();
    Fire(wnd, kTable, 8);
    EXPECT_TRUE(calls.empty());

    // In review the trick and step events replay.
    g_bReview = 1;
    const std::vector<std::pair<DISPID, std::string>> review = {{8, "ReviewPrevTrick"},
                                                                {9, "ReviewNextTrick"},
                                                                {12, "ReviewStepBack"},
                                                                {13, "ReviewStep"},
                                                                {15, "AutoReviewStep"}};
    for (const auto& [id, expected] : review) {
        calls.clear();
        Fire(wnd, kTable, id);
        EXPECT_EQ(calls, std::vector<std::string>{expected}) << id;
    }
    g_bReview = 0;

    // The engine's CloseAutoSend switches the table's automatic play off; the toolbar toggle on.
    wnd.OnAutoPlay();
    EXPECT_EQ(Fire(wnd, kRules, 16), S_OK);

    // The picked player's nickname goes to the chat input.
    EXPECT_EQ(Fire(wnd, kPersonList, 4, {Ptr(&app.me)}), S_OK);
    frame->DestroyWindow();
}

TEST_F(TableWndTest, AConnectionSendsOneEntryAsksForAHeaderAndStartsTheEntryWatchdog) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
    LandDesk& desk = *wnd.FeltDesk();
    RecordingNet net;
    desk.SetNetwork(&net.dispatch);
    desk.m_nRetryCount = 2;
    desk.m_bHeaderPhase = 0;
    app.launch.m_nServiceType = 2;
    app.launch.m_nGameType = 3;
    app.launch.m_nSubType = 4;
    Fire(wnd, kNetControlId, 1, {I2(1)});
    EXPECT_EQ(net.calls, (std::vector<std::string>{"Configure(60000)", "Send(65,0)", "Receive(32)"}));
    EXPECT_EQ(desk.m_nRetryCount, 2) << "only a login reply starts the count again";
    EXPECT_EQ(desk.m_bHeaderPhase, 1);
    ASSERT_EQ(net.frames.size(), 1u);
    const std::vector<BYTE>& f = net.frames[0];
    EXPECT_EQ((f[0] << 8) | f[1], 1501);
    EXPECT_EQ((f[4] << 24) | (f[5] << 16) | (f[6] << 8) | f[7], 16 + 17);
    EXPECT_EQ((f[32] << 24) | (f[33] << 16) | (f[34] << 8) | f[35], 7); // my id
    EXPECT_EQ((f[42] << 8) | f[43], 2);                                 // service type
    EXPECT_EQ((f[46] << 8) | f[47], 4);                                 // subtype
    calls.clear();
    clock.advance(DeskTimers::kEntryWatchdogPeriod);
    plat::test::PumpMessages();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "OnTimer(204)"), calls.end());

    // A failed connection shows its notice for two seconds, nothing else.
    net.calls.clear();
    plat::test::ScriptModal([&](HWND) { clock.advance(2000); });
    Fire(wnd, kNetControlId, 1, {I2(0)});
    ASSERT_FALSE(plat::test::ShownModals().empty());
    EXPECT_TRUE(net.calls.empty());
    desk.SetNetwork(nullptr);
    frame->DestroyWindow();
}

TEST_F(TableWndTest, ChatGoesOutAsTheGameStandsAndAForbiddenSpeakerIsStopped) {
    using TableWndIds::kChat;
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
    LandDesk& desk = *wnd.FeltDesk();
    RecordingNet net;
    desk.SetNetwork(&net.dispatch);
    wnd.m_GameManager.m_pChat->SetNetControl(&net.dispatch);
    TextFormat format;
    const char text[] = "你好";
    auto typeOf = [](const std::vector<BYTE>& f) { return (f[0] << 8) | f[1]; };
    Fire(wnd, kChat, 1, {Ptr(&format), I4(0), Ptr(text)});
    ASSERT_FALSE(net.frames.empty());
    EXPECT_EQ(typeOf(net.frames.back()), 1509);
    desk.m_bGameStarted = 1;
    Fire(wnd, kChat, 1, {Ptr(&format), I4(0), Ptr(text)});
    EXPECT_EQ(typeOf(net.frames.back()), 1521);

    const size_t sent = net.frames.size();
    app.me.forbidtype = PersonRecord::kNoChat;
    plat::test::ScriptModal([&](HWND) { clock.advance(4000); });
    Fire(wnd, kChat, 1, {Ptr(&format), I4(0), Ptr(text)});
    EXPECT_EQ(net.frames.size(), sent);
    EXPECT_EQ(desk.waves, std::vector<std::string>{"IDW_FAIL"});
    wnd.m_GameManager.m_pChat->SetNetControl(nullptr);
    desk.SetNetwork(nullptr);
    frame->DestroyWindow();
}

TEST_F(TableWndTest, PanesSplitTheColumnAndSmallPanesHideTheirComponent) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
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
    frame->DestroyWindow();
}

TEST_F(TableWndTest, PageAndHelpAddressesOpenOnlyOverTheWeb) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    const size_t before = plat::test::StartedBrowsers().size();
    app.launch.m_strPageUrl = "file:///etc/passwd";
    app.launch.m_strHelpUrl = "https://127.0.0.1/help; rm -rf ~";
    frame->m_wndTable.OpenPageUrl();
    frame->m_wndTable.OpenHelpUrl();
    const auto started = plat::test::StartedBrowsers();
    ASSERT_EQ(started.size(), before + 1);
    EXPECT_EQ(started.back().size(), 2u) << "the browser and one argument";
    EXPECT_EQ(started.back().back(), "https://127.0.0.1/help; rm -rf ~");
    frame->DestroyWindow();
}

TEST_F(TableWndTest, AReloadKeepsTheOldLibraryUntilTheNewOneLoaded) {
    MainFrame* frame = OpenFrame();
    ASSERT_TRUE(frame);
    TableWnd& wnd = frame->m_wndTable;
    HINSTANCE old = app.style;
    app.styleNo = -1; // no such library anywhere
    app.loadFails = true;
    wnd.SendMessage(WM_TABLE_RELOADSKIN);
    EXPECT_EQ(app.style, old) << "sounds and pictures keep their library";
    EXPECT_TRUE(FindResource(old, "IDW_FAIL", "WAVE"));

    app.styleNo = 0;
    app.loadFails = false;
    HBITMAP oldBk = g_hTableBk;
    wnd.SendMessage(WM_TABLE_RELOADSKIN);
    EXPECT_TRUE(FindResource(app.style, "IDW_FAIL", "WAVE"));
    EXPECT_NE(g_hTableBk, oldBk);
    EXPECT_TRUE(g_hTableBk);
    plat::test::PumpMessages();
    frame->DestroyWindow();
}

} // namespace
} // namespace windowtest

namespace windowtest {
namespace {

TEST_F(TableWndTest, InReviewTheHandIsLoadedWithoutAConnectionAndAnUnreadableOneFailsTheStart) {
    app.launch.m_bReview = 1;
    for (BOOL loads : {TRUE, FALSE}) {
        LandDesk::reviewLoads = loads;
        calls.clear();
        app.startFailed = FALSE;
        MainFrame* frame = OpenFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(calls.front(), "LoadReview");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ConnectGameServer"), 0);
        EXPECT_EQ(app.startFailed, !loads);
        frame->DestroyWindow();
    }
    LandDesk::reviewLoads = TRUE;
    g_bReview = 0;
}

} // namespace
} // namespace windowtest
