// Timers. Due timers are served in passes: a pass takes the timers due when it starts, ordered by deadline
// and, for equal deadlines, by the order they were set; a timer set or restarted during the pass waits for a
// later one. A periodic timer is rescheduled from its deadline, skipping ticks it is far behind on.
#include "user/wnd.h"

#include "platform/clock.h"

#include <algorithm>

namespace plat::ui {
namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    uint64_t period;
    uint64_t due;
    uint64_t seq;
    TIMERPROC proc;
};

struct Timers {
    std::vector<Timer> list;
    uint64_t next_seq = 1;
    UINT_PTR next_thread_id = 1;
    struct Entry {
        HWND hwnd;
        UINT_PTR id;
        uint64_t seq;
    };
    std::vector<Entry> pass;
};

Timers& AllTimers() {
    static Timers t;
    return t;
}

Timer* FindTimer(HWND h, UINT_PTR id) {
    for (Timer& t : AllTimers().list)
        if (t.hwnd == h && t.id == id) return &t;
    return nullptr;
}

void StartPass(uint64_t now) {
    Timers& tm = AllTimers();
    std::vector<const Timer*> due;
    for (const Timer& t : tm.list)
        if (t.due <= now) due.push_back(&t);
    std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    tm.pass.clear();
    for (const Timer* t : due) tm.pass.push_back({t->hwnd, t->id, t->seq});
}

} // namespace

namespace {

// Serves the first still-valid entry of the current pass that the filter lets through.
bool FromPass(MSG* msg, HWND filter, bool remove, uint64_t now) {
    Timers& tm = AllTimers();
    for (size_t i = 0; i < tm.pass.size();) {
        auto e = tm.pass[i];
        Timer* t = FindTimer(e.hwnd, e.id);
        if (!t || t->seq != e.seq || (t->hwnd && !Find(t->hwnd))) {
            tm.pass.erase(tm.pass.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (filter &&
            (filter == reinterpret_cast<HWND>(-1) ? t->hwnd != nullptr
                                                  : (t->hwnd != filter && !IsChild(filter, t->hwnd)))) {
            ++i;
            continue;
        }
        *msg = MSG{t->hwnd, WM_TIMER, t->id, reinterpret_cast<LPARAM>(t->proc), 0, {}};
        if (remove) {
            tm.pass.erase(tm.pass.begin() + std::ptrdiff_t(i));
            uint64_t behind = now >= t->due ? (now - t->due) / t->period + 1 : 1;
            t->due += behind * t->period;
        }
        return true;
    }
    return false;
}

} // namespace

bool NextTimer(MSG* msg, HWND filter, bool remove) {
    Timers& tm = AllTimers();
    uint64_t now = GetClock().now();
    if (!tm.pass.empty() && FromPass(msg, filter, remove, now)) return true;
    if (!tm.pass.empty() && filter) return false; // entries left for other windows: the pass is not over
    StartPass(now);
    return FromPass(msg, filter, remove, now);
}

std::optional<uint64_t> NextTimerDue() {
    std::optional<uint64_t> best;
    for (const Timer& t : AllTimers().list)
        if (!best || t.due < *best) best = t.due;
    return best;
}

void RebaseTimers(uint64_t old_now, uint64_t new_now) {
    for (Timer& t : AllTimers().list) t.due = new_now + (t.due > old_now ? t.due - old_now : 0);
}

void KillWindowTimers(HWND h) {
    std::erase_if(AllTimers().list, [h](const Timer& t) { return t.hwnd == h; });
}

void ResetTimers() {
    AllTimers().list.clear();
    AllTimers().pass.clear();
}

} // namespace plat::ui

using namespace plat::ui;

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (h && !Find(h)) return 0;
    Timers& tm = AllTimers();
    if (!h && (id == 0 || !FindTimer(nullptr, id))) {
        do id = tm.next_thread_id++;
        while (id == 0 || FindTimer(nullptr, id));
    }
    uint64_t period = std::clamp<uint64_t>(elapse, USER_TIMER_MINIMUM, 0x7FFFFFFF);
    uint64_t due = plat::GetClock().now() + period;
    if (Timer* t = FindTimer(h, id)) {
        t->period = period;
        t->due = due;
        t->seq = tm.next_seq++;
        t->proc = proc;
    } else {
        tm.list.push_back(Timer{h, id, period, due, tm.next_seq++, proc});
    }
    return h ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND h, UINT_PTR id) {
    auto& list = AllTimers().list;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == h && t.id == id; });
    if (it == list.end()) return FALSE;
    list.erase(it);
    return TRUE;
}

DWORD GetTickCount() {
    return DWORD(plat::GetClock().now());
}
