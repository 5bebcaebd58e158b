// Internal, for tests: the X window that shows a top-level window under the SDL2 back-end.
#pragma once

#include "platform/base.h"

namespace plat::sdl {

// 0 when the back-end is not the SDL one, the window has no native window or it is not an X11 window.
PLATFORM_API unsigned long X11WindowOf(HWND hwnd);

} // namespace plat::sdl
