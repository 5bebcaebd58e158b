// How C++ values pass through IDispatch::Invoke: a parameter's C++ type decides the VARIANT it takes.
//
//   BYTE SHORT USHORT LONG ULONG        VT_UI1 VT_I2 VT_UI2 VT_I4 VT_UI4 (any number that fits is taken)
//   LONGLONG, LONG_PTR                  VT_I8: also every address and handle (pointer-sized)
//   T* for T a record, handle or void   VT_I8 holding the address
//   BSTR, IDispatch*, IUnknown*         VT_BSTR, VT_DISPATCH, VT_UNKNOWN (borrowed, as COM in-parameters)
//   VARIANT                             the variant itself
//   SHORT*, LONG*, BSTR*, VARIANT* ...  VT_BYREF of the same type (out and in-out parameters)
//   T** for T a record                  VT_BYREF | VT_I8
//
// A method whose last parameter is an out pointer may be called with one argument fewer: that parameter
// is then the [retval] and lands in the Invoke result.
#pragma once

#include "platform/com.h"

#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

namespace plat {

// The match is by exact type, with no promotion. A parameter that matches neither this concept nor
// another Slot specialisation, such as a double, stops at the static_assert in the primary Slot.
template <class T>
concept DispInteger = std::is_same_v<T, BYTE> || std::is_same_v<T, SHORT> || std::is_same_v<T, USHORT> ||
    std::is_same_v<T, LONG> || std::is_same_v<T, ULONG> || std::is_same_v<T, LONGLONG> ||
    std::is_same_v<T, ULONGLONG>;

template <class T>
concept DispInterface = std::is_same_v<T, IUnknown> || std::is_same_v<T, IDispatch>;

// Keeps interface pointers out of the record rules below: IUnknown is itself a class, so without
// this test it would also qualify as a record and travel as a bare VT_I8 address.
template <class T>
concept NotInterface = !std::is_base_of_v<IUnknown, std::remove_cv_t<T>>;

// An interface derived from IDispatch (IPictureDisp): it travels as VT_DISPATCH and is asked for by its iid.
template <class T>
concept DerivedDispatch = std::is_base_of_v<IDispatch, T> && !std::is_same_v<T, IDispatch> && requires {
    T::iid;
};

// Pointee types passed as addresses: records, handles, void.
template <class T>
concept DispRecord = NotInterface<T> &&
    (std::is_class_v<T> || std::is_void_v<T>)&&!std::is_same_v<std::remove_cv_t<T>, VARIANT>;

// DispInteger, this mapping and Member must change together: a type admitted by the concept but
// without a branch here would run off the end without a return value.
template <DispInteger T> constexpr VARTYPE VtOf() {
    if constexpr (std::is_same_v<T, BYTE>) return VT_UI1;
    if constexpr (std::is_same_v<T, SHORT>) return VT_I2;
    if constexpr (std::is_same_v<T, USHORT>) return VT_UI2;
    if constexpr (std::is_same_v<T, LONG>) return VT_I4;
    if constexpr (std::is_same_v<T, ULONG>) return VT_UI4;
    if constexpr (std::is_same_v<T, LONGLONG>) return VT_I8;
    if constexpr (std::is_same_v<T, ULONGLONG>) return VT_UI8;
}

// Returns a reference into the union, so Slot<T*> can hand a method the address of the caller's
// storage. It does not look at v.vt; the caller must have checked or set the tag first.
template <DispInteger T> T& Member(VARIANT& v) {
    if constexpr (std::is_same_v<T, BYTE>) return v.bVal;
    if constexpr (std::is_same_v<T, SHORT>) return v.iVal;
    if constexpr (std::is_same_v<T, USHORT>) return v.uiVal;
    if constexpr (std::is_same_v<T, LONG>) return v.lVal;
    if constexpr (std::is_same_v<T, ULONG>) return v.ulVal;
    if constexpr (std::is_same_v<T, LONGLONG>) return v.llVal;
    if constexpr (std::is_same_v<T, ULONGLONG>) return v.ullVal;
}

// Types whose storage is T (VARIANT_BOOL is a SHORT, INT a LONG).
template <DispInteger T> constexpr bool VtStores(VARTYPE vt) {
    if (vt == VtOf<T>()) return true;
    if constexpr (std::is_same_v<T, SHORT>) return vt == VT_BOOL;
    if constexpr (std::is_same_v<T, LONG>) return vt == VT_INT || vt == VT_ERROR;
    if constexpr (std::is_same_v<T, ULONG>) return vt == VT_UINT;
    return false;
}

// Any integer or boolean variant, by value or by reference; VT_EMPTY reads as 0.
PLATFORM_API bool VariantToInt64(const VARIANT& v, LONGLONG* out);

// A value fits when it fits the type's width read as signed or as unsigned.
template <DispInteger T> constexpr bool FitsWidth(LONGLONG x) {
    // Eight-byte types need their own branch: x already has that width, and the shift by 64 in the
    // other branch would not be valid.
    if constexpr (sizeof(T) == 8) {
        return true;
    } else {
        constexpr LONGLONG lo = -(LONGLONG(1) << (8 * sizeof(T) - 1));
        constexpr LONGLONG hi = (LONGLONG(1) << (8 * sizeof(T))) - 1;
        return x >= lo && x <= hi;
    }
}

// Follows one level of reference. A null pvarVal yields v itself, still tagged as a reference.
inline VARIANT& Deref(VARIANT& v) {
    return v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal ? *v.pvarVal : v;
}

// ---- Incoming arguments: one slot per parameter ----

template <class> inline constexpr bool kAlwaysFalse = false;

// What MemberFn::Call expects of a specialisation: Load reads the argument, Get gives the value to
// pass, Finish runs after the method. If kRetval is true it also needs InitRetval, used in place
// of Load when the argument was left out, and StoreRetval, which moves the outcome into the Invoke
// result.
template <class T> struct Slot {
    static_assert(kAlwaysFalse<T>, "this parameter type cannot pass through IDispatch");
};

template <DispInteger T> struct Slot<T> {
    static constexpr bool kRetval = false;
    T value{};
    HRESULT Load(VARIANT& v) {
        LONGLONG x;
        if (!VariantToInt64(v, &x)) return DISP_E_TYPEMISMATCH;
        // Checked before the narrowing cast, so an oversized number is reported as an overflow
        // instead of being cut down to its low bits.
        if (!FitsWidth<T>(x)) return DISP_E_OVERFLOW;
        value = T(x);
        return S_OK;
    }
    T Get() { return value; }
    void Finish() {}
};

// The method writes directly into the caller's variable, so Finish has nothing to copy back. Only
// the left-out [retval] case uses local, which starts at 0 in case the method never writes it.
template <DispInteger T> struct Slot<T*> {
    static constexpr bool kRetval = true;
    T* ptr = nullptr;
    T local{};
    HRESULT Load(VARIANT& v) {
        // A reference to a whole variant works if that variant already holds a matching type; its
        // tag stays as it was, so a VT_BOOL remains a VT_BOOL after the write.
        if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal && VtStores<T>(v.pvarVal->vt))
            ptr = &Member<T>(*v.pvarVal);
        else if ((v.vt & VT_BYREF) && VtStores<T>(VARTYPE(v.vt & ~VT_BYREF)))
            ptr = static_cast<T*>(v.byref);
        else
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    void InitRetval() { ptr = &local; }
    T* Get() { return ptr; }
    void Finish() {}
    void StoreRetval(VARIANT* r) {
        if (!r) return;
        // The tag comes from the C++ type alone: a VARIANT_BOOL* result, being a SHORT, comes back
        // as VT_I2.
        r->vt = VtOf<T>();
        Member<T>(*r) = local;
    }
};

// The string is borrowed from the argument and never freed here. VT_EMPTY and VT_NULL leave value
// null, so a method must accept a null BSTR.
template <> struct Slot<BSTR> {
    static constexpr bool kRetval = false;
    BSTR value = nullptr;
    HRESULT Load(VARIANT& v) {
        VARIANT& d = Deref(v);
        if (d.vt == VT_BSTR)
            value = d.bstrVal;
        else if (d.vt == (VT_BYREF | VT_BSTR) && d.pbstrVal)
            value = *d.pbstrVal;
        else if (d.vt != VT_EMPTY && d.vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    BSTR Get() { return value; }
    void Finish() {}
};

template <> struct Slot<BSTR*> {
    static constexpr bool kRetval = true;
    BSTR* ptr = nullptr;
    BSTR local = nullptr;
    // Frees a string the method produced but StoreRetval did not take, for instance when the call
    // failed. SysFreeString does nothing on null.
    ~Slot() { SysFreeString(local); }
    HRESULT Load(VARIANT& v) {
        if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal && v.pvarVal->vt == VT_BSTR)
            ptr = &v.pvarVal->bstrVal;
        else if (v.vt == (VT_BYREF | VT_BSTR))
            ptr = v.pbstrVal;
        else
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    void InitRetval() { ptr = &local; }
    BSTR* Get() { return ptr; }
    void Finish() {}
    void StoreRetval(VARIANT* r) {
        if (!r) return;
        r->vt = VT_BSTR;
        // Ownership moves to the result; emptying local keeps the destructor from freeing the
        // string the caller now holds.
        r->bstrVal = std::exchange(local, nullptr);
    }
};

// No QueryInterface and no AddRef: the variant's tag already names the interface, and the caller's
// reference covers the call.
template <DispInterface I> struct Slot<I*> {
    static constexpr bool kRetval = false;
    I* value = nullptr;
    HRESULT Load(VARIANT& v) {
        VARIANT& d = Deref(v);
        // An IUnknown parameter takes VT_UNKNOWN and, further down, VT_DISPATCH too, since each
        // IDispatch is an IUnknown. An IDispatch parameter given VT_UNKNOWN ends in a type
        // mismatch.
        if constexpr (std::is_same_v<I, IUnknown>) {
            if (d.vt == VT_UNKNOWN) {
                value = d.punkVal;
                return S_OK;
            }
            if (d.vt == (VT_BYREF | VT_UNKNOWN) && d.ppunkVal) {
                value = *d.ppunkVal;
                return S_OK;
            }
        }
        if (d.vt == VT_DISPATCH)
            value = d.pdispVal;
        else if (d.vt == (VT_BYREF | VT_DISPATCH) && d.ppdispVal)
            value = *d.ppdispVal;
        else if (d.vt != VT_EMPTY && d.vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    I* Get() { return value; }
    void Finish() {}
};

// The argument's object asked for the interface; a reference held for the length of the call.
template <DerivedDispatch I> struct Slot<I*> {
    static constexpr bool kRetval = false;
    I* value = nullptr;
    Slot() = default;
    // Copying is ruled out because two slots with the same pointer would each release the single
    // reference from QueryInterface.
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() {
        if (value) value->Release();
    }
    HRESULT Load(VARIANT& v) {
        VARIANT& d = Deref(v);
        IUnknown* object = nullptr;
        // Reading punkVal for both tags works because the union members share storage and
        // IDispatch begins with the IUnknown methods.
        if (d.vt == VT_DISPATCH || d.vt == VT_UNKNOWN)
            object = d.punkVal;
        else if ((d.vt == (VT_BYREF | VT_DISPATCH) || d.vt == (VT_BYREF | VT_UNKNOWN)) && d.ppunkVal)
            object = *d.ppunkVal;
        else if (d.vt != VT_EMPTY && d.vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        // An empty variant or a null object counts as a null argument, not as an error.
        if (!object) return S_OK;
        return SUCCEEDED(object->QueryInterface(I::iid, reinterpret_cast<void**>(&value)))
                   ? S_OK
                   : DISP_E_TYPEMISMATCH;
    }
    I* Get() { return value; }
    void Finish() {}
};

template <class I>
requires DispInterface<I> || DerivedDispatch<I>
struct Slot<I**> {
    static constexpr bool kRetval = true;
    static constexpr VARTYPE kVt = std::is_same_v<I, IUnknown> ? VT_UNKNOWN : VT_DISPATCH;
    I** ptr = nullptr;
    I* local = nullptr;
    ~Slot() {
        if (local) local->Release();
    }
    HRESULT Load(VARIANT& v) {
        // The tag must match exactly: unlike the integer and string slots, this one does not look
        // inside a VT_BYREF | VT_VARIANT.
        if (v.vt != (VT_BYREF | kVt)) return DISP_E_TYPEMISMATCH;
        ptr = reinterpret_cast<I**>(v.byref);
        return S_OK;
    }
    void InitRetval() { ptr = &local; }
    I** Get() { return ptr; }
    void Finish() {}
    void StoreRetval(VARIANT* r) {
        if (!r) return;
        r->vt = kVt;
        // The reference the method returned passes to the result without an AddRef. If this is not
        // reached, the destructor releases it.
        r->punkVal = std::exchange(local, nullptr);
    }
};

template <> struct Slot<VARIANT> {
    static constexpr bool kRetval = false;
    VARIANT value{};
    HRESULT Load(VARIANT& v) {
        // A shallow copy: strings and objects inside still belong to the caller, so this slot must
        // not clear value.
        value = Deref(v);
        return S_OK;
    }
    VARIANT Get() { return value; }
    void Finish() {}
};

template <> struct Slot<VARIANT*> {
    static constexpr bool kRetval = true;
    VARIANT* ptr = nullptr;
    VARIANT local{};
    ~Slot() { VariantClear(&local); }
    HRESULT Load(VARIANT& v) {
        // Any argument that is not a variant reference is passed as the address of its own entry
        // in rgvarg, so what the method writes lands in the caller's argument array.
        ptr = v.vt == (VT_BYREF | VT_VARIANT) ? v.pvarVal : &v;
        return S_OK;
    }
    void InitRetval() { ptr = &local; }
    VARIANT* Get() { return ptr; }
    void Finish() {}
    void StoreRetval(VARIANT* r) {
        if (!r) return;
        *r = local;
        // Resets the tag without freeing anything, as the result now owns the contents; otherwise
        // VariantClear in the destructor would free them.
        VariantInit(&local);
    }
};

template <class T>
requires DispRecord<T>
struct Slot<T*> {
    static constexpr bool kRetval = false;
    T* value = nullptr;
    HRESULT Load(VARIANT& v) {
        VARIANT& d = Deref(v);
        // Only the eight-byte tags are taken as an address; VT_I4 is a mismatch here. VT_EMPTY and
        // VT_NULL give a null pointer.
        if (d.vt == VT_I8 || d.vt == VT_UI8)
            value = reinterpret_cast<T*>(intptr_t(d.llVal));
        else if (d.vt != VT_EMPTY && d.vt != VT_NULL)
            return DISP_E_TYPEMISMATCH;
        return S_OK;
    }
    T* Get() { return value; }
    void Finish() {}
};

template <class T>
requires DispRecord<T>
struct Slot<T**> {
    static constexpr bool kRetval = true;
    // The caller's cell is a LONGLONG, which may be wider than a T*. The method therefore works on
    // local, and Finish writes the result back at full width.
    LONGLONG* ptr = nullptr;
    T* local = nullptr;
    HRESULT Load(VARIANT& v) {
        if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal && v.pvarVal->vt == VT_I8)
            ptr = &v.pvarVal->llVal;
        else if (v.vt == (VT_BYREF | VT_I8))
            ptr = v.pllVal;
        else
            return DISP_E_TYPEMISMATCH;
        // Seeds local with the caller's current address, so an in-out parameter sees it and a
        // method that writes nothing leaves it unchanged.
        if (ptr) local = reinterpret_cast<T*>(intptr_t(*ptr));
        return S_OK;
    }
    // Nothing to set up: Get returns &local in both cases, and with ptr still null Finish does not
    // write.
    void InitRetval() {}
    T** Get() { return &local; }
    void Finish() {
        if (ptr) *ptr = LONGLONG(reinterpret_cast<intptr_t>(local));
    }
    void StoreRetval(VARIANT* r) {
        if (!r) return;
        r->vt = VT_I8;
        r->llVal = LONGLONG(reinterpret_cast<intptr_t>(local));
    }
};

// ---- Dispatch maps: dispid -> member function ----

template <class Self> struct DispEntry {
    DISPID id;
    WORD flags; // the DISPATCH_* kinds the entry answers
    HRESULT (*call)(Self& self, DISPPARAMS& params, VARIANT* result, UINT* arg_err);
};

// Takes a member function pointer type apart into its parameter list, from which Call builds one
// Slot per parameter.
template <class F> struct MemberFn;

template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> {
    static constexpr size_t N = sizeof...(A);
    using Args = std::tuple<A...>;

    template <class Self, auto M, size_t... I>
    static HRESULT Call(Self& self, DISPPARAMS& p, VARIANT* result, UINT* arg_err,
                        std::index_sequence<I...>) {
        bool retval = false;
        // With three parameters, the last a LONG*, two arguments are accepted and the third
        // becomes the [retval]. If the last were a LONG, two arguments would give
        // DISP_E_BADPARAMCOUNT.
        if (p.cArgs != N) {
            if constexpr (N > 0)
                retval = Slot<std::tuple_element_t<N - 1, Args>>::kRetval && p.cArgs + 1 == N;
            if (!retval) return DISP_E_BADPARAMCOUNT;
        }
        std::tuple<Slot<A>...> slots;
        HRESULT hr = S_OK;
        // The index arrives as an integral_constant so that it is usable at compile time in
        // std::get.
        [[maybe_unused]] auto load = [&](auto k) { // unused for methods without parameters
            constexpr size_t K = decltype(k)::value;
            auto& slot = std::get<K>(slots);
            if constexpr (std::remove_reference_t<decltype(slot)>::kRetval) {
                // Must return before the rgvarg access: for the left-out parameter K equals cArgs,
                // and the index would wrap below zero.
                if (retval && K == N - 1) {
                    slot.InitRetval();
                    return;
                }
            }
            // IDispatch arguments are stored last to first: of three, parameter 0 is at rgvarg[2].
            // arg_err reports that array index, not the parameter's position.
            VARIANT& arg = p.rgvarg[p.cArgs - 1 - K];
            // A reference to nothing is refused before any slot reads through it.
            bool null_ref = (arg.vt & VT_BYREF) && !arg.byref;
            hr = null_ref ? E_POINTER : slot.Load(arg);
            if (FAILED(hr) && arg_err) *arg_err = UINT(p.cArgs - 1 - K);
        };
        ((SUCCEEDED(hr) ? load(std::integral_constant<size_t, I>{}) : void()), ...);
        // The method is not called when an argument fails to load; slots already filled give up
        // what they hold in their destructors.
        if (FAILED(hr)) return hr;
        if constexpr (std::is_void_v<R>) {
            (self.*M)(std::get<I>(slots).Get()...);
        } else {
            static_assert(std::is_same_v<R, HRESULT>, "dispatched methods return HRESULT or nothing");
            hr = (self.*M)(std::get<I>(slots).Get()...);
        }
        (std::get<I>(slots).Finish(), ...);
        // A failed method leaves the result empty. So does a call that passed all the arguments,
        // because the out value then went through the caller's reference.
        if constexpr (N > 0) {
            using LastSlot = Slot<std::tuple_element_t<N - 1, Args>>;
            if constexpr (LastSlot::kRetval)
                if (retval && SUCCEEDED(hr)) std::get<N - 1>(slots).StoreRetval(result);
        }
        return hr;
    }
};
// A noexcept or const method has a different pointer type; inheriting from the plain form reuses
// its Call, while M keeps its real type.
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

// The method is a template argument, so each one gets its own function with the signature
// DispEntry::call needs and no stored state.
template <class Self, auto M> HRESULT DispThunk(Self& self, DISPPARAMS& p, VARIANT* result, UINT* arg_err) {
    using F = MemberFn<decltype(M)>;
    return F::template Call<Self, M>(self, p, result, arg_err, std::make_index_sequence<F::N>{});
}

// Entries of a dispatch map: Method<1, &CThing::DoIt>, PropGet<-501, &CThing::get_BackColor>, ...
template <class Self> struct DispMap {
    using Entry = DispEntry<Self>;
    // Answers property reads as well, since late-bound callers often cannot tell a call without
    // arguments from a read and send both flags.
    template <DISPID Id, auto M>
    static constexpr Entry Method{Id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &DispThunk<Self, M>};
    template <DISPID Id, auto M>
    static constexpr Entry PropGet{Id, DISPATCH_PROPERTYGET, &DispThunk<Self, M>};
    template <DISPID Id, auto M>
    static constexpr Entry PropPut{Id, DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF, &DispThunk<Self, M>};
};

// Finds the entry for id and kind and calls it.
template <class Self>
HRESULT InvokeFromMap(Self& self, std::span<const DispEntry<Self>> map, DISPID id, WORD flags,
                      DISPPARAMS* params, VARIANT* result, UINT* arg_err) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    DISPPARAMS& p = params ? *params : none;
    // Past this point Call may index rgvarg without testing it.
    if (p.cArgs && !p.rgvarg) return E_INVALIDARG;
    // Done before any lookup so that later errors leave a valid empty result. The old contents are
    // overwritten, not freed.
    if (result) VariantInit(result);
    // The one named argument accepted is the new value of a property put. It sits at rgvarg[0], so
    // Call delivers it as the setter's last parameter, after any indexes.
    bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (p.cNamedArgs &&
        !(put && p.cNamedArgs == 1 && p.rgdispidNamedArgs && p.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    for (const auto& e : map)
        if (e.id == id && (e.flags & flags)) return e.call(self, p, result, arg_err);
    return DISP_E_MEMBERNOTFOUND;
}

// ---- Outgoing arguments (events, late-bound calls): borrowed, never owned by the variant ----

template <DispInteger T> VARIANT ToVariant(T v) {
    VARIANT r{};
    r.vt = VtOf<T>();
    Member<T>(r) = v;
    return r;
}
// Only a C++ bool becomes VT_BOOL; a VARIANT_BOOL is a SHORT and takes the integer overload,
// giving VT_I2.
inline VARIANT ToVariant(bool b) {
    VARIANT r{};
    r.vt = VT_BOOL;
    r.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}
// The caller keeps the string and must keep it alive while the variant is in use. Calling
// VariantClear on the returned variant would free it.
inline VARIANT ToVariant(BSTR s) {
    VARIANT r{};
    r.vt = VT_BSTR;
    r.bstrVal = s;
    return r;
}
inline VARIANT ToVariant(IUnknown* p) {
    VARIANT r{};
    r.vt = VT_UNKNOWN;
    r.punkVal = p;
    return r;
}
inline VARIANT ToVariant(IDispatch* p) {
    VARIANT r{};
    r.vt = VT_DISPATCH;
    r.pdispVal = p;
    return r;
}
inline VARIANT ToVariant(const VARIANT& v) {
    return v;
}
// Sent by reference, so the receiver can change the caller's variant; v must outlive the call.
inline VARIANT ToVariant(VARIANT* v) {
    VARIANT r{};
    r.vt = VT_BYREF | VT_VARIANT;
    r.pvarVal = v;
    return r;
}
inline VARIANT ToVariant(BSTR* s) {
    VARIANT r{};
    r.vt = VT_BYREF | VT_BSTR;
    r.pbstrVal = s;
    return r;
}
template <class T>
requires NotInterface<T> && DispInteger<T> VARIANT ToVariant(T* p) {
    VARIANT r{};
    r.vt = VT_BYREF | VtOf<T>();
    r.byref = p;
    return r;
}
// The counterpart of the record Slot<T*>, which turns the VT_I8 back into the address. DispRecord
// includes NotInterface, so this overload also wins over the deleted one.
template <class T>
requires DispRecord<T> VARIANT ToVariant(T* p) {
    VARIANT r{};
    r.vt = VT_I8;
    r.llVal = LONGLONG(reinterpret_cast<intptr_t>(p));
    return r;
}
// Any other pointer (a narrow string, say) would silently become a boolean: refuse it.
template <class T>
requires NotInterface<T> VARIANT ToVariant(T* p)
= delete;

// An address carried in a variant (VT_I8 here; VT_I4 from a 32-bit-minded sender).
PLATFORM_API void* VariantToPointer(const VARIANT& v);

} // namespace plat
