// Process services: the executable's path and command line, the per-user runtime folder, named mutexes,
// the event and thread of a shutdown monitor, interlocked counts, and opening an address in a browser.
#pragma once

#include "platform/base.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MUTEX_ALL_ACCESS 0x001F0001u

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID);

// The executable's path for a null module (the only one answered); the length copied, cut to size - 1.
PLATFORM_API DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// The command line as one text: the program, then each argument, separated by blanks.
PLATFORM_API LPSTR GetCommandLineA();

// Auto-reset or manual-reset events without a name; a wait is the only thing that blocks a thread here.
PLATFORM_API HANDLE CreateEventA(void* attributes, BOOL manual_reset, BOOL initial_state, LPCSTR name);
PLATFORM_API BOOL SetEvent(HANDLE event);
PLATFORM_API BOOL ResetEvent(HANDLE event);
// WAIT_OBJECT_0 when the event is signalled within ms milliseconds (INFINITE: no limit), else WAIT_TIMEOUT.
PLATFORM_API DWORD WaitForSingleObject(HANDLE handle, DWORD ms);
PLATFORM_API HANDLE CreateThread(void* attributes, size_t stack, LPTHREAD_START_ROUTINE start, LPVOID param,
                                 DWORD flags, LPDWORD thread_id);

// Named mutexes shared by the processes of one user (a locked file in the runtime folder). A mutex exists
// while some process holds a handle to it. OpenMutexA answers null when none exists; CreateMutexA opens or
// creates it. Ownership is not tracked beyond that: the system only asks whether it exists.
PLATFORM_API HANDLE CreateMutexA(void* attributes, BOOL initial_owner, LPCSTR name);
PLATFORM_API HANDLE OpenMutexA(DWORD access, BOOL inherit, LPCSTR name);

// Events, threads (detached) and mutexes.
PLATFORM_API BOOL CloseHandle(HANDLE handle);

inline LONG InterlockedIncrement(LONG volatile* p) {
    return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* p) {
    return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}

// Opens an address in the browser: only http:// and https:// (any case) are opened, as one argument of the
// browser program ($ORVANE_BROWSER, else xdg-open), started directly and never through a shell. A value
// above 32 on success, 2 (file not found) for a refused address.
PLATFORM_API HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                                     LPCSTR directory, INT show);
#define ShellExecute ShellExecuteA

namespace plat {

// Kept by main() for GetCommandLineA.
PLATFORM_API void SetCommandLine(int argc, char** argv);

// The user's own folder for sockets and mutexes: $ORVANE_RUNTIME_DIR, else $XDG_RUNTIME_DIR/orvane, else
// /tmp/orvane-<uid>; created with mode 0700 (unless `create` is false) and refused (empty) unless it is a
// folder of this user that nobody else may write.
PLATFORM_API std::string RuntimeDir(bool create = true);

// Starts a program directly (no shell) as a child of nobody (it is not this process's child, so nothing
// waits for it). `extra_fd` stays open in the program when it is not -1; `extra_env` ("NAME=value") is
// added to its environment. False when it could not start.
PLATFORM_API bool StartDetached(const std::vector<std::string>& argv, int extra_fd = -1,
                                const std::vector<std::string>& extra_env = {});

// Is the address one that ShellExecuteA opens (http or https)?
PLATFORM_API bool IsWebAddress(const std::string& address);

// Told of each browser ShellExecuteA starts, on the calling thread; a program installs none.
class PLATFORM_API BrowserObserver {
public:
    virtual ~BrowserObserver() = default;
    // The browser's argument list (the address is the last).
    virtual void Started(const std::vector<std::string>& argv) = 0;
};
PLATFORM_API void SetBrowserObserver(BrowserObserver* observer); // null: none

// Looks up the first IPv4 address of a host name without holding up the loop: a resolver may take
// seconds. The lookup runs on a thread of its own that does nothing else and ends with it (besides the
// shutdown monitor, the only other thread; a few at most run at once, beyond that the answer is 0), and
// the answer comes back through the loop: done(address in network order, 0 when there is none) runs on
// the loop's thread, never from inside this call. The id answered cancels it: CancelHostLookup makes sure
// done is never called. 0 when no lookup could start (done is not called either). Loop's thread only.
PLATFORM_API uint64_t LookUpHost(const std::string& host, std::function<void(uint32_t ipv4)> done);
PLATFORM_API void CancelHostLookup(uint64_t id);

} // namespace plat
