// The table control as the client meets it: registered by the registration program, created by class id
// as child 32770 of a container window whose event-sink map hears its events, and driven only through
// ITable and ICommTable, on the manual clock.
#pragma once

#include "testing/process.h"

#include "table/table_iface.h"

#include <platform/clock.h>
#include <platform/comutil.h>
#include <platform/mfc/ui.h>
#include <platform/resource.h>
#include <platform/uitest.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tabletest {

// CreateControl and every entry of the sink map must use this one id: the map picks a handler by
// child id as well as by event, so a mismatch would leave the events unheard.
constexpr UINT kTableId = 32770;

// The registration program is given an absolute path where realpath can resolve one; a path that
// cannot be resolved goes through as given. Either way the text is copied out before the local
// buffer ends.
inline std::string FullPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

// The value comes first, although a card is initialised colour first: card{4, 17} reads "17/4".
inline std::string CardText(const card& c) {
    return std::to_string(c.m_nValue) + "/" + std::to_string(c.m_nColor);
}

// The container: the client's table window, reduced to its event-sink map.
class Container : public CWnd {
public:
    std::vector<std::string> events;
    // The cards of the last RequestSend. Take() leaves them alone, so a test can still play them
    // back with SetRecvCards after it has taken the events.
    std::vector<card> sent;
    // Borrowed, not counted: the fixture clears it before dropping its own reference, so OnExit
    // cannot release through a stale pointer.
    ITable* table = nullptr;
    // A test that sets this must first AddRef the control, because OnExit then gives one reference
    // back.
    bool release_in_event = false;

    // The cards arrive as an address in an integer, so they are copied for use after the handler
    // returns. Two cards of value 3 in colours 0 and 1 are recorded as "RequestSend 2 3/0 3/1".
    void OnRequestSend(SHORT num, LONG_PTR cards) {
        const auto* c = reinterpret_cast<const card*>(cards);
        sent.assign(c, c + num);
        std::string e = "RequestSend " + std::to_string(num);
        for (SHORT i = 0; i < num; ++i) e += " " + CardText(c[i]);
        events.push_back(e);
    }
    void OnTimeOut(SHORT loc) { events.push_back("TimeOut " + std::to_string(loc)); }
    void OnRequestDeal() { events.push_back("RequestDeal"); }
    void OnDClick(SHORT x, SHORT y) {
        events.push_back("DClick " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnGuoPai() { events.push_back("GuoPai"); }
    void OnPreTrick() { events.push_back("PreTrick"); }
    void OnNextTrick() { events.push_back("NextTrick"); }
    void OnDeclare(SHORT score) { events.push_back("Declare " + std::to_string(score)); }
    void OnSave() { events.push_back("Save"); }
    void OnPreNo() { events.push_back("PreNo"); }
    void OnNextNo() { events.push_back("NextNo"); }
    void OnPause() { events.push_back("Pause"); }
    void OnAutoReview() { events.push_back("AutoReview"); }
    void OnExit() {
        // The pointer is nulled before Release runs, so a second Exit releases nothing.
        events.push_back("Exit");
        // A sink that lets the control go while the event is still being raised.
        if (release_in_event && table) std::exchange(table, nullptr)->Release();
    }
    void OnSetup() { events.push_back("Setup"); }

    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        namespace e = TableEventDisp;
        // Static, because the span returned refers to this array and is read after the function
        // has returned.
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Container::OnRequestSend>(kTableId, e::RequestSend),
            plat::OnEvent<&Container::OnTimeOut>(kTableId, e::TimeOut),
            plat::OnEvent<&Container::OnRequestDeal>(kTableId, e::RequestDeal),
            plat::OnEvent<&Container::OnDClick>(kTableId, e::DClick),
            plat::OnEvent<&Container::OnGuoPai>(kTableId, e::GuoPai),
            plat::OnEvent<&Container::OnPreTrick>(kTableId, e::PreTrick),
            plat::OnEvent<&Container::OnNextTrick>(kTableId, e::NextTrick),
            plat::OnEvent<&Container::OnDeclare>(kTableId, e::Declare),
            plat::OnEvent<&Container::OnSave>(kTableId, e::Save),
            plat::OnEvent<&Container::OnPreNo>(kTableId, e::PreNo),
            plat::OnEvent<&Container::OnNextNo>(kTableId, e::NextNo),
            plat::OnEvent<&Container::OnPause>(kTableId, e::Pause),
            plat::OnEvent<&Container::OnAutoReview>(kTableId, e::AutoReview),
            plat::OnEvent<&Container::OnExit>(kTableId, e::Exit),
            plat::OnEvent<&Container::OnSetup>(kTableId, e::Setup),
        };
        return map;
    }
    // Empties the record as it hands it over, so each expectation sees only the events raised
    // since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class TableControlTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any control is created by class id. A failed assertion
    // returns at once, so the table library is not registered if the poke library was refused.
    static void SetUpTestSuite() {
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {FullPath(POKE_LIBRARY)}), 0);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {FullPath(TABLE_LIBRARY)}), 0);
    }

    void SetUp() override {
        // Installed before the control exists, so that its countdowns run on the manual clock from
        // the start.
        plat::SetClock(&clock);
        CoInitialize(nullptr);
        pack = LoadLibrary(PACK_DIR "/landres01.dll");
        for (auto [slot, name] : {std::pair{&large, "CARDS_LARGE"}, std::pair{&back, "CARDS_BACK"},
                                  std::pair{&small, "CARDS_SMALL"}, std::pair{&felt, "TABLE_BK2"},
                                  std::pair{&list_left, "IDB_LISTLEFT"}, std::pair{&list_mid, "IDB_LISTMID"},
                                  std::pair{&list_right, "IDB_LISTRIGHT"}})
            *slot = LoadBitmap(pack, name);
        // Only these three pictures are required; the small cards and list pieces may be null, and
        // TearDown skips null handles.
        ASSERT_TRUE(large && back && felt) << plat::LastResourceError();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, HBRUSH(GetStockObject(BLACK_BRUSH))),
                                  "table", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr));
        // A fatal assertion in a helper returns only from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(CreateTable());
    }
    void CreateTable() {
        ASSERT_TRUE(
            ctl.CreateControl(CLSID_Table, nullptr, WS_VISIBLE, CRect(0, 0, 1024, 768), &host, kTableId));
        ASSERT_EQ(table.QueryFrom(ctl.GetControlUnknown()), S_OK);
        host.table = table.Get();
    }
    // A fresh control in place of the one the test used, for the next case of a table.
    void NewTable() {
        // Both pointers go before the window does. Events are discarded last, so anything raised
        // during destruction does not leak into the next case.
        host.table = nullptr;
        table = nullptr;
        ctl.DestroyWindow();
        host.Take();
        ASSERT_NO_FATAL_FAILURE(CreateTable());
    }
    void TearDown() override {
        // The order matters: interface references first, then the windows, then the bitmaps they
        // were given, and COM only after the last interface is gone. The clock is uninstalled
        // before the fixture that owns it is destroyed.
        host.table = nullptr;
        table = nullptr;
        plat::test::ResetWindowSystem();
        for (HBITMAP b : {large, back, small, felt, list_left, list_mid, list_right})
            if (b) DeleteObject(b);
        if (pack) FreeLibrary(pack);
        CoUninitialize();
        plat::SetClock(nullptr);
    }

    // The landlord play table's configuration, in its order.
    void Configure(short seats) {
        table->SetSubType(1);
        table->SetBkColor(LONG(RGB(0, 100, 60)));
        // The view is made here, so the seats and sign bitmaps have to come later: without a view
        // those calls do nothing.
        table->InitTable(seats, 1, 2);
        // Thirty steps of 1000 ms: after StartChoice(0) nothing is raised at 29 seconds, and
        // TimeOut comes at 30.
        table->SetTimerOut(1000, 30);
        table->SetCardBitmap(LONG_PTR(large), LONG_PTR(back));
        table->SetSmallCardBitmap(LONG_PTR(small), 0);
        // ClickHandCard repeats the 12 (step between cards) and the 25 (raise) as literals, so
        // change them together. Card 1 is clicked at x = 1 * 12 + 4 = 16, y = 25 + 40 = 65.
        table->InitPoke(12, 13, 25, 0, RGB(0, 100, 60));
        table->SetBkBitmap(LONG_PTR(felt));
        table->SetAdvUrl(LONG_PTR("http://127.0.0.1/adv"));
        table->SetPokeSeparater(1);
        HBITMAP centre[5] = {};
        table->SetJiaoBitmap(5, LONG_PTR(centre));
        table->SetListBitmap(LONG_PTR(list_left), LONG_PTR(list_mid), LONG_PTR(list_right));
        table->SetControlButtonVisible(1);
        table->ResetSound(1);
        // Four names and four records, so seats must not exceed 4.
        const char* nicks[] = {"我自己", "左边的高手", "对门老王", "右手"};
        for (short loc = 0; loc < seats; ++loc) {
            // Copying one byte less than the array keeps the zero it was initialised with, so a
            // cut name is still terminated. The 31 below does the same for the 32-byte username.
            strncpy(persons[loc].nickname, nicks[loc], sizeof persons[loc].nickname - 1);
            strncpy(persons[loc].username, ("user" + std::to_string(loc)).c_str(), 31);
            table->SetPersonLocation(loc, 0, LONG_PTR(&persons[loc]));
        }
        plat::test::PumpMessages(); // the first paint lays the table out
    }

    HWND Button(int id) { return GetDlgItem(ctl.m_hWnd, id); }
    void Press(int id) { plat::test::Click(Button(id)); }
    // The card of the local hand at fan position i (the control of child window 300).
    void ClickHandCard(int i) { plat::test::Click(GetDlgItem(ctl.m_hWnd, 300), i * 12 + 4, 25 + 40); }

    // Declared ahead of the windows and the interface pointer: members are destroyed in reverse
    // order, so the clock outlives them.
    plat::ManualClock clock;
    HMODULE pack = nullptr;
    HBITMAP large = nullptr, back = nullptr, small = nullptr, felt = nullptr;
    HBITMAP list_left = nullptr, list_mid = nullptr, list_right = nullptr;
    // The control gets only the address of this record, so field order and size are the contract:
    // 4 + 32 + 32 = 68 bytes, then 240 more to make 308.
    struct Person {
        uint32_t id = 0;
        char username[32] = {};
        char nickname[32] = {};
        char rest[308 - 68] = {};
    } persons[4];
    Container host;
    CWnd ctl;
    plat::ComPtr<ITable> table;
};

// Callers write value then colour, and the loop swaps them into the card's own order: {17, 4}
// becomes card{4, 17}.
inline std::vector<card> Cards(std::initializer_list<std::pair<int, int>> value_colour) {
    std::vector<card> out;
    for (auto [v, c] : value_colour) out.push_back(card{c, v});
    return out;
}

// Twelve values in two colours make 24 cards, and the single card of value 17 makes the 25 that
// the test announces with SetDealNum.
inline std::vector<card> Deal25() {
    std::vector<card> out;
    for (int v : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
        for (int c : {0, 1}) out.push_back(card{c, v});
    out.push_back(card{4, 17});
    return out;
}

} // namespace tabletest
