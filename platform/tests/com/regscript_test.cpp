// The registry-script interpreter in both modes.
#include "com_test.h"
#include "registry/regutil.h"

namespace {

using plat::reg::GetString;
using plat::reg::KeyExists;

// Covers each construct once or more. A plain key goes away on unregistering; NoRemove keeps the
// key but not the values the script set in it; ForceRemove clears an existing key before writing
// it; Delete removes a key on registering. `val` sets a named value, while `= s` after a key sets
// the key's own value. Inside quotes '' stands for one quote and %% for one percent sign.
constexpr const char kScript[] = R"(
HKCR
{
    Sample.Thing.1 = s 'Thing Class'
    {
        CLSID = s '{11111111-2222-3333-4444-555555555555}'
    }
    Sample.Thing = s 'Thing Class'
    {
        CLSID = s '{11111111-2222-3333-4444-555555555555}'
        CurVer = s 'Sample.Thing.1'
    }
    NoRemove CLSID
    {
        ForceRemove {11111111-2222-3333-4444-555555555555} = s 'Thing Class'
        {
            ProgID = s 'Sample.Thing.1'
            InprocServer32 = s '%MODULE%'
            {
                val ThreadingModel = s 'Apartment'
            }
            ForceRemove 'Programmable'
            'ToolboxBitmap32' = s '%MODULE%, 102'
            'MiscStatus' = s '0'
            {
                '1' = s '131473'
            }
            val Count = d '12'
            val Bytes = b '0aff'
        }
    }
    Delete Sample.Stale
}
HKCU
{
    NoRemove Software
    {
        NoRemove Sample
        {
            val Note = s 'it''s 100%% done'
        }
    }
}
)";

const plat::ScriptReplacement kModule[] = {{"MODULE", "/opt/lib/libthing.so"}};

std::string Text(HKEY root, const std::string& key, const char* name = "") {
    std::string out;
    return GetString(root, key, name, &out) ? out : "<none>";
}

TEST_F(ComTest, RegistryScriptRegistersAndUnregisters) {
    const std::string clsid = "CLSID\\{11111111-2222-3333-4444-555555555555}";
    // Left from an older version: replaced by ForceRemove, or deleted.
    RegSetValue(HKEY_CLASSES_ROOT, (clsid + "\\Obsolete").c_str(), REG_SZ, "old", 0);
    // Only the script's Delete line mentions this key, so its absence later proves that line ran.
    RegSetValue(HKEY_CLASSES_ROOT, "Sample.Stale", REG_SZ, "old", 0);
    // Not the script's: survives both modes.
    RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{99999999-0000-0000-0000-000000000000}", REG_SZ, "Other", 0);
    // Sits below two NoRemove keys, so it would be lost if unregistering removed either of them.
    RegSetValue(HKEY_CURRENT_USER, "Software\\Sample\\Keep", REG_SZ, "1", 0);

    ASSERT_EQ(plat::UpdateRegistryFromScript(kScript, true, kModule), S_OK);
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "Sample.Thing\\CurVer"), "Sample.Thing.1");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "Sample.Thing.1\\CLSID"), "{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid), "Thing Class");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + "\\InprocServer32"), "/opt/lib/libthing.so");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // The replacement also works in the middle of a longer string.
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + "\\ToolboxBitmap32"), "/opt/lib/libthing.so, 102");
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + "\\MiscStatus\\1"), "131473");
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, clsid + "\\Programmable"));
    // Not named in the script; it went because its parent is marked ForceRemove.
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, clsid + "\\Obsolete"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Sample.Stale"));
    EXPECT_EQ(Text(HKEY_CURRENT_USER, "Software\\Sample", "Note"), "it's 100% done");
    HKEY key;
    ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, clsid.c_str(), &key), ERROR_SUCCESS);
    // `size` goes in as the room in the buffer, four bytes for a DWORD, and comes back as the
    // length of the data.
    DWORD count = 0, size = 4, type = 0;
    BYTE bytes[4];
    EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(count, 12u);
    // Set again because the previous query overwrote it. Four bytes are offered and two come back,
    // since '0aff' is the bytes 0a and ff.
    size = sizeof bytes;
    EXPECT_EQ(RegQueryValueEx(key, "Bytes", nullptr, &type, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(bytes[1], 0xff);
    RegCloseKey(key);
    // Registering again changes nothing.
    ASSERT_EQ(plat::UpdateRegistryFromScript(kScript, true, kModule), S_OK);

    // The same script with `false` takes back what it registered.
    ASSERT_EQ(plat::UpdateRegistryFromScript(kScript, false, kModule), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Sample.Thing"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Sample.Thing.1"));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, clsid));
    EXPECT_EQ(Text(HKEY_CLASSES_ROOT, "CLSID\\{99999999-0000-0000-0000-000000000000}"), "Other");
    // The value is gone although its key stays: NoRemove protects the key, not what the script
    // wrote there.
    EXPECT_EQ(Text(HKEY_CURRENT_USER, "Software\\Sample", "Note"), "<none>");
    EXPECT_EQ(Text(HKEY_CURRENT_USER, "Software\\Sample\\Keep"), "1");
}

TEST_F(ComTest, BrokenScriptChangesNothing) {
    RegSetValue(HKEY_CLASSES_ROOT, "Sample.Stale", REG_SZ, "old", 0);
    int writes = 0;
    // Installed after the key above is written, so that write is not counted. The comma makes the
    // hook count first and then return true.
    plat::SetRegistryWriteHook([&] { return ++writes, true; });
    // In the HKCR scripts the valid Delete stands before the broken part, so an interpreter that
    // acted while it was still parsing would already have removed the key.
    const char* broken[] = {
        "HKCR { Delete Sample.Stale A = s 'x' ",            // missing }
        "HKLM { Delete Sample.Stale }",                     // unknown root
        "HKCR { Delete Sample.Stale A = x 'y' }",           // unknown value kind
        "HKCR { Delete Sample.Stale A = s '%NOPE%' }",      // unknown replacement
        "HKCR { Delete Sample.Stale A = s 'unterminated }", // open quote
        "HKCR { Delete Sample.Stale val = s 'no name' }",   // value without a name
        "HKCR { Delete Sample.Stale A = d 'twelve' }",      // not a number
    };
    ::testing::internal::CaptureStderr();
    for (const char* s : broken)
        EXPECT_EQ(plat::UpdateRegistryFromScript(s, true, kModule), E_INVALIDARG) << s;
    std::string err = ::testing::internal::GetCapturedStderr();
    // The hook refers to the local `writes`, so it must be removed before the test returns.
    plat::SetRegistryWriteHook(nullptr);
    EXPECT_NE(err.find("line 1"), std::string::npos);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "Sample.Stale"));
}

// Nesting is bounded: 10,000 levels (50 KB) would overflow the stack of the parser; 64 still register.
TEST_F(ComTest, DeeplyNestedScriptIsRefused) {
    // The root's brace comes on top of `levels`, hence one more closing brace than the first loop
    // opens: nested(2) is "HKCR { k { k { } } }".
    auto nested = [](int levels) {
        std::string script = "HKCR {";
        for (int i = 0; i < levels; ++i) script += " k {";
        for (int i = 0; i <= levels; ++i) script += " }";
        return script;
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(plat::UpdateRegistryFromScript(nested(10000), true, kModule), E_INVALIDARG);
    // E_INVALIDARG also stands for ordinary syntax errors, so the text is checked to show that
    // depth was the reason.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("nested too deep"), std::string::npos);
    // 63 keys plus the root's own brace make the 64 levels that are still accepted.
    EXPECT_EQ(plat::UpdateRegistryFromScript(nested(63), true, kModule), S_OK);
    std::string path = "k";
    // Starts at 1 because `path` already holds the first key; the result names all 63.
    for (int i = 1; i < 63; ++i) path += "\\k";
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, path));
}

} // namespace
