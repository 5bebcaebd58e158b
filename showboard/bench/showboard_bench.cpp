// A full repaint of a score board holding 4 card lines and 20 text lines: the board's own paint (canvas,
// texts, placing the card windows, the copy to the window, the bars), and the same with the card fans
// drawing themselves; then the paint of one of its text lines, as after a change of that line.
#include "testing/process.h"

#include <platform/comutil.h>
#include <platform/mfc/ui.h>
#include <platform/resource.h>
#include <platform/uitest.h>
#include <showboard/showboard_iface.h>

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Gives an absolute path with links resolved, or the path as it came if it can't be resolved.
std::string RealPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

LONG_PTR Ptr(const void* p) {
    return reinterpret_cast<LONG_PTR>(p);
}

// The constructor may stop early and leaves `ok` false, so users must test it before drawing. The
// destructor runs in that case too.
struct Board {
    CWnd host, control;
    plat::ComPtr<IShowBoard> board;
    HMODULE pack = nullptr;
    HBITMAP small = nullptr, back = nullptr;
    bool ok = false;

    Board() {
        CoInitialize(nullptr);
        // Both libraries are registered before the control is made, since creating it by class id
        // needs the registration.
        if (plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(SHOWBOARD_LIBRARY)}) != 0 ||
            plat::test::RunProgram(REGSVR_PROGRAM, {RealPath(POKE_LIBRARY)}) != 0)
            return;
        pack = LoadLibrary(PACK_DIR "\\landres01.dll");
        small = LoadBitmap(pack, "CARDS_SMALL");
        back = LoadBitmap(pack, "CARDS_BACK");
        // Host and control are both visible, because a hidden window would not be painted and the
        // timings would measure nothing.
        host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 640, nullptr, nullptr);
        if (!control.CreateControl(CLSID_ShowBoard, "ShowBoard.Vantrix", WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, 300, 600), &host, 32785) ||
            FAILED(board.QueryFrom(control.GetControlUnknown())))
            return;
        board->SetCardBitmap(Ptr(small), Ptr(back));
        board->SetColor(LONG(RGB(196, 226, 240)), 0);
        board->SetRowHeight(20);
        static const card kCards[] = {{0, 3}, {1, 5}, {2, 9}, {3, 12}, {0, 14}, {1, 2}, {4, 17}, {5, 18}};
        for (SHORT i = 0; i < 20; ++i) {
            std::string text = "第 " + std::to_string(i + 1) + " 行   分数：" + std::to_string(i * 10);
            board->AddString(SHORT(500 + i), 0, SHORT(text.size()), Ptr(text.c_str()), 0, 0, 0);
        }
        for (SHORT i = 0; i < 4; ++i) {
            board->AddOneRow(SHORT(300 + i), 0, 0);
            board->AddString(SHORT(400 + i), SHORT(300 + i), 6, Ptr("玩家一"), 0, 0, 0);
            board->AddPoke(SHORT(150 + i), SHORT(300 + i), 10, 25, 0, 0, 2, 0);
            board->AddCardsToOneRow(SHORT(150 + i), SHORT(300 + i), 8, Ptr(kCards), 0);
        }
        // Handles messages still waiting from the set-up, so that their work does not fall into
        // the timed loop.
        plat::test::PumpMessages();
        ok = true;
    }
    ~Board() {
        // The interface is released by hand because the member itself is destroyed only after this
        // body, when COM is already shut down. The bitmaps go after the windows, as the board's
        // settings hold their bare handles.
        board.Reset();
        control.DestroyWindow();
        host.DestroyWindow();
        DeleteObject(small);
        DeleteObject(back);
        FreeLibrary(pack);
        CoUninitialize();
    }
};

void Repaint(benchmark::State& state, UINT children) {
    Board b;
    if (!b.ok) {
        state.SkipWithError("the board could not be made");
        return;
    }
    // RDW_UPDATENOW makes the painting happen inside the call, so each pass times a whole repaint.
    // RDW_ERASE is needed as well, since the board draws itself while its background is erased.
    for (auto _ : state)
        RedrawWindow(b.control.m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | children);
}

void BM_BoardRepaint(benchmark::State& state) {
    Repaint(state, RDW_NOCHILDREN);
}
void BM_BoardRepaintWithCardFans(benchmark::State& state) {
    Repaint(state, RDW_ALLCHILDREN);
}
void BM_BoardRepaintOfOneLine(benchmark::State& state) {
    Board b;
    if (!b.ok) {
        state.SkipWithError("the board could not be made");
        return;
    }
    // With rows 20 high, ten lines end at 200, so this strip covers just the next one.
    const RECT line{0, 200, 280, 220}; // the eleventh text line
    for (auto _ : state)
        RedrawWindow(b.control.m_hWnd, &line, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}
BENCHMARK(BM_BoardRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRepaintWithCardFans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardRepaintOfOneLine)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / ("showboard-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(dir);
    // The registry path is always replaced, which keeps the registration done by each board inside
    // the temporary directory. The display and sound settings give way to values already in the
    // environment. All three must be set before the benchmarks run.
    setenv("ORVANE_REGISTRY", (dir + "/registry").c_str(), 1);
    setenv("ORVANE_DISPLAY", "headless", 0);
    setenv("ORVANE_SOUND", "off", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // With an error code the removal does not throw, so a directory that can't be deleted does not
    // fail the run.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
