// Interfaces declared once: Invoke with checked arguments, names, type and class information, error
// information naming the failed call.
#include "platform/comctl.h"

#include <gtest/gtest.h>

namespace {

using plat::ComPtr;

// Each row holds kind, dispatch id, name and parameters. PLAT_INTERFACE and PLAT_DISPIDS both
// expand the same list, so the interface and the id constants cannot drift apart.
#define IBASE_METHODS(X) X(Method, 1, Twice, (LONG value, LONG * twice))
PLAT_INTERFACE(IBase, IDispatch, "{7A4E1C90-3B2D-4F6A-9E81-2C5D7B3A1F01}", IBASE_METHODS);
// The getter and the setter share id 12, since to a late-bound caller they are one property,
// Total.
#define IADDER_METHODS(X)                                                                                    \
    X(Method, 10, Add, (SHORT a, SHORT b, SHORT * sum))                                                      \
    X(Method, 11, Name, (BSTR * name))                                                                       \
    X(PropGet, 12, get_Total, (LONG * total))                                                                \
    X(PropPut, 12, put_Total, (LONG total))
PLAT_INTERFACE(IAdder, IBase, "{7A4E1C90-3B2D-4F6A-9E81-2C5D7B3A1F02}", IADDER_METHODS);
// Takes the parent's list too, so AdderDisp::Twice can be used next to IAdder's own ids.
PLAT_DISPIDS(AdderDisp, IBASE_METHODS, IADDER_METHODS)
#define ADDER_EVENTS(X) X(1, Added, (SHORT sum))
PLAT_EVENTS(AdderEvents, "_IAdderEvents", "{7A4E1C90-3B2D-4F6A-9E81-2C5D7B3A1F03}", ADDER_EVENTS);
constexpr CLSID CLSID_Adder = plat::MakeGuid("{7A4E1C90-3B2D-4F6A-9E81-2C5D7B3A1F04}");

class CAdder : public plat::Control<CAdder, IAdder> {
public:
    // Ties the class id, the name, the main interface and the event interface together. The name
    // comes back as the error source in EXCEPINFO, and the event interface as the default source
    // in the class information. The description is a function-local static, so the returned
    // reference stays valid.
    static const plat::CoClassDesc& CoClass() {
        static const plat::CoClassDesc d{&CLSID_Adder, "Adder", &IAdder::Desc(), &AdderEvents::Desc()};
        return d;
    }
    HRESULT STDMETHODCALLTYPE Twice(LONG value, LONG* twice) {
        if (HRESULT hr = RequirePointers("Twice", twice); FAILED(hr)) return hr;
        *twice = 2 * value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Add(SHORT a, SHORT b, SHORT* sum) {
        // Besides returning E_POINTER this records an error text, "Add: E_POINTER", which a caller
        // can fetch through GetErrorInfo. It has to come before the write through `sum`.
        if (HRESULT hr = RequirePointers("Add", sum); FAILED(hr)) return hr;
        *sum = SHORT(a + b);
        // Fired after the result is stored, so sinks get the same SHORT value as the caller.
        AdderEvents::Added(Events(), *sum);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Name(BSTR* name) {
        // Detach below hands the string over to the caller, who has to free it with SysFreeString.
        if (HRESULT hr = RequirePointers("Name", name); FAILED(hr)) return hr;
        *name = plat::Bstr("加法").Detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Total(LONG* total) {
        if (!total) return Error(E_POINTER, "get_Total");
        *total = total_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Total(LONG total) {
        // Refused before total_ is touched, so a failed put leaves the old value in place.
        if (total < 0) return Error(E_INVALIDARG, "put_Total");
        total_ = total;
        return S_OK;
    }

private:
    LONG total_ = 0;
};

// Takes arguments in call order and does what a late-bound client must do: reverses them and, for
// a property put, names the value DISPID_PROPERTYPUT. The vector is taken by value, so the
// reversal does not reach the caller.
HRESULT Call(IDispatch* d, DISPID id, std::vector<VARIANT> args, EXCEPINFO* excep = nullptr,
             WORD flags = DISPATCH_METHOD, UINT* arg_err = nullptr) {
    std::reverse(args.begin(), args.end());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS p{args.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr, UINT(args.size()),
                 flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    // `result` is handed to every call, so a left-off last out-parameter has somewhere to go.
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &p, &result, excep, arg_err);
    // Frees whatever the call put there, such as a BSTR.
    VariantClear(&result);
    return hr;
}

// A reference of the given type whose address is null, because the variant starts zeroed. The type
// matches the parameter, so it is the null address that gets tested and not a type mismatch.
VARIANT NullRef(VARTYPE vt) {
    VARIANT v{};
    v.vt = VT_BYREF | vt;
    return v;
}

// By COM's rules GetErrorInfo hands over the thread's current error object and clears it, so
// reading twice gives the text only once. With no error object the result is empty.
std::string Description() {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.ReleaseAndGetAddressOf()) != S_OK) return "";
    plat::Bstr text;
    info->GetDescription(text.ReleaseAndGetAddressOf());
    return text.Cp936();
}

TEST(DeclaredInterface, InvokeChecksEveryArgumentBeforeTheCall) {
    auto d = plat::MakeObject<CAdder, IDispatch>();
    ASSERT_TRUE(d);
    SHORT sum = 0;
    EXPECT_EQ(Call(d, AdderDisp::Add,
                   {plat::ToVariant(SHORT(2)), plat::ToVariant(SHORT(3)), plat::ToVariant(&sum)}),
              S_OK);
    EXPECT_EQ(sum, 5);
    LONG twice = 0;
    EXPECT_EQ(Call(d, AdderDisp::Twice, {plat::ToVariant(LONG(4)), plat::ToVariant(&twice)}), S_OK)
        << "a parent's method";
    EXPECT_EQ(twice, 8);

    UINT bad = 99;
    EXPECT_EQ(Call(d, AdderDisp::Add, {plat::ToVariant(SHORT(2)), plat::ToVariant(SHORT(3)), NullRef(VT_I2)},
                   nullptr, DISPATCH_METHOD, &bad),
              E_POINTER);
    // `bad` counts from the end and from zero, while the error text counts from the front and from
    // one: the third of three arguments is 0 here and "argument 3" below.
    EXPECT_EQ(bad, 0u) << "the last argument, counted as COM counts";
    EXPECT_EQ(Description(), "Add, argument 3: E_POINTER");
    EXPECT_EQ(Call(d, AdderDisp::Add, {NullRef(VT_I2), plat::ToVariant(SHORT(3)), plat::ToVariant(&sum)}),
              E_POINTER)
        << "an in-parameter by reference to nothing";
    EXPECT_EQ(Call(d, AdderDisp::Add,
                   {plat::ToVariant(plat::Bstr("x")), plat::ToVariant(SHORT(3)), plat::ToVariant(&sum)}),
              DISP_E_TYPEMISMATCH);
    // In-parameters are converted when the value fits, but an out-pointer must match exactly: a
    // SHORT written into a LONG would fill only half of it.
    LONG wide = 0;
    EXPECT_EQ(Call(d, AdderDisp::Add,
                   {plat::ToVariant(SHORT(1)), plat::ToVariant(SHORT(3)), plat::ToVariant(&wide)}),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(d, AdderDisp::Name, {NullRef(VT_BSTR)}), E_POINTER);
    // One of three arguments; `result` can stand in only for the last, so `b` is still without a
    // value.
    EXPECT_EQ(Call(d, AdderDisp::Add, {plat::ToVariant(SHORT(1))}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(d, 99, {}), DISP_E_MEMBERNOTFOUND);
}

TEST(DeclaredInterface, AMethodsOwnErrorCarriesItsTextOutOfInvoke) {
    auto adder = plat::MakeObject<CAdder, IAdder>();
    auto d = adder.As<IDispatch>();
    // No Invoke is involved, so the check is the method's own and the text carries no argument
    // number.
    EXPECT_EQ(adder->Add(1, 2, nullptr), E_POINTER) << "a vtable call with a null out-pointer";
    EXPECT_EQ(Description(), "Add: E_POINTER");
    auto support = adder.As<ISupportErrorInfo>();
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IAdder::iid), S_OK);
    // S_FALSE is also a success code, so the exact value is compared.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

    EXCEPINFO excep{};
    // A failure inside the method is reported as DISP_E_EXCEPTION, with the method's own code in
    // scode; bad arguments, as in the test above, come back as Invoke's direct result.
    EXPECT_EQ(Call(d, AdderDisp::put_Total, {plat::ToVariant(LONG(-1))}, &excep, DISPATCH_PROPERTYPUT),
              DISP_E_EXCEPTION);
    EXPECT_EQ(excep.scode, E_INVALIDARG);
    EXPECT_EQ(plat::BstrToCp936(excep.bstrDescription), "put_Total: E_INVALIDARG");
    EXPECT_EQ(plat::BstrToCp936(excep.bstrSource), "Adder");
    // The strings in EXCEPINFO belong to the caller.
    SysFreeString(excep.bstrDescription);
    SysFreeString(excep.bstrSource);
    EXPECT_EQ(Call(d, AdderDisp::put_Total, {plat::ToVariant(LONG(7))}, nullptr, DISPATCH_PROPERTYPUT), S_OK);
    LONG total = 0;
    // `adder` and `d` are two interfaces of one object, so the late-bound put is visible through
    // the vtable.
    EXPECT_EQ(adder->get_Total(&total), S_OK);
    EXPECT_EQ(total, 7);
}

TEST(DeclaredInterface, NamesAndTypeInformationComeFromTheDeclaration) {
    auto d = plat::MakeObject<CAdder, IDispatch>();
    // The first name is the method and the others are its parameters. The case differs from the
    // declaration on purpose: lookup ignores it.
    const char16_t* names[] = {u"add", u"B", u"sum"};
    DISPID ids[3];
    EXPECT_EQ(d->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(names), 3, 0, ids), S_OK);
    EXPECT_EQ(ids[0], 10);
    EXPECT_EQ(ids[1], 1) << "parameters by position";
    EXPECT_EQ(ids[2], 2);
    // A parent's method, a property without its get_ or put_ prefix, and a name that does not
    // exist.
    const char16_t* more[] = {u"Twice", u"Total", u"Nothing"};
    for (int i = 0; i < 3; ++i) {
        // Starts at 0, which differs from DISPID_UNKNOWN, so the last round shows that the id is
        // written on failure as well.
        DISPID id = 0;
        EXPECT_EQ(d->GetIDsOfNames(IID_NULL, const_cast<LPOLESTR*>(&more[i]), 1, 0, &id),
                  i < 2 ? S_OK : DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, i == 0 ? 1 : i == 1 ? 12 : DISPID_UNKNOWN);
    }

    UINT count = 0;
    EXPECT_EQ(d->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(d->GetTypeInfo(0, 0, info.ReleaseAndGetAddressOf()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IAdder::iid);
    // Add, Name, get_Total and put_Total; the parent's Twice is not counted.
    EXPECT_EQ(attr->cFuncs, 4);
    // Descriptions obtained from a type info have to be given back to that same type info.
    info->ReleaseTypeAttr(attr);
    FUNCDESC* f = nullptr;
    ASSERT_EQ(info->GetFuncDesc(0, &f), S_OK);
    EXPECT_EQ(f->memid, 10);
    ASSERT_EQ(f->cParams, 3);
    EXPECT_EQ(f->lprgelemdescParam[0].tdesc.vt, VT_I2);
    EXPECT_EQ(f->lprgelemdescParam[2].tdesc.vt, VT_BYREF | VT_I2);
    // A trailing out-pointer is also marked as the return value, in line with Invoke letting
    // callers leave it off.
    EXPECT_EQ(f->lprgelemdescParam[2].paramdesc.wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
    info->ReleaseFuncDesc(f);
    BSTR got[4] = {};
    UINT n = 0;
    ASSERT_EQ(info->GetNames(10, got, 4, &n), S_OK);
    // The method's name followed by its three parameters.
    ASSERT_EQ(n, 4u);
    EXPECT_EQ(plat::BstrToCp936(got[0]) + " " + plat::BstrToCp936(got[1]) + " " + plat::BstrToCp936(got[3]),
              "Add a sum");
    for (BSTR b : got) SysFreeString(b);
    HREFTYPE parent = 0;
    // Index 0 leads to the parent interface, whose own type info is then fetched through the
    // reference.
    ASSERT_EQ(info->GetRefTypeOfImplType(0, &parent), S_OK);
    ComPtr<ITypeInfo> base;
    ASSERT_EQ(info->GetRefTypeInfo(parent, base.ReleaseAndGetAddressOf()), S_OK);
    plat::Bstr name;
    base->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.Cp936(), "IBase");
}

TEST(DeclaredInterface, ClassInformationNamesTheEventInterface) {
    auto adder = plat::MakeObject<CAdder, IProvideClassInfo2>();
    GUID source{};
    EXPECT_EQ(adder->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, AdderEvents::iid);
    ComPtr<ITypeInfo> cls;
    ASSERT_EQ(adder->GetClassInfo(cls.ReleaseAndGetAddressOf()), S_OK);
    INT flags = 0;
    HREFTYPE ref = 0;
    // Index 1 is the event interface, the second one that CoClass() lists.
    ASSERT_EQ(cls->GetImplTypeFlags(1, &flags), S_OK);
    EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    ASSERT_EQ(cls->GetRefTypeOfImplType(1, &ref), S_OK);
    ComPtr<ITypeInfo> events;
    ASSERT_EQ(cls->GetRefTypeInfo(ref, events.ReleaseAndGetAddressOf()), S_OK);
    plat::Bstr name;
    events->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.Cp936(), "_IAdderEvents");
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(events->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, AdderEvents::iid);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    events->ReleaseTypeAttr(attr);
    BSTR got[2] = {};
    UINT n = 0;
    // Event id 1 gives two names, the event and its single parameter.
    ASSERT_EQ(events->GetNames(1, got, 2, &n), S_OK);
    EXPECT_EQ(plat::BstrToCp936(got[0]) + " " + plat::BstrToCp936(got[1]), "Added sum");
    for (BSTR b : got) SysFreeString(b);
}

} // namespace

namespace {

// A control's connection points are enumerated in the order it made them, each with a reference.
TEST(ControlShell, ConnectionPointsAreEnumeratedInOrder) {
    auto adder = plat::MakeObject<CAdder, IConnectionPointContainer>();
    ComPtr<IEnumConnectionPoints> e;
    ASSERT_EQ(adder->EnumConnectionPoints(e.ReleaseAndGetAddressOf()), S_OK);
    IConnectionPoint* points[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(e->Next(3, points, &fetched), S_FALSE) << "two points, three asked for";
    ASSERT_EQ(fetched, 2u);
    IID first{}, second{};
    points[0]->GetConnectionInterface(&first);
    points[1]->GetConnectionInterface(&second);
    EXPECT_EQ(first, IID_IPropertyNotifySink);
    EXPECT_EQ(second, AdderEvents::iid);
    ComPtr<IEnumConnectionPoints> copy;
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(1), S_OK);
    ASSERT_EQ(e->Clone(copy.ReleaseAndGetAddressOf()), S_OK);
    IConnectionPoint* next = nullptr;
    EXPECT_EQ(copy->Next(1, &next, nullptr), S_OK);
    EXPECT_EQ(next, points[1]) << "the copy goes on from where the original stood";
    EXPECT_EQ(copy->Skip(5), S_FALSE);
    for (IConnectionPoint* p : {points[0], points[1], next}) p->Release();
}

// A class that does not declare itself aggregatable cannot be a part of another object.
TEST(ControlShell, OnlyAnAggregatableClassBecomesAPart) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(plat::ClassFactory::Make(&plat::CreateInstanceOf<CAdder>, nullptr, IID_IClassFactory,
                                       factory.PutVoid()),
              S_OK);
    auto outer = plat::MakeObject<CAdder, IUnknown>();
    void* part = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, &part), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(part, nullptr);
}

} // namespace
