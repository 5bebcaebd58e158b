/*
 * Compares pixels with a stored PNG and reports the outcome as a gtest assertion, or rewrites the
 * PNG when the environment asks for it. WindowMatchesGolden captures a window and hands the
 * surface to MatchesGolden, which first rules out an unreadable golden and a different size and
 * only then counts differing pixels. Those comparison failures pass through WriteFailure, which
 * leaves images on disk and supplies the paths for the message.
 */
#include "testing/golden.h"

#include "platform/user.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace plat::test {
namespace {

namespace fs = std::filesystem;

bool UpdateRequested() {
    const char* v = getenv("ORVANE_UPDATE_GOLDENS");
    // Unset, empty and "0" mean compare; any other value, even "no", rewrites the goldens.
    return v && *v && std::string(v) != "0";
}

// The largest difference among the three low bytes; the top byte, alpha, is ignored. For
// 0xFF102030 and 0x00102838 the differences are 8, 8 and 0, so the answer is 8, which the default
// tolerance still accepts.
int ChannelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return d;
}

// Writes the actual image and the difference for a person to look at; answers where they went.
std::string WriteFailure(const Surface& actual, const Surface* golden, const std::string& golden_path,
                         int tolerance) {
    std::error_code ec;
    fs::path dir = fs::current_path(ec) / "golden_actual";
    fs::create_directories(dir, ec);
    std::string stem = fs::path(golden_path).stem().string();
    fs::path out = dir / (stem + ".png");
    WriteSurfacePng(actual, out.string());
    std::string where = out.string();
    // One index walks both pixel arrays below, so a difference image is made only for equal sizes.
    if (golden && golden->width == actual.width && golden->height == actual.height) {
        Surface diff = actual;
        // Pixels within tolerance are dimmed to a quarter so that the red ones stand out. The mask
        // drops bits shifted in from the neighbouring channel: 0xFF8040C0 becomes 0xFF201030.
        for (size_t i = 0; i < diff.pixels.size(); ++i)
            diff.pixels[i] = ChannelDiff(actual.pixels[i], golden->pixels[i]) > tolerance
                                 ? 0xFFFF0000u
                                 : ((actual.pixels[i] >> 2) & 0x3F3F3Fu) | 0xFF000000u;
        fs::path d = dir / (stem + ".diff.png");
        WriteSurfacePng(diff, d.string());
        where += " and " + d.string();
    }
    return where;
}

} // namespace

std::string GoldenPath(const char* source_file, const std::string& name) {
    return (fs::path(source_file).parent_path() / "golden" / name).string();
}

::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& golden_path,
                                         const GoldenOptions& options) {
    if (UpdateRequested()) {
        std::error_code ec;
        fs::create_directories(fs::path(golden_path).parent_path(), ec);
        if (!WriteSurfacePng(actual, golden_path))
            return ::testing::AssertionFailure() << "cannot write golden " << golden_path;
        return ::testing::AssertionSuccess();
    }
    Surface golden;
    if (!ReadSurfacePng(golden_path, &golden)) {
        std::string where = WriteFailure(actual, nullptr, golden_path, options.channel_tolerance);
        return ::testing::AssertionFailure() << "no golden " << golden_path << " (actual written to " << where
                                             << "; run with ORVANE_UPDATE_GOLDENS=1 to create it)";
    }
    // This must come before the pixel loop, which indexes the golden by the actual image's pixel
    // count.
    if (golden.width != actual.width || golden.height != actual.height) {
        std::string where = WriteFailure(actual, nullptr, golden_path, options.channel_tolerance);
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << " differs from the golden's "
               << golden.width << "x" << golden.height << " (" << golden_path << "; actual: " << where << ")";
    }
    size_t bad = 0;
    for (size_t i = 0; i < actual.pixels.size(); ++i)
        if (ChannelDiff(actual.pixels[i], golden.pixels[i]) > options.channel_tolerance) ++bad;
    // An empty surface would give 0/0, a NaN that fails the comparison below. With the default
    // share of 0.002, a 100x100 image passes with 20 bad pixels and fails with 21.
    double fraction = actual.pixels.empty() ? 0.0 : double(bad) / double(actual.pixels.size());
    if (fraction <= options.max_bad_fraction) return ::testing::AssertionSuccess();
    std::string where = WriteFailure(actual, &golden, golden_path, options.channel_tolerance);
    std::ostringstream msg;
    msg << bad << " of " << actual.pixels.size() << " pixels differ from " << golden_path
        << " (written: " << where << ")";
    return ::testing::AssertionFailure() << msg.str();
}

::testing::AssertionResult WindowMatchesGolden(HWND hwnd, const std::string& golden_path,
                                               const GoldenOptions& options) {
    Surface s;
    if (!CaptureWindow(hwnd, &s)) return ::testing::AssertionFailure() << "window cannot be captured";
    return MatchesGolden(s, golden_path, options);
}

} // namespace plat::test
