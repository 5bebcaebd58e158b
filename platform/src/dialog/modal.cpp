// Modal dialogs.
#include "modal/modal.h"
#include "dialog/dlg.h"

namespace plat::dlg {

INT_PTR RunDialog(HWND d, HWND owner, ShownModal shown) {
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
    modal::NoteShown(shown);
    modal::Run(d, [&] { return run.ended; });
    if (DialogInfo* still = Info(d)) still->run = nullptr;
    if (run.disabled_owner) EnableWindow(run.disabled_owner, TRUE);
    if (IsWindow(d)) DestroyWindow(d);
    return run.result;
}

} // namespace plat::dlg

using namespace plat::dlg;

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc,
                               LPARAM param) {
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    HWND d = CreateDialogCore(instance, t, parent, proc, param, false);
    if (!d) return -1;
    plat::ShownModal shown;
    shown.kind = plat::ModalKind::kDialog;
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
