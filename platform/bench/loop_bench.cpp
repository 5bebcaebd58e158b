// What an idle loop costs: the real loop with one timer and nothing else to do. The loop should sleep once
// per tick and use next to no CPU time (compare "cpu" with "real", and "sleeps_per_tick" with 1).
#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/user.h"
#include "user/wnd.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kTicks = 10;
int g_ticks = 0;

void BM_IdleLoopWithATimer(benchmark::State& state) {
    const UINT period = UINT(state.range(0));
    int sleeps = 0;
    plat::ui::SetIdleHook([&] { ++sleeps; });
    for (auto _ : state) {
        g_ticks = 0;
        UINT_PTR id = SetTimer(nullptr, 0, period, [](HWND, UINT, UINT_PTR, DWORD) {
            if (++g_ticks == kTicks) PostQuitMessage(0);
        });
        plat::RunMessageLoop();
        KillTimer(nullptr, id);
    }
    plat::ui::SetIdleHook(nullptr);
    state.counters["sleeps_per_tick"] = double(sleeps) / double(kTicks * state.iterations());
}
// Ten ticks of 100 ms: about a second of real time per iteration.
BENCHMARK(BM_IdleLoopWithATimer)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
