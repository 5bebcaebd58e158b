// Synthetic input as a user gives it: queued on the display, then the loop pumped until idle.
#include "platform/uitest.h"

namespace plat::test {

void MouseMove(POINT p) {
    DisplayMouseMove(p);
    PumpMessages();
}

void MouseDown(POINT p, MouseButton b) {
    DisplayMouseButton(b, true, p);
    PumpMessages();
}

void MouseUp(POINT p, MouseButton b) {
    DisplayMouseButton(b, false, p);
    PumpMessages();
}

void Click(POINT p, MouseButton b) {
    MouseMove(p);
    MouseDown(p, b);
    MouseUp(p, b);
}

void Wheel(int delta, POINT p) {
    DisplayMouseWheel(delta, p);
    PumpMessages();
}

POINT ScreenPoint(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

void MouseMove(HWND h, int x, int y) {
    MouseMove(ScreenPoint(h, x, y));
}

void MouseDown(HWND h, int x, int y, MouseButton b) {
    MouseDown(ScreenPoint(h, x, y), b);
}

void MouseUp(HWND h, int x, int y, MouseButton b) {
    MouseUp(ScreenPoint(h, x, y), b);
}

void Click(HWND h, int x, int y, MouseButton b) {
    Click(ScreenPoint(h, x, y), b);
}

void Click(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    Click(h, r.right / 2, r.bottom / 2);
}

void KeyDown(UINT vk) {
    DisplayKey(vk, true);
    PumpMessages();
}

void KeyUp(UINT vk) {
    DisplayKey(vk, false);
    PumpMessages();
}

void KeyPress(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
}

void Char(std::string_view cp936) {
    DisplayText(cp936);
    PumpMessages();
}

} // namespace plat::test
