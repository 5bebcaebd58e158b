// The process-wide registry of dialog templates, by module and resource id.
#include "dialog/dlg.h"
#include "resource/resource_table.h"

namespace plat {
namespace {

// The table is built on the first call, so templates may be registered from constructors of global
// objects, whichever source file's globals run first.
ModuleResourceTable<DialogTemplate>& Templates() {
    static ModuleResourceTable<DialogTemplate> table;
    return table;
}

} // namespace

void RegisterDialogTemplate(HINSTANCE module, const DialogTemplate* t) {
    if (t) Templates().Add(module, t->id, t);
}

void UnregisterDialogTemplate(HINSTANCE module, int id) {
    Templates().Remove(module, id);
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, int id) {
    return Templates().Find(module, id);
}

std::vector<RegisteredDialog> RegisteredDialogTemplates() {
    std::vector<RegisteredDialog> out;
    Templates().ForEach([&](HINSTANCE module, const DialogTemplate* t) { out.push_back({module, t}); });
    return out;
}

// The base units depend on the template's font, so one is made for this call and deleted once
// measured; a null font is passed on and skips the delete.
RECT DialogUnitsToPixels(const DialogTemplate& t, RECT du) {
    HFONT font = dlg::TemplateFont(t);
    RECT r = dlg::ToPixels(dlg::BaseUnits(font), du);
    if (font) DeleteObject(font);
    return r;
}

} // namespace plat
