// The browser pane as the table window meets it: registered, created by class id as a child window, shown
// an address it only records and draws.
#include "testing/control_checks.h"
#include "testing/process.h"

#include <outside/browser_iface.h>
#include <platform/clock.h>
#include <platform/comutil.h>
#include <platform/mfc/ui.h>
#include <platform/uitest.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

std::string LibraryPath() {
    // realpath writes up to PATH_MAX bytes into the buffer it is given. If the path cannot be
    // resolved, the configured one is used as it stands.
    char full[PATH_MAX];
    return realpath(BROWSER_LIBRARY, full) ? full : BROWSER_LIBRARY;
}

class BrowserTest : public ::testing::Test {
protected:
    // Registers the library once for the whole suite, since the tests create the pane by its class
    // id and not by a path.
    static void SetUpTestSuite() { ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath()}), 0); }
    void SetUp() override {
        plat::SetClock(&clock);
        CoInitialize(nullptr);
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr));
    }
    // Undoes SetUp in reverse: the pane goes before the window system is reset, and both before
    // COM is closed. SetClock was given the address of a fixture member, so the pointer has to be
    // taken back before the fixture is destroyed.
    void TearDown() override {
        pane.DestroyWindow();
        plat::test::ResetWindowSystem();
        CoUninitialize();
        plat::SetClock(nullptr);
    }
    // Returns a counted reference of its own, which is dropped when the caller's ComPtr goes out
    // of scope.
    plat::ComPtr<IBrowserPane> Browser() {
        plat::ComPtr<IBrowserPane> b;
        EXPECT_EQ(b.QueryFrom(pane.GetControlUnknown()), S_OK);
        return b;
    }
    plat::ManualClock clock;
    CWnd host, pane;
};

TEST_F(BrowserTest, RecordsAndDrawsTheAddressItIsAskedToShow) {
    ASSERT_TRUE(
        pane.CreateControl(CLSID_WebBrowserPane, nullptr, WS_VISIBLE, CRect(10, 10, 310, 60), &host, 36872));
    EXPECT_EQ(pane.GetDlgCtrlID(), 36872);
    auto b = Browser();
    ASSERT_TRUE(b);
    plat::Bstr before;
    EXPECT_EQ(b->LocationURL(before.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(before.Cp936(), "");

    plat::test::PumpMessages();
    // The point lies inside the frame, so it shows the plain background while no address has been
    // given.
    const COLORREF blank = plat::test::ClientPixel(pane, 20, 8);
    EXPECT_EQ(blank, RGB(255, 255, 255));
    plat::Bstr url("http://127.0.0.1/adv?type=1&subtype=1&roomid=3");
    EXPECT_EQ(b->Navigate(url.Get()), S_OK);
    plat::test::PumpMessages();
    plat::Bstr now;
    b->LocationURL(now.ReleaseAndGetAddressOf());
    EXPECT_EQ(now.Cp936(), "http://127.0.0.1/adv?type=1&subtype=1&roomid=3");
    // The scan starts at x 4 and y 2, where OnDraw starts its text, so the frame is not counted.
    // It covers 196 by 18 pixels and asks for more than 50 inked ones, a loose bound that does not
    // depend on exact glyph shapes.
    int inked = 0;
    for (int x = 4; x < 200; ++x)
        for (int y = 2; y < 20; ++y) inked += plat::test::ClientPixel(pane, x, y) != RGB(255, 255, 255);
    EXPECT_GT(inked, 50) << "the address is drawn";
}

TEST_F(BrowserTest, TheDispatchInterfaceReachesTheSameMethods) {
    ASSERT_TRUE(
        pane.CreateControl(CLSID_WebBrowserPane, nullptr, WS_VISIBLE, CRect(0, 0, 100, 40), &host, 36872));
    auto b = Browser();
    plat::Bstr url("https://127.0.0.1/广告");
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    // The VARIANT borrows the string and url stays its owner. Calling VariantClear on arg would
    // free it a second time.
    arg.bstrVal = url.Get();
    // One positional argument and no named ones.
    DISPPARAMS params{&arg, nullptr, 1, 0};
    EXPECT_EQ(
        b->Invoke(BrowserDisp::Navigate, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
        S_OK);
    plat::Bstr now;
    b->LocationURL(now.ReleaseAndGetAddressOf());
    EXPECT_EQ(now.Cp936(), "https://127.0.0.1/广告");
}

TEST_F(BrowserTest, ContainerPartsAndTheArgumentRule) {
    plat::test::ContainerCase c{CLSID_WebBrowserPane};
    c.points = {IID_IPropertyNotifySink};
    plat::test::ExpectContainerParts(c);

    ASSERT_TRUE(pane.CreateControl(CLSID_WebBrowserPane, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40),
                                   &host, 1));
// Expands the interface's own method list into one table entry per method, so a method added to
// IBROWSERPANE_METHODS is tested for null pointers without a change here.
#define BROWSER_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(IBrowserPane, name),
    static const plat::test::NullCall<IBrowserPane> calls[] = {IBROWSERPANE_METHODS(BROWSER_NULL_CALL)};
    plat::test::ExpectNullPointersRefused<IBrowserPane>(Browser().Get(), calls);
    plat::test::ExpectInvokeRefusesBadArguments(Browser().Get());
}

} // namespace
