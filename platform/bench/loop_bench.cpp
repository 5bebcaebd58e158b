// What an idle loop costs: the real loop with one timer and nothing else to do. The loop should sleep once
// per tick and use next to no CPU time (compare "cpu" with "real", and "sleeps_per_tick" with 1).
// And what a peek for a window to paint costs when there is none, in a tree of 51 windows of which five
// were hidden before they painted.
#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/user.h"
#include "user/wnd.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// Arg 0: nothing changed since the last peek; 1: a window was invalidated and validated again in between
// (the whole tree is looked at).
void BM_PeekWithNothingToPaint(benchmark::State& state) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PeekBench";
    RegisterClass(&wc);
    HWND top = CreateWindowEx(0, "PeekBench", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800, 600,
                              nullptr, nullptr, nullptr, nullptr);
    std::vector<HWND> leaves;
    for (int i = 0; i < 10; ++i) {
        HWND c = CreateWindowEx(0, "PeekBench", "", WS_CHILD | WS_VISIBLE, (i % 5) * 160, (i / 5) * 300, 150,
                                290, top, nullptr, nullptr, nullptr);
        for (int j = 0; j < 4; ++j)
            leaves.push_back(CreateWindowEx(0, "PeekBench", "", WS_CHILD | WS_VISIBLE, 5, 5 + j * 70, 140, 60,
                                            c, nullptr, nullptr, nullptr));
    }
    for (int i = 0; i < 5; ++i) {
        InvalidateRect(leaves[size_t(i) * 8], nullptr, TRUE);
        ShowWindow(leaves[size_t(i) * 8], SW_HIDE);
    }
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    const bool change = state.range(0) != 0;
    for (auto _ : state) {
        if (change) {
            InvalidateRect(leaves[1], nullptr, FALSE);
            ValidateRect(leaves[1], nullptr);
        }
        benchmark::DoNotOptimize(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    }
    DestroyWindow(top);
    UnregisterClass("PeekBench", nullptr);
}
BENCHMARK(BM_PeekWithNothingToPaint)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
