// GDI objects and regions. Every GDI object (region, brush, pen, font, bitmap) lives in one handle table, so
// DeleteObject and GetObjectType work on any of them and a stale handle is refused instead of dereferenced.
#pragma once

#include "platform/base.h"
#include "platform/rect.h"

// Object types answered by GetObjectType.
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Region results and combine modes.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

PLATFORM_API BOOL DeleteObject(HGDIOBJ obj);
PLATFORM_API DWORD GetObjectType(HGDIOBJ obj);

PLATFORM_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_API HRGN CreateRectRgnIndirect(const RECT* r);
PLATFORM_API BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// dst must exist already; it may be src1 or src2.
PLATFORM_API int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
PLATFORM_API int OffsetRgn(HRGN rgn, int dx, int dy);
PLATFORM_API int GetRgnBox(HRGN rgn, LPRECT box);
PLATFORM_API BOOL PtInRegion(HRGN rgn, int x, int y);
PLATFORM_API BOOL RectInRegion(HRGN rgn, const RECT* r);
PLATFORM_API BOOL EqualRgn(HRGN a, HRGN b);
