// Writing resource pack images.
#include "platform/resource_pack.h"
#include "resource/pack.h"

#include <cstdio>
#include <cstring>

namespace plat {
namespace {

// Little-endian, as U32 in pack.cpp reads it. Writes over bytes already in the vector and does not
// extend it.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace

// Copies the data, so the caller's buffer may go afterwards. Names keep their case here; the
// reader upper-cases them.
void PackWriter::Add(LPCSTR type, LPCSTR name, const void* data, size_t size) {
    Item it;
    it.type_id = IS_INTRESOURCE(type) ? uint32_t(reinterpret_cast<ULONG_PTR>(type)) : 0;
    if (!it.type_id) it.type_name = type;
    it.name_id = IS_INTRESOURCE(name) ? uint32_t(reinterpret_cast<ULONG_PTR>(name)) : 0;
    if (!it.name_id) it.name = name;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    it.data.assign(p, p + size);
    items_.push_back(std::move(it));
}

std::vector<uint8_t> PackWriter::Image() const {
    // Header and table get their full size first, so names and data are appended behind them and
    // the table's positions stay fixed.
    std::vector<uint8_t> out(res::kHeaderSize + items_.size() * res::kEntrySize);
    std::memcpy(out.data(), res::kMagic, sizeof res::kMagic);
    Put32(out, 8, res::kVersion);
    Put32(out, 12, uint32_t(items_.size()));
    auto append_name = [&](const std::string& s) {
        uint32_t at = uint32_t(out.size());
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
        return at | 0x80000000u;
    };
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        // Kept as an index, not a pointer, because the appends below may move the buffer.
        size_t e = res::kHeaderSize + i * res::kEntrySize;
        Put32(out, e, it.type_id ? it.type_id : append_name(it.type_name));
        Put32(out, e + 4, it.name_id ? it.name_id : append_name(it.name));
        while (out.size() % 4) out.push_back(0);
        // Data starts on a multiple of four: after a name ending at 50, two zero bytes are added
        // and the offset is 52.
        Put32(out, e + 8, uint32_t(out.size()));
        Put32(out, e + 12, uint32_t(it.data.size()));
        out.insert(out.end(), it.data.begin(), it.data.end());
    }
    return out;
}

// Writes beside the target and renames over it, so a failed write leaves an existing file at path
// as it was.
bool PackWriter::WriteFile(const std::string& path) const {
    std::vector<uint8_t> image = Image();
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // Closed even after a short write; a failed close counts too, since buffered bytes may reach
    // the disk only then.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

} // namespace plat
