// The window system: classes, windows, messages, timers, input state, invalidation and painting. Every call
// belongs to the user-interface thread, except PostMessage and PostThreadMessage, which any thread may use.
// Window handles are generation-checked: a destroyed window's handle is refused, never reused for another.
#pragma once

#include "platform/base.h"
#include "platform/rect.h"
#include "platform/user_defs.h"

#include <functional>
#include <string>

// Classes. A class is found by name (case-insensitive) and instance, else by name alone.
PLATFORM_API ATOM RegisterClass(const WNDCLASS* wc);
PLATFORM_API ATOM RegisterClassEx(const WNDCLASSEX* wc);
PLATFORM_API BOOL UnregisterClass(LPCSTR name, HINSTANCE instance);
PLATFORM_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* out);
PLATFORM_API BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR name, WNDCLASSEX* out);
PLATFORM_API int GetClassName(HWND hwnd, LPSTR buf, int size);
PLATFORM_API ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
PLATFORM_API ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// Creation and destruction. A top-level window without WS_POPUP always gets WS_CAPTION and WS_CLIPSIBLINGS.
PLATFORM_API HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                                 int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                                 LPVOID param);
inline HWND CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, class_name, window_name, style, x, y, width, height, parent, menu, instance,
                          param);
}
// Destroys owned windows, then sends WM_DESTROY to the window and its children (parent first) and
// WM_NCDESTROY to them (children first).
PLATFORM_API BOOL DestroyWindow(HWND hwnd);
PLATFORM_API BOOL IsWindow(HWND hwnd);

// Procedures and window data.
PLATFORM_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
PLATFORM_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
PLATFORM_API LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
PLATFORM_API LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
PLATFORM_API LONG GetWindowLong(HWND hwnd, int index);
PLATFORM_API LONG SetWindowLong(HWND hwnd, int index, LONG value);
PLATFORM_API BOOL SetWindowText(HWND hwnd, LPCSTR text);
PLATFORM_API int GetWindowText(HWND hwnd, LPSTR buf, int size);
PLATFORM_API int GetWindowTextLength(HWND hwnd);
PLATFORM_API HMENU GetMenu(HWND hwnd);
PLATFORM_API BOOL SetMenu(HWND hwnd, HMENU menu);

// Relations. GetParent answers the parent of a child and the owner of a pop-up.
PLATFORM_API HWND GetParent(HWND hwnd);
PLATFORM_API HWND SetParent(HWND hwnd, HWND parent);
PLATFORM_API HWND GetAncestor(HWND hwnd, UINT flags);
PLATFORM_API BOOL IsChild(HWND parent, HWND hwnd);
PLATFORM_API HWND GetWindow(HWND hwnd, UINT cmd);
PLATFORM_API HWND GetTopWindow(HWND hwnd);
PLATFORM_API HWND GetDesktopWindow();
PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API int GetDlgCtrlID(HWND hwnd);

// State, position and size. Sizes below 0 are taken as 0. A move or size to the current rectangle changes
// nothing and invalidates nothing.
PLATFORM_API BOOL ShowWindow(HWND hwnd, int cmd);
PLATFORM_API BOOL IsWindowVisible(HWND hwnd);
PLATFORM_API BOOL EnableWindow(HWND hwnd, BOOL enable);
PLATFORM_API BOOL IsWindowEnabled(HWND hwnd);
PLATFORM_API BOOL IsIconic(HWND hwnd);
PLATFORM_API BOOL IsZoomed(HWND hwnd);
PLATFORM_API BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
PLATFORM_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
PLATFORM_API BOOL BringWindowToTop(HWND hwnd);
PLATFORM_API BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
PLATFORM_API BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
PLATFORM_API BOOL GetWindowRect(HWND hwnd, LPRECT rect); // screen coordinates
PLATFORM_API BOOL GetClientRect(HWND hwnd, LPRECT rect); // (0, 0, width, height)
PLATFORM_API BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
PLATFORM_API BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
PLATFORM_API int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
PLATFORM_API BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);
PLATFORM_API BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
// The window region is in window coordinates; the system owns rgn afterwards (null removes the region).
PLATFORM_API int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw);
PLATFORM_API int GetWindowRgn(HWND hwnd, HRGN out);
// The deepest visible, enabled window under a screen point (window regions respected).
PLATFORM_API HWND WindowFromPoint(POINT screen);
PLATFORM_API HWND ChildWindowFromPoint(HWND parent, POINT client);
PLATFORM_API HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags);

// Messages. SendMessage calls the procedure at once; posted messages are served first in, first out.
PLATFORM_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
PLATFORM_API BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
PLATFORM_API BOOL PostThreadMessage(DWORD thread_id, UINT msg, WPARAM wp, LPARAM lp);
PLATFORM_API void PostQuitMessage(int exit_code);
// Waits for a message; FALSE on WM_QUIT. Order: posted messages and input, socket events, painting
// (parents before children), timers.
PLATFORM_API BOOL GetMessage(LPMSG msg, HWND hwnd, UINT min, UINT max);
PLATFORM_API BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT remove);
PLATFORM_API BOOL WaitMessage();
PLATFORM_API BOOL TranslateMessage(const MSG* msg);
PLATFORM_API LRESULT DispatchMessage(const MSG* msg);
PLATFORM_API LONG GetMessageTime();
PLATFORM_API DWORD GetMessagePos();
PLATFORM_API DWORD GetCurrentThreadId();

// Timers: periodic until killed; setting an existing (window, id) restarts it. Elapse below
// USER_TIMER_MINIMUM is raised to it. With a null window a new id is returned.
PLATFORM_API UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
PLATFORM_API BOOL KillTimer(HWND hwnd, UINT_PTR id);
PLATFORM_API DWORD GetTickCount(); // milliseconds of the platform clock

// Input state.
PLATFORM_API HWND SetCapture(HWND hwnd);
PLATFORM_API BOOL ReleaseCapture();
PLATFORM_API HWND GetCapture();
PLATFORM_API HWND SetFocus(HWND hwnd);
PLATFORM_API HWND GetFocus();
PLATFORM_API HWND GetActiveWindow();
PLATFORM_API HWND SetActiveWindow(HWND hwnd);
PLATFORM_API HWND GetForegroundWindow();
PLATFORM_API BOOL SetForegroundWindow(HWND hwnd);
PLATFORM_API BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);
inline BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
    return TrackMouseEvent(tme);
}
PLATFORM_API SHORT GetKeyState(int vk);
PLATFORM_API SHORT GetAsyncKeyState(int vk);
PLATFORM_API BOOL GetCursorPos(LPPOINT pt);
PLATFORM_API BOOL SetCursorPos(int x, int y); // moves the pointer as a mouse move would
PLATFORM_API HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
PLATFORM_API HCURSOR SetCursor(HCURSOR cursor);
PLATFORM_API HCURSOR GetCursor();
PLATFORM_API int ShowCursor(BOOL show);
PLATFORM_API UINT GetDoubleClickTime();

// Invalidation and painting. Invalidating a window without WS_CLIPCHILDREN invalidates its children too.
PLATFORM_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATFORM_API BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
PLATFORM_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
PLATFORM_API BOOL ValidateRgn(HWND hwnd, HRGN rgn);
PLATFORM_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
PLATFORM_API int GetUpdateRgn(HWND hwnd, HRGN out, BOOL erase);
PLATFORM_API BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
PLATFORM_API BOOL UpdateWindow(HWND hwnd);
PLATFORM_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
PLATFORM_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A context drawing into the window's place in its top-level surface, clipped to what of it is visible.
PLATFORM_API HDC GetDC(HWND hwnd);
PLATFORM_API HDC GetWindowDC(HWND hwnd);
PLATFORM_API int ReleaseDC(HWND hwnd, HDC dc);

// Scroll-bar settings of a window (kept for the window; the window system draws no scroll bars).
PLATFORM_API int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw);
PLATFORM_API BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si);
PLATFORM_API int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
PLATFORM_API int GetScrollPos(HWND hwnd, int bar);
PLATFORM_API BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
PLATFORM_API BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);

// Metrics. The screen size comes from the display back-end (headless: ORVANE_SCREEN=WxH, default 1024x768).
PLATFORM_API int GetSystemMetrics(int index);

// Hooks: only WH_CBT with HCBT_CREATEWND (before WM_NCCREATE) and HCBT_DESTROYWND.
PLATFORM_API HHOOK SetWindowsHookEx(int id, HOOKPROC proc, HINSTANCE instance, DWORD thread_id);
PLATFORM_API BOOL UnhookWindowsHookEx(HHOOK hook);
PLATFORM_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp);

namespace plat {

struct Surface;

// Copies the window as composed in its top-level surface (frame and children included) into out.
PLATFORM_API bool CaptureWindow(HWND hwnd, Surface* out);
// Writes the window as composed in its top-level surface (frame and children included) as a PNG file.
PLATFORM_API bool WriteWindowPng(HWND hwnd, const std::string& path);
// The colour of a pixel of the window as composed in its top-level surface, (x, y) in client coordinates;
// 0xFFFFFFFF outside the surface.
PLATFORM_API COLORREF WindowPixel(HWND hwnd, int x, int y);

// Within a parent's paint: paints `child` on the parent's paint context `dc`, which for the time of `draw`
// stands for the child's client area as a paint of its own would (origin, clip to what of it is visible and
// has to be painted, fresh drawing state; erased first when asked), so that a window drawn by its parent
// takes no paint and no context of its own. The child's update region is taken. False when it had nothing
// to paint.
PLATFORM_API bool PaintChildOn(HDC dc, HWND child, const std::function<void(HDC, const RECT& client)>& draw);

// Destroys every window, kills every timer, empties the queue and forgets the input state (capture,
// focus, buttons held): the window system as at the start. Window classes stay registered. For a process
// that starts its windows over, as a test binary does between its tests.
PLATFORM_API void ResetWindowSystem();

} // namespace plat
