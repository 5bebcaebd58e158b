// Shared pieces of the COM tests: a fresh registry and COM per test, an in-process dual object with
// events, and a listener for its events.
#pragma once

#include "platform/comobj.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

inline constexpr CLSID CLSID_Probe = plat::MakeGuid("{7E1F0A52-3C9B-4D1E-8A6F-1B2C3D4E5F01}");
// The probe's connection point and every Listener's sink are both built with this IID; Advise
// refuses an object that does not answer for it with CONNECT_E_CANNOTCONNECT.
inline constexpr IID DIID__IProbeEvents = plat::MakeGuid("{7E1F0A52-3C9B-4D1E-8A6F-1B2C3D4E5F02}");

struct IProbe : IDispatch {
    static constexpr IID iid = plat::MakeGuid("{7E1F0A52-3C9B-4D1E-8A6F-1B2C3D4E5F03}");
    using Base = IDispatch;
    // dispid 1: *out = a + b + c + the length of text.
    virtual HRESULT STDMETHODCALLTYPE Mix(SHORT a, LONG b, LONG_PTR c, BSTR text, LONGLONG* out) = 0;
    // dispid 2: raises Rung(n) (event 1), then Done(n, 7) (event 2).
    virtual HRESULT STDMETHODCALLTYPE Ring(SHORT n) = 0;
    // dispid 3: fails with the given code.
    virtual HRESULT STDMETHODCALLTYPE Fail(LONG hr) = 0;
    // dispid -501, a property.
    virtual HRESULT STDMETHODCALLTYPE get_Colour(ULONG* c) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Colour(ULONG c) = 0;
};

class CProbe : public plat::Object<CProbe, IProbe, IConnectionPointContainer> {
public:
    // Counts the probes that exist, up in the constructor and down in the destructor, so a test
    // can tell when the last reference has really gone.
    static inline int live = 0;
    CProbe() { ++live; }
    ~CProbe() { --live; }

    HRESULT STDMETHODCALLTYPE Mix(SHORT a, LONG b, LONG_PTR c, BSTR text, LONGLONG* out) override {
        if (!out) return E_POINTER;
        *out = a + b + c + LONGLONG(SysStringLen(text));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Ring(SHORT n) override {
        // Must be taken before the first Fire: a handler may drop the last outside reference, and
        // rings_ and events_ are still touched after it. If nothing else holds the probe, it is
        // destroyed when `hold` leaves scope at the return.
        auto hold = KeepAlive(); // members are used after the first event
        events_.Fire(1, n);
        ++rings_;
        events_.Fire(2, n, LONG(7));
        return S_OK;
    }
    // Passes the code back untouched, so success codes such as S_FALSE can be tried as well as
    // failures.
    HRESULT STDMETHODCALLTYPE Fail(LONG hr) override { return HRESULT(hr); }
    HRESULT STDMETHODCALLTYPE get_Colour(ULONG* c) override {
        *c = colour_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Colour(ULONG c) override {
        colour_ = c;
        return S_OK;
    }

    // Invoke finds its targets here by dispatch id. Id -501 appears twice, and the call's
    // property-get or property-put flag picks the entry. The table is static, so the returned span
    // stays valid.
    static auto DispatchMap() {
        static constexpr DispEntry map[] = {
            Method<1, &CProbe::Mix>,
            Method<2, &CProbe::Ring>,
            Method<3, &CProbe::Fail>,
            PropGet<-501, &CProbe::get_Colour>,
            PropPut<-501, &CProbe::put_Colour>,
        };
        return std::span(map);
    }
    // Lets a test fire one event alone, without the second one that Ring adds.
    plat::ConnectionPoint& events() { return events_; }

private:
    int rings_ = 0;
    ULONG colour_ = 0;
    plat::ConnectionPoint events_{this, DIID__IProbeEvents};
};

// Records the probe's events as "name:args"; `act` runs inside each Rung event.
struct Listener {
    std::string name;
    // Not owned. Several listeners share one log, which is what makes the order between sinks
    // visible.
    std::vector<std::string>* log;
    std::function<HRESULT()> act;

    // The entry is written before `act` runs, so the event is on record even when `act` fails or
    // throws.
    HRESULT OnRung(SHORT n) {
        log->push_back(name + ":" + std::to_string(n));
        return act ? act() : S_OK;
    }
    void OnDone(SHORT n, LONG m) {
        log->push_back(name + ":done" + std::to_string(n) + "," + std::to_string(m));
    }

    static std::span<const plat::DispEntry<Listener>> Map() {
        using S = plat::EventSink<Listener>;
        static constexpr plat::DispEntry<Listener> map[] = {S::Method<1, &Listener::OnRung>,
                                                            S::Method<2, &Listener::OnDone>};
        return map;
    }
    plat::EventSink<Listener> sink{this, DIID__IProbeEvents, Map()};
};

class ComTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One directory per test, such as ComTest.AdviseAndUnadvise/registry under
        // ORVANE_TEST_DIR, so keys written by one test are not seen by another.
        path_ = std::string(std::getenv("ORVANE_TEST_DIR")) + "/" + info->test_suite_name() + "." +
                info->name() + "/registry";
        setenv("ORVANE_REGISTRY", path_.c_str(), 1);
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        plat::FailNextTaskAllocations(0);
        // The test body's own pointers are gone by now, so a count above zero means a reference
        // was leaked.
        EXPECT_EQ(CProbe::live, 0);
    }
    std::string path_;
};
