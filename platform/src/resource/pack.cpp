// Reading resource pack images: every field is checked against the image's size before use.
#include "resource/pack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat::res {
namespace {

// Top bit of a type or name field: set, the other 31 bits are a string's offset from the start of
// the image; clear, the field is an id.
constexpr uint32_t kNamed = 0x80000000u;

// Put together byte by byte, so it reads little-endian on any host and needs no alignment.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// A type or name field: an id, or the offset of a terminated string inside the image.
bool ReadKey(const uint8_t* data, size_t size, uint32_t field, Key* key, std::string* why, const char* what) {
    if (!(field & kNamed)) {
        // Id 0 is refused because a Key uses it to mean "named".
        if (field == 0 || field > 0xFFFF) {
            *why = std::string(what) + " id out of range";
            return false;
        }
        key->id = field;
        return true;
    }
    size_t at = field & ~kNamed;
    if (at >= size) {
        *why = std::string(what) + " string outside the file";
        return false;
    }
    // The extra byte leaves room for the NUL, so a name of exactly 255 bytes passes. The search
    // also stops at the image's end.
    size_t limit = std::min(size - at, kMaxNameBytes + 1);
    const void* end = std::memchr(data + at, 0, limit);
    if (!end || end == data + at) {
        *why = std::string(what) + " string empty, unterminated or too long";
        return false;
    }
    key->name = Upper(std::string_view(reinterpret_cast<const char*>(data + at),
                                       static_cast<const uint8_t*>(end) - (data + at)));
    return true;
}

} // namespace

Key Key::From(LPCSTR p) {
    Key k;
    // Null counts as an id here, so the branches below can read the first character without a
    // check.
    if (IS_INTRESOURCE(p))
        k.id = uint32_t(reinterpret_cast<ULONG_PTR>(p));
    else if (*p == '#')
        k.id = uint32_t(std::strtoul(p + 1, nullptr, 10) & 0xFFFF); // "#123" names id 123
    else
        k.name = Upper(p);
    return k;
}

// Entries are checked one by one, and the first bad one empties the list, so a failed parse leaves
// nothing to find.
bool PackImage::Parse(const uint8_t* data, size_t size, std::string* why) {
    entries_.clear();
    if (!data || size < kHeaderSize) {
        *why = "shorter than the pack header";
        return false;
    }
    if (std::memcmp(data, kMagic, sizeof kMagic) != 0) {
        *why = "not a resource pack (bad magic)";
        return false;
    }
    if (U32(data + 8) != kVersion) {
        *why = "unknown pack version " + std::to_string(U32(data + 8));
        return false;
    }
    uint64_t count = U32(data + 12);
    // Dividing the space left avoids multiplying an unchecked count: a 100-byte image has room for
    // (100 - 16) / 16 = 5 entries at most.
    if (count > (size - kHeaderSize) / kEntrySize) {
        *why = "entry count " + std::to_string(count) + " runs past the end of the file";
        return false;
    }
    entries_.reserve(size_t(count));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + kHeaderSize + i * kEntrySize;
        Entry e;
        std::string field;
        if (!ReadKey(data, size, U32(p), &e.type, &field, "type") ||
            !ReadKey(data, size, U32(p + 4), &e.name, &field, "name")) {
            *why = "entry " + std::to_string(i) + ": " + field;
            entries_.clear();
            return false;
        }
        e.offset = U32(p + 8);
        e.size = U32(p + 12);
        // Added in 64 bits, since 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass.
        if (uint64_t(e.offset) + e.size > size) {
            *why = "entry " + std::to_string(i) + ": data of " + std::to_string(e.size) + " bytes at " +
                   std::to_string(e.offset) + " runs past the end of the file";
            entries_.clear();
            return false;
        }
        entries_.push_back(std::move(e));
    }
    data_ = data;
    size_ = size;
    return true;
}

int PackImage::Find(const Key& type, const Key& name) const {
    // A null pointer or "#0" makes such a key, which matches nothing.
    if ((type.id == 0 && type.name.empty()) || (name.id == 0 && name.name.empty())) return -1;
    // Searched in file order, so of duplicate entries the first wins.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].type == type && entries_[i].name == name) return int(i);
    return -1;
}

} // namespace plat::res
