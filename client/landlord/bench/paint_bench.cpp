// What painting costs the landlord client: its processor time per hand of a robot table it watches, with the
// frames coming in bursts (pace 0) or one at a time (3 ms and 30 ms between robot moves), with the paints,
// blits, window contexts, window placements and polls of the user-interface thread counted per frame; and a
// full repaint of the whole window mid-hand at two screen sizes beside a copy of one frame's pixels.
//
// The counts come from the calls themselves: this program defines BeginPaint, GetDC, GetWindowDC, BitBlt,
// StretchBlt, SetWindowPos and poll, counts the calls made on the benchmark's thread and passes them on to
// the platform's (and the C library's) own, so nothing of the product is built for measuring.
#include "landlord_host.h"
#include "robot_bench.h"

#include <framework/check_values.h>
#include <platform/clock.h>
#include <platform/gdi.h>
#include <platform/uitest.h>
#include <platform/user.h>
#include <testing/process.h>
#include <testing/pump.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <vector>

namespace {

using robot_bench::CpuSeconds;
using robot_bench::Server;
using robot_bench::WorkDir;

struct Counts {
    long paints = 0, dcs = 0, blits = 0, placements = 0, polls = 0;
};
Counts g_counts;
thread_local bool t_counted = false; // the benchmark's (user-interface) thread

// The definition this program's own stands in front of: the next one of the same symbol.
template <class F> F Next(F self) {
    Dl_info info{};
    void* next = dladdr(reinterpret_cast<void*>(self), &info) && info.dli_sname
                     ? dlsym(RTLD_NEXT, info.dli_sname)
                     : nullptr;
    if (!next) {
        std::fprintf(stderr, "paint_bench: no platform definition behind %s\n", info.dli_sname);
        std::abort();
    }
    return reinterpret_cast<F>(next);
}

void Count(long& n) {
    if (t_counted) ++n;
}

} // namespace

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
    static auto next = Next(&BeginPaint);
    Count(g_counts.paints);
    return next(h, ps);
}

HDC GetDC(HWND h) {
    static auto next = Next(&GetDC);
    Count(g_counts.dcs);
    return next(h);
}

HDC GetWindowDC(HWND h) {
    static auto next = Next(&GetWindowDC);
    Count(g_counts.dcs);
    return next(h);
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
    static auto next = Next(&BitBlt);
    Count(g_counts.blits);
    return next(dst, x, y, cx, cy, src, sx, sy, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, int scx, int scy, DWORD rop) {
    static auto next = Next(&StretchBlt);
    Count(g_counts.blits);
    return next(dst, x, y, cx, cy, src, sx, sy, scx, scy, rop);
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    static auto next = Next(&SetWindowPos);
    Count(g_counts.placements);
    return next(h, after, x, y, cx, cy, flags);
}

extern "C" int poll(struct pollfd* fds, nfds_t n, int timeout) {
    static auto next = reinterpret_cast<int (*)(struct pollfd*, nfds_t, int)>(dlsym(RTLD_NEXT, "poll"));
    Count(g_counts.polls);
    return next(fds, n, timeout);
}

namespace {

// The headless client watching seat 1 of a robot table of its own on the manual clock; the pause after
// each trick is skipped by advancing the clock. The window is sized as a screen of cx x cy, laid out as the
// table window lays out its panes: the table on the left, the board above the chat on the right.
class Watching {
public:
    plat::ManualClock clock;
    Server server;
    std::unique_ptr<landlord::host::LandlordHost> host;

    Watching() { plat::SetClock(&clock); }
    ~Watching() {
        host.reset();
        plat::SetClock(nullptr);
    }
    bool Open(SHORT seats, double pace_s, int cx = 1000, int cy = 700) {
        vyn::SetCheckValues(vyn::ReadCheckValues(PROTOCOL_CONF));
        host = std::make_unique<landlord::host::LandlordHost>();
        host->makeDesk = [](LandlordServices& s) {
            return std::make_unique<landlord::host::ScoreCountingDesk>(s);
        };
        if (!server.Start() ||
            server.Ask(R"({"cmd": "table", "desk": 5, "seats": )" + std::to_string(seats) +
                       R"(, "robots": "all", "pace": )" + std::to_string(pace_s) + R"(, "hands": 1000000})")
                    .find(R"("ok": true)") == std::string::npos ||
            !host->Open(PACK_DIR "\\landres01.dll", {6001, 5, 1, 1, seats}, server.port))
            return false;
        const int column = 300, board = cy * 11 / 20;
        SetWindowPos(host->wnd.m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        host->desk->Move(0, 0, cx - column, cy);
        host->board->Move(cx - column, 0, column, board);
        if (host->chat) host->chat->Move(cx - column, board, column, cy - board);
        plat::test::PumpMessages();
        return true;
    }
    landlord::host::ScoreCountingDesk& Desk() {
        return static_cast<landlord::host::ScoreCountingDesk&>(*host->desk);
    }
    // Until the client has shown `plays` plays of a hand.
    bool PlaysOf(size_t plays) {
        while (Desk().m_vPlays.size() < plays) {
            if (!plat::test::PumpUntil(
                    [&] { return Desk().m_vPlays.size() >= plays || host->desk->m_nNextLeadSeat != -1; }))
                return false;
            if (host->desk->m_nNextLeadSeat != -1) clock.advance(LandlordDeskTimers::kResumeDelay);
        }
        return true;
    }
    // Until the client has taken the scores of `hands` hands.
    bool ScoresOf(int hands) {
        while (Desk().scores < hands) {
            if (!plat::test::PumpUntil(
                    [&] { return Desk().scores >= hands || host->desk->m_nNextLeadSeat != -1; }))
                return false;
            if (host->desk->m_nNextLeadSeat != -1) clock.advance(LandlordDeskTimers::kResumeDelay);
        }
        return true;
    }
};

// One iteration is one hand. Arguments: seats, and the milliseconds a robot waits before each move (0: the
// client falls behind the server and takes the frames in bursts; 3 and 30: one at a time, as they come).
void BM_RobotHandsThroughTheClient(benchmark::State& state) {
    Watching w;
    const SHORT seats = SHORT(state.range(0));
    if (!w.Open(seats, double(state.range(1)) / 1000)) {
        state.SkipWithError("no robot table to watch");
        return;
    }
    int hands = 1; // the hand under way when the client entered
    const bool entered = w.ScoresOf(hands);
    // The server's CPU is left out: it plays on while the client falls behind.
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const int deliveries = w.host->wnd.deliveries;
    g_counts = Counts{};
    t_counted = true;
    for (auto _ : state)
        if (!entered || !w.ScoresOf(++hands)) {
            state.SkipWithError("the client took no scores");
            break;
        }
    t_counted = false;
    const double n = double(state.iterations());
    // A frame is two deliveries: its header, then its body.
    const double frames = double(w.host->wnd.deliveries - deliveries) / 2;
    state.SetItemsProcessed(state.iterations());
    state.counters["client_cpu_ms_per_hand"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1e3 / n;
    state.counters["frames_per_hand"] = frames / n;
    state.counters["paints_per_frame"] = double(g_counts.paints) / frames;
    state.counters["blits_per_frame"] = double(g_counts.blits) / frames;
    state.counters["getdc_per_frame"] = double(g_counts.dcs) / frames;
    state.counters["getdc_per_hand"] = double(g_counts.dcs) / n;
    state.counters["setwindowpos_per_frame"] = double(g_counts.placements) / frames;
    state.counters["polls_per_frame"] = double(g_counts.polls) / frames;
}
// Fewer hands where each takes longer.
[[maybe_unused]] const bool kHandsRegistered = [] {
    const int runs[][3] = {{4, 0, 100}, {3, 0, 100}, {4, 3, 10}, {3, 3, 10}, {4, 30, 3}};
    for (const auto& [seats, pace, hands] : runs)
        benchmark::RegisterBenchmark("BM_RobotHandsThroughTheClient", BM_RobotHandsThroughTheClient)
            ->Args({seats, pace})
            ->Iterations(hands)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

void CopyFrame(const std::vector<uint32_t>& from, std::vector<uint32_t>& to) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// Seconds one copy of a frame of that many pixels takes (the mean of 200, after one that faults the pages
// in).
double MemcpySeconds(size_t pixels) {
    std::vector<uint32_t> from(pixels, 0x00336699u), to(pixels);
    CopyFrame(from, to);
    const double start = CpuSeconds(CLOCK_MONOTONIC);
    for (int i = 0; i < 200; ++i) CopyFrame(from, to);
    return (CpuSeconds(CLOCK_MONOTONIC) - start) / 200;
}

// One iteration is a full repaint of the whole window mid-hand (every window invalidated with erase and
// painted), at the screen size of the arguments; the counter compares it with copying one frame of that
// size, which the next benchmark times.
void BM_FullRepaintMidHand(benchmark::State& state) {
    const int cx = int(state.range(0)), cy = int(state.range(1));
    Watching w;
    if (!w.Open(4, 0.01, cx, cy) || !w.PlaysOf(12)) {
        state.SkipWithError("no hand under way");
        return;
    }
    // The table as it stands: nothing more arrives.
    w.server.Ask(R"({"cmd": "fault", "conn": 1, "faults": [], "silence": true})");
    plat::test::PumpMessages();
    HWND top = w.host->wnd.m_hWnd;
    const double memcpy_s = MemcpySeconds(size_t(cx) * size_t(cy));
    double repaint_s = 0;
    g_counts = Counts{};
    t_counted = true;
    for (auto _ : state) {
        const double start = CpuSeconds(CLOCK_MONOTONIC);
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        plat::test::PumpMessages();
        repaint_s += CpuSeconds(CLOCK_MONOTONIC) - start;
    }
    t_counted = false;
    const double n = double(state.iterations());
    state.counters["paints"] = double(g_counts.paints) / n;
    state.counters["blits"] = double(g_counts.blits) / n;
    state.counters["memcpy_us"] = memcpy_s * 1e6;
    state.counters["repaint_us"] = repaint_s / n * 1e6;
    state.counters["repaint_per_memcpy"] = repaint_s / n / memcpy_s;
}
BENCHMARK(BM_FullRepaintMidHand)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// Copying one frame of 32-bit pixels of the arguments' size.
void BM_MemcpyOfOneFrame(benchmark::State& state) {
    const size_t pixels = size_t(state.range(0)) * size_t(state.range(1));
    std::vector<uint32_t> from(pixels, 0x00336699u), to(pixels);
    for (auto _ : state) CopyFrame(from, to);
    state.SetBytesProcessed(int64_t(state.iterations() * pixels * sizeof(uint32_t)));
}
BENCHMARK(BM_MemcpyOfOneFrame)->Args({1024, 768})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return robot_bench::RunWithControls(argc, argv, "paint_bench");
}
