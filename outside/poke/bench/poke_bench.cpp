// Drawing a fan of 27 cards into its window, as the control's paint does: the whole fan into an off-screen
// bitmap, then one copy into the window.
#include "core/draw.h"
#include "core/fan.h"

#include <platform/windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// Times two parts of showing a 27-card fan: laying it out, and drawing it into a memory bitmap
// that is then copied to a popup window. Both benchmarks take the same hand, spacing and raise, so
// they differ only in the measured step. The drawing one loads its pictures and computes its
// layout before timing starts.
struct Art {
    HMODULE pack = LoadLibrary(PACK_DIR "\\landres01.dll");
    HBITMAP face = LoadBitmap(pack, "CARDS_LARGE");
    HBITMAP back = LoadBitmap(pack, "CARDS_BACK");
    HBRUSH felt = CreateSolidBrush(RGB(24, 110, 60));
};

felto::Fan Hand() {
    felto::Fan fan;
    // Values run from 3 to 14 and colours from 0 to 3. The pairs repeat every 12 cards, so i = 0,
    // 12 and 24 each add value 3, colour 0.
    for (int i = 0; i < 27; ++i) fan.Add({SHORT(3 + i % 12), SHORT(i % 4)}, true);
    for (int i : {3, 11, 26}) fan.ToggleSelected(i);
    return fan;
}

void BM_DrawFanOf27IntoItsWindow(benchmark::State& state) {
    static Art art;
    felto::Fan fan = Hand();
    felto::LayoutOptions o;
    o.xspace = 18;
    o.raise = 20;
    felto::FanLayout layout;
    layout.Compute(fan, o);
    SIZE size = layout.Size();
    HWND hwnd = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, size.cx, size.cy, nullptr,
                               nullptr, nullptr, nullptr);
    HDC window = GetDC(hwnd);
    RECT client{0, 0, size.cx, size.cy};
    felto::FanArt fan_art{art.face, art.back, false, art.felt};
    for (auto _ : state) {
        // The context and bitmap are made and freed in each pass, so their cost is part of the
        // measured time.
        HDC mem = CreateCompatibleDC(window);
        HBITMAP bmp = CreateCompatibleBitmap(window, client.right, client.bottom);
        HGDIOBJ old = SelectObject(mem, bmp);
        felto::DrawFan(mem, client, fan, layout, fan_art);
        BitBlt(window, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
    ReleaseDC(hwnd, window);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_DrawFanOf27IntoItsWindow)->Unit(benchmark::kMicrosecond);

void BM_LayoutOf27(benchmark::State& state) {
    felto::Fan fan = Hand();
    felto::LayoutOptions o;
    o.xspace = 18;
    o.raise = 20;
    felto::FanLayout layout;
    for (auto _ : state) {
        layout.Compute(fan, o);
        benchmark::DoNotOptimize(layout.Size());
    }
}
BENCHMARK(BM_LayoutOf27)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a value already present in the environment.
    setenv("ORVANE_DISPLAY", "headless", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
