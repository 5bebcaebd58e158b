/*
 * Tests how a CWnd hosts an ActiveX control and how the control's events reach the parent window.
 * SetUp registers a class factory for CTestCtl, so CreateControl can make one from its CLSID. The
 * control logs calls from its container in g_calls and its end in g_released, and tests compare
 * these with the expected order. Events go the other way: Raise fires them, and Host's map picks a
 * handler by control id and dispatch id. The last tests drive plat::ControlSite directly, with no
 * CWnd around the control.
 */
#include "platform/comctl.h"
#include "platform/ctlsite.h"
#include "wnd_fixture.h"

namespace {

using plat::ComPtr;

#define ITESTCTL_METHODS(X) X(Method, 1, Raise, (SHORT value))
PLAT_INTERFACE(ITestCtl, IDispatch, "{0D5B8E21-6A4C-4F0E-8D2B-3C7A9E15F402}", ITESTCTL_METHODS);
// The numbers are the dispatch ids that Host's event map refers to.
#define TEST_EVENTS(X) X(1, Value, (SHORT value)) X(2, Text, (LONG n, BSTR text)) X(3, Other, ())
PLAT_EVENTS(TestEvents, "_ITestEvents", "{0D5B8E22-6A4C-4F0E-8D2B-3C7A9E15F402}", TEST_EVENTS);
constexpr CLSID CLSID_TestCtl = plat::MakeGuid("{0D5B8E23-6A4C-4F0E-8D2B-3C7A9E15F402}");

// Global because the factory creates the controls and the tests hold no CTestCtl pointer to ask.
// SetUp resets both, since they outlive a single test.
int g_released = 0;
std::vector<std::string> g_calls; // what the container asked of the control, in order

// A small windowed control: Raise fires event 1 (SHORT), event 2 (LONG, BSTR) and event 3 (nothing).
// It writes down every call its container makes on it.
class CTestCtl : public plat::Control<CTestCtl, ITestCtl> {
public:
    using Base = plat::Control<CTestCtl, ITestCtl>;
    static const plat::CoClassDesc& CoClass() {
        static const plat::CoClassDesc d{&CLSID_TestCtl, "TestCtl", &ITestCtl::Desc(), &TestEvents::Desc()};
        return d;
    }
    HRESULT STDMETHODCALLTYPE Raise(SHORT value) {
        TestEvents::Value(Events(), value);
        // text is freed when Raise returns, so a handler that wants to keep the string must copy
        // it, as Host::OnText does by converting it.
        plat::Bstr text("事件");
        TestEvents::Text(Events(), LONG(value * 10), text.Get());
        TestEvents::Other(Events());
        return S_OK;
    }

    // This and the following overrides log first and forward afterwards, so calls made from inside
    // the base implementation appear later in g_calls. The suffixes record which pointers the
    // container supplied.
    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* c, QACONTROL* q) {
        g_calls.push_back(std::string("QuickActivate") + (c && c->pClientSite ? " site" : "") +
                          (c && c->pUnkEventSink ? " sink" : ""));
        return Base::QuickActivate(c, q);
    }
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) {
        g_calls.push_back(site ? "SetClientSite" : "SetClientSite(null)");
        return Base::SetClientSite(site);
    }
    HRESULT STDMETHODCALLTYPE InitNew() {
        g_calls.push_back("InitNew");
        return Base::InitNew();
    }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) {
        g_calls.push_back("SetExtent " + std::to_string(size->cx) + "x" + std::to_string(size->cy));
        return Base::SetExtent(aspect, size);
    }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, const MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                                     LPCRECT pos) {
        g_calls.push_back("DoVerb " + std::to_string(verb));
        return Base::DoVerb(verb, msg, site, index, parent, pos);
    }
    HWND CreateControlWindow(HWND parent, const RECT& pos) override {
        g_calls.push_back("CreateControlWindow " + std::to_string(pos.left) + "," + std::to_string(pos.top) +
                          " " + std::to_string(pos.right - pos.left) + "x" +
                          std::to_string(pos.bottom - pos.top));
        return ControlCore::CreateControlWindow(parent, pos);
    }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT pos, LPCRECT clip) {
        g_calls.push_back("SetObjectRects " + std::to_string(pos->left) + "," + std::to_string(pos->top));
        return Base::SetObjectRects(pos, clip);
    }
    void OnDraw(HDC, const RECT& r) override {
        g_calls.push_back("OnDraw " + std::to_string(r.right - r.left) + "x" +
                          std::to_string(r.bottom - r.top));
    }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() {
        g_calls.push_back("InPlaceDeactivate");
        return Base::InPlaceDeactivate();
    }
    HRESULT STDMETHODCALLTYPE Close(DWORD save) {
        g_calls.push_back("Close");
        return Base::Close(save);
    }
    // Runs when the last reference goes, so g_released counts finished controls and not Release
    // calls.
    void FinalRelease() { ++g_released; }
};

class Host : public CWnd {
public:
    std::vector<std::string> got;
    void OnValue(SHORT v) { got.push_back("value " + std::to_string(v)); }
    void OnText(LONG n, BSTR s) { got.push_back("text " + std::to_string(n) + " " + plat::BstrToCp936(s)); }
    void OnOther(SHORT v) { got.push_back("other " + std::to_string(v)); }
    // The map is static because the returned span only points at it. Control 300 is listed for
    // events 1 and 2, control 301 for event 1, and event 3 for neither.
    std::span<const plat::EventSinkEntry> GetEventSinkMap() const override {
        static constexpr plat::EventSinkEntry map[] = {
            plat::OnEvent<&Host::OnValue>(300, 1),
            plat::OnEvent<&Host::OnText>(300, 2),
            plat::OnEvent<&Host::OnOther>(301, 1),
        };
        return map;
    }
};

class CtlHostTest : public WndTest {
protected:
    void SetUp() override {
        WndTest::SetUp();
        CoInitialize(nullptr);
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(plat::ClassFactory::Make(&plat::CreateInstanceOf<CTestCtl>, nullptr, IID_IClassFactory,
                                           factory.PutVoid()),
                  S_OK);
        // REGCLS_MULTIPLEUSE lets one factory serve several creations, which the tests with two
        // controls need. The cookie is kept for TearDown to revoke the registration.
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_TestCtl, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
        g_released = 0;
        g_calls.clear();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    }
    void TearDown() override {
        WndTest::TearDown();
        CoRevokeClassObject(cookie);
    }
    // Reaches the control through its interface, as an outside client would. ASSERT_EQ returns
    // from this helper only, so after a failed query the calling test still goes on.
    static void Raise(CWnd& ctl, SHORT v) {
        ComPtr<ITestCtl> c;
        ASSERT_EQ(c.QueryFrom(ctl.GetControlUnknown()), S_OK);
        c->Raise(v);
    }
    DWORD cookie = 0;
    Host host;
};

TEST_F(CtlHostTest, EventsReachTheParentsMapByControlAndDispatchId) {
    CWnd a, b;
    ASSERT_TRUE(a.CreateControl(CLSID_TestCtl, "Felto.Poke", WS_VISIBLE, CRect(0, 0, 50, 20), &host, 300));
    ASSERT_TRUE(b.CreateControl(CLSID_TestCtl, nullptr, WS_VISIBLE, CRect(0, 30, 50, 50), &host, 301));
    EXPECT_EQ(host.GetDlgItem(300), &a);
    EXPECT_EQ(::GetDlgCtrlID(b), 301);
    CString name;
    a.GetWindowText(name);
    EXPECT_EQ(name, "Felto.Poke");

    Raise(a, 7);
    Raise(b, 8);
    // Raise(a, 7) delivers 7 and then 7 * 10 = 70 with the text. Raise(b, 8) delivers its first
    // event only, because the map has no text entry for 301.
    EXPECT_EQ(host.got, (std::vector<std::string>{"value 7", "text 70 事件", "other 8"}))
        << "unlisted events are ignored";
}

TEST_F(CtlHostTest, TheWrapperHoldsTheControlAsLongAsItsWindow) {
    {
        CWnd a;
        ASSERT_TRUE(a.CreateControl(CLSID_TestCtl, nullptr, 0, CRect(0, 0, 5, 5), &host, 300));
        EXPECT_EQ(g_released, 0);
        HWND h = a.m_hWnd;
        a.DestroyWindow();
        EXPECT_EQ(g_released, 1) << "gone with its window";
        EXPECT_FALSE(::IsWindow(h));
    }
    {
        CWnd b;
        ASSERT_TRUE(b.CreateControl(CLSID_TestCtl, nullptr, 0, CRect(0, 0, 5, 5), &host, 300));
    }
    // Nobody called DestroyWindow on b, so its destructor had to. A count of exactly 2 also shows
    // that the destructor of a did not release its control a second time.
    EXPECT_EQ(g_released, 2) << "gone with the wrapper";

    CWnd c;
    // No class is registered under this id, so creation fails and the wrapper must be left without
    // a window.
    EXPECT_FALSE(c.CreateControl(plat::MakeGuid("{00000000-1111-2222-3333-444444444444}"), nullptr, 0,
                                 CRect(), &host, 302));
    EXPECT_EQ(c.m_hWnd, nullptr);
}

TEST_F(CtlHostTest, AnEventAfterTheParentIsGoneGoesNowhere) {
    auto* parent = new Host;
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CWnd a;
    ASSERT_TRUE(a.CreateControl(CLSID_TestCtl, nullptr, 0, CRect(0, 0, 5, 5), parent, 300));
    // This reference is needed to fire an event once the parent object has been deleted.
    ComPtr<ITestCtl> c;
    ASSERT_EQ(c.QueryFrom(a.GetControlUnknown()), S_OK);
    // Detach must come before delete: a CWnd destroys its window in its destructor, and that would
    // take the child control along. This way the event finds a living parent window with no object
    // behind it, and Raise must still succeed.
    parent->Detach(); // the window lives on without its object
    delete parent;
    EXPECT_EQ(c->Raise(1), S_OK);
}

TEST_F(CtlHostTest, CreateControlSitesAndActivatesTheControlThroughItsOleInterfaces) {
    CWnd a;
    ASSERT_TRUE(a.CreateControl(CLSID_TestCtl, nullptr, WS_VISIBLE, CRect(10, 20, 60, 40), &host, 300));
    // SetExtent takes HIMETRIC units, 2540 to the inch: at 96 dots per inch 50 * 2540 / 96 rounds
    // to 1323 and 20 * 2540 / 96 to 529. Verb -5 is OLEIVERB_INPLACEACTIVATE. It comes after site,
    // initial state and size, because activation creates the window.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"QuickActivate site sink", "SetClientSite", "InitNew",
                                                 "SetExtent 1323x529", "DoVerb -5",
                                                 "CreateControlWindow 10,20 50x20"}));
    EXPECT_EQ(::GetParent(a), host.m_hWnd);
    EXPECT_EQ(::GetDlgCtrlID(a), 300);
    EXPECT_TRUE(a.IsWindowVisible());
    auto object = ComPtr<IUnknown>(a.GetControlUnknown()).As<IOleObject>();
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(object->GetClientSite(site.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(site.As<IOleInPlaceSite>()) << "sited in place";
    site.Reset();
    // object is a counted reference to the control. If it were kept, g_released would still be 0
    // after DestroyWindow.
    object.Reset();

    g_calls.clear();
    a.DestroyWindow();
    // The site is taken away last, so the control still has it while it deactivates and closes.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"InPlaceDeactivate", "Close", "SetClientSite(null)"}));
    EXPECT_EQ(g_released, 1);
}

// What an "AtlAxWin" host does with the same site: create by text, move, draw, close.
TEST_F(CtlHostTest, ASiteMovesDrawsAndClosesItsControl) {
    plat::ControlSite* site = plat::ControlSite::New();
    ASSERT_EQ(site->Create(plat::GuidToString(CLSID_TestCtl), host.m_hWnd, CRect(0, 0, 30, 30), 7, 0), S_OK);
    EXPECT_FALSE(::IsWindowVisible(site->Window())) << "shown only with WS_VISIBLE";
    EXPECT_EQ(::GetDlgItem(host, 7), site->Window());
    // Drops the calls made during creation, so the list below holds only those from Move and Draw.
    g_calls.clear();
    site->Move(CRect(5, 6, 25, 26));
    // ScreenToClient converts one POINT, so just left and top become client coordinates. Right and
    // bottom stay in screen coordinates and are not checked.
    RECT r;
    ::GetWindowRect(site->Window(), &r);
    ::ScreenToClient(host, reinterpret_cast<POINT*>(&r));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 6);
    CClientDC dc(&host);
    EXPECT_EQ(site->Draw(dc.m_hDC, CRect(0, 0, 20, 10)), S_OK);
    // The new rectangle is 20 by 20 pixels, and 20 * 2540 / 96 rounds to 529. Draw passes its own
    // 20 by 10 rectangle to OnDraw without resizing the control.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetObjectRects 5,6", "SetExtent 529x529", "OnDraw 20x10"}));
    site->Close();
    // Close lets go of the control at once, although the site object itself lives on until the
    // Release below.
    EXPECT_EQ(site->Control(), nullptr);
    EXPECT_EQ(g_released, 1);
    site->Release();
}

// A control without the OLE object interfaces still gets a child with its id, and no events.
TEST_F(CtlHostTest, AnObjectWithoutOleInterfacesGetsAPlaceholder) {
    // Offers IPersist and no IOleObject, so the site has nothing to activate in place.
    class CPlain : public plat::Object<CPlain, IPersist> {
    public:
        HRESULT STDMETHODCALLTYPE GetClassID(CLSID* c) {
            *c = CLSID_NULL;
            return S_OK;
        }
    };
    auto plain = plat::MakeObject<CPlain>();
    plat::ControlSite* site = plat::ControlSite::New();
    ASSERT_EQ(site->Attach(plain.Get(), host.m_hWnd, CRect(0, 0, 5, 5), 9, WS_VISIBLE), S_OK);
    EXPECT_TRUE(site->HasPlaceholder());
    EXPECT_EQ(::GetDlgItem(host, 9), site->Window());
    // Hidden although WS_VISIBLE was asked for: the placeholder is there to be found by its id,
    // not to be seen.
    EXPECT_FALSE(::IsWindowVisible(site->Window()));
    site->Close();
    EXPECT_EQ(::GetDlgItem(host, 9), nullptr);
    site->Release();
}

} // namespace
