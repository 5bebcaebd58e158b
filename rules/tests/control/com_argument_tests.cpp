// What a late-bound client can do wrong, over every method of the control: references to nothing, card
// arrays at address 0, arguments of the wrong type. Each answers an error; nothing crashes. The methods are
// found by name, and their parameter types come from the control's own type information.
#include "card_text.h"
#include "com_fixture.h"

#include <platform/comtypes.h>

namespace rules::test {
namespace {

// One row per method, written by hand, so names and ids are checked against values that do not
// come from the interface header. A new method needs a row here and new totals at the end of the
// bad-argument test.
struct MethodCase {
    const char* name;
    DISPID id;
    // Also set for ReturnSortedCards, where no bid is involved: the flag only picks the expected
    // answer, S_OK instead of E_POINTER, when a count of 1 comes with array address 0.
    bool bidWithoutCards; // a null card array with a count has a meaning here and is answered S_OK
};

// Every method of IArithmetic and ICommArithmetic, in dispatch-id order.
const MethodCase kMethods[] = {
    {"Compare", 1, false},
    {"IsChuPai", 2, false},
    {"StartOneHand", 3, false},
    {"AddCardsToMyHand", 4, false},
    {"StartOneTrick", 5, false},
    {"SetRecvCards", 6, true},
    {"ExitOneTrick", 7, false},
    {"ExitOneHand", 8, false},
    {"StartDeal", 9, false},
    {"ExitDeal", 10, false},
    {"GetNextPlayer", 11, false},
    {"SetMyReceiveCards", 12, false},
    {"DeleteCardsFromMyHand", 13, false},
    {"AutoSendCards", 14, false},
    {"SetPlayerScores", 15, false},
    {"GetPlayerScores", 16, false},
    {"GetHandNo", 17, false},
    {"SetRecvCardsInRecover", 18, true},
    {"SetTrickNo", 19, false},
    {"GetTrickNo", 20, false},
    {"SetHandNo", 21, false},
    {"GetLastLocInOneTrick", 22, false},
    {"SetFirstLocInRecover", 23, false},
    {"GetDealStatus", 24, false},
    {"AddCardsToMyHandWithoutShow", 25, false},
    {"SetLastLocInOneTrick", 26, false},
    {"SetMaxLocInOneTrick", 27, false},
    {"IsShowChoice", 28, false},
    {"DeleteAllFromMyHand", 29, false},
    {"SetSubType", 30, false},
    {"StartOneTrickInRecover", 50, false},
    {"SetRecvCardsInRecover_AboutMe", 51, true},
    {"Calculate", 52, false},
    {"SetLastCards", 53, false},
    {"SetDeclareScore", 54, false},
    {"SetDeclareScore_MultipleInRecover", 55, false},
    {"StartDeclare", 56, false},
    {"IsBomb", 57, false},
    {"SetSendedStatus", 58, false},
    {"ReturnSortedCards", 59, true}, // no cards, nothing sorted
    {"IsHasDeclareGuoPai", 60, false},
};

// The parameter types of a method, from the type information of the interface or its parents.
std::vector<VARTYPE> ParamTypes(ITypeInfo* info, DISPID id) {
    std::vector<VARTYPE> types;
    // Tells a method without parameters, such as ExitDeal, from an id that was not found; both
    // give an empty list. It also keeps the first match only, because the callback cannot end the
    // walk and a second match would append its parameters to the same list.
    bool found = false;
    plat::ForEachFunction(info, [&](ITypeInfo*, const FUNCDESC& f) {
        if (found || f.memid != id) return;
        found = true;
        for (SHORT k = 0; k < f.cParams; ++k) types.push_back(f.lprgelemdescParam[k].tdesc.vt);
    });
    if (!found) ADD_FAILURE() << "no type information for " << id;
    return types;
}

// Well-formed arguments: counts of 1, a held card, out-parameters to write into.
struct Arguments {
    CardList cards = Cards("5 5 5 5");
    SHORT shorts[8] = {};
    LONG longs[8] = {};
    // Receives the arrays the control allocates, for example at index 1 for AutoSendCards and
    // index 3 for ReturnSortedCards. Starting at zero matters: the destructor passes all eight to
    // CoTaskMemFree, which ignores null but not a leftover value.
    LONGLONG addresses[8] = {};
    // The by-reference entries point into the arrays of this same object, so a copy would still
    // write into the original and would free the same card addresses again. Use the object in
    // place, as the tests do.
    std::vector<VARIANT> argv; // in the order of the declaration

    // Each parameter gets the element of its own index, so two outputs of one call never share
    // storage. Eight elements are enough while no method takes more than eight parameters; the
    // longest lists have five.
    explicit Arguments(const std::vector<VARTYPE>& types) {
        for (size_t i = 0; i < types.size(); ++i) {
            VARIANT v{};
            v.vt = types[i];
            switch (types[i]) {
            case VT_I2: v.iVal = 1; break;
            case VT_I4: v.lVal = 1; break;
            // A card array travels as its address in a 64-bit integer. The counts passed beside it
            // are 1, so they cover only the first of the four fives.
            case VT_I8: v.llVal = LONGLONG(reinterpret_cast<intptr_t>(cards.data())); break;
            case VT_BYREF | VT_I2: v.piVal = &shorts[i]; break;
            case VT_BYREF | VT_I4: v.plVal = &longs[i]; break;
            case VT_BYREF | VT_I8: v.pllVal = &addresses[i]; break;
            default: ADD_FAILURE() << "unexpected parameter type " << types[i];
            }
            argv.push_back(v);
        }
    }
    ~Arguments() {
        for (LONGLONG a : addresses) CoTaskMemFree(reinterpret_cast<void*>(intptr_t(a)));
    }

    HRESULT Invoke(IDispatch* d, DISPID id) { return InvokeInOrder(d, id, argv); }
};

TEST_F(ArithmeticComTest, EveryMethodIsFoundByItsName) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    for (const MethodCase& m : kMethods) {
        plat::Bstr name(m.name);
        LPOLESTR names[] = {name.Get()};
        DISPID id = 0;
        EXPECT_EQ(a->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
    }
    plat::Bstr unknown("IsChuPaiNow");
    LPOLESTR names[] = {unknown.Get()};
    DISPID id = 0;
    EXPECT_EQ(a->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
}

// All calls go to one control in dispatch-id order, so each method meets the state left by those
// before it. The good call comes first and has to succeed: it shows that the later errors come
// from the one argument that was spoiled. Every bad call starts from a fresh Arguments for the
// same reason.
TEST_F(ArithmeticComTest, BadArgumentsToEveryMethodAreErrorsNotCrashes) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    plat::ComPtr<ITypeInfo> info;
    ASSERT_EQ(a->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.ReleaseAndGetAddressOf()), S_OK);
    auto d = a.As<IDispatch>();
    int cases = 0;
    for (const MethodCase& m : kMethods) {
        std::vector<VARTYPE> types = ParamTypes(info.Get(), m.id);
        Arguments good(types);
        EXPECT_EQ(good.Invoke(d.Get(), m.id), S_OK) << m.name;
        for (size_t i = 0; i < types.size(); ++i) {
            std::string what = std::string(m.name) + " argument " + std::to_string(i + 1);
            if (types[i] & VT_BYREF) {
                Arguments nullRef(types);
                nullRef.argv[i].byref = nullptr;
                EXPECT_EQ(nullRef.Invoke(d.Get(), m.id), E_POINTER) << what << ": null reference";
                ++cases;
            }
            if (types[i] == VT_I8) {
                Arguments nullArray(types);
                nullArray.argv[i].llVal = 0;
                EXPECT_EQ(nullArray.Invoke(d.Get(), m.id), m.bidWithoutCards ? S_OK : E_POINTER)
                    << what << ": null card array";
                ++cases;
            }
            // The string holds a numeral, yet a type mismatch is expected: text is not converted
            // to a number, and a by-reference parameter refuses it as well.
            Arguments wrong(types);
            plat::Bstr text("5");
            wrong.argv[i] = plat::ToVariant(text.Get());
            EXPECT_EQ(wrong.Invoke(d.Get(), m.id), DISP_E_TYPEMISMATCH) << what << ": wrong type";
            ++cases;
        }
    }
    // IsChuPai, for instance, gives seven cases: four wrong types, two null references and one
    // null array. Over all methods that makes 84 + 20 + 10 = 114. The total catches a parameter
    // list that comes back short, which would otherwise just test less.
    EXPECT_EQ(cases, 84 + 20 + 10) << "84 parameters of 41 methods, 20 by reference, 10 card arrays";
}

// The same checks reach a caller through the vtable, with error information naming the call.
TEST_F(ArithmeticComTest, NullPointersThroughTheVtableAreErrorsWithTheirCall) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    CardList c = Cards("3 3");
    SHORT s = 0;
    EXPECT_EQ(a->IsChuPai(2, c.data(), nullptr, &s), E_POINTER);
    plat::ComPtr<IErrorInfo> error;
    // GetErrorInfo hands over the thread's error object and clears it, so it has to follow the
    // failing call directly, before another call can replace the object.
    ASSERT_EQ(GetErrorInfo(0, error.ReleaseAndGetAddressOf()), S_OK);
    plat::Bstr text, source;
    error->GetDescription(text.ReleaseAndGetAddressOf());
    error->GetSource(source.ReleaseAndGetAddressOf());
    EXPECT_EQ(text.Cp936(), "IsChuPai: E_POINTER");
    EXPECT_EQ(source.Cp936(), "Arithmetic");
    EXPECT_EQ(a.As<ISupportErrorInfo>()->InterfaceSupportsErrorInfo(IID_IArithmetic), S_OK);

    EXPECT_EQ(a->IsChuPai(2, nullptr, &s, &s), E_POINTER);
    EXPECT_EQ(a->AddCardsToMyHand(2, nullptr), E_POINTER);
    EXPECT_EQ(a->AutoSendCards(&s, nullptr), E_POINTER);
    EXPECT_EQ(a->GetPlayerScores(nullptr, nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(a->ReturnSortedCards(2, c.data(), &s, nullptr), E_POINTER);
    EXPECT_EQ(a->AddCardsToMyHand(0, nullptr), S_OK) << "no cards need no array";
    EXPECT_EQ(a->SetRecvCards(1, 0, 2, 3, nullptr), S_OK) << "a bid";
}

TEST_F(ArithmeticComTest, ClassInformationNamesTheEventInterface) {
    plat::ComPtr<IArithmetic> a = MakeControl();
    ASSERT_TRUE(a);
    auto classInfo = a.As<IProvideClassInfo2>();
    ASSERT_TRUE(classInfo);
    GUID source{};
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &source), S_OK);
    EXPECT_EQ(source, DIID__IArithmeticEvents);
    plat::ComPtr<ITypeInfo> cls;
    ASSERT_EQ(classInfo->GetClassInfo(cls.ReleaseAndGetAddressOf()), S_OK);
    plat::Bstr name;
    cls->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
    EXPECT_EQ(name.Cp936(), "Arithmetic");
    std::vector<std::string> implemented;
    // Index 0 is the interface clients call, index 1 the one the control calls out on, which the
    // source flag marks.
    for (UINT i = 0; i < 2; ++i) {
        HREFTYPE ref = 0;
        INT flags = 0;
        plat::ComPtr<ITypeInfo> t;
        ASSERT_EQ(cls->GetRefTypeOfImplType(i, &ref), S_OK);
        ASSERT_EQ(cls->GetImplTypeFlags(i, &flags), S_OK);
        ASSERT_EQ(cls->GetRefTypeInfo(ref, t.ReleaseAndGetAddressOf()), S_OK);
        t->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
        implemented.push_back(name.Cp936() + ((flags & IMPLTYPEFLAG_FSOURCE) ? " source" : ""));
    }
    EXPECT_EQ(implemented, (std::vector<std::string>{"IArithmetic", "_IArithmeticEvents source"}));

    // Help strings, and the card record a card array's parameter names.
    plat::Bstr help;
    cls->GetDocumentation(MEMBERID_NIL, nullptr, help.ReleaseAndGetAddressOf(), nullptr, nullptr);
    EXPECT_EQ(help.Cp936(), "Arithmetic Class");
    plat::ComPtr<ITypeInfo> itf;
    ASSERT_EQ(a->GetTypeInfo(0, LOCALE_USER_DEFAULT, itf.ReleaseAndGetAddressOf()), S_OK);
    itf->GetDocumentation(MEMBERID_NIL, nullptr, help.ReleaseAndGetAddressOf(), nullptr, nullptr);
    EXPECT_EQ(help.Cp936(), "IArithmetic Interface");
    std::string record;
    // IsChuPai is declared by the parent ICommArithmetic, and an hreftype is only valid in the
    // type information it came from, so it is resolved through owner and not through itf.
    // Parameter 1, counted from 0, is cards; if nothing matches, record stays empty and the check
    // below fails.
    plat::ForEachFunction(itf.Get(), [&](ITypeInfo* owner, const FUNCDESC& f) {
        plat::ComPtr<ITypeInfo> t;
        if (f.memid == ArithmeticDisp::IsChuPai &&
            SUCCEEDED(
                owner->GetRefTypeInfo(f.lprgelemdescParam[1].tdesc.hreftype, t.ReleaseAndGetAddressOf()))) {
            t->GetDocumentation(MEMBERID_NIL, name.ReleaseAndGetAddressOf(), nullptr, nullptr, nullptr);
            record = name.Cp936();
        }
    });
    EXPECT_EQ(record, "card");
}

} // namespace
} // namespace rules::test
