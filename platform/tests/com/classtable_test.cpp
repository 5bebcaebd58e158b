// Creating objects by class id: a control library built in the tree, registered by its own script
// through the registration program, and class objects registered in-process.
#include "com_test.h"
#include "fixture/fixture.h"
#include "registry/regutil.h"
#include "testing/process.h"

#include <climits>
#include <cstdlib>

namespace {

using plat::Bstr;
using plat::ComPtr;

// The absolute path, as the tests compare it with the registered path and look the loaded library
// up by it. If it can't be resolved, the configured path is used as it stands.
std::string FixturePath() {
    char full[PATH_MAX];
    return realpath(FIXTURE_LIBRARY, full) ? full : FIXTURE_LIBRARY;
}

// Runs regsvr in its own process, on the registry this test uses.
int Regsvr(std::vector<std::string> args) {
    // RunProgram waits for the program to end, so the registry can be queried as soon as this
    // returns.
    return plat::test::RunProgram(REGSVR_PROGRAM, std::move(args));
}

// Records the totals announced by a counter: the map ties dispatch id 1 to OnChanged. The sink is
// built with this object's address, so the object must stay in place while the sink is advised.
struct CounterEvents {
    std::vector<LONG> totals;
    void OnChanged(LONG total) { totals.push_back(total); }
    static std::span<const plat::DispEntry<CounterEvents>> Map() {
        static constexpr plat::DispEntry<CounterEvents> map[] = {
            plat::EventSink<CounterEvents>::Method<1, &CounterEvents::OnChanged>};
        return map;
    }
    plat::EventSink<CounterEvents> sink{this, DIID__ICounterEvents, Map()};
};

TEST_F(ComTest, ObjectByClassIdFromARegisteredLibrary) {
    const std::string library = FixturePath();
    ComPtr<ICounter> counter;
    BSTR path = nullptr;
    // Both lookups must fail first, or the successes below would not prove that the registration
    // program caused them.
    EXPECT_EQ(counter.CreateInstance(CLSID_FixtureCounter), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(QueryPathOfRegTypeLib(LIBID_FixtureLib, 1, 0, 0, &path), TYPE_E_LIBNOTREGISTERED);

    ASSERT_EQ(Regsvr({library}), 0);
    ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_FixtureLib, 1, 0, 0, &path), S_OK);
    EXPECT_EQ(plat::BstrToCp936(path), library);
    SysFreeString(path);
    // Version 1.0 is registered; it must not answer for the higher minor version 1.1, nor for
    // major version 2.
    EXPECT_EQ(QueryPathOfRegTypeLib(LIBID_FixtureLib, 1, 1, 0, &path), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(QueryPathOfRegTypeLib(LIBID_FixtureLib, 2, 0, 0, &path), TYPE_E_LIBNOTREGISTERED);
    CLSID clsid{};
    // The name without a version leads to the class, while the class leads back to the name with
    // one.
    EXPECT_EQ(CLSIDFromProgID(u"Fixture.Counter", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_FixtureCounter);
    LPOLESTR progid = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_FixtureCounter, &progid), S_OK);
    EXPECT_EQ(std::u16string(progid), u"Fixture.Counter.1");
    CoTaskMemFree(progid);

    ASSERT_EQ(counter.CreateInstance(u"Fixture.Counter.1"), S_OK);
    EXPECT_TRUE(plat::IsClassLibraryLoaded(library));
    CounterEvents events;
    ASSERT_EQ(events.sink.Advise(counter), S_OK);
    LONG total = 0;
    // The total is reached in two ways, 5 through the interface and then 2 more through Invoke,
    // making 7. The recorded events 5 and 7 show that both ways notify the sink.
    counter.Call(&ICounter::Add, LONG(5), &total);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(plat::DispatchMethod<LONG>(counter, 1, LONG(2)), 7); // late-bound, [retval]
    EXPECT_EQ(events.totals, (std::vector<LONG>{5, 7}));
    // The temporary Bstr ends with this statement, so the name read back next must come from what
    // the counter kept itself.
    counter->SetName(Bstr("牌桌").Get());
    EXPECT_EQ(plat::DispatchMethod<Bstr>(counter, 2).Cp936(), "牌桌");
    card_pair cards[] = {{3, 0}, {4, 1}, {5, 2}};
    // The array travels as an address in an integer, with its length beside it. The expected 12 is
    // the sum of the first members, 3 + 4 + 5.
    EXPECT_EQ(plat::DispatchMethod<LONG>(counter, 5, SHORT(3), LONG_PTR(cards)), 12);

    // Loaded while anything of it lives; unloaded once nothing does.
    CoFreeUnusedLibraries();
    // The counter is still held here, so the request to free unused libraries must leave this one
    // loaded.
    EXPECT_TRUE(plat::IsClassLibraryLoaded(library));
    // The sink is disconnected before the last counter reference goes; the library is then
    // unloaded by the explicit CoFreeUnusedLibraries call.
    events.sink.Unadvise();
    counter.Reset();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(plat::IsClassLibraryLoaded(library));

    ASSERT_EQ(Regsvr({"-u", library}), 0);
    EXPECT_EQ(QueryPathOfRegTypeLib(LIBID_FixtureLib, 1, 0, 0, &path), TYPE_E_LIBNOTREGISTERED);
    EXPECT_EQ(counter.CreateInstance(CLSID_FixtureCounter), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(u"Fixture.Counter", &clsid), CO_E_CLASSSTRING);
    EXPECT_TRUE(plat::reg::KeyExists(HKEY_CLASSES_ROOT, "CLSID")); // NoRemove
    // Unregistering takes away the library's own key, while the shared CLSID parent above stays.
    EXPECT_FALSE(plat::reg::KeyExists(HKEY_CLASSES_ROOT, "TypeLib\\" + plat::GuidToString(LIBID_FixtureLib)));
}

TEST_F(ComTest, OutOfMemoryFromTheTaskAllocatorReachesTheCaller) {
    ASSERT_EQ(Regsvr({FixturePath()}), 0);
    ComPtr<ICounter> counter;
    ASSERT_EQ(counter.CreateInstance(CLSID_FixtureCounter), S_OK);
    card_pair* cards = nullptr;
    // Armed only after the object exists, so that the failure hits the allocation made by Deal and
    // not one made during creation.
    plat::FailNextTaskAllocations(1);
    EXPECT_EQ(counter->Deal(3, &cards), E_OUTOFMEMORY);
    EXPECT_EQ(cards, nullptr);
    // The same through Invoke, the array's address coming back by reference.
    LONG_PTR address = 0;
    plat::FailNextTaskAllocations(1);
    // DispatchMethod turns the failed result into an exception. The one requested failure is then
    // used up, so the same call succeeds on the next line.
    EXPECT_THROW(plat::DispatchMethod(counter, 4, SHORT(3), &address), _com_error);
    plat::DispatchMethod(counter, 4, SHORT(3), &address);
    cards = reinterpret_cast<card_pair*>(address);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards[2].value, 2);
    // The array was allocated by the callee with the task allocator and belongs to the caller, who
    // frees it with the matching function.
    CoTaskMemFree(cards);

    LPOLESTR progid = nullptr;
    plat::FailNextTaskAllocations(1);
    EXPECT_EQ(ProgIDFromCLSID(CLSID_FixtureCounter, &progid), E_OUTOFMEMORY);
}

TEST_F(ComTest, ClassObjectsRegisteredInProcess) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(plat::ClassFactory::Make(&plat::CreateInstanceOf<CProbe>, nullptr, IID_IClassFactory,
                                       factory.PutVoid()),
              S_OK);
    DWORD inproc = 0, local = 0;
    // The cookie written to inproc is the handle for revoking this registration later.
    ASSERT_EQ(CoRegisterClassObject(CLSID_Probe, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &inproc),
              S_OK);
    ComPtr<IProbe> probe;
    ASSERT_EQ(probe.CreateInstance(CLSID_Probe), S_OK);
    ComPtr<IUnknown> outer = plat::MakeObject<CProbe>();
    ComPtr<IUnknown> inner;
    // Passing an outer object asks for aggregation, which this factory refuses.
    EXPECT_EQ(CoCreateInstance(CLSID_Probe, outer, CLSCTX_ALL, IID_IUnknown, inner.PutVoid()),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoRevokeClassObject(inproc), S_OK);
    // A cookie is good for one revocation; after it the class can't be found either.
    EXPECT_EQ(CoRevokeClassObject(inproc), CO_E_OBJNOTREG);
    EXPECT_EQ(probe.CreateInstance(CLSID_Probe), REGDB_E_CLASSNOTREG);

    // A class offered to other processes is found only when that context is asked for.
    ASSERT_EQ(CoRegisterClassObject(CLSID_Probe, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &local),
              S_OK);
    // The registration is the same in both calls and only the requested context differs, so the
    // first must miss it and the second find it.
    EXPECT_EQ(probe.CreateInstance(CLSID_Probe, nullptr, CLSCTX_INPROC_SERVER), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(probe.CreateInstance(CLSID_Probe, nullptr, CLSCTX_LOCAL_SERVER), S_OK);
    probe.Reset();
    CoRevokeClassObject(local);

    CoUninitialize();
    EXPECT_EQ(probe.CreateInstance(CLSID_Probe), CO_E_NOTINITIALIZED);
    // The test began with COM initialised, so this balances the call above and leaves the state as
    // it was.
    CoInitialize(nullptr);
}

} // namespace
