// The library's class, type library and entry points; the registry script is made from the class.
#include "control/talk.h"

#include <talk/talk_iface.h>

namespace {

// The version 1, 0 is repeated as text in the registry script below.
constexpr plat::TypeLibDesc kTypeLib{LIBID_ParlioTalkLib, 1, 0, "Parlio Talk 1.0 Type Library"};

plat::Module g_module({ParlioTalkClass()}, nullptr, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
