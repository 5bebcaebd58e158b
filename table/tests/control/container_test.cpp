// The table control as a container and a late-bound client meet it: its registration and toolbox bitmap,
// its type information, siting, saving and loading, the property frame, and the argument rule over every
// method.
#include "testing/control_checks.h"
#include "testing/golden.h"
#include "testing/process.h"
#include "testing/registry.h"

#include "table/table_iface.h"

#include <platform/clock.h>
#include <platform/uitest.h>
#include <platform/uitest_modal.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

using plat::ComPtr;

// realpath returns null when the path cannot be resolved, and the path then comes back unchanged.
// The absolute form matters because the registry test compares it with the registered server path.
std::string FullPath(const char* path) {
    char full[PATH_MAX];
    return realpath(path, full) ? full : path;
}

class TableContainerTest : public ::testing::Test {
protected:
    // The registry is switched first, so both libraries register into this test's own one and not
    // a shared one. The manual clock is in place before a control exists, so timers never start on
    // the real clock.
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        plat::SetClock(&clock);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {FullPath(POKE_LIBRARY)}), 0);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {FullPath(TABLE_LIBRARY)}), 0);
    }
    // The container lets go of the control before the last reference is dropped, and both happen
    // while COM is still initialised. The clock is unset last, since it is a member that dies with
    // the fixture.
    void TearDown() override {
        container.Close();
        table.Reset();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }
    // A table sited in the recording container with its view built for three seats.
    void SiteTable() {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(table.CreateInstance(CLSID_Table), S_OK);
        ASSERT_EQ(container.Site(table.Get(), RECT{0, 0, 600, 400}), S_OK);
        table->SetBkColor(LONG(RGB(0, 128, 0)));
        table->InitTable(3, 1, 2);
        plat::test::PumpMessages();
    }

    plat::ManualClock clock;
    plat::test::RecordingContainer container{640, 440};
    ComPtr<ITable> table;
};

// Spelled out and not built from CLSID_Table, so a change of the class id shows up as a failure.
const std::string kClassKey = "CLSID\\{4C8A6F8C-3F04-436E-8638-0A09F9FEC209}";

TEST_F(TableContainerTest, RegisteredFromItsClassWithItsToolboxBitmap) {
    using plat::test::DefaultValue;
    const std::string library = FullPath(TABLE_LIBRARY);
    struct {
        std::string key, value;
    } defaults[] = {
        {"OrvaneTable.Table.1", "Table Class"},
        {"OrvaneTable.Table.1\\CLSID", "{4C8A6F8C-3F04-436E-8638-0A09F9FEC209}"},
        {"OrvaneTable.Table\\CurVer", "OrvaneTable.Table.1"},
        {kClassKey, "Table Class"},
        {kClassKey + "\\ProgID", "OrvaneTable.Table.1"},
        {kClassKey + "\\VersionIndependentProgID", "OrvaneTable.Table"},
        {kClassKey + "\\InprocServer32", library},
        {kClassKey + "\\ToolboxBitmap32", library + ", 102"},
        {kClassKey + "\\MiscStatus", "0"},
        {kClassKey + "\\MiscStatus\\1", "131473"},
        {kClassKey + "\\TypeLib", "{9726544B-0A37-485B-AF2B-E46BE2201417}"},
        {kClassKey + "\\Version", "1.0"},
    };
    for (const auto& d : defaults) EXPECT_EQ(DefaultValue(d.key), d.value) << d.key;
    for (const char* k : {"\\Control", "\\Insertable", "\\Programmable"})
        EXPECT_TRUE(plat::test::KeyExists(kClassKey + k)) << k;
    SIZE toolbox = plat::test::ToolboxBitmapSize(CLSID_Table);
    EXPECT_EQ(toolbox.cx, 16);
    EXPECT_EQ(toolbox.cy, 16);
}

// The type information names the card record with its fields, gives each interface its help string, and
// marks SetTrump's second parameter optional.
TEST_F(TableContainerTest, TypeInformationHasTheCardRecordHelpStringsAndTheOptionalArgument) {
    ASSERT_EQ(table.CreateInstance(CLSID_Table), S_OK);
    ComPtr<ITypeInfo> itable, icomm;
    ASSERT_EQ(table->GetTypeInfo(0, 0, itable.ReleaseAndGetAddressOf()), S_OK);
    HREFTYPE ref = 0;
    // Implemented type 0 is the base interface. The walk is needed because SetTrump and the card
    // methods are declared in ICommTable, not in ITable itself.
    ASSERT_EQ(itable->GetRefTypeOfImplType(0, &ref), S_OK);
    ASSERT_EQ(itable->GetRefTypeInfo(ref, icomm.ReleaseAndGetAddressOf()), S_OK);
    plat::Bstr name, help;
    icomm->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), help.ReleaseAndGetAddressOf(),
                            nullptr, nullptr);
    EXPECT_EQ(help.Cp936(), "ICommTable Interface");

    bool sawTrump = false, sawCards = false;
    // No count is asked for: the first index past the last function fails and ends the loop.
    for (UINT i = 0;; ++i) {
        FUNCDESC* f = nullptr;
        if (icomm->GetFuncDesc(i, &f) != S_OK) break;
        if (f->memid == TableDisp::SetTrump) {
            sawTrump = true;
            EXPECT_EQ(f->cParamsOpt, 1);
            EXPECT_EQ(f->lprgelemdescParam[1].paramdesc.wParamFlags & PARAMFLAG_FOPT, PARAMFLAG_FOPT);
            EXPECT_EQ(f->lprgelemdescParam[1].paramdesc.varDefaultValue.iVal, 0);
        }
        if (f->memid == TableDisp::AddCardsToMyHandWithSort) {
            sawCards = true;
            ComPtr<ITypeInfo> record;
            ASSERT_EQ(icomm->GetRefTypeInfo(f->lprgelemdescParam[1].tdesc.hreftype,
                                            record.ReleaseAndGetAddressOf()),
                      S_OK);
            TYPEATTR* attr = nullptr;
            ASSERT_EQ(record->GetTypeAttr(&attr), S_OK);
            EXPECT_EQ(attr->typekind, TKIND_RECORD);
            EXPECT_EQ(attr->cVars, 2);
            EXPECT_EQ(attr->cbSizeInstance, sizeof(card));
            record->ReleaseTypeAttr(attr);
            record->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
            EXPECT_EQ(name.Cp936(), "card");
            VARDESC* v = nullptr;
            // Variables count from 0, so index 1 is m_nValue, expected at offset 4.
            ASSERT_EQ(record->GetVarDesc(1, &v), S_OK);
            EXPECT_EQ(v->oInst, offsetof(card, m_nValue));
            record->ReleaseVarDesc(v);
            BSTR field = nullptr;
            UINT count = 0;
            record->GetNames(1, &field, 1, &count);
            // GetNames hands over a string the caller must free; Attach takes it over and frees
            // it.
            EXPECT_EQ(plat::Bstr::Attach(field).Cp936(), "m_nValue");
        }
        icomm->ReleaseFuncDesc(f);
    }
    // Without these flags, type information that lacked either method would pass, as the checks
    // inside the loop would not run.
    EXPECT_TRUE(sawTrump && sawCards);
}

TEST_F(TableContainerTest, LateBoundSetTrumpMayLeaveOutItsSecondArgument) {
    SiteTable();
    VARIANT one[1] = {plat::ToVariant(SHORT(5))};
    DISPPARAMS params{one, nullptr, 1, 0};
    EXPECT_EQ(
        table->Invoke(TableDisp::SetTrump, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
        S_OK);
    // Invoke takes arguments last to first: element 1 is the trump, 5, and element 0 the second
    // parameter. DISP_E_PARAMNOTFOUND in a VT_ERROR variant is how Automation marks an argument
    // left out, which must work like passing one argument only.
    VARIANT missing[2];
    missing[1] = plat::ToVariant(SHORT(5));
    missing[0].vt = VT_ERROR;
    missing[0].scode = DISP_E_PARAMNOTFOUND;
    DISPPARAMS with_missing{missing, nullptr, 2, 0};
    EXPECT_EQ(table->Invoke(TableDisp::SetTrump, IID_NULL, 0, DISPATCH_METHOD, &with_missing, nullptr,
                            nullptr, nullptr),
              S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(
        table->Invoke(TableDisp::SetTrump, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        DISP_E_BADPARAMCOUNT)
        << "the first has no default";
    EXPECT_EQ(table->SetTrump(5), S_OK) << "the vtable declaration carries the default too";
}

TEST_F(TableContainerTest, SitedSavedLoadedDrawnAndEnumerated) {
    plat::test::ContainerCase c{CLSID_Table, {300, 200}};
    c.change = [](IUnknown* u) { ComPtr<IUnknown>(u).As<ITable>()->SetBkColor(LONG(RGB(0, 100, 60))); };
    c.same = [](IUnknown* saved, IUnknown* loaded) {
        OLE_COLOR a = 0, b = 0;
        ComPtr<IUnknown>(saved).As<ITable>()->get_BackColor(&a);
        ComPtr<IUnknown>(loaded).As<ITable>()->get_BackColor(&b);
        EXPECT_EQ(b, a);
        // Equality alone would also hold if both controls had kept their default colour, so the
        // value set by the change is checked too.
        EXPECT_EQ(b, RGB(0, 100, 60));
    };
    c.points = {IID_IPropertyNotifySink, DIID__ITableEvents};
    plat::test::ExpectContainerParts(c);
}

// The colour page shows the table's background colour; its put is accepted and changes nothing.
TEST_F(TableContainerTest, SetupOpensTheFrameWithTheColourPage) {
    SiteTable();
    // The script is queued before Setup is called, because Setup does not return while its modal
    // frame is open.
    plat::test::ScriptModal([](HWND frame) {
        plat::test::PumpMessages();
        EXPECT_TRUE(plat::test::WindowMatchesGolden(frame, ORVANE_GOLDEN("table_property_frame.png")));
        HWND colours = nullptr;
        // The colour page is recognised by its first swatch, the frame's other children having
        // none.
        for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, plat::kColorPageFirstSwatch)) colours = child;
        ASSERT_TRUE(colours);
        EXPECT_EQ(::SendDlgItemMessage(colours, plat::kPagePropertyList, LB_GETCOUNT, 0, 0), 1)
            << "BackColor";
        plat::test::Click(::GetDlgItem(colours, plat::kColorPageFirstSwatch + 9));
        plat::test::Click(::GetDlgItem(frame, plat::kFrameApply));
        // Apply going grey shows that the page counts the change as accepted, though the colour
        // read at the end is still the one from SiteTable.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(frame, plat::kFrameApply)));
        // Closing the frame ends the modal loop and lets Setup return.
        plat::test::Click(::GetDlgItem(frame, IDCANCEL));
    });
    EXPECT_EQ(table->Setup(), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].caption, "Table Class 属性");
    OLE_COLOR back = 0;
    table->get_BackColor(&back);
    EXPECT_EQ(back, RGB(0, 128, 0));
}

// Keeps only the name of each entry and ends in a comma, so the two lists expand into array
// elements: 41 and 31, 72 in all. A method added to either list is covered without a change here.
#define TABLE_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(ITable, name),
const plat::test::NullCall<ITable> kCalls[] = {ICOMMTABLE_METHODS(TABLE_NULL_CALL)
                                                   ITABLE_METHODS(TABLE_NULL_CALL)};

TEST_F(TableContainerTest, NullPointersAreRefusedByEveryMethod) {
    // The same calls run before and after siting, because the view is built only for the sited
    // table and null must be refused in both states.
    ComPtr<ITable> unsited;
    ASSERT_EQ(unsited.CreateInstance(CLSID_Table), S_OK);
    plat::test::ExpectNullPointersRefused<ITable>(unsited.Get(), kCalls, {"Setup"});
    SiteTable();
    plat::test::ExpectNullPointersRefused<ITable>(table.Get(), kCalls, {"Setup"});
    plat::test::ExpectInvokeRefusesBadArguments(table.Get());
}

} // namespace
