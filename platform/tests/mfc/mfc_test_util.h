// Files for the framework-class tests, all under the test binary's temporary folder.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace mfctest {

// A path in the test folder; names are ASCII or UTF-8 as the operating system sees them.
inline std::string TestPath(const std::string& name) {
    const char* dir = std::getenv("ORVANE_TEST_DIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace mfctest
