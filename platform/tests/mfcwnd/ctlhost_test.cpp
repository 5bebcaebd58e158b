#include "platform/comobj.h"
#include "wnd_fixture.h"

namespace {

using plat::ComPtr;

struct ITestCtl : IDispatch {
    static constexpr IID iid = plat::MakeGuid("{0D5B8E21-6A4C-4F0E-8D2B-3C7A9E15F402}");
    using Base = IDispatch;
    virtual HRESULT STDMETHODCALLTYPE Raise(SHORT value) = 0;
};
constexpr IID DIID_TestEvents = plat::MakeGuid("{0D5B8E22-6A4C-4F0E-8D2B-3C7A9E15F402}");
constexpr CLSID CLSID_TestCtl = plat::MakeGuid("{0D5B8E23-6A4C-4F0E-8D2B-3C7A9E15F402}");

int g_released = 0;

// A small windowed control: Raise fires event 1 (SHORT), event 2 (LONG, BSTR) and event 3 (nothing).
class CTestCtl : public plat::Object<CTestCtl, ITestCtl, IConnectionPointContainer, plat::IWindowedControl> {
public:
    HRESULT STDMETHODCALLTYPE Raise(SHORT value) {
        events_.Fire(1, value);
        plat::Bstr text("事件");
        events_.Fire(2, LONG(value * 10), text.Get());
        events_.Fire(3);
        return S_OK;
    }
    static auto DispatchMap() {
        static constexpr DispEntry map[] = {Method<1, &CTestCtl::Raise>};
        return std::span(map);
    }
    HWND STDMETHODCALLTYPE CreateControlWindow(HWND parent, const RECT* r, UINT id, DWORD style) {
        hwnd_ = ::CreateWindowEx(0, AfxRegisterWndClass(0), "", style, r->left, r->top, r->right - r->left,
                                 r->bottom - r->top, parent, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr,
                                 nullptr);
        return hwnd_;
    }
    HRESULT STDMETHODCALLTYPE GetEventSourceIid(IID* source) {
        *source = DIID_TestEvents;
        return S_OK;
    }
    void FinalRelease() {
        ++g_released;
        if (::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    }

private:
    plat::ConnectionPoint events_{this, DIID_TestEvents};
    HWND hwnd_ = nullptr;
};

class Host : public CWnd {
public:
    std::vector<std::string> got;
    void OnValue(SHORT v) { got.push_back("value " + std::to_string(v)); }
    void OnText(LONG n, BSTR s) { got.push_back("text " + std::to_string(n) + " " + plat::BstrToCp936(s)); }
    void OnOther(SHORT v) { got.push_back("other " + std::to_string(v)); }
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
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_TestCtl, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
        g_released = 0;
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    }
    void TearDown() override {
        WndTest::TearDown();
        CoRevokeClassObject(cookie);
    }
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
    EXPECT_EQ(g_released, 2) << "gone with the wrapper";

    CWnd c;
    EXPECT_FALSE(c.CreateControl(plat::MakeGuid("{00000000-1111-2222-3333-444444444444}"), nullptr, 0,
                                 CRect(), &host, 302));
    EXPECT_EQ(c.m_hWnd, nullptr);
}

TEST_F(CtlHostTest, AnEventAfterTheParentIsGoneGoesNowhere) {
    auto* parent = new Host;
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CWnd a;
    ASSERT_TRUE(a.CreateControl(CLSID_TestCtl, nullptr, 0, CRect(0, 0, 5, 5), parent, 300));
    ComPtr<ITestCtl> c;
    ASSERT_EQ(c.QueryFrom(a.GetControlUnknown()), S_OK);
    parent->Detach(); // the window lives on without its object
    delete parent;
    EXPECT_EQ(c->Raise(1), S_OK);
}

} // namespace
