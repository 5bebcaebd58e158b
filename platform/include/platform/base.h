// Win32-shaped basic types shared by every module. Widths follow the 32-bit originals except where a value
// carries a pointer or handle, which is pointer-sized here.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#error "this platform layer replaces the Windows headers; it is not meant to sit beside them"
#endif

#define PLATFORM_API __attribute__((visibility("default")))
#define WINAPI
#define STDMETHODCALLTYPE
#define CALLBACK

// A plain int, so any nonzero value counts as true; comparing with TRUE misses values other than
// 1.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits, because C++ long is 64 bits wide on 64-bit Linux.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int32_t INT;
typedef uint32_t UINT;
typedef char CHAR;
// UTF-16 units, so literals need the u prefix; an L literal is wchar_t, which is 32 bits on Linux.
typedef char16_t WCHAR;
typedef char16_t OLECHAR;
typedef float FLOAT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;

// These hold a pointer without loss. Passing one through LONG or DWORD cuts off the upper half on
// a 64-bit build.
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char16_t* LPWSTR;
typedef const char16_t* LPCWSTR;
typedef char16_t* LPOLESTR;
typedef const char16_t* LPCOLESTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;

// Signed on purpose: the top bit marks failure, so a failure code is a negative number.
typedef int32_t HRESULT;
typedef DWORD COLORREF;
typedef DWORD LCID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// Opaque handles. The values are table keys owned by the platform, never dereferenced by callers.
#define DECLARE_HANDLE(name)                                                                                 \
    struct name##__ {                                                                                        \
        int unused;                                                                                          \
    };                                                                                                       \
    typedef struct name##__* name
// Each handle points to a struct type of its own, so the compiler rejects an HDC passed where an
// HWND is expected.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HGLOBAL);
DECLARE_HANDLE(HIMAGELIST);
DECLARE_HANDLE(HPALETTE);
// The same type as HICON, not a new one, so overloads cannot tell the two apart.
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
// Typed handles convert to void pointers implicitly; going back needs a cast, and the compiler
// cannot check it.
typedef void* HANDLE;
typedef void* HGDIOBJ;

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// By Win32 convention right and bottom lie just outside the area, so the width is right - left.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Takes a pointer-sized value so message parameters pass whole; bits above the low 32 are ignored
// here and in HIWORD.
constexpr WORD LOWORD(DWORD_PTR v) {
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD_PTR v) {
    return WORD((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(DWORD_PTR v) {
    return BYTE(v & 0xFF);
}
constexpr BYTE HIBYTE(DWORD_PTR v) {
    return BYTE((v >> 8) & 0xFF);
}
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    // The high half is widened before the shift, as a WORD promotes to int and 0x8000 << 16 does
    // not fit one. MAKELONG(0x0010, 0x8000) has the bits 0x80000010, a negative LONG.
    return LONG(DWORD(lo) | (DWORD(hi) << 16));
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
    return WORD(lo | (hi << 8));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    // The step through DWORD fills the upper half with zeros; a negative LONG converted directly
    // would fill it with ones on a 64-bit build.
    return WPARAM(DWORD(MAKELONG(lo, hi)));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    // This one does sign-extend, so a high word of 0x8000 or more gives a negative LPARAM. The
    // coordinate readers below look only at the low 32 bits.
    return LPARAM(MAKELONG(lo, hi));
}
constexpr int GET_X_LPARAM(LPARAM lp) {
    // The cast to SHORT restores the sign: x = -5 is packed as 0xFFFB and reads back as -5, where
    // LOWORD alone would give 65531.
    return int(SHORT(LOWORD(DWORD_PTR(lp))));
}
constexpr int GET_Y_LPARAM(LPARAM lp) {
    return int(SHORT(HIWORD(DWORD_PTR(lp))));
}

// Red sits in the lowest byte, the reverse of the usual 0xRRGGBB: RGB(0x12, 0x34, 0x56) is
// 0x00563412.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}

// HRESULT values used across module boundaries.
constexpr bool SUCCEEDED(HRESULT hr) {
    // S_FALSE passes too, so a caller that needs S_OK itself must compare with it.
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}
#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
// The cast matters in the failure codes: a bare 0x80004001 is an unsigned literal and would never
// test below zero.
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_ABORT ((HRESULT)0x80004004)
#define E_FAIL ((HRESULT)0x80004005)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
// Codes of the form 0x8007xxxx carry a Win32 error in the low word, here 5, access denied.
#define E_ACCESSDENIED ((HRESULT)0x80070005)
#define E_HANDLE ((HRESULT)0x80070006)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154)
#define REGDB_E_READREGDB ((HRESULT)0x80040150)
#define REGDB_E_WRITEREGDB ((HRESULT)0x80040151)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0)
#define CO_E_DLLNOTFOUND ((HRESULT)0x800401F8)
#define CO_E_ERRORINDLL ((HRESULT)0x800401F9)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3)
#define CO_E_SERVER_EXEC_FAILURE ((HRESULT)0x80080005)
#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000E)
#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200)
#define CONNECT_E_ADVISELIMIT ((HRESULT)0x80040201)
#define CONNECT_E_CANNOTCONNECT ((HRESULT)0x80040202)
#define TYPE_E_LIBNOTREGISTERED ((HRESULT)0x8002801D)
#define TYPE_E_CANTLOADLIBRARY ((HRESULT)0x80029C4A)
// This and the next share their values with CONNECT_E_NOCONNECTION and CONNECT_E_ADVISELIMIT.
// Which is meant depends on the call that returned it, and one switch cannot list both names of a
// pair.
#define SELFREG_E_TYPELIB ((HRESULT)0x80040200)
#define SELFREG_E_CLASS ((HRESULT)0x80040201)

// Network byte order for the wire formats: htons, htonl, ntohs, ntohl.
#include <arpa/inet.h>
