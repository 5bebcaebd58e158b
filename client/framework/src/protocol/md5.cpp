/*
 * Computes the MD5 digest of data that may arrive in pieces. Update runs whole 64-byte blocks
 * through Transform straight from the caller's memory and keeps an incomplete block in m_buffer.
 * m_nBytes counts all the bytes, and its remainder modulo 64 tells how much of m_buffer is in use.
 * Final pads that remainder, transforms the last one or two blocks and writes out m_state.
 * MD5Digest does it in one call and relies on construction to set the starting state.
 */
#include "framework/md5.h"

#include <bit>
#include <cstring>

namespace {

// Inlining the steps lets a to d stay in registers although they are passed by reference.
#define MD5_INLINE inline __attribute__((always_inline))

MD5_INLINE uint32_t LoadLE(const BYTE* p) {
    uint32_t v;
    // Update passes on the caller's pointer, which may have any alignment; memcpy reads it
    // correctly where a cast to uint32_t* might not.
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

MD5_INLINE void StoreLE(BYTE* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// Each step adds the message word and the constant first, so only the round function waits for b.
MD5_INLINE void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a += x + t;
    // Selects bit by bit: where b is 1 the d terms cancel and c remains, where b is 0 the result
    // is d. This equals (b & c) | (~b & d) with one operation fewer.
    a += d ^ (b & (c ^ d));
    a = std::rotl(a, s) + b;
}
MD5_INLINE void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a += x + t;
    a += c & ~d; // (b & d) | (c & ~d): the halves never overlap, so they may be added
    a += b & d;
    a = std::rotl(a, s) + b;
}
MD5_INLINE void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a += x + t;
    a += b ^ c ^ d;
    a = std::rotl(a, s) + b;
}
MD5_INLINE void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t) {
    a += x + t;
    a += c ^ (b | ~d);
    a = std::rotl(a, s) + b;
}

// Each step changes only its first argument, and the names rotate so that the next step uses the
// new value as its b. The order of the steps is therefore fixed. This round takes the words in
// order.
MD5_INLINE void Round1(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x) {
    FF(a, b, c, d, x[0], 7, 0xd76aa478);
    FF(d, a, b, c, x[1], 12, 0xe8c7b756);
    FF(c, d, a, b, x[2], 17, 0x242070db);
    FF(b, c, d, a, x[3], 22, 0xc1bdceee);
    FF(a, b, c, d, x[4], 7, 0xf57c0faf);
    FF(d, a, b, c, x[5], 12, 0x4787c62a);
    FF(c, d, a, b, x[6], 17, 0xa8304613);
    FF(b, c, d, a, x[7], 22, 0xfd469501);
    FF(a, b, c, d, x[8], 7, 0x698098d8);
    FF(d, a, b, c, x[9], 12, 0x8b44f7af);
    FF(c, d, a, b, x[10], 17, 0xffff5bb1);
    FF(b, c, d, a, x[11], 22, 0x895cd7be);
    FF(a, b, c, d, x[12], 7, 0x6b901122);
    FF(d, a, b, c, x[13], 12, 0xfd987193);
    FF(c, d, a, b, x[14], 17, 0xa679438e);
    FF(b, c, d, a, x[15], 22, 0x49b40821);
}

// Word indexes advance by 5 modulo 16 from 1: 1, 6, 11, 0 and so on, which uses each word once.
MD5_INLINE void Round2(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x) {
    GG(a, b, c, d, x[1], 5, 0xf61e2562);
    GG(d, a, b, c, x[6], 9, 0xc040b340);
    GG(c, d, a, b, x[11], 14, 0x265e5a51);
    GG(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    GG(a, b, c, d, x[5], 5, 0xd62f105d);
    GG(d, a, b, c, x[10], 9, 0x02441453);
    GG(c, d, a, b, x[15], 14, 0xd8a1e681);
    GG(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    GG(a, b, c, d, x[9], 5, 0x21e1cde6);
    GG(d, a, b, c, x[14], 9, 0xc33707d6);
    GG(c, d, a, b, x[3], 14, 0xf4d50d87);
    GG(b, c, d, a, x[8], 20, 0x455a14ed);
    GG(a, b, c, d, x[13], 5, 0xa9e3e905);
    GG(d, a, b, c, x[2], 9, 0xfcefa3f8);
    GG(c, d, a, b, x[7], 14, 0x676f02d9);
    GG(b, c, d, a, x[12], 20, 0x8d2a4c8a);
}

// Here the indexes start at 5 and advance by 3: 5, 8, 11, 14, 1.
MD5_INLINE void Round3(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x) {
    HH(a, b, c, d, x[5], 4, 0xfffa3942);
    HH(d, a, b, c, x[8], 11, 0x8771f681);
    HH(c, d, a, b, x[11], 16, 0x6d9d6122);
    HH(b, c, d, a, x[14], 23, 0xfde5380c);
    HH(a, b, c, d, x[1], 4, 0xa4beea44);
    HH(d, a, b, c, x[4], 11, 0x4bdecfa9);
    HH(c, d, a, b, x[7], 16, 0xf6bb4b60);
    HH(b, c, d, a, x[10], 23, 0xbebfbc70);
    HH(a, b, c, d, x[13], 4, 0x289b7ec6);
    HH(d, a, b, c, x[0], 11, 0xeaa127fa);
    HH(c, d, a, b, x[3], 16, 0xd4ef3085);
    HH(b, c, d, a, x[6], 23, 0x04881d05);
    HH(a, b, c, d, x[9], 4, 0xd9d4d039);
    HH(d, a, b, c, x[12], 11, 0xe6db99e5);
    HH(c, d, a, b, x[15], 16, 0x1fa27cf8);
    HH(b, c, d, a, x[2], 23, 0xc4ac5665);
}

// Here they start at 0 and advance by 7: 0, 7, 14, 5, 12.
MD5_INLINE void Round4(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t* x) {
    II(a, b, c, d, x[0], 6, 0xf4292244);
    II(d, a, b, c, x[7], 10, 0x432aff97);
    II(c, d, a, b, x[14], 15, 0xab9423a7);
    II(b, c, d, a, x[5], 21, 0xfc93a039);
    II(a, b, c, d, x[12], 6, 0x655b59c3);
    II(d, a, b, c, x[3], 10, 0x8f0ccc92);
    II(c, d, a, b, x[10], 15, 0xffeff47d);
    II(b, c, d, a, x[1], 21, 0x85845dd1);
    II(a, b, c, d, x[8], 6, 0x6fa87e4f);
    II(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    II(c, d, a, b, x[6], 15, 0xa3014314);
    II(b, c, d, a, x[13], 21, 0x4e0811a1);
    II(a, b, c, d, x[4], 6, 0xf7537e82);
    II(d, a, b, c, x[11], 10, 0xbd3af235);
    II(c, d, a, b, x[2], 15, 0x2ad7d2bb);
    II(b, c, d, a, x[9], 21, 0xeb86d391);
}

} // namespace

// Needed before an object is used again after Final, which leaves the state and count of the old
// message. m_buffer needs no clearing, since a count of zero marks it as empty.
void CMD5Checksum::Init() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_nBytes = 0;
}

void CMD5Checksum::Transform(const BYTE* blocks, size_t count) {
    // The state stays in locals across all blocks and is stored once at the end. A count of zero
    // leaves it unchanged, which Update relies on.
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (; count; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i) x[i] = LoadLE(blocks + 4 * i);
        const uint32_t a0 = a, b0 = b, c0 = c, d0 = d;
        Round1(a, b, c, d, x);
        Round2(a, b, c, d, x);
        Round3(a, b, c, d, x);
        Round4(a, b, c, d, x);
        // Adding the values from before the block chains it to the earlier ones; without this the
        // digest would not be MD5.
        a += a0, b += b0, c += c0, d += d0;
    }
    m_state[0] = a, m_state[1] = b, m_state[2] = c, m_state[3] = d;
}

// With 10 bytes held and 100 arriving, 54 complete the buffered block, which is transformed; the
// other 46 are too few for a block and are kept. The new count, 110, modulo 64 gives the same 46.
void CMD5Checksum::Update(const void* data, size_t count) {
    const BYTE* p = static_cast<const BYTE*>(data);
    size_t used = size_t(m_nBytes % 64);
    m_nBytes += count;
    if (used) {
        size_t take = 64 - used < count ? 64 - used : count;
        std::memcpy(m_buffer + used, p, take);
        p += take, count -= take, used += take;
        // The block is still incomplete, and all the input is already in the buffer.
        if (used < 64) return;
        Transform(m_buffer, 1);
    }
    Transform(p, count / 64);
    p += count / 64 * 64;
    if (count % 64) std::memcpy(m_buffer, p, count % 64);
}

void CMD5Checksum::Final(BYTE digest[16]) {
    // Pad in place: 0x80, zeros, then the bit count in the last 8 bytes of the block (a second block when the
    // count does not fit after the data).
    const size_t used = size_t(m_nBytes % 64);
    // There is room for this byte, because used is at most 63: Update never leaves a full block
    // waiting.
    m_buffer[used] = 0x80;
    std::memset(m_buffer + used + 1, 0, 63 - used);
    // The count needs bytes 56 to 63. With 55 bytes used the marker takes byte 55 and one block is
    // enough; with 56 a second block follows, whose last 8 bytes are filled below.
    if (used >= 56) {
        Transform(m_buffer, 1);
        std::memset(m_buffer, 0, 56);
    }
    const uint64_t bits = m_nBytes * 8;
    // Low byte first: a 3-byte message has 24 bits, so byte 56 is 24 and the next seven are zero.
    for (int i = 0; i < 8; ++i) m_buffer[56 + i] = BYTE(bits >> (8 * i));
    Transform(m_buffer, 1);
    for (int i = 0; i < 4; ++i) StoreLE(digest + 4 * i, m_state[i]);
}

void MD5Digest(const void* data, size_t count, MessageDigest& digest) {
    CMD5Checksum md5;
    md5.Update(data, count);
    md5.Final(digest.m_digest);
}
