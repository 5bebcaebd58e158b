// The control's own window: painting through an off-screen bitmap, clicks and the send gestures.
#include "control/poke.h"

#include <outside/buffered_paint.h>
#include <platform/gdi.h>
#include <platform/user.h>

namespace {

// Gives CPoke a window class and the procedure behind it. CreateControlWindow stores the control's
// address in the window's user data, and PokeWndProc reads it back to pass on painting, clicks and
// send gestures. Messages sent during creation arrive before the address is stored, hence the null
// checks.
constexpr char kWindowClass[] = "FeltoPokeWnd";

CPoke* ControlOf(HWND hwnd) {
    return reinterpret_cast<CPoke*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK PokeWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    CPoke* control = ControlOf(hwnd);
    switch (msg) {
    // Claims the erase as done, since painting covers the background and a separate erase would
    // flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        outside::PaintBuffered(hwnd, [control](HDC dc, const RECT& client) {
            if (control) control->OnDraw(dc, client);
        });
        return 0;
    case WM_LBUTTONDOWN:
        if (control) control->OnClick(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        if (control) control->OnRequestSend();
        return 0;
    // After this the window no longer points at the control.
    case WM_NCDESTROY: SetWindowLongPtr(hwnd, GWLP_USERDATA, 0); break;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

// The class lives as long as the library.
struct WindowClass {
    WindowClass() {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof wc;
        // Without this style no double-click message arrives. The first press of a double click
        // still reaches OnClick and toggles a card.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = PokeWndProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kWindowClass;
        RegisterClassEx(&wc);
    }
    ~WindowClass() { UnregisterClass(kWindowClass, nullptr); }
} g_window_class;

} // namespace

HWND CPoke::CreateControlWindow(HWND parent, const RECT& r) {
    HWND hwnd = CreateWindowEx(0, kWindowClass, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    if (hwnd) SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return hwnd;
}
