// The registry's contents in memory and their text form on disk (exported for the tests).
//
//   orvane-registry 1
//   key "HKEY_CURRENT_USER\Software\qortix\insound"
//   value "" sz "1"
//   value "Count" dword 12
//   value "Blob" hex:3 0a0b0c
//   end 0123456789abcdef
//
// Every key has its own line, parents before children. Quoted text holds CP936 bytes as they are, except
// '"', '%', control bytes and 0x7F, written %XX. The last line carries a 64-bit FNV-1a digest of all bytes
// before it, so a truncated or altered file is recognised rather than half read.
#pragma once

#include "platform/base.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::reg {

struct Value {
    std::string name; // as first written
    DWORD type = 0;
    std::string data; // raw bytes; REG_SZ includes its NUL
};

struct Key {
    std::string name;
    std::map<std::string, std::unique_ptr<Key>> subkeys; // by folded name, so enumeration is sorted
    std::map<std::string, Value> values;                 // by folded name
};

enum Root { kClassesRoot, kCurrentUser, kRootCount };

struct PLATFORM_API Tree {
    Key roots[kRootCount];
    Tree();
    void Clear();
};

// Upper-cases ASCII letters of single-byte CP936 characters; bytes of double-byte characters stay.
PLATFORM_API std::string Fold(std::string_view name);

// Splits "a\b\c" into its names; empty names are skipped. The separator is a one-byte character: a 0x5C
// that trails a double-byte character is part of the name.
PLATFORM_API std::vector<std::string> SplitPath(std::string_view path);

// Bounds of a key's full path below its root ("a\b\c": names and separators), so a key's line in the file,
// the tree's depth and the recursion over it stay small whatever the file or a caller says.
constexpr size_t kMaxKeyPath = 1024;
constexpr size_t kMaxKeyDepth = 512;
// True when names (a key's path below its root) stays within both bounds.
PLATFORM_API bool PathWithinBounds(const std::vector<std::string>& names);

PLATFORM_API Key* Find(Key* from, const std::vector<std::string>& path);

PLATFORM_API bool Parse(std::string_view text, Tree* out, std::string* error);
PLATFORM_API std::string Serialize(const Tree& tree);

} // namespace plat::reg
