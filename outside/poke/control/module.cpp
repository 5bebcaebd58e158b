// The library's class, type library and entry points; the registry script is made from the class.
#include "control/poke.h"

namespace {

// Describes the control to COM: a type library, a registry script and one module object that joins
// both to CPoke and backs the DLL entry points.
constexpr plat::TypeLibDesc kTypeLib{LIBID_FELTOLib, 1, 0, "Felto 1.0 Type Library"};

plat::Module g_module({plat::ClassOf<CPoke>(CLSID_CardPictureControl)}, nullptr, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
