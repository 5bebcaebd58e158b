// Sound: WAVE data played from memory, through the audio device when one opens and silently otherwise.
// One sound plays at a time; a new one replaces it. ORVANE_SOUND=off keeps every sound silent; auto (the
// default) and sdl use the audio device when one can be opened.
#pragma once

#include "platform/base.h"

#include <cstdint>
#include <vector>

#define SND_SYNC 0x0000      // return when the sound has played
#define SND_ASYNC 0x0001     // return at once
#define SND_NODEFAULT 0x0002 // no default sound exists here, so a failed sound is always silent
#define SND_MEMORY 0x0004    // pszSound points to the bytes of a WAVE file
#define SND_PURGE 0x0040     // stop the sound that plays

// A null pszSound or SND_PURGE stops the sound that plays (TRUE). Only SND_MEMORY sounds exist; the file's
// length is read from its RIFF header, and bytes of a loaded resource are read no further than the
// resource's end (a header claiming more is refused). A malformed WAVE stops the sound that plays, plays
// nothing and gives FALSE. The bytes are copied: the caller may free them as soon as the call returns.
// Without a device a sound plays silently and a synchronous call returns at once.
PLATFORM_API BOOL PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
inline BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound) {
    return PlaySoundA(pszSound, hmod, fdwSound);
}

namespace plat {

// As PlaySoundA with SND_MEMORY, for callers that know the size: nothing past size bytes is read, and a
// file whose RIFF header claims more is refused.
PLATFORM_API BOOL PlaySoundBytes(const void* data, size_t size, DWORD flags);

// Stops the sound, closes the device and reads ORVANE_SOUND again at the next sound.
PLATFORM_API void CloseSoundOutput();

enum class SoundCall { Play, Stop, Refused };
enum class SoundFate { Playing, Ended, Replaced, Stopped };

// One sound call as an observer hears of it.
struct SoundEvent {
    uint64_t id; // the calls of the process, counted from 0
    SoundCall call;
    DWORD flags;
    const void* file;    // a Play's WAVE file, readable during the notice only (null for the others)
    size_t size;         // its bytes
    bool audible;        // sent to an audio device rather than played silently
    size_t output_bytes; // bytes in the device's format (0 when silent)
    double seconds;      // how long a Play sounds
};

// What the sound engine tells whoever watches it; a program installs none. Called with the engine's lock
// held, from the calling thread or (Consumed, Finished) the audio device's: quick, and never back into
// the sound calls.
class PLATFORM_API SoundObserver {
public:
    virtual ~SoundObserver() = default;
    virtual void Called(const SoundEvent& event) = 0;
    // Bytes of a Play the device has taken so far.
    virtual void Consumed(uint64_t id, size_t bytes) = 0;
    // A Play is over: ended, replaced by the next or stopped. (A silent sound that was not stopped before its
    // length passed ended.)
    virtual void Finished(uint64_t id, SoundFate fate) = 0;
};
PLATFORM_API void SetSoundObserver(SoundObserver* observer); // null: none

} // namespace plat
