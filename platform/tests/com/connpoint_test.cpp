// Events through connection points: every sink, in advise order, synchronously; failures ignored; the
// source kept alive while it fires.
#include "com_test.h"

namespace {

using plat::ComPtr;

TEST_F(ComTest, EventsReachEverySinkInOrderDespiteAFailingOne) {
    ComPtr<IProbe> probe = plat::MakeObject<CProbe, IProbe>();
    std::vector<std::string> log;
    Listener a{"a", &log};
    Listener failing{"fail", &log, [] { return E_FAIL; }};
    Listener thrower{"throw", &log, []() -> HRESULT { throw _com_error(E_POINTER, IProbe::iid); }};
    Listener c{"c", &log};
    for (Listener* l : {&a, &failing, &thrower, &c}) ASSERT_EQ(l->sink.Advise(probe), S_OK);

    std::vector<std::string> reported;
    plat::SetComErrorHandler([&](const _com_error& e) { reported.push_back(e.ErrorMessage()); });
    EXPECT_EQ(probe->Ring(3), S_OK);
    plat::SetComErrorHandler(nullptr);

    EXPECT_EQ(log, (std::vector<std::string>{"a:3", "fail:3", "throw:3", "c:3", "a:done3,7", "fail:done3,7",
                                             "throw:done3,7", "c:done3,7"}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NE(reported[0].find("E_POINTER"), std::string::npos);
}

TEST_F(ComTest, SinkMayReleaseTheSourceInsideAnEvent) {
    ComPtr<IProbe> probe = plat::MakeObject<CProbe, IProbe>();
    std::vector<std::string> log;
    Listener first{"first", &log};
    Listener releaser{"releaser", &log};
    Listener last{"last", &log};
    for (Listener* l : {&first, &releaser, &last}) ASSERT_EQ(l->sink.Advise(probe), S_OK);
    IProbe* raw = probe.Get();
    // The client's own handler tears everything down: its sinks leave, its pointer goes.
    releaser.act = [&] {
        first.sink.Unadvise();
        releaser.sink.Unadvise();
        last.sink.Unadvise();
        probe.Reset();
        return S_OK;
    };
    raw->AddRef(); // stands for the caller's reference for the length of its call
    EXPECT_EQ(raw->Ring(1), S_OK);
    EXPECT_EQ(CProbe::live, 1);
    raw->Release();
    EXPECT_EQ(CProbe::live, 0);
    // Sinks unadvised by an earlier sink are skipped; nothing fires after the teardown.
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "releaser:1"}));
}

// Held by nothing but a sink's connection, which the sink drops in the first of two events: the object
// lives to the end of the call, through the vtable and through Invoke alike.
TEST_F(ComTest, ObjectWhoseLastReferenceGoesInsideAnEventLivesUntilTheCallReturns) {
    for (bool late_bound : {false, true}) {
        std::vector<std::string> log;
        Listener listener{"l", &log};
        IProbe* raw;
        {
            ComPtr<IProbe> probe = plat::MakeObject<CProbe, IProbe>();
            ASSERT_EQ(listener.sink.Advise(probe), S_OK);
            raw = probe.Get();
        }
        ASSERT_EQ(CProbe::live, 1);
        listener.act = [&] {
            listener.sink.Unadvise();
            return S_OK;
        };
        if (late_bound) {
            VARIANT arg = plat::ToVariant(SHORT(4));
            DISPPARAMS params{&arg, nullptr, 1, 0};
            EXPECT_EQ(raw->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
        } else {
            EXPECT_EQ(raw->Ring(4), S_OK);
        }
        EXPECT_EQ(CProbe::live, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"l:4"}));
    }
}

TEST_F(ComTest, AdviseAndUnadvise) {
    ComPtr<IProbe> probe = plat::MakeObject<CProbe, IProbe>();
    ComPtr<IConnectionPointContainer> cpc = probe.As<IConnectionPointContainer>();
    ASSERT_TRUE(cpc);
    ComPtr<IConnectionPoint> cp;
    EXPECT_EQ(cpc->FindConnectionPoint(IProbe::iid, cp.ReleaseAndGetAddressOf()), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(cpc->FindConnectionPoint(DIID__IProbeEvents, cp.ReleaseAndGetAddressOf()), S_OK);
    IID iid;
    cp->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, DIID__IProbeEvents);

    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    DWORD ca = 0, cb = 0;
    ASSERT_EQ(cp->Advise(&a.sink, &ca), S_OK);
    ASSERT_EQ(cp->Advise(&b.sink, &cb), S_OK);
    EXPECT_NE(ca, cb);
    // An object that is no sink of this interface cannot connect.
    DWORD cx = 0;
    EXPECT_EQ(cp->Advise(probe, &cx), CONNECT_E_CANNOTCONNECT);

    // A sink advised during an event waits for the next one; one unadvised before its turn is skipped.
    Listener late{"late", &log};
    a.act = [&] {
        late.sink.Advise(probe);
        return cp->Unadvise(cb);
    };
    static_cast<CProbe*>(probe.Get())->events().Fire(1, SHORT(1));
    a.act = nullptr;
    static_cast<CProbe*>(probe.Get())->events().Fire(1, SHORT(2));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
    EXPECT_EQ(cp->Unadvise(cb), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(cp->Unadvise(ca), S_OK);
}

} // namespace
