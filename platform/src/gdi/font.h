// Internal: fonts resolved through fontconfig and rendered by FreeType. Font instances (face file, size,
// style) and the glyphs drawn are kept for reuse within bounds, the least recently used going first.
// Characters the face lacks come from the CJK fallback face.
#pragma once

#include "platform/gdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0; // bitmap position relative to the pen on the baseline (top is up)
    int advance = 0;
    std::vector<uint8_t> coverage; // width x height, 0..255
    // Per row, the columns [first, second) outside which the coverage is 0.
    std::vector<std::pair<int, int>> ink;
};

class FontInstance {
public:
    FontInstance();
    ~FontInstance();
    // Valid until the next Get of any instance.
    const Glyph& Get(char32_t ch);

    int ascent = 0, descent = 0, internal_leading = 0;
    int ave_width = 0, max_width = 0;
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strike_out = false;
    int line_thickness = 1;
    int underline_offset = 1; // below the baseline
    std::string file;
    int index = 0;
    struct Face;

private:
    friend std::shared_ptr<FontInstance> MakeFontInstance(const LOGFONTA& lf);
    std::unique_ptr<Face> primary_, fallback_;
    bool embolden_ = false, oblique_ = false;
    uint64_t serial_; // names this instance's glyphs in the glyph cache; never reused
    struct Recent {
        char32_t ch = 0;
        uint64_t drops = 0; // the cache's count of drops when it was found
        const Glyph* glyph = nullptr;
    };
    static constexpr size_t kRecent = 64;
    Recent recent_[kRecent];
    Glyph Render(char32_t ch);
};

// Instances are shared between fonts of equal description.
std::shared_ptr<FontInstance> MakeFontInstance(const LOGFONTA& lf);

// A CP936 string as code points, with the byte offset at which each starts.
struct DecodedText {
    std::vector<char32_t> chars;
    std::vector<int> offsets;
};
DecodedText DecodeCp936(std::string_view s);

} // namespace plat
