// The library's class, registry script, type library and entry points.
#include "control/showboard.h"

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_VANTRIXLib, 1, 1, "Vantrix 1.1 Type Library"};

// The class id is written out three times in this text and must stay equal to CLSID_ShowBoard,
// under which g_module offers the class; otherwise a lookup by ProgID leads to an id the library
// does not serve. NoRemove protects the shared CLSID key when the library is unregistered.
constexpr char kRegistryScript[] = R"(
HKCR
{
    Vantrix.ShowBoard.1 = s 'ShowBoard Class'
    {
        CLSID = s '{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}'
    }
    Vantrix.ShowBoard = s 'ShowBoard Class'
    {
        CLSID = s '{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}'
        CurVer = s 'Vantrix.ShowBoard.1'
    }
    NoRemove CLSID
    {
        ForceRemove {D58DC3A5-4C7A-435A-8725-792B5BF1F7F6} = s 'ShowBoard Class'
        {
            ProgID = s 'Vantrix.ShowBoard.1'
            VersionIndependentProgID = s 'Vantrix.ShowBoard'
            ForceRemove 'Programmable'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Control'
            ForceRemove 'Insertable'
            ForceRemove 'ToolboxBitmap32' = s '%MODULE%, 102'
            'MiscStatus' = s '0'
            {
                '1' = s '131473'
            }
            'TypeLib' = s '{CDB5656E-3B42-40F7-84FE-46FF7691C6E8}'
            'Version' = s '1.0'
        }
    }
}
)";

// Takes the address of kTypeLib, which therefore has to be a static object and not a temporary.
plat::Module g_module({plat::ClassOf<CShowBoard>(CLSID_ShowBoard)}, kRegistryScript, &kTypeLib);

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
