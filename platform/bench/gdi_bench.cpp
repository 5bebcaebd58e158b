// One full repaint of a 1024 x 768 table window: stretched background, 60 cards with a transparent colour,
// 20 lines of text, through the DC a window paint gets.
#include "platform/gdi.h"
#include "platform/surface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Prepares the source bitmaps and the font once, so that the timed Paint doesn't include making
// them.
struct Scene {
    HDC bg_dc, card_dc;
    HBITMAP bg, card;
    HFONT font;
    Scene() {
        bg_dc = CreateCompatibleDC(nullptr);
        bg = CreateBitmap(800, 600, 1, 32, nullptr);
        SelectObject(bg_dc, bg);
        // Twenty bands of 30 rows fill the 600 rows, with green rising from 80 to 175.
        for (int i = 0; i < 20; ++i) {
            HBRUSH b = CreateSolidBrush(RGB(0, 80 + i * 5, 40));
            RECT r{0, i * 30, 800, i * 30 + 30};
            FillRect(bg_dc, &r, b);
            DeleteObject(b);
        }
        card_dc = CreateCompatibleDC(nullptr);
        card = CreateBitmap(71, 96, 1, 32, nullptr);
        SelectObject(card_dc, card);
        RECT all{0, 0, 71, 96};
        HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(card_dc, &all, key);
        DeleteObject(key);
        // The rounded card leaves its corners in the key colour painted before, and those are the
        // pixels TransparentBlt skips.
        SelectObject(card_dc, GetStockObject(WHITE_BRUSH));
        RoundRect(card_dc, 0, 0, 71, 96, 8, 8);
        font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    }
    ~Scene() {
        // The DCs go first, since a bitmap can't be deleted while it is selected into one.
        DeleteDC(bg_dc);
        DeleteDC(card_dc);
        DeleteObject(bg);
        DeleteObject(card);
        DeleteObject(font);
    }
    // Bit flags that can be combined: 1 + 2 + 4 = 7 draws all three parts.
    enum Part { kBackground = 1, kCards = 2, kText = 4, kAll = 7 };
    // Makes and releases the DC on each call, so that cost is part of every measurement, even of a
    // single part.
    void Paint(plat::Surface* s, int parts = kAll) {
        HDC dc = plat::CreateSurfaceDC(s, POINT{0, 0}, nullptr);
        if (parts & kBackground) StretchBlt(dc, 0, 0, 1024, 768, bg_dc, 0, 0, 800, 600, SRCCOPY);
        // Three rows of 20 at y 100, 280 and 460. A step of 45 under a width of 71 makes
        // neighbours overlap by 26 pixels, and the last card ends at 966, inside the surface.
        if (parts & kCards)
            for (int i = 0; i < 60; ++i)
                TransparentBlt(dc, 40 + (i % 20) * 45, 100 + (i / 20) * 180, 71, 96, card_dc, 0, 0, 71, 96,
                               RGB(255, 0, 255));
        if (parts & kText) Text(dc);
        plat::ReleaseSurfaceDC(dc);
    }
    void Text(HDC dc) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        for (int i = 0; i < 20; ++i) {
            RECT r{760, 20 + i * 20, 1010, 40 + i * 20};
            DrawText(dc, "玩家一 出牌：红桃 A 黑桃 K 方块 10 (剩17张)", -1, &r,
                     DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        }
        SelectObject(dc, old);
    }
};

// The whole repaint (arg 7) and its parts: 1 background, 2 cards, 4 text.
void BM_TableRepaint(benchmark::State& state) {
    plat::Surface surface;
    surface.Resize(1024, 768);
    Scene scene;
    scene.Paint(&surface); // warms the glyph cache
    // Written before the timed loop, so the image shows the full scene whatever the argument and
    // its cost isn't measured.
    if (const char* path = std::getenv("ORVANE_BENCH_PNG")) plat::WriteSurfacePng(surface, path);
    for (auto _ : state) {
        scene.Paint(&surface, int(state.range(0)));
        // Keeps the compiler from treating the painted pixels as unused.
        benchmark::DoNotOptimize(surface.pixels.data());
    }
}
BENCHMARK(BM_TableRepaint)
    ->Arg(Scene::kAll)
    ->Arg(Scene::kBackground)
    ->Arg(Scene::kCards)
    ->Arg(Scene::kText)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
