/*
 * Reads back what registration wrote for the board's class, then drives the class through its
 * dispatch interface. The first test compares registry keys and values, then asks the COM lookup
 * functions for the same facts, so an entry that is written but cannot be resolved also fails. The
 * second unregisters the library and expects both the keys and object creation to be gone. The
 * last needs a live board, since it follows a colour from a late-bound call to a painted pixel.
 */
#include "board_fixture.h"
#include "testing/control_checks.h"
#include "testing/registry.h"

namespace showboard::test {
namespace {

using plat::test::DefaultValue;
using plat::test::KeyExists;
using plat::test::NamedValue;

// The CLSID as registry text; the ProgID test ties it to the CLSID_ShowBoard constant by resolving
// the name through the registry.
const std::string kClassKey = "CLSID\\{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}";

TEST_F(BoardTest, RegistersClassProgIdsAndTypeLibrary) {
    const std::string library = LibraryPath();
    struct {
        std::string key, value;
    } defaults[] = {
        {"Vantrix.ShowBoard.1", "ShowBoard Class"},
        {"Vantrix.ShowBoard.1\\CLSID", "{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}"},
        {"Vantrix.ShowBoard", "ShowBoard Class"},
        {"Vantrix.ShowBoard\\CLSID", "{D58DC3A5-4C7A-435A-8725-792B5BF1F7F6}"},
        {"Vantrix.ShowBoard\\CurVer", "Vantrix.ShowBoard.1"},
        {kClassKey, "ShowBoard Class"},
        {kClassKey + "\\ProgID", "Vantrix.ShowBoard.1"},
        {kClassKey + "\\VersionIndependentProgID", "Vantrix.ShowBoard"},
        {kClassKey + "\\InprocServer32", library},
        {kClassKey + "\\ToolboxBitmap32", library + ", 102"},
        {kClassKey + "\\MiscStatus", "0"},
        {kClassKey + "\\MiscStatus\\1", "131473"},
        {kClassKey + "\\TypeLib", "{CDB5656E-3B42-40F7-84FE-46FF7691C6E8}"},
        {kClassKey + "\\Version", "1.0"},
    };
    for (const auto& d : defaults) EXPECT_EQ(DefaultValue(d.key), d.value) << d.key;
    SIZE toolbox = plat::test::ToolboxBitmapSize(CLSID_ShowBoard);
    EXPECT_EQ(toolbox.cx, 16) << "the library holds the bitmap its registration names";
    EXPECT_EQ(toolbox.cy, 16);
    EXPECT_EQ(NamedValue(kClassKey + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // These keys act as markers: their presence counts, so no value is compared.
    for (const char* k : {"\\Control", "\\Insertable", "\\Programmable"})
        EXPECT_TRUE(KeyExists(kClassKey + k)) << k;

    BSTR path = nullptr;
    // The type library is looked up as version 1.1, separate from the class's own Version value of
    // 1.0. The returned string belongs to the caller, hence SysFreeString.
    ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_VANTRIXLib, 1, 1, 0, &path), S_OK);
    EXPECT_EQ(plat::BstrToCp936(path), library);
    SysFreeString(path);
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(u"Vantrix.ShowBoard", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_ShowBoard);
}

TEST_F(BoardTest, UnregisteringRemovesItAll) {
    ASSERT_EQ(Regsvr({"-u", LibraryPath()}), 0);
    EXPECT_FALSE(KeyExists(kClassKey));
    EXPECT_FALSE(KeyExists("Vantrix.ShowBoard"));
    // The CLSID parent is shared by all classes, so unregistering may delete only the class's own
    // subkey.
    EXPECT_TRUE(KeyExists("CLSID"));
    plat::ComPtr<IShowBoard> b;
    EXPECT_EQ(b.CreateInstance(CLSID_ShowBoard), REGDB_E_CLASSNOTREG);
}

TEST_F(BoardTest, InvokeByDispatchIdReachesTheSameMethods) {
    MakeBoard(300, 300);
    VARIANT args[2];
    // DISPPARAMS holds arguments last first: args[1] is the colour, SetColor's first parameter,
    // and args[0] the 0 after it.
    args[1] = plat::ToVariant(LONG(RGB(10, 20, 30)));
    args[0] = plat::ToVariant(LONG(0));
    DISPPARAMS params{args, nullptr, 2, 0};
    ASSERT_EQ(board->Invoke(ShowBoardDisp::SetColor, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                            nullptr),
              S_OK);
    VARIANT got{};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    ASSERT_EQ(board->Invoke(ShowBoardDisp::get_BackColor, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &got,
                            nullptr, nullptr),
              S_OK);
    // A COLORREF keeps red in the low byte, so the value read is 30 * 65536 + 20 * 256 + 10 =
    // 1971210.
    EXPECT_EQ(COLORREF(got.ulVal), RGB(10, 20, 30));
    // Must run before Redraw, while the window still shows the old background.
    EXPECT_EQ(Pixel(5, 5), kPaper) << "SetColor does not redraw";
    board->Redraw();
    Paint();
    EXPECT_EQ(Pixel(5, 5), RGB(10, 20, 30));
}

} // namespace
} // namespace showboard::test
