// The display back-end: where top-level windows become native windows (or none at all, headless), where
// their surfaces are shown and where input comes from. The window system owns every surface and decides
// everything about windows; a back-end only mirrors top-level windows and reports what the user did.
//
// A back-end implements DisplayBackend and registers a factory by name. ORVANE_DISPLAY picks one by name;
// without it the first registered back-end that can open a display is used, else the headless one.
#pragma once

#include "platform/base.h"

#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Surface;

enum class MouseButton { kLeft, kRight, kMiddle };

// Show states of a native window.
enum class NativeShow { kHidden, kNormal, kMinimized, kMaximized };

// What a back-end is told about a top-level window when it is created.
struct NativeWindowInfo {
    HWND hwnd;
    RECT rect;   // screen coordinates, frame included: the whole surface
    DWORD style; // WS_ bits; WS_POPUP windows (menus, tooltips, caption-less dialogs) need no decoration
    DWORD ex_style;
    HWND owner;
    std::string title; // UTF-8
};

class PLATFORM_API DisplayBackend {
public:
    virtual ~DisplayBackend();
    virtual const char* Name() const = 0;
    virtual SIZE ScreenSize() = 0;

    // Mirrors of top-level windows, called by the window system on the user-interface thread.
    virtual void CreateNativeWindow(const NativeWindowInfo& info) = 0;
    virtual void DestroyNativeWindow(HWND hwnd) = 0;
    virtual void ShowNativeWindow(HWND hwnd, NativeShow show) = 0;
    virtual void MoveNativeWindow(HWND hwnd, const RECT& screen) = 0; // position and size
    virtual void SetNativeTitle(HWND hwnd, const std::string& utf8) = 0;
    virtual void RaiseNativeWindow(HWND hwnd) {}
    // The surface (as large as the window rectangle) changed within dirty; show it.
    virtual void Present(HWND hwnd, const Surface& surface, const RECT& dirty) = 0;
    // IDC_ value of the cursor to show (as an integer), or 0 to hide it.
    virtual void SetCursorShape(int idc) {}

    // Loop integration. The loop calls DispatchEvents each time it looks for work; a back-end feeds what
    // happened through the Display* functions below. Wait sleeps until one of fds is ready or timeout_ms
    // (-1: no limit) passed; the default adds PollFds to fds and calls poll(). A back-end without a
    // descriptor can override Wait with its own event wait, as long as it returns when fds become ready.
    virtual void DispatchEvents() {}
    virtual void PollFds(std::vector<pollfd>& fds) {}
    virtual int Wait(std::vector<pollfd>& fds, int timeout_ms);
};

using DisplayBackendFactory = std::unique_ptr<DisplayBackend> (*)();

// Registers a back-end; its factory answers null when it cannot open a display. "headless" is built in.
PLATFORM_API void RegisterDisplayBackend(const char* name, DisplayBackendFactory factory);
// The back-end in use, chosen at first use.
PLATFORM_API DisplayBackend& GetDisplayBackend();

// Events from a back-end, on the user-interface thread. They are queued and served by the loop in order;
// the window system does hit-testing, capture, focus and message generation itself. Points are screen
// coordinates.
PLATFORM_API void DisplayMouseMove(POINT screen);
PLATFORM_API void DisplayMouseButton(MouseButton button, bool down, POINT screen);
PLATFORM_API void DisplayMouseWheel(int delta, POINT screen); // multiples of WHEEL_DELTA
PLATFORM_API void DisplayKey(UINT vk, bool down);
PLATFORM_API void DisplayText(std::string_view cp936); // typed characters, as WM_CHAR bytes
// The user moved or resized a native window, asked to close it, or the window became (in)active.
PLATFORM_API void DisplayWindowMoved(HWND hwnd, POINT screen_top_left);
PLATFORM_API void DisplayWindowResized(HWND hwnd, SIZE size);
PLATFORM_API void DisplayWindowClose(HWND hwnd);
PLATFORM_API void DisplayWindowActivated(HWND hwnd);
// The native window lost its contents: present the whole surface again.
PLATFORM_API void DisplayWindowExposed(HWND hwnd);

// Told of every presentation, after the back-end: the top-level window, its surface and the part of it
// shown. One observer (a screen recorder, a counter); null removes it.
using PresentObserver = std::function<void(HWND hwnd, const Surface& surface, const RECT& shown)>;
PLATFORM_API void SetPresentObserver(PresentObserver observer);

} // namespace plat
