// Client side of COM: the COM error exception, smart interface pointers, an owning BSTR, and late-bound
// calls by dispatch id. A failed HRESULT or a missing interface raises _com_error carrying the HRESULT
// and the interface id:
//
//   plat::ComPtr<ITable> table;
//   plat::ThrowIfFailed(table.CreateInstance(CLSID_Table), ITable::iid);
//   table.Call(&ITable::InitTable);                      // throws on a failed HRESULT
//   table->SetSubType(1);                                // throws E_POINTER when table is empty
//   BOOL ok = plat::DispatchMethod<BOOL>(net, 3, plat::Bstr("host"), LONG(8000));
#pragma once

#include "platform/com.h"
#include "platform/comdisp.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

class PLATFORM_API _com_error : public std::exception {
public:
    explicit _com_error(HRESULT hr, const IID& iid = IID_NULL) noexcept;
    HRESULT Error() const noexcept { return hr_; }
    const IID& InterfaceId() const noexcept { return iid_; }
    // "COM error 0x80004003 (E_POINTER) in {…}"
    std::string ErrorMessage() const;
    const char* what() const noexcept override;

private:
    HRESULT hr_;
    IID iid_;
    char text_[128];
};

[[noreturn]] PLATFORM_API void _com_issue_error(HRESULT hr);
[[noreturn]] PLATFORM_API void _com_issue_errorex(HRESULT hr, IUnknown* source, REFIID iid);

namespace plat {

inline void ThrowIfFailed(HRESULT hr, const IID& iid = IID_NULL) {
    if (FAILED(hr)) _com_issue_errorex(hr, nullptr, iid);
}

// Where a COM error that nobody caught inside an event or message handler is reported; the default
// writes to stderr. The window layer installs one that shows a message box.
PLATFORM_API void SetComErrorHandler(std::function<void(const _com_error&)> handler);
PLATFORM_API void ReportComError(const _com_error& e);

template <class I> constexpr const IID& IidOf() {
    if constexpr (requires { I::iid; })
        return I::iid;
    else
        return IID_NULL;
}

template <class I> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(I* p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~ComPtr() { Reset(); }
    ComPtr& operator=(ComPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over a reference the caller owns.
    static ComPtr Attach(I* p) {
        ComPtr r;
        r.p_ = p;
        return r;
    }
    I* Detach() { return std::exchange(p_, nullptr); }
    void Reset() {
        if (I* p = std::exchange(p_, nullptr)) p->Release();
    }

    I* Get() const { return p_; }
    operator I*() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    I* operator->() const {
        if (!p_) _com_issue_errorex(E_POINTER, nullptr, IidOf<I>());
        return p_;
    }
    // For out-parameters: releases what is held and hands out the slot.
    I** ReleaseAndGetAddressOf() {
        Reset();
        return &p_;
    }
    void** PutVoid() { return reinterpret_cast<void**>(ReleaseAndGetAddressOf()); }

    template <class Q> HRESULT QueryFrom(Q* other) {
        Reset();
        if (!other) return E_POINTER;
        return other->QueryInterface(IidOf<I>(), PutVoid());
    }
    template <class Q> ComPtr<Q> As() const {
        ComPtr<Q> q;
        if (p_) p_->QueryInterface(IidOf<Q>(), q.PutVoid());
        return q;
    }

    HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) {
        return CoCreateInstance(clsid, outer, ctx, IidOf<I>(), PutVoid());
    }
    // A class id in registry form or a ProgID.
    HRESULT CreateInstance(LPCOLESTR name, IUnknown* outer = nullptr, DWORD ctx = CLSCTX_ALL) {
        CLSID clsid;
        HRESULT hr = CLSIDFromString(name, &clsid);
        if (FAILED(hr)) {
            Reset();
            return hr;
        }
        return CreateInstance(clsid, outer, ctx);
    }

    // Calls a method, raising _com_error for a missing pointer or a failed HRESULT.
    template <class C, class... P, class... A>
    void Call(HRESULT (STDMETHODCALLTYPE C::*m)(P...), A&&... args) const {
        static_assert(std::is_base_of_v<C, I>);
        HRESULT hr = (operator->()->*m)(std::forward<A>(args)...);
        if (FAILED(hr)) _com_issue_errorex(hr, p_, IidOf<I>());
    }

private:
    I* p_ = nullptr;
};

// An owned BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view cp936) : s_(SysAllocStringFromCp936(cp936)) {}
    explicit Bstr(const char* cp936) : Bstr(std::string_view(cp936 ? cp936 : "")) {}
    explicit Bstr(const OLECHAR* utf16) : s_(SysAllocString(utf16)) {}
    Bstr(const Bstr& o) : s_(o.s_ ? SysAllocStringLen(o.s_, SysStringLen(o.s_)) : nullptr) {}
    Bstr(Bstr&& o) noexcept : s_(std::exchange(o.s_, nullptr)) {}
    ~Bstr() { SysFreeString(s_); }
    Bstr& operator=(Bstr o) noexcept {
        std::swap(s_, o.s_);
        return *this;
    }
    static Bstr Attach(BSTR s) {
        Bstr b;
        b.s_ = s;
        return b;
    }
    BSTR Detach() { return std::exchange(s_, nullptr); }
    BSTR Get() const { return s_; }
    BSTR* ReleaseAndGetAddressOf() {
        SysFreeString(std::exchange(s_, nullptr));
        return &s_;
    }
    UINT Length() const { return SysStringLen(s_); }
    std::string Cp936() const { return BstrToCp936(s_); }

private:
    BSTR s_ = nullptr;
};

inline VARIANT ToVariant(const Bstr& s) {
    return ToVariant(s.Get());
}

// Converts an Invoke result, taking over what it owns.
template <class R> HRESULT FromResult(VARIANT& v, R* out) {
    if constexpr (DispInteger<R>) {
        LONGLONG x;
        if (!VariantToInt64(v, &x)) return DISP_E_TYPEMISMATCH;
        if (!FitsWidth<R>(x)) return DISP_E_OVERFLOW;
        *out = R(x);
    } else if constexpr (std::is_same_v<R, VARIANT>) {
        *out = v;
        VariantInit(&v);
    } else if constexpr (std::is_same_v<R, Bstr>) {
        if (v.vt != VT_BSTR && v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        *out = Bstr::Attach(v.vt == VT_BSTR ? v.bstrVal : nullptr);
        VariantInit(&v);
    } else if constexpr (std::is_same_v<R, ComPtr<IDispatch>>) {
        if (v.vt != VT_DISPATCH && v.vt != VT_EMPTY) return DISP_E_TYPEMISMATCH;
        *out = ComPtr<IDispatch>::Attach(v.vt == VT_DISPATCH ? v.pdispVal : nullptr);
        VariantInit(&v);
    } else {
        static_assert(kAlwaysFalse<R>, "no conversion from an Invoke result to this type");
    }
    return S_OK;
}

// Calls method `id` of a dispatch interface late-bound: the role of the compiler's _com_dispatch_method.
// Arguments follow comdisp.h; R is void, an integer type, VARIANT, Bstr or ComPtr<IDispatch>.
template <class R = void, class... A> R DispatchMethod(IDispatch* target, DISPID id, const A&... args) {
    if (!target) _com_issue_errorex(E_POINTER, nullptr, IID_IDispatch);
    VARIANT argv[sizeof...(A) + 1];
    size_t i = sizeof...(A);
    ((argv[--i] = ToVariant(args)), ...); // COM wants them last first
    DISPPARAMS params{argv, nullptr, UINT(sizeof...(A)), 0};
    VARIANT result;
    VariantInit(&result);
    HRESULT hr = target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                                nullptr);
    if (FAILED(hr)) {
        VariantClear(&result);
        _com_issue_errorex(hr, target, IID_IDispatch);
    }
    if constexpr (std::is_void_v<R>) {
        VariantClear(&result);
    } else {
        R out{};
        hr = FromResult(result, &out);
        VariantClear(&result);
        if (FAILED(hr)) _com_issue_errorex(hr, target, IID_IDispatch);
        return out;
    }
}

} // namespace plat
