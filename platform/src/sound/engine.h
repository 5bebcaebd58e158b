// Internal: the one sound that plays, its device, and the record of every call.
#pragma once

#include "platform/sound.h"
#include "sound/device.h"
#include "sound/wave.h"

// The clocks come with <mutex>: <chrono> itself does not compile under the GBK execution charset.
#include <condition_variable>
#include <deque>
#include <mutex>

namespace plat {

class SoundEngine {
public:
    // Lives for the whole process, so calls made while the process winds down stay safe.
    static SoundEngine& Get();

    BOOL Play(const WaveData& wave, DWORD flags);
    void Stop(DWORD flags);
    void Refuse(DWORD flags);

    std::vector<test::SoundRecord> Records();
    void ClearRecords();
    void ResetOutput();
    bool WaitIdle(DWORD timeout_ms);

private:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Undecided, Silent, Device, Closed };

    struct Current {
        uint64_t id = 0;
        bool live = false; // its record still says Playing
        bool silent = false;
        Clock::time_point start;
        Clock::duration length{};
        std::vector<uint8_t> bytes;
        size_t pos = 0;
    };

    SoundEngine() = default;
    static void Pull(void* self, uint8_t* out, int len);
    static void CloseAtExit();

    void DecideOutput();                               // device_mu_ held
    uint64_t Push(const test::SoundRecord& r);         // mu_ held
    test::SoundRecord* Find(uint64_t id);              // mu_ held
    void Finish(test::SoundFate why);                  // mu_ held
    void WaitSync(std::unique_lock<std::mutex>& lock); // mu_ held

    std::mutex device_mu_; // the mode and the device; taken before mu_
    Mode mode_ = Mode::Undecided;
    bool exit_hook_ = false;
    AudioDevice device_;

    std::mutex mu_; // the current sound and the records; the device thread takes it
    std::condition_variable cv_;
    Current cur_;
    std::deque<test::SoundRecord> records_;
    uint64_t dropped_ = 0;
};

} // namespace plat
