// Waiting for work, descriptor watchers, nested loops and cross-thread wake-ups.
#include "user/wnd.h"

#include "platform/clock.h"
#include "platform/loop.h"

#include <cstdio>
#include <map>
#include <sys/eventfd.h>
#include <unistd.h>

namespace plat::ui {
namespace {

// Keeps the thread asleep until there is work and then passes messages on. WaitForWork presents
// painting, then waits for the next timer, a watched descriptor or the eventfd that WakeLoop
// writes to. Watches sit in a map by descriptor, and each registration takes a new serial that
// tells it from an earlier watch on the same number. The loops share TranslateAndDispatch, and the
// modal loop and the pump post WM_QUIT again so that the loop around them ends too.
struct Watch {
    short events;
    FdCallback callback;
    uint64_t serial;
};

struct Watches {
    std::map<int, Watch> by_fd;
    uint64_t next_serial = 1;
};

Watches& FdWatches() {
    static Watches w;
    return w;
}

int WakeFd() {
    static int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

std::function<void()>& IdleHook() {
    static std::function<void()> hook;
    return hook;
}

PreTranslateHook g_pre_translate = nullptr;
ModalIdleHook g_modal_idle = nullptr;

} // namespace

void SetPreTranslateHook(PreTranslateHook hook) {
    g_pre_translate = hook;
}

void SetModalIdleHook(ModalIdleHook hook) {
    g_modal_idle = hook;
}

void TranslateAndDispatch(MSG* m) {
    if (g_pre_translate && g_pre_translate(m)) return;
    TranslateMessage(m);
    DispatchMessage(m);
}

void SetIdleHook(std::function<void()> hook) {
    IdleHook() = std::move(hook);
}

// One turn of the loop runs from one wait to the next. Descriptors and the display are looked at once in
// a turn: with what the wait found ready, or with a poll that does not block when no wait began the turn.
struct Turn {
    bool looked = false;
    bool waited = false;
    std::vector<pollfd> ready; // what the wait found, when it began this turn
};

Turn& CurrentTurn() {
    static Turn t;
    return t;
}

void StartTurn() {
    Turn& t = CurrentTurn();
    t.looked = false;
    t.waited = false;
    t.ready.clear();
}

bool TurnLooked() {
    return CurrentTurn().looked;
}

bool RunReadyFds() {
    Turn& turn = CurrentTurn();
    if (turn.looked) return false;
    turn.looked = true;
    Backend().DispatchEvents();
    Watches& wt = FdWatches();
    std::vector<pollfd> fds;
    if (turn.waited) {
        fds = std::move(turn.ready);
    } else {
        for (auto& [fd, w] : wt.by_fd)
            if (w.events) fds.push_back(pollfd{fd, w.events, 0});
        if (fds.empty() || poll(fds.data(), fds.size(), 0) <= 0) return false;
    }
    bool ran = false;
    for (const pollfd& p : fds) {
        if (!p.revents) continue;
        auto it = wt.by_fd.find(p.fd);
        if (it == wt.by_fd.end()) continue;
        uint64_t serial = it->second.serial;
        FdCallback cb = it->second.callback;
        if (cb) cb(p.fd, p.revents);
        ran = true;
        // A descriptor closed while watched would be reported forever.
        if (p.revents & POLLNVAL) {
            it = wt.by_fd.find(p.fd);
            if (it != wt.by_fd.end() && it->second.serial == serial) wt.by_fd.erase(it);
        }
    }
    return ran;
}

void WaitForWork() {
    PresentDirty();
    std::vector<pollfd> fds{pollfd{WakeFd(), POLLIN, 0}};
    for (auto& [fd, w] : FdWatches().by_fd)
        if (w.events) fds.push_back(pollfd{fd, w.events, 0});
    if (auto& hook = IdleHook()) hook();
    int n = GetClock().wait_until(NextTimerDue(), [&](int timeout) { return Backend().Wait(fds, timeout); });
    if (n > 0 && (fds[0].revents & POLLIN)) {
        uint64_t v;
        while (read(WakeFd(), &v, sizeof v) > 0) {}
    }
    StartTurn();
    Turn& turn = CurrentTurn();
    bool flagged = false;
    for (size_t i = 0; n > 0 && i < fds.size(); ++i) {
        flagged = flagged || fds[i].revents;
        if (i > 0 && fds[i].revents) turn.ready.push_back(fds[i]);
    }
    // A back-end may end its wait for events of its own without polling the descriptors: then they are
    // polled once more.
    turn.waited = n == 0 || flagged;
}

bool PumpAll() {
    StartTurn();
    bool served = false; // something since the turn began
    for (int i = 0; i < 1000000; ++i) {
        MSG m;
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            // What became ready meanwhile is pending too: one more turn looks.
            if (served || !TurnLooked()) {
                StartTurn();
                served = false;
                continue;
            }
            PresentDirty();
            return true;
        }
        served = true;
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            return false;
        }
        ui::TranslateAndDispatch(&m);
    }
    fprintf(stderr, "ServePending: the loop never became idle (a window that never validates?)\n");
    return true;
}

} // namespace plat::ui

namespace plat {

int DisplayBackend::Wait(std::vector<pollfd>& fds, int timeout_ms) {
    size_t own = fds.size();
    PollFds(fds);
    int n = poll(fds.data(), fds.size(), timeout_ms);
    // Entries added by PollFds are polled and then cut off, leaving the caller its own entries
    // with their results.
    fds.resize(own);
    return n;
}

int RunMessageLoop() {
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) ui::TranslateAndDispatch(&m);
    return int(m.wParam);
}

bool RunModalLoop(const std::function<bool()>& done) {
    while (!done()) {
        MSG m;
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(int(m.wParam));
                return false;
            }
            ui::TranslateAndDispatch(&m);
            continue;
        }
        if (ui::g_modal_idle && ui::g_modal_idle()) continue;
        // A descriptor served on the way may have met the condition without posting anything.
        if (done()) break;
        ui::WaitForWork();
    }
    return true;
}

void WatchFd(int fd, short events, FdCallback callback) {
    if (fd < 0) return;
    auto& wt = ui::FdWatches();
    // Replaces an earlier watch on this descriptor. With events at 0 the entry stays but is not
    // polled.
    wt.by_fd[fd] = ui::Watch{events, std::move(callback), wt.next_serial++};
}

void UnwatchFd(int fd) {
    ui::FdWatches().by_fd.erase(fd);
}

void SetIdleObserver(std::function<void()> observer) {
    ui::SetIdleHook(std::move(observer));
}

void WakeLoop() {
    uint64_t one = 1;
    // The eventfd adds up writes, so several wake-ups before the loop reads become one.
    ssize_t r = write(ui::WakeFd(), &one, sizeof one);
    (void)r;
}

bool ServePending() {
    return ui::PumpAll();
}
} // namespace plat
