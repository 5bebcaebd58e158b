// The platform clock.
#include "user/wnd.h"

#include "platform/clock.h"

#include <time.h>

namespace plat {
namespace {

Clock* g_clock = nullptr;

RealClock& Real() {
    static RealClock real;
    return real;
}

} // namespace

Clock::~Clock() = default;

uint64_t RealClock::now() const {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

Clock& GetClock() {
    return g_clock ? *g_clock : Real();
}

void SetClock(Clock* clock) {
    uint64_t old_now = GetClock().now();
    g_clock = clock;
    ui::RebaseTimers(old_now, GetClock().now());
}

void ManualClock::advance(uint64_t ms) {
    uint64_t target = now_ + ms;
    ++advancing_;
    while (ui::PumpAll()) {
        auto due = ui::NextTimerDue();
        if (!due || *due > target || *due <= now_) break;
        now_ = *due;
    }
    if (target > now_) now_ = target;
    ui::PumpAll();
    --advancing_;
}

} // namespace plat
