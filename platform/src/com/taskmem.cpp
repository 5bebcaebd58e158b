// The task allocator: memory handed across component boundaries, freed by whoever receives it.
#include "platform/com.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<int> g_fail_next{0};

// True when a test asked this allocation to fail.
bool ShouldFail() {
    int n = g_fail_next.load();
    while (n > 0) {
        if (g_fail_next.compare_exchange_weak(n, n - 1)) return true;
    }
    return false;
}

} // namespace

namespace plat {
void FailNextTaskAllocations(int n) {
    g_fail_next.store(n > 0 ? n : 0);
}
} // namespace plat

LPVOID CoTaskMemAlloc(SIZE_T size) {
    if (ShouldFail()) return nullptr;
    return std::malloc(size ? size : 1);
}

LPVOID CoTaskMemRealloc(LPVOID p, SIZE_T size) {
    if (size == 0) {
        std::free(p);
        return nullptr;
    }
    if (ShouldFail()) return nullptr;
    return std::realloc(p, size);
}

void CoTaskMemFree(LPVOID p) {
    std::free(p);
}
