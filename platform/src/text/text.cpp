/*
 * Converts text between CP936, UTF-8 and UTF-16LE through iconv, with helpers for walking CP936
 * bytes and filling fixed buffers. The public converters pick encoding names, a replacement mark
 * and a step size, and Convert does the work on bytes; UTF-16 results then go through ToU16.
 * Malformed input is replaced rather than reported, while an encoding iconv cannot open gives an
 * empty string, just as empty input does.
 */
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace plat {
namespace {

// One conversion; invalid or incomplete input is replaced by `bad` and skipped one byte (or unit) at a time.
std::string Convert(const char* to, const char* from, const char* in, size_t in_len, std::string_view bad,
                    size_t unit) {
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1) return std::string();
    std::string out;
    out.resize(in_len * 4 + 16);
    char* src = const_cast<char*>(in);
    size_t src_left = in_len;
    char* dst = out.data();
    size_t dst_left = out.size();
    while (src_left > 0) {
        size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        if (r != (size_t)-1) break;
        if (errno == E2BIG) {
            // The resize may move the buffer, so the write position is kept as an offset and dst
            // is rebuilt from it.
            size_t used = size_t(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dst_left = out.size() - used;
            continue;
        }
        // EILSEQ or EINVAL: replace and step over one unit.
        size_t used = size_t(dst - out.data());
        if (dst_left < bad.size()) {
            out.resize(out.size() + bad.size() + 16);
            dst = out.data() + used;
            dst_left = out.size() - used;
        }
        std::memcpy(dst, bad.data(), bad.size());
        dst += bad.size();
        dst_left -= bad.size();
        // iconv leaves src at the start of the bad sequence. UTF-8 cut short after E4 B8 thus
        // gives two marks: E4 is replaced and skipped, then B8 fails by itself.
        size_t step = src_left < unit ? src_left : unit;
        src += step;
        src_left -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(size_t(dst - out.data()));
    iconv_close(cd);
    return out;
}

// Probes iconv on the first call and keeps the answer; the GBK fallback is not probed.
const char* Cp936Name() {
    static const char* name = [] {
        iconv_t cd = iconv_open("UTF-8", "CP936");
        if (cd != (iconv_t)-1) {
            iconv_close(cd);
            return "CP936";
        }
        return "GBK";
    }();
    return name;
}

constexpr char kBadUtf8[] = "\xEF\xBF\xBD";
// No terminating zero here, so users must pass the length 2 explicitly.
constexpr char kBadUtf16[] = {'\xFD', '\xFF'};

std::u16string ToU16(const std::string& bytes) {
    std::u16string r(bytes.size() / 2, u'\0');
    std::memcpy(r.data(), bytes.data(), r.size() * 2);
    return r;
}

} // namespace

std::string Cp936ToUtf8(std::string_view s) {
    return Convert("UTF-8", Cp936Name(), s.data(), s.size(), kBadUtf8, 1);
}

std::string Utf8ToCp936(std::string_view s) {
    return Convert(Cp936Name(), "UTF-8", s.data(), s.size(), "?", 1);
}

// The text may be a secret on its way to a control (a proxy password): the bytes between are wiped.
std::u16string Cp936ToUtf16(std::string_view s) {
    std::string bytes =
        Convert("UTF-16LE", Cp936Name(), s.data(), s.size(), std::string_view(kBadUtf16, 2), 1);
    std::u16string r = ToU16(bytes);
    explicit_bzero(bytes.data(), bytes.size());
    return r;
}

std::string Utf16ToCp936(std::u16string_view s) {
    return Convert(Cp936Name(), "UTF-16LE", reinterpret_cast<const char*>(s.data()), s.size() * 2, "?", 2);
}

std::u16string Utf8ToUtf16(std::string_view s) {
    return ToU16(Convert("UTF-16LE", "UTF-8", s.data(), s.size(), std::string_view(kBadUtf16, 2), 1));
}

std::string Utf16ToUtf8(std::u16string_view s) {
    return Convert("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(s.data()), s.size() * 2, kBadUtf8, 2);
}

// Index i must be at the start of a character, since second bytes can also fall in the lead range.
// For 41 B0 A1, i = 0 gives 1, i = 1 gives 2 and i = 3 gives 0; a lead byte at the very end counts
// as 1.
size_t Cp936CharLength(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) return 2;
    return 1;
}

// Stops at the first zero or at src_size, so src needs no terminator. With dst_size 4, "abcdef"
// becomes "abc" and 3 is returned; a null src gives an empty string.
size_t CopyBounded(char* dst, size_t dst_size, const char* src, size_t src_size) {
    if (dst_size == 0) return 0;
    size_t n = 0;
    if (src) {
        const void* nul = std::memchr(src, 0, src_size);
        n = nul ? size_t(static_cast<const char*>(nul) - src) : src_size;
    }
    if (n > dst_size - 1) n = dst_size - 1;
    if (n) std::memcpy(dst, src, n);
    dst[n] = '\0';
    return n;
}

} // namespace plat
