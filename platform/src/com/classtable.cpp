// The class table: class objects registered by this process, and in-process servers named by the
// registry, loaded with dlopen and asked for their class objects.
#include "com/localserver.h"
#include "platform/comutil.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "registry/regutil.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <vector>

namespace {

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFn = HRESULT (*)();

// Each entry owns one reference on its object: CoRegisterClassObject adds it and
// CoRevokeClassObject gives it back.
struct Registered {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    DWORD clsctx;
};

// The path is the lookup key and is compared as plain text, so two spellings of one file make two
// entries. A null can_unload_now keeps the library loaded.
struct Library {
    std::string path;
    void* handle;
    GetClassObjectFn get_class_object;
    CanUnloadNowFn can_unload_now;
};

struct Table {
    // Recursive, so that code run while the lock is held, such as a library's DllCanUnloadNow or
    // its initialisers under dlopen, can call back into these functions on the same thread.
    std::recursive_mutex mu;
    int init_count = 0;
    std::vector<Registered> registered;
    std::vector<Library> libraries;
    DWORD next_cookie = 1;
};

// The table is created on first use and not deleted, so it can still be used while other static
// objects are being destroyed at exit.
Table& ClassTable() {
    static auto* table = new Table;
    return *table;
}

// The library at path, loaded now if it is not yet.
HRESULT LoadServer(const std::string& path, GetClassObjectFn* fn) {
    Table& t = ClassTable();
    std::lock_guard lock(t.mu);
    for (const Library& lib : t.libraries) {
        if (lib.path == path) {
            *fn = lib.get_class_object;
            return S_OK;
        }
    }
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call. RTLD_LOCAL keeps the
    // exports out of global symbol lookup, which matters because servers export the same entry
    // point names.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "com: cannot load %s: %s\n", path.c_str(), dlerror());
        return CO_E_DLLNOTFOUND;
    }
    auto get = reinterpret_cast<GetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
    auto can = reinterpret_cast<CanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    // DllGetClassObject is required while DllCanUnloadNow is optional. The handle is closed here
    // because no table entry exists yet to close it later.
    if (!get) {
        std::fprintf(stderr, "com: %s has no DllGetClassObject\n", path.c_str());
        dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    t.libraries.push_back({path, handle, get, can});
    *fn = get;
    return S_OK;
}

// An absent class key, an absent InprocServer32 value and an empty path all give
// REGDB_E_CLASSNOTREG, the one result after which CoGetClassObject goes on to a local server. A
// library that fails to load gives a different error and ends the search.
HRESULT InprocClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    std::string key = "CLSID\\" + plat::GuidToString(clsid);
    if (!plat::reg::KeyExists(HKEY_CLASSES_ROOT, key)) return REGDB_E_CLASSNOTREG;
    std::string path;
    if (!plat::reg::GetString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "", &path) || path.empty())
        return REGDB_E_CLASSNOTREG;
    GetClassObjectFn get = nullptr;
    HRESULT hr = LoadServer(path, &get);
    if (FAILED(hr)) return hr;
    return get(clsid, riid, ppv);
}

} // namespace

// Counts calls for the whole process, not per thread. The first returns S_OK and later ones
// S_FALSE, which is also a success code and also needs its CoUninitialize.
HRESULT CoInitialize(LPVOID) {
    std::lock_guard lock(ClassTable().mu);
    return ClassTable().init_count++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitializeEx(LPVOID reserved, DWORD) {
    return CoInitialize(reserved);
}

void CoUninitialize() {
    std::unique_lock lock(ClassTable().mu);
    // After two initialisations the first call here lowers the count from 2 to 1 and returns, and
    // the second reaches 0 and frees libraries. A call at 0 changes nothing.
    if (ClassTable().init_count == 0 || --ClassTable().init_count > 0) return;
    lock.unlock();
    CoFreeUnusedLibraries();
}

// Looks in three places in turn: objects registered in this process, the in-process server from
// the registry, then the local server. The last two are tried only if clsctx asks for them.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsctx, LPVOID, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IUnknown* object = nullptr;
    {
        std::lock_guard lock(ClassTable().mu);
        if (ClassTable().init_count == 0) return CO_E_NOTINITIALIZED;
        for (const Registered& r : ClassTable().registered) {
            // One shared context bit is enough. An object registered for local server use alone is
            // not found by a caller asking for in-process servers alone.
            if (r.clsid == clsid && (r.clsctx & clsctx)) {
                object = r.object;
                // The reference is taken under the lock, so a concurrent revoke cannot destroy the
                // object before QueryInterface runs outside it.
                object->AddRef();
                break;
            }
        }
    }
    if (object) {
        HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    HRESULT hr = REGDB_E_CLASSNOTREG;
    if (clsctx & CLSCTX_INPROC_SERVER) {
        hr = InprocClassObject(clsid, riid, ppv);
        if (hr != REGDB_E_CLASSNOTREG) return hr;
    }
    if (clsctx & CLSCTX_LOCAL_SERVER) return plat::local::ClassObject(clsid, riid, ppv);
    return hr;
}

// The class factory lives only for this call; the new object is what the caller receives.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD clsctx, REFIID riid, LPVOID* ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    plat::ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, clsctx, nullptr, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr)) return hr;
    return factory->CreateInstance(outer, riid, ppv);
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD clsctx, DWORD, LPDWORD cookie) {
    if (!factory || !cookie) return E_INVALIDARG;
    std::lock_guard lock(ClassTable().mu);
    // This reference belongs to the table entry and keeps the factory alive after the caller drops
    // its own.
    factory->AddRef();
    *cookie = ClassTable().next_cookie++;
    ClassTable().registered.push_back({*cookie, clsid, factory, clsctx});
    // The same cookie is used for the local offer, so CoRevokeClassObject can withdraw both with
    // one number.
    if (clsctx & CLSCTX_LOCAL_SERVER) plat::local::Offer(clsid, factory, *cookie);
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
    IUnknown* object = nullptr;
    {
        std::lock_guard lock(ClassTable().mu);
        auto& reg = ClassTable().registered;
        // The entry's reference moves to the local variable, so the final Release, which may run
        // the object's destructor, happens after the lock is dropped.
        for (auto it = reg.begin(); it != reg.end(); ++it) {
            if (it->cookie == cookie) {
                object = it->object;
                reg.erase(it);
                break;
            }
        }
    }
    if (!object) return CO_E_OBJNOTREG;
    plat::local::Withdraw(cookie);
    object->Release();
    return S_OK;
}

void CoFreeUnusedLibraries() {
    std::lock_guard lock(ClassTable().mu);
    auto& libs = ClassTable().libraries;
    // erase returns the next entry, so the iterator advances by hand only when a library stays.
    for (auto it = libs.begin(); it != libs.end();) {
        if (it->can_unload_now && it->can_unload_now() == S_OK) {
            dlclose(it->handle);
            it = libs.erase(it);
        } else {
            ++it;
        }
    }
}

namespace plat {
bool IsClassLibraryLoaded(const std::string& path) {
    std::lock_guard lock(ClassTable().mu);
    for (const Library& lib : ClassTable().libraries)
        if (lib.path == path) return true;
    return false;
}
} // namespace plat

HRESULT CLSIDFromProgID(LPCOLESTR progid, LPCLSID clsid) {
    if (!progid || !clsid) return E_INVALIDARG;
    *clsid = CLSID_NULL;
    std::string name = plat::Utf16ToCp936(progid);
    std::string text;
    // A backslash would turn the name into a path through several keys, so such a name is refused
    // before the registry is read.
    if (name.empty() || name.find('\\') != std::string::npos ||
        !plat::reg::GetString(HKEY_CLASSES_ROOT, name + "\\CLSID", "", &text))
        return CO_E_CLASSSTRING;
    return plat::ParseGuid(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (!text || !clsid) return E_INVALIDARG;
    // A leading brace selects GUID parsing with no fallback; other text is looked up as a ProgID.
    if (text[0] == u'{') return plat::ParseGuid(plat::Utf16ToCp936(text), clsid) ? S_OK : CO_E_CLASSSTRING;
    return CLSIDFromProgID(text, clsid);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progid) {
    if (!progid) return E_INVALIDARG;
    *progid = nullptr;
    std::string name;
    if (!plat::reg::GetString(HKEY_CLASSES_ROOT, "CLSID\\" + plat::GuidToString(clsid) + "\\ProgID", "",
                              &name))
        return REGDB_E_CLASSNOTREG;
    // The size is taken after conversion, since one CP936 character can take two bytes but one
    // UTF-16 unit. The extra unit holds the terminator, and the caller frees the block with
    // CoTaskMemFree.
    std::u16string u = plat::Cp936ToUtf16(name);
    *progid = static_cast<LPOLESTR>(CoTaskMemAlloc((u.size() + 1) * sizeof(OLECHAR)));
    if (!*progid) return E_OUTOFMEMORY;
    std::copy(u.begin(), u.end(), *progid);
    (*progid)[u.size()] = 0;
    return S_OK;
}
