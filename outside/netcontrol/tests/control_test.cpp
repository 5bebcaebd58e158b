// The control as the client meets it: registered by the registration program, created by class id as a
// hidden child 20481 of a window, called late-bound by dispatch id, its events heard through the site.
#include "loopback.h"
#include "testing/control_checks.h"

#include <vynsock/net_iface.h>

#include <platform/comutil.h>
#include <platform/ctlsite.h>
#include <platform/registry.h>
#include <testing/process.h>

#include <climits>

using namespace vynsock::test;
using plat::Bstr;
using plat::DispatchMethod;

namespace {

std::string LibraryPath() {
    char full[PATH_MAX];
    return realpath(VYNSOCK_LIBRARY, full) ? full : VYNSOCK_LIBRARY;
}

class VynSockTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::ResetWindowSystem();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string registry = std::string(std::getenv("ORVANE_TEST_DIR")) + "/" + info->name() + "/registry";
        setenv("ORVANE_REGISTRY", registry.c_str(), 1);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(plat::test::RunProgram(REGSVR_PROGRAM, {LibraryPath()}), 0);
        parent =
            CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent);
        site = plat::ControlSite::New();
        ASSERT_EQ(site->Create(CLSID_VynSock, parent, RECT{0, 0, 0, 0}, kNetControlId, 0,
                               [this](DISPID id, DISPPARAMS& p) { return OnEvent(id, p); }),
                  S_OK);
        ASSERT_EQ(net.QueryFrom(site->Control()), S_OK);
    }
    void TearDown() override {
        net.Reset();
        if (site) {
            site->Close();
            site->Release();
        }
        DestroyWindow(parent);
        CoUninitialize();
    }

    // Events in order: ConnectResult's value, or DataArrived's bytes (copied at once).
    HRESULT OnEvent(DISPID id, DISPPARAMS& p) {
        if (insideCall) ++reentered;
        if (id == NetControlEvent::ConnectResult && p.cArgs == 1) {
            results.push_back(p.rgvarg[0].iVal);
        } else if (id == NetControlEvent::DataArrived && p.cArgs == 2) {
            // Arguments come last first: the length, then the variant with the address.
            auto* bytes = static_cast<const BYTE*>(plat::VariantToPointer(p.rgvarg[1]));
            data.emplace_back(bytes, bytes + p.rgvarg[0].lVal);
            if (onData) onData();
        }
        PostThreadMessage(GetCurrentThreadId(), WM_NULL, 0, 0);
        return S_OK;
    }

    LONG Call(DISPID id, LONG count) { return DispatchMethod<LONG>(net.Get(), id, count); }

    void ConnectToPeer() {
        insideCall = true;
        EXPECT_EQ(DispatchMethod<LONG>(net.Get(), NetControlDisp::Connect, Bstr("127.0.0.1"), peer.Port()),
                  1);
        insideCall = false;
        peer.Accept();
        ASSERT_TRUE(PumpUntil([&] { return !results.empty(); }));
        ASSERT_EQ(results, std::vector<SHORT>{1});
        DispatchMethod(net.Get(), NetControlDisp::Configure, LONG(60000));
    }

    HWND parent = nullptr;
    plat::ControlSite* site = nullptr;
    plat::ComPtr<IDispatch> net;
    Peer peer;
    std::vector<SHORT> results;
    std::vector<std::vector<BYTE>> data;
    std::function<void()> onData;
    bool insideCall = false;
    int reentered = 0;
};

TEST_F(VynSockTest, HostedHiddenAsChild20481) {
    HWND child = GetDlgItem(parent, kNetControlId);
    ASSERT_TRUE(child);
    EXPECT_FALSE(IsWindowVisible(child));
    plat::ComPtr<IProvideClassInfo2> info;
    ASSERT_EQ(info.QueryFrom(site->Control()), S_OK);
    GUID source;
    ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, NetControlEvents::iid);
    plat::ComPtr<INetControl> dual;
    EXPECT_EQ(dual.QueryFrom(site->Control()), S_OK);
}

TEST_F(VynSockTest, TheCallersSequenceByDispatchId) {
    ConnectToPeer();
    // The entry message goes out from the address it was built at; the header and the rest come back as
    // two events, each with a pointer-sized address.
    std::vector<BYTE> frame = Bytes(65, 3);
    EXPECT_EQ(
        DispatchMethod<SHORT>(net.Get(), NetControlDisp::Send, LONG_PTR(frame.data()), SHORT(65), SHORT(0)),
        65);
    EXPECT_EQ(peer.Read(65), frame);
    onData = [&] {
        insideCall = true;
        Call(NetControlDisp::Receive, data.size() == 1 ? 17 : 32);
        insideCall = false;
    };
    insideCall = true;
    EXPECT_EQ(Call(NetControlDisp::Receive, 32), 1);
    insideCall = false;
    peer.Write(Bytes(49, 1));
    ASSERT_TRUE(PumpUntil([&] { return data.size() == 2; }));
    std::vector<BYTE> back = data[0];
    back.insert(back.end(), data[1].begin(), data[1].end());
    EXPECT_EQ(back, Bytes(49, 1));
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(Call(NetControlDisp::Receive, 0x10000000), 0) << "a huge count is refused";
    DispatchMethod(net.Get(), NetControlDisp::Close);
    EXPECT_TRUE(peer.SeesEnd());
    EXPECT_EQ(
        DispatchMethod<SHORT>(net.Get(), NetControlDisp::Send, LONG_PTR(frame.data()), SHORT(65), SHORT(0)),
        0);
}

TEST_F(VynSockTest, ARefusedPortAndANullFrame) {
    LONG port = peer.Port();
    peer.StopListening();
    DispatchMethod(net.Get(), NetControlDisp::SetProxy, SHORT(1), Bstr(""), LONG(0));
    DispatchMethod(net.Get(), NetControlDisp::Close);
    DispatchMethod<LONG>(net.Get(), NetControlDisp::Connect, Bstr("127.0.0.1"), port);
    ASSERT_TRUE(PumpUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<SHORT>{0});
    EXPECT_EQ(DispatchMethod<SHORT>(net.Get(), NetControlDisp::Send, LONG_PTR(0), SHORT(49), SHORT(0)), 0);
    // Out-pointers checked by the dual interface.
    plat::ComPtr<INetControl> dual;
    ASSERT_EQ(dual.QueryFrom(site->Control()), S_OK);
    EXPECT_EQ(dual->Receive(4, nullptr), E_POINTER);
    EXPECT_EQ(dual->Connect(nullptr, 1, nullptr), E_POINTER);
}

TEST_F(VynSockTest, TheHostMayLetGoOfTheControlInsideAnEvent) {
    ConnectToPeer();
    onData = [&] {
        net.Reset();
        site->Close(); // the last reference goes while the control is raising the event
        site->Release();
        site = nullptr;
    };
    Call(NetControlDisp::Receive, 4);
    peer.Write(Bytes(12));
    ASSERT_TRUE(PumpUntil([&] { return !data.empty(); }));
    plat::test::PumpMessages();
    EXPECT_EQ(data.size(), 1u);
    EXPECT_TRUE(peer.SeesEnd());
}

TEST_F(VynSockTest, ContainerPartsAndTheArgumentRule) {
    plat::test::ContainerCase c{CLSID_VynSock};
    c.points = {IID_IPropertyNotifySink, NetControlEvents::iid};
    plat::test::ExpectContainerParts(c);

#define NET_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(INetControl, name),
    static const plat::test::NullCall<INetControl> calls[] = {INETCONTROL_METHODS(NET_NULL_CALL)};
    plat::test::ExpectNullPointersRefused<INetControl>(net.As<INetControl>().Get(), calls);
    plat::test::ExpectInvokeRefusesBadArguments(net.Get());
}

} // namespace
