// Internal, for tests: the X window that shows a top-level window under the SDL2 back-end.
#pragma once

#include "platform/base.h"

namespace plat::sdl {

// 0 when the back-end is not the SDL one, the window has no native window or it is not an X11 window.
PLATFORM_API unsigned long X11WindowOf(HWND hwnd);

// Makes the loop wait as it does where SDL's events come through no descriptor (in slices), so that path
// can be tried under X11 too.
PLATFORM_API void WaitWithoutDescriptor(bool on);

} // namespace plat::sdl
