// Internal: the audio device, opened once and fed by a pull callback on the device's own thread.
#pragma once

#include "sound/wave.h"

#include <cstdint>
#include <vector>

namespace plat {

// Bounds the memory one converted sound may take (about 25 minutes of 16-bit stereo at 44.1 kHz).
constexpr size_t kMaxOutputBytes = size_t(256) << 20;

class AudioDevice {
public:
    // Called on the device thread for every buffer, which holds silence until the callee copies sound in.
    using Pull = void (*)(void* user, uint8_t* out, int len);

    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() { Close(); }

    // Brings up the audio subsystem only (video is the display's business) and starts the device.
    bool Open(Pull pull, void* user);
    // Waits for the device thread to leave the callback; the caller must not hold a lock the callback takes.
    void Close();
    bool IsOpen() const { return id_ != 0; }

    // The sound's frames in the device's format; false when they would not fit kMaxOutputBytes.
    bool Convert(const WaveData& wave, std::vector<uint8_t>* out) const;
    // Bytes per second in the device's format.
    size_t BytesPerSecond() const { return bytes_per_second_; }

private:
    static void Feed(void* self, uint8_t* out, int len);

    Pull pull_ = nullptr;
    void* user_ = nullptr;
    uint32_t id_ = 0;
    bool subsystem_ = false;
    uint16_t format_ = 0;
    uint8_t channels_ = 0;
    int rate_ = 0;
    size_t bytes_per_second_ = 0;
    uint8_t silence_ = 0;
};

} // namespace plat
