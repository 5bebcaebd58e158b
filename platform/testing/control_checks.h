// Checks every control of ours meets the same way: the container parts (siting, the interfaces a
// container asks for, saving to a stream, a storage and a property bag and loading into a new instance,
// drawing, data, connection points), and the argument rule over every method of its interfaces (null
// out-pointers and null card arrays are E_POINTER, through the vtable and through Invoke; nothing crashes).
#pragma once

#include "testing/container.h"

#include <platform/comiface.h>
#include <platform/comtypes.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace plat::test {

struct ContainerCase {
    CLSID clsid;
    SIZE size{160, 120};
    // Gives the sited control properties of its own before it is saved.
    std::function<void(IUnknown* control)> change;
    // Expects `loaded` to have the properties `saved` had.
    std::function<void(IUnknown* saved, IUnknown* loaded)> same;
    // The control's connection points, in order.
    std::vector<IID> points;
};

// Sites a new control in a RecordingContainer and goes through every container part; returns the first
// container's record of calls for more checks.
std::vector<std::string> ExpectContainerParts(const ContainerCase& c);

// The size of the toolbox bitmap the registration names ("<library>, <id>"), read from the library's own
// resources once the class table has loaded it; {0, 0} when there is none.
SIZE ToolboxBitmapSize(const CLSID& clsid);

// The bytes a stream holds, and a new memory stream holding bytes (at its start).
std::vector<uint8_t> StreamBytes(IStream* stream);
ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes);

// ---- The argument rule over every method ----

// One method of interface I called through the vtable with every pointer null and every count `n`.
template <class I> struct NullCall {
    const char* name;
    HRESULT (*call)(I* itf, SHORT n);
    bool has_out;   // an out-pointer (the caller's slot for a result)
    bool has_cards; // a pointer to described records (a card array)
};

template <class T> T NullOr(SHORT n) {
    if constexpr (std::is_pointer_v<T>)
        return nullptr;
    else if constexpr (sizeof(T) == 8)
        return T(0); // a pointer-sized value is an address or a handle
    else if constexpr (std::is_integral_v<T>)
        return T(n);
    else
        return T{};
}

// The caller's slot for a result: a pointer to a number, a text, a variant or a pointer.
template <class T> constexpr bool IsOutParam() {
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_pointer_t<T>;
        return std::is_pointer_v<P> || DispInteger<P> || std::is_same_v<P, VARIANT>;
    }
    return false;
}

template <class I, auto M> struct NullCaller;
template <class I, class C, class... A, HRESULT (C::*M)(A...)> struct NullCaller<I, M> {
    static HRESULT Call(I* itf, [[maybe_unused]] SHORT n) { return (itf->*M)(NullOr<A>(n)...); }
    static constexpr bool kOut = (IsOutParam<A>() || ... || false);
    static constexpr bool kCards = (PointsAtRecord<A>() || ... || false);
};

// NULL_CALL(ITable, SetTrump) for each entry of an interface's list: see control_checks use in tests.
#define PLAT_NULL_CALL_(I, name)                                                                             \
    ::plat::test::NullCall<I> {                                                                              \
#name, &::plat::test::NullCaller < I, &I::name> ::Call, ::plat::test::NullCaller < I,                \
            &I::name> ::kOut, ::plat::test::NullCaller < I, &I::name> ::kCards                               \
    }

// Every call twice, with counts 0 and 1: a method with an out-pointer answers E_POINTER both times, one
// with a card array E_POINTER when the count is 1 (but those named in `cards_may_be_null`, whose counts
// mean something without cards). Methods named in `skip` (a modal frame, say) are not called.
template <class I>
void ExpectNullPointersRefused(I* itf, std::span<const NullCall<I>> calls,
                               const std::set<std::string>& skip = {},
                               const std::set<std::string>& cards_may_be_null = {}) {
    ASSERT_TRUE(itf);
    for (const NullCall<I>& c : calls) {
        if (skip.count(c.name)) continue;
        for (SHORT n : {SHORT(0), SHORT(1)}) {
            HRESULT hr = c.call(itf, n);
            bool refused = c.has_out || (c.has_cards && n > 0 && !cards_may_be_null.count(c.name));
            if (refused) {
                EXPECT_EQ(hr, E_POINTER) << c.name << " with counts " << n;
            }
        }
    }
}

// Through Invoke: for every member the type information names, a reference to nothing is E_POINTER and
// text where a number belongs is DISP_E_TYPEMISMATCH; neither reaches the method.
void ExpectInvokeRefusesBadArguments(IDispatch* d);

} // namespace plat::test
