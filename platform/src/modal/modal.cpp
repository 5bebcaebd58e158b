/*
 * Holds the stack of running modal windows, the message filters and the optional observer, and
 * joins them to the ui layer through two hooks set during static initialization. Run nests: each
 * call pushes its window and pops it when its loop ends, so the back of the stack is the innermost
 * modal.
 */
#include "modal/modal.h"

#include "platform/loop.h"
#include "user/wnd.h"

#include <map>
#include <vector>

namespace plat::modal {
namespace {

std::vector<HWND>& ModalStack() {
    static std::vector<HWND> s;
    return s;
}

// Function-local, so filters can be added from other static initializers; filters of equal order
// keep insertion order.
std::multimap<FilterOrder, MessageFilter>& Filters() {
    static std::multimap<FilterOrder, MessageFilter> f;
    return f;
}

ModalObserver* g_observer = nullptr;

bool Filter(MSG* m) {
    for (auto& [order, filter] : Filters())
        if (filter(m)) return true;
    return false;
}

bool Idle() {
    if (!g_observer) return false;
    return g_observer->Idle(ModalStack().empty() ? GetActiveWindow() : ModalStack().back());
}

struct Hooks {
    Hooks() {
        ui::SetPreTranslateHook(&Filter);
        ui::SetModalIdleHook(&Idle);
    }
} hooks;

} // namespace

void AddMessageFilter(FilterOrder order, MessageFilter filter) {
    Filters().emplace(order, filter);
}

bool Run(HWND modal, const std::function<bool()>& done) {
    ModalStack().push_back(modal);
    bool ok = RunModalLoop(done);
    ModalStack().pop_back();
    return ok;
}

bool Observed() {
    return g_observer != nullptr;
}

void NoteShown(const ShownModal& shown) {
    if (g_observer) g_observer->Shown(shown);
}

} // namespace plat::modal

namespace plat {

void SetModalObserver(ModalObserver* observer) {
    modal::g_observer = observer;
}

} // namespace plat
