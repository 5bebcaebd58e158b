// The tests' clock: time moves when a test says so, and advancing runs the loop at every deadline on the way.
#include "user/wnd.h"

#include "platform/clock.h"

namespace plat {

int ManualClock::wait_until(std::optional<uint64_t> deadline, const Waiter& wait) {
    if (!deadline || (!auto_advance_ && advancing_ == 0)) return wait(-1);
    int n = wait(0);
    if (n == 0 && *deadline > now_) now_ = *deadline;
    return n;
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
