// MD5 message digest (RFC 1321), used for the frame checks.
#pragma once

#include "platform/base.h"

#include <cstddef>
#include <cstdint>

// A digest as frames carry it: 16 digest bytes followed by a zero byte.
struct MessageDigest {
    BYTE m_digest[16];
    BYTE m_nZero;
};
static_assert(sizeof(MessageDigest) == 17);

class CMD5Checksum {
public:
    CMD5Checksum() { Init(); }

    void Init();
    void Update(const void* data, size_t count);
    // Writes the 16 digest bytes; Init must be called again before the object is reused.
    void Final(BYTE digest[16]);

private:
    void Transform(const BYTE* blocks, size_t count);

    uint32_t m_state[4];
    uint64_t m_nBytes;
    BYTE m_buffer[64];
};

// MD5 of count bytes into the first 16 bytes of digest; its zero byte is left as it is.
void MD5Digest(const void* data, size_t count, MessageDigest& digest);
