// The one way a received body becomes records: each record is copied out only while the body still holds
// all of its bytes, then its numbers are turned to host order. A body too short for its record yields
// nothing, and nothing is ever read past its end.
#pragma once

#include "platform/base.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace vyn {

// Network to host order and back (the same swap both ways), for the numbers of wire records.
inline void Swap(int16_t& v) {
    v = int16_t(ntohs(uint16_t(v)));
}
inline void Swap(uint16_t& v) {
    v = ntohs(v);
}
inline void Swap(int32_t& v) {
    v = int32_t(ntohl(uint32_t(v)));
}
inline void Swap(uint32_t& v) {
    v = ntohl(v);
}
template <typename... T> void SwapAll(T&... v) {
    (Swap(v), ...);
}

class BodyReader {
public:
    explicit BodyReader(std::span<const BYTE> body) : m_body(body) {}

    // Copies the next record and turns it to host order; false, with out untouched, when fewer bytes remain.
    template <typename Record> bool Read(Record& out) {
        static_assert(std::is_trivially_copyable_v<Record>);
        if (Left() < sizeof(Record)) return false;
        std::memcpy(&out, m_body.data() + m_nPos, sizeof(Record));
        m_nPos += sizeof(Record);
        out.ToHost();
        return true;
    }

    // The next record when at least `needed` of its bytes remain, for a record whose tail nobody reads: the
    // bytes missing after them read as 0.
    template <typename Record> bool ReadPrefix(Record& out, size_t needed) {
        static_assert(std::is_trivially_copyable_v<Record>);
        if (Left() < needed) return false;
        const size_t n = Left() < sizeof(Record) ? Left() : sizeof(Record);
        std::memset(&out, 0, sizeof(Record));
        std::memcpy(&out, m_body.data() + m_nPos, n);
        m_nPos += n;
        out.ToHost();
        return true;
    }

    // The next n bytes as they are (texts, card bytes); empty when fewer remain.
    std::span<const BYTE> Bytes(size_t n) {
        if (Left() < n) return {};
        std::span<const BYTE> bytes = m_body.subspan(m_nPos, n);
        m_nPos += n;
        return bytes;
    }

    size_t Left() const { return m_body.size() - m_nPos; }

private:
    std::span<const BYTE> m_body;
    size_t m_nPos = 0;
};

// The body of a received rest (body, then the 17-byte trailer); empty when the rest is shorter than a
// trailer.
inline std::span<const BYTE> BodyOfRest(std::span<const BYTE> rest) {
    constexpr size_t kTrailer = 17;
    return rest.size() < kTrailer ? std::span<const BYTE>() : rest.first(rest.size() - kTrailer);
}

} // namespace vyn
