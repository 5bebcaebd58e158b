// GUIDs, BSTR, VARIANT, SAFEARRAY and the task allocator.
#include "com_test.h"

#include <cstring>

namespace {

TEST(Guid, ParsesAndPrintsTheRegistryForm) {
    constexpr GUID g = plat::MakeGuid("{6AEE4762-A7B3-4921-97FE-2297251F4EAF}");
    // The static_assert makes the compiler do the parsing, so MakeGuid must stay usable in
    // constant expressions.
    static_assert(g.Data1 == 0x6AEE4762 && g.Data2 == 0xA7B3 && g.Data4[7] == 0xAF);
    EXPECT_EQ(plat::GuidToString(g), "{6AEE4762-A7B3-4921-97FE-2297251F4EAF}");
    GUID lower{};
    EXPECT_TRUE(plat::ParseGuid("{6aee4762-a7b3-4921-97fe-2297251f4eaf}", &lower));
    EXPECT_EQ(lower, g);
    // In order: no braces, one digit short, a dash one place late, a letter that is no hex digit,
    // text after the closing brace, and an empty string.
    for (const char* bad :
         {"6AEE4762-A7B3-4921-97FE-2297251F4EAF", "{6AEE4762-A7B3-4921-97FE-2297251F4EA}",
          "{6AEE4762A-7B3-4921-97FE-2297251F4EAF}", "{6AEE4762-A7B3-4921-97FE-2297251F4EAG}",
          "{6AEE4762-A7B3-4921-97FE-2297251F4EAF}x", ""}) {
        GUID out{};
        EXPECT_FALSE(plat::ParseGuid(bad, &out)) << bad;
    }
    // The text form has 38 characters and needs one more for the terminating null, so a buffer of
    // 38 is refused with 0 and 39 is just enough.
    OLECHAR buf[39];
    EXPECT_EQ(StringFromGUID2(g, buf, 38), 0);
    EXPECT_EQ(StringFromGUID2(g, buf, 39), 39);
    CLSID back{};
    EXPECT_EQ(CLSIDFromString(buf, &back), S_OK);
    EXPECT_EQ(back, g);
}

TEST(Bstr, LengthPrefixedUtf16AndCp936) {
    BSTR s = SysAllocString(u"abc");
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    // The terminator lies beyond the counted length of 3.
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);
    // The length is passed explicitly, since a scan for the end would stop after the first letter.
    BSTR nul = SysAllocStringLen(u"a\0b", 3); // may hold NULs
    EXPECT_EQ(SysStringLen(nul), 3u);
    SysFreeString(nul);
    // A null BSTR counts as an empty string and may be freed.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR text = plat::SysAllocStringFromCp936("不符合出牌规则");
    // Seven characters make seven UTF-16 units, though each takes two bytes in code page 936.
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_EQ(plat::BstrToCp936(text), "不符合出牌规则");
    SysFreeString(text);
    EXPECT_EQ(plat::Bstr("宋体").Cp936(), "宋体");
}

TEST_F(ComTest, VariantsOwnWhatTheyHold) {
    VARIANT a, b;
    VariantInit(&a);
    VariantInit(&b);
    a.vt = VT_BSTR;
    a.bstrVal = SysAllocString(u"text");
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // The copy has a string of its own; with a shared pointer the two clears below would free it
    // twice.
    EXPECT_NE(b.bstrVal, a.bstrVal);
    EXPECT_EQ(SysStringLen(b.bstrVal), 4u);
    VariantClear(&a);
    VariantClear(&b);
    EXPECT_EQ(a.vt, VT_EMPTY);

    ULONG refs;
    {
        plat::ComPtr<IDispatch> probe = plat::MakeObject<CProbe, IDispatch>();
        a.vt = VT_DISPATCH;
        a.pdispVal = probe.Get();
        // The variant holds a raw pointer and VariantClear releases it, so its reference has to be
        // added by hand.
        probe->AddRef();
        ASSERT_EQ(VariantCopy(&b, &a), S_OK);
        // AddRef returns the new count, so one less is the count before it: probe, a and b make 3.
        refs = probe->AddRef() - 1;
        probe->Release();
        EXPECT_EQ(refs, 3u);
        VariantClear(&a);
        VariantClear(&b);
    }
    // Checked after the block, because probe's own reference keeps the object alive until then.
    EXPECT_EQ(CProbe::live, 0);

    // An address survives the trip through a variant whole.
    int x = 0;
    VARIANT p = plat::ToVariant(static_cast<void*>(&x));
    EXPECT_EQ(p.vt, VT_I8);
    EXPECT_EQ(plat::VariantToPointer(p), &x);
}

TEST(SafeArray, OneDimensionalVector) {
    // Lower bound 1 and three elements give the indices 1 to 3, so 4 is the first bad one.
    SAFEARRAY* sa = SafeArrayCreateVector(VT_I2, 1, 3);
    ASSERT_NE(sa, nullptr);
    for (LONG i = 1; i <= 3; ++i) {
        SHORT v = SHORT(i * 10);
        EXPECT_EQ(SafeArrayPutElement(sa, &i, &v), S_OK);
    }
    LONG lo = 0, hi = 0, bad = 4;
    SafeArrayGetLBound(sa, 1, &lo);
    SafeArrayGetUBound(sa, 1, &hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    SHORT v = 0;
    EXPECT_EQ(SafeArrayGetElement(sa, &hi, &v), S_OK);
    EXPECT_EQ(v, 30);
    EXPECT_EQ(SafeArrayGetElement(sa, &bad, &v), DISP_E_BADINDEX);
    void* data;
    SafeArrayAccessData(sa, &data);
    // The raw data starts at offset 0 whatever the lower bound is: data[0] is the element with
    // index 1.
    EXPECT_EQ(static_cast<SHORT*>(data)[0], 10);
    // SafeArrayAccessData has locked the array, and it can't be destroyed until the matching
    // unaccess.
    EXPECT_EQ(SafeArrayDestroy(sa), DISP_E_ARRAYISLOCKED);
    SafeArrayUnaccessData(sa);
    VARIANT var;
    VariantInit(&var);
    var.vt = VT_ARRAY | VT_I2;
    // From here the variant owns the array, so no SafeArrayDestroy follows.
    var.parray = sa;
    EXPECT_EQ(VariantClear(&var), S_OK); // destroys the array
    EXPECT_EQ(SafeArrayCreateVector(VT_BSTR, 0, 1), nullptr);
}

TEST_F(ComTest, TaskAllocatorFailsOnRequest) {
    plat::FailNextTaskAllocations(2);
    EXPECT_EQ(CoTaskMemAlloc(8), nullptr);
    // Reallocating null is an allocation too and uses up the second requested failure, so the next
    // call succeeds.
    EXPECT_EQ(CoTaskMemRealloc(nullptr, 8), nullptr);
    void* p = CoTaskMemAlloc(8);
    ASSERT_NE(p, nullptr);
    p = CoTaskMemRealloc(p, 64);
    ASSERT_NE(p, nullptr);
    CoTaskMemFree(p);
    CoTaskMemFree(nullptr);

    LPOLESTR text = nullptr;
    plat::FailNextTaskAllocations(1);
    EXPECT_EQ(StringFromCLSID(CLSID_Probe, &text), E_OUTOFMEMORY);
    EXPECT_EQ(StringFromCLSID(CLSID_Probe, &text), S_OK);
    CoTaskMemFree(text);
}

} // namespace
