// Declared interfaces: lookup by id and by name, Invoke with its error information, and the type
// information made from a declaration.
#include "platform/comiface.h"
#include "platform/comobj.h"

#include <atomic>
#include <cctype>
#include <memory>

namespace plat {

namespace {

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Case is ignored. A null name, a character above 0x7F or a wide name longer than the declared one
// gives false inside the loop; the last test catches a shorter one: "Coun" against "Count" stops
// with i = 4, not 5.
bool SameName(const OLECHAR* wide, std::string_view name) {
    if (!wide) return false;
    size_t i = 0;
    for (; wide[i]; ++i) {
        if (i >= name.size() || wide[i] > 0x7F) return false;
        if (std::tolower(int(wide[i])) != std::tolower(static_cast<unsigned char>(name[i]))) return false;
    }
    return i == name.size();
}

const MemberDesc* FindByName(const InterfaceDesc& d, const OLECHAR* name) {
    for (const InterfaceDesc* i = &d; i; i = i->parent)
        for (const MemberDesc& m : i->members)
            if (SameName(name, DispName(m))) return &m;
    return nullptr;
}

// Call flags are not looked at, so where a property's get and put share an id, the one declared
// first is returned. GetNames and GetDocumentation use it for names; Invoke needs FindMember.
const MemberDesc* FindById(const InterfaceDesc& d, MEMBERID id) {
    for (const InterfaceDesc* i = &d; i; i = i->parent)
        for (const MemberDesc& m : i->members)
            if (m.id == id) return &m;
    return nullptr;
}

// The interface of d that declares m.
const InterfaceDesc* Declarer(const InterfaceDesc& d, const MemberDesc* m) {
    for (const InterfaceDesc* i = &d; i; i = i->parent)
        if (m >= i->members.data() && m < i->members.data() + i->members.size()) return i;
    return nullptr;
}

} // namespace

std::string_view DispName(const MemberDesc& m) {
    std::string_view n = m.name;
    // Property accessors lose their prefix, so get_Count is shown as Count, while a method of that
    // name keeps it whole. The order of the prefixes does not matter, since "putref_" does not
    // start with "put_".
    if (m.kind != kMethod)
        for (std::string_view prefix : {"get_", "put_", "putref_"})
            if (n.starts_with(prefix)) return n.substr(prefix.size());
    return n;
}

std::vector<std::string> ParamNames(const MemberDesc& m) {
    // "(SHORT count, card* cards)": each parameter's last identifier.
    std::vector<std::string> names;
    std::string_view p = m.params;
    // Without a parenthesis find gives npos, and adding 1 wraps it to 0, so the whole text is then
    // read as the list.
    size_t start = p.find('(') + 1;
    while (start < p.size()) {
        size_t end = p.find_first_of(",)", start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        // Scans back from the end: the first loop skips whatever follows the name, the second runs
        // to its start. For " card* cards" last stays at 12 and first stops at 7, which gives
        // "cards".
        size_t last = part.size();
        while (last > 0 && !IsIdentChar(part[last - 1])) --last;
        size_t first = last;
        while (first > 0 && IsIdentChar(part[first - 1])) --first;
        if (last > first) names.emplace_back(part.substr(first, last - first));
        start = end + 1;
    }
    return names;
}

// Members may share one id, such as a property's get and put, so the flags must also overlap with
// what the kind answers. An id found with the wrong flags does not end the search, which goes on
// through the remaining members and then the parents.
const MemberDesc* FindMember(const InterfaceDesc& d, DISPID id, WORD flags) {
    for (const InterfaceDesc* i = &d; i; i = i->parent) {
        for (const MemberDesc& m : i->members) {
            // A method also answers a property get, as late-bound callers send either.
            WORD answers = m.kind == kMethod    ? WORD(DISPATCH_METHOD | DISPATCH_PROPERTYGET)
                           : m.kind == kPropPut ? WORD(DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)
                                                : m.kind;
            if (m.id == id && (answers & flags)) return &m;
        }
    }
    return nullptr;
}

HRESULT IdsOfNames(const InterfaceDesc& d, LPOLESTR* names, UINT count, DISPID* ids) {
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    // Each id is unknown until matched, so a caller that gets an error can tell which names
    // failed. When the member itself is unknown, they all stay so.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    const MemberDesc* m = FindByName(d, names[0]);
    if (!m) return DISP_E_UNKNOWNNAME;
    ids[0] = m->id;
    HRESULT hr = S_OK;
    std::vector<std::string> params = ParamNames(*m);
    for (UINT i = 1; i < count; ++i) {
        // A parameter's id is its position in the declaration, from 0: for "(SHORT count, card*
        // cards)" the name "cards" gets 1. An unknown name does not stop the loop, so the rest are
        // still filled in.
        for (size_t k = 0; k < params.size(); ++k)
            if (SameName(names[i], params[k])) ids[i] = DISPID(k);
        if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// Checks the arguments' form, picks the member with FindMember and passes the object to its call
// function. After a failed call the thread's error information is either the method's own or a
// text made here. Just the first kind becomes DISP_E_EXCEPTION, and only if the caller gave an
// excep; otherwise the method's HRESULT is returned as it is.
HRESULT InvokeDesc(const InterfaceDesc& d, void* itf, DISPID id, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excep, UINT* arg_err, std::string_view source) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    DISPPARAMS& p = params ? *params : none;
    if (result) VariantInit(result);
    if (p.cArgs && !p.rgvarg) return E_INVALIDARG;
    bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    // The one named argument accepted is DISPID_PROPERTYPUT, which callers attach to the new value
    // in a property put.
    if (p.cNamedArgs &&
        !(put && p.cNamedArgs == 1 && p.rgdispidNamedArgs && p.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    const MemberDesc* m = FindMember(d, id, flags);
    if (!m || !m->call) return DISP_E_MEMBERNOTFOUND;
    // Clears what an earlier call left, which the GetErrorInfo below would otherwise take for this
    // method's own.
    SetErrorInfo(0, nullptr);
    UINT bad = UINT(-1);
    HRESULT hr = m->call(itf, p, result, &bad);
    if (SUCCEEDED(hr)) return hr;
    if (arg_err && bad != UINT(-1)) *arg_err = bad;

    // The method's own error information, or one naming the member and the argument that failed.
    ComPtr<IErrorInfo> info;
    GetErrorInfo(0, info.ReleaseAndGetAddressOf());
    bool fromMethod = bool(info);
    if (!info) {
        std::string text = std::string(DispName(*m));
        // Arguments lie in rgvarg from last to first, so the index is turned round: with cArgs =
        // 3, bad = 2 is reported as argument 1 and bad = 0 as argument 3.
        if (bad != UINT(-1)) text += ", argument " + std::to_string(p.cArgs - bad);
        text += std::string(": ") + HresultName(hr);
        const InterfaceDesc* declarer = Declarer(d, m);
        SetErrorText(hr, declarer ? *declarer->iid : IID_NULL, source, text);
        GetErrorInfo(0, info.ReleaseAndGetAddressOf());
    }
    // GetErrorInfo took the object off the thread, so it is put back for a caller that asks for
    // it.
    SetErrorInfo(0, info);
    if (!fromMethod || !excep || !info) return hr;
    *excep = EXCEPINFO{};
    info->GetSource(&excep->bstrSource);
    info->GetDescription(&excep->bstrDescription);
    excep->scode = hr;
    return DISP_E_EXCEPTION;
}

// ---- Type information ----

namespace {

// Answers from one declaration, read again on each call. Exactly one of itf_ and cls_ is set, by
// the constructor used, and the methods branch on which. The declaration is kept by pointer and
// must outlive this object.
class DescTypeInfo final : public Object<DescTypeInfo, ITypeInfo> {
public:
    explicit DescTypeInfo(const InterfaceDesc* itf) : itf_(itf) {}
    explicit DescTypeInfo(const CoClassDesc* cls) : cls_(cls) {}

    // One reference, for the caller.
    template <class D> static HRESULT Make(const D& d, ITypeInfo** info) {
        if (!info) return E_POINTER;
        auto* t = new DescTypeInfo(&d);
        t->InternalAddRef();
        *info = t;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** attr) override {
        if (!attr) return E_POINTER;
        auto* a = new TYPEATTR{};
        if (cls_) {
            a->guid = *cls_->clsid;
            a->typekind = TKIND_COCLASS;
            a->cImplTypes = cls_->source ? 2 : 1;
        } else {
            a->guid = *itf_->iid;
            a->typekind = TKIND_DISPATCH;
            // Counts just the members declared here; inherited ones are reached through the
            // parent, which is implemented type 0.
            a->cFuncs = WORD(itf_->members.size());
            a->cImplTypes = itf_->parent ? 1 : 0;
            a->wTypeFlags = itf_->events ? 0 : TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE;
        }
        a->wMajorVerNum = 1;
        *attr = a;
        return S_OK;
    }
    void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }

    HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** desc) override {
        if (!desc) return E_POINTER;
        *desc = nullptr;
        if (!itf_ || index >= itf_->members.size()) return TYPE_E_ELEMENTNOTFOUND;
        const MemberDesc& m = itf_->members[index];
        auto* f = new FUNCDESC{};
        f->memid = m.id;
        f->funckind = FUNC_DISPATCH;
        f->invkind = INVOKEKIND(m.kind);
        f->cParams = SHORT(m.count);
        f->oVft = SHORT(index);
        f->lprgelemdescParam = new ELEMDESC[m.count ? m.count : 1]{};
        for (UINT i = 0; i < m.count; ++i) {
            ELEMDESC& e = f->lprgelemdescParam[i];
            e.tdesc.vt = m.types[i];
            // By-reference parameters are outputs, and one in the last place is also the return
            // value. In an event interface they are marked as inputs instead.
            bool out = (m.types[i] & VT_BYREF) && !itf_->events;
            e.paramdesc.wParamFlags = out ? PARAMFLAG_FOUT : PARAMFLAG_FIN;
            if (out && i + 1 == m.count) e.paramdesc.wParamFlags |= PARAMFLAG_FRETVAL;
        }
        *desc = f;
        return S_OK;
    }
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* desc) override {
        if (!desc) return;
        delete[] desc->lprgelemdescParam;
        delete desc;
    }

    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override {
        if (!names || !count) return E_POINTER;
        *count = 0;
        const MemberDesc* m = itf_ ? FindById(*itf_, id) : nullptr;
        if (!m) return TYPE_E_ELEMENTNOTFOUND;
        std::vector<std::string> all{std::string(DispName(*m))};
        for (std::string& p : ParamNames(*m)) all.push_back(std::move(p));
        for (UINT i = 0; i < max && i < all.size(); ++i) names[(*count)++] = Bstr(all[i]).Detach();
        return S_OK;
    }

    // The reference handed out is the index itself, which GetRefTypeInfo takes back and checks
    // against the same ImplTypes bound.
    HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE* ref) override {
        if (!ref) return E_POINTER;
        if (index >= ImplTypes()) return TYPE_E_ELEMENTNOTFOUND;
        *ref = HREFTYPE(index);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT* flags) override {
        if (!flags) return E_POINTER;
        if (index >= ImplTypes()) return TYPE_E_ELEMENTNOTFOUND;
        *flags =
            cls_ ? (index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE) : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) override {
        if (!info) return E_POINTER;
        *info = nullptr;
        if (ref >= ImplTypes()) return TYPE_E_ELEMENTNOTFOUND;
        const InterfaceDesc* d = cls_ ? (ref == 0 ? cls_->interface : cls_->source) : itf_->parent;
        return MakeTypeInfo(*d, info);
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
        if (!itf_) return DISP_E_UNKNOWNNAME;
        return IdsOfNames(*itf_, names, count, ids);
    }

    HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context,
                                               BSTR* helpfile) override {
        std::string_view text;
        if (id == MEMBERID_NIL) {
            text = cls_ ? cls_->name : itf_->name;
        } else {
            const MemberDesc* m = itf_ ? FindById(*itf_, id) : nullptr;
            if (!m) return TYPE_E_ELEMENTNOTFOUND;
            text = DispName(*m);
        }
        if (name) *name = Bstr(text).Detach();
        if (doc) *doc = nullptr;
        if (context) *context = 0;
        if (helpfile) *helpfile = nullptr;
        return S_OK;
    }

private:
    // Must agree with cImplTypes in GetTypeAttr, from which callers learn how far they may index.
    UINT ImplTypes() const { return cls_ ? (cls_->source ? 2 : 1) : (itf_->parent ? 1 : 0); }

    const InterfaceDesc* itf_ = nullptr;
    const CoClassDesc* cls_ = nullptr;
};

} // namespace

HRESULT MakeTypeInfo(const InterfaceDesc& d, ITypeInfo** info) {
    return DescTypeInfo::Make(d, info);
}

HRESULT MakeTypeInfo(const CoClassDesc& d, ITypeInfo** info) {
    return DescTypeInfo::Make(d, info);
}

} // namespace plat
