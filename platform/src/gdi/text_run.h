// Internal: drawing and measuring runs of decoded text with a DC's font.
#pragma once

#include "gdi/dc.h"
#include "gdi/font.h"

#include <string_view>

namespace plat {

// The DC's font instance (the system font when the selected one is gone).
FontInstance& DcFont(DcObject* d);

int RunWidth(FontInstance& f, const char32_t* chars, size_t n);

// A canvas whose clip is also limited to r (surface pixels); storage keeps the rectangles.
Canvas Restrict(const Canvas& c, const RECT& r, std::vector<RECT>& storage);

// Draws glyphs with their pen starting at (x, baseline) in surface pixels, in colour px. advances, when
// given, replace the glyphs' own. Underline and strike-out follow the font. Returns the end x.
int DrawRun(const Canvas& c, FontInstance& f, const char32_t* chars, size_t n, int x, int baseline,
            uint32_t px, const int* advances = nullptr);
// A line under [x0, x1) at the font's underline position below the baseline.
void DrawUnderline(const Canvas& c, FontInstance& f, int x0, int x1, int baseline, uint32_t px);

// The text's bytes up to count (-1: all) or its first NUL, whichever comes first.
std::string_view TextBytes(const char* s, long count);

} // namespace plat
