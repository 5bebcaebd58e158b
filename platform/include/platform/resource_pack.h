// Writing resource pack images (format in platform/resource.h), for the packs made at build time and for
// tests.
#pragma once

#include "platform/resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class PLATFORM_API PackWriter {
public:
    // type and name: MAKEINTRESOURCE ids or CP936 strings (copied).
    void Add(LPCSTR type, LPCSTR name, const void* data, size_t size);
    void Add(LPCSTR type, LPCSTR name, const std::vector<uint8_t>& data) {
        Add(type, name, data.data(), data.size());
    }
    void AddString(UINT id, const std::string& cp936) {
        Add(RT_STRING, MAKEINTRESOURCE(id), cp936.data(), cp936.size());
    }
    size_t Count() const { return items_.size(); }
    std::vector<uint8_t> Image() const;
    // Writes the image to the file (UTF-8 path) through a temporary file renamed into place.
    bool WriteFile(const std::string& path) const;

private:
    struct Item {
        uint32_t type_id;
        std::string type_name;
        uint32_t name_id;
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Item> items_;
};

} // namespace plat
