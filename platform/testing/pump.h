// Running the message loop until something has happened, for tests whose events come from sockets or other
// processes. A test hung for 30 s is ended by a quit message instead of the suite's time-out.
#pragma once

#include <platform/loop.h>
#include <platform/user.h>

#include <functional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace plat::test {

inline bool PumpUntil(const std::function<bool()>& done) {
    int finished[2];
    if (pipe(finished) != 0) return false;
    DWORD ui = GetCurrentThreadId();
    std::thread guard([&] {
        pollfd p{finished[0], POLLIN, 0};
        if (poll(&p, 1, 30000) == 0) PostThreadMessage(ui, WM_QUIT, 1, 0);
    });
    bool ok = plat::RunModalLoop(done);
    BYTE b = 1;
    if (write(finished[1], &b, 1) != 1) ok = false;
    guard.join();
    close(finished[0]);
    close(finished[1]);
    if (!ok) {
        MSG msg;
        PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE); // the guard's quit, posted again
    }
    return ok;
}

} // namespace plat::test
