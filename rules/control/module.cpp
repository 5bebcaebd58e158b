// The library's class, registry script, type library and entry points.
#include "control/arithmetic.h"

#include <rules/arithmetic_iface.h>

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_ORVANELib, 1, 0, "Orvane 1.0 Type Library"};

constexpr char kRegistryScript[] = R"(
HKCR
{
    Orvane.Arithmetic.1 = s 'Arithmetic Class'
    {
        CLSID = s '{6AEE4762-A7B3-4921-97FE-2297251F4EAF}'
        'Insertable'
    }
    Orvane.Arithmetic = s 'Arithmetic Class'
    {
        CLSID = s '{6AEE4762-A7B3-4921-97FE-2297251F4EAF}'
        CurVer = s 'Orvane.Arithmetic.1'
    }
    NoRemove CLSID
    {
        ForceRemove {6AEE4762-A7B3-4921-97FE-2297251F4EAF} = s 'Arithmetic Class'
        {
            ProgID = s 'Orvane.Arithmetic.1'
            VersionIndependentProgID = s 'Orvane.Arithmetic'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
            ForceRemove 'Insertable'
            ForceRemove 'ToolboxBitmap32' = s '%MODULE%, 101'
            'MiscStatus' = s '0'
            {
                '1' = s '131473'
            }
            'TypeLib' = s '{F55B33C7-5ED9-48F5-816E-A533254F9127}'
            'Version' = s '1.0'
        }
    }
}
)";

plat::Module g_module({ArithmeticClass()}, kRegistryScript, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
