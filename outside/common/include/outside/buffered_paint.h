// Painting a stand-in's window whole through an off-screen bitmap, so overlapping parts never flicker.
#pragma once

#include <platform/gdi.h>
#include <platform/user.h>

namespace outside {

// Answers WM_PAINT: draw(hdc, client) paints the client area into the off-screen bitmap, which is then
// copied to the window.
template <class Draw> void PaintBuffered(HWND hwnd, Draw&& draw) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client{};
    GetClientRect(hwnd, &client);
    if (client.right > 0 && client.bottom > 0) {
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(mem, bmp);
        draw(mem, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
    EndPaint(hwnd, &ps);
}

} // namespace outside
