// The golden-image helper: tolerance, size and missing-file failures.
#include "testing/golden.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Writes generated images as PNG files and checks when a surface counts as matching them. The
// gradient is opaque, with red growing by 8 per column and blue by 8 per row, so its pixels differ
// in a predictable way. TempGolden places the files in the directory named by ORVANE_TEST_DIR.
plat::Surface Gradient(int w, int h) {
    plat::Surface s;
    s.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.Row(y)[x] = 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8);
    return s;
}

std::string TempGolden(const char* name) {
    // ORVANE_TEST_DIR must be set, as a path cannot be built from the null pointer that getenv
    // would return.
    return (std::filesystem::path(getenv("ORVANE_TEST_DIR")) / name).string();
}

TEST(Golden, ToleratesSmallDifferencesAndRejectsLargeOnes) {
    plat::Surface s = Gradient(20, 10);
    std::string path = TempGolden("gradient.png");
    ASSERT_TRUE(plat::WriteSurfacePng(s, path));
    EXPECT_TRUE(plat::test::MatchesGolden(s, path));

    plat::Surface near = s;
    // Blue is the low byte and reaches at most 9 * 8 = 72 here, so adding 5 never carries into
    // green.
    for (auto& p : near.pixels) p += 5; // every blue channel off by 5
    EXPECT_TRUE(plat::test::MatchesGolden(near, path));

    plat::Surface far = s;
    // One row of ten turns white, so 20 of 200 pixels, or 10 percent, are wrong: too many by
    // default, but within the 0.2 allowed further down.
    for (int x = 0; x < 20; ++x) far.Row(3)[x] = 0xFFFFFFFFu;
    EXPECT_FALSE(plat::test::MatchesGolden(far, path));
    plat::test::GoldenOptions lax;
    lax.max_bad_fraction = 0.2;
    EXPECT_TRUE(plat::test::MatchesGolden(far, path, lax));
}

TEST(Golden, MissingFileAndOtherSizeFail) {
    // Both comparisons here are meant to fail, which makes no sense in a run that rewrites
    // goldens.
    if (getenv("ORVANE_UPDATE_GOLDENS")) GTEST_SKIP() << "updating goldens";
    plat::Surface s = Gradient(8, 8);
    EXPECT_FALSE(plat::test::MatchesGolden(s, TempGolden("absent.png")));
    std::string path = TempGolden("small.png");
    // The two gradients agree over the shared 4 by 4 corner, so only the size can cause the
    // mismatch.
    ASSERT_TRUE(plat::WriteSurfacePng(Gradient(4, 4), path));
    EXPECT_FALSE(plat::test::MatchesGolden(s, path));
}

TEST(Golden, PathLiesBesideTheSource) {
    EXPECT_EQ(ORVANE_GOLDEN("x.png"),
              (std::filesystem::path(__FILE__).parent_path() / "golden" / "x.png").string());
}

} // namespace
