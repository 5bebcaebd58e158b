// Internal: the RIFF WAVE reader. Every read stays inside the extent the caller vouches for.
#pragma once

#include "platform/base.h"

namespace plat {

// A sound effect never comes near this; a larger declared length is taken as corrupt.
constexpr size_t kMaxWaveBytes = size_t(16) << 20;
constexpr size_t kRiffHeaderBytes = 12;

struct WaveData {
    const BYTE* file; // the RIFF header
    WORD channels;    // 1 or 2
    DWORD rate;       // frames per second
    WORD bits;        // 8 (unsigned) or 16 (signed, little-endian)
    const BYTE* pcm;  // inside the file
    size_t pcm_size;  // whole frames only
    size_t file_size; // the RIFF extent: 8 + the declared RIFF size
};

// The file length a 12-byte RIFF WAVE header declares, or 0 when it is no such header or claims more than
// kMaxWaveBytes.
PLATFORM_API size_t WaveFileLength(const BYTE* header);

// Parses a WAVE file of at most size bytes: PCM, 8 or 16 bits, mono or stereo. False when it is malformed,
// truncated, or of a kind not played here.
PLATFORM_API bool ParseWave(const void* data, size_t size, WaveData* out);

} // namespace plat
