// Type-library registration: HKCR\TypeLib\{libid}\<major>.<minor> = help string, with
// <lcid>\linux = the library's path, FLAGS and HELPDIR beside it. Version parts are hexadecimal.
#include "platform/com.h"
#include "platform/registry.h"
#include "registry/regutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Lower case without leading zeros, so version 1.10 becomes 1.a in the key name.
std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

std::string LibKey(REFGUID libid) {
    return "TypeLib\\" + plat::GuidToString(libid);
}

// Reads a key name such as 1.a as 1 and 10. Refuses .1, 1. and 1.2.3, and parts above 0xFFFF. The
// outputs are written only on success.
bool ParseVersion(const std::string& s, unsigned* major, unsigned* minor) {
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    char* end = nullptr;
    unsigned long a = std::strtoul(s.c_str(), &end, 16);
    // The first number must end exactly at the dot, which rejects stray characters before it.
    if (end != s.c_str() + dot) return false;
    unsigned long b = std::strtoul(s.c_str() + dot + 1, &end, 16);
    if (*end || a > 0xFFFF || b > 0xFFFF) return false;
    *major = unsigned(a);
    *minor = unsigned(b);
    return true;
}

LONG SetString(HKEY root, const std::string& path, const char* name, const std::string& text) {
    HKEY key;
    LONG r = RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return r;
    // The size includes the closing zero, as REG_SZ data is expected to.
    r = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                      DWORD(text.size() + 1));
    RegCloseKey(key);
    return r;
}

} // namespace

namespace plat {

HRESULT RegisterTypeLib(const TypeLibDesc& lib, const std::string& path) {
    if (path.empty()) return E_INVALIDARG;
    std::string version = LibKey(lib.libid) + "\\" + Hex(lib.major) + "." + Hex(lib.minor);
    // The folder part of path: /usr/lib/libx.so gives /usr/lib. Without a slash it is empty.
    std::string dir = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    RegistryTransaction tx;
    LONG r = SetString(HKEY_CLASSES_ROOT, version, "", lib.help ? lib.help : "");
    // The path is stored under language 0, the entry QueryPathOfRegTypeLib falls back to.
    if (r == ERROR_SUCCESS) r = SetString(HKEY_CLASSES_ROOT, version + "\\0\\linux", "", path);
    if (r == ERROR_SUCCESS) r = SetString(HKEY_CLASSES_ROOT, version + "\\FLAGS", "", "0");
    if (r == ERROR_SUCCESS) r = SetString(HKEY_CLASSES_ROOT, version + "\\HELPDIR", "", dir);
    if (r == ERROR_SUCCESS) r = tx.Commit();
    return r == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

} // namespace plat

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID, SYSKIND) {
    std::string lib = LibKey(libid);
    std::string version = Hex(major) + "." + Hex(minor);
    plat::RegistryTransaction tx;
    HKEY key;
    // If the library's key cannot be opened, for whatever reason, it is reported as not
    // registered.
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, lib.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return TYPE_E_LIBNOTREGISTERED;
    LONG r = RegDeleteTree(key, version.c_str());
    RegCloseKey(key);
    if (r == ERROR_FILE_NOT_FOUND) return TYPE_E_LIBNOTREGISTERED;
    // The library's own key goes with its last version.
    if (r == ERROR_SUCCESS && plat::reg::SubkeyNames(HKEY_CLASSES_ROOT, lib).empty())
        r = RegDeleteTree(HKEY_CLASSES_ROOT, lib.c_str());
    if (r == ERROR_SUCCESS) r = tx.Commit();
    return r == ERROR_SUCCESS ? S_OK : TYPE_E_REGISTRYACCESS;
}

// Finds the file for the same major version with the highest minor that is at least the one asked
// for. With 1.2, 1.9 and 1.a registered, a request for 1.3 picks 1.a, since minors are compared as
// numbers.
HRESULT QueryPathOfRegTypeLib(REFGUID libid, USHORT major, USHORT minor, LCID lcid, LPBSTR path) {
    if (!path) return E_INVALIDARG;
    *path = nullptr;
    std::string lib = LibKey(libid);
    std::string best;
    unsigned best_minor = 0;
    for (const std::string& name : plat::reg::SubkeyNames(HKEY_CLASSES_ROOT, lib)) {
        unsigned a, b;
        // best.empty() lets a first match with minor 0 through, which b > best_minor alone would
        // refuse.
        if (ParseVersion(name, &a, &b) && a == major && b >= minor && (best.empty() || b > best_minor)) {
            // The name is kept as found, so the path built below matches the key even if it is
            // spelled with leading zeros.
            best = name;
            best_minor = b;
        }
    }
    if (best.empty()) return TYPE_E_LIBNOTREGISTERED;
    std::string file;
    std::string base = lib + "\\" + best + "\\";
    // The caller's language is tried first, in hex like the key names (1033 is 409), then language
    // 0.
    if (!plat::reg::GetString(HKEY_CLASSES_ROOT, base + Hex(lcid) + "\\linux", "", &file) &&
        !plat::reg::GetString(HKEY_CLASSES_ROOT, base + "0\\linux", "", &file))
        return TYPE_E_LIBNOTREGISTERED;
    *path = plat::SysAllocStringFromCp936(file);
    // A null string here means the allocation failed. On success the caller owns the string.
    return *path ? S_OK : E_OUTOFMEMORY;
}
