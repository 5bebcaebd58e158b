// The library's class, registry script, type library and entry points.
#include "control/talk.h"

#include <talk/talk_iface.h>

namespace {

// The version 1, 0 is repeated as text in the registry script below.
constexpr plat::TypeLibDesc kTypeLib{LIBID_ParlioTalkLib, 1, 0, "Parlio Talk 1.0 Type Library"};

// The class id stands here three times as text, so a change has to reach each of them. NoRemove
// protects the CLSID key, which other classes share, when this one is unregistered.
constexpr char kRegistryScript[] = R"(
HKCR
{
    Parlio.Talk.1 = s 'ParlioTalk Class'
    {
        CLSID = s '{F0C79968-FBDF-4FDF-A878-CDCCF0E71ADC}'
    }
    Parlio.Talk = s 'ParlioTalk Class'
    {
        CLSID = s '{F0C79968-FBDF-4FDF-A878-CDCCF0E71ADC}'
        CurVer = s 'Parlio.Talk.1'
    }
    NoRemove CLSID
    {
        ForceRemove {F0C79968-FBDF-4FDF-A878-CDCCF0E71ADC} = s 'ParlioTalk Class'
        {
            ProgID = s 'Parlio.Talk.1'
            VersionIndependentProgID = s 'Parlio.Talk'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
            'MiscStatus' = s '0'
            {
                '1' = s '131473'
            }
            'TypeLib' = s '{8C3D5A17-2E94-4B6F-A0D8-61F7C2B94E03}'
            'Version' = s '1.0'
        }
    }
}
)";

// Built when the library loads; the script and description it points to are constants and already
// in place.
plat::Module g_module({ParlioTalkClass()}, kRegistryScript, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
