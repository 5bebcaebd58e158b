// regsvr [-u] library...: registers (or with -u unregisters) control libraries in the registry named by
// ORVANE_REGISTRY (or the user's default), through their DllRegisterServer / DllUnregisterServer.
#include "platform/base.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

// Resolves the library to a full path, loads it, calls the one export that fits the mode, and
// turns the outcome into 0 or 1 for main to combine.
int Run(const char* library, bool unregister) {
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    char full[PATH_MAX];
    // dlopen searches the system library path for a name without a slash, so a bare file name in
    // the current directory needs its full path.
    if (!realpath(library, full)) {
        std::fprintf(stderr, "regsvr: %s: no such file\n", library);
        return 1;
    }
    // RTLD_NOW makes unresolved symbols fail here, not halfway through registration.
    void* handle = dlopen(full, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", full, dlerror());
        return 1;
    }
    auto fn = reinterpret_cast<HRESULT (*)()>(dlsym(handle, entry));
    int rc = 0;
    if (!fn) {
        std::fprintf(stderr, "regsvr: %s has no %s\n", full, entry);
        // No return here: the library is loaded by now, so every outcome must reach dlclose.
        rc = 1;
    } else if (HRESULT hr = fn(); FAILED(hr)) {
        std::fprintf(stderr, "regsvr: %s in %s failed: 0x%08X\n", entry, full, unsigned(hr));
        rc = 1;
    } else {
        std::printf("regsvr: %s in %s succeeded\n", entry, full);
    }
    dlclose(handle);
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    int first = 1;
    if (argc > 1 && (std::strcmp(argv[1], "-u") == 0 || std::strcmp(argv[1], "/u") == 0)) {
        unregister = true;
        first = 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: regsvr [-u] library...\n");
        return 2;
    }
    int rc = 0;
    // A failed library doesn't stop the ones after it; one failure is enough to make the exit code
    // 1.
    for (int i = first; i < argc; ++i) rc |= Run(argv[i], unregister);
    return rc;
}
