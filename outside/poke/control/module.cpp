// The library's class, registry script, type library and entry points.
#include "control/poke.h"

namespace {

// Describes the control to COM: a type library, a registry script and one module object that joins
// both to CPoke and backs the DLL entry points.
constexpr plat::TypeLibDesc kTypeLib{LIBID_FELTOLib, 1, 0, "Felto 1.0 Type Library"};

// The class id is spelled out here and must stay equal to CLSID_CardPictureControl, or the ProgIDs
// lead to a class the module does not offer. The Apartment model keeps calls on the creating
// thread, which CPoke relies on, having no locks.
constexpr char kRegistryScript[] = R"(
HKCR
{
    Felto.Poke.1 = s 'CardPictureControl Class'
    {
        CLSID = s '{3F1C7A52-8E0B-4D6A-9C25-7B4E1D0A6F93}'
        'Insertable'
    }
    Felto.Poke = s 'CardPictureControl Class'
    {
        CLSID = s '{3F1C7A52-8E0B-4D6A-9C25-7B4E1D0A6F93}'
        CurVer = s 'Felto.Poke.1'
    }
    NoRemove CLSID
    {
        ForceRemove {3F1C7A52-8E0B-4D6A-9C25-7B4E1D0A6F93} = s 'CardPictureControl Class'
        {
            ProgID = s 'Felto.Poke.1'
            VersionIndependentProgID = s 'Felto.Poke'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
            ForceRemove 'Insertable'
            'MiscStatus' = s '0'
            {
                '1' = s '131473'
            }
            'TypeLib' = s '{FADFD1BB-6486-49FA-9081-FED28F439693}'
            'Version' = s '1.0'
        }
    }
}
)";

plat::Module g_module({plat::ClassOf<CPoke>(CLSID_CardPictureControl)}, kRegistryScript, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
