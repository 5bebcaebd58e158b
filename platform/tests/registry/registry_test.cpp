#include "platform/registry.h"
#include "registry/regutil.h"
#include "registry/store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// Every test gets its own registry file.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(std::getenv("ORVANE_TEST_DIR")) /
               (std::string(info->test_suite_name()) + "." + info->name());
        path_ = (dir_ / "registry").string();
        setenv("ORVANE_REGISTRY", path_.c_str(), 1);
    }
    void TearDown() override { plat::SetRegistryWriteHook(nullptr); }

    static std::string ReadFile(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Replaces the file as every writer of it does: a new file renamed over the old one.
    static void WriteFile(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path + ".new", std::ios::binary) << bytes;
        fs::rename(path + ".new", path);
    }
    // The default value of a key under HKCU as the client reads it: the old call, 20 bytes.
    static LONG ReadDefault(const char* key, std::string* out) {
        char buf[20];
        LONG size = sizeof buf;
        LONG r = RegQueryValue(HKEY_CURRENT_USER, key, buf, &size);
        if (r == ERROR_SUCCESS) *out = buf;
        return r;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(Registry, DefaultValuesAsTheClientUsesThem) {
    std::string text;
    EXPECT_EQ(ReadDefault("Software\\qortix\\insound", &text), ERROR_FILE_NOT_FOUND);

    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\qortix\\insound", &key), ERROR_SUCCESS);
    // A key without a default value reads as empty text.
    EXPECT_EQ(ReadDefault("Software\\qortix\\insound", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "");
    ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("0"), 2), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadDefault("software\\QORTIX\\InSound", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "0");

    // 19 bytes and a NUL fit the 20-byte buffer; one more does not.
    ASSERT_EQ(
        RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\land_gamestyle", REG_SZ, "1234567890123456789", 0),
        ERROR_SUCCESS);
    EXPECT_EQ(ReadDefault("Software\\qortix\\land_gamestyle", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "1234567890123456789");
    RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\land_gamestyle", REG_SZ, "12345678901234567890", 0);
    char buf[20];
    LONG size = sizeof buf;
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\qortix\\land_gamestyle", buf, &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 21);
}

TEST_F(Registry, NamedValuesTypesAndSizes) {
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{X}\\InprocServer32", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    DWORD seven = 7;
    ASSERT_EQ(RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4),
              ERROR_SUCCESS);
    const char model[] = "Apartment";
    ASSERT_EQ(
        RegSetValueEx(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof model),
        ERROR_SUCCESS);

    DWORD type = 0, value = 0, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "COUNT", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueEx(key, "count", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
    char small[4];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueEx(key, "ThreadingModel", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof model);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, "count"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key, "count"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    // Text is CP936 bytes, in names as in values; case folding leaves double-byte characters alone.
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\青未了", REG_SZ, "宋体", 0), ERROR_SUCCESS);
    std::string text;
    EXPECT_EQ(ReadDefault("SOFTWARE\\青未了", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "宋体");
}

TEST_F(Registry, DeletingKeys) {
    HKEY key;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "A\\B\\C", &key), ERROR_SUCCESS);
    RegCreateKey(HKEY_CLASSES_ROOT, "A\\b2", &key);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "A\\B"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "A\\B\\C"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "A\\B\\C"), ERROR_FILE_NOT_FOUND);
    // An open key that was deleted answers so.
    EXPECT_EQ(RegSetValue(key, nullptr, REG_SZ, "x", 0), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "a"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValue(key, nullptr, REG_SZ, "x", 0), ERROR_KEY_DELETED);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "A", &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, EnumeratesSubkeysInNameOrder) {
    HKEY key, sub;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "TypeLib", &key), ERROR_SUCCESS);
    for (const char* name : {"1.a", "1.0", "Zeta", "alpha"}) {
        RegCreateKey(key, name, &sub);
        RegCloseKey(sub);
    }
    std::vector<std::string> names;
    char name[8];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        LONG r = RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        EXPECT_EQ(size, std::strlen(name));
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"1.0", "1.a", "alpha", "Zeta"}));
    DWORD tiny = 3;
    EXPECT_EQ(RegEnumKeyEx(key, 2, name, &tiny, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    RegCloseKey(key);
}

TEST_F(Registry, SeesChangesMadeByAnotherProcess) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "1", 0), ERROR_SUCCESS);
    // Another process replaces the file the same way this one does.
    plat::reg::Tree tree;
    std::string error;
    ASSERT_TRUE(plat::reg::Parse(ReadFile(path_), &tree, &error)) << error;
    auto* software = plat::reg::Find(&tree.roots[plat::reg::kCurrentUser], {"SOFTWARE", "QORTIX", "INSOUND"});
    ASSERT_NE(software, nullptr);
    software->values[""].data = std::string("0\0", 2);
    WriteFile(path_, plat::reg::Serialize(tree));

    std::string text;
    EXPECT_EQ(ReadDefault("Software\\qortix\\insound", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "0");
}

TEST_F(Registry, CrashBeforeRenameKeepsThePreviousContents) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "1", 0), ERROR_SUCCESS);
    std::string before = ReadFile(path_);

    plat::SetRegistryWriteHook([] { return false; });
    EXPECT_NE(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "0", 0), ERROR_SUCCESS);
    plat::SetRegistryWriteHook(nullptr);

    EXPECT_EQ(ReadFile(path_), before);
    EXPECT_TRUE(fs::exists(path_ + ".tmp")); // the half-done write, left behind
    std::string text;
    EXPECT_EQ(ReadDefault("Software\\qortix\\insound", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "1");

    // The leftover is ignored and the next write goes through.
    EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "0", 0), ERROR_SUCCESS);
    EXPECT_EQ(ReadDefault("Software\\qortix\\insound", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "0");
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
}

TEST_F(Registry, DamagedFileIsRefusedAndLeftAlone) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "1", 0), ERROR_SUCCESS);
    std::string damaged = ReadFile(path_);
    damaged[damaged.find("insound")] = 'I';
    WriteFile(path_, damaged);

    ::testing::internal::CaptureStderr();
    HKEY key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_BADDB);
    EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\other", REG_SZ, "1", 0), ERROR_BADDB);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path_), std::string::npos) << err;
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(ReadFile(path_), damaged);

    // Once the file is removed (or repaired) the registry works again.
    fs::remove(path_);
    EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\other", REG_SZ, "1", 0), ERROR_SUCCESS);
}

TEST_F(Registry, TransactionWritesOnceOrNotAtAll) {
    int writes = 0;
    plat::SetRegistryWriteHook([&] { return ++writes, true; });
    {
        plat::RegistryTransaction tx;
        for (const char* k : {"A", "B", "C"}) RegSetValue(HKEY_CLASSES_ROOT, k, REG_SZ, k, 0);
        EXPECT_EQ(tx.Commit(), ERROR_SUCCESS);
    }
    EXPECT_EQ(writes, 1);
    {
        plat::RegistryTransaction tx;
        RegDeleteTree(HKEY_CLASSES_ROOT, "A");
        RegSetValue(HKEY_CLASSES_ROOT, "D", REG_SZ, "d", 0);
    }
    EXPECT_EQ(writes, 1);
    HKEY key;
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "A", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "D", &key), ERROR_FILE_NOT_FOUND);
    // Setting what is already there writes nothing.
    EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "B", REG_SZ, "B", 0), ERROR_SUCCESS);
    EXPECT_EQ(writes, 1);
}

// "誠" is D5 5C in CP936: its second byte is the separator's, yet the name is one key, here and after a
// reload from the file (also when it ends a key's path).
TEST_F(Registry, DoubleByteNameEndingInTheSeparatorByteIsOneKey) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\誠信\\誠", REG_SZ, "1", 0), ERROR_SUCCESS);
    EXPECT_EQ(plat::reg::SubkeyNames(HKEY_CURRENT_USER, "Software"), std::vector<std::string>{"誠信"});
    EXPECT_EQ(plat::reg::SubkeyNames(HKEY_CURRENT_USER, "Software\\誠信"), std::vector<std::string>{"誠"});
    WriteFile(path_, ReadFile(path_)); // a new file: read again
    std::string text;
    EXPECT_EQ(ReadDefault("Software\\誠信\\誠", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "1");
}

// A key nested thousands of levels deep would be written back with every ancestor's path on its line
// (a 20 KB file growing to 100 MB), and deeper still overflow the stack: such a file is refused as
// damaged, and such a key is never created.
TEST_F(Registry, KeysNestedTooDeepAreRefused) {
    std::string deep = "HKEY_CURRENT_USER";
    for (int i = 0; i < 10000; ++i) deep += "\\a";
    std::string text = "orvane-registry 1\nkey \"" + deep + "\"\nvalue \"\" sz \"x\"\n";
    uint64_t h = 0xcbf29ce484222325ull; // FNV-1a over everything before the end line
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    char end[32];
    std::snprintf(end, sizeof end, "end %016llx\n", (unsigned long long)h);
    WriteFile(path_, text + end);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software", REG_SZ, "1", 0), ERROR_BADDB);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("too deep"), std::string::npos);
    fs::remove(path_);

    std::string path = "Software";
    while (path.size() <= plat::reg::kMaxKeyPath) path += "\\b";
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, path.c_str(), REG_SZ, "1", 0), ERROR_INVALID_PARAMETER);
    // Neither through a key opened part of the way down.
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.substr(0, 600).c_str(), &key), ERROR_SUCCESS);
    HKEY below = nullptr;
    EXPECT_EQ(RegCreateKey(key, path.substr(601).c_str(), &below), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(below, nullptr);
    RegCloseKey(key);
}

// A write that fails (here no file may grow past half the registry's size) takes its half-written
// temporary file away with it.
TEST_F(Registry, FailedWriteLeavesNoTemporaryFile) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\padding", REG_SZ,
                          std::string(4000, 'p').c_str(), 0),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "1", 0), ERROR_SUCCESS);
    std::string before = ReadFile(path_);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = before.size() / 2;               // room for the message on the captured standard error
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStderr();
    LONG r = RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "0", 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(r, ERROR_REGISTRY_IO_FAILED);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path_ + ".tmp")));
    EXPECT_EQ(ReadFile(path_), before);
}

// Whatever stands at the temporary file's name (a symbolic link placed there, a file left behind) is
// replaced, never written through.
TEST_F(Registry, TheTemporaryFileIsNeverOpenedThroughALink) {
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "1", 0), ERROR_SUCCESS);
    const std::string victim = (dir_ / "victim").string();
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, path_ + ".tmp");
    EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\qortix\\insound", REG_SZ, "0", 0), ERROR_SUCCESS);
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(path_)) << "the link was renamed over the registry";
    EXPECT_FALSE(fs::exists(fs::symlink_status(path_ + ".tmp")));
    std::string text;
    EXPECT_EQ(ReadDefault("Software\\qortix\\insound", &text), ERROR_SUCCESS);
    EXPECT_EQ(text, "0");
}

TEST_F(Registry, DefaultLocation) {
    std::string saved = path_;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string saved_xdg = xdg ? xdg : "";
    unsetenv("ORVANE_REGISTRY");
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(plat::RegistryPath(), "/cfg/orvane/registry");
    unsetenv("XDG_CONFIG_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(plat::RegistryPath(), std::string(home) + "/.config/orvane/registry");
    }
    if (xdg) setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
    setenv("ORVANE_REGISTRY", saved.c_str(), 1);
    EXPECT_EQ(plat::RegistryPath(), saved);
}

} // namespace
