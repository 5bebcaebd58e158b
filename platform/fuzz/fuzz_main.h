// The shape every fuzz target shares: a target runs one input from each file named on its command line (or
// from stdin, as afl-fuzz hands them over through its fork server); `--seeds DIR` writes its good sample
// inputs there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using Input = std::vector<uint8_t>;
using Seeds = std::vector<std::pair<std::string, Input>>;

inline Input ReadAll(std::istream& in) {
    return Input(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the target; any failed check inside aborts, which the fuzzer counts as a crash.
template <class Run, class MakeSeeds> int Main(int argc, char** argv, Run run, MakeSeeds make_seeds) {
    if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
        for (const auto& [name, bytes] : make_seeds()) {
            std::ofstream out(std::string(argv[2]) + "/" + name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        return 0;
    }
    if (argc < 2) {
        Input in = ReadAll(std::cin);
        run(in.data(), in.size());
    }
    for (int i = 1; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        Input in = ReadAll(f);
        run(in.data(), in.size());
    }
    return 0;
}

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        __builtin_trap();
    }
}

} // namespace fuzz
