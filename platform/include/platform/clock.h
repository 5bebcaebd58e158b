// The platform clock: every timer and GetTickCount read it. Programs run on the real monotonic clock; tests
// install a ManualClock and move time themselves, so nothing depends on the machine's speed.
#pragma once

#include "platform/base.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace plat {

class PLATFORM_API Clock {
public:
    virtual ~Clock();
    // Milliseconds since an arbitrary origin; never decreases.
    virtual uint64_t now() const = 0;
    // How the loop sleeps: until deadline (none: until something happens) or until one of its descriptors
    // is ready, whichever comes first. wait(timeout_ms) polls the descriptors for at most timeout_ms (-1:
    // without end) and answers how many are ready; wait_until answers the same. This one waits in real time.
    using Waiter = std::function<int(int timeout_ms)>;
    virtual int wait_until(std::optional<uint64_t> deadline, const Waiter& wait);
};

class PLATFORM_API RealClock : public Clock {
public:
    uint64_t now() const override;
};

// Time that moves only when told. advance() runs the loop at every timer deadline on the way, in deadline
// order (equal deadlines in the order the timers were set), then at the target time, without blocking.
// A nested loop entered meanwhile (a modal notice opened by a timer) cannot wait for anyone to advance the
// clock, so it jumps from deadline to deadline until it ends, possibly past the target.
class PLATFORM_API ManualClock : public Clock {
public:
    explicit ManualClock(uint64_t start_ms = 1000000) : now_(start_ms) {}
    uint64_t now() const override { return now_; }
    // Waiting jumps to the deadline when nothing is ready, while advancing or with auto-advance on; else
    // it waits for the descriptors alone, as time will not move by itself.
    int wait_until(std::optional<uint64_t> deadline, const Waiter& wait) override;
    void advance(uint64_t ms);
    // With auto-advance on, a loop that would wait jumps straight to the next timer deadline instead
    // (a modal loop in a test then runs its timers without anyone advancing the clock).
    void set_auto_advance(bool on) { auto_advance_ = on; }
    bool auto_advance() const { return auto_advance_; }
    // Moves time forward without running anything (as a loop busy meanwhile would see it).
    void set(uint64_t ms) {
        if (ms > now_) now_ = ms;
    }

private:
    uint64_t now_;
    bool auto_advance_ = false;
    int advancing_ = 0;
};

// The clock in use (the real one unless another was installed). Installing a clock keeps every running
// timer's remaining time.
PLATFORM_API Clock& GetClock();
PLATFORM_API void SetClock(Clock* clock); // null restores the real clock

// Installs a clock for a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock* clock) { SetClock(clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace plat
