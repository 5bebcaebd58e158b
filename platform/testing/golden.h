// Snapshot tests: a window or surface compared with a golden PNG kept beside the test source, with a small
// tolerance. ORVANE_UPDATE_GOLDENS=1 in the environment (re)writes the goldens instead of comparing; a
// changed golden is looked at by a person before it is committed.
#pragma once

#include "platform/base.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <string>

namespace plat::test {

struct GoldenOptions {
    int channel_tolerance = 8;       // largest difference of a colour channel that still counts as equal
    double max_bad_fraction = 0.002; // share of pixels allowed beyond the tolerance
};

// The file `name` in the folder "golden" beside the test source file (pass __FILE__).
std::string GoldenPath(const char* source_file, const std::string& name);

// Compares `actual` with the golden PNG at `golden_path`. On a mismatch the actual image and a difference
// image (differing pixels in red) are written to golden_actual/ in the working directory and named in the
// failure message.
::testing::AssertionResult MatchesGolden(const Surface& actual, const std::string& golden_path,
                                         const GoldenOptions& options = {});
// The window as composed in its top-level surface (frame and children included).
::testing::AssertionResult WindowMatchesGolden(HWND hwnd, const std::string& golden_path,
                                               const GoldenOptions& options = {});

} // namespace plat::test

#define ORVANE_GOLDEN(name) ::plat::test::GoldenPath(__FILE__, name)
