// Driving the window system from tests (headless back-end), and what tests watch of the platform. Every
// input call queues the event as a user's action and then pumps the loop until it is idle, because a
// user's next action comes after the program has reacted to the last one (a press that starts a caption
// drag is served before the next move). Part of the testing library (platform_testing): product code
// cannot include it.
#pragma once

#include "platform/comserver.h"
#include "platform/display.h"
#include "platform/loop.h"
#include "platform/sound.h"
#include "platform/user.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace plat::test {

// Screen-point forms.
void MouseMove(POINT screen);
void MouseDown(POINT screen, MouseButton button = MouseButton::kLeft);
void MouseUp(POINT screen, MouseButton button = MouseButton::kLeft);
void Click(POINT screen, MouseButton button = MouseButton::kLeft); // move, down, up
void Wheel(int delta, POINT screen);
// Window forms: (x, y) in the window's client coordinates.
POINT ScreenPoint(HWND hwnd, int x, int y);
void MouseMove(HWND hwnd, int x, int y);
void MouseDown(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft);
void MouseUp(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft);
void Click(HWND hwnd, int x, int y, MouseButton button = MouseButton::kLeft);
void Click(HWND hwnd); // the centre of the client area

// Keys go to the focus window (else the active window). KeyPress is down then up; characters are not made
// from keys except Return, Escape, Backspace and Tab (TranslateMessage): type text with Char.
void KeyDown(UINT vk);
void KeyUp(UINT vk);
void KeyPress(UINT vk);
void Char(std::string_view cp936);

// Serves everything pending (posted messages, input, sockets, painting, due timers) without blocking.
// Returns false when WM_QUIT is pending; the quit stays pending.
inline bool PumpMessages() {
    return ServePending();
}

// The colour of a pixel of the window as composed in its top-level surface, (x, y) in client coordinates;
// 0xFFFFFFFF outside the surface.
inline COLORREF ClientPixel(HWND hwnd, int x, int y) {
    return WindowPixel(hwnd, x, y);
}

// Destroys every window, kills every timer, empties the queue and forgets input state, so that each test
// starts from nothing. Classes stay registered.
inline void ResetWindowSystem() {
    plat::ResetWindowSystem();
}

// ---- Sounds: every PlaySound call from the first of these calls on, as the sound observer hears it ----
using plat::SoundCall;
using plat::SoundFate;
struct SoundRecord {
    SoundCall call;
    DWORD flags;
    size_t size;            // bytes of the WAVE file (0 for a stop or a refused call)
    uint64_t hash;          // SoundHash of those bytes
    SoundFate fate;         // what became of a Play; Ended for the others
    bool audible;           // sent to an audio device rather than played silently
    size_t output_bytes;    // bytes in the device's format (0 when silent)
    size_t output_consumed; // of those, taken by the device so far
};
// The latest calls (at most a few hundred), oldest first.
std::vector<SoundRecord> RecordedSounds();
void ClearRecordedSounds();
uint64_t SoundHash(const void* data, size_t size);
// Stops the sound, closes the device and reads ORVANE_SOUND again at the next sound.
inline void ResetSoundOutput() {
    CloseSoundOutput();
}
// Waits (without spinning) until no sound plays on the device; false when timeout_ms passed first.
bool WaitForSoundEnd(DWORD timeout_ms);

// ---- Browsers: the argument lists of the browser starts since the first call (the address is the last) --
std::vector<std::vector<std::string>> StartedBrowsers();

// ---- Local servers ----
// Every peer that connects to a local server of this process is taken to run under this user id (-1: its
// real one), as if another user tried: the server then refuses it.
void PretendPeerUid(long uid);
// Objects the servers of this process hold for creators.
size_t RemoteReferences();

} // namespace plat::test
