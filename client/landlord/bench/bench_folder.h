// The benchmarks' own registry, runtime folder and headless display, in a fresh folder under /tmp.
#pragma once

#include <platform/comobj.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

inline std::string PrepareBenchFolder() {
    char dir[] = "/tmp/orvane-bench-XXXXXX";
    if (!mkdtemp(dir)) return {};
    std::string d = dir;
    setenv("ORVANE_REGISTRY", (d + "/registry").c_str(), 1);
    setenv("ORVANE_RUNTIME_DIR", (d + "/run").c_str(), 1);
    setenv("ORVANE_DISPLAY", "headless", 1);
    setenv("ORVANE_SOUND", "off", 1);
    return d;
}

// Every benchmark the command line selects, with COM started around them.
inline void RunBenchmarks(int& argc, char** argv) {
    CoInitialize(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CoUninitialize();
}
