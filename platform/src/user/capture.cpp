// The window as composed: copies and pixels of its top-level surface, for screenshots and snapshots; and
// the window system started over.
#include "user/wnd.h"

#include <algorithm>

namespace plat {

bool CaptureWindow(HWND hwnd, Surface* out) {
    ui::Window* w = ui::Find(hwnd);
    ui::Window* top = w ? ui::TopLevel(w) : nullptr;
    if (!top || !top->surface || !out) return false;
    RECT tr = ui::ScreenRect(top), wr = ui::ScreenRect(w);
    int ox = wr.left - tr.left, oy = wr.top - tr.top;
    out->Resize(wr.right - wr.left, wr.bottom - wr.top);
    const Surface& s = *top->surface;
    // The columns of the window that lie on the surface, row by row.
    const int x0 = std::max(0, -ox), x1 = std::min(out->width, s.width - ox);
    if (x1 <= x0) return true;
    for (int y = std::max(0, -oy); y < std::min(out->height, s.height - oy); ++y)
        std::copy(s.Row(y + oy) + ox + x0, s.Row(y + oy) + ox + x1, out->Row(y) + x0);
    return true;
}

bool WriteWindowPng(HWND hwnd, const std::string& path) {
    Surface s;
    return CaptureWindow(hwnd, &s) && WriteSurfacePng(s, path);
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    ui::Window* w = ui::Find(hwnd);
    ui::Window* top = w ? ui::TopLevel(w) : nullptr;
    if (!top || !top->surface) return 0xFFFFFFFFu;
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    RECT tr = ui::ScreenRect(top);
    int sx = p.x - tr.left, sy = p.y - tr.top;
    const Surface& s = *top->surface;
    if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) return 0xFFFFFFFFu;
    uint32_t v = s.At(sx, sy);
    return RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
}

void ResetWindowSystem() {
    ui::State& st = ui::WindowSystem();
    for (int round = 0; round < 4; ++round)
        for (HWND h : ui::AllWindows())
            if (h != st.desktop && h != st.message_root) DestroyWindow(h);
    ui::ResetTimers();
    ui::ResetQueue();
    ui::ResetInput();
}

} // namespace plat
