// The COM error exception, its report, and reading numbers and addresses out of variants.
#include "platform/comobj.h"
#include "platform/comtypes.h"
#include "platform/comutil.h"

#include <cstdio>

namespace {

// Returns string literals, so callers need not copy or free them. A code missing from the list
// gives "unknown", and the report still shows its number.
const char* NameOf(HRESULT hr) {
    switch (hr) {
    case E_NOTIMPL: return "E_NOTIMPL";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_POINTER: return "E_POINTER";
    case E_ABORT: return "E_ABORT";
    case E_FAIL: return "E_FAIL";
    case E_UNEXPECTED: return "E_UNEXPECTED";
    case E_ACCESSDENIED: return "E_ACCESSDENIED";
    case E_HANDLE: return "E_HANDLE";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    case CLASS_E_NOAGGREGATION: return "CLASS_E_NOAGGREGATION";
    case CLASS_E_CLASSNOTAVAILABLE: return "CLASS_E_CLASSNOTAVAILABLE";
    case REGDB_E_CLASSNOTREG: return "REGDB_E_CLASSNOTREG";
    case REGDB_E_READREGDB: return "REGDB_E_READREGDB";
    case REGDB_E_WRITEREGDB: return "REGDB_E_WRITEREGDB";
    case CO_E_NOTINITIALIZED: return "CO_E_NOTINITIALIZED";
    case CO_E_DLLNOTFOUND: return "CO_E_DLLNOTFOUND";
    case CO_E_ERRORINDLL: return "CO_E_ERRORINDLL";
    case CO_E_CLASSSTRING: return "CO_E_CLASSSTRING";
    case DISP_E_UNKNOWNINTERFACE: return "DISP_E_UNKNOWNINTERFACE";
    case DISP_E_MEMBERNOTFOUND: return "DISP_E_MEMBERNOTFOUND";
    case DISP_E_TYPEMISMATCH: return "DISP_E_TYPEMISMATCH";
    case DISP_E_BADPARAMCOUNT: return "DISP_E_BADPARAMCOUNT";
    case DISP_E_NONAMEDARGS: return "DISP_E_NONAMEDARGS";
    case DISP_E_OVERFLOW: return "DISP_E_OVERFLOW";
    case DISP_E_EXCEPTION: return "DISP_E_EXCEPTION";
    case CONNECT_E_NOCONNECTION: return "CONNECT_E_NOCONNECTION";
    case CONNECT_E_CANNOTCONNECT: return "CONNECT_E_CANNOTCONNECT";
    case TYPE_E_LIBNOTREGISTERED: return "TYPE_E_LIBNOTREGISTERED";
    default: return "unknown";
    }
}

// The handler is allocated once and not deleted, so errors can still be reported during static
// destruction. It is shared by all threads.
std::function<void(const _com_error&)>& Handler() {
    static auto* handler = new std::function<void(const _com_error&)>;
    return *handler;
}

// T fixes how wide a by-reference value is read and whether it is sign-extended. As signed char
// the byte 0xFF gives -1, and as an unsigned byte 255.
template <class T> LONGLONG Read(const VARIANT& v, T value) {
    return (v.vt & VT_BYREF) ? LONGLONG(*static_cast<const T*>(v.byref)) : LONGLONG(value);
}

} // namespace

_com_error::_com_error(HRESULT hr, const IID& iid) noexcept : hr_(hr), iid_(iid) {
    // The text is built here so that what() only returns a pointer. E_FAIL gives "COM error
    // 0x80004005 (E_FAIL)", 29 characters, so the interface part would start at offset 29, over
    // the terminator. If the first part was cut short, n is at least the buffer size and nothing
    // is appended.
    int n = std::snprintf(text_, sizeof text_, "COM error 0x%08X (%s)", unsigned(hr), NameOf(hr));
    if (iid != IID_NULL && n > 0 && size_t(n) < sizeof text_)
        std::snprintf(text_ + n, sizeof text_ - size_t(n), " in %s", plat::GuidToString(iid).c_str());
}

std::string _com_error::ErrorMessage() const {
    return text_;
}

const char* _com_error::what() const noexcept {
    return text_;
}

void _com_issue_error(HRESULT hr) {
    throw _com_error(hr);
}

void _com_issue_errorex(HRESULT hr, IUnknown*, REFIID iid) {
    throw _com_error(hr, iid);
}

namespace plat {

const char* HresultName(HRESULT hr) {
    return NameOf(hr);
}

namespace {

// The thread's error information: what the last failed call said about itself.
class ErrorInfo final : public Object<ErrorInfo, IErrorInfo, ICreateErrorInfo> {
public:
    HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) {
        if (!guid) return E_POINTER;
        *guid = guid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR* s) { return Copy(source_, s); }
    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* s) { return Copy(description_, s); }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* s) { return Copy(help_, s); }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* c) {
        if (!c) return E_POINTER;
        *c = context_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetGUID(REFGUID guid) {
        guid_ = guid;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR s) { return Keep(source_, s); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR s) { return Keep(description_, s); }
    HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR s) { return Keep(help_, s); }
    HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD c) {
        context_ = c;
        return S_OK;
    }

private:
    // The caller receives a BSTR of its own and must free it; the stored text is unchanged.
    static HRESULT Copy(const Bstr& from, BSTR* to) {
        if (!to) return E_POINTER;
        *to = Bstr(from).Detach();
        return S_OK;
    }
    // A null string is stored as empty text.
    static HRESULT Keep(Bstr& to, LPOLESTR from) {
        to = Bstr(static_cast<const OLECHAR*>(from ? from : u""));
        return S_OK;
    }
    GUID guid_{};
    Bstr source_, description_, help_;
    DWORD context_ = 0;
};

// The slot is thread-local, so a failure on one thread does not replace the details of another.
// Its ComPtr holds the object until it is fetched, replaced or the thread ends.
ComPtr<IErrorInfo>& ThreadErrorInfo() {
    thread_local ComPtr<IErrorInfo> info;
    return info;
}

} // namespace

// Returns hr unchanged on every path, so a failing method can record the details and return in one
// statement. If no error object can be made, the thread's earlier information stays.
HRESULT SetErrorText(HRESULT hr, const IID& iid, std::string_view source, std::string_view description) {
    ComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(create.ReleaseAndGetAddressOf()))) return hr;
    create->SetGUID(iid);
    create->SetSource(Bstr(source).Get());
    create->SetDescription(Bstr(description).Get());
    SetErrorInfo(0, create.As<IErrorInfo>());
    return hr;
}

// An empty function removes the handler, and ReportComError goes back to writing to stderr.
void SetComErrorHandler(std::function<void(const _com_error&)> handler) {
    Handler() = std::move(handler);
}

void ReportComError(const _com_error& e) {
    if (Handler())
        Handler()(e);
    else
        std::fprintf(stderr, "%s\n", e.what());
}

// Accepts integer types, VT_BOOL, VT_ERROR and an empty variant, directly or by reference where
// that makes sense. Strings and floating-point values are refused, and *out is left untouched on
// failure. VARIANT_TRUE reads as -1, and a VT_UI8 above the signed maximum comes out negative.
bool VariantToInt64(const VARIANT& outer, LONGLONG* out) {
    // Only one level of VT_BYREF | VT_VARIANT is followed. A variant inside that is itself such a
    // reference reaches the default case and fails.
    const VARIANT& v = outer.vt == (VT_BYREF | VT_VARIANT) && outer.pvarVal ? *outer.pvarVal : outer;
    if ((v.vt & VT_BYREF) && !v.byref) return false;
    switch (v.vt & ~VT_BYREF) {
    case VT_EMPTY:
        if (v.vt & VT_BYREF) return false;
        *out = 0;
        return true;
    case VT_I1: *out = Read(v, static_cast<signed char>(v.cVal)); return true;
    case VT_UI1: *out = Read(v, v.bVal); return true;
    case VT_I2:
    case VT_BOOL: *out = Read(v, v.iVal); return true;
    case VT_UI2: *out = Read(v, v.uiVal); return true;
    case VT_I4:
    case VT_INT:
    case VT_ERROR: *out = Read(v, v.lVal); return true;
    case VT_UI4:
    case VT_UINT: *out = Read(v, v.ulVal); return true;
    case VT_I8: *out = Read(v, v.llVal); return true;
    case VT_UI8: *out = Read(v, v.ullVal); return true;
    default: return false;
    }
}

// Does not follow references to numbers, because the switch compares the whole type including
// VT_BYREF. Unsupported types give null, the same as a stored zero.
void* VariantToPointer(const VARIANT& outer) {
    const VARIANT& v = outer.vt == (VT_BYREF | VT_VARIANT) && outer.pvarVal ? *outer.pvarVal : outer;
    switch (v.vt) {
    case VT_I8:
    case VT_UI8: return reinterpret_cast<void*>(intptr_t(v.llVal));
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    // Goes through the unsigned field, so 32-bit values are zero-extended: in a 64-bit process a
    // VT_I4 of -1 becomes 0xFFFFFFFF, not an address with all bits set.
    case VT_UINT: return reinterpret_cast<void*>(uintptr_t(v.ulVal));
    default: return nullptr;
    }
}

} // namespace plat

// The new object's only reference passes to the caller through Detach.
HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
    if (!info) return E_POINTER;
    *info = plat::MakeObject<plat::ErrorInfo, ICreateErrorInfo>().Detach();
    return *info ? S_OK : E_OUTOFMEMORY;
}

// Replaces what the thread held before; a null info clears it.
HRESULT SetErrorInfo(ULONG, IErrorInfo* info) {
    plat::ThreadErrorInfo() = info;
    return S_OK;
}

// Fetching empties the slot and passes its reference to the caller, so a second call returns
// S_FALSE and null until new information is set.
HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    if (!info) return E_POINTER;
    *info = plat::ThreadErrorInfo().Detach();
    return *info ? S_OK : S_FALSE;
}
