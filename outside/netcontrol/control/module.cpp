// The library's class, type library and entry points; the registry script is made from the class.
#include "control/vynsock.h"

namespace {

// Version 1.0 is written again in the registry script below; the two have to agree.
constexpr plat::TypeLibDesc kTypeLib{LIBID_VynSockLib, 1, 0, "VynSock 1.0 Type Library"};

plat::Module g_module({plat::ClassOf<CVynSock>(CLSID_VynSock)}, nullptr, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
