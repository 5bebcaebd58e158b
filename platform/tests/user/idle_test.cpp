// Not a test of behaviour: measures what an idle loop costs. Run by hand with
// --gtest_also_run_disabled_tests --gtest_filter=*IdleCost*.
#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/uitest.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Adds user and kernel time, so work done inside system calls counts too; 2,500 microseconds of
// either come out as 2.5 ms.
double CpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Global because the timer callback is a lambda without captures, as a plain function pointer
// requires.
int g_ticks = 0;

TEST(IdleLoop, DISABLED_IdleCostOfTheRealLoop) {
    plat::SetClock(nullptr);
    g_ticks = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR, DWORD) {
        // The tenth one-second tick ends the loop, so a run lasts about ten seconds.
        if (++g_ticks == 10) PostQuitMessage(0);
    });
    double cpu = CpuMs();
    DWORD start = GetTickCount();
    plat::RunMessageLoop();
    double used = CpuMs() - cpu;
    KillTimer(nullptr, id);
    printf("idle loop: %u ms wall, %d ticks, %.2f ms CPU\n", GetTickCount() - start, g_ticks, used);
    EXPECT_EQ(g_ticks, 10);
}

} // namespace
