// The open packs and the compiled-in resources of each module, and the lookups over them. Handles are
// table keys: a pack's handle is odd (module bases are page-aligned, so the two never meet), a resource
// handle is the module's serial number and the entry's index, so a stale one finds nothing.
#include "platform/text.h"
#include "resource/extent.h"
#include "resource/pack.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace plat {
namespace {

constexpr size_t kMaxPackBytes = size_t(64) << 20;
constexpr uint32_t kIndexBits = 20;
// An index is stored plus one in kIndexBits bits, so the highest index, 1048573, becomes 1048574
// and still fits below 1048576.
constexpr uint32_t kMaxEntries = (1u << kIndexBits) - 2;

// For a pack file, pack points into bytes, so bytes must not be resized or replaced once parsed.
// For a compiled-in module bytes stays empty and pack points into the caller's image, which must
// outlive the registration.
struct Module {
    HMODULE handle = nullptr;
    uint32_t serial = 0;
    bool file = false; // a pack opened by LoadLibrary (else compiled in)
    int loads = 0;
    std::string path;           // canonical path of a pack file
    std::vector<uint8_t> bytes; // a pack file's contents
    res::PackImage pack;
};

// mu guards every field. modules owns the Module objects and by_serial only borrows them, so an
// entry must enter and leave both maps together, through Add and Remove.
struct State {
    std::mutex mu;
    std::map<HMODULE, std::unique_ptr<Module>> modules;
    std::map<uint32_t, Module*> by_serial;
    uint32_t next_serial = 1;
    uintptr_t next_pack = 1;
    std::string last_error;
};

State& Modules() {
    static State s;
    return s;
}

// The caller holds s.mu. The reason stays readable through LastResourceError until the next
// refusal or the next successful load or registration.
void Refuse(State& s, const std::string& why) {
    s.last_error = why;
    std::fprintf(stderr, "%s\n", why.c_str());
}

// The handle must not be in the table yet: assigning over an entry would destroy its Module while
// by_serial still pointed at it. RegisterModuleResources therefore calls Remove first.
Module* Add(State& s, HMODULE handle, std::unique_ptr<Module> m) {
    m->handle = handle;
    m->serial = s.next_serial++;
    Module* raw = m.get();
    s.by_serial[raw->serial] = raw;
    s.modules[handle] = std::move(m);
    return raw;
}

void Remove(State& s, HMODULE handle) {
    auto it = s.modules.find(handle);
    if (it == s.modules.end()) return;
    // The serial is read from the Module, so this must come before the erase that destroys it.
    s.by_serial.erase(it->second->serial);
    s.modules.erase(it);
}

Module* Find(State& s, HMODULE handle) {
    auto it = s.modules.find(handle);
    return it == s.modules.end() ? nullptr : it->second.get();
}

// Reads a whole pack file; the size is checked before anything is allocated.
bool ReadPackFile(const std::string& utf8, std::vector<uint8_t>* out, std::string* why) {
    int fd = ::open(utf8.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        *why = "not a regular file";
    } else if (uint64_t(st.st_size) > kMaxPackBytes) {
        *why = "larger than " + std::to_string(kMaxPackBytes) + " bytes";
        ok = false;
    } else {
        out->resize(size_t(st.st_size));
        size_t got = 0;
        while (got < out->size()) {
            ssize_t n = ::read(fd, out->data() + got, out->size() - got);
            if (n < 0 && errno == EINTR) continue;
            // Zero here means the file shrank after fstat; the short count is then refused below.
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got != out->size()) {
            *why = "could not be read whole";
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

// The pack path as the operating system names it: either slash, canonical, a regular file.
bool CanonicalPath(LPCSTR name, std::string* utf8, std::string* why) {
    std::string path(name);
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string os = Cp936ToUtf8(path);
    char buf[PATH_MAX];
    // Links and relative parts are resolved, so two spellings of one file give the same string,
    // which LoadLibraryEx compares to find a pack already open.
    if (!::realpath(os.c_str(), buf)) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checked before the file is opened, since opening a FIFO for reading would block.
    // ReadPackFile checks again on its descriptor, as the path may name something else by then.
    if (::stat(buf, &st) != 0 || !S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return false;
    }
    *utf8 = buf;
    return true;
}

HMODULE ExecutableHandle() {
    // AT_PHDR is the address of the executable's program headers, which lie inside its mapped
    // image, so dladdr reports the executable's own load base.
    static HMODULE exe = ModuleHandleOf(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
    return exe;
}

// Valid only while State::mu is held; a null module means nothing was found.
struct Found {
    Module* module = nullptr;
    int index = -1;
};

// The entry of a module, falling back from a compiled-in module to the executable's resources.
Found Lookup(State& s, HMODULE handle, const res::Key& type, const res::Key& name) {
    if (!handle) handle = ExecutableHandle();
    Module* m = Find(s, handle);
    if (m) {
        int i = m->pack.Find(type, name);
        if (i >= 0) return {m, i};
        // A pack file answers for itself alone: a miss in it does not go on to the executable.
        if (m->file) return {};
    }
    if (handle == ExecutableHandle()) return {};
    Module* exe = Find(s, ExecutableHandle());
    if (!exe) return {};
    int i = exe->pack.Find(type, name);
    return i >= 0 ? Found{exe, i} : Found{};
}

// Serial 3 and index 4 give 0x300005: 3 above the low 20 bits, and 4 + 1 in them. DecodeResource
// takes the two apart again.
HRSRC EncodeResource(const Found& f) {
    return reinterpret_cast<HRSRC>((uintptr_t(f.module->serial) << kIndexBits) | uintptr_t(f.index + 1));
}

// The value is only split and looked up, never followed as a pointer, so an arbitrary one yields
// an empty Found. Index bits of zero come out as -1 and are refused.
Found DecodeResource(State& s, const void* h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    auto it = s.by_serial.find(uint32_t(v >> kIndexBits));
    if (it == s.by_serial.end()) return {};
    int index = int(v & ((uintptr_t(1) << kIndexBits) - 1)) - 1;
    if (index < 0 || index >= it->second->pack.Count()) return {};
    return {it->second, index};
}

} // namespace

// Any address inside a module gives the same handle, its load base. Null comes back for an address
// in no module, and the registration and lookup calls take null as the executable.
HINSTANCE ModuleHandleOf(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info)) return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

std::string LastResourceError() {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    return s.last_error;
}

bool RegisterModuleResources(HINSTANCE module, const void* image, size_t size) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    if (!module) module = ExecutableHandle();
    auto m = std::make_unique<Module>();
    std::string why;
    // The size is tested first, so an oversized image is never parsed and why stays empty; the
    // message then says "too large".
    if (size > kMaxPackBytes || !m->pack.Parse(static_cast<const uint8_t*>(image), size, &why) ||
        m->pack.Count() > int(kMaxEntries)) {
        Refuse(s, "compiled-in resources: " + (why.empty() ? std::string("too large") : why));
        return false;
    }
    // Reached only after a good parse, so a refused image leaves the earlier registration in
    // place. The replacement gets a new serial, and resource handles from the old one stop
    // resolving.
    Remove(s, module);
    Add(s, module, std::move(m));
    s.last_error.clear();
    return true;
}

void UnregisterModuleResources(HINSTANCE module) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    if (!module) module = ExecutableHandle();
    Module* m = Find(s, module);
    // Packs are left alone here; they go by their load count in FreeLibrary.
    if (m && !m->file) Remove(s, module);
}

// Walks every entry of every module. For a pointer 30 bytes into a 100-byte entry the result is
// 70; a pointer just past an entry's end does not belong to it.
size_t ResourceBytesFrom(const void* p) {
    auto at = reinterpret_cast<const uint8_t*>(p);
    State& s = Modules();
    std::lock_guard lock(s.mu);
    for (auto& [handle, m] : s.modules)
        for (int i = 0; i < m->pack.Count(); ++i) {
            const res::Entry& e = m->pack.At(i);
            const uint8_t* data = m->pack.Data(e);
            if (at >= data && at < data + e.size) return size_t(data + e.size - at);
        }
    return 0;
}

namespace res {

// Entry data for the loaders; empty when missing.
std::pair<const uint8_t*, size_t> FindData(HMODULE module, LPCSTR name, LPCSTR type) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    Found f = Lookup(s, module, Key::From(type), Key::From(name));
    if (!f.module) return {nullptr, 0};
    const Entry& e = f.module->pack.At(f.index);
    return {f.module->pack.Data(e), e.size};
}

} // namespace res
} // namespace plat

using plat::Module;
using plat::Modules;
using plat::State;

HMODULE LoadLibrary(LPCSTR name) {
    return LoadLibraryEx(name, nullptr, 0);
}

HMODULE LoadLibraryEx(LPCSTR name, HANDLE, DWORD flags) {
    State& s = Modules();
    // Held through the file read as well, so two threads loading one path cannot both add it.
    std::lock_guard lock(s.mu);
    if (!name || !*name) {
        plat::Refuse(s, "resource pack: no file named");
        return nullptr;
    }
    std::string path, why;
    if (!plat::CanonicalPath(name, &path, &why)) {
        plat::Refuse(s, std::string("resource pack ") + plat::Cp936ToUtf8(name) + ": " + why);
        return nullptr;
    }
    for (auto& [handle, m] : s.modules) {
        if (m->file && m->path == path) {
            // The file is not read again: later changes on disk show only after the last
            // FreeLibrary and a new load.
            ++m->loads;
            s.last_error.clear();
            return handle;
        }
    }
    // A module of this process (a control library) read for its resources: its compiled-in ones. Nothing
    // is loaded or run for it.
    if (flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
        for (auto& [handle, m] : s.modules) {
            Dl_info info{};
            char real[PATH_MAX];
            if (!m->file && dladdr(handle, &info) && info.dli_fname && ::realpath(info.dli_fname, real) &&
                path == real) {
                s.last_error.clear();
                // No load is counted, and FreeLibrary leaves such a module in place.
                return handle;
            }
        }
    auto m = std::make_unique<Module>();
    m->file = true;
    m->path = path;
    m->loads = 1;
    bool ok =
        plat::ReadPackFile(path, &m->bytes, &why) && m->pack.Parse(m->bytes.data(), m->bytes.size(), &why);
    if (ok && m->pack.Count() > int(plat::kMaxEntries)) {
        why = "too many entries";
        ok = false;
    }
    if (!ok) {
        plat::Refuse(s, "resource pack " + path + ": " + why);
        return nullptr;
    }
    // The counter gives 0x11, then 0x21, and so on; numbers are not reused, so a freed pack's
    // handle does not come to name a later pack.
    HMODULE handle = reinterpret_cast<HMODULE>((s.next_pack++ << 4) | 1);
    plat::Add(s, handle, std::move(m));
    s.last_error.clear();
    return handle;
}

BOOL FreeLibrary(HMODULE module) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    Module* m = plat::Find(s, module);
    if (!m) return FALSE;
    if (!m->file) return TRUE; // a module's own resources stay while the module is loaded
    // The last release destroys the pack's bytes, and with them what LockResource pointed to.
    if (--m->loads == 0) plat::Remove(s, module);
    return TRUE;
}

HMODULE GetModuleHandle(LPCSTR name) {
    return name ? nullptr : plat::ExecutableHandle();
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    // Lookup takes the type before the name, the reverse of this function's parameters.
    plat::Found f = plat::Lookup(s, module, plat::res::Key::From(type), plat::res::Key::From(name));
    return f.module ? plat::EncodeResource(f) : nullptr;
}

// Nothing is copied: the same value serves as the HGLOBAL once it is known to resolve. The module
// argument is ignored because the handle carries its own module, which may be the executable after
// a fallback.
HGLOBAL LoadResource(HMODULE, HRSRC res) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    return plat::DecodeResource(s, res).module ? reinterpret_cast<HGLOBAL>(res) : nullptr;
}

// Returns a pointer straight into the pack's image. The bytes are shared by every caller and must
// not be written, although the type allows it.
LPVOID LockResource(HGLOBAL data) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    plat::Found f = plat::DecodeResource(s, data);
    if (!f.module) return nullptr;
    const plat::res::Entry& e = f.module->pack.At(f.index);
    return const_cast<uint8_t*>(f.module->pack.Data(e));
}

// A stale handle gives 0, the same as an empty entry.
DWORD SizeofResource(HMODULE, HRSRC res) {
    State& s = Modules();
    std::lock_guard lock(s.mu);
    plat::Found f = plat::DecodeResource(s, res);
    return f.module ? f.module->pack.At(f.index).size : 0;
}
