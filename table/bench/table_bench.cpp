// A full repaint of the four-seat table window at 1024 x 768 in the middle of a trick: the cached
// background, every seat's information, the buttons and every card area.
#include "table_harness.h"

#include "platform/uitest.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BM_FullRepaintFourSeats(benchmark::State& state) {
    TableHarness t;
    t.MidTrick();
    for (auto _ : state) {
        RedrawWindow(t.Window(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        plat::test::PumpMessages();
    }
}
BENCHMARK(BM_FullRepaintFourSeats)->Unit(benchmark::kMillisecond);

// One tick of another seat's clock: the timer message to the repainted clock.
void BM_ClockTick(benchmark::State& state) {
    TableHarness t;
    t.MidTrick();
    for (auto _ : state) {
        t.View().Location(1)->m_nClockCount = 10;
        SendMessage(t.Window(), WM_TIMER, 1, 0);
    }
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

// One play of ten cards shown at the top seat, its card area repainted.
void BM_ShowPlayedCardsTen(benchmark::State& state) {
    TableHarness t;
    t.MidTrick();
    std::vector<card> play = Deal(10, 70);
    for (auto _ : state) {
        t.View().ShowPlayedCards(2, short(play.size()), play.data(), 1);
        plat::test::PumpMessages();
    }
}
BENCHMARK(BM_ShowPlayedCardsTen)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The card-picture control is registered into a registry of this run's own, never the user's.
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "orvane-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    setenv("ORVANE_REGISTRY", (fs::path(dir) / "registry").c_str(), 1);
    setenv("ORVANE_DISPLAY", "headless", 0);
    setenv("ORVANE_SOUND", "off", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
