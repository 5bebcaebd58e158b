/*
 * Converts the registry tree to and from a line-based text, and supplies the name folding and path
 * lookup the tree relies on. Serialize writes a header, then key lines with full paths, each
 * followed by its value lines, and last an end line with a digest of everything before it. Parse
 * walks the same lines and hands each to ParseLine, which remembers the current key so that value
 * lines know where they belong. Subkeys and values are indexed by their folded names while the
 * original spelling stays in name, so lookups must go through Fold. Parse can leave a partly
 * filled tree when it fails, and the caller has to clear it.
 */
#include "registry/store.h"

#include "platform/com.h"
#include "platform/registry.h"
#include "platform/text.h"

#include <cstdio>
#include <cstring>

namespace plat::reg {
namespace {

constexpr std::string_view kHeader = "orvane-registry 1";
constexpr const char* kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER"};

// 64-bit FNV-1a: the xor comes before the multiplication, and the arithmetic wraps modulo 2^64. It
// detects truncation and accidental edits; it is not a cryptographic hash.
uint64_t Digest(std::string_view bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Escaping control bytes keeps a newline inside a name from ending its line. Bytes from 0x80 up
// pass unchanged, so double-byte characters stay readable in the file.
bool NeedsEscape(unsigned char c) {
    return c < 0x20 || c == 0x7F || c == '"' || c == '%';
}

void AppendQuoted(std::string* out, std::string_view s) {
    static const char kHex[] = "0123456789ABCDEF";
    out->push_back('"');
    for (unsigned char c : s) {
        if (NeedsEscape(c)) {
            out->push_back('%');
            out->push_back(kHex[c >> 4]);
            out->push_back(kHex[c & 15]);
        } else {
            out->push_back(char(c));
        }
    }
    out->push_back('"');
}

// Reads a quoted string at the start of `s`; returns the rest of the line after it.
bool ReadQuoted(std::string_view* s, std::string* out) {
    if (s->empty() || (*s)[0] != '"') return false;
    out->clear();
    size_t i = 1;
    while (i < s->size()) {
        unsigned char c = (unsigned char)(*s)[i];
        if (c == '"') {
            s->remove_prefix(i + 1);
            return true;
        }
        if (c == '%') {
            // Both hex digits must lie inside the line.
            if (i + 2 >= s->size()) return false;
            int hi = HexDigit((*s)[i + 1]), lo = HexDigit((*s)[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out->push_back(char(hi * 16 + lo));
            i += 3;
            continue;
        }
        // A byte the writer would have escaped is refused in raw form.
        if (NeedsEscape(c)) return false;
        out->push_back(char(c));
        ++i;
    }
    return false;
}

// True only for string data with exactly one NUL, at the end. "ab" without a NUL or "a\0b\0" would
// not survive the quoted form, which drops the NUL and adds one back, so such data is written as
// hex.
bool IsPlainString(const Value& v) {
    if (v.type != REG_SZ && v.type != REG_EXPAND_SZ) return false;
    return !v.data.empty() && v.data.back() == '\0' && v.data.find('\0') == v.data.size() - 1;
}

void SerializeKey(const Key& key, const std::string& path, bool write_line, std::string* out) {
    // A root gets a line only when it has values, while a subkey gets one even when empty, since
    // nothing else would record that it exists.
    if (write_line) {
        *out += "key ";
        AppendQuoted(out, path);
        out->push_back('\n');
    }
    for (const auto& [folded, v] : key.values) {
        *out += "value ";
        AppendQuoted(out, v.name);
        if (IsPlainString(v)) {
            *out += v.type == REG_SZ ? " sz " : " expand_sz ";
            AppendQuoted(out, std::string_view(v.data).substr(0, v.data.size() - 1));
        } else if (v.type == REG_DWORD && v.data.size() == 4) {
            uint32_t d;
            std::memcpy(&d, v.data.data(), 4);
            *out += " dword " + std::to_string(d);
        } else {
            *out += " hex:" + std::to_string(v.type) + " ";
            static const char kHex[] = "0123456789abcdef";
            for (unsigned char c : v.data) {
                out->push_back(kHex[c >> 4]);
                out->push_back(kHex[c & 15]);
            }
        }
        out->push_back('\n');
    }
    // A parent's line comes before those of its children, an order AddKeyLine depends on.
    for (const auto& [folded, sub] : key.subkeys) SerializeKey(*sub, path + "\\" + sub->name, true, out);
}

// Accepts decimal digits only, and *out is set only on success. With the limit 0xFFFFFFFF used by
// the callers, 4294967295 passes and 4294967296 fails at its last digit; v never exceeds the
// limit, so the multiplication cannot wrap.
bool ParseNumber(std::string_view s, uint64_t max, uint64_t* out) {
    if (s.empty() || s.size() > 20) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        uint64_t next = v * 10 + uint64_t(c - '0');
        if (next < v || next > max) return false;
        v = next;
    }
    *out = v;
    return true;
}

bool ParseValueData(std::string_view rest, Value* v) {
    size_t sp = rest.find(' ');
    // The space is required even when no data follows: an empty REG_SZ value is written as "hex:1
    // " with nothing after it.
    if (sp == std::string_view::npos) return false;
    std::string_view kind = rest.substr(0, sp);
    std::string_view data = rest.substr(sp + 1);
    if (kind == "sz" || kind == "expand_sz") {
        v->type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
        if (!ReadQuoted(&data, &v->data) || !data.empty()) return false;
        // Restores the NUL that SerializeKey left out.
        v->data.push_back('\0');
        return true;
    }
    if (kind == "dword") {
        uint64_t d;
        if (!ParseNumber(data, 0xFFFFFFFFu, &d)) return false;
        uint32_t d32 = uint32_t(d);
        v->type = REG_DWORD;
        // Copies the number in host byte order, matching the memcpy in SerializeKey.
        v->data.assign(reinterpret_cast<const char*>(&d32), 4);
        return true;
    }
    if (kind.substr(0, 4) != "hex:") return false;
    uint64_t type;
    if (!ParseNumber(kind.substr(4), 0xFFFFFFFFu, &type) || data.size() % 2) return false;
    v->type = DWORD(type);
    v->data.clear();
    for (size_t i = 0; i < data.size(); i += 2) {
        int hi = HexDigit(data[i]), lo = HexDigit(data[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v->data.push_back(char(hi * 16 + lo));
    }
    return true;
}

// Creates the key named by a "key" line; false when the line names it a second time or is malformed.
Key* AddKeyLine(Tree* tree, std::string_view path, std::string* why) {
    std::vector<std::string> names = SplitPath(path);
    // Written keys are their names joined by single separators; anything else was not written by us.
    std::string joined;
    for (const auto& n : names) {
        if (!joined.empty()) joined += '\\';
        joined += n;
    }
    // SplitPath drops empty names, so a leading, trailing or doubled separator makes the joined
    // text differ from the path.
    if (names.empty() || joined != path) {
        *why = "malformed key name";
        return nullptr;
    }
    // The root name is left out, so the limits apply to the path below the root.
    if (!PathWithinBounds(std::vector<std::string>(names.begin() + 1, names.end()))) {
        *why = "key nested too deep or named too long";
        return nullptr;
    }
    int root = -1;
    for (int i = 0; i < kRootCount; ++i)
        if (Fold(names[0]) == kRootNames[i]) root = i;
    if (root < 0) {
        *why = "unknown root key";
        return nullptr;
    }
    Key* key = &tree->roots[root];
    bool created = names.size() == 1 && key->values.empty();
    for (size_t i = 1; i < names.size(); ++i) {
        auto& slot = key->subkeys[Fold(names[i])];
        // Overwritten at each level, so in the end it tells whether the last name is new. Missing
        // parents are created silently on the way, and a later line for such a parent is refused
        // as a duplicate.
        created = !slot;
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = names[i];
        }
        key = slot.get();
    }
    if (!created || !key->values.empty()) {
        *why = "key listed twice";
        return nullptr;
    }
    return key;
}

bool ParseLine(std::string_view line, Tree* tree, Key** current, std::string* why) {
    if (line.substr(0, 4) == "key ") {
        std::string path;
        std::string_view rest = line.substr(4);
        if (!ReadQuoted(&rest, &path) || !rest.empty()) {
            *why = "malformed key line";
            return false;
        }
        *current = AddKeyLine(tree, path, why);
        return *current != nullptr;
    }
    if (line.substr(0, 6) == "value ") {
        Value v;
        std::string_view rest = line.substr(6);
        if (!*current) {
            *why = "value before any key";
            return false;
        }
        if (!ReadQuoted(&rest, &v.name) || rest.empty() || rest[0] != ' ' ||
            !ParseValueData(rest.substr(1), &v)) {
            *why = "malformed value line";
            return false;
        }
        // The index is the folded name, so two values that differ only in ASCII case count as
        // duplicates.
        if (!(*current)->values.emplace(Fold(v.name), std::move(v)).second) {
            *why = "value listed twice";
            return false;
        }
        return true;
    }
    *why = "unknown line";
    return false;
}

} // namespace

Tree::Tree() {
    for (int i = 0; i < kRootCount; ++i) roots[i].name = kRootNames[i];
}

// The roots and their names stay; only their contents go.
void Tree::Clear() {
    for (auto& r : roots) {
        r.subkeys.clear();
        r.values.clear();
    }
}

// Upper-cases ASCII letters only. It steps by whole CP936 characters because a trail byte can fall
// in the range a to z, and changing it would produce a different character.
std::string Fold(std::string_view name) {
    std::string out(name);
    for (size_t i = 0; i < out.size();) {
        size_t n = Cp936CharLength(out, i);
        if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = char(out[i] - 'a' + 'A');
        i += n;
    }
    return out;
}

// Empty names are skipped, so "A\\\\B\\" gives A and B. Stepping by character matters here as
// well: a trail byte can be 0x5C, the code of the separator.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> names;
    size_t start = 0;
    size_t i = 0;
    while (i <= path.size()) {
        // The pass at i == path.size() closes the last name, which has no separator after it.
        if (i == path.size() || path[i] == '\\') {
            if (i > start) names.emplace_back(path.substr(start, i - start));
            start = ++i;
            continue;
        }
        i += Cp936CharLength(path, i);
    }
    return names;
}

bool PathWithinBounds(const std::vector<std::string>& names) {
    if (names.size() > kMaxKeyDepth) return false;
    size_t length = 0;
    for (const auto& n : names) length += n.size() + 1;
    // Each name was counted with one separator, one more than the joined path has: "ab" and "c"
    // sum to 5 for a path of 4 bytes, hence the + 1.
    return length <= kMaxKeyPath + 1;
}

// An empty path returns the starting key. Nothing is created, and the result stays owned by the
// tree.
Key* Find(Key* from, const std::vector<std::string>& path) {
    for (const auto& name : path) {
        auto it = from->subkeys.find(Fold(name));
        if (it == from->subkeys.end()) return nullptr;
        from = it->second.get();
    }
    return from;
}

bool Parse(std::string_view text, Tree* out, std::string* error) {
    out->Clear();
    size_t pos = 0;
    int line_no = 0;
    Key* current = nullptr;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        ++line_no;
        if (nl == std::string_view::npos) {
            *error = "line " + std::to_string(line_no) + ": unterminated (file truncated?)";
            return false;
        }
        std::string_view line = text.substr(pos, nl - pos);
        std::string why;
        if (line_no == 1) {
            if (line != kHeader) {
                *error = "line 1: not a registry file";
                return false;
            }
        } else if (line.substr(0, 4) == "end ") {
            char want[17];
            // The digest covers the bytes before the end line, including the header and the last
            // newline. Sixteen digits and the NUL fill the buffer exactly.
            std::snprintf(want, sizeof want, "%016llx", (unsigned long long)Digest(text.substr(0, pos)));
            if (line.substr(4) != want) {
                *error = "line " + std::to_string(line_no) + ": digest does not match the contents";
                return false;
            }
            // The digest does not cover what follows the end line, so extra text must be refused
            // separately.
            if (nl + 1 != text.size()) {
                *error = "line " + std::to_string(line_no + 1) + ": text after the end line";
                return false;
            }
            return true;
        } else if (!ParseLine(line, out, &current, &why)) {
            *error = "line " + std::to_string(line_no) + ": " + why;
            return false;
        }
        pos = nl + 1;
    }
    *error = text.empty() ? "empty file" : "no end line (file truncated?)";
    return false;
}

std::string Serialize(const Tree& tree) {
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& root : tree.roots) SerializeKey(root, root.name, !root.values.empty(), &out);
    char end[32];
    // Digest runs before the end line is appended, over the same bytes that Parse checks.
    std::snprintf(end, sizeof end, "end %016llx\n", (unsigned long long)Digest(out));
    return out + end;
}

} // namespace plat::reg
