// The library's class, type library and entry points; the registry script is made from the class.
#include "control/showboard.h"

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_VANTRIXLib, 1, 1, "Vantrix 1.1 Type Library"};

plat::Module g_module({plat::ClassOf<CShowBoard>(CLSID_ShowBoard)}, nullptr, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
