// Drawing: device contexts, brushes, pens, bitmaps, raster operations and shapes. Text is in gdi_text.h,
// icons, image lists and image files in gdi_image.h; this header pulls in both.
#pragma once

#include "platform/base.h"
#include "platform/rect.h"
#include "platform/region.h"

// Raster operations.
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Background modes, stretch modes, binary raster modes.
#define TRANSPARENT 1
#define OPAQUE 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Brush styles and pen styles.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// System colours.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_BTNHILIGHT 20
#define COLOR_3DHIGHLIGHT 20
#define COLOR_3DHILIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// ExtSelectClipRgn modes are the RGN_ values; GetDeviceCaps indexes.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define CLR_INVALID 0xFFFFFFFFu

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAP* LPBITMAP;
#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0

// Device contexts. A memory DC starts with a 1 x 1 monochrome stock bitmap selected.
PLATFORM_API HDC CreateCompatibleDC(HDC dc);
PLATFORM_API BOOL DeleteDC(HDC dc);
PLATFORM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// The current object of a kind (OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_BITMAP).
PLATFORM_API HGDIOBJ GetCurrentObject(HDC dc, UINT type);
PLATFORM_API int SaveDC(HDC dc);
// A negative level counts back from the latest save.
PLATFORM_API BOOL RestoreDC(HDC dc, int level);
PLATFORM_API int GetDeviceCaps(HDC dc, int index);

PLATFORM_API COLORREF SetTextColor(HDC dc, COLORREF c);
PLATFORM_API COLORREF GetTextColor(HDC dc);
PLATFORM_API COLORREF SetBkColor(HDC dc, COLORREF c);
PLATFORM_API COLORREF GetBkColor(HDC dc);
PLATFORM_API int SetBkMode(HDC dc, int mode);
PLATFORM_API int GetBkMode(HDC dc);
PLATFORM_API int SetStretchBltMode(HDC dc, int mode);
PLATFORM_API int GetStretchBltMode(HDC dc);
PLATFORM_API BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);

// Logical coordinates: device = logical - window origin + viewport origin.
PLATFORM_API BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATFORM_API BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
PLATFORM_API BOOL GetViewportOrgEx(HDC dc, LPPOINT org);
PLATFORM_API BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
PLATFORM_API BOOL GetWindowOrgEx(HDC dc, LPPOINT org);

// Clipping. Clip regions are in device coordinates; rectangles in logical ones.
PLATFORM_API int SelectClipRgn(HDC dc, HRGN rgn);
PLATFORM_API int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
PLATFORM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API int GetClipBox(HDC dc, LPRECT box);
// 1 with the DC's own clip region copied into rgn, 0 when it has none, -1 on error.
PLATFORM_API int GetClipRgn(HDC dc, HRGN rgn);
PLATFORM_API BOOL PtVisible(HDC dc, int x, int y);
PLATFORM_API BOOL RectVisible(HDC dc, const RECT* rect);

// Objects.
PLATFORM_API HGDIOBJ GetStockObject(int index);
PLATFORM_API int GetObject(HGDIOBJ obj, int size, LPVOID out);
#define GetObjectA GetObject
PLATFORM_API HBRUSH CreateSolidBrush(COLORREF c);
// The brush keeps its own copy of the pattern; a monochrome pattern draws 0 bits in the text colour and 1
// bits in the background colour of the DC.
PLATFORM_API HBRUSH CreatePatternBrush(HBITMAP bmp);
PLATFORM_API HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
PLATFORM_API HPEN CreatePen(int style, int width, COLORREF c);
PLATFORM_API HPEN CreatePenIndirect(const LOGPEN* lp);
PLATFORM_API DWORD GetSysColor(int index);
// Shared brushes of the system colours; DeleteObject leaves them alone.
PLATFORM_API HBRUSH GetSysColorBrush(int index);

// Bitmaps are 32-bit (or monochrome for 1 bit per pixel). Sizes are clamped to 0 and at most 32768.
PLATFORM_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// bits: rows of WORD-aligned 1-bit or 4-byte BGRA pixels, top-down; null leaves the bitmap black.
PLATFORM_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
// Only 32-bit DIBs; *bits points at the top-down BGRA pixels, which drawing keeps current.
PLATFORM_API HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                      DWORD offset);

// Raster output. Every blit is clipped to the source and the destination; negative sizes draw nothing.
PLATFORM_API BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop);
PLATFORM_API BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                             DWORD rop);
// Copies the source with pixels of colour `key` left out.
PLATFORM_API BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                                 UINT key);
PLATFORM_API BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop);
PLATFORM_API COLORREF SetPixel(HDC dc, int x, int y, COLORREF c);
PLATFORM_API COLORREF GetPixel(HDC dc, int x, int y);

// Shapes. A brush argument may also be a system colour index + 1.
PLATFORM_API int FillRect(HDC dc, const RECT* r, HBRUSH brush);
PLATFORM_API int FrameRect(HDC dc, const RECT* r, HBRUSH brush);
PLATFORM_API BOOL InvertRect(HDC dc, const RECT* r);
PLATFORM_API BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
PLATFORM_API BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h);
PLATFORM_API BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
PLATFORM_API BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ew, int eh);
PLATFORM_API BOOL Polygon(HDC dc, const POINT* pts, int count);
PLATFORM_API BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
// Draws from the current position up to, not including, (x, y) with the current pen.
PLATFORM_API BOOL LineTo(HDC dc, int x, int y);
PLATFORM_API BOOL DrawEdge(HDC dc, LPRECT r, UINT edge, UINT flags);
PLATFORM_API BOOL DrawFocusRect(HDC dc, const RECT* r);

PLATFORM_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
PLATFORM_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ew, int eh);

namespace plat {

// Fills r with colour c through the background colour, which stays c afterwards (as the MFC helper does).
PLATFORM_API void FillSolidRect(HDC dc, const RECT& r, COLORREF c);
// One-pixel frame: top and left edges in tl, bottom and right edges in br.
PLATFORM_API void Draw3dRect(HDC dc, const RECT& r, COLORREF tl, COLORREF br);

} // namespace plat

#include "platform/gdi_image.h"
#include "platform/gdi_text.h"
