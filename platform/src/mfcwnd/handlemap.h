// Internal: temporary wrapper objects for handles the framework does not own (FromHandle). A wrapper
// stays until its handle is gone; dead entries are swept when the map has grown, so a pointer handed out
// stays valid at least as long as its handle.
#pragma once

#include <memory>
#include <unordered_map>

namespace plat::mfc {

template <class Handle, class Obj> class TempMap {
public:
    // alive(h) tells whether a handle still exists; attach(obj, h) wraps it without taking ownership;
    // release(obj) lets go of it before the wrapper is destroyed.
    template <class Make, class Alive, class Release>
    Obj* Get(Handle h, Make make, Alive alive, Release release) {
        if (!h) return nullptr;
        if (auto it = map_.find(h); it != map_.end()) return it->second.get();
        if (map_.size() >= sweep_at_) {
            for (auto it = map_.begin(); it != map_.end();) {
                if (alive(it->first)) {
                    ++it;
                } else {
                    release(it->second.get());
                    it = map_.erase(it);
                }
            }
            sweep_at_ = map_.size() * 2 + 64;
        }
        auto [it, _] = map_.emplace(h, make(h));
        return it->second.get();
    }
    // Drops the wrapper of a handle that has just been destroyed.
    template <class Release> void Drop(Handle h, Release release) {
        if (auto it = map_.find(h); it != map_.end()) {
            release(it->second.get());
            map_.erase(it);
        }
    }

private:
    std::unordered_map<Handle, std::unique_ptr<Obj>> map_;
    size_t sweep_at_ = 64;
};

} // namespace plat::mfc
