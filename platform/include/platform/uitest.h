// Driving the window system from tests (headless back-end). Every input call queues the event as a user's
// action and then pumps the loop until it is idle, because a user's next action comes after the program has
// reacted to the last one (a press that starts a caption drag is served before the next move).
#pragma once

#include "platform/display.h"
#include "platform/user.h"

#include <string_view>

namespace plat::test {

// Screen-point forms.
PLATFORM_API void MouseMove(POINT screen);
PLATFORM_API void MouseDown(POINT screen, MouseButton button = MouseButton::kLeft);
PLATFORM_API void MouseUp(POINT screen, MouseButton button = MouseButton::kLeft);
PLATFORM_API void Click(POINT screen, MouseButton button = MouseButton::kLeft); // move, down, up
PLATFORM_API void Wheel(int delta, POINT screen);
// Window forms: (x, y) in the window's client coordinates.
PLATFORM_API POINT ScreenPoint(HWND hwnd, int x, int y);
PLATFORM_API void MouseMove(HWND hwnd, int x, int y);
PLATFORM_API void MouseDown(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft);
PLATFORM_API void MouseUp(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft);
PLATFORM_API void Click(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft);
PLATFORM_API void Click(HWND hwnd); // the centre of the client area

// Keys go to the focus window (else the active window). KeyPress is down then up; characters are not made
// from keys except Return, Escape, Backspace and Tab (TranslateMessage): type text with Char.
PLATFORM_API void KeyDown(UINT vk);
PLATFORM_API void KeyUp(UINT vk);
PLATFORM_API void KeyPress(UINT vk);
PLATFORM_API void Char(std::string_view cp936);

// Serves everything pending (posted messages, input, sockets, painting, due timers) without blocking.
// Returns false when WM_QUIT is pending; the quit stays pending.
PLATFORM_API bool PumpMessages();

// The colour of a pixel of the window as composed in its top-level surface, (x, y) in client coordinates;
// 0xFFFFFFFF outside the surface.
PLATFORM_API COLORREF ClientPixel(HWND hwnd, int x, int y);

// Destroys every window, kills every timer, empties the queue and forgets input state, so that each test
// starts from nothing. Classes stay registered.
PLATFORM_API void ResetWindowSystem();

} // namespace plat::test
