/*
 * Keeps one process-wide map, under a mutex, from the start address of each noted byte range to
 * its size, and tells how many bytes remain from a pointer to the end of its range.
 */
#include "resource/extent.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace plat {
namespace {

struct Extents {
    std::mutex mu;
    std::map<uintptr_t, size_t> by_start;
};

Extents& AllExtents() {
    static Extents extents;
    return extents;
}

} // namespace

void NoteResourceBytes(const void* data, size_t size) {
    if (!data || !size) return;
    Extents& e = AllExtents();
    std::lock_guard lock(e.mu);
    e.by_start[reinterpret_cast<uintptr_t>(data)] = size;
}

void ForgetResourceBytes(const void* data) {
    Extents& e = AllExtents();
    std::lock_guard lock(e.mu);
    e.by_start.erase(reinterpret_cast<uintptr_t>(data));
}

size_t ResourceBytesFrom(const void* p) {
    auto at = reinterpret_cast<uintptr_t>(p);
    Extents& e = AllExtents();
    std::lock_guard lock(e.mu);
    // The nearest start at or below p is the candidate: for 50 bytes at 1000, p = 1010 gives 40
    // and p = 1050 gives 0.
    auto it = e.by_start.upper_bound(at);
    if (it == e.by_start.begin()) return 0;
    --it;
    return at - it->first < it->second ? it->second - (at - it->first) : 0;
}

} // namespace plat
