/*
 * Replaces the global operator new and delete with a counting pair over malloc and free. Allocate
 * adds each block to a total of live bytes and Free takes it off again; between
 * BeginAllocationProbe and EndAllocationProbe the largest single request is kept as well. The
 * counters are atomic because threads may allocate at the same time.
 */
#include "testing/alloc_probe.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<bool> g_probe{false};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_live{0};

void* Allocate(size_t n) {
    if (g_probe.load(std::memory_order_relaxed)) {
        size_t seen = g_largest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop also ends once another thread has stored a
        // size at least as large.
        while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {}
    }
    // malloc(0) may return null, which would pass for a failure.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    // The usable size, not n: Free has only the pointer to ask, and both must count the same
    // figure.
    g_live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    return p;
}

void Free(void* p) {
    if (p) g_live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

namespace plat::test {

void BeginAllocationProbe() {
    g_largest = 0;
    g_probe = true;
}

size_t EndAllocationProbe() {
    g_probe = false;
    return g_largest.load();
}

size_t LiveAllocatedBytes() {
    return g_live.load();
}

} // namespace plat::test

void* operator new(size_t n) {
    return Allocate(n);
}
void* operator new[](size_t n) {
    return Allocate(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t) noexcept {
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Free(p);
}
