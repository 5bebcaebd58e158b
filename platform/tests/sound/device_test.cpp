// Real output through the audio subsystem's dummy driver, which pulls data at the device's pace.
#include "platform/sound.h"
#include "platform/uitest.h"
#include "wavefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace soundtest;
using plat::test::RecordedSounds;
using plat::test::SoundFate;

// Plays generated waves through PlaySound on SDL's dummy driver and checks the recording: how each
// sound ended, how many bytes it gave the device and how many of them the device took. SetUp
// chooses the driver through the environment, then resets the output and clears the recording, so
// record indexes start at 0 in each test.
class DeviceSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ORVANE_SOUND", "sdl", 1);
        // Comes after the environment is set, so that the output starts afresh under these
        // settings.
        plat::test::ResetSoundOutput();
        plat::test::ClearRecordedSounds();
    }
    void TearDown() override { plat::test::ResetSoundOutput(); }
    // With SND_MEMORY the name parameter points to the file's bytes. This is only a view, so the
    // vector must stay alive during the call.
    static LPCSTR Mem(const std::vector<uint8_t>& file) { return reinterpret_cast<LPCSTR>(file.data()); }
};

TEST_F(DeviceSoundTest, SyncReturnsOnceTheDeviceTookEveryByte) {
    // Every kind converts to the device's format: equal lengths give (nearly) equal output.
    const Format formats[] = {{8000, 1, 8}, {22050, 2, 16}, {44100, 1, 16}, {48000, 2, 8}};
    for (Format f : formats) {
        auto file = Wave(f, 0.05);
        ASSERT_TRUE(PlaySound(Mem(file), nullptr, SND_MEMORY | SND_SYNC)) << f.rate;
    }
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 4u);
    for (const auto& s : r) {
        ASSERT_TRUE(s.audible) << "the dummy driver did not open";
        EXPECT_EQ(s.fate, SoundFate::Ended);
        EXPECT_GT(s.output_bytes, 0u);
        EXPECT_EQ(s.output_consumed, s.output_bytes);
        // Rates and sample sizes differ, so rounding in the conversion may too; 2 percent of the
        // first sound's length is allowed, 200 bytes for 10,000.
        EXPECT_NEAR(double(s.output_bytes), double(r[0].output_bytes), r[0].output_bytes * 0.02);
    }
}

TEST_F(DeviceSoundTest, AsyncReturnsAtOnceAndANewSoundOrAStopCutsIt) {
    // Ten seconds each, far longer than the test needs, so neither can end by itself before it is
    // cut.
    auto long_a = Wave({8000, 1, 8}, 10), long_b = Wave({11025, 2, 16}, 10);
    ASSERT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC));
    ASSERT_TRUE(PlaySound(Mem(long_b), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(plat::test::WaitForSoundEnd(0)) << "the second sound plays on";
    ASSERT_TRUE(PlaySound(nullptr, nullptr, 0));
    EXPECT_TRUE(plat::test::WaitForSoundEnd(0));
    auto r = RecordedSounds();
    // The stop has a record of its own after the two sounds, which is why only the first two are
    // checked below.
    ASSERT_EQ(r.size(), 3u);
    for (int i : {0, 1}) {
        ASSERT_TRUE(r[i].audible);
        EXPECT_LT(r[i].output_consumed, r[i].output_bytes) << i;
    }
    EXPECT_EQ(r[0].fate, SoundFate::Replaced);
    EXPECT_EQ(r[1].fate, SoundFate::Stopped);
}

TEST_F(DeviceSoundTest, TheCallersBytesMayBeFreedAtOnce) {
    auto file = Wave({22050, 1, 16}, 0.1);
    uint64_t hash = plat::test::SoundHash(file.data(), file.size());
    auto* bytes = new char[file.size()];
    std::memcpy(bytes, file.data(), file.size());
    ASSERT_TRUE(PlaySound(bytes, nullptr, SND_MEMORY | SND_ASYNC));
    // Wiped before the release, so late reads would find zeros, not the old samples still lying in
    // freed memory.
    std::memset(bytes, 0, file.size());
    delete[] bytes; // the sanitizer build catches a device that still reads them
    ASSERT_TRUE(plat::test::WaitForSoundEnd(10000));
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].hash, hash);
    EXPECT_EQ(r[0].fate, SoundFate::Ended);
    EXPECT_EQ(r[0].output_consumed, r[0].output_bytes);
}

TEST_F(DeviceSoundTest, OffKeepsTheDeviceClosed) {
    // SetUp has already chosen the sdl output, so the change needs another reset. The next SetUp
    // sets the variable back.
    setenv("ORVANE_SOUND", "off", 1);
    plat::test::ResetSoundOutput();
    auto file = Wave({8000, 1, 8}, 10);
    ASSERT_TRUE(PlaySound(Mem(file), nullptr, SND_MEMORY | SND_SYNC));
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(r[0].audible);
    // The sound is accepted and recorded, yet nothing is converted for a device.
    EXPECT_EQ(r[0].output_bytes, 0u);
}

} // namespace
