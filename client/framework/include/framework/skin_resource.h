// Where the skin's strings, bitmaps and icons come from: the resource library the caller names. Every
// skin class reads through these three calls; a test may put a source of its own behind them.
#pragma once

#include "platform/gdi.h"
#include "platform/gdi_image.h"

namespace vyn {

class SkinSource {
public:
    virtual ~SkinSource() = default;
    // The string id into buf (at most size - 1 bytes, terminated); the bytes copied, 0 when absent.
    virtual int String(HINSTANCE library, UINT id, LPSTR buf, int size) = 0;
    // A new bitmap or icon the caller owns; null when absent.
    virtual HBITMAP Bitmap(HINSTANCE library, LPCSTR name) = 0;
    virtual HICON Icon(HINSTANCE library, LPCSTR name) = 0;
    virtual void Free(HINSTANCE library) = 0;
};

// Null puts the platform's resource libraries back.
void SetSkinSource(SkinSource* source);

int SkinLoadString(HINSTANCE library, UINT id, LPSTR buf, int size);
HBITMAP SkinLoadBitmap(HINSTANCE library, LPCSTR name);
HICON SkinLoadIcon(HINSTANCE library, LPCSTR name);
void SkinFreeLibrary(HINSTANCE library);

// A skin number: the decimal value of string id read with a buffer of `buffer` bytes; 0 when absent.
int32_t SkinNumber(HINSTANCE library, UINT id, int buffer);

} // namespace vyn
