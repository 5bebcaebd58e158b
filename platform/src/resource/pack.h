// Internal: reading a resource pack image (format in platform/resource.h). Every offset and size is checked
// against the image before it is used or anything is allocated for it.
#pragma once

#include "platform/resource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::res {

// A type or name: an id, or a string (kept upper-cased for comparison).
struct Key {
    uint32_t id = 0; // 0 when named
    std::string name;
    static Key From(LPCSTR p); // MAKEINTRESOURCE id or CP936 string; null gives id 0, which matches nothing
    bool operator==(const Key&) const = default;
};

struct Entry {
    Key type;
    Key name;
    uint32_t offset;
    uint32_t size;
};

inline constexpr char kMagic[8] = {'O', 'R', 'V', 'P', 'A', 'C', 'K', 0};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kEntrySize = 16;
inline constexpr size_t kMaxNameBytes = 255;

class PackImage {
public:
    // Parses the image (not copied: it must outlive the object). False with a reason when it is damaged.
    bool Parse(const uint8_t* data, size_t size, std::string* why);
    // The index of the first entry of that type and name; -1 when there is none.
    int Find(const Key& type, const Key& name) const;
    const Entry& At(int index) const { return entries_[size_t(index)]; }
    int Count() const { return int(entries_.size()); }
    const uint8_t* Data(const Entry& e) const { return data_ + e.offset; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    std::vector<Entry> entries_;
};

} // namespace plat::res
