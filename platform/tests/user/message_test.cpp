/*
 * Exercises the message loop: sends and posts, the order in which queued work is served, quitting,
 * watched descriptors and waking from sleep. Tests install a handler in g_on, drive the loop
 * through Pump, RunMessageLoop or RunModalLoop, then compare what g_log or a local vector recorded
 * with the expected sequence. MessageTest runs against the fixture's settable clock and two ready
 * windows. WakeTest switches to the real clock and uses the idle hook to act just as the loop is
 * about to block.
 */
#include "ui_fixture.h"

#include "user/wnd.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

using namespace uitest;

namespace {

class MessageTest : public UiTest {
protected:
    // The first Pump serves what creating the windows left pending, and clearing the log
    // afterwards means a test sees only the messages it causes itself.
    void SetUp() override {
        UiTest::SetUp();
        a = Top(0, 0, 50, 50);
        b = Top(60, 0, 50, 50);
        Pump();
        g_log.clear();
    }
    // Keeps the log's order across both windows. WM_PAINT and WM_TIMER pass whatever the range, so
    // their place relative to the posted messages can be checked.
    std::vector<std::pair<HWND, UINT>> Trace(UINT lo, UINT hi) {
        std::vector<std::pair<HWND, UINT>> out;
        for (auto& m : g_log)
            if ((m.msg >= lo && m.msg <= hi) || m.msg == WM_PAINT || m.msg == WM_TIMER)
                out.push_back({m.hwnd, m.msg});
        return out;
    }
    // Side by side, x from 0 to 50 and from 60 to 110, so neither covers the other.
    HWND a{}, b{};
};

TEST_F(MessageTest, SendIsSynchronousAndNests) {
    std::vector<std::string> order;
    g_on = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            order.push_back("a:begin");
            // The parameter grows by one at each hop: 1 arrives here, 2 at b, 3 back at a, which
            // returns 4. That 4 travels back through b unchanged, and this handler returns 4 * 10
            // = 40.
            LRESULT r = SendMessage(b, WM_USER + 1, w + 1, 0);
            order.push_back("a:end " + std::to_string(r));
            return r * 10;
        }
        if (m == WM_USER + 1) {
            order.push_back("b");
            return SendMessage(a, WM_USER + 2, w + 1, 0);
        }
        if (m == WM_USER + 2) {
            order.push_back("a:nested");
            return LRESULT(w + 1);
        }
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(a, WM_USER, 1, 0), 40);
    EXPECT_EQ(order, (std::vector<std::string>{"a:begin", "b", "a:nested", "a:end 4"}));
}

TEST_F(MessageTest, PostedMessagesComeFirstInFirstOutThenPaintThenTimers) {
    SetTimer(a, 1, 10, nullptr);
    clock.set(clock.now() + 10);
    // Timer and paint are both due before anything is posted, so the expected order can only come
    // from priority, not from the order of these calls.
    InvalidateRect(b, nullptr, FALSE);
    PostMessage(b, WM_USER + 1, 0, 0);
    PostMessage(a, WM_USER + 2, 0, 0);
    PostMessage(b, WM_USER + 3, 0, 0);
    g_on = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 2) PostMessage(a, WM_USER + 4, 0, 0); // posted while serving: still before paint
        return std::nullopt;
    };
    Pump();
    auto t = Trace(WM_USER, WM_USER + 10);
    std::vector<std::pair<HWND, UINT>> want{{b, WM_USER + 1}, {a, WM_USER + 2}, {b, WM_USER + 3},
                                            {a, WM_USER + 4}, {b, WM_PAINT},    {a, WM_TIMER}};
    EXPECT_EQ(t, want);
}

TEST_F(MessageTest, PostToADestroyedWindowIsRefusedAndQueuedOnesAreDropped) {
    // Queued while b still exists; destroying b must take it out of the queue again.
    PostMessage(b, WM_USER, 0, 0);
    DestroyWindow(b);
    EXPECT_FALSE(PostMessage(b, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(b, WM_USER, 0, 0), 0);
    g_log.clear();
    Pump();
    EXPECT_TRUE(Seen(nullptr, {WM_USER}).empty());
}

TEST_F(MessageTest, QuitEndsTheLoopAfterWhatWasPostedBefore) {
    PostMessage(a, WM_USER, 0, 0);
    PostQuitMessage(3);
    EXPECT_EQ(plat::RunMessageLoop(), 3);
    EXPECT_EQ(Seen(a, {WM_USER}).size(), 1u);
}

TEST_F(MessageTest, QuitInsideAModalLoopEndsItAndTheOuterLoop) {
    bool done = false;
    // Starts as true so that the false checked below can only have come from RunModalLoop.
    bool modal_result = true;
    g_on = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER) {
            PostMessage(a, WM_USER + 1, 0, 0);
            // done stays false, so only the quit posted by the nested WM_USER + 1 can end this
            // loop. The quit must then survive for the outer loop, which still serves WM_USER + 2
            // before returning 5.
            modal_result = plat::RunModalLoop([&] { return done; });
            PostMessage(a, WM_USER + 2, 0, 0);
        }
        if (m == WM_USER + 1) PostQuitMessage(5);
        return std::nullopt;
    };
    PostMessage(a, WM_USER, 0, 0);
    EXPECT_EQ(plat::RunMessageLoop(), 5);
    EXPECT_FALSE(modal_result);
    // As with any quit, what is posted is served first.
    EXPECT_EQ(Seen(a, {WM_USER + 2}).size(), 1u);
}

// A turn of the loop looks at its descriptors once: what becomes ready while the turn's messages and
// paints are served waits for the next turn, so a burst of data is painted once, after it.
TEST_F(MessageTest, DescriptorsAreLookedAtOncePerTurn) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<std::string> order;
    plat::WatchFd(fds[0], POLLIN, [&](int fd, short) {
        char c;
        ASSERT_EQ(read(fd, &c, 1), 1);
        order.push_back(std::string("read ") + c);
    });
    g_on = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The size is 1 only after "read 1" and before the first paint is recorded, so the second
        // byte is written exactly once, with the other window's paint still pending.
        if (m != WM_PAINT) return std::nullopt;
        // Data arriving while the first window paints.
        if (order.size() == 1) {
            // EXPECT rather than ASSERT: a fatal assertion returns void, which a handler with a
            // result cannot do.
            EXPECT_EQ(write(fds[1], "2", 1), 1);
        }
        order.push_back("paint");
        // No BeginPaint is called here, so the update region has to be cleared by hand or the
        // window would be asked to paint again.
        ValidateRect(h, nullptr);
        return 0;
    };
    ASSERT_EQ(write(fds[1], "1", 1), 1);
    InvalidateRect(a, nullptr, FALSE);
    InvalidateRect(b, nullptr, FALSE);
    Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"read 1", "paint", "paint", "read 2"}));
    plat::UnwatchFd(fds[0]);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(MessageTest, PeekWithoutRemoveLeavesTheMessageAndFiltersByRange) {
    PostMessage(a, WM_USER + 5, 0, 0);
    PostMessage(a, WM_USER + 1, 0, 0);
    MSG m;
    // The range skips the older WM_USER + 5. Since nothing is removed, the unfiltered peeks below
    // (0, 0 means no filter) still get both messages in posting order.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 1));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 1));
    EXPECT_EQ(m.time, DWORD(clock.now()));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

// The loop really sleeps (real clock), and a message posted from another thread wakes it.
class WakeTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        plat::SetClock(nullptr);
    }
    // The hook uses this object's mutex and flag, so it is removed before they go away.
    void TearDown() override {
        plat::ui::SetIdleHook(nullptr);
        UiTest::TearDown();
    }
    // Runs fn on another thread once the loop is about to sleep.
    std::thread WhenAsleep(std::function<void()> fn) {
        // The flag is set under the lock and stays set, so a thread that starts waiting after the
        // notification still proceeds. It also means the helper serves one sleep per test.
        plat::ui::SetIdleHook([this] {
            std::lock_guard lock(mu);
            asleep = true;
            cv.notify_all();
        });
        // fn runs with mu held, so if the loop wakes and goes idle again meanwhile, its hook waits
        // until fn has finished. The caller must join the thread.
        return std::thread([this, fn] {
            std::unique_lock lock(mu);
            cv.wait(lock, [this] { return asleep; });
            fn();
        });
    }
    std::mutex mu;
    std::condition_variable cv;
    bool asleep = false;
};

TEST_F(WakeTest, QuitPostedFromAnotherThreadWakesASleepingLoop) {
    // Taken here because inside the lambda GetCurrentThreadId would name the posting thread.
    DWORD ui = GetCurrentThreadId();
    HWND h = CreateWindowEx(0, ClassName(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    std::thread t = WhenAsleep([ui, h] {
        PostMessage(h, WM_USER, 1, 0);
        PostThreadMessage(ui, WM_QUIT, 7, 0);
    });
    g_log.clear();
    int code = plat::RunMessageLoop();
    t.join();
    EXPECT_EQ(code, 7);
    EXPECT_EQ(Seen(h, {WM_USER}).size(), 1u);
    EXPECT_FALSE(PostThreadMessage(ui + 1, WM_QUIT, 0, 0)); // no other thread has a queue
}

// A modal loop ends once its condition holds, also when a watched descriptor's callback met it and posted
// nothing: the loop had gone back to sleep, and a test waiting for a frame its client read hung.
TEST_F(WakeTest, AModalLoopEndsWhenADescriptorsCallbackMeetsItsCondition) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    bool arrived = false;
    plat::WatchFd(fds[0], POLLIN, [&](int fd, short) {
        char c;
        EXPECT_EQ(read(fd, &c, 1), 1);
        arrived = true;
    });
    // The first sleep supplies the byte that meets the condition. A second sleep means the loop
    // missed it, and the quit then makes the test fail rather than hang.
    int sleeps = 0;
    plat::ui::SetIdleHook([&] {
        if (++sleeps == 1) {
            EXPECT_EQ(write(fds[1], "x", 1), 1);
            return;
        }
        PostQuitMessage(3); // asleep again after the callback: ended by the quit instead
        plat::WakeLoop();
    });
    EXPECT_TRUE(plat::RunModalLoop([&] { return arrived; }));
    EXPECT_EQ(sleeps, 1);
    // If the fallback ran, its quit may still be queued; take it out so it does not reach a later
    // loop.
    MSG m;
    PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    plat::UnwatchFd(fds[0]);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(WakeTest, WatchedDescriptorRunsItsCallbackOnTheLoop) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<short> seen;
    plat::WatchFd(fds[0], POLLIN, [&](int fd, short ev) {
        char c;
        EXPECT_EQ(read(fd, &c, 1), 1);
        seen.push_back(ev);
        // Only 'q' ends the loop; the 'x' bytes just count as calls.
        if (c == 'q') PostQuitMessage(0);
    });
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    plat::test::PumpMessages(); // served without blocking
    EXPECT_EQ(seen.size(), 1u);
    std::thread t = WhenAsleep([&] { EXPECT_EQ(write(fds[1], "q", 1), 1); });
    plat::RunMessageLoop(); // sleeps until the byte arrives
    // The thread refers to the local fds, so it has to finish before they are closed.
    t.join();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1] & POLLIN);
    plat::UnwatchFd(fds[0]);
    // The pipe is readable again but no longer watched, so the count has to stay at 2.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    plat::test::PumpMessages();
    EXPECT_EQ(seen.size(), 2u);
    close(fds[0]);
    close(fds[1]);
}

} // namespace
