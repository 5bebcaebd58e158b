// Weak stand-ins for the drawing code's entry points the window system calls, so that the window system
// links and runs on its own; the drawing code's definitions replace them. A stand-in DC draws nothing.
#include "user/gdi_calls.h"

#include "platform/surface.h"

#include <cstdint>

namespace plat {

__attribute__((weak)) HDC CreateSurfaceDC(Surface*, POINT, HRGN) {
    static uintptr_t next = 0x7000000;
    return reinterpret_cast<HDC>(++next);
}

__attribute__((weak)) void ReleaseSurfaceDC(HDC) {}

__attribute__((weak)) bool WriteSurfacePng(const Surface&, const std::string&) {
    return false;
}

} // namespace plat

__attribute__((weak)) int FillRect(HDC, const RECT*, HBRUSH) {
    return 0;
}

__attribute__((weak)) HBRUSH GetSysColorBrush(int) {
    return nullptr;
}

__attribute__((weak)) DWORD GetSysColor(int index) {
    return index == 2 ? 0x800000u : 0xC0C0C0u; // active caption, face
}
