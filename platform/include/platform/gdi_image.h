// Icons, image lists and image data: BMP and ICO bytes in, PNG files out.
#pragma once

#include "platform/base.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;  // monochrome AND mask; when hbmColor is null it holds the image below the mask
    HBITMAP hbmColor; // may be null
};
typedef ICONINFO* PICONINFO;

// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

// Image lists.
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// The icon keeps copies of the bitmaps; the caller still owns (and deletes) those in `info`.
PLATFORM_API HICON CreateIconIndirect(const ICONINFO* info);
// New bitmaps that the caller deletes.
PLATFORM_API BOOL GetIconInfo(HICON icon, PICONINFO info);
PLATFORM_API HICON CopyIcon(HICON icon);
PLATFORM_API BOOL DestroyIcon(HICON icon);
// Draws at 32 x 32, the system icon size.
PLATFORM_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// w or h 0: the icon's own size (32 x 32 with DI_DEFAULTSIZE). A flicker-free brush fills the area first.
PLATFORM_API BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int w, int h, UINT step, HBRUSH flicker_free,
                             UINT flags);

PLATFORM_API HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
PLATFORM_API BOOL ImageList_Destroy(HIMAGELIST list);
PLATFORM_API int ImageList_GetImageCount(HIMAGELIST list);
PLATFORM_API BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Adds the bitmap cut into images of the list's width; returns the index of the first, or -1.
PLATFORM_API int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of colour `mask` become transparent.
PLATFORM_API int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// index -1 appends. A null icon appends (or replaces with) a blank image, so later indexes stay in step.
PLATFORM_API int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) {
    return ImageList_ReplaceIcon(list, -1, icon);
}
// index -1 removes every image.
PLATFORM_API BOOL ImageList_Remove(HIMAGELIST list, int index);
PLATFORM_API COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF c);
PLATFORM_API BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

namespace plat {

struct Surface;

// A BMP file's bytes, or a DIB (the bytes of a bitmap resource: info header, colours, pixels). 1, 4, 8,
// 16, 24 and 32 bits per pixel, bottom-up or top-down, uncompressed or bit fields. A black-and-white 1-bit
// image becomes a monochrome bitmap. Null for anything malformed; never reads outside the bytes.
PLATFORM_API HBITMAP LoadBitmapFromBmpBytes(const void* data, size_t size);
// An .ico file's bytes: the entry closest to cx x cy (0: the largest), BMP or PNG coded. Null when malformed.
PLATFORM_API HICON LoadIconFromIcoBytes(const void* data, size_t size, int cx = 0, int cy = 0);
// A BMP file of the bitmap (24-bit, 32-bit when it has alpha, 1-bit when monochrome), for resource packs
// made at build time; empty for a stale handle.
PLATFORM_API std::vector<uint8_t> EncodeBitmapBmp(HBITMAP bmp);
// An .ico file holding the icon as one 32-bit entry with its AND mask; empty for a stale handle.
PLATFORM_API std::vector<uint8_t> EncodeIconIco(HICON icon);
// The bitmap as an RGB PNG file (path in UTF-8). False, with nothing left behind, on failure.
PLATFORM_API bool WriteBitmapPng(HBITMAP bmp, const std::string& path);
// A copy of the bitmap's pixels (monochrome as black and white); false for a stale handle.
PLATFORM_API bool CopyBitmapPixels(HBITMAP bmp, Surface* out);

} // namespace plat
