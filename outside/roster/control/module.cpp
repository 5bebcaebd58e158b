// The library's class, type library and entry points; the registry script is made from the class.
#include "control/roster.h"

namespace {

// The 1, 0 here and 'Version' 1.0 in the registry script give the same version, so change them
// together.
constexpr plat::TypeLibDesc kTypeLib{LIBID_SeatingLib, 1, 0, "Seating 1.0 Type Library"};

plat::Module g_module({plat::ClassOf<CRoster>(CLSID_PersonListControl)}, nullptr, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
