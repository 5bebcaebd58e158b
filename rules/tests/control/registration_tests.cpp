/*
 * Checks what registering the control leaves in the registry and what COM makes of it. The fixture
 * has already registered the library, in a registry of the test's own, before each test body
 * starts, so the tests read the result, undo it, or create the control from it. Expected values
 * are written out as literal text, apart from the library path, which comes from LibraryPath and
 * so has its symbolic links resolved where that succeeds.
 */
#include "com_fixture.h"
#include "testing/control_checks.h"
#include "testing/registry.h"

namespace rules::test {
namespace {

using plat::test::DefaultValue;
using plat::test::KeyExists;
using plat::test::NamedValue;

const std::string kClassKey = "CLSID\\{6AEE4762-A7B3-4921-97FE-2297251F4EAF}";

TEST_F(ArithmeticComTest, RegistersClassProgIdsAndTypeLibrary) {
    const std::string library = LibraryPath();
    struct {
        std::string key, value;
    } defaults[] = {
        {"Orvane.Arithmetic.1", "Arithmetic Class"},
        {"Orvane.Arithmetic.1\\CLSID", "{6AEE4762-A7B3-4921-97FE-2297251F4EAF}"},
        {"Orvane.Arithmetic", "Arithmetic Class"},
        {"Orvane.Arithmetic\\CLSID", "{6AEE4762-A7B3-4921-97FE-2297251F4EAF}"},
        {"Orvane.Arithmetic\\CurVer", "Orvane.Arithmetic.1"},
        {kClassKey, "Arithmetic Class"},
        {kClassKey + "\\ProgID", "Orvane.Arithmetic.1"},
        {kClassKey + "\\VersionIndependentProgID", "Orvane.Arithmetic"},
        {kClassKey + "\\InprocServer32", library},
        {kClassKey + "\\ToolboxBitmap32", library + ", 101"},
        {kClassKey + "\\MiscStatus", "0"},
        {kClassKey + "\\MiscStatus\\1", "131473"},
        {kClassKey + "\\TypeLib", "{F55B33C7-5ED9-48F5-816E-A533254F9127}"},
        {kClassKey + "\\Version", "1.0"},
    };
    for (const auto& d : defaults) EXPECT_EQ(DefaultValue(d.key), d.value) << d.key;
    SIZE toolbox = plat::test::ToolboxBitmapSize(CLSID_Arithmetic);
    EXPECT_EQ(toolbox.cx, 16) << "the library holds the bitmap its registration names";
    EXPECT_EQ(toolbox.cy, 16);
    EXPECT_EQ(NamedValue(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    for (const char* k : {"\\Control", "\\Insertable", "\\Programmable"})
        EXPECT_TRUE(KeyExists(kClassKey + k)) << k;
    EXPECT_TRUE(KeyExists("Orvane.Arithmetic.1\\Insertable"));

    BSTR path = nullptr;
    // The type library is found by its id and version 1.0. The path comes back as a string the
    // caller owns, hence the SysFreeString below.
    ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_ORVANELib, 1, 0, 0, &path), S_OK);
    EXPECT_EQ(plat::BstrToCp936(path), library);
    SysFreeString(path);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Orvane.Arithmetic", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Arithmetic);
}

TEST_F(ArithmeticComTest, UnregisteringRemovesItAll) {
    ASSERT_EQ(Regsvr({"-u", LibraryPath()}), 0);
    EXPECT_FALSE(KeyExists(kClassKey));
    EXPECT_FALSE(KeyExists("Orvane.Arithmetic"));
    EXPECT_FALSE(KeyExists("Orvane.Arithmetic.1"));
    // Removal must stop at the control's own keys: the CLSID parent is shared by every registered
    // class.
    EXPECT_TRUE(KeyExists("CLSID"));
    BSTR path = nullptr;
    EXPECT_EQ(QueryPathOfRegTypeLib(LIBID_ORVANELib, 1, 0, 0, &path), TYPE_E_LIBNOTREGISTERED);
    plat::ComPtr<IArithmetic> a;
    EXPECT_EQ(a.CreateInstance(CLSID_Arithmetic), REGDB_E_CLASSNOTREG);
}

TEST_F(ArithmeticComTest, CreatedByClassIdOrProgIdWithItsInterfaces) {
    const std::string library = LibraryPath();
    {
        // The enclosing block releases every reference to the control before the unload check. One
        // held past its end would keep the library in use, and CoFreeUnusedLibraries would leave
        // it loaded.
        plat::ComPtr<IArithmetic> a;
        ASSERT_EQ(a.CreateInstance(u"Orvane.Arithmetic"), S_OK);
        EXPECT_TRUE(plat::IsClassLibraryLoaded(library));
        EXPECT_TRUE(a.As<ICommArithmetic>());
        EXPECT_TRUE(a.As<IDispatch>());
        auto container = a.As<IConnectionPointContainer>();
        ASSERT_TRUE(container);
        plat::ComPtr<IConnectionPoint> point;
        EXPECT_EQ(container->FindConnectionPoint(DIID__IArithmeticEvents, point.ReleaseAndGetAddressOf()),
                  S_OK);
        // The id of IPropertyNotifySink, the standard interface through which a container hears
        // about property changes.
        EXPECT_EQ(container->FindConnectionPoint(plat::MakeGuid("{9BFBBC02-EFF1-101A-84ED-00AA00404D00}"),
                                                 point.ReleaseAndGetAddressOf()),
                  S_OK);
        void* other = nullptr;
        EXPECT_EQ(a->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(plat::IsClassLibraryLoaded(library));
}

} // namespace
} // namespace rules::test
