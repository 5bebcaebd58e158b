// Interfaces declared once. A list macro names the methods in vtable order, each with its kind, dispatch
// id, name and parameters; the pure virtual methods, the dispatch ids, Invoke by dispatch id,
// GetIDsOfNames and the type information all follow from that list:
//
//   #define IADDER_METHODS(X)                    (each line but the last ends in a backslash)
//       X(Method, 1, Add, (LONG a, LONG b, LONG* sum))
//       X(PropGet, DISPID_BACKCOLOR, get_BackColor, (OLE_COLOR* color))
//       X(PropPut, DISPID_BACKCOLOR, put_BackColor, (OLE_COLOR color))
//   PLAT_INTERFACE(IAdder, IDispatch, "{...}", IADDER_METHODS)   // struct IAdder : IDispatch {...}
//   PLAT_DISPIDS(AdderDisp, IADDER_METHODS)                      // AdderDisp::Add == 1; parents' lists first
//
// Events, a dispatch interface that only the object's sinks implement, the same way:
//
//   #define ADDER_EVENTS(X) X(1, Added, (LONG sum))
//   PLAT_EVENTS(AdderEvents, "_IAdderEvents", "{...}", ADDER_EVENTS)
//   PLAT_DISPIDS_OF_EVENTS(AdderEvent, ADDER_EVENTS)             // AdderEvent::Added == 1
//   ...
//   AdderEvents::Added(connection_point, sum);                   // typed: fires event 1 with a LONG
//
// Parameter types follow comdisp.h. A derived interface names its parent's list nowhere: its Desc() links
// to the parent's. Methods return HRESULT.
//
// Trailing parameters may have defaults, `X(Method, 35, SetTrump, (SHORT trump, SHORT sortwithcolor = 0))`:
// the vtable declaration carries the default, the type information marks the parameter optional, and a
// late-bound call that leaves it out (or passes VT_ERROR with DISP_E_PARAMNOTFOUND) gets the default.
//
// A record passed by address (`card* cards`) is described to the type information by a function found by
// argument-dependent lookup, declared before the interface:
//   constexpr const plat::RecordDesc& PlatRecordDesc(const card*) { return kCardRecord; }
// The type information of each interface reads "<name> Interface", of a class "<name> Class".
#pragma once

#include "platform/comdisp.h"
#include "platform/comtypes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class ConnectionPoint;

enum MemberKind : WORD {
    kMethod = DISPATCH_METHOD,
    kPropGet = DISPATCH_PROPERTYGET,
    kPropPut = DISPATCH_PROPERTYPUT,
    kPropPutRef =
        DISPATCH_PROPERTYPUTREF, // a property taking an object by reference (declared before its put)
};

// The VARIANT type a parameter travels as (comdisp.h): VT_BYREF marks out and in-out parameters.
template <class T> constexpr VARTYPE ParamVt() {
    if constexpr (DispInteger<T>) {
        return VtOf<T>();
    } else if constexpr (std::is_same_v<T, BSTR>) {
        return VT_BSTR;
    } else if constexpr (std::is_same_v<T, VARIANT>) {
        return VT_VARIANT;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<IDispatch, std::remove_pointer_t<T>>) {
        return VT_DISPATCH; // IDispatch or an interface derived from it
    } else if constexpr (std::is_same_v<T, IUnknown*>) {
        return VT_UNKNOWN;
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_pointer_t<T>;
        if constexpr (DispInteger<P>)
            return VT_BYREF | VtOf<P>();
        else if constexpr (std::is_same_v<P, BSTR>)
            return VT_BYREF | VT_BSTR;
        else if constexpr (std::is_same_v<P, VARIANT>)
            return VT_BYREF | VT_VARIANT;
        else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<IDispatch, std::remove_pointer_t<P>>)
            return VT_BYREF | VT_DISPATCH;
        else if constexpr (std::is_same_v<P, IUnknown*>)
            return VT_BYREF | VT_UNKNOWN;
        else if constexpr (std::is_pointer_v<P>)
            return VT_BYREF | VT_I8; // the address of a record's address
        else
            return VT_I8; // a record's address
    } else {
        static_assert(kAlwaysFalse<T>, "this parameter type cannot pass through IDispatch");
    }
}

// The fields of a record that travels by address, for its type information.
struct FieldDesc {
    const char* name;
    VARTYPE vt;
    ULONG offset;
};
struct RecordDesc {
    const char* name;
    ULONG size;
    std::span<const FieldDesc> fields;
};

// The description of record type T, or null when it has none (see the top).
template <class T> constexpr const RecordDesc* RecordOf() {
    if constexpr (requires(const T* p) { PlatRecordDesc(p); })
        return &PlatRecordDesc(static_cast<const T*>(nullptr));
    else
        return nullptr;
}
// Whether a parameter points at a described record (T* or T**).
template <class T> constexpr bool PointsAtRecord() {
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_pointer_v<P>)
            return PointsAtRecord<P>();
        else if constexpr (std::is_class_v<P>)
            return requires(const P* p) {
                PlatRecordDesc(p);
            };
    }
    return false;
}
// The record a parameter points at (T* or T**), if it is a described one.
template <class T> constexpr const RecordDesc* ParamRecord() {
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_pointer_v<P>)
            return ParamRecord<P>();
        else if constexpr (std::is_class_v<P>)
            return RecordOf<P>();
    }
    return nullptr;
}

template <class F> struct Params;
template <class R, class... A> struct Params<R(A...)> {
    static constexpr UINT kCount = sizeof...(A);
    static constexpr VARTYPE kTypes[sizeof...(A) + 1] = {ParamVt<A>()..., VT_EMPTY};
    static constexpr const RecordDesc* kRecords[sizeof...(A) + 1] = {ParamRecord<A>()..., nullptr};
};
template <class C, class R, class... A> struct Params<R (C::*)(A...)> : Params<R(A...)> {};

struct MemberDesc {
    DISPID id;
    WORD kind;          // a MemberKind
    const char* name;   // as declared: get_BackColor
    const char* params; // as declared: "(OLE_COLOR* color)"; the names come from here
    const VARTYPE* types;
    UINT count;
    const RecordDesc* const* records; // per parameter: the record it points at, or null
    // The interface method behind Invoke; null for events. `itf` points at the declaring interface.
    HRESULT (*call)(void* itf, DISPPARAMS& params, VARIANT* result, UINT* arg_err);
};

struct InterfaceDesc {
    const IID* iid;
    const char* name;
    const InterfaceDesc* parent; // null: the parent is IDispatch
    std::span<const MemberDesc> members;
    bool events; // a dispatch interface reached only through Invoke
};

// Keys a class's registration writes beside its InprocServer32.
enum ClassKeys : DWORD {
    kRegControl = 0x1,          // Control, and MiscStatus
    kRegInsertable = 0x2,       // Insertable under the class id
    kRegProgrammable = 0x4,     // Programmable
    kRegInsertableProgId = 0x8, // Insertable under the versioned ProgID too
    kRegControlKeys = kRegControl | kRegInsertable | kRegProgrammable,
};

// How a library registers a class: the registry script is made from this, the class id, the module's
// type library and the class's MiscStatus.
struct ClassRegistration {
    const char* progid = nullptr;      // version-independent ("Orvane.Arithmetic"); null: no ProgIDs
    int progid_version = 1;            // the versioned ProgID is progid + ".1"
    const char* description = nullptr; // null: "<name> Class"
    WORD toolbox_bitmap = 0;           // a bitmap of the library's own resources; 0: none
    DWORD keys = kRegControlKeys;
    const char* version = "1.0"; // the class key's Version; null: none
};

// A class as its class information describes it: the default interface and the default source of events.
struct CoClassDesc {
    const CLSID* clsid;
    const char* name; // "Arithmetic"
    const InterfaceDesc* interface;
    const InterfaceDesc* source; // null: the class raises no events
    ClassRegistration registration = {};
};

// "<name> Class", or the registration's description.
PLATFORM_API std::string ClassDescription(const CoClassDesc& c);

template <class I, auto M> HRESULT MemberThunk(void* itf, DISPPARAMS& p, VARIANT* result, UINT* arg_err) {
    return DispThunk<I, M>(*static_cast<I*>(itf), p, result, arg_err);
}

template <class I, MemberKind K, DISPID Id, auto M>
constexpr MemberDesc MakeMember(const char* name, const char* params) {
    using P = Params<decltype(M)>;
    return {Id, WORD(K), name, params, P::kTypes, P::kCount, P::kRecords, &MemberThunk<I, M>};
}
template <class F> constexpr MemberDesc MakeEvent(DISPID id, const char* name, const char* params) {
    using P = Params<F>;
    return {id, WORD(kMethod), name, params, P::kTypes, P::kCount, P::kRecords, nullptr};
}

template <class I> const InterfaceDesc* ParentDescOf() {
    if constexpr (requires { I::Desc(); })
        return &I::Desc();
    else
        return nullptr;
}

// The name a member answers to: the declared name without get_, put_ or putref_.
PLATFORM_API std::string_view DispName(const MemberDesc& m);
// The parameters' names, in order.
PLATFORM_API std::vector<std::string> ParamNames(const MemberDesc& m);
// The parameters' declared type names without pointers ("OLE_COLOR", "card", "SHORT"), in order.
PLATFORM_API std::vector<std::string> ParamTypeNames(const MemberDesc& m);
// The parameters' defaults, in order; a parameter without one holds VT_EMPTY.
PLATFORM_API std::vector<VARIANT> ParamDefaults(const MemberDesc& m);
// The member with that id answering one of the kinds in flags, searching the parents too.
PLATFORM_API const MemberDesc* FindMember(const InterfaceDesc& d, DISPID id, WORD flags);
// Names are matched without regard to case; names after the first are the member's parameters, answered
// with their positions.
PLATFORM_API HRESULT IdsOfNames(const InterfaceDesc& d, LPOLESTR* names, UINT count, DISPID* ids);
// IDispatch::Invoke for an object whose interface `itf` is described by d. A failure of the argument
// checks or of the method sets the thread's error information naming the member, and fills excep (with
// DISP_E_EXCEPTION returned) when the caller passed one.
PLATFORM_API HRESULT InvokeDesc(const InterfaceDesc& d, void* itf, DISPID id, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* excep, UINT* arg_err, std::string_view source);
// New type information (one reference) for an interface or a class.
PLATFORM_API HRESULT MakeTypeInfo(const InterfaceDesc& d, ITypeInfo** info);
PLATFORM_API HRESULT MakeTypeInfo(const CoClassDesc& d, ITypeInfo** info);

// Fires one event of a declared event interface with its declared parameter types.
template <DISPID Id, class F> struct EventRaiser;
template <DISPID Id, class... A> struct EventRaiser<Id, void(A...)> {
    template <class CP> void operator()(CP& point, A... args) const { point.Fire(Id, args...); }
};

} // namespace plat

#define PLAT_PURE_METHOD_(kind, id, name, params) virtual HRESULT STDMETHODCALLTYPE name params = 0;
#define PLAT_MEMBER_DESC_(kind, id, name, params)                                                            \
    ::plat::MakeMember<Self_, ::plat::k##kind, id, &Self_::name>(#name, #params),
#define PLAT_DISPID_(kind, id, name, params) name = id,
#define PLAT_EVENT_DESC_(id, name, params) ::plat::MakeEvent<void params>(id, #name, #params),
#define PLAT_EVENT_RAISER_(id, name, params) static constexpr ::plat::EventRaiser<id, void params> name{};
#define PLAT_EVENT_ID_(id, name, params) name = id,

// struct Name : Parent with the methods of LIST as pure virtuals, its iid, and Desc().
#define PLAT_INTERFACE(Name, Parent, iid_text, LIST)                                                         \
    struct Name : Parent {                                                                                   \
        static constexpr IID iid = ::plat::MakeGuid(iid_text);                                               \
        using Base = Parent;                                                                                 \
        LIST(PLAT_PURE_METHOD_)                                                                              \
        static const ::plat::InterfaceDesc& Desc() {                                                         \
            using Self_ = Name;                                                                              \
            static constexpr ::plat::MemberDesc members[] = {LIST(PLAT_MEMBER_DESC_)};                       \
            static const ::plat::InterfaceDesc desc{&iid, #Name, ::plat::ParentDescOf<Parent>(), members,    \
                                                    false};                                                  \
            return desc;                                                                                     \
        }                                                                                                    \
    }

// Applies X to each of up to four method lists.
#define PLAT_APPLY1_(X, A) A(X)
#define PLAT_APPLY2_(X, A, B) A(X) B(X)
#define PLAT_APPLY3_(X, A, B, C) A(X) B(X) C(X)
#define PLAT_APPLY4_(X, A, B, C, D) A(X) B(X) C(X) D(X)
#define PLAT_PICK_(_1, _2, _3, _4, NAME, ...) NAME
#define PLAT_APPLY_(X, ...)                                                                                  \
    PLAT_PICK_(__VA_ARGS__, PLAT_APPLY4_, PLAT_APPLY3_, PLAT_APPLY2_, PLAT_APPLY1_)(X, __VA_ARGS__)

// namespace Ns { enum : DISPID { Method = id, ... }; } over the lists of an interface and its parents.
#define PLAT_DISPIDS(Ns, ...)                                                                                \
    namespace Ns {                                                                                           \
    enum : DISPID { PLAT_APPLY_(PLAT_DISPID_, __VA_ARGS__) };                                                \
    }

// struct Name with the event interface's iid, Desc() (type name `type_name`) and one raiser per event.
#define PLAT_EVENTS(Name, type_name, iid_text, LIST)                                                         \
    struct Name {                                                                                            \
        static constexpr IID iid = ::plat::MakeGuid(iid_text);                                               \
        LIST(PLAT_EVENT_RAISER_)                                                                             \
        static const ::plat::InterfaceDesc& Desc() {                                                         \
            static constexpr ::plat::MemberDesc members[] = {LIST(PLAT_EVENT_DESC_)};                        \
            static const ::plat::InterfaceDesc desc{&iid, type_name, nullptr, members, true};                \
            return desc;                                                                                     \
        }                                                                                                    \
    }

#define PLAT_DISPIDS_OF_EVENTS(Ns, LIST)                                                                     \
    namespace Ns {                                                                                           \
    enum : DISPID { LIST(PLAT_EVENT_ID_) };                                                                  \
    }
