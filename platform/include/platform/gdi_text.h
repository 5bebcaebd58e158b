// Fonts and text. Strings are CP936; counts are in bytes (-1: up to the terminating NUL).
#pragma once

#include "platform/base.h"

#include <string>

// Counted in bytes with the terminating NUL, so a face name has at most 31 bytes: 15 double-byte
// characters and one single-byte one.
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define GB2312_CHARSET 134
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
// The pitch takes the low bits and the FF_ family the high four, so one byte holds both:
// FIXED_PITCH | FF_MODERN is 0x31.
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Text alignment for TextOut and ExtTextOut.
#define TA_LEFT 0
// These values share bits, so a single-bit test is not enough. TA_CENTER (6) contains TA_RIGHT
// (2), and TA_BASELINE (24) contains TA_BOTTOM (8); mask with the larger value and compare the
// result.
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
// DT_LEFT and DT_TOP are 0: they hold when the other bits of their axis are clear and cannot be
// tested with &. Centring one line both ways takes DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0x25.
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Measures without drawing and stores the extent in the caller's rectangle, which is why DrawText
// takes a non-const LPRECT.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000

struct LOGFONTA {
    LONG lfHeight; // < 0: character height in pixels; > 0: cell height; 0: a default size
    LONG lfWidth;  // average character width; 0: the font's own
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE]; // CP936
};
typedef LOGFONTA LOGFONT;
typedef LOGFONTA* LPLOGFONT;

// tmHeight is tmAscent + tmDescent. Subtracting tmInternalLeading gives the character height that
// a negative lfHeight asks for: with a height of 16 and a leading of 3, that is 13, or lfHeight
// -13.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRICA TEXTMETRIC;
typedef TEXTMETRICA* LPTEXTMETRIC;

// uiLengthDrawn is a result, while the other fields are input; the caller sets cbSize to the size
// of the structure.
struct DRAWTEXTPARAMS {
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};

// The arguments follow the field order of LOGFONTA, though the byte-sized fields are passed as
// DWORD.
PLATFORM_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                              DWORD italic, DWORD underline, DWORD strike_out, DWORD charset,
                              DWORD out_precision, DWORD clip_precision, DWORD quality,
                              DWORD pitch_and_family, LPCSTR face);
PLATFORM_API HFONT CreateFontIndirect(const LOGFONTA* lf);
#define CreateFontA CreateFont
#define CreateFontIndirectA CreateFontIndirect

PLATFORM_API UINT SetTextAlign(HDC dc, UINT align);
PLATFORM_API UINT GetTextAlign(HDC dc);
PLATFORM_API BOOL TextOut(HDC dc, int x, int y, LPCSTR s, int count);
PLATFORM_API BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, LPCSTR s, UINT count,
                             const INT* dx);
// Returns the height of the text drawn (or measured, with DT_CALCRECT).
PLATFORM_API int DrawText(HDC dc, LPCSTR s, int count, LPRECT r, UINT format);
// Unlike DrawText, this takes a writable string, so a string literal cannot be passed directly.
PLATFORM_API int DrawTextEx(HDC dc, LPSTR s, int count, LPRECT r, UINT format, DRAWTEXTPARAMS* params);
PLATFORM_API BOOL GetTextExtentPoint32(HDC dc, LPCSTR s, int count, LPSIZE size);
PLATFORM_API BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC tm);
#define TextOutA TextOut
#define ExtTextOutA ExtTextOut
#define DrawTextA DrawText
#define DrawTextExA DrawTextEx
#define GetTextExtentPoint32A GetTextExtentPoint32
#define GetTextMetricsA GetTextMetrics

namespace plat {

// The font file (and face index in it) that a face name resolves to, for diagnostics and tests.
PLATFORM_API std::string ResolvedFontFile(HFONT font);

} // namespace plat
