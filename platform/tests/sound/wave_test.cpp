/*
 * Tests plat::ParseWave on WAVE files built in memory, both sound and damaged. The parser is
 * reached only through ParseExact, which checks that an accepted result lies inside the bytes
 * given. Most tests then compare the fields found, or break a good file at known offsets and
 * expect a refusal. The last one sweeps cuts and changed bytes; for the changed bytes only the
 * bounds count, not the verdict.
 */
#include "sound/wave.h"
#include "wavefile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace soundtest;

// Parses a heap copy of exactly the bytes given, so any read past them is caught by the address sanitizer.
bool ParseExact(const std::vector<uint8_t>& file, plat::WaveData* out, size_t size = SIZE_MAX) {
    // The default SIZE_MAX comes down to the whole file. An empty input still gets a one-byte
    // block, so the pointer is valid, but the parser is told 0.
    size = std::min(size, file.size());
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(copy.get(), file.data(), size);
    bool ok = plat::ParseWave(copy.get(), size, out);
    if (ok) {
        // Whatever is accepted lies inside what was handed over.
        EXPECT_LE(out->file_size, size);
        EXPECT_GE(out->pcm, copy.get());
        EXPECT_LE(out->pcm + out->pcm_size, copy.get() + out->file_size);
        // The copy dies with this function, so both pointers are moved to the same offsets in the
        // caller's file, which must outlive *out.
        out->pcm = file.data() + (out->pcm - copy.get());
        out->file = file.data();
    }
    return ok;
}

TEST(Wave, ReadsEveryCommonPcmKind) {
    for (Format f : {Format{8000, 1, 8}, Format{11025, 2, 8}, Format{22050, 2, 16}, Format{44100, 1, 16},
                     Format{48000, 2, 16}, Format{96000, 1, 8}}) {
        auto file = Wave(f, 0.01);
        plat::WaveData w;
        ASSERT_TRUE(ParseExact(file, &w)) << f.rate;
        EXPECT_EQ(w.rate, f.rate);
        EXPECT_EQ(w.channels, f.channels);
        EXPECT_EQ(w.bits, f.bits);
        // 44 is the 12-byte RIFF header, the 24-byte fmt chunk and the 8-byte data header.
        EXPECT_EQ(w.pcm, file.data() + 44);
        EXPECT_EQ(w.pcm_size, file.size() - 44);
        EXPECT_EQ(w.file_size, file.size());
    }
}

TEST(Wave, FindsChunksWhereverTheyStand) {
    Format f{22050, 2, 16};
    // The LIST chunk below takes 8 + 5 + 1 bytes, which puts the data chunk at 12 + 14 = 26. A
    // search that forgot the pad would look at 25.
    auto pcm = Samples(f, 100);
    // An odd-sized chunk with its pad byte before fmt, and data before fmt.
    auto file = Riff({Chunk("LIST", std::vector<uint8_t>(5, 'x')), Chunk("data", pcm), FmtChunk(f)});
    plat::WaveData w;
    ASSERT_TRUE(ParseExact(file, &w));
    EXPECT_EQ(w.pcm_size, pcm.size());
    EXPECT_EQ(0, std::memcmp(w.pcm, pcm.data(), pcm.size()));

    // Bytes after the RIFF extent are not part of the file.
    auto padded = Wave(f, 0.01);
    // 220 frames of 4 bytes and the headers make 924 bytes. The buffer grows to 1024, but
    // file_size must stay 924.
    size_t length = padded.size();
    padded.resize(length + 100, 0xEE);
    ASSERT_TRUE(ParseExact(padded, &w));
    EXPECT_EQ(w.file_size, length);
}

TEST(Wave, KeepsWholeFramesAndToleratesAMissingFinalPad) {
    Format f{8000, 2, 16};
    // 4-byte frames; 7 data bytes hold one whole frame, and the pad after them is missing.
    auto file = Riff({FmtChunk(f), Chunk("data", std::vector<uint8_t>(7, 1))});
    // Chunk() has padded the odd body. Once the pad is gone the RIFF size must be set again, or it
    // would claim a byte that is not there and the file would be refused for that.
    file.pop_back();
    SetRiffSize(file);
    plat::WaveData w;
    ASSERT_TRUE(ParseExact(file, &w));
    EXPECT_EQ(w.pcm_size, 4u);
}

TEST(Wave, RefusesMalformedFiles) {
    Format f{22050, 1, 16};
    const auto good = Wave(f, 0.01);
    auto set32 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
    };
    auto set16 = [](std::vector<uint8_t>& v, size_t at, uint16_t x) {
        v[at] = uint8_t(x);
        v[at + 1] = uint8_t(x >> 8);
    };
    // Offsets in the plain layout: 4 RIFF size, 16 fmt size, 20 format tag, 22 channels, 24 rate,
    // 32 block align, 34 bits, 40 data size. For "data size wraps", 44 + 0xFFFFFFF8 is 36 in 32
    // bits, which a careless end check would accept. The 24-bit case also sets the block align to
    // 3, so that the two agree and the sample size is what gets refused.
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> mutate;
    } cases[] = {
        {"not RIFF", [](auto& v) { v[0] = 'X'; }},
        {"not WAVE", [](auto& v) { v[11] = 'X'; }},
        {"RIFF size beyond the bytes", [&](auto& v) { set32(v, 4, uint32_t(v.size())); }},
        {"RIFF size below its header", [&](auto& v) { set32(v, 4, 2); }},
        {"RIFF size far too large", [&](auto& v) { set32(v, 4, 0xFFFFFFF0u); }},
        {"shorter than a RIFF header", [](auto& v) { v.resize(11); }},
        {"fmt size beyond the file", [&](auto& v) { set32(v, 16, 0x7FFFFFFFu); }},
        {"fmt too short", [&](auto& v) { set32(v, 16, 14); }},
        {"data size beyond the file", [&](auto& v) { set32(v, 40, uint32_t(v.size())); }},
        {"data size wraps", [&](auto& v) { set32(v, 40, 0xFFFFFFF8u); }},
        {"no fmt", [](auto& v) { std::memcpy(&v[12], "junk", 4); }},
        {"no data", [](auto& v) { std::memcpy(&v[36], "junk", 4); }},
        {"not PCM", [&](auto& v) { set16(v, 20, 3); }},
        {"no channels", [&](auto& v) { set16(v, 22, 0); }},
        {"three channels", [&](auto& v) { set16(v, 22, 3); }},
        {"rate 0", [&](auto& v) { set32(v, 24, 0); }},
        {"rate absurd", [&](auto& v) { set32(v, 24, 10000000); }},
        {"block align wrong", [&](auto& v) { set16(v, 32, 4); }},
        {"24-bit samples", [&](auto& v) { set16(v, 34, 24), set16(v, 32, 3); }},
    };
    for (const auto& c : cases) {
        auto bad = good;
        c.mutate(bad);
        plat::WaveData w;
        EXPECT_FALSE(ParseExact(bad, &w)) << c.what;
    }
}

TEST(Wave, NoMutationOrTruncationReadsOutsideTheFile) {
    // 74 bytes: the RIFF header 12, LIST 12 with its pad, fmt 24, data 8 + 18.
    const auto good =
        Riff({Chunk("LIST", {1, 2, 3}), FmtChunk({8000, 2, 8}), Chunk("data", Samples({8000, 2, 8}, 9))});
    plat::WaveData w;
    // Any cut leaves the RIFF size claiming more than is there.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(ParseExact(good, &w, n)) << "cut at " << n;
    // Stops at 56, before the 18 sample bytes, whose values cannot affect the parsing.
    for (size_t at = 0; at < good.size() - 18; ++at) {
        // Adding 0x80 to the low byte of the data size, for one, makes 18 into 146, well past the
        // file's end.
        for (int delta : {1, -1, 0x80, 0x7F}) {
            auto bad = good;
            bad[at] = uint8_t(bad[at] + delta);
            ParseExact(bad, &w); // checks the bounds of whatever it accepts
        }
    }
}

} // namespace
