// PlaySound as its callers see it, through the recording, with output switched off.
#include "platform/resource_pack.h"
#include "platform/sound.h"
#include "platform/uitest.h"
#include "wavefile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace soundtest;
using plat::test::RecordedSounds;
using plat::test::SoundCall;
using plat::test::SoundFate;

class PlaySoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ORVANE_SOUND", "off", 1);
        plat::test::ResetSoundOutput();
        plat::test::ClearRecordedSounds();
    }
    static LPCSTR Mem(const std::vector<uint8_t>& file) { return reinterpret_cast<LPCSTR>(file.data()); }

    const std::vector<uint8_t> long_a = Wave({8000, 1, 8}, 10);
    const std::vector<uint8_t> long_b = Wave({22050, 2, 16}, 10);
};

TEST_F(PlaySoundTest, RecordsWhatWasPlayed) {
    ASSERT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].call, SoundCall::Play);
    EXPECT_EQ(r[0].flags, DWORD(SND_MEMORY | SND_ASYNC | SND_NODEFAULT));
    EXPECT_EQ(r[0].size, long_a.size());
    EXPECT_EQ(r[0].hash, plat::test::SoundHash(long_a.data(), long_a.size()));
    EXPECT_NE(r[0].hash, plat::test::SoundHash(long_b.data(), long_b.size()));
    EXPECT_EQ(r[0].fate, SoundFate::Playing);
    EXPECT_FALSE(r[0].audible);
}

TEST_F(PlaySoundTest, ANewSoundReplacesThePlayingOneAndStopsEndIt) {
    EXPECT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySound(Mem(long_b), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySound(Mem(long_a), nullptr, SND_PURGE));
    EXPECT_TRUE(plat::PlaySoundBytes(long_b.data(), long_b.size(), SND_ASYNC));
    EXPECT_TRUE(plat::PlaySoundBytes(nullptr, 0, SND_ASYNC));
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].fate, SoundFate::Replaced);
    EXPECT_EQ(r[1].fate, SoundFate::Stopped);
    EXPECT_EQ(r[2].call, SoundCall::Stop);
    EXPECT_EQ(r[3].fate, SoundFate::Stopped);
    EXPECT_EQ(r[4].call, SoundCall::Stop);
    EXPECT_EQ(r[5].fate, SoundFate::Stopped);
    EXPECT_EQ(r[6].call, SoundCall::Stop);
}

TEST_F(PlaySoundTest, SilentSoundsEndOnTheirOwn) {
    // Without a device a synchronous call returns at once, its sound over.
    EXPECT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_SYNC));
    // An empty sound has no length, so the next sound finds it ended rather than replaced.
    auto empty = Wave({8000, 1, 8}, 0);
    EXPECT_TRUE(PlaySound(Mem(empty), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC));
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].fate, SoundFate::Ended);
    EXPECT_EQ(r[1].fate, SoundFate::Ended);
    EXPECT_EQ(r[2].fate, SoundFate::Playing);
    EXPECT_TRUE(plat::test::WaitForSoundEnd(0)) << "nothing plays on a device";
}

TEST_F(PlaySoundTest, RefusesWhatIsNoWaveInMemory) {
    auto bad = long_a;
    bad[20] = 3; // not PCM
    const std::vector<uint8_t> truncated(long_a.begin(), long_a.end() - 1);
    EXPECT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(PlaySound(Mem(bad), nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(PlaySound("ding.wav", nullptr, SND_ASYNC | SND_NODEFAULT)); // names are not played
    EXPECT_FALSE(PlaySound("RIFF", nullptr, SND_MEMORY | SND_ASYNC));
    EXPECT_FALSE(plat::PlaySoundBytes(truncated.data(), truncated.size(), SND_ASYNC));
    EXPECT_FALSE(plat::PlaySoundBytes(long_a.data(), 11, SND_ASYNC));
    auto r = RecordedSounds();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].fate, SoundFate::Stopped) << "a refused sound still ends the playing one";
    for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i].call, SoundCall::Refused) << i;
}

TEST_F(PlaySoundTest, ReadsNoFurtherThanTheRiffHeaderSays) {
    // Exactly the file's bytes on the heap, trailing chunk sizes that point past it included: the sanitizer
    // build catches a read beyond the allocation.
    auto file = Riff({FmtChunk({8000, 1, 8}), Chunk("data", Samples({8000, 1, 8}, 5)), Chunk("LIST", {1})});
    file[file.size() - 6] = 0x7F; // the LIST chunk claims far more than the file holds
    std::unique_ptr<char[]> exact(new char[file.size()]);
    std::memcpy(exact.get(), file.data(), file.size());
    EXPECT_FALSE(PlaySound(exact.get(), nullptr, SND_MEMORY | SND_ASYNC));
    file[file.size() - 6] = 0;
    std::memcpy(exact.get(), file.data(), file.size());
    EXPECT_TRUE(PlaySound(exact.get(), nullptr, SND_MEMORY | SND_ASYNC));
}

// A WAVE resource whose RIFF header claims more than the resource holds: the bytes after it belong to the
// next resource of the library, and are never played.
TEST_F(PlaySoundTest, AResourceIsPlayedNoFurtherThanItsEnd) {
    const auto file = Wave({8000, 1, 8}, 0.01);
    const std::vector<uint8_t> cut(file.begin(), file.end() - 20);
    plat::PackWriter pack;
    pack.Add("WAVE", "SHORT", cut);
    pack.Add("WAVE", "WHOLE", file);
    pack.Add("WAVE", "TINY", cut.data(), 8); // too short for a RIFF header
    pack.Add(RT_RCDATA, MAKEINTRESOURCE(1), std::vector<uint8_t>(1000, 0x55));
    const std::vector<uint8_t> image = pack.Image();
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x7A000);
    ASSERT_TRUE(plat::RegisterModuleResources(module, image.data(), image.size()));
    auto play = [&](const char* name) {
        HRSRC r = FindResource(module, name, "WAVE");
        return PlaySound(static_cast<LPCSTR>(LockResource(LoadResource(module, r))), module,
                         SND_MEMORY | SND_ASYNC);
    };
    EXPECT_FALSE(play("SHORT"));
    EXPECT_EQ(RecordedSounds().back().call, SoundCall::Refused);
    EXPECT_TRUE(play("WHOLE"));
    EXPECT_EQ(RecordedSounds().back().size, file.size());
    EXPECT_FALSE(play("TINY"));
    plat::UnregisterModuleResources(module);
}

TEST_F(PlaySoundTest, TheRecordingStaysBounded) {
    for (int i = 0; i < 1000; ++i) PlaySound(nullptr, nullptr, 0);
    ASSERT_TRUE(PlaySound(Mem(long_a), nullptr, SND_MEMORY | SND_ASYNC));
    auto r = RecordedSounds();
    EXPECT_LT(r.size(), 1000u);
    EXPECT_EQ(r.back().call, SoundCall::Play);
}

} // namespace
