// Builds WAVE files in memory for the sound tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace soundtest {

struct Format {
    uint32_t rate;
    uint16_t channels;
    uint16_t bits;
};

inline void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}
inline void PutId(std::vector<uint8_t>& v, const char* id) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(id[i]));
}
inline void SetRiffSize(std::vector<uint8_t>& v) {
    uint32_t n = uint32_t(v.size() - 8);
    for (int i = 0; i < 4; ++i) v[4 + i] = uint8_t(n >> (8 * i));
}

inline std::vector<uint8_t> FmtChunk(Format f) {
    std::vector<uint8_t> v;
    PutId(v, "fmt ");
    Put32(v, 16);
    Put16(v, 1);
    Put16(v, f.channels);
    Put32(v, f.rate);
    Put32(v, f.rate * f.channels * f.bits / 8);
    Put16(v, f.channels * f.bits / 8);
    Put16(v, f.bits);
    return v;
}

inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> v;
    PutId(v, id);
    Put32(v, uint32_t(body.size()));
    v.insert(v.end(), body.begin(), body.end());
    if (body.size() & 1) v.push_back(0);
    return v;
}

// A RIFF WAVE file of the given chunks, in order.
inline std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> v;
    PutId(v, "RIFF");
    Put32(v, 0);
    PutId(v, "WAVE");
    for (const auto& c : chunks) v.insert(v.end(), c.begin(), c.end());
    SetRiffSize(v);
    return v;
}

// PCM samples: a ramp, so every frame differs from its neighbours.
inline std::vector<uint8_t> Samples(Format f, size_t frames) {
    std::vector<uint8_t> v(frames * f.channels * f.bits / 8);
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint8_t(i * 7);
    return v;
}

// The plain 44-byte layout: RIFF header, fmt at 12, data at 36.
inline std::vector<uint8_t> Wave(Format f, double seconds) {
    return Riff({FmtChunk(f), Chunk("data", Samples(f, size_t(seconds * f.rate)))});
}

} // namespace soundtest
