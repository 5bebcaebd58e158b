// The receive loop and the senders with the real controls and a network control that only records: frames
// are built as the server sends them and delivered as the network control does, header first.
#include "desk_fixture.h"

#include "desk/fake_network.h"
#include "room/board_text.h"

#include <fstream>

#include <algorithm>

using namespace landlord::host;
using namespace landlord::test;
using namespace LandlordDeskTimers;

namespace {

constexpr DWORD kMe = 4711;

// Big-endian bodies, as the server lays them out.
struct Body {
    std::vector<BYTE> bytes;
    explicit Body(size_t n) : bytes(n) {}
    Body& I16(size_t at, int v) {
        bytes[at] = BYTE(v >> 8);
        bytes[at + 1] = BYTE(v);
        return *this;
    }
    Body& I32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = BYTE(uint32_t(v) >> (24 - 8 * i));
        return *this;
    }
    Body& Cards(size_t at, std::initializer_list<BYTE> cards) {
        std::copy(cards.begin(), cards.end(), bytes.begin() + long(at));
        return *this;
    }
};

Body Played(int seat, std::initializer_list<BYTE> cards, int next, int over, int passOff, int left) {
    return Body(48)
        .I16(0, seat)
        .I16(2, int(cards.size()))
        .Cards(4, cards)
        .I16(40, next)
        .I16(42, over)
        .I16(44, passOff)
        .I16(46, left);
}

class ReceiveLoopTest : public LandlordDeskTest {
protected:
    void SetUp() override {
        LandlordDeskTest::SetUp();
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF));
        host = std::make_unique<LandlordHost>();
        ASSERT_TRUE(host->Open(PACK_DIR "\\landres01.dll", {kMe, 1, 0, -1, 4}, 0, false, false));
        for (short seat = 1; seat < 4; ++seat) {
            PersonRecord p;
            p.id = 5000 + seat;
            std::snprintf(p.nickname, sizeof p.nickname, "robot%d", seat);
            p.deskno = 1;
            p.seatno = seat;
            p.status = 4;
            host->services.persons.Add(p);
        }
        net = new FakeNetwork;
        host->desk->SetNetwork(net);
        net->Release(); // the play table holds it
    }
    void TearDown() override {
        host.reset();
        LandlordDeskTest::TearDown();
    }

    // The server's next frame: a header promising `length` bytes after it, then `body` and its trailer.
    MessageBuffer Frame(WORD type, DWORD length, const std::vector<BYTE>& body = {}) {
        MessageHeader h{};
        h.m_nType = type;
        h.m_nLength = length;
        vyn::SealHeader(h, sequence++, vyn::GetCheckValues());
        return MessageBuffer(h, vyn::kHeaderBytes, body, {}, vyn::TrailerKind::Keyed,
                             vyn::FrameKeys{vyn::GetCheckValues(), vyn::GetLoginValue()});
    }
    MessageBuffer Frame(WORD type, const std::vector<BYTE>& body) {
        return Frame(type, DWORD(body.size() + vyn::kTrailerBytes), body);
    }
    // One frame from the server, delivered in its two parts.
    void Deliver(WORD type, const std::vector<BYTE>& body) {
        MessageBuffer m = Frame(type, body);
        DeliverBytes(m.GetFrame(), 32);
        DeliverBytes(m.GetFrame() + 32, m.GetFrameLength() - 32);
    }
    void Deliver(WORD type, const Body& body) { Deliver(type, body.bytes); }
    void DeliverBytes(const BYTE* bytes, size_t n) {
        VARIANT v{};
        v.vt = VT_I8;
        v.llVal = LONGLONG(reinterpret_cast<intptr_t>(bytes));
        host->desk->OnReceive(&host->wnd, v, LONG(n));
    }
    std::string LastCall() const { return net->calls.empty() ? "" : net->calls.back(); }
    CLandLordFeltDeskImp_4& Desk() { return *host->desk; }
    bool Enabled(int id) { return IsWindowEnabled(host->Button(id)) != 0; }

    // A hand dealt to me (seat 0 bids first) and decided: I am the landlord with 3.
    void DealAndDecide() {
        Deliver(MSG_GAME_START, Body(6).I16(2, 1).I16(4, 1));
        Deliver(MSG_NEW_HAND, Body(42).I16(2, 0).I16(4, 5).Cards(6, {4, 5, 6, 7, 8}));
        Deliver(MSG_LORD, Body(20).I16(0, 0).I32(4, 3).I16(8, 2).Cards(10, {9, 10}));
    }

    std::unique_ptr<LandlordHost> host;
    FakeNetwork* net = nullptr;
    DWORD sequence = 1;
};

// After every landlord type, a dropped one and an unknown one, the next header is asked for.
TEST_F(ReceiveLoopTest, EveryTypeAsksForTheNextHeader) {
    struct Case {
        const char* what;
        WORD type;
        std::vector<BYTE> body;
    };
    const Case cases[] = {
        {"701", MSG_GAME_START, Body(6).I16(2, 1).I16(4, 1).bytes},
        {"702", MSG_READY, Body(4).I16(0, 2).bytes},
        {"706", MSG_NEW_HAND, Body(42).I16(2, 1).I16(4, 3).Cards(6, {4, 5, 6}).bytes},
        {"711", MSG_DECLARE, Body(8).I16(0, 1).I16(2, 2).I32(4, 1).bytes},
        {"712", MSG_LORD, Body(20).I16(0, 1).I32(4, 1).I16(8, 2).Cards(10, {7, 8}).bytes},
        {"714", MSG_EXPOSED_CARDS, Body(40).I16(0, 1).Cards(4, {9}).bytes},
        {"717", MSG_PLAYED, Played(1, {10}, 2, 0, 0, 20).bytes},
        {"721", MSG_HAND_RESULT,
         Body(20 + 74).I16(18, 1).I16(20, 1).Cards(22, {11, 12}).Cards(58, {11}).bytes},
        {"723", MSG_SCORES, Body(80).I32(0, 3).bytes},
        {"731", MSG_SEAT_STATES, Body(10).I16(0, 2).I16(2, 1).I16(4, -1).bytes},
        {"732", MSG_DEAL, Body(48).I16(0, 2).I16(2, 1).I16(4, -1).I16(6, -1).I16(8, -1).I16(10, -1).bytes},
        {"733", MSG_RECOVER_STATE, Body(108).I16(0, 2).I16(4, 1).I16(12, 1).bytes},
        {"unknown 799", 799, Body(4).bytes},
    };
    for (const Case& c : cases) {
        net->calls.clear();
        Deliver(c.type, c.body);
        EXPECT_EQ(LastCall(), "Receive 32") << c.what;
        EXPECT_EQ(Desk().m_bHeaderPhase, 1) << c.what;
    }
}

// A game message the table cannot take leaves it not knowing where the game stands (a deal, a bid or a
// landlord it never saw, while the server waits for my move): it connects again, counted, and is sent the
// state anew.
TEST_F(ReceiveLoopTest, AGameMessageTheTableCannotTakeReconnects) {
    const struct {
        const char* what;
        WORD type;
        std::vector<BYTE> body;
    } cases[] = {
        {"short 706", MSG_NEW_HAND, Body(41).I16(2, 0).I16(4, 3).bytes},
        {"short 711", MSG_DECLARE, Body(7).I16(0, 1).I16(2, 0).bytes},
        {"717 of seat 7", MSG_PLAYED, Played(7, {10}, 2, 0, 0, 20).bytes},
    };
    for (const auto& c : cases) {
        net->calls.clear();
        plat::test::ScriptModal(plat::test::PressButton(IDOK));
        Deliver(c.type, c.body);
        EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << c.what << ": the notice";
        ASSERT_GE(net->calls.size(), 2u) << c.what;
        EXPECT_EQ(net->calls[1], "Close") << c.what << ", after the rest was asked for";
        EXPECT_EQ(net->calls.back().rfind("Connect 127.0.0.1", 0), 0u) << c.what << ": " << net->calls.back();
    }
    EXPECT_EQ(Desk().m_nRetryCount, 3) << "each one counted";
}

TEST_F(ReceiveLoopTest, APlayEndingATrickPausesReadingUntilTheNextTrickHasStarted) {
    DealAndDecide();
    Deliver(MSG_PLAYED, Played(0, {4}, 1, 0, 0, 6));
    net->calls.clear();
    Deliver(MSG_PLAYED, Played(1, {18}, 1, 1, 1, 20));
    const std::vector<std::string> paused{"Receive 65", "Receive 0"}; // the rest of the frame, then nothing
    EXPECT_EQ(net->calls, paused);
    EXPECT_EQ(Desk().m_nNextLeadSeat, 1);
    clock.advance(kNextTrickDelay);
    EXPECT_EQ(Desk().m_nNextLeadSeat, -1) << "timer 240 started the next trick";
    EXPECT_EQ(net->calls, paused);
    clock.advance(kResumeDelay - kNextTrickDelay);
    EXPECT_EQ(LastCall(), "Receive 32") << "timer 241";
    ASSERT_EQ(Desk().m_vPlays.size(), 2u);
    EXPECT_EQ(Desk().m_vPlays[1].m_nSeat, 1);

    // A closing pass starts the next trick at once, unrecorded, and reading goes on.
    net->calls.clear();
    Deliver(MSG_PLAYED, Played(2, {}, 1, 1, 1, 20));
    EXPECT_EQ(LastCall(), "Receive 32");
    EXPECT_EQ(Desk().m_vPlays.size(), 2u);
    EXPECT_EQ(Desk().m_nNextLeadSeat, -1);
}

TEST_F(ReceiveLoopTest, AFailedControlCallInAHandlerStillAsksForTheNextHeader) {
    DealAndDecide();
    Desk().m_pITable.Reset(); // every table call now raises E_POINTER
    net->calls.clear();
    Deliver(MSG_PLAYED, Played(0, {4}, 1, 0, 0, 6));
    EXPECT_EQ(LastCall(), "Receive 32");
    EXPECT_EQ(Desk().m_bHeaderPhase, 1);
}

// A header whose length no frame can have, or a rest whose trailer does not match: the message dialog,
// then the connection is closed and made again, and the next data are read as a header.
TEST_F(ReceiveLoopTest, ABrokenStreamReconnects) {
    auto expectReconnected = [&](const std::string& what) {
        EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << what << ": the message dialog was shown";
        ASSERT_FALSE(net->calls.empty()) << what;
        EXPECT_EQ(net->calls.front(), "Close") << what;
        EXPECT_EQ(net->calls.back().rfind("Connect 127.0.0.1", 0), 0u) << what << ": " << net->calls.back();
        EXPECT_EQ(Desk().m_bHeaderPhase, 1) << what;
        Desk().m_nRetryCount = 0; // as the login reply on the new connection sets it back
    };
    for (DWORD length : {DWORD(5), DWORD(16), DWORD(32768), DWORD(0xFFFFFFF0)}) {
        MessageBuffer m = Frame(MSG_PLAYED, length);
        net->calls.clear();
        plat::test::ScriptModal(plat::test::PressButton(IDOK));
        DeliverBytes(m.GetFrame(), 32);
        expectReconnected("length " + std::to_string(length));
    }
    const std::vector<BYTE> body = Body(4).I16(0, 1).bytes;
    MessageBuffer m = Frame(MSG_READY, body);
    m.GetFrame()[32 + body.size()] ^= 0x40; // the trailer's first byte
    DeliverBytes(m.GetFrame(), 32);
    net->calls.clear();
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    DeliverBytes(m.GetFrame() + 32, m.GetFrameLength() - 32);
    expectReconnected("a bad trailer");

    // A header whose number was seen already: the base's sequence rule reconnects, and the rest is asked
    // for on the connection being made (the network control refuses it until the connection stands).
    Deliver(MSG_READY, Body(4).I16(0, 1));
    --sequence;
    net->calls.clear();
    plat::test::ScriptModal(plat::test::PressButton(IDOK));
    Deliver(MSG_READY, Body(4).I16(0, 1));
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << "the network-failure dialog";
    ASSERT_GE(net->calls.size(), 2u);
    EXPECT_EQ(net->calls.front(), "Close");
    EXPECT_NE(std::find_if(net->calls.begin(), net->calls.end(),
                           [](const std::string& c) { return c.rfind("Connect 127.0.0.1", 0) == 0; }),
              net->calls.end());
}

// A server that keeps failing the checks is not reconnected for ever: a bad trailer and an impossible length
// count with the other failures, three reconnections and then the end of the game.
TEST_F(ReceiveLoopTest, BrokenFramesCountWithTheOtherReconnections) {
    auto badTrailer = [&] {
        const std::vector<BYTE> body = Body(4).I16(0, 1).bytes;
        MessageBuffer m = Frame(MSG_READY, body);
        m.GetFrame()[32 + body.size()] ^= 0x40;
        DeliverBytes(m.GetFrame(), 32);
        DeliverBytes(m.GetFrame() + 32, m.GetFrameLength() - 32);
    };
    auto badLength = [&] {
        MessageBuffer m = Frame(MSG_PLAYED, 5);
        DeliverBytes(m.GetFrame(), 32);
    };
    plat::test::ResetModals();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i)
        plat::test::ScriptModal([&](HWND modal) {
            if (auto* d = dynamic_cast<CMessageDialog*>(CWnd::FromHandlePermanent(modal)))
                shown.push_back(d->m_strText.GetString());
            plat::test::PressButton(IDOK)(modal);
        });
    badTrailer();
    badLength();
    badTrailer();
    EXPECT_EQ(Desk().m_bClosing, 0);
    badTrailer();
    const std::string again = "消息检验不合格,重连服务器";
    EXPECT_EQ(shown, (std::vector<std::string>{again, again, again, "不能连接服务器，游戏结束"}));
    EXPECT_EQ(Desk().m_bClosing, 1);
    EXPECT_FALSE(host->wnd.KillTimer(DeskTimers::kDataWatchdog)) << "nothing reconnects behind the notice";
}

TEST_F(ReceiveLoopTest, SkippedGameMessagesWaitForTheStateMessage) {
    DealAndDecide();
    const size_t plays = Desk().m_vPlays.size();
    Desk().m_bSkipGameMessages = 1;
    host->wnd.SetTimer(DeskTimers::kStateWatchdog, DeskTimers::kWatchdogPeriod);
    net->calls.clear();
    Deliver(MSG_PLAYED, Played(0, {4}, 1, 0, 0, 6));
    EXPECT_EQ(LastCall(), "Receive 32");
    EXPECT_EQ(Desk().m_vPlays.size(), plays) << "dropped";
    Deliver(MSG_SEAT_STATES, Body(10).I16(0, 2).I16(2, -1).I16(4, 1));
    EXPECT_EQ(Desk().m_bSkipGameMessages, 0);
    EXPECT_FALSE(host->wnd.KillTimer(DeskTimers::kStateWatchdog)) << "the state message ended the watchdog";
    EXPECT_TRUE(IsWindowVisible(host->Button(112))) << "my state -1: the start button";

    // After the hand's last play nobody is to move: that state ends the skipping as well.
    Desk().m_bSkipGameMessages = 1;
    Deliver(MSG_RECOVER_STATE,
            Body(148).I16(4, 1).I32(8, 2).I16(12, -1).I16(106, 1).I16(108, 1).I16(110, 1).Cards(112, {30}));
    EXPECT_EQ(Desk().m_bSkipGameMessages, 0);
    EXPECT_EQ(Desk().m_bHandInProgress, 1);
}

// A connection lost while I was to bid comes back after the bidding: the recovered play leaves no bid
// button to press, whose bid the server would never take.
TEST_F(ReceiveLoopTest, ARecoveredPlayEndsABiddingTheConnectionInterrupted) {
    Deliver(MSG_GAME_START, Body(6).I16(2, 1).I16(4, 1));
    Deliver(MSG_NEW_HAND, Body(42).I16(2, 0).I16(4, 5).Cards(6, {4, 5, 6, 7, 8}));
    ASSERT_TRUE(IsWindowVisible(host->Button(119))) << "my bid";
    Desk().m_bSkipGameMessages = 1; // the reconnection's entry
    Deliver(MSG_RECOVER_STATE, Body(108).I16(0, 1).I16(4, 1).I32(8, 2).I16(12, 1).Cards(16, {4, 5, 6, 7, 8}));
    for (int bid : {113, 114, 115, 119}) EXPECT_FALSE(IsWindowVisible(host->Button(bid))) << bid;
}

TEST_F(ReceiveLoopTest, TheHandResultSwitchesBothButtonsOff) {
    DealAndDecide();
    EXPECT_TRUE(Enabled(106)) << "the landlord leads";
    // The last play of the hand names me to lead the trick that never comes.
    Deliver(MSG_PLAYED, Played(0, {4, 5, 6, 7, 8, 9, 10}, 0, 1, 1, 0));
    clock.advance(kResumeDelay);
    Deliver(MSG_HAND_RESULT, Body(20 + 74).I16(18, 1).I16(20, 1).Cards(22, {11, 12}).Cards(58, {11}));
    EXPECT_FALSE(Enabled(106));
    EXPECT_FALSE(Enabled(107));
    // The seat with cards left gets them as its last play.
    ASSERT_FALSE(Desk().m_vPlays.empty());
    EXPECT_EQ(Desk().m_vPlays.back().m_nSeat, 1);
    EXPECT_EQ(Desk().m_vPlays.back().m_vCards.size(), 1u);
}

TEST_F(ReceiveLoopTest, StateMessagesSetTheHandNumberAndForgetAnotherHandsPlays) {
    DealAndDecide();
    Deliver(MSG_PLAYED, Played(0, {4}, 1, 0, 0, 6));
    ASSERT_EQ(Desk().m_vPlays.size(), 1u);
    // The same hand after a reconnection keeps what was recorded.
    Deliver(MSG_RECOVER_STATE,
            Body(108).I16(0, 1).I16(2, 0).I16(4, 0).I32(8, 3).I16(12, 1).Cards(16, {4, 5}));
    EXPECT_EQ(Desk().m_vPlays.size(), 1u);
    SHORT hand = 0;
    Desk().m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    EXPECT_EQ(hand, 1);
    // Another hand: the histories are emptied and the engine counts the server's hand.
    Deliver(MSG_DEAL,
            Body(48).I16(0, 9).I16(2, 1).I16(4, -1).I16(6, 2).I16(8, -1).I16(10, -1).Cards(12, {20, 21}));
    EXPECT_TRUE(Desk().m_vPlays.empty());
    Desk().m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    EXPECT_EQ(hand, 9);
    Deliver(MSG_RECOVER_STATE, Body(148)
                                   .I16(0, 12)
                                   .I16(2, 3)
                                   .I16(4, 2)
                                   .I32(8, 2)
                                   .I16(12, 2)
                                   .I16(106, 1)
                                   .I16(108, 3)
                                   .I16(110, 1)
                                   .Cards(112, {30}));
    Desk().m_pIArithmetic.Call(&IArithmetic::GetHandNo, &hand);
    EXPECT_EQ(hand, 12);
    EXPECT_EQ(Desk().m_nTrickNo, 4) << "three tricks done";
    EXPECT_EQ(Desk().m_bHandInProgress, 1);
}

// A byte that is no card (here 63) is shown as it came but kept out of the history, so the hand saved
// afterwards loads for review.
TEST_F(ReceiveLoopTest, ANoCardIsNeverRecordedAndTheSavedHandLoads) {
    DealAndDecide();
    plat::test::ScriptModal(plat::test::PressButton(IDOK)); // the card-code notice
    Deliver(MSG_PLAYED, Played(1, {12, 63}, 2, 0, 0, 23));
    ASSERT_FALSE(Desk().m_vPlays.empty());
    const PlayRecord& play = Desk().m_vPlays.back();
    ASSERT_EQ(play.m_vCards.size(), 1u);
    EXPECT_EQ(play.m_vCards[0].m_nValue, 3);

    const std::string path = std::string(std::getenv("ORVANE_TEST_DIR")) + "/nocard.lrd";
    plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
    plat::test::ScriptModal(plat::test::PressButton(IDOK)); // saved
    Desk().SaveHand();
    CHandStorage loaded;
    try {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    } catch (CException* e) {
        e->Delete();
        ADD_FAILURE() << "the saved hand is refused";
    }
    ASSERT_EQ(loaded.m_vHandPlays.size(), Desk().m_vPlays.size());
}

TEST_F(ReceiveLoopTest, SelectionsAboveThirtyFiveCardsAreRefused) {
    DealAndDecide();
    std::vector<card> cards;
    for (int i = 0; i < 36; ++i) cards.push_back(card{i % 4, 3 + (i / 4) % 11});
    net->calls.clear();
    plat::test::ScriptModal([&](HWND) { clock.advance(2000); }); // the notice times out
    Desk().SendPlay(36, cards.data());
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << "the refused-play notice";
    EXPECT_TRUE(net->sent.empty());
    Desk().SendPlay(35, cards.data());
    ASSERT_EQ(net->sent.size(), 1u);
    const std::vector<BYTE>& frame = net->sent[0];
    ASSERT_EQ(frame.size(), 32u + 40 + 17);
    EXPECT_EQ(frame[32 + 2] * 256 + frame[32 + 3], 35);
    EXPECT_NE(frame[32 + 4 + 34], 0);
    EXPECT_EQ(frame[32 + 4 + 35], 0) << "the field ends in a zero byte";
}

// Pressing 开始 sends the ready message and empties every seat's line of the trick board.
TEST_F(ReceiveLoopTest, TheStartButtonEmptiesTheSeatLinesOfTheTrickBoard) {
    IShowBoard* board = host->board->Control();
    const HWND window = host->board->ControlWindow()->m_hWnd;
    host->board->SetBoardColor(RGB(255, 255, 255), 0); // the test's skin colour is black, as the text
    for (SHORT s = 0; s < 4; ++s) board->SetString(0, SHORT(500 + s), 4, LONG_PTR("张三"));
    Desk().m_pTable.Call(&ICommTable::StartDeal);
    plat::test::PumpMessages();
    ASSERT_TRUE(host->Ready(112));
    plat::test::Click(host->Button(112));
    ASSERT_EQ(net->sent.size(), 1u);
    MessageHeader sent;
    std::memcpy(&sent, net->sent[0].data(), sizeof sent);
    HeaderToHost(sent);
    EXPECT_EQ(sent.m_nType, MSG_READY);
    for (SHORT s = 0; s < 4; ++s) EXPECT_TRUE(BoardShows(board, window, 0, SHORT(500 + s), "")) << s;
}

TEST_F(ReceiveLoopTest, EverySendRestartsTheKeepAliveAndAWatcherSendsNothing) {
    DealAndDecide();
    struct Move {
        const char* what;
        std::function<void()> send;
    };
    card one{0, 3};
    const Move moves[] = {
        {"ready", [&] { Desk().OnRequestDeal(); }}, {"bid", [&] { Desk().SendBid(2); }},
        {"pass", [&] { Desk().SendPass(); }},       {"play", [&] { Desk().SendPlay(1, &one); }},
        {"expose", [&] { Desk().SendExpose(); }},
    };
    for (const Move& m : moves) {
        host->wnd.KillTimer(DeskTimers::kKeepAlive);
        const size_t before = net->sent.size();
        m.send();
        EXPECT_EQ(net->sent.size(), before + 1) << m.what;
        EXPECT_TRUE(host->wnd.KillTimer(DeskTimers::kKeepAlive)) << m.what;
    }
    g_bIsPlayer = 0;
    const size_t before = net->sent.size();
    for (const Move& m : moves) m.send();
    EXPECT_EQ(net->sent.size(), before);
    g_bIsPlayer = 1;
}

// A hand file for review: missing or cut short, the user is told and the start fails; whole, it fills the
// histories and my starting hand.
TEST_F(ReceiveLoopTest, LoadingAHandForReview) {
    const std::string dir = std::string(std::getenv("ORVANE_TEST_DIR")) + "/";
    // The hand file as a saving client writes it, little-endian: owner, title, subtype, seats, no persons,
    // then the plays (hand, trick, seat, count, colour and value of each card).
    std::vector<BYTE> file;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) file.push_back(BYTE(v >> (8 * i)));
    };
    put(kMe, 4);
    put(0, 1); // an empty title
    put(0, 2);
    put(4, 2);
    put(0, 4);
    struct Play {
        int hand, trick, seat;
        std::vector<card> cards;
    };
    const Play plays[] = {{1, 1, 0, {card{0, 3}, card{1, 3}}}, {1, 1, 1, {}}, {1, 2, 2, {card{2, 14}}}};
    put(3, 4);
    for (const Play& p : plays) {
        put(uint32_t(p.hand), 2);
        put(uint32_t(p.trick), 2);
        put(uint32_t(p.seat), 2);
        put(uint32_t(p.cards.size()), 4);
        for (const card& c : p.cards) {
            put(uint32_t(c.m_nColor), 4);
            put(uint32_t(c.m_nValue), 4);
        }
    }
    std::ofstream(dir + "hand.lrd", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    std::ofstream(dir + "cut.lrd", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size() - 5));
    for (const char* bad : {"missing.lrd", "cut.lrd"}) {
        host->services.reviewFile = (dir + bad).c_str();
        host->services.startFailed = 0;
        plat::test::ScriptModal(plat::test::PressButton(IDOK));
        Desk().LoadReview();
        EXPECT_EQ(plat::test::PendingModalScripts(), 0u) << bad << ": a message dialog";
        EXPECT_EQ(host->services.startFailed, 1) << bad;
        EXPECT_TRUE(Desk().m_vPlays.empty()) << bad;
    }
    host->services.reviewFile = (dir + "hand.lrd").c_str();
    host->services.startFailed = 0;
    Desk().LoadReview();
    EXPECT_EQ(host->services.startFailed, 0);
    ASSERT_EQ(Desk().m_vPlays.size(), 3u);
    EXPECT_EQ(Desk().m_vPlays[2].m_nTrickNo, 2);
    ASSERT_EQ(Desk().m_vHands.size(), 4u);
    EXPECT_EQ(Desk().m_vHands[0].m_vCards.size(), 2u) << "my starting hand";
    EXPECT_TRUE(Desk().m_vHands[1].m_vCards.empty()) << "a seat that only passed";
    EXPECT_EQ(Desk().m_vHands[3].m_nTrickNo, -1);
}

} // namespace
