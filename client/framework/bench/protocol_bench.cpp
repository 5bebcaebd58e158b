// MD5 throughput beside OpenSSL's, and the cost of building and checking one landlord frame.
#define OPENSSL_SUPPRESS_DEPRECATED // the plain MD5 calls are OpenSSL's fastest path
#include "framework/message.h"

#include <benchmark/benchmark.h>
#include <openssl/md5.h>

#include <cstring>
#include <vector>

namespace {

// The product is cut to 8 bits: indexes 0, 1 and 2 give 7, 138 and 13 (269 - 256). As 131 is odd,
// 256 bytes in a row are all different before the pattern repeats.
std::vector<BYTE> Data(size_t n) {
    std::vector<BYTE> d(n);
    for (size_t i = 0; i < n; ++i) d[i] = BYTE(i * 131 + 7);
    return d;
}

void BM_Md5Ours(benchmark::State& state) {
    const auto data = Data(size_t(state.range(0)));
    MessageDigest d;
    for (auto _ : state) {
        MD5Digest(data.data(), data.size(), d);
        // Makes the digest count as used, so the optimizer cannot drop the hashing being timed.
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_Md5OpenSSL(benchmark::State& state) {
    const auto data = Data(size_t(state.range(0)));
    unsigned char d[MD5_DIGEST_LENGTH];
    for (auto _ : state) {
        // MD5_Final ends a context, so each pass needs a fresh one and its setup is part of the
        // measured time.
        MD5_CTX ctx;
        MD5_Init(&ctx);
        MD5_Update(&ctx, data.data(), data.size());
        MD5_Final(d, &ctx);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// A 48-byte landlord body: the sender's HeaderToNet and keyed frame, then the receiver's header conversion
// and check.
void BM_LandlordFrameBuildVerify(benchmark::State& state) {
    // Installed directly, so that GetCheckValues does not go to the settings file, which throws
    // when it is missing.
    vyn::SetCheckValues({{'B', 'e', 'n', 'c'}, 0x01020304, 0x05060708, 0x090A0B0C});
    vyn::SetLoginValue(0x11223344);
    const auto body = Data(48);
    for (auto _ : state) {
        MessageHeader h{};
        h.m_nType = 716;
        h.m_nLength = 48 + 17;
        MessageBuffer copy;
        HeaderToNet(h, copy);
        MessageBuffer frame(h, vyn::kHeaderBytes, body.data(), body.size(), vyn::TrailerKind::Keyed);
        MessageHeader received;
        // A separate copy lets the header be converted to host order while the frame keeps its
        // network bytes.
        std::memcpy(&received, frame.GetFrame(), sizeof received);
        HeaderToHost(received);
        // Needs the converted header: m_nLength is then 65, the body and its 17-byte trailer,
        // which start after the 32 header bytes.
        BOOL ok = VerifyMessageCheck(received, received.m_nLength, frame.GetFrame() + 32);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

} // namespace

// Both hashes get the same sizes so their rows compare. At 64 bytes the padding already takes a
// second MD5 block, so fixed costs weigh most there.
BENCHMARK(BM_Md5Ours)->Arg(64)->Arg(1024)->Arg(16384)->Arg(1 << 20);
BENCHMARK(BM_Md5OpenSSL)->Arg(64)->Arg(1024)->Arg(16384)->Arg(1 << 20);
BENCHMARK(BM_LandlordFrameBuildVerify);

BENCHMARK_MAIN();
