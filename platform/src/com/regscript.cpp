// The registry-script interpreter (format in com.h). The script is parsed whole into a tree first, so a
// syntax error changes nothing; then the tree is applied inside one registry transaction.
#include "platform/com.h"
#include "platform/registry.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// One word of the script. quoted must be kept because a quoted '{' or 'val' is plain text, while
// the bare word is syntax.
struct Token {
    std::string text;
    bool quoted;
    int line;
};

// kNoRemove keeps the key when unregistering and handles only its children. kForceRemove deletes
// the old tree before registering. kDelete deletes when registering and does nothing when
// unregistering.
enum Flag { kNormal, kNoRemove, kForceRemove, kDelete };

// A key or a named value. For a key, data is its default value and children are its subkeys and
// values; a value has no children.
struct Node {
    bool is_value = false; // a 'val' line: a named value of the enclosing key
    std::string name;
    Flag flag = kNormal;
    bool has_data = false;
    DWORD type = REG_SZ;
    // The exact bytes to store: text includes its closing zero, a number is 4 bytes.
    std::string data;
    std::vector<Node> children;
};

struct Section {
    HKEY root;
    std::vector<Node> items;
};

bool Equal(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// Splits the script into tokens, then parses them by recursive descent. The first failure clears
// ok_ for good, and the loops stop on it.
class Parser {
public:
    // Tokenizing errors are not reported here: they clear ok_, and Parse then returns false.
    Parser(std::string_view script, std::span<const plat::ScriptReplacement> repl) : repl_(repl) {
        Tokenize(script);
    }

    bool Parse(std::vector<Section>* out) {
        while (ok_ && pos_ < tokens_.size()) {
            Section s;
            const Token& root = Next();
            if (root.quoted) return Fail(root, "expected a root key");
            if (Equal(root.text, "HKCR") || Equal(root.text, "HKEY_CLASSES_ROOT"))
                s.root = HKEY_CLASSES_ROOT;
            else if (Equal(root.text, "HKCU") || Equal(root.text, "HKEY_CURRENT_USER"))
                s.root = HKEY_CURRENT_USER;
            else
                return Fail(root, "unknown root key");
            if (!Expect("{") || !Body(&s.items)) return false;
            out->push_back(std::move(s));
        }
        return ok_;
    }

    const std::string& error() const { return error_; }

private:
    void Tokenize(std::string_view s) {
        int line = 1;
        size_t i = 0;
        while (ok_ && i < s.size()) {
            char c = s[i];
            if (c == '\n') ++line;
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            // The line is taken at the start of the token, so an error in text that spans lines
            // points to its opening quote.
            Token t{"", c == '\'', line};
            if (t.quoted) {
                for (++i;; ++i) {
                    if (i >= s.size()) {
                        Fail(t, "unterminated quoted text");
                        return;
                    }
                    // A doubled quote stands for one quote: 'it''s' gives it's.
                    if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
                        t.text.push_back('\'');
                        ++i;
                    } else if (s[i] == '\'') {
                        ++i;
                        break;
                    } else {
                        if (s[i] == '\n') ++line;
                        t.text.push_back(s[i]);
                    }
                }
            } else {
                // A bare word ends only at white space, so braces and = need space around them.
                // HKCR{ is a single word and fails as an unknown root key.
                while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
                    t.text.push_back(s[i++]);
            }
            // Replacement comes after splitting, so a path with spaces or quotes in it stays one
            // token.
            Substitute(&t);
            tokens_.push_back(std::move(t));
        }
    }

    // Expands %NAME% in quoted and bare tokens alike. Inserted values are not scanned again, so a
    // % inside one is kept as it is.
    void Substitute(Token* t) {
        std::string out;
        for (size_t i = 0; i < t->text.size(); ++i) {
            if (t->text[i] != '%') {
                out.push_back(t->text[i]);
                continue;
            }
            size_t end = t->text.find('%', i + 1);
            if (end == std::string::npos) {
                Fail(*t, "unmatched %");
                return;
            }
            std::string name = t->text.substr(i + 1, end - i - 1);
            i = end;
            // Two percent signs in a row give an empty name and stand for one: 50%% becomes 50%.
            if (name.empty()) {
                out.push_back('%');
                continue;
            }
            const plat::ScriptReplacement* r = nullptr;
            // Names match without regard to case, and the search runs to the end, so the last of
            // several equal names wins.
            for (const auto& x : repl_)
                if (Equal(x.name, name.c_str())) r = &x;
            if (!r) {
                Fail(*t, "unknown replacement %" + name + "%");
                return;
            }
            out += r->value;
        }
        t->text = std::move(out);
    }

    // Keys nest no deeper than this: parsing, registering and freeing the tree recurse once per level.
    static constexpr int kMaxNesting = 64;

    bool Body(std::vector<Node>* items) {
        // The caller has just consumed a {, so pos_ is at least 1. The brace of the root section
        // counts as level 1, and the 65th open level is refused.
        if (++nesting_ > kMaxNesting) return Fail(tokens_[pos_ - 1], "keys nested too deep");
        bool done = BodyItems(items);
        --nesting_;
        return done;
    }

    bool BodyItems(std::vector<Node>* items) {
        while (ok_) {
            // tokens_ cannot be empty here, as the opening brace was one of them.
            if (pos_ >= tokens_.size()) return Fail(tokens_.back(), "missing }");
            if (IsWord("}")) {
                ++pos_;
                return true;
            }
            Node n;
            if (!Item(&n)) return false;
            items->push_back(std::move(n));
        }
        return false;
    }

    bool Item(Node* n) {
        // A pointer, because it moves on to the next token when the first one is a flag word.
        const Token* t = &Next();
        if (!t->quoted && Equal(t->text, "val")) {
            n->is_value = true;
            const Token& name = Next();
            // An empty value name is allowed and means the key's default value.
            if (IsPunct(name)) return Fail(name, "expected a value name");
            n->name = name.text;
            return Expect("=") && Data(n);
        }
        if (!t->quoted && Equal(t->text, "NoRemove")) n->flag = kNoRemove;
        if (!t->quoted && Equal(t->text, "ForceRemove")) n->flag = kForceRemove;
        if (!t->quoted && Equal(t->text, "Delete")) n->flag = kDelete;
        // Flag words and val are recognized only when bare, so a key really called Delete is
        // written 'Delete'.
        if (n->flag != kNormal) t = &Next();
        // The empty check also catches a script that ends here, since Next then returns the empty
        // end token.
        if (IsPunct(*t) || t->text.empty()) return Fail(*t, "expected a key name");
        n->name = t->text;
        if (IsWord("=")) {
            ++pos_;
            if (!Data(n)) return false;
        }
        if (IsWord("{")) {
            ++pos_;
            return Body(&n->children);
        }
        return ok_;
    }

    bool Data(Node* n) {
        // Both tokens are read before ok_ is tested; past the end, Next returns a harmless empty
        // token.
        const Token& kind = Next();
        const Token& value = Next();
        if (!ok_) return false;
        n->has_data = true;
        if (!kind.quoted && Equal(kind.text, "s") && value.quoted) {
            n->type = REG_SZ;
            // The closing zero is part of the stored size, so 'abc' takes 4 bytes.
            n->data = value.text + '\0';
            return true;
        }
        if (!kind.quoted && Equal(kind.text, "d") && !IsPunct(value)) {
            char* end = nullptr;
            // Base 0 accepts C notation: 16, 0x10 and 020 all give 16. Trailing characters and
            // values over 32 bits are refused below.
            unsigned long long v = std::strtoull(value.text.c_str(), &end, 0);
            if (value.text.empty() || *end || v > 0xFFFFFFFFull) return Fail(value, "bad number");
            uint32_t d = uint32_t(v);
            n->type = REG_DWORD;
            n->data.assign(reinterpret_cast<const char*>(&d), 4);
            return true;
        }
        // Two hex digits make one byte, so '0aff' gives 10 and 255. An odd number of digits falls
        // through to the general error at the end.
        if (!kind.quoted && Equal(kind.text, "b") && value.quoted && value.text.size() % 2 == 0) {
            n->type = REG_BINARY;
            for (size_t i = 0; i < value.text.size(); i += 2) {
                int hi = plat::HexDigit(value.text[i]), lo = plat::HexDigit(value.text[i + 1]);
                if (hi < 0 || lo < 0) return Fail(value, "bad hex bytes");
                n->data.push_back(char(hi * 16 + lo));
            }
            return true;
        }
        return Fail(kind, "expected s 'text', d number or b 'hex'");
    }

    bool IsPunct(const Token& t) const {
        return !t.quoted && (t.text == "{" || t.text == "}" || t.text == "=");
    }
    bool IsWord(const char* w) const {
        return pos_ < tokens_.size() && !tokens_[pos_].quoted && tokens_[pos_].text == w;
    }
    bool Expect(const char* w) {
        if (IsWord(w)) {
            ++pos_;
            return true;
        }
        return Fail(pos_ < tokens_.size() ? tokens_[pos_] : end_, std::string("expected ") + w);
    }
    const Token& Next() {
        // The reference stays valid while parsing, because tokens_ does not change after the
        // constructor.
        if (pos_ < tokens_.size()) return tokens_[pos_++];
        Fail(end_, "unexpected end of script");
        return end_;
    }
    bool Fail(const Token& at, const std::string& why) {
        // Only the first error is kept; the later ones mostly follow from it.
        if (ok_) error_ = "line " + std::to_string(at.line) + ": " + why;
        ok_ = false;
        return false;
    }

    std::span<const plat::ScriptReplacement> repl_;
    std::vector<Token> tokens_;
    Token end_{"", false, 0};
    size_t pos_ = 0;
    int nesting_ = 0;
    bool ok_ = true;
    std::string error_;
};

// Deleting or opening something that does not exist is as good as done.
bool Ignorable(LONG r) {
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

// Applies one node and its subtree below parent, and stops at the first error.
LONG Register(HKEY parent, const Node& n) {
    if (n.is_value)
        return RegSetValueEx(parent, n.name.c_str(), 0, n.type, reinterpret_cast<const BYTE*>(n.data.data()),
                             DWORD(n.data.size()));
    if (n.flag == kDelete || n.flag == kForceRemove) {
        LONG r = RegDeleteTree(parent, n.name.c_str());
        if (!Ignorable(r)) return r;
        if (n.flag == kDelete) return ERROR_SUCCESS;
    }
    HKEY key;
    // Opens the key if it exists, so without ForceRemove its other values and subkeys are kept.
    LONG r = RegCreateKeyEx(parent, n.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (r != ERROR_SUCCESS) return r;
    if (n.has_data)
        r = RegSetValueEx(key, "", 0, n.type, reinterpret_cast<const BYTE*>(n.data.data()),
                          DWORD(n.data.size()));
    // r is tested before each child, so a failure skips the rest but still reaches RegCloseKey.
    for (size_t i = 0; r == ERROR_SUCCESS && i < n.children.size(); ++i) r = Register(key, n.children[i]);
    RegCloseKey(key);
    return r;
}

LONG Unregister(HKEY parent, const Node& n) {
    if (n.is_value) {
        LONG r = RegDeleteValue(parent, n.name.c_str());
        return Ignorable(r) ? ERROR_SUCCESS : r;
    }
    if (n.flag == kDelete) return ERROR_SUCCESS;
    // The key goes with everything below it, including what the script did not write. Shared
    // parents therefore need NoRemove: NoRemove CLSID { MyKey } deletes only MyKey.
    if (n.flag != kNoRemove) {
        LONG r = RegDeleteTree(parent, n.name.c_str());
        return Ignorable(r) ? ERROR_SUCCESS : r;
    }
    HKEY key;
    LONG r = RegOpenKeyEx(parent, n.name.c_str(), 0, KEY_ALL_ACCESS, &key);
    // When a NoRemove key is absent, its children are absent too, so nothing is left to do.
    if (r != ERROR_SUCCESS) return Ignorable(r) ? ERROR_SUCCESS : r;
    for (size_t i = 0; r == ERROR_SUCCESS && i < n.children.size(); ++i) r = Unregister(key, n.children[i]);
    RegCloseKey(key);
    return r;
}

} // namespace

namespace plat {

HRESULT UpdateRegistryFromScript(std::string_view script, bool do_register,
                                 std::span<const ScriptReplacement> replacements) {
    std::vector<Section> sections;
    Parser parser(script, replacements);
    if (!parser.Parse(&sections)) {
        std::fprintf(stderr, "registry script: %s\n", parser.error().c_str());
        return E_INVALIDARG;
    }
    RegistryTransaction tx;
    LONG r = ERROR_SUCCESS;
    // r is shared by both loops, so an error in one section also keeps the later sections from
    // being applied.
    for (const Section& s : sections)
        for (size_t i = 0; r == ERROR_SUCCESS && i < s.items.size(); ++i)
            r = do_register ? Register(s.root, s.items[i]) : Unregister(s.root, s.items[i]);
    // Commit is reached only if every node was applied; its own error is mapped below like the
    // others.
    if (r == ERROR_SUCCESS) r = tx.Commit();
    if (r == ERROR_SUCCESS) return S_OK;
    return r == ERROR_BADDB ? REGDB_E_READREGDB : REGDB_E_WRITEREGDB;
}

} // namespace plat
