// Drawing the table window's frames from the generated style library: the whole frame from its pieces,
// the cached part the caption repaints, and a pane title bar.
#include "framework/skin_pieces.h"

#include <benchmark/benchmark.h>
#include <platform/resource.h>

namespace {

// Members initialize in declaration order, and old needs both dc and bmp. Without the selected
// bitmap a new memory DC has a surface of just one pixel.
struct Target {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bmp = ::CreateBitmap(1024, 768, 1, 32, nullptr);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    HINSTANCE pack = ::LoadLibrary(PACK_DIR "\\landres01.dll");
    // The old bitmap goes back first, because GDI does not delete a bitmap properly while it is
    // selected into a DC.
    ~Target() {
        ::SelectObject(dc, old);
        ::DeleteObject(bmp);
        ::DeleteDC(dc);
        ::FreeLibrary(pack);
    }
};

void LoadWindowFrame(FrameSkin& f, HINSTANCE pack) {
    f.LoadFramePieces(pack, "IDB_BORDER51", "IDB_BORDER53", "IDB_BORDER57", "IDB_BORDER59", "IDB_BORDER55",
                      "IDB_BORDER54", "IDB_BORDER56", "IDB_BORDER58");
    f.SetFillColor(RGB(24, 110, 60));
}

void BM_FrameFromPieces(benchmark::State& state) {
    Target t;
    // Declared after the target, so the skin is destroyed first, while the DC and the library
    // still exist.
    FrameSkin f;
    LoadWindowFrame(f, t.pack);
    for (auto _ : state) f.DrawFramePieces(CDC::FromHandle(t.dc), 0, 0, 1024, 768);
}
BENCHMARK(BM_FrameFromPieces);

void BM_FramePartFromCache(benchmark::State& state) {
    Target t;
    FrameSkin f;
    LoadWindowFrame(f, t.pack);
    // The frame size stays 1024 by 768, but just the top 40 rows are asked for: 40,960 of 786,432
    // pixels, about 5 percent.
    for (auto _ : state) f.DrawFramePart(CDC::FromHandle(t.dc), 0, 0, 1024, 768, 0, 0, 1024, 40);
}
BENCHMARK(BM_FramePartFromCache);

void BM_PaneTitleBar(benchmark::State& state) {
    Target t;
    BarSkin b;
    b.LoadBarPieces(t.pack, "IDB_BORDER41", "IDB_BORDER42", "IDB_BORDER43");
    for (auto _ : state) b.DrawTiledBar(CDC::FromHandle(t.dc), 0, 0, 280, 24);
}
BENCHMARK(BM_PaneTitleBar);

} // namespace

BENCHMARK_MAIN();
