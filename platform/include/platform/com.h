// In-process COM: GUIDs, interfaces, BSTR, VARIANT, SAFEARRAY, the task allocator, the class table and
// type-library registration. Writing objects: comobj.h. Calling them from a client: comutil.h.
#pragma once

#include "platform/base.h"

#include <span>
#include <string>
#include <string_view>

// ---- GUIDs ----

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;

namespace plat {

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hex digits in either case.
constexpr bool ParseGuid(std::string_view s, GUID* out) {
    if (s.size() != 38 || s[0] != '{' || s[37] != '}') return false;
    uint8_t bytes[16] = {};
    size_t pos = 1;
    for (int i = 0; i < 16; ++i) {
        if (pos == 9 || pos == 14 || pos == 19 || pos == 24) {
            if (s[pos] != '-') return false;
            ++pos;
        }
        int hi = HexDigit(s[pos]), lo = HexDigit(s[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = uint8_t(hi * 16 + lo);
        pos += 2;
    }
    out->Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    out->Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
    out->Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
    for (int i = 0; i < 8; ++i) out->Data4[i] = bytes[8 + i];
    return true;
}

// A GUID constant from its registry form, checked at compile time.
consteval GUID MakeGuid(std::string_view s) {
    GUID g{};
    if (!ParseGuid(s, &g)) throw "malformed GUID literal";
    return g;
}

// Upper-case registry form with braces.
PLATFORM_API std::string GuidToString(const GUID& g);

} // namespace plat

inline constexpr GUID GUID_NULL{};
inline constexpr IID IID_NULL{};
inline constexpr CLSID CLSID_NULL{};

// ---- Codes beyond base.h ----

#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000A)
#define DISP_E_BADINDEX ((HRESULT)0x8002000B)
#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000D)
#define CO_E_OBJNOTREG ((HRESULT)0x800401FB)
#define REGDB_E_KEYMISSING ((HRESULT)0x80040152)
#define TYPE_E_REGISTRYACCESS ((HRESULT)0x8002801C)

constexpr HRESULT HRESULT_FROM_WIN32(LONG err) {
    return err <= 0 ? HRESULT(err) : HRESULT((DWORD(err) & 0xFFFF) | 0x80070000u);
}

typedef LONG DISPID;
typedef WORD VARTYPE;
typedef SHORT VARIANT_BOOL;
typedef LONG SCODE;
typedef double DOUBLE;
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;
typedef size_t SIZE_T;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8
#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
#define DISPID_PROPERTYPUT (-3)

// ---- Interfaces ----
// Every interface names its IID as `iid` and its parent as `Base`, so QueryInterface can walk the chain.

struct IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00000000-0000-0000-C000-000000000046}");
    using Base = void;
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct ITypeInfo; // comtypes.h: made at run time from an interface declaration
struct SAFEARRAY;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20, // also every pointer-sized value: addresses, handles
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct IDispatch;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        ULONGLONG ullVal;
        LONG lVal;
        ULONG ulVal;
        SHORT iVal;
        USHORT uiVal;
        BYTE bVal;
        CHAR cVal;
        INT intVal;
        UINT uintVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};
typedef VARIANT VARIANTARG;

struct DISPPARAMS {
    VARIANTARG* rgvarg; // arguments in reverse order: rgvarg[0] is the last
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT(STDMETHODCALLTYPE* pfnDeferredFillIn)(EXCEPINFO*);
    SCODE scode;
};

struct IDispatch : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00020400-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                                    DISPID* ids) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                             DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                             UINT* arg_err) = 0;
};

struct IClassFactory : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00000001-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};

struct IConnectionPointContainer;
struct IEnumConnections; // not provided
struct IConnectionPoint;

// The connection points of an object, in the order the object made them.
struct IEnumConnectionPoints : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B285-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    // Up to count points, each with a reference for the caller; S_FALSE when fewer were left.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** e) = 0;
};

struct IConnectionPoint : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** cpc) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** e) = 0;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** e) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** cp) = 0;
};

inline constexpr IID IID_IUnknown = IUnknown::iid;
inline constexpr IID IID_IDispatch = IDispatch::iid;
inline constexpr IID IID_IClassFactory = IClassFactory::iid;
inline constexpr IID IID_IConnectionPoint = IConnectionPoint::iid;
inline constexpr IID IID_IConnectionPointContainer = IConnectionPointContainer::iid;
inline constexpr IID IID_IEnumConnectionPoints = IEnumConnectionPoints::iid;

// ---- BSTR: UTF-16, length-prefixed, NUL-terminated ----

PLATFORM_API BSTR SysAllocString(const OLECHAR* s);
PLATFORM_API BSTR SysAllocStringLen(const OLECHAR* s, UINT len);
PLATFORM_API void SysFreeString(BSTR s);
PLATFORM_API UINT SysStringLen(BSTR s);
PLATFORM_API UINT SysStringByteLen(BSTR s);

namespace plat {
// CP936 text in and out of a BSTR (the only place narrow text meets UTF-16 at the COM boundary).
PLATFORM_API BSTR SysAllocStringFromCp936(std::string_view cp936);
PLATFORM_API std::string BstrToCp936(BSTR s);
} // namespace plat

// ---- VARIANT ----

PLATFORM_API void VariantInit(VARIANTARG* v);
PLATFORM_API HRESULT VariantClear(VARIANTARG* v);
PLATFORM_API HRESULT VariantCopy(VARIANTARG* dst, const VARIANTARG* src);

// ---- SAFEARRAY: one-dimensional vectors of VT_I2, VT_I4 and VT_UI1 ----

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

PLATFORM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower, ULONG count);
PLATFORM_API HRESULT SafeArrayDestroy(SAFEARRAY* sa);
PLATFORM_API UINT SafeArrayGetDim(SAFEARRAY* sa);
PLATFORM_API HRESULT SafeArrayGetLBound(SAFEARRAY* sa, UINT dim, LONG* lower);
PLATFORM_API HRESULT SafeArrayGetUBound(SAFEARRAY* sa, UINT dim, LONG* upper);
PLATFORM_API HRESULT SafeArrayGetElement(SAFEARRAY* sa, LONG* index, void* value);
PLATFORM_API HRESULT SafeArrayPutElement(SAFEARRAY* sa, LONG* index, void* value);
PLATFORM_API HRESULT SafeArrayAccessData(SAFEARRAY* sa, void** data);
PLATFORM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* sa);

// ---- Task allocator ----

PLATFORM_API LPVOID CoTaskMemAlloc(SIZE_T size);
PLATFORM_API LPVOID CoTaskMemRealloc(LPVOID p, SIZE_T size);
PLATFORM_API void CoTaskMemFree(LPVOID p);

namespace plat {
// For tests: the next n task allocations (CoTaskMemAlloc, or CoTaskMemRealloc to a nonzero size) fail.
PLATFORM_API void FailNextTaskAllocations(int n);
} // namespace plat

// ---- Class table ----

enum CLSCTX : DWORD {
    CLSCTX_INPROC_SERVER = 0x1,
    CLSCTX_INPROC_HANDLER = 0x2,
    CLSCTX_LOCAL_SERVER = 0x4,
    CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
    CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
    CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
};
enum REGCLS : DWORD { REGCLS_SINGLEUSE = 0, REGCLS_MULTIPLEUSE = 1 };
#define COINIT_APARTMENTTHREADED 0x2

PLATFORM_API HRESULT CoInitialize(LPVOID reserved);
PLATFORM_API HRESULT CoInitializeEx(LPVOID reserved, DWORD flags);
PLATFORM_API void CoUninitialize();

// Class objects registered by this process come first, then HKCR\CLSID\{clsid}\InprocServer32.
PLATFORM_API HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, LPVOID server_info, REFIID riid,
                                      LPVOID* ppv);
PLATFORM_API HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid,
                                      LPVOID* ppv);
PLATFORM_API HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD clsctx, DWORD flags,
                                           LPDWORD cookie);
PLATFORM_API HRESULT CoRevokeClassObject(DWORD cookie);
// Unloads every loaded library whose DllCanUnloadNow answers S_OK.
PLATFORM_API void CoFreeUnusedLibraries();

PLATFORM_API HRESULT CLSIDFromProgID(LPCOLESTR progid, LPCLSID clsid);
// "{...}" or a ProgID.
PLATFORM_API HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// The result comes from the task allocator.
PLATFORM_API HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progid);
PLATFORM_API HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
// Writes the registry form and its NUL; returns the characters written, 0 when cch is too small.
PLATFORM_API int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cch);

namespace plat {
// For tests and tools: whether a library loaded by the class table is still loaded.
PLATFORM_API bool IsClassLibraryLoaded(const std::string& path);
} // namespace plat

// ---- Type libraries ----
// No type-library compiler exists here: a library is described by its id, version and help string and
// registered under HKCR\TypeLib\{libid}\<major>.<minor>\<lcid>\linux = path.

enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

namespace plat {
struct TypeLibDesc {
    GUID libid;
    WORD major;
    WORD minor;
    const char* help; // CP936
};
PLATFORM_API HRESULT RegisterTypeLib(const TypeLibDesc& lib, const std::string& path);
} // namespace plat

PLATFORM_API HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);
// Finds the registered library of that major version with the highest minor version not below `minor`;
// the path is a new BSTR the caller frees.
PLATFORM_API HRESULT QueryPathOfRegTypeLib(REFGUID libid, USHORT major, USHORT minor, LCID lcid, LPBSTR path);

// ---- Registry scripts ----
// The registrar format the control libraries carry:
//   HKCR { Some.ProgID.1 = s 'Text' { CLSID = s '{...}' }
//          NoRemove CLSID { ForceRemove {...} = s 'Text' { InprocServer32 = s '%MODULE%'
//                                                            { val ThreadingModel = s 'Apartment' } } } }
// Tokens are separated by white space; values are s 'text' ('' is a quote), d number or b hex bytes;
// %NAME% is replaced from `replacements` (%% is a percent sign). Registering creates keys and values
// (ForceRemove keys are deleted first; Delete keys are deleted and not recreated); unregistering deletes
// every key not marked NoRemove with all it holds, and the values of NoRemove keys the script names.
// The script is checked whole before anything changes, and the registry changes all at once or not at all.

namespace plat {
struct ScriptReplacement {
    std::string name;
    std::string value;
};
PLATFORM_API HRESULT UpdateRegistryFromScript(std::string_view script, bool do_register,
                                              std::span<const ScriptReplacement> replacements = {});
} // namespace plat
