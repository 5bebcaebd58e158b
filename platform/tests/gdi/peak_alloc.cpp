/*
 * Replaces the global operator new and delete with versions over malloc and free, and keeps the
 * largest size requested in one atomic that the two gdi_test functions read and clear.
 */
#include "peak_alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> g_peak{0};

void* Allocate(size_t n) {
    size_t seen = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends as soon as another thread has stored
    // something at least as large; the peak never drops here. The size is recorded before malloc,
    // so a request that fails counts too.
    while (n > seen && !g_peak.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {}
    // malloc(0) may return null, which would be taken for exhaustion, so an empty request asks for
    // 1 byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

namespace gdi_test {
size_t PeakAllocation() {
    return g_peak.load();
}
void ResetPeakAllocation() {
    g_peak = 0;
}
} // namespace gdi_test

void* operator new(size_t n) {
    return Allocate(n);
}
void* operator new[](size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
