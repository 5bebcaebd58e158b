// Local servers: objects of another process of the same user, reached through IDispatch.
//
// A server process offers its class objects with CoRegisterClassObject(..., CLSCTX_LOCAL_SERVER, ...): each
// class listens on a Unix socket named by its class id in the runtime folder (process.h), served by the
// message loop. A creator asking CoGetClassObject or CoCreateInstance for CLSCTX_LOCAL_SERVER connects to
// that socket; when no running copy offers the class, it starts the program named by the LocalServer32 key
// of the class (under HKCR CLSID) with "-Embedding" (directly, never through a shell) and waits for the class
// object, up to kLocalServerTimeoutMs. Both ends check that the peer runs under the same user id.
//
// What crosses: the class object (CreateInstance, LockServer), then the object as an IDispatch proxy
// (Invoke by dispatch id; GetIDsOfNames is not carried) and its connection points (Advise, Unadvise; events
// come back to the creator's sinks). Arguments travel by value as the interface's wire description says
// (16- and 32-bit numbers, BSTR, records of their declared size); a record's address is a null pointer
// or the record's bytes, an [in] SHORT* the one number it points to. The server keeps one reference per
// object handed out and drops them all, with LockServer locks, when the creator's connection ends (a creator
// that dies releases what it held). Replies and events wait in the server for a creator that is slow to
// read, at most 256 KiB: a creator that leaves more unread is closed, and the others are served meanwhile.
//
// An interface is carried only when both processes know its wire description:
//   PLAT_WIRE_INTERFACE(StartGameWire, IStartGame, ISTARTGAME_METHODS, StartGameEvents)
// in the header that declares it (method parameters: SHORT, USHORT, LONG, ULONG, BSTR, SHORT*, pointers to
// records; event parameters: SHORT, LONG, BSTR).
#pragma once

#include "platform/comiface.h"

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace plat {

inline constexpr DWORD kLocalServerTimeoutMs = 30000;

// kI2Ref: an [in] SHORT* carries the one number it points to (or null).
enum class WireKind : uint8_t { kI2 = 1, kI4 = 2, kBstr = 3, kRecord = 4, kI2Ref = 5 };

struct WireParam {
    WireKind kind;
    uint32_t size; // bytes of a record
};

struct WireMember {
    DISPID id;
    std::span<const WireParam> params;
};

struct WireInterface {
    const IID* iid;
    std::span<const WireMember> members;
    const InterfaceDesc* events; // null: no events
};

template <class T> constexpr WireParam WireOf() {
    if constexpr (std::is_same_v<T, SHORT> || std::is_same_v<T, USHORT>)
        return {WireKind::kI2, 2};
    else if constexpr (std::is_same_v<T, LONG> || std::is_same_v<T, ULONG>)
        return {WireKind::kI4, 4};
    else if constexpr (std::is_same_v<T, BSTR>)
        return {WireKind::kBstr, 0};
    else if constexpr (std::is_same_v<T, SHORT*>)
        return {WireKind::kI2Ref, 2};
    else if constexpr (std::is_pointer_v<T> && DispRecord<std::remove_pointer_t<T>> &&
                       !std::is_void_v<std::remove_pointer_t<T>>)
        return {WireKind::kRecord, uint32_t(sizeof(std::remove_pointer_t<T>))};
    else
        static_assert(kAlwaysFalse<T>, "this parameter type cannot cross to another process");
}

template <class F> struct WireParamsOf;
template <class C, class... A> struct WireParamsOf<HRESULT (STDMETHODCALLTYPE C::*)(A...)> {
    static constexpr WireParam kParams[sizeof...(A) + 1] = {WireOf<A>()..., {WireKind::kI2, 0}};
    static constexpr size_t kCount = sizeof...(A);
};

template <auto M> constexpr WireMember WireMemberOf(DISPID id) {
    using P = WireParamsOf<decltype(M)>;
    return {id, std::span<const WireParam>(P::kParams, P::kCount)};
}

// Known to this process from now on (a second description of the same interface is ignored).
PLATFORM_API void RegisterWireInterface(const WireInterface& wire);
PLATFORM_API const WireInterface* FindWireInterface(const IID& iid);

struct WireRegistration {
    explicit WireRegistration(const WireInterface& w) { RegisterWireInterface(w); }
};

// The process id of the server behind a proxy of a local server; 0 for any other object.
PLATFORM_API pid_t ServerProcessOf(IUnknown* object);

// Objects the servers of this process hold for creators.
PLATFORM_API size_t RemoteReferences();

} // namespace plat

#define PLAT_WIRE_MEMBER_(kind, id, name, params) ::plat::WireMemberOf<&Self_::name>(id),

#define PLAT_WIRE_INTERFACE(Name, Itf, LIST, Events)                                                         \
    inline const ::plat::WireInterface& Name() {                                                             \
        using Self_ = Itf;                                                                                   \
        static constexpr ::plat::WireMember members[] = {LIST(PLAT_WIRE_MEMBER_)};                           \
        static const ::plat::WireInterface wire{&Itf::iid, members, &Events::Desc()};                        \
        return wire;                                                                                         \
    }                                                                                                        \
    inline const ::plat::WireRegistration Name##Registration_{Name()};
