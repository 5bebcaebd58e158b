// What the user does to the native windows, turned into the window system's input and window events, and
// the loop's wait.
#include "sdl/backend.h"

#include "sdl/native.h"

#include "platform/text.h"
#include "platform/user.h"

#include <algorithm>

namespace plat::sdl {
namespace {

// Without a descriptor for SDL's events (not X11), the wait looks at the loop's descriptors this often.
constexpr int kSliceMs = 20;

bool g_without_descriptor = false;

bool NextEvent(SDL_Event* e) {
    return SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

// Only the last of a run of motions matters; dropping the rest also keeps a window the window system is
// dragging from being placed by positions read before its last move.
bool MotionFollows() {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_MOUSEMOTION;
}

bool Button(Uint8 sdl, MouseButton* out) {
    switch (sdl) {
    case SDL_BUTTON_LEFT: *out = MouseButton::kLeft; return true;
    case SDL_BUTTON_RIGHT: *out = MouseButton::kRight; return true;
    case SDL_BUTTON_MIDDLE: *out = MouseButton::kMiddle; return true;
    default: return false;
    }
}

} // namespace

void SdlBackend::DispatchEvents() {
    SDL_PumpEvents();
    // One event at a time: a window procedure reached from here may run a loop of its own that comes back.
    SDL_Event e;
    while (NextEvent(&e)) Handle(e);
    ReportGeometry();
}

void SdlBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: HandleMouse(e); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (UINT vk = VirtualKey(e.key.keysym)) DisplayKey(vk, e.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (std::string text = Utf8ToCp936(e.text.text); !text.empty()) DisplayText(text);
        break;
    default: break; // SDL_QUIT among them: closing is each window's own business
    }
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& e) {
    NativeWindow* n = FindId(e.windowID);
    if (!n) return;
    HWND h = n->hwnd;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED: DisplayWindowExposed(h); break;
    case SDL_WINDOWEVENT_MOVED: n->moved = true; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: n->resized = true; break;
    case SDL_WINDOWEVENT_CLOSE: DisplayWindowClose(h); break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (!IsIconic(h)) PostMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (!IsZoomed(h)) PostMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        n->moved = n->resized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (IsIconic(h) || IsZoomed(h)) PostMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // SDL's last motion stays inside the window; where the pointer really went ends hovering. Only X11
        // tells where the pointer is outside the program's windows; a held button keeps reporting anyway.
        if (int x, y; X11Pointer(n->window, &x, &y)) DisplayMouseMove(POINT{x, y});
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // A window disabled under a modal dialog keeps the dialog active.
        if (IsWindowEnabled(h)) DisplayWindowActivated(h);
        break;
    default: break;
    }
}

POINT SdlBackend::ScreenPoint(Uint32 window_id, int x, int y, bool* ok) {
    NativeWindow* n = FindId(window_id);
    *ok = n != nullptr;
    if (!n) return POINT{};
    return POINT{n->rect.left + n->inset.left + x, n->rect.top + n->inset.top + y};
}

void SdlBackend::HandleMouse(const SDL_Event& e) {
    bool ok = false;
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        if (MotionFollows()) return;
        POINT p = ScreenPoint(e.motion.windowID, e.motion.x, e.motion.y, &ok);
        if (ok) DisplayMouseMove(p);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton b;
        POINT p = ScreenPoint(e.button.windowID, e.button.x, e.button.y, &ok);
        if (ok && Button(e.button.button, &b)) DisplayMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, p);
        return;
    }
    case SDL_MOUSEWHEEL: {
        int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        POINT p = ScreenPoint(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY, &ok);
        if (ok && steps) DisplayMouseWheel(steps * WHEEL_DELTA, p);
        return;
    }
    }
}

// Where the window manager put a window, told to the window system once the batch is read, so that a
// position already overtaken by a later one is never reported.
void SdlBackend::ReportGeometry() {
    std::vector<HWND> changed;
    for (auto& [h, n] : windows_)
        if (n.moved || n.resized) changed.push_back(h);
    for (HWND h : changed) {
        NativeWindow* n = Find(h);
        if (!n) continue;
        bool moved = n->moved, resized = n->resized;
        n->moved = n->resized = false;
        if (SDL_GetWindowFlags(n->window) & SDL_WINDOW_MINIMIZED) continue;
        int x, y, w, hh;
        SDL_GetWindowPosition(n->window, &x, &y);
        SDL_GetWindowSize(n->window, &w, &hh);
        RECT in = n->inset;
        if (resized) DisplayWindowResized(h, SIZE{w + in.left + in.right, hh + in.top + in.bottom});
        if (moved && (n = Find(h))) DisplayWindowMoved(h, POINT{x - n->inset.left, y - n->inset.top});
    }
}

bool SdlBackend::HasWork() {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& w) { return w.second.moved || w.second.resized; });
}

int SdlBackend::Wait(std::vector<pollfd>& fds, int timeout_ms) {
    // Reading the X connection empties it into SDL's queue; what is there now would not wake a poll.
    SDL_PumpEvents();
    if (HasWork()) return 1;
    bool fd = x11_fd_ >= 0 && !g_without_descriptor;
    if (fd || windows_.empty()) {
        size_t own = fds.size();
        if (fd) fds.push_back(pollfd{x11_fd_, POLLIN, 0});
        int n = poll(fds.data(), fds.size(), timeout_ms);
        fds.resize(own);
        return n;
    }
    return WaitInSlices(fds, timeout_ms);
}

// No descriptor carries SDL's events: wait for them in slices of kSliceMs, looking at the loop's
// descriptors between slices, and never past the loop's deadline.
int SdlBackend::WaitInSlices(std::vector<pollfd>& fds, int timeout_ms) {
    Uint64 end = timeout_ms < 0 ? 0 : SDL_GetTicks64() + Uint64(timeout_ms);
    for (;;) {
        if (int n = poll(fds.data(), fds.size(), 0); n != 0) return n;
        int slice = kSliceMs;
        if (timeout_ms >= 0) {
            Uint64 now = SDL_GetTicks64();
            if (now >= end) return 0;
            slice = int(std::min<Uint64>(end - now, kSliceMs));
        }
        if (SDL_WaitEventTimeout(nullptr, slice)) return 1;
    }
}

void WaitWithoutDescriptor(bool on) {
    g_without_descriptor = on;
}

} // namespace plat::sdl
