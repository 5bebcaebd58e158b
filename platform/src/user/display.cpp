// Choosing the display back-end, the headless back-end, and the window events back-ends report.
#include "user/wnd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plat {

// Picks one display back-end on first use and keeps it, so a factory has to be registered before
// anything asks for the back-end. The event functions turn what a native window reports into the
// calls and messages the rest of the window system already handles. They look the handle up first
// and ignore one that no longer exists; exposure needs only a surface, while the others act on
// top-level windows alone.
DisplayBackend::~DisplayBackend() = default;

namespace {

// The screen size setting: ORVANE_SCREEN=WxH, else 1024x768.
SIZE ScreenSetting() {
    SIZE s{1024, 768};
    if (const char* v = getenv("ORVANE_SCREEN")) {
        int w = 0, h = 0;
        // Both numbers must parse and lie in 1 to 16384, or the default stays as a whole: 800x600
        // is taken, 800x0 gives 1024x768.
        if (sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) s = SIZE{w, h};
    }
    return s;
}

// Windows exist and paint into their surfaces; nothing is shown and input comes only from the caller.
class HeadlessBackend : public DisplayBackend {
public:
    const char* Name() const override { return "headless"; }
    SIZE ScreenSize() override { return screen_; }
    void CreateNativeWindow(const NativeWindowInfo&) override {}
    void DestroyNativeWindow(HWND) override {}
    void ShowNativeWindow(HWND, NativeShow) override {}
    void MoveNativeWindow(HWND, const RECT&) override {}
    void SetNativeTitle(HWND, const std::string&) override {}
    void Present(HWND, const Surface&, const RECT&) override {}

private:
    SIZE screen_ = ScreenSetting();
};

struct Registered {
    std::string name;
    DisplayBackendFactory factory;
};

std::vector<Registered>& Registry() {
    // Built on the first call, so a back-end can register from another file's static initialiser.
    static std::vector<Registered> r;
    return r;
}

std::unique_ptr<DisplayBackend>& Current() {
    static std::unique_ptr<DisplayBackend> b;
    return b;
}

std::unique_ptr<DisplayBackend> Choose() {
    const char* want = getenv("ORVANE_DISPLAY");
    if (want && strcmp(want, "headless") == 0) return std::make_unique<HeadlessBackend>();
    bool have_display = getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
    for (auto& r : Registry()) {
        // A requested name is tried even with no display variable set. Without a request,
        // factories run in registration order, but only when a display variable exists. A factory
        // that returns null passes the turn to the next.
        if (want ? r.name != want : !have_display) continue;
        if (auto b = r.factory()) return b;
    }
    if (want) fprintf(stderr, "display back-end \"%s\" unavailable; running headless\n", want);
    return std::make_unique<HeadlessBackend>();
}

} // namespace

void RegisterDisplayBackend(const char* name, DisplayBackendFactory factory) {
    // The name "headless" is reserved, because Choose answers it before looking in the registry.
    if (name && factory && strcmp(name, "headless") != 0) Registry().push_back({name, factory});
}

DisplayBackend& GetDisplayBackend() {
    auto& b = Current();
    if (!b) b = Choose();
    return *b;
}

namespace ui {

DisplayBackend& Backend() {
    return GetDisplayBackend();
}

} // namespace ui

using namespace ui;

void DisplayWindowMoved(HWND h, POINT p) {
    Window* w = Find(h);
    if (!w || !IsTop(w)) return;
    RECT r = ScreenRect(w);
    // Reporting the position the window already has changes nothing, so a move made by the program
    // is not applied again.
    if (r.left == p.x && r.top == p.y) return;
    SetWindowPos(h, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DisplayWindowResized(HWND h, SIZE s) {
    Window* w = Find(h);
    if (!w || !IsTop(w)) return;
    SetWindowPos(h, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DisplayWindowClose(HWND h) {
    // Posted rather than sent, so closing runs from the message loop and not inside the back-end's
    // call.
    if (Window* w = Find(h); w && IsTop(w)) PostMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DisplayWindowActivated(HWND h) {
    if (Window* w = Find(h); w && IsTop(w)) Activate(h, WA_ACTIVE);
}

void DisplayWindowExposed(HWND h) {
    Window* w = Find(h);
    if (w && w->surface) MarkDirty(w, RECT{0, 0, w->surface->width, w->surface->height});
}

} // namespace plat
