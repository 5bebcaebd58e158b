// The library's class, registry script, type library and entry points. The view finds its pictures and the
// ping among the library's own compiled-in resources.
#include "table.h"

#include "core/table_art.h"

#include <platform/resource.h>

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_ORVANETABLELib, 1, 0, "OrvaneTable 1.0 Type Library"};

constexpr char kRegistryScript[] = R"(
HKCR
{
    OrvaneTable.Table.1 = s 'Table Class'
    {
        CLSID = s '{4C8A6F8C-3F04-436E-8638-0A09F9FEC209}'
    }
    OrvaneTable.Table = s 'Table Class'
    {
        CLSID = s '{4C8A6F8C-3F04-436E-8638-0A09F9FEC209}'
        CurVer = s 'OrvaneTable.Table.1'
    }
    NoRemove CLSID
    {
        ForceRemove {4C8A6F8C-3F04-436E-8638-0A09F9FEC209} = s 'Table Class'
        {
            ProgID = s 'OrvaneTable.Table.1'
            VersionIndependentProgID = s 'OrvaneTable.Table'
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
            'TypeLib' = s '{9726544B-0A37-485B-AF2B-E46BE2201417}'
            'Version' = s '1.0'
        }
    }
}
)";

plat::Module g_module({plat::ClassOf<CTable>(CLSID_Table)}, kRegistryScript, &kTypeLib);

// The view looks its art up in this library.
const struct ModuleArtHome {
    ModuleArtHome() { SetTableModule(plat::ThisModule()); }
} g_art_home;

} // namespace

PLAT_DLL_ENTRY_POINTS(g_module)
