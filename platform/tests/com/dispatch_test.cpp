// Late-bound calls by dispatch id: argument conversion, out-parameters, [retval], errors.
#include "com_test.h"

namespace {

using plat::Bstr;
using plat::ComPtr;
using plat::ToVariant;

struct InvokeCase {
    const char* what;
    // The loop reverses these before the call, so the table can be read like an ordinary argument
    // list.
    std::vector<VARIANT> args; // in call order
    HRESULT hr;
    // Index into the reversed array: with five arguments the first parameter is 4 and the last is
    // 0.
    UINT arg_err; // checked when hr is a conversion failure
};

TEST_F(ComTest, InvokeConvertsArgumentsByDispatchId) {
    ComPtr<IDispatch> probe = plat::MakeObject<CProbe, IDispatch>();
    // Two characters, so the successful cases give 1 + 2 + 3 + 2 = 8.
    Bstr text("四五");
    LONGLONG out = 0;
    VARIANT text_var = ToVariant(text.Get());
    // The failing rows each spoil one thing. 70000 is above the SHORT maximum of 32767 and is the
    // first of five arguments, hence index 4; the text in second place is index 3; the plain LONG
    // given where a pointer to the result belongs is last, hence index 0. The two-argument row is
    // short by more than the one trailing out-parameter that may be left off.
    const InvokeCase cases[] = {
        {"exact types",
         {ToVariant(SHORT(1)), ToVariant(LONG(2)), ToVariant(LONG_PTR(3)), text_var, ToVariant(&out)},
         S_OK,
         0},
        {"numbers that fit are taken",
         {ToVariant(LONG(1)), ToVariant(SHORT(2)), ToVariant(LONG(3)), text_var, ToVariant(&out)},
         S_OK,
         0},
        {"too wide for a short",
         {ToVariant(LONG(70000)), ToVariant(LONG(2)), ToVariant(LONG_PTR(3)), text_var, ToVariant(&out)},
         DISP_E_OVERFLOW,
         4},
        {"text where a number goes",
         {ToVariant(SHORT(1)), text_var, ToVariant(LONG_PTR(3)), text_var, ToVariant(&out)},
         DISP_E_TYPEMISMATCH,
         3},
        {"out parameter of the wrong type",
         {ToVariant(SHORT(1)), ToVariant(LONG(2)), ToVariant(LONG_PTR(3)), text_var, ToVariant(LONG(0))},
         DISP_E_TYPEMISMATCH,
         0},
        {"too few", {ToVariant(SHORT(1)), ToVariant(LONG(2))}, DISP_E_BADPARAMCOUNT, 0},
    };
    for (const auto& c : cases) {
        // DISPPARAMS holds its arguments last first, so the call order has to be turned round.
        std::vector<VARIANT> argv(c.args.rbegin(), c.args.rend());
        DISPPARAMS params{argv.data(), nullptr, UINT(argv.size()), 0};
        // 99 is no possible index here, so a failure that leaves the argument index unset shows
        // up.
        UINT arg_err = 99;
        // Every row points at the same `out`; without the reset an 8 from an earlier row could
        // pass for a later one.
        out = 0;
        HRESULT hr = probe->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &arg_err);
        EXPECT_EQ(hr, c.hr) << c.what;
        if (hr == S_OK) {
            EXPECT_EQ(out, 8) << c.what;
        }
        if (hr == DISP_E_OVERFLOW || hr == DISP_E_TYPEMISMATCH) {
            EXPECT_EQ(arg_err, c.arg_err) << c.what;
        }
    }
}

TEST_F(ComTest, InvokeRetvalByrefAndProperties) {
    ComPtr<IDispatch> probe = plat::MakeObject<CProbe, IDispatch>();
    // The last out-parameter left off lands in the result.
    Bstr x("x");
    // Already in COM order, last parameter first: text, c, b, a. Mix gives 3 + 2 + 2^40 + 1 = 2^40
    // + 6, a value that would not survive being cut to 32 bits.
    VARIANT argv[] = {ToVariant(x), ToVariant(LONG_PTR(1) << 40), ToVariant(LONG(2)), ToVariant(SHORT(3))};
    DISPPARAMS params{argv, nullptr, 4, 0};
    VARIANT result;
    VariantInit(&result);
    // Mix takes five parameters and gets four, so its LONGLONG out-parameter is supplied by
    // `result`, which comes back as VT_I8.
    ASSERT_EQ(probe->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_I8);
    EXPECT_EQ(result.llVal, (LONGLONG(1) << 40) + 6);

    // An out-parameter reached through a variant by reference.
    VARIANT inner;
    VariantInit(&inner);
    // The inner variant is given the out-parameter's own type beforehand, so the reference leads
    // to a LONGLONG that Mix can fill.
    inner.vt = VT_I8;
    // The out-parameter is the last one, so it goes in front of the four arguments used before.
    VARIANT args2[] = {ToVariant(&inner), argv[0], argv[1], argv[2], argv[3]};
    DISPPARAMS params2{args2, nullptr, 5, 0};
    ASSERT_EQ(probe->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params2, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(inner.llVal, (LONGLONG(1) << 40) + 6);

    // A property: put with the named argument, get into the result.
    VARIANT colour = ToVariant(ULONG(0x00FF8000));
    // COM passes the new value of a property as an argument named DISPID_PROPERTYPUT, so the one
    // argument is also counted as the one named argument.
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS put{&colour, &put_id, 1, 1};
    EXPECT_EQ(probe->Invoke(-501, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    DISPPARAMS none{};
    ASSERT_EQ(probe->Invoke(-501, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(result.vt, VT_UI4);
    EXPECT_EQ(result.ulVal, 0x00FF8000u);

    EXPECT_EQ(probe->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    // Ring needs an argument and gets none, yet the interface error is what comes back: the
    // reserved IID, which must be IID_NULL, is checked before the argument count.
    EXPECT_EQ(probe->Invoke(2, IProbe::iid, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // The same parameters that worked for the property put are refused for a method call because
    // of the named argument.
    EXPECT_EQ(probe->Invoke(-501, IID_NULL, 0, DISPATCH_METHOD, &put, nullptr, nullptr, nullptr),
              DISP_E_NONAMEDARGS);
}

TEST_F(ComTest, DispatchMethodCallsLateBoundAndRaisesComErrors) {
    ComPtr<IDispatch> probe = plat::MakeObject<CProbe, IDispatch>();
    // Only four arguments are passed; Mix's out-parameter becomes the return value, 1 + 2 + 3 + 2
    // = 8.
    EXPECT_EQ(plat::DispatchMethod<LONGLONG>(probe, 1, SHORT(1), LONG(2), LONG_PTR(3), Bstr("四五")), 8);
    // Narrower results convert when the value fits.
    EXPECT_EQ(plat::DispatchMethod<BOOL>(probe, 1, SHORT(0), LONG(0), LONG_PTR(1), Bstr()), 1);
    // S_FALSE is a success code, so this must not throw; an exception here would fail the test.
    plat::DispatchMethod(probe, 3, LONG(S_FALSE));
    try {
        plat::DispatchMethod(probe, 3, LONG(E_ACCESSDENIED));
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_ACCESSDENIED);
        // The call went through IDispatch, so that is the interface the error names, not IProbe.
        EXPECT_EQ(e.InterfaceId(), IID_IDispatch);
    }
    try {
        plat::DispatchMethod(nullptr, 3);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
}

TEST_F(ComTest, SmartPointersRaiseComErrors) {
    ComPtr<IProbe> empty;
    try {
        // The arrow operator itself throws on an empty pointer, so Ring is not reached.
        empty->Ring(1);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
        EXPECT_EQ(e.InterfaceId(), IProbe::iid);
        EXPECT_NE(std::string(e.what()).find("E_POINTER"), std::string::npos);
        EXPECT_NE(e.ErrorMessage().find(plat::GuidToString(IProbe::iid)), std::string::npos);
    }
    ComPtr<IProbe> probe = plat::MakeObject<CProbe, IProbe>();
    // Call turns a failed HRESULT into an exception and lets S_OK through.
    probe.Call(&IProbe::Fail, LONG(S_OK));
    EXPECT_THROW(probe.Call(&IProbe::Fail, LONG(E_FAIL)), _com_error);
    EXPECT_THROW(plat::ThrowIfFailed(E_NOINTERFACE, IProbe::iid), _com_error);
    // An interface the object lacks gives an empty pointer, not an exception.
    EXPECT_FALSE(probe.As<IClassFactory>());
}

} // namespace
