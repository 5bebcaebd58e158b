// Internal: resources kept as data in the process, found by module and id. A null module is the
// executable's: its entries answer for any module that has no entry of that id itself.
#pragma once

#include "platform/base.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace plat {

template <class T> class ModuleResourceTable {
public:
    // Registering the same (module, id) again replaces the earlier entry; t must outlive its registration.
    void Add(HINSTANCE module, int id, const T* t) {
        if (t) entries_[KeyOf(module, id)] = t;
    }
    void Remove(HINSTANCE module, int id) { entries_.erase(KeyOf(module, id)); }
    const T* Find(HINSTANCE module, int id) const {
        auto it = entries_.find(KeyOf(module, id));
        if (it == entries_.end() && module) it = entries_.find(KeyOf(nullptr, id));
        return it == entries_.end() ? nullptr : it->second;
    }
    // Every entry, ordered by module and id.
    template <class Visit> void ForEach(Visit visit) const {
        for (auto& [key, t] : entries_) visit(reinterpret_cast<HINSTANCE>(key.first), t);
    }

private:
    using Key = std::pair<uintptr_t, int>;
    static Key KeyOf(HINSTANCE module, int id) { return Key{reinterpret_cast<uintptr_t>(module), id}; }
    std::map<Key, const T*> entries_;
};

} // namespace plat
