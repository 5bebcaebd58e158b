// Internal: the drawing calls the window system makes (default erase, system brushes). They come from the
// drawing code; dc_stub.cpp stands in for them until it is part of the library.
#pragma once

#include "platform/base.h"

PLATFORM_API int FillRect(HDC dc, const RECT* r, HBRUSH brush);
PLATFORM_API HBRUSH GetSysColorBrush(int index);
PLATFORM_API DWORD GetSysColor(int index);
