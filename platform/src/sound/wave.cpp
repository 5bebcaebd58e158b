/*
 * Checks a RIFF WAVE header and walks the chunks behind it to find the format and the samples.
 * WaveData then points into the caller's buffer, so that buffer must outlive it. ParseWave takes
 * the extent from WaveFileLength, scans for the first fmt and data chunks in either order, and
 * lets ReadFormat accept or refuse the format.
 */
#include "sound/wave.h"

#include <cstring>

namespace plat {
namespace {

constexpr WORD kFormatPcm = 1;
constexpr DWORD kMinRate = 1000;
constexpr DWORD kMaxRate = 192000;

DWORD Le32(const BYTE* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
WORD Le16(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}
bool IsId(const BYTE* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

// Fills out before it checks, so out holds partial values after a false return.
bool ReadFormat(const BYTE* p, size_t size, WaveData* out) {
    if (size < 16) return false;
    WORD tag = Le16(p);
    out->channels = Le16(p + 2);
    out->rate = Le32(p + 4);
    WORD block_align = Le16(p + 12);
    out->bits = Le16(p + 14);
    if (tag != kFormatPcm) return false;
    if (out->channels != 1 && out->channels != 2) return false;
    if (out->bits != 8 && out->bits != 16) return false;
    if (out->rate < kMinRate || out->rate > kMaxRate) return false;
    return block_align == out->channels * out->bits / 8;
}

} // namespace

size_t WaveFileLength(const BYTE* header) {
    if (!IsId(header, "RIFF") || !IsId(header + 8, "WAVE")) return 0;
    size_t length = size_t(Le32(header + 4)) + 8;
    if (length < kRiffHeaderBytes || length > kMaxWaveBytes) return 0;
    return length;
}

bool ParseWave(const void* data, size_t size, WaveData* out) {
    const BYTE* file = static_cast<const BYTE*>(data);
    if (!file || size < kRiffHeaderBytes) return false;
    size_t extent = WaveFileLength(file);
    if (extent == 0 || extent > size) return false;

    const BYTE* fmt = nullptr;
    const BYTE* pcm = nullptr;
    size_t fmt_size = 0, pcm_size = 0;
    size_t pos = kRiffHeaderBytes;
    while (extent - pos >= 8) {
        const BYTE* chunk = file + pos;
        size_t body = pos + 8;
        size_t chunk_size = Le32(chunk + 4);
        // Compared with the bytes left rather than added to body, so a huge size can't wrap.
        if (chunk_size > extent - body) return false;
        if (IsId(chunk, "fmt ") && !fmt) {
            fmt = chunk + 8;
            fmt_size = chunk_size;
        } else if (IsId(chunk, "data") && !pcm) {
            pcm = chunk + 8;
            pcm_size = chunk_size;
        }
        // Chunks are padded to even lengths; a missing pad after the last one is tolerated.
        pos = body + chunk_size + (chunk_size & 1);
        // pos can pass extent by one pad byte, and extent - pos would then wrap to a huge value.
        if (pos > extent) break;
    }
    if (!fmt || !pcm || !ReadFormat(fmt, fmt_size, out)) return false;
    size_t frame = size_t(out->channels) * out->bits / 8;
    out->file = file;
    out->pcm = pcm;
    // Drops a partial last frame: 16-bit stereo has 4-byte frames, so 10 bytes become 8.
    out->pcm_size = pcm_size - pcm_size % frame;
    out->file_size = extent;
    return true;
}

} // namespace plat
