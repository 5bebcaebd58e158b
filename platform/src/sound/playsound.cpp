#include "platform/sound.h"
#include "resource/extent.h"
#include "sound/engine.h"

namespace plat {
namespace {

BOOL PlayBounded(const void* data, size_t size, DWORD flags) {
    WaveData wave;
    if (!ParseWave(data, size, &wave)) {
        SoundEngine::Get().Refuse(flags);
        return FALSE;
    }
    return SoundEngine::Get().Play(wave, flags);
}

} // namespace

BOOL PlaySoundBytes(const void* data, size_t size, DWORD flags) {
    if (!data || (flags & SND_PURGE)) {
        SoundEngine::Get().Stop(flags);
        return TRUE;
    }
    return PlayBounded(data, size, flags);
}

void CloseSoundOutput() {
    SoundEngine::Get().CloseOutput();
}

void SetSoundObserver(SoundObserver* observer) {
    SoundEngine::Get().SetObserver(observer);
}
} // namespace plat

BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    if (!pszSound || (fdwSound & SND_PURGE)) return plat::PlaySoundBytes(nullptr, 0, fdwSound);
    // Names of files, aliases and resources are not played here: callers hand over the bytes.
    const BYTE* file = reinterpret_cast<const BYTE*>(pszSound);
    // Bytes of a resource end where the resource ends, whatever their RIFF header claims.
    size_t resource = plat::ResourceBytesFrom(file);
    size_t length = 0;
    if ((fdwSound & SND_MEMORY) && (resource == 0 || resource >= plat::kRiffHeaderBytes))
        length = plat::WaveFileLength(file);
    if (length == 0) {
        plat::SoundEngine::Get().Refuse(fdwSound);
        return FALSE;
    }
    return plat::PlayBounded(file, resource ? resource : length, fdwSound);
}
