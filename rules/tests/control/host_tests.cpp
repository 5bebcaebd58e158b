// The control in a window, as the play table hosts it: created by class id through CreateControl, sited
// and activated through its OLE interfaces, its events reaching the parent's event-sink map.
#include "com_fixture.h"

#include <platform/clock.h>
#include <platform/mfc/ui.h>
#include <platform/ole.h>
#include <platform/uitest.h>

namespace rules::test {
namespace {

// Parent window of the control. An event reaches a handler when both the control id, 20480, and
// the event id match an entry of the map; LightGuo has none, so it leaves no trace in got.
class Table : public CWnd {
public:
    std::vector<std::string> got;
    void OnLightSend(SHORT issend) { got.push_back("LightSend(" + std::to_string(issend) + ")"); }
    void OnStartNewTrick(SHORT loc) { got.push_back("StartNewTrick(" + std::to_string(loc) + ")"); }
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Table::OnLightSend>(20480, ArithmeticEvent::LightSend),
            plat::OnEvent<&Table::OnStartNewTrick>(20480, ArithmeticEvent::StartNewTrick),
        };
        return map;
    }
};

class ArithmeticHostTest : public ArithmeticComTest {
protected:
    void SetUp() override {
        // The clock is in place before COM and the window exist, and TearDown removes it after
        // both are gone.
        plat::SetClock(&clock);
        ArithmeticComTest::SetUp();
        ASSERT_TRUE(
            table.CreateEx(0, nullptr, "table", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    }
    void TearDown() override {
        // The window goes first, while COM is still up, because the base TearDown calls
        // CoUninitialize.
        table.DestroyWindow();
        plat::test::ResetWindowSystem();
        ArithmeticComTest::TearDown();
        // clock is a member of the fixture, so its address must be withdrawn before the fixture is
        // destroyed.
        plat::SetClock(nullptr);
    }
    plat::ManualClock clock;
    Table table;
};

TEST_F(ArithmeticHostTest, CreateControlSitesAndActivatesItInPlace) {
    CWnd host;
    // The last argument has to equal the control id in Table's map, or its handlers would hear
    // nothing.
    ASSERT_TRUE(host.CreateControl(CLSID_Arithmetic, nullptr, 0, CRect(0, 0, 10, 10), &table, 20480));
    EXPECT_EQ(table.GetDlgItem(20480), &host);
    EXPECT_FALSE(host.IsWindowVisible()) << "created without WS_VISIBLE";

    plat::ComPtr<IUnknown> control(host.GetControlUnknown());
    auto object = control.As<IOleObject>();
    ASSERT_TRUE(object);
    plat::ComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(site.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(site);
    HWND parent = nullptr;
    ASSERT_EQ(site.As<IOleInPlaceSite>()->GetWindow(&parent), S_OK);
    EXPECT_EQ(parent, table.m_hWnd);
    HWND window = nullptr;
    ASSERT_EQ(control.As<IOleWindow>()->GetWindow(&window), S_OK) << "active in place";
    EXPECT_EQ(window, host.m_hWnd);
    SIZEL extent{};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    // OLE extents are in HIMETRIC, units of 0.01 mm, so the width of 10 pixels is converted before
    // comparing.
    EXPECT_EQ(extent.cx, plat::PixelsToHimetric(10));

    auto a = control.As<IArithmetic>();
    a->SetSubType(4);
    a->StartOneTrick(0);
    EXPECT_EQ(table.got, (std::vector<std::string>{"LightSend(1)", "StartNewTrick(0)"}));
    // The test gives up its own references before the host is destroyed, so none of them keeps the
    // control alive past its window.
    a.Reset();
    site.Reset();
    object.Reset();
    control.Reset();
    host.DestroyWindow();
    EXPECT_EQ(host.GetControlUnknown(), nullptr);
}

} // namespace
} // namespace rules::test
