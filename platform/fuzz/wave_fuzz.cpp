// The WAVE reader: what it accepts lies inside the bytes given, in whole frames.
#include "fuzz_main.h"
#include "sound/wave.h"

namespace {

void Run(const uint8_t* data, size_t size) {
    plat::WaveData w;
    if (!plat::ParseWave(data, size, &w)) return;
    fuzz::Check(w.file_size <= size, "the file lies inside the bytes");
    fuzz::Check(w.pcm >= data && w.pcm + w.pcm_size <= data + w.file_size, "the samples lie inside the file");
    fuzz::Check(w.pcm_size % (size_t(w.channels) * w.bits / 8) == 0, "whole frames only");
}

void Put(fuzz::Input& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

fuzz::Seeds MakeSeeds() {
    fuzz::Input v;
    auto id = [&](const char* s) { v.insert(v.end(), s, s + 4); };
    id("RIFF");
    Put(v, 36 + 16, 4);
    id("WAVE");
    id("fmt ");
    Put(v, 16, 4);
    Put(v, 1, 2);     // PCM
    Put(v, 2, 2);     // stereo
    Put(v, 8000, 4);  // rate
    Put(v, 32000, 4); // bytes per second
    Put(v, 4, 2);     // block
    Put(v, 16, 2);    // bits
    id("data");
    Put(v, 16, 4);
    for (int i = 0; i < 16; ++i) v.push_back(uint8_t(i * 13));
    return {{"stereo.wav", v}};
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::Main(argc, argv, Run, MakeSeeds);
}
