// The library's class, registry script, type library and entry points.
#include "control/vynsock.h"

namespace {

// Version 1.0 is written again in the registry script below; the two have to agree.
constexpr plat::TypeLibDesc kTypeLib{LIBID_VynSockLib, 1, 0, "VynSock 1.0 Type Library"};

// NoRemove keeps the CLSID key, shared by every registered class, when this one is unregistered;
// ForceRemove rebuilds the class's own key from nothing. %MODULE% stands for the library's path.
constexpr char kRegistryScript[] = R"(
HKCR
{
    VynSock.VynSock.1 = s 'VynSock Class'
    {
        CLSID = s '{27A5EEE4-7504-4876-BCB8-11B52CC6F0EE}'
    }
    VynSock.VynSock = s 'VynSock Class'
    {
        CLSID = s '{27A5EEE4-7504-4876-BCB8-11B52CC6F0EE}'
        CurVer = s 'VynSock.VynSock.1'
    }
    NoRemove CLSID
    {
        ForceRemove {27A5EEE4-7504-4876-BCB8-11B52CC6F0EE} = s 'VynSock Class'
        {
            ProgID = s 'VynSock.VynSock.1'
            VersionIndependentProgID = s 'VynSock.VynSock'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
            'TypeLib' = s '{A3C94F1E-7D25-4B80-8E6A-19F0D2B7C54E}'
            'Version' = s '1.0'
        }
    }
}
)";

// The script and the type library description are constants, so both are ready when this global is
// constructed.
plat::Module g_module({plat::ClassOf<CVynSock>(CLSID_VynSock)}, kRegistryScript, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
