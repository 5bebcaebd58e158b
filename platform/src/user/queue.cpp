// The message queue: posted messages (any thread may post), sending, and message retrieval in the order
// posted messages and input, sockets, quit, painting, timers.
#include "user/wnd.h"

#include "platform/clock.h"
#include "platform/loop.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <unistd.h>

namespace plat::ui {
namespace {

// Keeps posted messages and a quit request behind one mutex and hands them out, together with
// input, paint and timer messages, one at a time. GetMessage, PeekMessage and WaitMessage share
// PeekCore, which tries its sources in turn; a message returned to the caller is stamped with the
// time and cursor that GetMessageTime and GetMessagePos report later. Other threads may post,
// which wakes the loop, but window procedures are called only on the UI thread.
struct Queue {
    std::mutex mu;
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
};

Queue& MessageQueue() {
    static Queue q;
    return q;
}

// Both bounds zero means no filter; otherwise both ends are included.
bool InRange(UINT m, UINT min, UINT max) {
    return (min == 0 && max == 0) || (m >= min && m <= max);
}

// A filter of -1 admits only messages without a window; a window filter admits its descendants
// too.
bool HwndMatches(HWND filter, HWND h) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return h == nullptr;
    return h == filter || IsChild(filter, h);
}

bool TakePosted(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    Queue& q = MessageQueue();
    std::lock_guard lock(q.mu);
    for (auto it = q.posted.begin(); it != q.posted.end();) {
        // Messages whose window is gone are dropped as the scan meets them, whatever the filter
        // asks for.
        if (it->hwnd && !Find(it->hwnd)) {
            it = q.posted.erase(it);
            continue;
        }
        if (HwndMatches(filter, it->hwnd) && InRange(it->message, min, max)) {
            *out = *it;
            if (remove) q.posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool Post(MSG m) {
    Queue& q = MessageQueue();
    {
        std::lock_guard lock(q.mu);
        q.posted.push_back(m);
    }
    // The lock is released by now, so the woken thread does not run into it.
    if (!IsUiThread()) plat::WakeLoop();
    return true;
}

} // namespace

namespace {

// The user-interface thread: the first thread that used the window system, the main thread until then.
std::atomic<pid_t> g_ui_thread{0};

// This thread's id, asked of the kernel once: every SendMessage checks it.
pid_t ThisThread() {
    thread_local const pid_t id = gettid();
    return id;
}

} // namespace

pid_t UiThread() {
    // On Linux the main thread's id equals the process id, so getpid stands in until a thread
    // claims the role.
    pid_t t = g_ui_thread.load();
    return t ? t : getpid();
}

void ClaimUiThread() {
    pid_t none = 0;
    // The exchange succeeds only while the value is 0, so the first claim holds and later ones
    // change nothing.
    g_ui_thread.compare_exchange_strong(none, ThisThread());
}

bool IsUiThread() {
    return ThisThread() == UiThread();
}

void DropWindowMessages(HWND h) {
    Queue& q = MessageQueue();
    std::lock_guard lock(q.mu);
    std::erase_if(q.posted, [h](const MSG& m) { return m.hwnd == h; });
}

void ResetQueue() {
    Queue& q = MessageQueue();
    std::lock_guard lock(q.mu);
    q.posted.clear();
    q.quit = false;
}

bool PeekCore(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    EnsureRoots();
    if (TakePosted(out, filter, min, max, remove) || NextInput(out, filter, min, max, remove)) return true;
    // Work on ready descriptors may have posted messages, so both earlier sources are tried again
    // before quit.
    if (RunReadyFds() &&
        (TakePosted(out, filter, min, max, remove) || NextInput(out, filter, min, max, remove)))
        return true;
    Queue& q = MessageQueue();
    {
        std::lock_guard lock(q.mu);
        // Quit is a flag that ignores the window and range filters; taking it with remove clears
        // it, so it is delivered once.
        if (q.quit) {
            *out = MSG{nullptr, WM_QUIT, WPARAM(q.quit_code), 0, 0, {}};
            if (remove) q.quit = false;
            return true;
        }
    }
    // WM_PAINT is built on demand and not stored, so remove has no effect on it.
    if (filter != reinterpret_cast<HWND>(-1) && InRange(WM_PAINT, min, max))
        if (HWND p = FindPaintWindow(filter)) {
            *out = MSG{p, WM_PAINT, 0, 0, 0, {}};
            return true;
        }
    return InRange(WM_TIMER, min, max) && NextTimer(out, filter, remove);
}

void Stamp(MSG* m) {
    State& st = WindowSystem();
    m->time = DWORD(GetClock().now());
    m->pt = Input().cursor;
    st.msg_time = m->time;
    st.msg_pt = m->pt;
}

} // namespace plat::ui

using namespace plat::ui;

LRESULT SendMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!IsUiThread()) return 0;
    Window* w = Find(h);
    if (!w || !w->proc) return 0;
    WNDPROC proc = w->proc;
    // The procedure may remove its own window, so w must not be used after this call.
    return proc(h, msg, wp, lp);
}

BOOL PostMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Only the UI thread checks the handle here; a stale one posted from elsewhere is dropped
    // later by TakePosted.
    if (h && IsUiThread() && !Find(h)) return FALSE;
    return Post(MSG{h, msg, wp, lp, 0, {}}) ? TRUE : FALSE;
}

BOOL PostThreadMessage(DWORD thread_id, UINT msg, WPARAM wp, LPARAM lp) {
    if (thread_id != DWORD(UiThread())) return FALSE;
    return Post(MSG{nullptr, msg, wp, lp, 0, {}}) ? TRUE : FALSE;
}

void PostQuitMessage(int code) {
    if (!IsUiThread()) {
        // From another thread, quit travels as an ordinary posted message, in queue order and
        // subject to filters.
        PostThreadMessage(DWORD(UiThread()), WM_QUIT, WPARAM(code), 0);
        return;
    }
    Queue& q = MessageQueue();
    std::lock_guard lock(q.mu);
    q.quit = true;
    q.quit_code = code;
}

BOOL PeekMessage(LPMSG msg, HWND h, UINT min, UINT max, UINT remove) {
    MSG m{};
    if (!PeekCore(&m, h, min, max, remove & PM_REMOVE)) return FALSE;
    Stamp(&m);
    if (msg) *msg = m;
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND h, UINT min, UINT max) {
    MSG m{};
    while (!PeekCore(&m, h, min, max, true)) WaitForWork();
    Stamp(&m);
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    // Peeks without removing, so the message found stays for the next retrieval.
    MSG m;
    if (!PeekCore(&m, nullptr, 0, 0, false)) WaitForWork();
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    WPARAM ch = 0;
    switch (msg->wParam) {
    case VK_RETURN: ch = '\r'; break;
    case VK_ESCAPE: ch = 0x1B; break;
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = '\t'; break;
    default: return FALSE;
    }
    // The character joins the end of the queue, behind messages already posted.
    return PostMessage(msg->hwnd, WM_CHAR, ch, msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback in lParam bypasses the window procedure and needs no window.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime() {
    return LONG(WindowSystem().msg_time);
}

DWORD GetMessagePos() {
    POINT p = WindowSystem().msg_pt;
    // Each coordinate keeps its low 16 bits, sign included: x = -5, y = 10 gives 0x000AFFFB.
    return DWORD(MAKELONG(WORD(SHORT(p.x)), WORD(SHORT(p.y))));
}

DWORD GetCurrentThreadId() {
    return DWORD(ThisThread());
}
