// Helpers for the drawing tests: a window-like surface with its DC, and pixel queries in COLORREF terms.
#pragma once

#include "platform/gdi.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace gdi_test {

inline COLORREF ColorOf(uint32_t px) {
    return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}

// A surface painted white with a DC on it, as a window paint gets one.
struct Window {
    plat::Surface surface;
    HDC dc = nullptr;
    Window(int w, int h, POINT origin = {0, 0}, HRGN clip = nullptr) {
        surface.Resize(w, h);
        for (auto& p : surface.pixels) p = 0xFFFFFFFFu;
        dc = plat::CreateSurfaceDC(&surface, origin, clip);
    }
    ~Window() { plat::ReleaseSurfaceDC(dc); }
    COLORREF At(int x, int y) const { return ColorOf(surface.At(x, y)); }
    // Pixels of r (surface coordinates) that have colour c.
    int Count(RECT r, COLORREF c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
        return n;
    }
    // Bounding box of pixels that are not colour bg; empty when none.
    RECT Ink(COLORREF bg = RGB(255, 255, 255)) const {
        RECT r{surface.width, surface.height, 0, 0};
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (At(x, y) != bg) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        if (r.right == 0) r = RECT{0, 0, 0, 0};
        return r;
    }
};

// A memory DC with its own 32-bit bitmap of w x h, filled with colour c.
struct MemoryBitmap {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    MemoryBitmap(int w, int h, COLORREF c, bool mono = false) {
        dc = CreateCompatibleDC(nullptr);
        bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bmp);
        HBRUSH b = CreateSolidBrush(c);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~MemoryBitmap() {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
};

inline void Fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

} // namespace gdi_test
