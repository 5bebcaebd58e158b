// The process-wide registry of dialog templates, by module and resource id.
#include "dialog/dlg.h"

#include <map>
#include <utility>

namespace plat {
namespace {

using Key = std::pair<uintptr_t, int>;

std::map<Key, const DialogTemplate*>& Templates() {
    static std::map<Key, const DialogTemplate*> m;
    return m;
}

Key KeyOf(HINSTANCE module, int id) {
    return Key{reinterpret_cast<uintptr_t>(module), id};
}

} // namespace

void RegisterDialogTemplate(HINSTANCE module, const DialogTemplate* t) {
    if (t) Templates()[KeyOf(module, t->id)] = t;
}

void UnregisterDialogTemplate(HINSTANCE module, int id) {
    Templates().erase(KeyOf(module, id));
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, int id) {
    auto& m = Templates();
    auto it = m.find(KeyOf(module, id));
    if (it == m.end() && module) it = m.find(KeyOf(nullptr, id));
    return it == m.end() ? nullptr : it->second;
}

std::vector<RegisteredDialog> RegisteredDialogTemplates() {
    std::vector<RegisteredDialog> out;
    for (auto& [key, t] : Templates()) out.push_back({reinterpret_cast<HINSTANCE>(key.first), t});
    return out;
}

RECT DialogUnitsToPixels(const DialogTemplate& t, RECT du) {
    HFONT font = dlg::TemplateFont(t);
    RECT r = dlg::ToPixels(dlg::BaseUnits(font), du);
    if (font) DeleteObject(font);
    return r;
}

} // namespace plat
