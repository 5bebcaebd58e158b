/*
 * Checks the MD5 code against published digests, and then against itself with the input cut into
 * pieces. The one-shot MD5Digest is tied to known answers first, so the piecewise test can take
 * its result as the reference for CMD5Checksum. The last test covers the byte that follows the
 * digest in MessageDigest.
 */
#include "framework/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Hex(const BYTE* d, size_t n) {
    std::string s;
    // Two hex digits and the NUL that snprintf adds.
    char b[3];
    for (size_t i = 0; i < n; ++i) std::snprintf(b, sizeof b, "%02x", d[i]), s += b;
    return s;
}

std::string Md5Hex(const void* data, size_t n) {
    MessageDigest d;
    MD5Digest(data, n, d);
    return Hex(d.m_digest, 16);
}

} // namespace

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, Rfc1321Suite) {
    struct Case {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(c.input, std::strlen(c.input)), c.digest) << '"' << c.input << '"';
}

TEST(Md5, MillionAs) {
    // A million bytes are exactly 15625 blocks of 64, so the padding gets a block of its own.
    std::vector<char> a(1000000, 'a');
    EXPECT_EQ(Md5Hex(a.data(), a.size()), "7707d6ae4e027c70eea2a935c2296f21");
}

// Updates in pieces of every size around the 64-byte block and the 56-byte padding limit give the one-shot
// digest.
TEST(Md5, PiecewiseUpdatesMatchOneShot) {
    std::mt19937 rng(1321);
    std::vector<BYTE> data(300);
    for (auto& b : data) b = BYTE(rng());
    // Padding needs one marker byte and eight length bytes: 55 + 9 = 64 still fits one block,
    // while 56 needs a second. 119 and 120 repeat this one block later.
    for (size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 300}) {
        const std::string whole = Md5Hex(data.data(), length);
        for (size_t piece : {1, 3, 7, 55, 63, 64, 65}) {
            CMD5Checksum md5;
            // For length 0 the loop does not run, so Final is called with no Update before it.
            for (size_t at = 0; at < length; at += piece)
                md5.Update(data.data() + at, std::min(piece, length - at));
            BYTE d[16];
            md5.Final(d);
            EXPECT_EQ(Hex(d, 16), whole) << length << " in pieces of " << piece;
        }
    }
}

TEST(Md5, DigestLeavesTheSeventeenthByte) {
    MessageDigest d;
    // Preset to a nonzero value, so that clearing it would be noticed.
    d.m_nZero = 0xA5;
    MD5Digest("abc", 3, d);
    EXPECT_EQ(d.m_nZero, 0xA5);
    EXPECT_EQ(Hex(d.m_digest, 16), "900150983cd24fb0d6963f7d28e17f72");
}
