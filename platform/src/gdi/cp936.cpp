/*
 * Decodes CP936 text into one code point per character, with the byte offset where each began.
 * Double-byte pairs come from a table that iconv fills on the first call and that is just read
 * afterwards. Malformed bytes become U+FFFD, so decoding goes on to the end of the input.
 */
#include "gdi/font.h"

#include <iconv.h>

namespace plat {
namespace {

// Unicode of every CP936 double-byte pair (lead 0x81..0xFE, trail 0x40..0xFE), built once.
struct Table {
    char16_t pairs[126][191] = {};
    Table() {
        iconv_t cd = iconv_open("UTF-16LE", "CP936");
        if (cd == (iconv_t)-1) cd = iconv_open("UTF-16LE", "GBK");
        // Without a converter the pairs stay 0; single bytes still decode.
        if (cd == (iconv_t)-1) return;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                char in[2] = {char(lead), char(trail)};
                unsigned char out[4] = {};
                char* src = in;
                char* dst = reinterpret_cast<char*>(out);
                size_t in_left = 2, out_left = 4;
                // Resets the converter, so that a rejected pair can't affect the next one.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                char16_t v = u'\uFFFD';
                if (iconv(cd, &src, &in_left, &dst, &out_left) != (size_t)-1 && in_left == 0 && out_left == 2)
                    v = char16_t(out[0] | (out[1] << 8));
                pairs[lead - 0x81][trail - 0x40] = v;
            }
        }
        iconv_close(cd);
    }
};

} // namespace

DecodedText DecodeCp936(std::string_view s) {
    static const Table table;
    DecodedText out;
    out.chars.reserve(s.size());
    out.offsets.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        out.offsets.push_back(int(i));
        if (c < 0x80) {
            out.chars.push_back(c);
            ++i;
        } else if (c == 0x80) {
            out.chars.push_back(U'\u20AC');
            ++i;
        } else if (c <= 0xFE && i + 1 < s.size()) {
            unsigned char t = static_cast<unsigned char>(s[i + 1]);
            // Bytes C4 E3 read pairs[0x43][0xA3], U+4F60. A bad trail byte is consumed along with
            // its lead.
            out.chars.push_back(t >= 0x40 && t <= 0xFE ? table.pairs[c - 0x81][t - 0x40] : U'\uFFFD');
            i += 2;
        } else {
            // Reached by 0xFF, or by a lead byte that ends the text.
            out.chars.push_back(U'\uFFFD');
            ++i;
        }
    }
    return out;
}

} // namespace plat
