// Internal: the one sound that plays and its device; what becomes of each call goes to the observer.
#pragma once

#include "platform/sound.h"
#include "sound/device.h"
#include "sound/wave.h"

// The clocks come with <mutex>: <chrono> itself does not compile under the GBK execution charset.
#include <condition_variable>
#include <mutex>

namespace plat {

class SoundEngine {
public:
    // Lives for the whole process, so calls made while the process winds down stay safe.
    static SoundEngine& Get();

    BOOL Play(const WaveData& wave, DWORD flags);
    void Stop(DWORD flags);
    void Refuse(DWORD flags);

    void SetObserver(SoundObserver* observer);
    void CloseOutput();

private:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Undecided, Silent, Device, Closed };

    struct Current {
        uint64_t id = 0;
        bool live = false; // not finished yet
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
    uint64_t Notify(SoundEvent event);                 // mu_ held; the call's id
    void Finish(SoundFate why);                        // mu_ held
    void WaitSync(std::unique_lock<std::mutex>& lock); // mu_ held

    std::mutex device_mu_; // the mode and the device; taken before mu_
    Mode mode_ = Mode::Undecided;
    bool exit_hook_ = false;
    AudioDevice device_;

    std::mutex mu_; // the current sound and the observer; the device thread takes it
    std::condition_variable cv_;
    Current cur_;
    uint64_t next_id_ = 0;
    SoundObserver* observer_ = nullptr;
};

} // namespace plat
