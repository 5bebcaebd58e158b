// Registers a module's resource templates (dialogs, menus) at load time, from a static object:
//   static const plat::DialogTemplateRegistrar registrar(nullptr, kDialogs);
#pragma once

#include "platform/base.h"

#include <span>

namespace plat {

template <class T, void (*Register)(HINSTANCE, const T*)> struct TemplateRegistrar {
    TemplateRegistrar(HINSTANCE module, std::span<const T> templates) {
        for (const T& t : templates) Register(module, &t);
    }
};

} // namespace plat
