// Main of every test binary: each run gets its own registry file and the headless display, so tests never
// touch the user's settings or desktop, and modal loops are recorded and answered by test scripts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Weak: binaries that do not link the platform (the rules core's) show no modals.
namespace plat::test {
__attribute__((weak)) void InstallModalRecorder();
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "orvane-test-XXXXXX").string();
    char* dir = mkdtemp(tmpl.data());
    if (dir) {
        setenv("ORVANE_REGISTRY", (fs::path(dir) / "registry").c_str(), 0);
        setenv("ORVANE_TEST_DIR", dir, 1);
    }
    setenv("ORVANE_DISPLAY", "headless", 0);
    setenv("ORVANE_SOUND", "off", 0);
    if (plat::test::InstallModalRecorder) plat::test::InstallModalRecorder();
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    if (dir && !getenv("ORVANE_KEEP_TEST_DIR")) {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return rc;
}
