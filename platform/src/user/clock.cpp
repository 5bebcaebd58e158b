// The platform clock.
#include "user/wnd.h"

#include "platform/clock.h"

#include <algorithm>
#include <time.h>

namespace plat {
namespace {

// Null selects the real clock. The pointer is borrowed, so a clock set here must outlive its use.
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

// Both clocks are read around the switch so that RebaseTimers can carry pending timers from the
// old time scale to the new.
void SetClock(Clock* clock) {
    uint64_t old_now = GetClock().now();
    g_clock = clock;
    ui::RebaseTimers(old_now, GetClock().now());
}

// No deadline passes -1 to wait, and one already reached passes 0.
int Clock::wait_until(std::optional<uint64_t> deadline, const Waiter& wait) {
    int timeout = -1;
    if (deadline) {
        uint64_t t = now();
        timeout = *deadline > t ? int(std::min<uint64_t>(*deadline - t, 0x7FFFFFFF)) : 0;
    }
    return wait(timeout);
}

} // namespace plat
