// The control as a client meets it: registered into the test's registry by the registration program,
// created by class id, its events heard through a sink.
#pragma once

#include "event_log.h"
#include "testing/process.h"
#include "testing/registry.h"

#include <platform/comobj.h>
#include <platform/registry.h>
#include <rules/arithmetic_iface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace rules::test {

inline std::string LibraryPath() {
    char full[PATH_MAX];
    return realpath(RULES_LIBRARY, full) ? full : RULES_LIBRARY;
}

// Runs the registration program in its own process, on this test's registry.
inline int Regsvr(std::vector<std::string> args) {
    return plat::test::RunProgram(REGSVR_PROGRAM, std::move(args));
}

// Every event of _IArithmeticEvents, written down as the plain control's log writes it.
struct EventRecorder {
    EventLog log;

    void StartNewHand(SHORT firstloc) { log.StartNewHand(firstloc); }
    void ExitOneHand() { log.events.push_back("ExitOneHand()"); }
    void StartNewTrick(SHORT loc) { log.StartNewTrick(loc); }
    void ExitOneTrick(SHORT trickno, LONG score, SHORT cardnum, LONG_PTR sorecards, SHORT firstloc) {
        log.ExitOneTrick(trickno, score, cardnum, sorecards, firstloc);
    }
    void SendCard() { log.events.push_back("SendCard()"); }
    void StartDeal(SHORT, SHORT) { log.events.push_back("StartDeal"); }
    void ExitDeal() { log.events.push_back("ExitDeal()"); }
    void OnReceiveCards(SHORT maxloc, SHORT nextloc) { log.OnReceiveCards(maxloc, nextloc); }
    void AfterOneHand(SHORT, SHORT, SHORT, SHORT, LONG, SHORT, LONG_PTR) {
        log.events.push_back("AfterOneHand");
    }
    void LightSend(SHORT issend) { log.LightSend(issend); }
    void LightGuo(SHORT isguo) { log.LightGuo(isguo); }
    void ExitDeclare(SHORT, SHORT) { log.events.push_back("ExitDeclare"); }
    void AutoKouPai() { log.events.push_back("AutoKouPai()"); }
    void AutoGuoPai() { log.AutoGuoPai(); }
    void AutoDeclare() { log.AutoDeclare(); }
    void CloseAutoSend() { log.CloseAutoSend(); }

    static std::span<const plat::DispEntry<EventRecorder>> Map() {
        using S = plat::EventSink<EventRecorder>;
        using R = EventRecorder;
        namespace e = ArithmeticEvent;
        static constexpr plat::DispEntry<EventRecorder> map[] = {
            S::Method<e::StartNewHand, &R::StartNewHand>,   S::Method<e::ExitOneHand, &R::ExitOneHand>,
            S::Method<e::StartNewTrick, &R::StartNewTrick>, S::Method<e::ExitOneTrick, &R::ExitOneTrick>,
            S::Method<e::SendCard, &R::SendCard>,           S::Method<e::StartDeal, &R::StartDeal>,
            S::Method<e::ExitDeal, &R::ExitDeal>,           S::Method<e::OnReceiveCards, &R::OnReceiveCards>,
            S::Method<e::AfterOneHand, &R::AfterOneHand>,   S::Method<e::LightSend, &R::LightSend>,
            S::Method<e::LightGuo, &R::LightGuo>,           S::Method<e::ExitDeclare, &R::ExitDeclare>,
            S::Method<e::AutoKouPai, &R::AutoKouPai>,       S::Method<e::AutoGuoPai, &R::AutoGuoPai>,
            S::Method<e::AutoDeclare, &R::AutoDeclare>,     S::Method<e::CloseAutoSend, &R::CloseAutoSend>,
        };
        return map;
    }
    plat::EventSink<EventRecorder> sink{this, DIID__IArithmeticEvents, Map()};
};

// A late-bound call by dispatch id, the arguments in their declared order.
inline HRESULT InvokeInOrder(IDispatch* d, DISPID id, std::vector<VARIANT> args) {
    std::reverse(args.begin(), args.end()); // COM wants them last first
    DISPPARAMS params{args.data(), nullptr, UINT(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr =
        d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    VariantClear(&result);
    return hr;
}

// A fresh registry with the control registered, and COM, for every test.
class ArithmeticComTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::test::UseRegistryOfThisTest();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(Regsvr({LibraryPath()}), 0);
    }
    void TearDown() override {
        recorder.sink.Unadvise();
        CoUninitialize();
        plat::FailNextTaskAllocations(0);
    }

    // A new control with its rules created and the recorder listening.
    plat::ComPtr<IArithmetic> MakeControl() {
        plat::ComPtr<IArithmetic> a;
        EXPECT_EQ(a.CreateInstance(CLSID_Arithmetic), S_OK);
        if (!a) return a;
        EXPECT_EQ(recorder.sink.Advise(a.Get()), S_OK);
        EXPECT_EQ(a->SetSubType(4), S_OK);
        return a;
    }

    EventRecorder recorder;
};

} // namespace rules::test
