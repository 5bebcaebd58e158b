#include "sound/device.h"

#include <SDL.h>

#include <algorithm>

namespace plat {

void AudioDevice::Feed(void* self, uint8_t* out, int len) {
    auto* device = static_cast<AudioDevice*>(self);
    SDL_memset(out, device->silence_, size_t(len));
    device->pull_(device->user_, out, len);
}

bool AudioDevice::Open(Pull pull, void* user) {
    if (id_) return true;
    // The program handles Ctrl-C itself; SDL would otherwise take it over when audio starts first.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    pull_ = pull;
    user_ = user;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Feed;
    want.userdata = this;
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (id_ == 0 || have.channels == 0 || have.freq <= 0) {
        Close();
        return false;
    }
    format_ = have.format;
    channels_ = have.channels;
    rate_ = have.freq;
    silence_ = have.silence;
    bytes_per_second_ = size_t(rate_) * channels_ * (SDL_AUDIO_BITSIZE(format_) / 8);
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::Close() {
    if (id_) SDL_CloseAudioDevice(id_);
    id_ = 0;
    // Balanced with our own init only; the display back-end counts its own.
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

namespace {

// Moves whatever the stream has ready to the end of out.
bool Drain(SDL_AudioStream* stream, std::vector<uint8_t>* out) {
    for (int available; (available = SDL_AudioStreamAvailable(stream)) > 0;) {
        size_t at = out->size();
        out->resize(at + size_t(available));
        int got = SDL_AudioStreamGet(stream, out->data() + at, available);
        out->resize(at + size_t(got > 0 ? got : 0));
        if (got <= 0) return got == 0;
    }
    return true;
}

} // namespace

bool AudioDevice::Convert(const WaveData& wave, std::vector<uint8_t>* out) const {
    out->clear();
    if (!id_) return false;
    size_t frame = size_t(wave.channels) * wave.bits / 8;
    size_t frames = wave.pcm_size / frame;
    if (double(frames) / wave.rate * double(bytes_per_second_) > double(kMaxOutputBytes)) return false;
    if (frames == 0) return true;
    SDL_AudioFormat from = wave.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(from, Uint8(wave.channels), int(wave.rate), format_, channels_, rate_);
    if (!stream) return false;
    // The resampler loses frames when handed a long sound in one piece, so it gets the sound in pieces.
    const size_t piece = 1024 * frame;
    bool ok = true;
    for (size_t at = 0; ok && at < wave.pcm_size; at += piece) {
        int n = int(std::min(piece, wave.pcm_size - at));
        ok = SDL_AudioStreamPut(stream, wave.pcm + at, n) == 0 && Drain(stream, out);
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0 && Drain(stream, out);
    SDL_FreeAudioStream(stream);
    return ok;
}

} // namespace plat
