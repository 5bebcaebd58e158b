// Small registry reads for the platform's own use (class table, type libraries).
#pragma once

#include "platform/registry.h"

#include <string>
#include <vector>

namespace plat::reg {

PLATFORM_API bool KeyExists(HKEY root, const std::string& path);
// A REG_SZ or REG_EXPAND_SZ value as text, without its NUL.
PLATFORM_API bool GetString(HKEY root, const std::string& path, const char* name, std::string* out);
// The names of the subkeys, in order.
PLATFORM_API std::vector<std::string> SubkeyNames(HKEY root, const std::string& path);

} // namespace plat::reg
