// Type information, error information and class information: what a container or a late-bound client
// asks an object about itself. No type-library compiler exists here, so type information is made at run
// time from an interface's one declaration (comiface.h); these declarations carry what such information
// holds and what its readers call, no more.
#pragma once

#include "platform/com.h"

#include <functional>

typedef LONG MEMBERID;
typedef DWORD HREFTYPE;
#define MEMBERID_NIL DISPID_UNKNOWN
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802B)

enum TYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
};
enum INVOKEKIND {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
};
enum FUNCKIND {
    FUNC_VIRTUAL = 0,
    FUNC_PUREVIRTUAL = 1,
    FUNC_NONVIRTUAL = 2,
    FUNC_STATIC = 3,
    FUNC_DISPATCH = 4
};

#define PARAMFLAG_NONE 0x0
#define PARAMFLAG_FIN 0x1
#define PARAMFLAG_FOUT 0x2
#define PARAMFLAG_FRETVAL 0x8
#define PARAMFLAG_FOPT 0x10
#define PARAMFLAG_FHASDEFAULT 0x20
#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2
#define TYPEFLAG_FDUAL 0x40
#define TYPEFLAG_FDISPATCHABLE 0x1000

// vt is the type the value travels as through Invoke; a declared type of its own (a record passed by
// address, an alias such as OLE_COLOR) is named by hreftype (GetRefTypeInfo), 0 when there is none.
struct TYPEDESC {
    VARTYPE vt;
    HREFTYPE hreftype;
};
struct PARAMDESC {
    USHORT wParamFlags;
    VARIANT varDefaultValue; // with PARAMFLAG_FHASDEFAULT
};
struct ELEMDESC {
    TYPEDESC tdesc;
    PARAMDESC paramdesc;
};

struct TYPEATTR {
    GUID guid;
    LCID lcid;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars; // the fields of a record
    WORD cImplTypes;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    ULONG cbSizeInstance; // the size of a record
    TYPEDESC tdescAlias;  // what an alias stands for
};

struct FUNCDESC {
    MEMBERID memid;
    ELEMDESC* lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    SHORT cParams;
    SHORT cParamsOpt; // the trailing parameters that may be left out
    SHORT oVft;       // vtable slot, counted from the interface's first own method after IDispatch's seven
    ELEMDESC elemdescFunc;
};

// One field of a record.
struct VARDESC {
    MEMBERID memid; // the field's index
    ULONG oInst;    // its offset
    ELEMDESC elemdescVar;
};

// Type information of one interface, dispatch interface, class, record or alias. Lookups by id or name
// cover the members of the base interfaces too. GetDocumentation's doc string is the help string.
struct ITypeInfo : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{00020401-0000-0000-C000-000000000046}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** attr) = 0;
    // The index-th member declared by this type itself, in declaration order.
    virtual HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** desc) = 0;
    // The member's name, then its parameters' names.
    virtual HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE* ref) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT* flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // MEMBERID_NIL names the type itself.
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context,
                                                       BSTR* helpfile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) = 0;
    virtual void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attr) = 0;
    virtual void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* desc) = 0;
    // The index-th field of a record.
    virtual HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC** desc) = 0;
    virtual void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* desc) = 0;
};

// ---- Error information: the text of the last failed call, per thread ----

struct IErrorInfo : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{1CF2B120-547D-101B-8E65-08002B2BD119}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* file) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) = 0;
};

struct ICreateErrorInfo : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{22F03340-547D-101B-8E65-08002B2BD119}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID guid) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR source) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR description) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR file) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD context) = 0;
};

// Whether the object sets error information for failures of an interface.
struct ISupportErrorInfo : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{DF0B3D60-548F-101B-8E65-08002B2BD119}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) = 0;
};

PLATFORM_API HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// Replaces the thread's error information (null clears it).
PLATFORM_API HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands the thread's error information over and clears it; S_FALSE and null when there is none.
PLATFORM_API HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

namespace plat {
// Sets the thread's error information for a failure of `iid` (source and description CP936); returns hr.
PLATFORM_API HRESULT SetErrorText(HRESULT hr, const IID& iid, std::string_view source,
                                  std::string_view description);
// "E_POINTER", "DISP_E_TYPEMISMATCH", ... or "unknown".
PLATFORM_API const char* HresultName(HRESULT hr);
} // namespace plat

// ---- Class information ----

struct IProvideClassInfo : IUnknown {
    static constexpr IID iid = plat::MakeGuid("{B196B283-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;
    virtual HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) = 0;
};

#define GUIDKIND_DEFAULT_SOURCE_DISP_IID 1

struct IProvideClassInfo2 : IProvideClassInfo {
    static constexpr IID iid = plat::MakeGuid("{A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851}");
    using Base = IProvideClassInfo;
    // GUIDKIND_DEFAULT_SOURCE_DISP_IID: the dispatch interface of the object's events.
    virtual HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) = 0;
};

namespace plat {
// Calls f with every function of an interface's type information and then of its parents', each with the
// type information that declares it; false when the walk stopped at a failure.
PLATFORM_API bool ForEachFunction(ITypeInfo* info,
                                  const std::function<void(ITypeInfo* owner, const FUNCDESC& f)>& f);
} // namespace plat

inline constexpr IID IID_ITypeInfo = ITypeInfo::iid;
inline constexpr IID IID_IErrorInfo = IErrorInfo::iid;
inline constexpr IID IID_ISupportErrorInfo = ISupportErrorInfo::iid;
inline constexpr IID IID_IProvideClassInfo = IProvideClassInfo::iid;
inline constexpr IID IID_IProvideClassInfo2 = IProvideClassInfo2::iid;
