// Text conversion. Narrow text everywhere is CP936; only the platform turns it into Unicode, for drawing,
// window titles and file names handed to the operating system.
#pragma once

#include "platform/base.h"

#include <string>
#include <string_view>

namespace plat {

// Undecodable input is replaced ('?' in CP936, U+FFFD in Unicode) rather than dropped or failed.
PLATFORM_API std::string Cp936ToUtf8(std::string_view cp936);
PLATFORM_API std::string Utf8ToCp936(std::string_view utf8);
PLATFORM_API std::u16string Cp936ToUtf16(std::string_view cp936);
PLATFORM_API std::string Utf16ToCp936(std::u16string_view utf16);
PLATFORM_API std::u16string Utf8ToUtf16(std::string_view utf8);
PLATFORM_API std::string Utf16ToUtf8(std::u16string_view utf16);

// Bytes of the CP936 character starting at s[i] (1 or 2); never past the end.
PLATFORM_API size_t Cp936CharLength(std::string_view s, size_t i);

// Copies the text of src (up to its first NUL, or src_size bytes when it has none) into dst of dst_size
// bytes, cut to dst_size - 1 bytes and always terminated. Bytes are cut as they stand: fixed wire fields
// count bytes. Returns the number of bytes copied.
PLATFORM_API size_t CopyBounded(char* dst, size_t dst_size, const char* src, size_t src_size);

} // namespace plat
