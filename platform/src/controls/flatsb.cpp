// Flat scroll bars are the window's own bars: the window system keeps their settings and draws none, so
// these calls are the standard ones.
#include "controls/ctl.h"

BOOL InitializeFlatSB(HWND hwnd) {
    return IsWindow(hwnd);
}

HRESULT UninitializeFlatSB(HWND hwnd) {
    return IsWindow(hwnd) ? S_OK : E_FAIL;
}

BOOL FlatSB_EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    return EnableScrollBar(hwnd, UINT(bar), arrows);
}

BOOL FlatSB_ShowScrollBar(HWND hwnd, int, BOOL) {
    return IsWindow(hwnd);
}

BOOL FlatSB_GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
    return GetScrollInfo(hwnd, bar, si);
}

int FlatSB_SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
    return SetScrollInfo(hwnd, bar, si, redraw);
}

int FlatSB_GetScrollPos(HWND hwnd, int bar) {
    return GetScrollPos(hwnd, bar);
}

int FlatSB_SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    return SetScrollPos(hwnd, bar, pos, redraw);
}

BOOL FlatSB_GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    return GetScrollRange(hwnd, bar, min, max);
}

BOOL FlatSB_SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    return SetScrollRange(hwnd, bar, min, max, redraw);
}
