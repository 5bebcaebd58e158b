// The Win32-shaped registry calls. An open key is a root and a path, looked up afresh on each call, so
// a reload from disk never leaves a handle pointing into freed memory; a key deleted meanwhile answers
// ERROR_KEY_DELETED.
#include "platform/registry.h"
#include "registry/state.h"

#include <cstring>
#include <map>

namespace plat::reg {
namespace {

// An empty path names the root itself.
struct Handle {
    int root = 0;
    std::vector<std::string> path;
};

// Shared by all threads; the calls below touch it only while holding the State mutex.
std::map<uintptr_t, Handle>& Handles() {
    static auto* handles = new std::map<uintptr_t, Handle>;
    return *handles;
}

// The two predefined keys are recognised by value and have no entry in the table. Other handles
// are copied out, so the caller's path does not depend on the table entry.
LONG Resolve(HKEY key, Handle* out) {
    auto v = uintptr_t(key);
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER) {
        out->root = key == HKEY_CLASSES_ROOT ? kClassesRoot : kCurrentUser;
        out->path.clear();
        return ERROR_SUCCESS;
    }
    auto it = Handles().find(v);
    if (it == Handles().end()) return ERROR_INVALID_HANDLE;
    *out = it->second;
    return ERROR_SUCCESS;
}

// Numbers only count up, so a closed handle is not mistaken for one opened later. The caller must
// hold the State mutex.
HKEY NewHandle(Handle h) {
    static uintptr_t next = 0x100;
    uintptr_t v = next++;
    Handles()[v] = std::move(h);
    return HKEY(v);
}

Key* KeyOf(Tree& tree, const Handle& h) {
    return Find(&tree.roots[h.root], h.path);
}

// A null subkey gives no names, which makes the calls below act on the key itself.
std::vector<std::string> Names(LPCSTR subkey) {
    return subkey ? SplitPath(subkey) : std::vector<std::string>{};
}

// Null and the empty string both name the key's default value. Folding makes the lookup
// independent of how the caller spelled the name.
std::string ValueName(LPCSTR name) {
    return Fold(name ? name : "");
}

// Runs a read on the key named by `key`.
template <class F> LONG Read(HKEY key, F&& fn) {
    State& state = State::Get();
    std::lock_guard lock(state.Mutex());
    Handle h;
    LONG r = Resolve(key, &h);
    // Synchronised before the key is looked up, because a reload may replace the tree and a Key
    // pointer taken earlier would be left dangling.
    if (r == ERROR_SUCCESS) r = state.Sync();
    if (r != ERROR_SUCCESS) return r;
    Key* k = KeyOf(state.tree(), h);
    return k ? fn(*k, h) : ERROR_KEY_DELETED;
}

// Runs a change on the key named by `key`; fn sets *changed when it changed anything.
template <class F> LONG Write(HKEY key, F&& fn) {
    State& state = State::Get();
    std::lock_guard lock(state.Mutex());
    Handle h;
    LONG r = Resolve(key, &h);
    if (r != ERROR_SUCCESS) return r;
    return state.Change([&](Tree& tree, bool* changed) {
        // Looked up inside the callback, in the tree that Change passes in, and not before it.
        Key* k = KeyOf(tree, h);
        return k ? fn(*k, h, changed) : ERROR_KEY_DELETED;
    });
}

// Creates the keys of names below k (the key handle h names); null when the result would be nested too
// deep or named too long.
Key* CreatePath(Key* k, const Handle& h, const std::vector<std::string>& names, bool* created) {
    std::vector<std::string> full = h.path;
    full.insert(full.end(), names.begin(), names.end());
    // The full path from the root is checked before anything is created, so a refused path leaves
    // no half-made keys behind.
    if (!PathWithinBounds(full)) return nullptr;
    for (const auto& name : names) {
        // Indexing inserts an empty slot when the key is missing, and the slot is then filled. A
        // new key keeps the caller's spelling in name; an existing one keeps the spelling it was
        // created with.
        auto& slot = k->subkeys[Fold(name)];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = name;
            *created = true;
        }
        k = slot.get();
    }
    return k;
}

bool SetValue(Key& k, LPCSTR name, DWORD type, std::string data) {
    auto [it, inserted] = k.values.try_emplace(ValueName(name));
    Value& v = it->second;
    // Storing an identical type and data reports no change, so the caller does not mark the tree
    // as changed.
    if (!inserted && v.type == type && v.data == data) return false;
    if (inserted) v.name = name ? name : "";
    v.type = type;
    v.data = std::move(data);
    return true;
}

// The parent of the last name of `subkey` below k, and that name folded.
LONG ParentOf(Key& k, LPCSTR subkey, Key** parent, std::string* last) {
    // For the names A, B, C the parent is the key A, B and the last name is C folded. An empty
    // subkey has no last name and is rejected, so a key cannot be removed through its own handle
    // this way.
    std::vector<std::string> names = Names(subkey);
    if (names.empty()) return ERROR_INVALID_PARAMETER;
    *last = Fold(names.back());
    names.pop_back();
    *parent = Find(&k, names);
    return *parent && (*parent)->subkeys.count(*last) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

} // namespace
} // namespace plat::reg

using namespace plat::reg;

LONG RegOpenKeyEx(HKEY key, LPCSTR subkey, DWORD options, REGSAM sam, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return Read(key, [&](Key& k, const Handle& h) {
        std::vector<std::string> names = Names(subkey);
        if (!Find(&k, names)) return ERROR_FILE_NOT_FOUND;
        Handle sub = h;
        // The new handle holds the full path from the root, so it does not depend on the handle it
        // was opened from and still works after that one is closed.
        sub.path.insert(sub.path.end(), names.begin(), names.end());
        *result = NewHandle(std::move(sub));
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKey(HKEY key, LPCSTR subkey, PHKEY result) {
    return RegOpenKeyEx(key, subkey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subkey, DWORD reserved, LPSTR cls, DWORD options, REGSAM sam,
                    const void* security, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    Handle sub;
    LONG r = Write(key, [&](Key& k, const Handle& h, bool* changed) {
        std::vector<std::string> names = Names(subkey);
        if (!CreatePath(&k, h, names, changed)) return ERROR_INVALID_PARAMETER;
        // One key created anywhere along the path is enough to report a new key; this relies on
        // CreatePath being the only step here that sets the flag.
        if (disposition) *disposition = *changed ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        sub = h;
        sub.path.insert(sub.path.end(), names.begin(), names.end());
        return ERROR_SUCCESS;
    });
    if (r == ERROR_SUCCESS) {
        // Write has released the lock by now, so it is taken again for the handle table. The
        // handle is made only after the change succeeded, so a failed one leaves no entry behind.
        std::lock_guard lock(State::Get().Mutex());
        *result = NewHandle(std::move(sub));
    }
    return r;
}

LONG RegCreateKey(HKEY key, LPCSTR subkey, PHKEY result) {
    return RegCreateKeyEx(key, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key) {
    // Predefined keys have no table entry, so closing them does nothing and succeeds.
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    std::lock_guard lock(State::Get().Mutex());
    return Handles().erase(uintptr_t(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    return Read(key, [&](Key& k, const Handle&) {
        auto it = k.values.find(ValueName(name));
        if (it == k.values.end()) return ERROR_FILE_NOT_FOUND;
        const Value& v = it->second;
        if (type) *type = v.type;
        DWORD needed = DWORD(v.data.size());
        // Nothing is copied into a buffer that is too small: for 12 bytes of data and a size of 8,
        // size becomes 12 and the caller can try again. With null data only the type and the
        // needed size are returned.
        if (data && *size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (data) std::memcpy(data, v.data.data(), needed);
        if (size) *size = needed;
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size) return ERROR_INVALID_PARAMETER;
    // The bytes are kept exactly as given, so a string is stored with or without its terminator as
    // the caller's size has it.
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return Write(key, [&](Key& k, const Handle&, bool* changed) {
        *changed = SetValue(k, name, type, std::move(bytes));
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValue(HKEY key, LPCSTR subkey, LPSTR data, LONG* size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    return Read(key, [&](Key& k, const Handle&) {
        Key* target = Find(&k, Names(subkey));
        if (!target) return ERROR_FILE_NOT_FOUND;
        std::string text;
        auto it = target->values.find("");
        // A key without a default value answers with an empty string and a size of 1, not with an
        // error.
        if (it != target->values.end()) {
            if (it->second.type != REG_SZ && it->second.type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
            text = it->second.data;
        }
        // The result always ends in a terminator: a stored "abc" of 3 bytes without one needs a
        // buffer of 4.
        if (text.empty() || text.back() != '\0') text.push_back('\0');
        LONG needed = LONG(text.size());
        if (data && *size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (data) std::memcpy(data, text.data(), text.size());
        if (size) *size = needed;
        return ERROR_SUCCESS;
    });
}

LONG RegSetValue(HKEY key, LPCSTR subkey, DWORD type, LPCSTR data, DWORD size) {
    if (type != REG_SZ || !data) return ERROR_INVALID_PARAMETER;
    // The size argument is not used; the text is measured up to its terminator, which is stored
    // too.
    std::string bytes(data, std::strlen(data) + 1);
    return Write(key, [&](Key& k, const Handle& h, bool* changed) {
        Key* target = CreatePath(&k, h, Names(subkey), changed);
        if (!target) return ERROR_INVALID_PARAMETER;
        // Only ever set to true: CreatePath may already have reported new keys, and an unchanged
        // value must not take that back.
        if (SetValue(*target, "", REG_SZ, std::move(bytes))) *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, LPCSTR name) {
    return Write(key, [&](Key& k, const Handle&, bool* changed) {
        *changed = k.values.erase(ValueName(name)) > 0;
        return *changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegDeleteKey(HKEY key, LPCSTR subkey) {
    return Write(key, [&](Key& k, const Handle&, bool* changed) {
        Key* parent;
        std::string last;
        LONG r = ParentOf(k, subkey, &parent, &last);
        if (r != ERROR_SUCCESS) return r;
        // A key that has subkeys is refused; RegDeleteTree removes those. ParentOf has confirmed
        // that the entry exists, so the indexing does not create one.
        if (!parent->subkeys[last]->subkeys.empty()) return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(last);
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteTree(HKEY key, LPCSTR subkey) {
    return Write(key, [&](Key& k, const Handle&, bool* changed) {
        // Without a subkey the key is emptied of its subkeys and values but stays itself, so its
        // handle remains usable.
        if (Names(subkey).empty()) {
            *changed = !k.subkeys.empty() || !k.values.empty();
            k.subkeys.clear();
            k.values.clear();
            return ERROR_SUCCESS;
        }
        Key* parent;
        std::string last;
        LONG r = ParentOf(k, subkey, &parent, &last);
        if (r != ERROR_SUCCESS) return r;
        // The parent owns the key, so erasing its entry frees everything below it as well.
        parent->subkeys.erase(last);
        *changed = true;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD size, LPDWORD reserved, LPSTR cls,
                  LPDWORD cls_size, _FILETIME* last_write) {
    if (!name || !size) return ERROR_INVALID_PARAMETER;
    return Read(key, [&](Key& k, const Handle&) {
        // The index is a position at the moment of the call, so adding or deleting subkeys between
        // calls can shift the later ones.
        if (index >= k.subkeys.size()) return ERROR_NO_MORE_ITEMS;
        auto it = k.subkeys.begin();
        std::advance(it, index);
        const std::string& n = it->second->name;
        // The size counts the terminator on the way in but not on the way out: "abc" needs 4 and
        // returns 3. When the buffer is too small, size is left unchanged.
        if (n.size() + 1 > *size) return ERROR_MORE_DATA;
        std::memcpy(name, n.c_str(), n.size() + 1);
        *size = DWORD(n.size());
        // No class names are kept, so the class is returned as empty.
        if (cls && cls_size && *cls_size) cls[0] = '\0';
        if (cls_size) *cls_size = 0;
        return ERROR_SUCCESS;
    });
}
