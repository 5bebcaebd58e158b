// TTF_SUBCLASS: a tool's window gets a procedure in front of its own that relays its mouse messages to the
// tooltips watching it. When something subclassed the window after us, our procedure stays in the chain
// and only passes messages on.
#include "controls/tooltip.h"

#include <algorithm>
#include <unordered_map>

namespace plat::ctl {
namespace {

struct Subclass {
    WNDPROC old{};
    std::vector<HWND> tips;
};

std::unordered_map<HWND, Subclass>& Subclassed() {
    static std::unordered_map<HWND, Subclass> m;
    return m;
}

bool IsMouse(UINT msg) {
    return msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP || msg == WM_RBUTTONDOWN ||
           msg == WM_RBUTTONUP || msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP;
}

HWND Target(const Tool& t) {
    return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd;
}

LRESULT CALLBACK RelayProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto it = Subclassed().find(h);
    if (it == Subclassed().end()) return DefWindowProc(h, msg, wp, lp);
    WNDPROC old = it->second.old;
    if (IsMouse(msg)) {
        MSG m{h, msg, wp, lp, GetTickCount(), {}};
        GetCursorPos(&m.pt);
        std::vector<HWND> tips = it->second.tips;
        for (HWND tip : tips)
            if (IsWindow(tip)) SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    }
    if (msg == WM_NCDESTROY) Subclassed().erase(h);
    return CallWindowProc(old, h, msg, wp, lp);
}

} // namespace

void SubclassTool(HWND tip, const Tool& t) {
    HWND target = Target(t);
    if (!IsWindow(target)) return;
    Subclass& e = Subclassed()[target];
    if (!e.old)
        e.old = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RelayProc)));
    e.tips.push_back(tip);
}

void UnsubclassTool(HWND tip, const Tool& t) {
    HWND target = Target(t);
    auto it = Subclassed().find(target);
    if (it == Subclassed().end()) return;
    auto& tips = it->second.tips;
    if (auto pos = std::find(tips.begin(), tips.end(), tip); pos != tips.end()) tips.erase(pos);
    if (!tips.empty()) return;
    if (GetWindowLongPtr(target, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&RelayProc)) {
        SetWindowLongPtr(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.old));
        Subclassed().erase(it);
    }
}

} // namespace plat::ctl
