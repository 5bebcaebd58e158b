// The message loop's own services: nested loops, socket watchers and waking the loop from another thread.
// The loop sleeps in poll() until a posted message, input, a watched descriptor, a timer or a cross-thread
// wake-up is due; it never spins. (The SDL back-end without an X connection has no descriptor for its
// window events: while one of its windows is shown it waits in 20 ms slices.) How long it sleeps is the
// clock's to say (Clock::wait_until).
#pragma once

#include "platform/base.h"

#include <functional>

namespace plat {

// Runs the message loop until WM_QUIT; returns its exit code.
PLATFORM_API int RunMessageLoop();

// Runs a nested loop (as a modal dialog or menu does) until done() answers true; timers, sockets, input and
// posted messages keep being served. Returns false when WM_QUIT arrived: it is posted again so that the
// enclosing loop ends too.
PLATFORM_API bool RunModalLoop(const std::function<bool()>& done);

// Watches a descriptor: callback(fd, revents) runs on the loop while the descriptor is ready for any of
// events (POLLIN, POLLOUT; POLLERR and POLLHUP are always reported). Watching an fd again replaces its
// watcher; events 0 keeps the watcher but pauses it. Readiness is level-triggered: a descriptor that stays
// ready keeps the loop busy, so watch POLLOUT only while there is something to write. A descriptor closed
// while watched is reported once (POLLNVAL) and then forgotten.
using FdCallback = std::function<void(int fd, short revents)>;
PLATFORM_API void WatchFd(int fd, short events, FdCallback callback);
PLATFORM_API void UnwatchFd(int fd);

// Told each time the loop has served and presented everything and goes to sleep (a measurement, a test's
// look at the screen as presented); null removes it. What it posts waits for the loop's next wake-up.
PLATFORM_API void SetIdleObserver(std::function<void()> observer);

// Serves everything pending (posted messages, input, sockets, painting, due timers) without waiting, as the
// loop does before it sleeps. False when WM_QUIT is pending; the quit stays pending for the loop.
PLATFORM_API bool ServePending();

// Makes a sleeping loop look at its queue again. Safe from any thread (PostMessage and PostThreadMessage
// call it themselves).
PLATFORM_API void WakeLoop();

} // namespace plat
