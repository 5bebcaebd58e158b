/*
 * Wraps one-shot registry reads: each helper opens the key for reading, queries it and closes it
 * again, so no handle outlives a call and a failure comes back as false or a shorter list.
 */
#include "registry/regutil.h"

namespace plat::reg {

bool KeyExists(HKEY root, const std::string& path) {
    HKEY key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool GetString(HKEY root, const std::string& path, const char* name, std::string* out) {
    HKEY key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    // The first query asks only for the type and byte count, the second fills a buffer of that
    // size. *out is written only on success.
    LONG r = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
    std::string data(size, '\0');
    if (r == ERROR_SUCCESS && size)
        r = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    data.resize(size);
    while (!data.empty() && data.back() == '\0') data.pop_back();
    *out = std::move(data);
    return true;
}

std::vector<std::string> SubkeyNames(HKEY root, const std::string& path) {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    std::string name(256, '\0');
    for (DWORD i = 0;;) {
        DWORD size = DWORD(name.size());
        LONG r = RegEnumKeyEx(key, i, name.data(), &size, nullptr, nullptr, nullptr, nullptr);
        // A name that does not fit is retried at the same index with a fourfold buffer, 256 to
        // 1024 and so on up to 1 MiB. Any other failure ends the list with the names read so far.
        if (r == ERROR_MORE_DATA && name.size() < (1u << 20)) {
            name.resize(name.size() * 4);
            continue;
        }
        if (r != ERROR_SUCCESS) break;
        names.emplace_back(name.data(), size);
        ++i;
    }
    RegCloseKey(key);
    return names;
}

} // namespace plat::reg
