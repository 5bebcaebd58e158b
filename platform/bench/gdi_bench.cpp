// One full repaint of a 1024 x 768 table window: stretched background, 60 cards with a transparent colour,
// 20 lines of text, through the DC a window paint gets; and the primitives a window's paint leans on: fills
// with a solid and a pattern brush, icons with alpha, a clip cut by the windows a paint leaves out, text a
// paint's clip leaves out.
#include "platform/gdi.h"
#include "platform/gdi_image.h"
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

// The 20 lines of text of the table through a clip that holds them (arg 0) and through the clip of a paint
// of one card elsewhere (arg 1), which draws nothing; items are lines.
void BM_DrawTextThroughAClip(benchmark::State& state) {
    plat::Surface surface;
    surface.Resize(1024, 768);
    Scene scene;
    scene.Paint(&surface, Scene::kText); // warms the glyph cache
    HDC dc = plat::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
    if (state.range(0)) IntersectClipRect(dc, 40, 100, 111, 196);
    for (auto _ : state) {
        scene.Text(dc);
        benchmark::DoNotOptimize(surface.pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 20);
    plat::ReleaseSurfaceDC(dc);
}
BENCHMARK(BM_DrawTextThroughAClip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A FillRect of a 724 x 768 table area: arg 0 a solid brush, 1 a pattern brush of a 64 x 64 tile.
void BM_FillRect(benchmark::State& state) {
    plat::Surface surface;
    surface.Resize(1024, 768);
    HDC dc = plat::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
    HDC tile_dc = CreateCompatibleDC(nullptr);
    HBITMAP tile = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(tile_dc, tile);
    for (int i = 0; i < 8; ++i) {
        HBRUSH b = CreateSolidBrush(RGB(0, 90 + i * 10, 40));
        RECT r{0, i * 8, 64, i * 8 + 8};
        FillRect(tile_dc, &r, b);
        DeleteObject(b);
    }
    SelectObject(tile_dc, old);
    HBRUSH brush = state.range(0) ? CreatePatternBrush(tile) : CreateSolidBrush(RGB(0, 100, 40));
    const RECT area{0, 0, 724, 768};
    for (auto _ : state) {
        FillRect(dc, &area, brush);
        benchmark::DoNotOptimize(surface.pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 724 * 768 * 4);
    DeleteObject(brush);
    DeleteObject(tile);
    DeleteDC(tile_dc);
    plat::ReleaseSurfaceDC(dc);
}
BENCHMARK(BM_FillRect)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 40 icons of 32 x 32 with an alpha channel (a disc over transparency), as a row of buttons draws them.
void BM_DrawIconEx(benchmark::State& state) {
    plat::Surface surface;
    surface.Resize(1024, 768);
    HDC dc = plat::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = 32;
    bmi.bmiHeader.biHeight = -32;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int d2 = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            px[y * 32 + x] = d2 < 196 ? 0xFFE0A020u : d2 < 256 ? 0x80E0A020u : 0;
        }
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) DrawIconEx(dc, 10 + i * 24, 100, icon, 32, 32, 0, nullptr, DI_NORMAL);
        benchmark::DoNotOptimize(surface.pixels.data());
    }
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
    plat::ReleaseSurfaceDC(dc);
}
BENCHMARK(BM_DrawIconEx)->Unit(benchmark::kMicrosecond);

// A table's erase: ten windows left out of the clip one by one, then the background copied under the rest.
void BM_ExcludedWindowsThenCopy(benchmark::State& state) {
    plat::Surface surface;
    surface.Resize(1024, 768);
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bg = CreateBitmap(1024, 768, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bg);
    for (auto _ : state) {
        HDC dc = plat::CreateSurfaceDC(&surface, POINT{0, 0}, nullptr);
        for (int i = 0; i < 10; ++i)
            ExcludeClipRect(dc, 40 + i * 60, 300 + (i % 3) * 100, 111 + i * 60, 396 + (i % 3) * 100);
        BitBlt(dc, 0, 0, 724, 768, mem, 0, 0, SRCCOPY);
        plat::ReleaseSurfaceDC(dc);
        benchmark::DoNotOptimize(surface.pixels.data());
    }
    SelectObject(mem, old);
    DeleteObject(bg);
    DeleteDC(mem);
}
BENCHMARK(BM_ExcludedWindowsThenCopy)->Unit(benchmark::kMicrosecond);

// A table's walk over its 30 child windows: each left out of the clip of a paint of a card area, most of
// them away from it, then the clip box asked for.
void BM_ExcludeThirtyWindows(benchmark::State& state) {
    plat::Surface surface;
    surface.Resize(1024, 768);
    HRGN area = CreateRectRgn(300, 300, 500, 420);
    for (auto _ : state) {
        HDC dc = plat::CreateSurfaceDC(&surface, POINT{0, 0}, area);
        for (int i = 0; i < 30; ++i)
            ExcludeClipRect(dc, (i % 10) * 100 + 10, (i / 10) * 250 + 20, (i % 10) * 100 + 90,
                            (i / 10) * 250 + 80);
        RECT box;
        benchmark::DoNotOptimize(GetClipBox(dc, &box));
        plat::ReleaseSurfaceDC(dc);
    }
    DeleteObject(area);
}
BENCHMARK(BM_ExcludeThirtyWindows)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
