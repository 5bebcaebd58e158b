// Rectangle helpers (right and bottom are exclusive, as everywhere in the window system).
#pragma once

#include "platform/base.h"

PLATFORM_API BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
PLATFORM_API BOOL SetRectEmpty(LPRECT r);
PLATFORM_API BOOL CopyRect(LPRECT dst, const RECT* src);
PLATFORM_API BOOL IsRectEmpty(const RECT* r);
PLATFORM_API BOOL EqualRect(const RECT* a, const RECT* b);
PLATFORM_API BOOL PtInRect(const RECT* r, POINT pt);
PLATFORM_API BOOL OffsetRect(LPRECT r, int dx, int dy);
PLATFORM_API BOOL InflateRect(LPRECT r, int dx, int dy);
// False (and an empty dst) when the result is empty.
PLATFORM_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
PLATFORM_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
PLATFORM_API BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);
