// The library's class, type library and entry points; the registry script is made from the class.
#include "control/arithmetic.h"

#include <rules/arithmetic_iface.h>

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_ORVANELib, 1, 0, "Orvane 1.0 Type Library"};

plat::Module g_module({ArithmeticClass()}, nullptr, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
