// Internal: what the standard controls share. Each control keeps its state in an object whose pointer sits
// in the window's first extra bytes, made at WM_NCCREATE and freed at WM_NCDESTROY.
#pragma once

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/user.h"

#include <string>

namespace plat::ctl {

template <class T> T* State(HWND h) {
    return reinterpret_cast<T*>(GetWindowLongPtr(h, 0));
}

template <class T> T* Attach(HWND h) {
    T* s = new T();
    SetWindowLongPtr(h, 0, reinterpret_cast<LONG_PTR>(s));
    return s;
}

template <class T> void Detach(HWND h) {
    delete State<T>(h);
    SetWindowLongPtr(h, 0, 0);
}

// The window procedure of a control whose state is T: the state is made at WM_NCCREATE (then Created runs)
// and freed at WM_NCDESTROY (after Destroying); every message meanwhile goes to Handler with the state.
template <class T, LRESULT (*Handler)(HWND, T&, UINT, WPARAM, LPARAM), void (*Created)(HWND, T&) = nullptr,
          void (*Destroying)(HWND, T&) = nullptr>
LRESULT ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        T* s = Attach<T>(h);
        if constexpr (Created != nullptr) Created(h, *s);
    }
    if (msg == WM_NCDESTROY) {
        if constexpr (Destroying != nullptr)
            if (T* s = State<T>(h)) Destroying(h, *s);
        Detach<T>(h);
        return DefWindowProc(h, msg, wp, lp);
    }
    T* s = State<T>(h);
    return s ? Handler(h, *s, msg, wp, lp) : DefWindowProc(h, msg, wp, lp);
}

// Registers a standard class: global, with room for the state pointer.
void RegisterControlClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor);

DWORD Style(HWND h);
std::string Text(HWND h);
RECT Client(HWND h);
// The control's font (WM_SETFONT), or the system font.
HFONT FontOr(HFONT font);
// WM_COMMAND to the parent with the control's id and the notification code.
void Notify(HWND h, UINT code);
// Sends the WM_CTLCOLOR* message to the parent with the DC's colours set to the defaults first; answers the
// brush to fill with (the default system brush when the parent gives none).
HBRUSH CtlColor(HWND h, HDC dc, UINT msg);
// The text colour for a disabled control.
void GrayText(HDC dc);
// Draws text embossed as a disabled control shows it.
void DrawDisabledText(HDC dc, const std::string& text, RECT r, UINT format);
int LineHeight(HDC dc);
// WM_NCPAINT of a control: the sunken client edge, the static edge or the one-pixel border.
LRESULT NcPaint(HWND h, WPARAM wp, LPARAM lp);
// The classic 7 x 7 check mark centred in box.
void DrawCheckMark(HDC dc, const RECT& box, COLORREF c);

// A paint session: BeginPaint, the control's font selected, EndPaint at the end.
class Paint {
public:
    Paint(HWND h, HFONT font);
    ~Paint();
    Paint(const Paint&) = delete;
    Paint& operator=(const Paint&) = delete;
    HDC dc() const { return ps_.hdc; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HGDIOBJ old_font_{};
};

// Window procedures of the classes.
LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK TooltipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

} // namespace plat::ctl
