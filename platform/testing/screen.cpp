/*
 * Keeps a copy of what each top-level window has presented and checks it against the same window
 * cleared and painted anew. The present observer updates the copies rectangle by rectangle.
 * ShowsFullRepaint compares on request, while ScreenInvariant compares when the loop goes idle
 * with a changed picture. Both go through CompareWithRepaint, which really repaints the window, so
 * a look can itself cause more painting.
 */
#include "testing/screen.h"

#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/loop.h"
#include "platform/user.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace plat::test {
namespace {

// Parents come before their children; a hidden window leaves out its whole subtree.
void VisibleTree(HWND h, std::vector<HWND>* out) {
    if (!IsWindowVisible(h)) return;
    out->push_back(h);
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) VisibleTree(c, out);
}

std::string OutputDir() {
    const char* dir = getenv("ORVANE_TEST_DIR");
    return dir ? dir : std::filesystem::current_path().string();
}

} // namespace

// The observer holds `this`, so the recorder must stay at its address until the destructor removes
// it.
ScreenRecorder::ScreenRecorder() {
    SetPresentObserver([this](HWND top, const Surface& s, const RECT& r) {
        ++presents;
        Surface& mine = shown_[top];
        // A new size discards the old picture. Only presented rectangles are copied below, so the
        // rest stays kUnshown.
        if (mine.width != s.width || mine.height != s.height) {
            mine.Resize(s.width, s.height);
            std::fill(mine.pixels.begin(), mine.pixels.end(), kUnshown);
        }
        // Clipped to the surface: columns -5 to 700 of a 640 wide surface become 0 to 640. An
        // empty span must return here, or std::copy would get a reversed range.
        const int x0 = std::max<int>(r.left, 0), x1 = std::min<int>(r.right, s.width);
        if (x1 <= x0) return;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, s.height); ++y)
            std::copy(s.Row(y) + x0, s.Row(y) + x1, mine.Row(y) + x0);
    });
}

ScreenRecorder::~ScreenRecorder() {
    SetPresentObserver(nullptr);
}

// Null until the window's first present. Later presents write into the same surface, so callers
// copy it before repainting.
const Surface* ScreenRecorder::Shown(HWND top) const {
    auto it = shown_.find(top);
    return it == shown_.end() ? nullptr : &it->second;
}

// True once two successive captures are equal, false after 16 rounds that each changed something.
// Pixels that no painting covers keep the kCleared colour and so show up in a comparison.
bool RepaintFromScratch(HWND top) {
    std::vector<HWND> tree;
    VisibleTree(top, &tree);
    // Each window's own visible part, cleared: together they are the whole window.
    HBRUSH cleared = CreateSolidBrush(RGB(kCleared >> 16 & 0xFF, kCleared >> 8 & 0xFF, kCleared & 0xFF));
    for (HWND h : tree) {
        RECT r;
        GetWindowRect(h, &r);
        HDC dc = GetWindowDC(h);
        // Window DC coordinates start at the window's own corner: a window at (100,50)-(300,200)
        // is filled as {0,0,200,150}.
        RECT all{0, 0, r.right - r.left, r.bottom - r.top};
        FillRect(dc, &all, cleared);
        ReleaseDC(h, dc);
    }
    DeleteObject(cleared);
    RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // Painting may move windows and so ask for more painting: until a round changes nothing. (The two
    // pictures are kept from call to call: a look is made after every frame of whole hands.)
    static thread_local Surface before, after;
    // The first reference is the cleared picture, so a window that paints anything visible needs
    // at least a second round to confirm it has settled.
    CaptureWindow(top, &before);
    for (int round = 0; round < 16; ++round) {
        RedrawWindow(top, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        CaptureWindow(top, &after);
        if (after.pixels == before.pixels) return true;
        std::swap(before, after);
    }
    return false;
}

namespace {

// The shown picture against the window repainted from scratch (left in `fresh`); a failure says how they
// differ and, with write, leaves both images and their difference under `name`.
::testing::AssertionResult CompareWithRepaint(const Surface& shown, HWND top, const std::string& name,
                                              bool write, Surface* fresh) {
    if (!RepaintFromScratch(top)) return ::testing::AssertionFailure() << name << ": painting never settles";
    CaptureWindow(top, fresh);
    if (fresh->width != shown.width || fresh->height != shown.height)
        return ::testing::AssertionFailure()
               << name << ": the screen shows " << shown.width << "x" << shown.height << ", the window is "
               << fresh->width << "x" << fresh->height;
    if (fresh->pixels == shown.pixels) return ::testing::AssertionSuccess();
    Surface diff = shown;
    long bad = 0;
    int fx = 0, fy = 0;
    for (int y = 0; y < fresh->height; ++y)
        for (int x = 0; x < fresh->width; ++x) {
            bool differs = shown.At(x, y) != fresh->At(x, y);
            if (differs && !bad++) fx = x, fy = y;
            // Equal pixels are dimmed to a quarter so the red stands out: 0xFFC08040 becomes
            // 0xFF302010. The mask drops bits shifted in from the neighbouring channel.
            diff.Row(y)[x] = differs ? 0xFFFF0000u : ((shown.At(x, y) >> 2) & 0x3F3F3Fu) | 0xFF000000u;
        }
    if (!bad) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure()
                   << name << ": " << bad << " pixels differ from a full repaint, the first at (" << fx << ","
                   << fy << ")";
    if (!write) return failure;
    std::string base = OutputDir() + "/" + name;
    WriteSurfacePng(shown, base + ".shown.png");
    WriteSurfacePng(*fresh, base + ".repainted.png");
    WriteSurfacePng(diff, base + ".diff.png");
    return failure << "; written: " << base << ".{shown,repainted,diff}.png";
}

} // namespace

::testing::AssertionResult ShowsFullRepaint(const ScreenRecorder& screen, HWND top, const std::string& name) {
    const Surface* shown = screen.Shown(top);
    if (!shown) return ::testing::AssertionFailure() << name << ": nothing of the window was presented";
    Surface before = *shown, fresh;
    return CompareWithRepaint(before, top, name, true, &fresh);
}

ScreenInvariant::ScreenInvariant(std::string name) : name_(std::move(name)) {
    SetIdleObserver([this] { AtIdle(); });
}

ScreenInvariant::~ScreenInvariant() {
    SetIdleObserver(nullptr);
}

// `last_` holds the repaint captured by the latest check, so a screen already equal to it is not
// checked again. `looking_` keeps an idle moment during a check from starting another.
void ScreenInvariant::AtIdle() {
    if (looking_ || !top_ || !IsWindow(top_)) return;
    const Surface* shown = screen_.Shown(top_);
    if (!shown || shown->pixels == last_.pixels) return;
    Check();
    // What the look posted or painted is served before the loop sleeps.
    WakeLoop();
}

void ScreenInvariant::Check() {
    const Surface* shown = screen_.Shown(top_);
    if (!shown || !IsWindow(top_)) return;
    looking_ = true;
    ++checks_;
    shown_copy_ = *shown;
    // Images are written for the first three failures only, numbered from 1; later ones are just
    // counted. The number advances only on failure.
    auto r = CompareWithRepaint(shown_copy_, top_, name_ + "." + std::to_string(failures_ + 1), failures_ < 3,
                                &last_);
    if (!r) {
        if (first_.empty()) first_ = r.message();
        ++failures_;
    }
    looking_ = false;
}

} // namespace plat::test
