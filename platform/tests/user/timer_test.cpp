/*
 * Tests SetTimer, KillTimer and WM_TIMER delivery on a manual clock, so that every expected tick
 * time is an exact number. SetUp installs a g_on handler that records each WM_TIMER in times and
 * then calls on_tick, which a test sets when it wants to act from inside a tick. Time moves in two
 * ways: clock.advance gives each due timer its tick at its own deadline, while clock.set followed
 * by Pump makes the loop find itself late. Times are compared relative to start, read once both
 * windows exist.
 */
#include "ui_fixture.h"

using namespace uitest;

namespace {

class TimerTest : public UiTest {
protected:
    // Ticks seen: (window, id, time).
    struct Tick {
        HWND hwnd;
        UINT_PTR id;
        DWORD at;
    };
    std::vector<Tick> Ticks() {
        std::vector<Tick> out;
        for (auto& m : g_log)
            if (m.msg == WM_TIMER) out.push_back({m.hwnd, m.wp, 0});
        return out;
    }
    void SetUp() override {
        // The base SetUp goes first: it installs the clock that GetTickCount follows and clears
        // g_on, which is filled just below.
        UiTest::SetUp();
        g_on = [this](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_TIMER) return std::nullopt;
            // Recorded before on_tick runs, so a callback that calls TimesOf already counts the
            // tick it is in.
            times.push_back({h, w, GetTickCount()});
            if (on_tick) on_tick(h, w);
            return 0;
        };
        a = Top(0, 0, 10, 10, WS_POPUP);
        b = Top(0, 0, 10, 10, WS_POPUP);
        start = GetTickCount();
    }
    std::vector<DWORD> TimesOf(UINT_PTR id) {
        std::vector<DWORD> out;
        for (auto& t : times)
            if (t.id == id) out.push_back(t.at - start);
        return out;
    }
    std::vector<UINT_PTR> Ids() {
        std::vector<UINT_PTR> out;
        for (auto& t : times) out.push_back(t.id);
        return out;
    }

    std::vector<Tick> times;
    std::function<void(HWND, UINT_PTR)> on_tick;
    HWND a{}, b{};
    DWORD start = 0;
};

TEST_F(TimerTest, PeriodicUntilKilledAtEachDeadline) {
    ASSERT_EQ(SetTimer(a, 7, 100, nullptr), 7u);
    clock.advance(350);
    EXPECT_EQ(TimesOf(7), (std::vector<DWORD>{100, 200, 300}));
    clock.advance(50);
    // The deadline at 400 equals the target of the advance and still fires.
    EXPECT_EQ(TimesOf(7), (std::vector<DWORD>{100, 200, 300, 400}));
    EXPECT_TRUE(KillTimer(a, 7));
    EXPECT_FALSE(KillTimer(a, 7));
    clock.advance(1000);
    EXPECT_EQ(TimesOf(7).size(), 4u);
}

TEST_F(TimerTest, SettingAnExistingIdRestartsIt) {
    SetTimer(a, 1, 100, nullptr);
    clock.advance(60);
    SetTimer(a, 1, 100, nullptr);
    // 60 + 99 = 159: past the first deadline of 100, one millisecond short of the restarted one at
    // 160.
    clock.advance(99);
    EXPECT_TRUE(times.empty());
    clock.advance(1);
    EXPECT_EQ(TimesOf(1), (std::vector<DWORD>{160}));
    // The same id on another window is another timer.
    SetTimer(b, 1, 50, nullptr);
    clock.advance(50);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[1].hwnd, b);
}

TEST_F(TimerTest, KillInsideTheHandlerStopsIt) {
    on_tick = [](HWND h, UINT_PTR id) { KillTimer(h, id); };
    SetTimer(a, 3, 100, nullptr);
    clock.advance(1000);
    EXPECT_EQ(TimesOf(3), (std::vector<DWORD>{100}));
}

TEST_F(TimerTest, KillingAnotherDueTimerInTheSamePassStopsIt) {
    on_tick = [this](HWND, UINT_PTR id) {
        if (id == 1) KillTimer(b, 2);
    };
    SetTimer(a, 1, 100, nullptr);
    SetTimer(b, 2, 100, nullptr);
    clock.advance(100);
    // Both are due at 100 and 1 was set first. Its handler kills 2 before 2 is delivered, so a
    // pass must not work from a list of due timers taken beforehand.
    EXPECT_EQ(Ids(), (std::vector<UINT_PTR>{1}));
}

TEST_F(TimerTest, TimerSetOrRestartedInAHandlerWaitsForALaterPass) {
    // Both due at 100; 1's handler restarts 2 and sets 3, then the handler "takes" 50 ms.
    on_tick = [this](HWND, UINT_PTR id) {
        if (id != 1 || GetTickCount() - start != 100) return;
        SetTimer(b, 2, 10, nullptr);
        SetTimer(b, 3, 10, nullptr);
        clock.set(clock.now() + 50);
    };
    SetTimer(a, 1, 100, nullptr);
    SetTimer(b, 2, 100, nullptr);
    clock.set(clock.now() + 100);
    Pump();
    // 2 was restarted, so its old deadline is gone; 2 and 3 come in a later pass, in the order set.
    EXPECT_EQ(Ids(), (std::vector<UINT_PTR>{1, 2, 3}));
    // 2 was due at 110, but the handler of 1 returned only at 150, so that is when the loop could
    // deliver it.
    EXPECT_EQ(TimesOf(2), (std::vector<DWORD>{150}));
}

TEST_F(TimerTest, EqualDeadlinesFireInTheOrderSet) {
    SetTimer(b, 30, 100, nullptr);
    SetTimer(a, 10, 100, nullptr);
    SetTimer(b, 20, 100, nullptr);
    clock.advance(100);
    EXPECT_EQ(Ids(), (std::vector<UINT_PTR>{30, 10, 20}));
    // Restarting moves a timer behind the others with the same deadline.
    times.clear();
    SetTimer(b, 30, 100, nullptr);
    SetTimer(a, 10, 100, nullptr);
    SetTimer(b, 20, 100, nullptr);
    // The three calls above give the order 30, 10, 20 again; this fourth one sends 30 to the back.
    SetTimer(b, 30, 100, nullptr);
    clock.advance(100);
    EXPECT_EQ(Ids(), (std::vector<UINT_PTR>{10, 20, 30}));
}

TEST_F(TimerTest, FarBehindSkipsMissedTicksWithoutDrift) {
    SetTimer(a, 1, 100, nullptr);
    clock.set(clock.now() + 350); // the loop was busy for 350 ms
    Pump();
    // The deadlines at 100, 200 and 300 merge into one late tick. The next is due at 400, not at
    // 350 + 100.
    EXPECT_EQ(TimesOf(1), (std::vector<DWORD>{350}));
    clock.advance(49);
    EXPECT_EQ(TimesOf(1).size(), 1u);
    clock.advance(1); // back on the 100 ms grid
    EXPECT_EQ(TimesOf(1), (std::vector<DWORD>{350, 400}));
}

TEST_F(TimerTest, ElapseBelowTheMinimumIsRaisedAndZeroIdWorks) {
    EXPECT_NE(SetTimer(a, 0, 0, nullptr), 0u); // id 0 is a real id, the result still reports success
    clock.advance(9);
    EXPECT_TRUE(times.empty());
    clock.advance(1);
    EXPECT_EQ(TimesOf(0), (std::vector<DWORD>{10}));
}

TEST_F(TimerTest, DestroyedWindowTimersAreGoneAndStaleWindowsRefused) {
    SetTimer(a, 1, 100, nullptr);
    DestroyWindow(a);
    clock.advance(500);
    EXPECT_TRUE(times.empty());
    EXPECT_EQ(SetTimer(a, 1, 100, nullptr), 0u);
    EXPECT_FALSE(KillTimer(a, 1));
}

std::vector<std::pair<UINT_PTR, DWORD>> g_proc_calls;
void CALLBACK TimerCallback(HWND h, UINT msg, UINT_PTR id, DWORD now) {
    EXPECT_EQ(msg, UINT(WM_TIMER));
    g_proc_calls.push_back({id, now});
}

TEST_F(TimerTest, ThreadTimerCallsItsProcedure) {
    g_proc_calls.clear();
    UINT_PTR id = SetTimer(nullptr, 0, 250, TimerCallback);
    // Without a window the requested id 0 is not used: each call gets a fresh id, which is what
    // KillTimer needs later.
    UINT_PTR other = SetTimer(nullptr, 0, 250, TimerCallback);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, other);
    KillTimer(nullptr, other);
    clock.advance(500);
    ASSERT_EQ(g_proc_calls.size(), 2u);
    EXPECT_EQ(g_proc_calls[0].first, id);
    EXPECT_EQ(g_proc_calls[1].second - g_proc_calls[0].second, 250u);
    KillTimer(nullptr, id);
}

TEST_F(TimerTest, ModalLoopKeepsServingTimersAndPostedMessages) {
    clock.set_auto_advance(true);
    bool done = false;
    int posted = 0;
    on_tick = [&](HWND h, UINT_PTR id) {
        // True only in the first tick of timer 1; its later ticks arrive inside the nested loop
        // and must not open another.
        if (id == 1 && TimesOf(1).size() == 1) {
            // A modal notice opened from a timer: the loop inside keeps the other timer going.
            PostMessage(b, WM_USER, 0, 0);
            EXPECT_TRUE(plat::RunModalLoop([&] { return done; }));
        }
        if (id == 2 && TimesOf(2).size() == 3) done = true;
    };
    // A copy, because g_on is overwritten next and the new handler still needs the fixture's
    // recording.
    auto old_on = g_on;
    g_on = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_USER) ++posted;
        return old_on(h, m, w, l);
    };
    SetTimer(a, 1, 100, nullptr);
    SetTimer(b, 2, 1000, nullptr);
    // Asks for 100 ms, but the tick at 100 opens the loop, which ends only with timer 2's third
    // tick at 3000.
    clock.advance(100);
    EXPECT_TRUE(done);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(TimesOf(2), (std::vector<DWORD>{1000, 2000, 3000}));
    // Timer 1 kept ticking inside the nested loop too.
    EXPECT_GE(TimesOf(1).size(), 30u);
}

TEST_F(TimerTest, ModalLoopOpenedDuringAdvanceRunsOnToItsEnd) {
    // A timer opens a notice that closes itself after 4000 ms; the test only advances by 1000.
    bool closed = false;
    on_tick = [&](HWND h, UINT_PTR id) {
        if (id == 1) {
            // Killed first, or timer 1 would tick again at 1000 inside the loop and open a second
            // one.
            KillTimer(h, 1);
            SetTimer(h, 2, 4000, nullptr);
            EXPECT_TRUE(plat::RunModalLoop([&] { return closed; }));
        }
        if (id == 2) {
            KillTimer(h, 2);
            closed = true;
        }
    };
    SetTimer(a, 1, 500, nullptr);
    clock.advance(1000);
    EXPECT_TRUE(closed);
    // Set at 500 for 4000 ms, hence 4500, well past the advance's target of 1000.
    EXPECT_EQ(TimesOf(2), (std::vector<DWORD>{4500}));
    EXPECT_EQ(GetTickCount() - start, 4500u); // time never runs backwards to the target
    clock.advance(10);
    EXPECT_EQ(GetTickCount() - start, 4510u);
}

} // namespace
