// A hand through the play table with the real table control and rules engine: the test's game layer plays
// it as the game server's messages would drive it (a scripted peer that echoes my plays), the rules-engine
// events wired as the table window wires them. Then the hand is saved through the save dialog, read back by
// the independent reader, loaded in review mode and replayed by step, by trick, backwards and on timer 210,
// the table's card areas read at each step.
#include "desk_fixture.h"

#include <felto/poke_iface.h>
#include <framework/card_code.h>
#include <platform/axhost.h>
#include <platform/dialog.h>
#include <platform/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <utility>

using namespace desktest;
using plat::test::ScriptModal;
using plat::test::ShownModals;

namespace {

constexpr DWORD kMe = 10;
constexpr short kDesk = 2;

card C(int value, int colour) {
    return card{colour, value};
}
using Cards = std::vector<card>;

std::string Text(const Cards& cards) {
    std::string s;
    for (const card& c : cards)
        s += (s.empty() ? "" : " ") + std::to_string(c.m_nValue) + "/" + std::to_string(c.m_nColor);
    return s;
}

// The test's game layer: what the landlord layer does with the server's messages, reduced to plays.
class FlowDesk : public TestDesk {
public:
    std::vector<Cards> sent;
    int autoSends = 0;
    CString title = "斗地主 第2桌";
    CString reviewFile;

    void SendPlay(short count, card* cards) override { sent.emplace_back(cards, cards + count); }
    void AutoSend() override {
        ++autoSends;
        CVynPokeFeltDeskImp::AutoSend();
    }
    CString GetComInfo() override { return title; }
    CString GetReviewFileName() override { return reviewFile; }
    // Timer 210 as the game layer handles it in review mode.
    void OnTimer(CWnd* pWnd, int id) override {
        if (id != int(DeskTimers::kAutoReview)) {
            OnNetTimer(pWnd, id);
            return;
        }
        if (size_t(m_nReviewPos) == m_vPlays.size()) KillDeskTimer(DeskTimers::kAutoReview);
        ReviewStep();
    }
    // A play or pass the server announces: recorded, shown, and handed to the engine; next seat's clock.
    void Played(short seat, Cards cards, short next) {
        SHORT hand = 0, trick = 0;
        m_pArithmetic.Call(&ICommArithmetic::GetHandNo, &hand);
        m_pArithmetic.Call(&ICommArithmetic::GetTrickNo, &trick);
        if (trick != m_nTrickNo) {
            m_nTrickNo = trick;
            ShowTrick();
        }
        const short l = GetLocFromSeatNo(seat), nl = next < 0 ? -1 : GetLocFromSeatNo(next);
        if (!cards.empty() && !m_vTricks.empty()) m_vTricks.back().push_back(TrickPlay{seat, cards});
        m_vPlays.push_back(PlayRecord{hand, trick, seat, cards});
        card* data = cards.empty() ? nullptr : cards.data();
        m_pTable.Call(&ICommTable::SetRecvCards, l, SHORT(cards.size()), data, SHORT(0), SHORT(1), SHORT(0),
                      SHORT(0));
        if (g_bIsPlayer)
            m_pArithmetic.Call(&ICommArithmetic::SetRecvCards, l, l, nl, SHORT(cards.size()), data);
        if (next >= 0) m_pTable.Call(&ICommTable::StartChoice, nl);
    }
    // The trick is over: the next one starts with its leader.
    void StartNextTrick(short seat) {
        const short loc = GetLocFromSeatNo(seat);
        m_pTable.Call(&ICommTable::StartOneTrick, loc);
        m_pArithmetic.Call(&ICommArithmetic::StartOneTrick, loc);
    }
    // The hand is over: a seat's cards left are its last record.
    void Remaining(short seat, Cards cards) {
        SHORT hand = 0;
        m_pArithmetic.Call(&ICommArithmetic::GetHandNo, &hand);
        m_vPlays.push_back(PlayRecord{hand, m_nTrickNo, seat, cards});
    }
};

// The table window: the network events, and the rules engine's hand and trick starts.
class FlowHost : public HostWnd {
public:
    FlowDesk* flow = nullptr;
    void OnStartNewHand(SHORT loc) { flow->StartTrick(loc); }
    void OnStartNewTrick(SHORT loc) { flow->RecordTrickStart(loc); }
    void OnTableTimeOut(SHORT loc) { flow->OnTimeOut(loc); }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&FlowHost::OnStartNewHand>(kArithmeticControlId, 1),
            plat::OnEvent<&FlowHost::OnStartNewTrick>(kArithmeticControlId, 3),
            plat::OnEvent<&FlowHost::OnTableTimeOut>(kTableControlId, TableEventDisp::TimeOut),
        };
        return map;
    }
};

// What the play table asks of a score board (the adapter itself is tested against the real board).
class RecordingBoard : public CVynPokeShowBoardImp {
public:
    std::vector<std::string> calls;
    BOOL CreateShowBoardControl(CWnd*) override { return FALSE; }
    HBITMAP GetCardBitmap() override { return nullptr; }
    HBITMAP GetCardBackBitmap() override { return nullptr; }
    HBITMAP GetSmallCardBitmap() override { return nullptr; }
    void ClearCardLines() override { calls.push_back("clear"); }
    void ShowHandAndTrick(SHORT hand, SHORT trick) override {
        calls.push_back("hand " + std::to_string(hand) + " trick " + std::to_string(trick));
    }
    void AddCardLine(const char* text, SHORT count, const card* cards, SHORT xinter, SHORT yinter, SHORT sep,
                     SHORT issort, SHORT is_separate) override {
        calls.push_back("line " + std::string(text) + ": " + Text(Cards(cards, cards + count)) + " (" +
                        std::to_string(xinter) + "," + std::to_string(yinter) + "," + std::to_string(sep) +
                        "," + std::to_string(issort) + "," + std::to_string(is_separate) + ")");
    }
    void RemoveCards(SHORT line, SHORT pivot, SHORT count, const card* cards) override {
        calls.push_back("remove " + std::to_string(line) + "/" + std::to_string(pivot) + ": " +
                        Text(Cards(cards, cards + count)));
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

HWND FindById(HWND parent, int id) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id) return child;
        if (HWND found = FindById(child, id)) return found;
    }
    return nullptr;
}

// The cards a card area of the table shows, in fan order; "-" for a hidden area.
std::string AreaCards(HWND table, int id) {
    HWND area = FindById(table, id);
    if (!area) return "no area";
    if (!IsWindowVisible(area)) return "-";
    plat::ComPtr<IUnknown> unk;
    if (FAILED(AtlAxGetControl(area, unk.ReleaseAndGetAddressOf()))) return "no control";
    auto poke = unk.As<ICardPictureControl>();
    SHORT n = 0;
    poke->GetCardCount(&n);
    Cards cards;
    for (SHORT i = 0; i < n; ++i) {
        SHORT v = 0, c = 0;
        poke->GetCardAt(i, &v, &c);
        cards.push_back(C(v, c));
    }
    return Text(cards);
}

// The cards of a text in one order: the table shows a play in its own.
std::string Sorted(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> cards;
    for (std::string c; in >> c;) cards.push_back(c);
    std::sort(cards.begin(), cards.end());
    std::string out;
    for (const std::string& c : cards) out += (out.empty() ? "" : " ") + c;
    return out.empty() ? text : out;
}

std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) out += {digits[c >> 4], digits[c & 15]};
    return out.empty() ? "-" : out;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class HandReviewTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        char tmpl[] = "/tmp/hand_review_XXXXXX";
        ASSERT_TRUE(mkdtemp(tmpl));
        dir = tmpl;
        pack = LoadLibrary(PACK_DIR "\\landres01.dll");
        ASSERT_TRUE(pack);
        g_hCardsLarge = LoadBitmap(pack, "CARDS_LARGE");
        g_hCardsBack = LoadBitmap(pack, "CARDS_BACK");
        ASSERT_TRUE(table.CreateEx(0, nullptr, "table window", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                   nullptr));
    }
    void TearDown() override {
        table.desk = nullptr;
        desk.reset();
        table.DestroyWindow();
        for (HBITMAP* b : {&g_hCardsLarge, &g_hCardsBack}) {
            DeleteObject(*b);
            *b = nullptr;
        }
        if (pack) FreeLibrary(pack);
        plat::test::RunProgram("/bin/rm", {"-rf", dir});
        DeskFixture::TearDown();
    }
    // A play table for me at seat 0 of my desk, the two others at seats 1 and 2.
    void Open() {
        desk = std::make_unique<FlowDesk>();
        desk->myId = kMe;
        desk->mySeat = 0;
        for (short seat = 0; seat < 3; ++seat) {
            PersonRecord p;
            p.id = kMe + DWORD(seat);
            std::snprintf(p.nickname, sizeof p.nickname, "玩家%d", seat);
            std::snprintf(p.username, sizeof p.username, "user%d", seat);
            p.deskno = kDesk;
            p.seatno = seat;
            p.status = 4;
            desk->persons.Add(p);
        }
        PersonRecord watcher; // at my desk, not saved
        watcher.id = 99;
        watcher.deskno = kDesk;
        watcher.status = 5;
        desk->persons.Add(watcher);
        table.desk = table.flow = desk.get();
        ASSERT_TRUE(desk->Create(&table, &table));
        desk->CloseStatusNotice();
    }
    std::string Area(int id) { return AreaCards(desk->m_wndTable.m_hWnd, id); }
    std::string Played(short loc) { return Area(301 + loc); }
    std::string MyHand() { return Area(300); }
    // Answers the save dialog with path and reads the notice that follows; the texts of the modals shown.
    std::vector<std::string> Save(const std::string& path, bool overwrite = false) {
        const size_t before = ShownModals().size();
        ScriptModal(plat::test::AnswerFileDialog(path));
        if (overwrite) ScriptModal(plat::test::PressButton(IDYES));
        std::string notice = "no notice";
        ScriptModal([&](HWND dialog) {
            if (auto* d = dynamic_cast<CMessageDialog*>(CWnd::FromHandlePermanent(dialog)))
                notice = d->m_strText.GetString();
            plat::test::KeyPress(VK_RETURN);
        });
        desk->SaveHand();
        std::vector<std::string> shown;
        for (size_t i = before; i + 1 < ShownModals().size(); ++i) {
            const auto& m = ShownModals()[i];
            shown.push_back(m.kind == plat::test::ModalKind::kFileDialog ? "file dialog" : m.text);
        }
        shown.push_back(notice);
        return shown;
    }

    FlowHost table;
    HMODULE pack = nullptr;
    std::string dir;
    std::unique_ptr<FlowDesk> desk;
};

const Cards kMyDeal = {C(3, 0), C(3, 1), C(7, 2), C(13, 3), C(14, 0)};

std::vector<char> Bytes(const Cards& cards) {
    std::vector<char> out;
    for (const card& c : cards) out.push_back(char(((c.m_nValue == 14 ? 1 : c.m_nValue) << 2) | c.m_nColor));
    return out;
}

} // namespace

TEST_F(HandReviewTest, AHandIsPlayedSavedReadBackAndReplayed) {
    Open();
    // The start and the deal.
    desk->OnStartResult(1, 1);
    EXPECT_EQ(desk->m_bGameStarted, 1);
    desk->DealMyCards(0, nullptr);
    EXPECT_EQ(desk->m_bMyCardsDealt, 0) << "nothing dealt";
    const std::vector<char> deal = Bytes(kMyDeal);
    desk->DealMyCards(short(deal.size()), deal.data());
    EXPECT_EQ(desk->m_bMyCardsDealt, 1);
    desk->OnNewHand(0);
    // The engine's hand start began trick 1, the bidding's; the first trick of plays is 2.
    EXPECT_EQ(desk->m_nTrickNo, 1);
    desk->StartNextTrick(0);
    EXPECT_EQ(desk->m_nTrickNo, 2);
    ASSERT_EQ(desk->m_vTricks.size(), 2u);
    EXPECT_EQ(MyHand(), "14/0 13/3 7/2 3/1 3/0") << "my hand as the table sorts it";

    // Trick 2: my pair, accepted by the engine, goes out with no clock running; the server echoes it.
    Cards pair = {C(3, 0), C(3, 1)};
    desk->m_pTable.Call(&ICommTable::StartChoice, SHORT(0));
    desk->OnRequestSend(2, pair.data());
    ASSERT_EQ(desk->sent.size(), 1u);
    EXPECT_EQ(Text(desk->sent[0]), "3/0 3/1");
    clock.advance(30000);
    EXPECT_EQ(desk->autoSends, 0) << "my clock stopped before the play went out";
    desk->Played(0, pair, 1);
    desk->Played(1, {C(5, 2), C(5, 3)}, 2);
    desk->Played(2, {}, 0);
    desk->StartNextTrick(1); // my pass closed the trick: not shown, not recorded
    EXPECT_EQ(desk->m_nTrickNo, 3);
    // Trick 3.
    desk->Played(1, {C(9, 0)}, 2);
    desk->Played(2, {C(12, 1)}, 0);
    Cards king = {C(13, 3)};
    desk->OnRequestSend(1, king.data());
    ASSERT_EQ(desk->sent.size(), 2u);
    desk->Played(0, king, 1);
    desk->Played(1, {}, 2);
    desk->StartNextTrick(0);
    // Trick 4: a selection that is no pattern is refused and stays; my clock runs out and the automatic
    // move is asked for; then I play.
    Cards mixed = {C(7, 2), C(14, 0)};
    ScriptModal([&](HWND dialog) {
        auto* notice = dynamic_cast<CTimerDialog*>(CWnd::FromHandlePermanent(dialog));
        ASSERT_TRUE(notice);
        EXPECT_STREQ(notice->m_strText, "不符合出牌规则");
        EXPECT_EQ(notice->m_nTimeout, 2000);
        clock.advance(2000);
    });
    desk->OnRequestSend(2, mixed.data());
    EXPECT_EQ(desk->sent.size(), 2u);
    desk->m_pTable.Call(&ICommTable::StartChoice, SHORT(0));
    clock.advance(30000);
    EXPECT_EQ(desk->autoSends, 1) << "my clock's time-out";
    desk->OnTimeOut(1);
    EXPECT_EQ(desk->autoSends, 1) << "another seat's clock is not mine";
    Cards seven = {C(7, 2)};
    desk->OnRequestSend(1, seven.data());
    desk->Played(0, seven, 1);
    desk->Played(1, {C(2, 0)}, 2);
    desk->Remaining(0, {C(14, 0)});
    desk->Remaining(2, {C(4, 2), C(4, 3)});

    // The history: tricks recorded on the table's numbering, plays and passes in order.
    const std::vector<PlayRecord> plays = desk->m_vPlays;
    ASSERT_EQ(plays.size(), 11u);
    std::vector<int> tricks;
    for (const PlayRecord& p : plays) tricks.push_back(p.m_nTrickNo);
    EXPECT_EQ(tricks, (std::vector<int>{2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}));
    ASSERT_EQ(desk->m_vTricks.size(), 4u);
    EXPECT_EQ(desk->m_vTricks[1].size(), 2u) << "a pass is no trick play";
    std::vector<card> mine;
    desk->GetHandOfSeat(0, mine);
    EXPECT_EQ(Text(mine), "3/0 3/1 13/3 7/2 14/0");

    // Saved through the save form of the dialog; again over the same file, after the overwrite question.
    const std::string path = dir + "/hand.sav";
    EXPECT_EQ(Save(path), (std::vector<std::string>{"file dialog", "保存成功"}));
    std::vector<std::string> again = Save(path, true);
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[0], "file dialog");
    EXPECT_NE(again[1].find("hand.sav"), std::string::npos) << "the overwrite question: " << again[1];
    EXPECT_EQ(again[2], "保存成功");
    EXPECT_EQ(ShownModals()[ShownModals().size() - 3].flags & OFN_OVERWRITEPROMPT,
              DWORD(OFN_OVERWRITEPROMPT));
    // A name that cannot be made a regular file is never reported as saved.
    EXPECT_EQ(Save("/dev/null", true).back(), "保存失败");

    // The independent reader: owner, title, the three players at my desk (no watcher), every play.
    const std::string text = dir + "/hand.txt";
    ASSERT_EQ(plat::test::RunProgram(PYTHON3, {HAND_READER, path, text}), 0);
    std::vector<std::string> lines = ReadLines(text);
    ASSERT_EQ(lines.size(), 4u + 3u + 11u);
    EXPECT_EQ(lines[0], "owner 10");
    EXPECT_EQ(lines[1], "title " + Hex("斗地主 第2桌"));
    EXPECT_EQ(lines[2], "subtype " + std::to_string(g_nSubType));
    EXPECT_EQ(lines[3], "seats 3");
    for (int seat = 0; seat < 3; ++seat)
        EXPECT_EQ(lines[size_t(4 + seat)].rfind("person " + Hex("user" + std::to_string(seat)) + " " +
                                                    Hex("玩家" + std::to_string(seat)) + " ",
                                                0),
                  0u)
            << lines[size_t(4 + seat)];
    EXPECT_EQ(lines[7], "play 1 2 0 0,3 1,3");
    EXPECT_EQ(lines[9], "play 1 2 2");
    EXPECT_EQ(lines[17], "play 1 4 2 2,4 3,4");

    // Review mode: a new table loads the file; the panel is each seat's cards at the start.
    table.desk = nullptr;
    desk.reset();
    g_bReview = 1;
    Open();
    desk->reviewFile = path.c_str();
    ASSERT_TRUE(desk->LoadReview());
    ASSERT_EQ(desk->m_vPlays.size(), plays.size());
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_TRUE(desk->m_vPlays[i] == plays[i]) << i;
    ASSERT_EQ(desk->m_vHands.size(), 3u);
    EXPECT_EQ(Text(desk->m_vHands[0].m_vCards), "3/0 3/1 13/3 7/2 14/0");
    EXPECT_EQ(Text(desk->m_vHands[2].m_vCards), "12/1 4/2 4/3");
    EXPECT_EQ(desk->m_vHands[1].m_nTrickNo, -1);
    EXPECT_EQ(MyHand(), "14/0 13/3 7/2 3/1 3/0");

    // What the table shows after each step: a new trick clears the played cards, a pass shows none.
    std::vector<std::map<short, std::string>> expected;
    {
        std::map<short, std::string> shown;
        SHORT trick = 0;
        for (const PlayRecord& p : plays) {
            if (p.m_nTrickNo != trick) shown.clear();
            trick = p.m_nTrickNo;
            shown[desk->GetLocFromSeatNo(p.m_nSeat)] = Text(p.m_vCards);
            expected.push_back(shown);
        }
    }
    auto check = [&](const std::map<short, std::string>& want, const std::string& when) {
        for (short loc = 0; loc < 3; ++loc) {
            auto it = want.find(loc);
            const std::string got = Sorted(Played(loc));
            if (it == want.end() || it->second.empty())
                EXPECT_TRUE(got == "-" || got.empty()) << when << ", location " << loc << ": " << got;
            else
                EXPECT_EQ(got, Sorted(it->second)) << when << ", location " << loc;
        }
    };
    for (size_t i = 0; i < plays.size(); ++i) {
        desk->ReviewStep();
        EXPECT_EQ(desk->m_nReviewPos, SHORT(i + 1));
        check(expected[i], "step " + std::to_string(i));
    }
    // Past the end: the position goes to the last play and nothing changes.
    desk->ReviewStep();
    EXPECT_EQ(desk->m_nReviewPos, 10);
    check(expected.back(), "past the end");

    // Automatically: from the end the replay starts over, one play a second on timer 210, and the timer
    // stops after the last. There is no review board here (as in the landlord client): nothing breaks.
    desk->AutoReviewStep();
    EXPECT_EQ(desk->m_nReviewPos, 0);
    EXPECT_EQ(desk->m_vHands.size(), 3u) << "rebuilt, not appended";
    for (size_t i = 0; i < plays.size(); ++i) {
        clock.advance(1000);
        EXPECT_EQ(desk->m_nReviewPos, SHORT(i + 1));
        check(expected[i], "auto step " + std::to_string(i));
    }
    clock.advance(1000);
    EXPECT_EQ(desk->m_nReviewPos, 10) << "the last tick kills the timer and leaves the last index";
    EXPECT_FALSE(table.KillTimer(DeskTimers::kAutoReview)) << "stopped";
    clock.advance(5000);
    EXPECT_EQ(desk->m_nReviewPos, 10);

    // Backwards from right after the last play: there is no play at the position, the last one goes.
    desk->ReviewStep();
    EXPECT_EQ(desk->m_nReviewPos, 11) << "right after the last play was shown";
    desk->ReviewStepBack();
    EXPECT_EQ(desk->m_nReviewPos, 9) << "stepped back from the last play";
    std::map<short, std::string> back = expected.back();
    back.erase(desk->GetLocFromSeatNo(2));
    check(back, "one step back");

    // By trick: from the start, then past the last trick round to the first again.
    desk->m_nTrickNo = 0;
    desk->ReviewNextTrick();
    EXPECT_EQ(desk->m_nTrickNo, 2) << "no trick 0: the replay starts at the first recorded trick";
    desk->ReviewNextTrick();
    EXPECT_EQ(desk->m_nTrickNo, 3);
    check(expected[2], "trick 2");
    desk->ReviewNextTrick();
    desk->ReviewNextTrick();
    check(expected[10], "trick 4");
    EXPECT_EQ(desk->m_nTrickNo, 5);
    desk->ReviewNextTrick();
    EXPECT_EQ(desk->m_nTrickNo, 2);
    desk->m_nTrickNo = 3;
    desk->ReviewPrevTrick();
    EXPECT_EQ(desk->m_nTrickNo, 2);
    check(expected[6], "trick 3 again");

    // The automatic review in the middle of a hand only restarts the timer.
    desk->m_nReviewPos = 4;
    desk->AutoReviewStep();
    EXPECT_EQ(desk->m_nReviewPos, 4);
    clock.advance(1000);
    EXPECT_EQ(desk->m_nReviewPos, 5);

    // Saving does nothing in review mode.
    const size_t modals = ShownModals().size();
    desk->SaveHand();
    EXPECT_EQ(ShownModals().size(), modals);
}

TEST_F(HandReviewTest, AWatcherSeesTheHandFromTrickOneAndCannotPlay) {
    g_bIsPlayer = 0;
    Open();
    RecordingBoard board;
    desk->SetShowBoards(&board, nullptr);
    desk->OnStartResult(3, 1);
    EXPECT_EQ(board.Take(), std::vector<std::string>{"hand 3 trick 1"});
    const std::vector<char> deal = Bytes(kMyDeal);
    desk->DealMyCards(short(deal.size()), deal.data());
    EXPECT_EQ(desk->m_bMyCardsDealt, 0) << "only a player's own cards count as dealt";
    EXPECT_EQ(MyHand(), "14/0 13/3 7/2 3/1 3/0") << "the watched player's cards";
    desk->OnNewHand(0);
    EXPECT_TRUE(desk->m_vTricks.empty()) << "the engine counts no trick for a watcher's hand start";
    EXPECT_EQ(board.Take(), (std::vector<std::string>{"clear", "hand 3 trick 1", "clear"}));
    desk->StartNextTrick(0);
    EXPECT_EQ(desk->m_nTrickNo, 1);
    // No play, no clock of mine, no notice.
    Cards pair = {C(3, 0), C(3, 1)};
    desk->OnRequestSend(2, pair.data());
    desk->OnTimeOut(0);
    EXPECT_TRUE(desk->sent.empty());
    EXPECT_EQ(desk->autoSends, 0);
    EXPECT_TRUE(ShownModals().empty());
}

TEST_F(HandReviewTest, AStartThatFailedLeavesTheTableOpenWithANotice) {
    Open();
    std::string text;
    int timeout = 0;
    ScriptModal([&](HWND dialog) {
        auto* notice = dynamic_cast<CTimerDialog*>(CWnd::FromHandlePermanent(dialog));
        ASSERT_TRUE(notice);
        text = notice->m_strText.GetString();
        timeout = notice->m_nTimeout;
        clock.advance(2000);
    });
    desk->OnStartResult(1, 0);
    EXPECT_EQ(text, "由于网络故障,游戏结束");
    EXPECT_EQ(timeout, 2000);
    EXPECT_EQ(desk->m_bClosing, 1);
    EXPECT_EQ(desk->m_bGameStarted, 1);
    EXPECT_EQ(desk->closed, 0);
}

TEST_F(HandReviewTest, TheTrickBoardPagesThroughTheRecordedTricks) {
    Open();
    RecordingBoard board;
    desk->SetShowBoards(&board, nullptr);
    desk->OnStartResult(1, 1);
    const std::vector<char> deal = Bytes(kMyDeal);
    desk->DealMyCards(short(deal.size()), deal.data());
    desk->OnNewHand(0);
    desk->StartNextTrick(0);
    desk->Played(0, {C(3, 0), C(3, 1)}, 1);
    desk->Played(1, {C(5, 2), C(5, 3)}, 2);
    desk->Played(2, {}, 0);
    desk->StartNextTrick(1);
    desk->Played(1, {C(9, 0)}, 2);
    board.Take();

    desk->m_nTrickNo = 2;
    desk->ShowTrick();
    EXPECT_EQ(board.Take(),
              (std::vector<std::string>{"clear", "hand 1 trick 2", "line 玩家0: 3/0 3/1 (10,25,2,0,0)",
                                        "line 玩家1: 5/2 5/3 (10,25,2,0,0)"}))
        << "a pass shows no line";
    desk->NextTrick();
    EXPECT_EQ(board.Take(),
              (std::vector<std::string>{"clear", "hand 1 trick 3", "line 玩家1: 9/0 (10,25,2,0,0)"}));
    desk->NextTrick();
    desk->NextTrick();
    EXPECT_EQ(desk->m_nTrickNo, 5) << "counts on past the recorded tricks";
    EXPECT_TRUE(board.Take().empty()) << "and shows nothing there";
    desk->m_nTrickNo = 1;
    desk->PrevTrick();
    EXPECT_EQ(desk->m_nTrickNo, 1);
    EXPECT_TRUE(board.Take().empty());
    desk->PrevTrick();
    desk->m_nTrickNo = 2;
    desk->PrevTrick();
    EXPECT_EQ(board.Take(), (std::vector<std::string>{"clear", "hand 1 trick 1"}))
        << "the bidding's trick, empty";
}

TEST_F(HandReviewTest, ReviewWithoutPlaysBadFilesAndTheReviewBoard) {
    g_bReview = 1;
    Open();
    // No plays: nothing to step to, either way, and nothing breaks.
    desk->ReviewStep();
    EXPECT_EQ(desk->m_nReviewPos, -1);
    desk->ReviewStepBack();
    EXPECT_EQ(desk->m_nReviewPos, 0);
    desk->ReviewStepBack();
    EXPECT_EQ(desk->m_nReviewPos, 0);
    desk->ReviewPrevTrick();
    desk->ReviewNextTrick();
    desk->AutoReviewStep();
    EXPECT_TRUE(table.KillTimer(DeskTimers::kAutoReview));

    // A file without a name, a missing one, a short one: refused, nothing changes.
    EXPECT_FALSE(desk->LoadReview());
    CHandStorage hand;
    hand.m_nOwnerId = 10;
    hand.m_strHandTitle = "t";
    hand.m_nHandSeatCount = 3;
    for (PersonRecord* p : desk->persons.List())
        if (p->status == 4) hand.m_vHandPersons.push_back(*p);
    hand.m_vHandPlays = {PlayRecord{1, 2, 1, {C(5, 2), C(5, 3)}}, PlayRecord{1, 2, 2, {C(6, 0)}},
                         PlayRecord{1, 2, 0, {C(8, 1)}}, PlayRecord{1, 3, 1, {C(9, 0)}}};
    const std::string path = dir + "/review.sav";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        hand.Serialize(ar);
        ar.Close();
    }
    desk->reviewFile = (dir + "/none.sav").c_str();
    EXPECT_FALSE(desk->LoadReview());
    const std::string cut = dir + "/cut.sav";
    {
        CFile in(path.c_str(), CFile::modeRead), out(cut.c_str(), CFile::modeCreate | CFile::modeWrite);
        std::vector<char> bytes(size_t(in.GetLength()) - 3);
        ASSERT_EQ(in.Read(bytes.data(), UINT(bytes.size())), bytes.size());
        out.Write(bytes.data(), UINT(bytes.size()));
    }
    desk->reviewFile = cut.c_str();
    EXPECT_FALSE(desk->LoadReview());
    EXPECT_TRUE(desk->m_vPlays.empty());
    EXPECT_TRUE(desk->m_vHands.empty());

    // With a review board: a line per other seat that played, captioned from the file, cards taken off it
    // as they are replayed; my own cards are my hand.
    RecordingBoard board;
    desk->SetShowBoards(&board, &board);
    desk->reviewFile = path.c_str();
    ASSERT_TRUE(desk->LoadReview());
    EXPECT_EQ(board.Take(), (std::vector<std::string>{"line 玩家1: 5/2 5/3 9/0 (10,0,2,1,1)",
                                                      "line 玩家2: 6/0 (10,0,2,1,1)"}));
    EXPECT_EQ(MyHand(), "8/1");
    desk->ReviewStep();
    desk->ReviewStep();
    desk->ReviewStep();
    EXPECT_EQ(board.Take(), (std::vector<std::string>{"remove 1/0: 5/2 5/3", "remove 2/0: 6/0"}));
    // The automatic review from the end rebuilds the panel from the persons at the table.
    desk->persons.FindById(kMe + 2)->nickname[0] = 'X';
    desk->m_nReviewPos = 3;
    desk->AutoReviewStep();
    EXPECT_EQ(desk->m_nReviewPos, 0);
    std::vector<std::string> rebuilt = board.Take();
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[0], "clear");
    EXPECT_EQ(rebuilt[2].rfind("line X", 0), 0u) << rebuilt[2];
    EXPECT_EQ(desk->m_vHands.size(), 3u);
}

// A save that fails part way (here the file size limit, as a full disk or a kill would stop it), or whose
// file the review would refuse (a trick number beyond any hand), leaves the hand that was under the name
// whole, and nothing beside it.
TEST_F(HandReviewTest, ASaveThatFailsOrWouldNotLoadLeavesTheOldFileWhole) {
    Open();
    const std::string path = dir + "/old.sav";
    for (const bool limited : {true, false}) {
        SCOPED_TRACE(limited ? "size limit" : "trick 300");
        desk->m_vPlays.assign(40, PlayRecord{1, 2, 0, {C(3, 0), C(4, 1)}});
        if (!limited) desk->m_vPlays.back().m_nTrickNo = 300;
        std::ofstream(path) << "the hand saved before";
        struct rlimit was {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
        struct rlimit small = was;
        small.rlim_cur = 256;
        signal(SIGXFSZ, SIG_IGN);
        if (limited) {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        const std::string notice = Save(path, true).back();
        setrlimit(RLIMIT_FSIZE, &was);
        signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(notice, "保存失败");
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the hand saved before");
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find("old.sav."), std::string::npos) << e.path();
    }
}

TEST_F(HandReviewTest, ACancelledSaveWritesNothingAndSaysNothing) {
    Open();
    ScriptModal(plat::test::PressButton(IDCANCEL));
    desk->SaveHand();
    ASSERT_EQ(ShownModals().size(), 1u);
    EXPECT_EQ(ShownModals()[0].kind, plat::test::ModalKind::kFileDialog);
    EXPECT_EQ(plat::test::PendingModalScripts(), 0u);
}
