// Window-creation hooks (WH_CBT): the way a class library attaches its objects before the first message.
#include "user/wnd.h"

#include <algorithm>

namespace plat::ui {
namespace {

struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks; // most recently installed first
    return hooks;
}

uintptr_t g_next_hook = 0x10;

} // namespace

LRESULT CallCbtHook(int code, WPARAM wp, LPARAM lp) {
    auto& hooks = Hooks();
    if (hooks.empty()) return 0;
    return CallNextHookEx(nullptr, code, wp, lp);
}

} // namespace plat::ui

using namespace plat::ui;

HHOOK SetWindowsHookEx(int id, HOOKPROC proc, HINSTANCE, DWORD) {
    if (id != WH_CBT || !proc) return nullptr;
    HHOOK h = reinterpret_cast<HHOOK>(g_next_hook++);
    Hooks().insert(Hooks().begin(), Hook{h, proc});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = Hooks();
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end()) return FALSE;
    hooks.erase(it);
    return TRUE;
}

// With a null hook the chain starts at the most recent hook; otherwise at the one after `hook`.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
    auto hooks = Hooks();
    auto it = hooks.begin();
    if (hook) {
        it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
        if (it == hooks.end()) return 0;
        ++it;
    }
    return it == hooks.end() ? 0 : it->proc(code, wp, lp);
}
