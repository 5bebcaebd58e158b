// The library's class, registry script, type library and entry points.
#include "control/roster.h"

namespace {

// The 1, 0 here and 'Version' 1.0 in the registry script give the same version, so change them
// together.
constexpr plat::TypeLibDesc kTypeLib{LIBID_SeatingLib, 1, 0, "Seating 1.0 Type Library"};

// NoRemove keeps the shared CLSID key when the control is unregistered, while ForceRemove clears a
// key before writing it again. The class id appears three times and must be the same in each, or
// the ProgIDs would lead to another class.
constexpr char kRegistryScript[] = R"(
HKCR
{
    Seating.Roster.1 = s 'PersonListControl Class'
    {
        CLSID = s '{854FCB0D-3174-40EB-8737-B28CC61FFB46}'
        'Insertable'
    }
    Seating.Roster = s 'PersonListControl Class'
    {
        CLSID = s '{854FCB0D-3174-40EB-8737-B28CC61FFB46}'
        CurVer = s 'Seating.Roster.1'
    }
    NoRemove CLSID
    {
        ForceRemove {854FCB0D-3174-40EB-8737-B28CC61FFB46} = s 'PersonListControl Class'
        {
            ProgID = s 'Seating.Roster.1'
            VersionIndependentProgID = s 'Seating.Roster'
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
            'TypeLib' = s '{6B1D7C0E-3F52-4A8B-9E71-2C4D5A6B7E80}'
            'Version' = s '1.0'
        }
    }
}
)";

// Ties the class id to CRoster and hands over the script and type library that the entry points
// below work with.
plat::Module g_module({plat::ClassOf<CRoster>(CLSID_PersonListControl)}, kRegistryScript, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
