// The library's class, type library and entry points; the registry script is made from the class. The view
// finds its pictures and the ping among the library's own compiled-in resources.
#include "table.h"

#include "core/table_art.h"

#include <platform/resource.h>

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_ORVANETABLELib, 1, 0, "OrvaneTable 1.0 Type Library"};

plat::Module g_module({plat::ClassOf<CTable>(CLSID_Table)}, nullptr, &kTypeLib);

// The view looks its art up in this library.
const struct ModuleArtHome {
    ModuleArtHome() { SetTableModule(plat::ThisModule()); }
} g_art_home;

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
