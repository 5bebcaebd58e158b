// The registry as tests meet it: a registry file of the test's own (so registrations never leak between
// tests), and readers of what a registration wrote under HKEY_CLASSES_ROOT.
#pragma once

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace plat::test {

// Points ORVANE_REGISTRY at a file named after the running test, in the test binary's folder.
inline void UseRegistryOfThisTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string registry = std::string(std::getenv("ORVANE_TEST_DIR")) + "/" + info->test_suite_name() + "." +
                           info->name() + "/registry";
    setenv("ORVANE_REGISTRY", registry.c_str(), 1);
}

// The default value of an HKCR key, "<missing>" without one.
inline std::string DefaultValue(const std::string& key) {
    char buf[512] = {};
    LONG size = sizeof buf;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), buf, &size) != ERROR_SUCCESS) return "<missing>";
    return buf;
}

// A named value of an HKCR key, "<missing>" without one.
inline std::string NamedValue(const std::string& key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "<missing>";
    char buf[512] = {};
    DWORD size = sizeof buf, type = 0;
    LONG rc = RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS ? buf : "<missing>";
}

inline bool KeyExists(const std::string& key) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

} // namespace plat::test
