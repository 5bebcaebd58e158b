// Internal: the SDL2 display back-end. Every top-level window of the window system gets an SDL window of its
// own, shown, moved and painted as the window system says; what the user does to those windows comes back
// through the Display* calls. Every SDL call is made on the user-interface thread.
#pragma once

#include "platform/display.h"

#include <SDL.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace plat::sdl {

struct NativeWindow {
    HWND hwnd{};
    SDL_Window* window{};
    Uint32 id = 0;
    // The window manager draws frame and caption, so the surface's own frame is left out of the native
    // window: inset says by how much on each side.
    bool decorated = false;
    RECT inset{};
    RECT rect{}; // the window rectangle as the window system last gave it, screen
    // The native surface last presented into; a new one (after a resize) holds nothing yet.
    SDL_Surface* shown = nullptr;
    int shown_w = 0, shown_h = 0;
    // The native window moved or was resized by someone else: tell the window system after the batch.
    bool moved = false, resized = false;
};

class SdlBackend : public DisplayBackend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    SIZE ScreenSize() override;
    void CreateNativeWindow(const NativeWindowInfo& info) override;
    void DestroyNativeWindow(HWND hwnd) override;
    void ShowNativeWindow(HWND hwnd, NativeShow show) override;
    void MoveNativeWindow(HWND hwnd, const RECT& screen) override;
    void SetNativeTitle(HWND hwnd, const std::string& utf8) override;
    void RaiseNativeWindow(HWND hwnd) override;
    void Present(HWND hwnd, const Surface& surface, const RECT& dirty) override;
    void SetCursorShape(int idc) override;
    // events.cpp
    void DispatchEvents() override;
    int Wait(std::vector<pollfd>& fds, int timeout_ms) override;

    NativeWindow* Find(HWND hwnd);

private:
    NativeWindow* FindId(Uint32 id);
    void PlaceNative(NativeWindow& n); // moves and sizes the SDL window to the window system's rectangle
    void KeepAbove(HWND hwnd);
    bool Refresh(NativeWindow& n);
    // events.cpp
    void Handle(const SDL_Event& e);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleMouse(const SDL_Event& e);
    POINT ScreenPoint(Uint32 window_id, int x, int y, bool* ok);
    void ReportGeometry();
    bool HasWork();
    int WaitInSlices(std::vector<pollfd>& fds, int timeout_ms);

    std::unordered_map<HWND, NativeWindow> windows_;
    std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> cursors_{};
    bool x11_ = false;
    int x11_fd_ = -1; // the X connection, known once a window exists
};

// The virtual key of an SDL key, 0 for keys without one (keys.cpp).
UINT VirtualKey(const SDL_Keysym& key);

// The X connection and window of an SDL window; -1 and 0 when it is not an X11 window (x11.cpp).
int X11ConnectionFd(SDL_Window* window);
unsigned long X11WindowId(SDL_Window* window);
// Shows a window that never takes the keyboard (a tooltip, a menu) and leaves the focus where it was: without
// a window manager SDL gives the focus to every window it maps, and once that one goes, to no window at all.
void X11ShowKeepingFocus(SDL_Window* window);
// Where the pointer is on the screen, asked of the server; false while a button is held or off X11.
bool X11Pointer(SDL_Window* window, int* x, int* y);

} // namespace plat::sdl
