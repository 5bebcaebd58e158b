// Fonts, TextOut, ExtTextOut, extents and metrics.
#include "gdi/raster.h"
#include "gdi/text_run.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

FontInstance& FontObject::Instance() {
    // The font is resolved once and kept, so the returned reference is good as long as this object
    // holds the instance.
    if (!instance) instance = MakeFontInstance(lf);
    return *instance;
}

FontInstance& DcFont(DcObject* d) {
    FontObject* f = FindFont(d->st.font);
    // If the selected handle no longer names a font, the permanent system font stands in.
    if (!f) f = FindFont(GetStockObject(SYSTEM_FONT));
    return f->Instance();
}

int RunWidth(FontInstance& f, const char32_t* chars, size_t n) {
    int w = 0;
    for (size_t i = 0; i < n; ++i) w += f.Get(chars[i]).advance;
    return w;
}

Canvas Restrict(const Canvas& c, const RECT& r, std::vector<RECT>& storage) {
    // The returned canvas points at storage, so the caller must keep it alive and unchanged while
    // drawing. It must be a different vector from the one c clips by, as it is emptied first.
    storage.clear();
    ForEachClipped(c, r, [&](const RECT& k) { storage.push_back(k); });
    Canvas out = c;
    out.touched = nullptr; // the whole rectangle counts as drawn, not each glyph
    out.clip = &storage;
    // Stays empty when nothing of r is visible.
    out.clip_box = RECT{0, 0, 0, 0};
    if (!storage.empty()) {
        out.clip_box = storage[0];
        for (const RECT& k : storage) Unite(&out.clip_box, out.clip_box, k);
    }
    return out;
}

std::string_view TextBytes(const char* s, long count) {
    if (!s) return {};
    // A negative count means up to the terminator; otherwise the text ends at count bytes or at an
    // earlier NUL. The view points into the caller's memory.
    size_t n = count < 0 ? std::strlen(s) : strnlen(s, size_t(count));
    return std::string_view(s, n);
}

namespace {

// Most surfaces are opaque already: only a pixel that is not is written.
inline void MakeOpaque(uint32_t& px) {
    // Alpha is the top byte, so one unsigned comparison tells whether it is below 0xFF.
    if (px < 0xFF000000u) px |= 0xFF000000u;
}

// The blend below four pixels at a time, channel by channel in 16 bits (a channel's sum never passes
// 255 * 256, so the result is the same to the bit); returns how many pixels of n it did.
int BlendCoverage4(uint32_t* row, const uint8_t* cov, int n, uint32_t px) {
    // Without SSE2 this stays 0 and the caller's scalar loop does the whole row.
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256),
                  opaque = _mm_set1_epi32(int(0xFF000000u));
    // Two copies of the colour, each channel widened to 16 bits, to match the two pixels in each
    // half below.
    const __m128i ink = _mm_unpacklo_epi8(_mm_set1_epi32(int(px)), zero);
    for (; i + 4 <= n; i += 4) {
        uint32_t c4;
        std::memcpy(&c4, cov + i, 4);
        __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(c4)), zero);
        // Adds 1 from 128 upwards, so 255 becomes 256 and full coverage gives exactly the ink,
        // while 0 leaves the destination colour.
        a = _mm_add_epi16(a, _mm_srli_epi16(a, 7)); // 0..256
        // Spreads each coverage over its pixel's four channels: a0 a1 a2 a3 becomes a0 four times
        // and a1 four times in a_lo, with a2 and a3 likewise in a_hi.
        const __m128i pairs = _mm_unpacklo_epi16(a, a);
        const __m128i a_lo = _mm_unpacklo_epi32(pairs, pairs), a_hi = _mm_unpackhi_epi32(pairs, pairs);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        const __m128i d_lo = _mm_unpacklo_epi8(d, zero), d_hi = _mm_unpackhi_epi8(d, zero);
        // Sums reach 65280, beyond the signed 16-bit range, so the shift has to be the logical
        // one.
        const __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(ink, a_lo), _mm_mullo_epi16(d_lo, _mm_sub_epi16(k256, a_lo))), 8);
        const __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(ink, a_hi), _mm_mullo_epi16(d_hi, _mm_sub_epi16(k256, a_hi))), 8);
        // The alpha lanes were blended along with the rest; the OR replaces their result with
        // 0xFF.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    return i;
}

// Blends the glyph's coverage in colour px, without branches so partly covered edges cost no more. Where a
// row has no ink the blend leaves the colour: only the pixel's alpha is made opaque there.
void DrawGlyph(const Canvas& c, const Glyph& g, int gx, int gy, uint32_t px) {
    RECT box{gx, gy, gx + g.width, gy + g.height};
    // Red and blue share one word, with eight free bits above each for the product, and green goes
    // alone. Even times 256 both fit in 32 bits.
    const uint32_t s_rb = px & 0xFF00FFu, s_g = px & 0xFF00u;
    ForEachClipped(c, box, [&](const RECT& k) {
        for (int y = k.top; y < k.bottom; ++y) {
            const auto [first, end] = g.ink[size_t(y - gy)];
            uint32_t* const line = c.surface->Row(y);
            // The row's inked columns, moved to the surface and cut to the clip: with gx = 10, ink
            // [2, 6) and a clip from 14 to 30, pixels 14 and 15 are blended. Using left as the
            // lower bound for right keeps n from going negative when the ink lies outside the
            // clip.
            const int left = std::clamp(gx + first, int(k.left), int(k.right));
            const int right = std::clamp(gx + end, left, int(k.right));
            for (int x = k.left; x < left; ++x) MakeOpaque(line[x]);
            for (int x = right; x < k.right; ++x) MakeOpaque(line[x]);
            // Coverage holds g.width bytes a row, so left - gx is the glyph column of the first
            // blended pixel.
            const uint8_t* cov = g.coverage.data() + size_t(y - gy) * size_t(g.width) + (left - gx);
            uint32_t* row = line + left;
            const int n = right - left;
            int i = BlendCoverage4(row, cov, n, px);
            // Takes the pixels left over from the groups of four and must round as they do, or the
            // two parts would differ in shade. Coverage 128 becomes 129, and white over black
            // gives 255 * 129 >> 8 = 128.
            for (; i < n; ++i) {
                uint32_t a = cov[i];
                a += a >> 7; // 0..256
                uint32_t d = row[i];
                uint32_t rb = ((s_rb * a + (d & 0xFF00FFu) * (256 - a)) >> 8) & 0xFF00FFu;
                uint32_t gg = ((s_g * a + (d & 0xFF00u) * (256 - a)) >> 8) & 0xFF00u;
                row[i] = 0xFF000000u | rb | gg;
            }
        }
    });
}

} // namespace

void DrawUnderline(const Canvas& c, FontInstance& f, int x0, int x1, int baseline, uint32_t px) {
    int top = baseline + f.underline_offset;
    // Lifts the line so it ends at the descent: baseline 20, offset 3, thickness 2 and descent 4
    // would end at 25, so top becomes 22. Otherwise it would fall below the text's background box.
    if (top + f.line_thickness > baseline + f.descent) top = baseline + f.descent - f.line_thickness;
    FillPaint(c, RECT{x0, top, x1, top + f.line_thickness}, SolidPaint(px, c));
}

// Draws glyphs from left to right and returns the x after the last advance. Given advances replace
// the font's own and need one entry per character, not per byte.
int DrawRun(const Canvas& c, FontInstance& f, const char32_t* chars, size_t n, int x, int baseline,
            uint32_t px, const int* advances) {
    int start = x;
    for (size_t i = 0; i < n; ++i) {
        const Glyph& g = f.Get(chars[i]);
        // A glyph without pixels, such as a space, only moves x.
        if (g.width && g.height) DrawGlyph(c, g, x + g.left, baseline - g.top, px);
        x += advances ? advances[i] : g.advance;
    }
    // The lines span all the advances, so they run through spaces too.
    if (f.underline) DrawUnderline(c, f, start, x, baseline, px);
    if (f.strike_out) {
        int top = baseline - f.ascent / 3;
        FillPaint(c, RECT{start, top, x, top + f.line_thickness}, SolidPaint(px, c));
    }
    return x;
}

namespace {

// TextOut and ExtTextOut: the text placed by the DC's alignment at (x, y), optionally clipped to clip.
BOOL OutputText(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view bytes, const INT* dx) {
    DcObject* d = FindDc(dc);
    if (!d) return FALSE;
    FontInstance& f = DcFont(d);
    DecodedText t = DecodeCp936(bytes);
    std::vector<int> adv;
    if (dx) {
        for (size_t i = 0; i < t.chars.size(); ++i) {
            int o = t.offsets[i], end = i + 1 < t.chars.size() ? t.offsets[i + 1] : int(bytes.size());
            int a = 0;
            // dx has one entry per byte, so a two-byte character takes the sum of its two: one
            // single-byte and one double-byte character with dx 7, 6, 6 advance by 7 and 12.
            for (int b = o; b < end; ++b) a += dx[b];
            adv.push_back(a);
        }
    }
    int width = 0;
    for (size_t i = 0; i < t.chars.size(); ++i) width += dx ? adv[i] : f.Get(t.chars[i]).advance;
    bool update = d->st.align & TA_UPDATECP;
    // With TA_UPDATECP the DC's current position replaces the x and y passed in.
    if (update) x = d->st.pos.x, y = d->st.pos.y;
    // The masked values must be compared whole: TA_CENTER is 6 and contains the bit of TA_RIGHT,
    // 2, just as TA_BASELINE contains that of TA_BOTTOM.
    UINT h = d->st.align & 6, v = d->st.align & 24;
    int left = h == TA_CENTER ? ClampAdd(x, -width / 2) : h == TA_RIGHT ? ClampAdd(x, -width) : x;
    int top = v == TA_BASELINE ? ClampAdd(y, -f.ascent)
              : v == TA_BOTTOM ? ClampAdd(y, -(f.ascent + f.descent))
                               : y;
    // Left-aligned text moves the position to its end, right-aligned text to its left edge, and
    // centred text leaves it. This comes before Prepare, so the position advances even when
    // nothing can be drawn.
    if (update && h != TA_CENTER) d->st.pos.x = h == TA_RIGHT ? left : ClampAdd(left, width);
    Canvas c;
    if (!d->Prepare(&c)) return TRUE;
    // Backs the clip list of clipped, so it has to live until the last draw.
    std::vector<RECT> storage;
    Canvas clipped = c;
    if (rect && (options & ETO_CLIPPED)) clipped = Restrict(c, ToSurface(c, *rect), storage);
    // Painted first, then the text's background, then the glyphs; any other order would cover the
    // text.
    if (rect && (options & ETO_OPAQUE)) FillPaint(c, ToSurface(c, *rect), SolidPaint(ToPixel(d->st.bk), c));
    RECT box = ToSurface(c, RECT{left, top, ClampAdd(left, width), ClampAdd(top, f.ascent + f.descent)});
    if (d->st.bk_mode == OPAQUE) FillPaint(clipped, box, SolidPaint(ToPixel(d->st.bk), c));
    DrawRun(clipped, f, t.chars.data(), t.chars.size(), box.left, box.top + f.ascent, ToPixel(d->st.text),
            dx ? adv.data() : nullptr);
    // DrawGlyph blends shades whatever the canvas, so this has to follow all the drawing. The
    // rectangle is handled as well because it can reach beyond the text box.
    QuantizeMono(c, box);
    if (rect) QuantizeMono(c, ToSurface(c, *rect));
    return TRUE;
}

} // namespace

// Gives the file and index joined by a colon, resolving the font if it has not been used yet, or
// an empty string when the handle is no font.
std::string ResolvedFontFile(HFONT font) {
    FontObject* f = FindFont(font);
    if (!f) return std::string();
    FontInstance& inst = f->Instance();
    return inst.file + ":" + std::to_string(inst.index);
}

} // namespace plat

using namespace plat;

HFONT CreateFontIndirect(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    LOGFONTA copy = *lf;
    // The caller's array may be full with no terminator, so the last byte is forced to end the
    // name.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return reinterpret_cast<HFONT>(AddGdiObject(std::make_unique<FontObject>(copy)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                 DWORD quality, DWORD pitch_and_family, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Compared with 0 before narrowing, as a flag value of 256 would otherwise become 0.
    lf.lfItalic = BYTE(italic != 0);
    lf.lfUnderline = BYTE(underline != 0);
    lf.lfStrikeOut = BYTE(strike_out != 0);
    lf.lfCharSet = BYTE(charset);
    lf.lfOutPrecision = BYTE(out_precision);
    lf.lfClipPrecision = BYTE(clip_precision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitch_and_family);
    // The length is bounded, so a long or unterminated face is read for at most LF_FACESIZE bytes.
    if (face) CopyBounded(lf.lfFaceName, sizeof lf.lfFaceName, face, strnlen(face, LF_FACESIZE));
    return CreateFontIndirect(&lf);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR s, int count) {
    if (!s && count > 0) return FALSE;
    // A negative count is made 0 here, because TextBytes would take it to mean up to the
    // terminator.
    return OutputText(dc, x, y, 0, nullptr, TextBytes(s, std::max(count, 0)), nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, LPCSTR s, UINT count, const INT* dx) {
    // A null s counts as empty text, so a call with ETO_OPAQUE can still fill its rectangle.
    std::string_view bytes = s ? TextBytes(s, long(count)) : std::string_view();
    return OutputText(dc, x, y, options, r, bytes, dx);
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR s, int count, LPSIZE size) {
    DcObject* d = FindDc(dc);
    if (!d || !size || count < 0 || (!s && count > 0)) return FALSE;
    FontInstance& f = DcFont(d);
    DecodedText t = DecodeCp936(TextBytes(s, count));
    // Adds up the same advances OutputText uses when no dx is given, so measured and drawn widths
    // agree.
    size->cx = RunWidth(f, t.chars.data(), t.chars.size());
    // The height comes from the font alone, so empty text has width 0 but a full line height.
    size->cy = f.ascent + f.descent;
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, LPTEXTMETRIC tm) {
    DcObject* d = FindDc(dc);
    if (!d || !tm) return FALSE;
    FontInstance& f = DcFont(d);
    *tm = TEXTMETRICA{};
    tm->tmHeight = f.ascent + f.descent;
    tm->tmAscent = f.ascent;
    tm->tmDescent = f.descent;
    tm->tmInternalLeading = f.internal_leading;
    tm->tmAveCharWidth = f.ave_width;
    // Keeps the maximum from being reported below the average.
    tm->tmMaxCharWidth = std::max(f.max_width, f.ave_width);
    tm->tmWeight = f.weight;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFE;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = f.italic;
    tm->tmUnderlined = f.underline;
    tm->tmStruckOut = f.strike_out;
    // Reported for every font, whatever character set its LOGFONT asked for.
    tm->tmCharSet = GB2312_CHARSET;
    return TRUE;
}
