// Declared interfaces: lookup by id and by name, Invoke with its error information, and the type
// information made from a declaration.
#include "platform/comiface.h"
#include "platform/comobj.h"
#include "platform/olectl.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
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

namespace {

// Each parameter's declaration in "(SHORT count, card* cards, SHORT sortwithcolor = 0)", without its default.
std::vector<std::string_view> ParamParts(const MemberDesc& m,
                                         std::vector<std::string_view>* defaults = nullptr) {
    std::vector<std::string_view> parts;
    std::string_view p = m.params;
    size_t start = p.find('(') + 1;
    while (start < p.size()) {
        size_t end = p.find_first_of(",)", start);
        if (end == std::string_view::npos) end = p.size();
        std::string_view part = p.substr(start, end - start);
        std::string_view fallback;
        if (size_t eq = part.find('='); eq != std::string_view::npos) {
            fallback = part.substr(eq + 1);
            part = part.substr(0, eq);
        }
        if (part.find_first_not_of(" ") != std::string_view::npos) {
            parts.push_back(part);
            if (defaults) defaults->push_back(fallback);
        }
        start = end + 1;
    }
    return parts;
}

// The identifiers of a declaration, in order: "const card * cards" gives const, card, cards.
std::vector<std::string_view> Identifiers(std::string_view part) {
    std::vector<std::string_view> ids;
    size_t i = 0;
    while (i < part.size()) {
        while (i < part.size() && !IsIdentChar(part[i])) ++i;
        size_t first = i;
        while (i < part.size() && IsIdentChar(part[i])) ++i;
        if (i > first) ids.push_back(part.substr(first, i - first));
    }
    return ids;
}

} // namespace

std::vector<std::string> ParamNames(const MemberDesc& m) {
    std::vector<std::string> names;
    for (std::string_view part : ParamParts(m)) {
        auto ids = Identifiers(part);
        if (!ids.empty()) names.emplace_back(ids.back());
    }
    return names;
}

std::vector<std::string> ParamTypeNames(const MemberDesc& m) {
    std::vector<std::string> types;
    for (std::string_view part : ParamParts(m)) {
        auto ids = Identifiers(part);
        std::string type;
        for (size_t i = 0; i + 1 < ids.size(); ++i)
            if (ids[i] != "const") type = ids[i];
        types.push_back(type);
    }
    return types;
}

std::vector<VARIANT> ParamDefaults(const MemberDesc& m) {
    std::vector<std::string_view> texts;
    ParamParts(m, &texts);
    std::vector<VARIANT> defaults(texts.size());
    for (size_t i = 0; i < texts.size() && i < m.count; ++i) {
        std::string text(texts[i]);
        if (text.find_first_not_of(" ") == std::string::npos) continue;
        VARIANT& v = defaults[i];
        LONGLONG x = std::strtoll(text.c_str(), nullptr, 0);
        v.vt = m.types[i];
        switch (m.types[i]) {
        case VT_UI1: v.bVal = BYTE(x); break;
        case VT_I2: v.iVal = SHORT(x); break;
        case VT_UI2: v.uiVal = USHORT(x); break;
        case VT_I4: v.lVal = LONG(x); break;
        case VT_UI4: v.ulVal = ULONG(x); break;
        case VT_I8: v.llVal = x; break;
        case VT_UI8: v.ullVal = ULONGLONG(x); break;
        default: v.vt = VT_EMPTY; // only numbers have defaults
        }
    }
    return defaults;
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

namespace {

bool Missing(const VARIANT& v) {
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

// The arguments with the defaults of the parameters left out (or passed as missing) put in; false when the
// call needs none. Arguments arrive last first.
bool FillDefaults(const MemberDesc& m, const DISPPARAMS& p, std::vector<VARIANT>* out) {
    bool any_missing = false;
    for (UINT i = 0; i < p.cArgs; ++i) any_missing |= Missing(p.rgvarg[i]);
    if (p.cArgs >= m.count && !any_missing) return false;
    if (p.cArgs > m.count || p.cNamedArgs) return false;
    std::vector<VARIANT> defaults = ParamDefaults(m);
    out->assign(m.count, VARIANT{});
    for (UINT k = 0; k < m.count; ++k) { // k: the parameter's position in the declaration
        VARIANT& slot = (*out)[m.count - 1 - k];
        bool given = k < p.cArgs && !Missing(p.rgvarg[p.cArgs - 1 - k]);
        if (given) {
            slot = p.rgvarg[p.cArgs - 1 - k];
        } else if (k < defaults.size() && defaults[k].vt != VT_EMPTY) {
            slot = defaults[k];
        } else {
            out->clear();
            return false; // no default: the call keeps its own count (and its retval rule)
        }
    }
    return true;
}

} // namespace

HRESULT InvokeDesc(const InterfaceDesc& d, void* itf, DISPID id, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excep, UINT* arg_err, std::string_view source) {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    DISPPARAMS& p = params ? *params : none;
    if (result) VariantInit(result);
    if (p.cArgs && !p.rgvarg) return E_INVALIDARG;
    bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
    if (p.cNamedArgs &&
        !(put && p.cNamedArgs == 1 && p.rgdispidNamedArgs && p.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
        return DISP_E_NONAMEDARGS;
    const MemberDesc* m = FindMember(d, id, flags);
    if (!m || !m->call) return DISP_E_MEMBERNOTFOUND;
    SetErrorInfo(0, nullptr);
    std::vector<VARIANT> filled;
    DISPPARAMS withDefaults{};
    if (FillDefaults(*m, p, &filled)) {
        withDefaults = DISPPARAMS{filled.data(), p.rgdispidNamedArgs, UINT(filled.size()), p.cNamedArgs};
        params = &withDefaults;
    }
    DISPPARAMS& args = params ? *params : none;
    UINT bad = UINT(-1);
    HRESULT hr = m->call(itf, args, result, &bad);
    if (SUCCEEDED(hr)) return hr;
    if (arg_err && bad != UINT(-1)) *arg_err = bad;

    // The method's own error information, or one naming the member and the argument that failed.
    ComPtr<IErrorInfo> info;
    GetErrorInfo(0, info.ReleaseAndGetAddressOf());
    bool fromMethod = bool(info);
    if (!info) {
        std::string text = std::string(DispName(*m));
        if (bad != UINT(-1)) text += ", argument " + std::to_string(args.cArgs - bad);
        text += std::string(": ") + HresultName(hr);
        const InterfaceDesc* declarer = Declarer(d, m);
        SetErrorText(hr, declarer ? *declarer->iid : IID_NULL, source, text);
        GetErrorInfo(0, info.ReleaseAndGetAddressOf());
    }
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

// The aliases a declaration may name, and what they stand for.
constexpr struct {
    const char* name;
    VARTYPE vt;
} kAliases[] = {{"OLE_COLOR", VT_UI4}};

// The interfaces of the platform's own that a declaration may name as a parameter's type.
constexpr struct {
    const char* name;
    const InterfaceDesc& (*desc)();
} kInterfaces[] = {{"IPictureDisp", &IPictureDisp::Desc}};

// A reference to the declared type of parameter `param` of member `member`: records and aliases.
constexpr HREFTYPE kUserTypeRef = 0x10000;
HREFTYPE UserTypeRef(UINT member, UINT param) {
    return kUserTypeRef | HREFTYPE(member) << 8 | HREFTYPE(param);
}

class DescTypeInfo final : public Object<DescTypeInfo, ITypeInfo> {
public:
    explicit DescTypeInfo(const InterfaceDesc* itf) : itf_(itf) {}
    explicit DescTypeInfo(const CoClassDesc* cls) : cls_(cls) {}
    explicit DescTypeInfo(const RecordDesc* rec) : rec_(rec) {}
    DescTypeInfo(const char* alias, VARTYPE vt) : alias_(alias), alias_vt_(vt) {}

    // One reference, for the caller.
    template <class... A> static HRESULT Make(ITypeInfo** info, A... args) {
        if (!info) return E_POINTER;
        auto* t = new DescTypeInfo(args...);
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
        } else if (itf_) {
            a->guid = *itf_->iid;
            a->typekind = TKIND_DISPATCH;
            a->cFuncs = WORD(itf_->members.size());
            a->cImplTypes = itf_->parent ? 1 : 0;
            a->wTypeFlags = itf_->events ? 0 : TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE;
        } else if (rec_) {
            a->typekind = TKIND_RECORD;
            a->cVars = WORD(rec_->fields.size());
            a->cbSizeInstance = rec_->size;
        } else {
            a->typekind = TKIND_ALIAS;
            a->tdescAlias.vt = alias_vt_;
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
        std::vector<std::string> types = ParamTypeNames(m);
        std::vector<VARIANT> defaults = ParamDefaults(m);
        for (UINT i = 0; i < m.count; ++i) {
            ELEMDESC& e = f->lprgelemdescParam[i];
            e.tdesc.vt = m.types[i];
            if (UserType(m, i, i < types.size() ? types[i] : std::string()))
                e.tdesc.hreftype = UserTypeRef(index, i);
            bool out = (m.types[i] & VT_BYREF) && !itf_->events;
            e.paramdesc.wParamFlags = out ? PARAMFLAG_FOUT : PARAMFLAG_FIN;
            if (out && i + 1 == m.count) e.paramdesc.wParamFlags |= PARAMFLAG_FRETVAL;
            if (i < defaults.size() && defaults[i].vt != VT_EMPTY) {
                e.paramdesc.wParamFlags |= PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT;
                e.paramdesc.varDefaultValue = defaults[i];
                ++f->cParamsOpt;
            }
        }
        *desc = f;
        return S_OK;
    }
    void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* desc) override {
        if (!desc) return;
        delete[] desc->lprgelemdescParam;
        delete desc;
    }

    HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC** desc) override {
        if (!desc) return E_POINTER;
        *desc = nullptr;
        if (!rec_ || index >= rec_->fields.size()) return TYPE_E_ELEMENTNOTFOUND;
        auto* v = new VARDESC{};
        v->memid = MEMBERID(index);
        v->oInst = rec_->fields[index].offset;
        v->elemdescVar.tdesc.vt = rec_->fields[index].vt;
        *desc = v;
        return S_OK;
    }
    void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* desc) override { delete desc; }

    HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR* names, UINT max, UINT* count) override {
        if (!names || !count) return E_POINTER;
        *count = 0;
        std::vector<std::string> all;
        if (rec_) {
            if (id < 0 || size_t(id) >= rec_->fields.size()) return TYPE_E_ELEMENTNOTFOUND;
            all.push_back(rec_->fields[size_t(id)].name);
        } else {
            const MemberDesc* m = itf_ ? FindById(*itf_, id) : nullptr;
            if (!m) return TYPE_E_ELEMENTNOTFOUND;
            all.push_back(std::string(DispName(*m)));
            for (std::string& p : ParamNames(*m)) all.push_back(std::move(p));
        }
        for (UINT i = 0; i < max && i < all.size(); ++i) names[(*count)++] = Bstr(all[i]).Detach();
        return S_OK;
    }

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
        if (ref & kUserTypeRef) return UserTypeInfo((ref >> 8) & 0xFF, ref & 0xFF, info);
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
        std::string text, help;
        if (id == MEMBERID_NIL) {
            text = cls_ ? cls_->name : itf_ ? itf_->name : rec_ ? rec_->name : alias_;
            if (cls_) help = text + " Class";
            if (itf_) help = text + " Interface";
        } else if (rec_) {
            if (id < 0 || size_t(id) >= rec_->fields.size()) return TYPE_E_ELEMENTNOTFOUND;
            text = rec_->fields[size_t(id)].name;
        } else {
            const MemberDesc* m = itf_ ? FindById(*itf_, id) : nullptr;
            if (!m) return TYPE_E_ELEMENTNOTFOUND;
            text = DispName(*m);
        }
        if (name) *name = Bstr(text).Detach();
        if (doc) *doc = help.empty() ? nullptr : Bstr(help).Detach();
        if (context) *context = 0;
        if (helpfile) *helpfile = nullptr;
        return S_OK;
    }

private:
    UINT ImplTypes() const {
        if (cls_) return cls_->source ? 2 : 1;
        return itf_ && itf_->parent ? 1 : 0;
    }

    // Whether parameter i of m is of a type with information of its own.
    static bool UserType(const MemberDesc& m, UINT i, const std::string& type) {
        if (m.records && m.records[i]) return true;
        for (const auto& a : kAliases)
            if (type == a.name) return true;
        for (const auto& i : kInterfaces)
            if (type == i.name) return true;
        return false;
    }
    HRESULT UserTypeInfo(UINT member, UINT param, ITypeInfo** info) {
        if (!itf_ || member >= itf_->members.size() || param >= itf_->members[member].count)
            return TYPE_E_ELEMENTNOTFOUND;
        const MemberDesc& m = itf_->members[member];
        if (m.records && m.records[param]) return Make(info, m.records[param]);
        std::vector<std::string> types = ParamTypeNames(m);
        std::string type = param < types.size() ? types[param] : std::string();
        for (const auto& a : kAliases)
            if (type == a.name) return Make(info, a.name, a.vt);
        for (const auto& i : kInterfaces)
            if (type == i.name) return MakeTypeInfo(i.desc(), info);
        return TYPE_E_ELEMENTNOTFOUND;
    }

    const InterfaceDesc* itf_ = nullptr;
    const CoClassDesc* cls_ = nullptr;
    const RecordDesc* rec_ = nullptr;
    const char* alias_ = nullptr;
    VARTYPE alias_vt_ = VT_EMPTY;
};

} // namespace

bool ForEachFunction(ITypeInfo* info, const std::function<void(ITypeInfo* owner, const FUNCDESC& f)>& f) {
    for (ComPtr<ITypeInfo> t = info; t;) {
        TYPEATTR* attr = nullptr;
        if (FAILED(t->GetTypeAttr(&attr))) return false;
        WORD funcs = attr->cFuncs, impl = attr->cImplTypes;
        t->ReleaseTypeAttr(attr);
        for (UINT i = 0; i < funcs; ++i) {
            FUNCDESC* desc = nullptr;
            if (FAILED(t->GetFuncDesc(i, &desc))) return false;
            f(t.Get(), *desc);
            t->ReleaseFuncDesc(desc);
        }
        if (impl == 0) return true;
        HREFTYPE ref = 0;
        ComPtr<ITypeInfo> parent;
        if (FAILED(t->GetRefTypeOfImplType(0, &ref)) ||
            FAILED(t->GetRefTypeInfo(ref, parent.ReleaseAndGetAddressOf())))
            return false;
        t = parent;
    }
    return true;
}

HRESULT MakeTypeInfo(const InterfaceDesc& d, ITypeInfo** info) {
    return DescTypeInfo::Make(info, &d);
}

HRESULT MakeTypeInfo(const CoClassDesc& d, ITypeInfo** info) {
    return DescTypeInfo::Make(info, &d);
}

} // namespace plat
