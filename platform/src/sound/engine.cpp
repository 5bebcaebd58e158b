/*
 * Plays one sound at a time: a call converts its wave, ends the current sound and installs the new
 * bytes, which the device thread copies out buffer by buffer. Without a device the same
 * bookkeeping runs against the clock. Where both locks are needed, device_mu_ is taken before mu_.
 * The observer is called with mu_ held, so it must not call back into the engine.
 */
#include "sound/engine.h"

#include <cstdlib>
#include <cstring>

namespace plat {
namespace {

// A device that stops pulling must not hang a synchronous caller for good.
constexpr auto kSyncGrace = std::chrono::seconds(5);

bool SoundSwitchedOff() {
    const char* v = std::getenv("ORVANE_SOUND");
    return v && std::strcmp(v, "off") == 0;
}

// At 44100 frames per second, 88200 bytes of 16-bit stereo are 22050 frames, so 0.5 s. Channels,
// bits and rate must not be zero.
std::chrono::steady_clock::duration Length(const WaveData& wave) {
    size_t frames = wave.pcm_size / (size_t(wave.channels) * wave.bits / 8);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(frames) / wave.rate));
}

SoundEvent CallEvent(SoundCall call, DWORD flags) {
    return SoundEvent{0, call, flags, nullptr, 0, false, 0, 0};
}

} // namespace

SoundEngine& SoundEngine::Get() {
    static SoundEngine* engine = new SoundEngine;
    return *engine;
}

void SoundEngine::CloseAtExit() {
    SoundEngine& e = Get();
    std::lock_guard dl(e.device_mu_);
    {
        std::lock_guard lock(e.mu_);
        e.Finish(SoundFate::Stopped);
    }
    e.device_.Close(); // not under mu_: closing waits for the device thread
    e.mode_ = Mode::Closed;
}

void SoundEngine::DecideOutput() {
    if (mode_ != Mode::Undecided) return;
    // Set before trying, so a failed open is not repeated by later calls until CloseOutput resets
    // the mode.
    mode_ = Mode::Silent;
    if (SoundSwitchedOff() || !device_.Open(&SoundEngine::Pull, this)) return;
    mode_ = Mode::Device;
    // Registered after the globals that may still call PlaySound in their destructors, so it runs first
    // and leaves them a silent engine.
    if (!exit_hook_) std::atexit(&SoundEngine::CloseAtExit);
    exit_hook_ = true;
}

BOOL SoundEngine::Play(const WaveData& wave, DWORD flags) {
    std::unique_lock dl(device_mu_);
    DecideOutput();
    bool audible = mode_ == Mode::Device;
    std::vector<uint8_t> bytes;
    if (audible && !device_.Convert(wave, &bytes)) {
        Refuse(flags);
        return FALSE;
    }
    const Clock::duration length = Length(wave);
    SoundEvent e{0,
                 SoundCall::Play,
                 flags,
                 wave.file,
                 wave.file_size,
                 audible,
                 bytes.size(),
                 std::chrono::duration<double>(length).count()};
    std::unique_lock lock(mu_);
    // Comes before the new id is stored, since Finish reports the old sound under cur_.id.
    Finish(SoundFate::Replaced);
    cur_.bytes.swap(bytes); // the old sound is freed once the lock is released
    cur_.id = Notify(e);
    cur_.live = true;
    cur_.silent = !audible;
    cur_.start = Clock::now();
    cur_.length = length;
    cur_.pos = 0;
    if (audible && cur_.bytes.empty()) Finish(SoundFate::Ended);
    // Holding device_mu_ through the wait would keep another Play from replacing this sound.
    dl.unlock();
    if (!(flags & SND_ASYNC)) WaitSync(lock);
    return TRUE;
}

void SoundEngine::WaitSync(std::unique_lock<std::mutex>& lock) {
    // Without a device nothing paces the sound, so it is over at once.
    if (cur_.silent) return Finish(SoundFate::Ended);
    // The wait releases mu_, so another call may install its own sound; the copied id tells them
    // apart. A 2 s sound is given up after 7 s.
    uint64_t id = cur_.id;
    auto deadline = Clock::now() + cur_.length + kSyncGrace;
    if (!cv_.wait_until(lock, deadline, [&] { return cur_.id != id || !cur_.live; }))
        Finish(SoundFate::Stopped);
}

void SoundEngine::Stop(DWORD flags) {
    std::lock_guard lock(mu_);
    Finish(SoundFate::Stopped);
    Notify(CallEvent(SoundCall::Stop, flags));
}

void SoundEngine::Refuse(DWORD flags) {
    std::lock_guard lock(mu_);
    Finish(SoundFate::Stopped);
    Notify(CallEvent(SoundCall::Refused, flags));
}

void SoundEngine::Pull(void* self, uint8_t* out, int len) {
    auto* e = static_cast<SoundEngine*>(self);
    std::lock_guard lock(e->mu_);
    Current& c = e->cur_;
    if (!c.live || c.silent) return;
    // With 1000 bytes left and a 4096-byte buffer, 1000 are copied and 3096 keep the silence Feed
    // wrote.
    size_t n = std::min(size_t(len), c.bytes.size() - c.pos);
    std::memcpy(out, c.bytes.data() + c.pos, n);
    c.pos += n;
    if (e->observer_) e->observer_->Consumed(c.id, c.pos);
    if (c.pos == c.bytes.size()) e->Finish(SoundFate::Ended);
}

// No timer ends a silent asynchronous sound; a later call settles it. A 2 s sound replaced after 3
// s is reported as Ended, after 1 s as Replaced.
void SoundEngine::Finish(SoundFate why) {
    if (!cur_.live) return;
    cur_.live = false;
    // A silent sound lasts as long as it would have sounded.
    if (cur_.silent && Clock::now() - cur_.start >= cur_.length) why = SoundFate::Ended;
    if (observer_) observer_->Finished(cur_.id, why);
    cv_.notify_all();
}

uint64_t SoundEngine::Notify(SoundEvent event) {
    event.id = next_id_++;
    if (observer_) observer_->Called(event);
    return event.id;
}

void SoundEngine::SetObserver(SoundObserver* observer) {
    // Waits out a callback in progress, so the previous observer is no longer used once this
    // returns.
    std::lock_guard lock(mu_);
    observer_ = observer;
}

void SoundEngine::CloseOutput() {
    std::lock_guard dl(device_mu_);
    {
        std::lock_guard lock(mu_);
        Finish(SoundFate::Stopped);
    }
    device_.Close();
    if (mode_ != Mode::Closed) mode_ = Mode::Undecided;
}

} // namespace plat
