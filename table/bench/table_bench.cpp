// A full repaint of the four-seat table window at 1024 x 768 in the middle of a trick: the cached
// background, every seat's information, the buttons and every card area.
#include "table_harness.h"

#include "platform/uitest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_FullRepaintFourSeats(benchmark::State& state) {
    setenv("ORVANE_DISPLAY", "headless", 0);
    TableHarness t;
    t.MidTrick();
    for (auto _ : state) {
        RedrawWindow(t.Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        plat::test::PumpMessages();
    }
}
BENCHMARK(BM_FullRepaintFourSeats)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
