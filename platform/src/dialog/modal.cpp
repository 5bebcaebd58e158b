// Modal dialogs and the modal loop every modal window shares, with the hooks the platform's loops call.
#include "dialog/dlg.h"

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/loop.h"
#include "user/wnd.h"

#include <cstdio>
#include <cstring>
#include <deque>

namespace plat::dlg {
namespace {

std::vector<HWND>& ModalStack() {
    static std::vector<HWND> s;
    return s;
}

std::deque<test::ModalScript>& Scripts() {
    static std::deque<test::ModalScript> q;
    return q;
}

std::vector<test::ShownModal>& Shown() {
    static std::vector<test::ShownModal> v;
    return v;
}

// Runs the next script with the innermost modal window when a modal loop has nothing to do.
bool ModalIdle() {
    HWND target = ModalStack().empty() ? GetActiveWindow() : ModalStack().back();
    auto& q = Scripts();
    if (q.empty()) {
        // On a test's manual clock nothing will come: say which modal waits, as the test will hang.
        static HWND noted{};
        auto* manual = dynamic_cast<ManualClock*>(&GetClock());
        if (target != noted && manual && !manual->auto_advance() &&
            strcmp(GetDisplayBackend().Name(), "headless") == 0) {
            noted = target;
            std::string caption(256, '\0');
            caption.resize(size_t(std::max(0, GetWindowText(target, caption.data(), 256))));
            fprintf(stderr, "modal loop of \"%s\" waits with no test script queued\n",
                    Cp936ToUtf8(caption).c_str());
        }
        return false;
    }
    test::ModalScript script = std::move(q.front());
    q.pop_front();
    if (script) script(target);
    return true;
}

struct Hooks {
    Hooks() {
        ui::SetPreTranslateHook(&PreTranslate);
        ui::SetModalIdleHook(&ModalIdle);
    }
} hooks;

} // namespace

bool RunModal(HWND modal, const std::function<bool()>& done) {
    ModalStack().push_back(modal);
    bool ok = RunModalLoop(done);
    ModalStack().pop_back();
    return ok;
}

void RecordShown(test::ShownModal shown) {
    Shown().push_back(std::move(shown));
}

INT_PTR RunDialog(HWND d, HWND owner, test::ShownModal shown) {
    DialogInfo* info = Info(d);
    if (!info) return -1;
    ModalRun run;
    info->run = &run;
    if (info->ended) {
        run.ended = true;
        run.result = info->result;
    }
    if (owner && IsWindowEnabled(owner) && !run.ended) {
        EnableWindow(owner, FALSE);
        run.disabled_owner = owner;
    }
    if (!run.ended) {
        ShowWindow(d, SW_SHOWNORMAL);
        if (IsWindow(d)) RestoreFocus(d);
    }
    shown.hwnd = d;
    RecordShown(std::move(shown));
    RunModal(d, [&] { return run.ended; });
    if (DialogInfo* still = Info(d)) still->run = nullptr;
    if (run.disabled_owner) EnableWindow(run.disabled_owner, TRUE);
    if (IsWindow(d)) DestroyWindow(d);
    return run.result;
}

} // namespace plat::dlg

namespace plat::test {

void ScriptModal(ModalScript script) {
    dlg::Scripts().push_back(std::move(script));
}

size_t PendingModalScripts() {
    return dlg::Scripts().size();
}

const std::vector<ShownModal>& ShownModals() {
    return dlg::Shown();
}

void ResetModals() {
    dlg::Scripts().clear();
    dlg::Shown().clear();
}

} // namespace plat::test

using namespace plat::dlg;

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc,
                               LPARAM param) {
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    HWND d = CreateDialogCore(instance, t, parent, proc, param, false);
    if (!d) return -1;
    plat::test::ShownModal shown;
    shown.kind = plat::test::ModalKind::kDialog;
    shown.template_id = t->id;
    shown.caption = t->caption ? t->caption : "";
    return RunDialog(d, owner, std::move(shown));
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    if (!IS_INTRESOURCE(name)) return -1;
    const plat::DialogTemplate* t =
        plat::FindDialogTemplate(instance, int(reinterpret_cast<uintptr_t>(name)));
    if (!t) return -1;
    return DialogBoxIndirectParam(instance, t, parent, proc, param);
}
