// The X11 side of an SDL window, kept apart because the X headers define names (Window, Bool, None) that
// clash with the window system's.
#include <SDL.h>
#include <SDL_syswm.h>

namespace plat::sdl {
#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The version goes in first because SDL reads it to learn which layout of the structure the caller
// was built with. False for a null window or a driver other than X11, so the x11 member may be
// read only after true.
bool Info(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

} // namespace
#endif

int X11ConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (Info(window, &info) && info.info.x11.display) return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

bool X11Pointer(SDL_Window* window, int* x, int* y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!Info(window, &info) || !info.info.x11.display) return false;
    Display* d = info.info.x11.display;
    ::Window root, child;
    int wx, wy;
    unsigned mask;
    // The position is relative to the root window. It can be written even when a held button makes
    // the result false, so callers use it only after true.
    return XQueryPointer(d, DefaultRootWindow(d), &root, &child, x, y, &wx, &wy, &mask) &&
           !(mask & (Button1Mask | Button2Mask | Button3Mask));
#else
    return false;
#endif
}

void X11ShowKeepingFocus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (Info(window, &info) && info.info.x11.display) {
        Display* d = info.info.x11.display;
        ::Window before = 0, after = 0;
        int revert = RevertToNone, now = RevertToNone;
        XGetInputFocus(d, &before, &revert);
        SDL_ShowWindow(window);
        XGetInputFocus(d, &after, &now);
        // Focus goes back only if the shown window itself took it; a move to some third window is
        // left alone.
        if (after == info.info.x11.window && before != after) XSetInputFocus(d, before, revert, CurrentTime);
        // Xlib buffers requests, so without the flush the focus change could wait for some later
        // call.
        XFlush(d);
        return;
    }
#endif
    SDL_ShowWindow(window);
}

unsigned long X11WindowId(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (Info(window, &info)) return info.info.x11.window;
#endif
    return 0;
}

} // namespace plat::sdl
