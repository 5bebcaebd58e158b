// Resources: resource packs and the modules' compiled-in resources, looked up by type and id or name.
//
// A resource library is a pack: a data file read by the platform, never a shared object and never run.
// LoadLibrary("dir\\landres01.dll") opens the pack of that name (either slash; the path is canonicalised
// and must name a regular file); FreeLibrary closes it when the last load of it is freed. A pack that is
// damaged or truncated is refused: LoadLibrary answers null and says why, naming the file, on standard
// error and in plat::LastResourceError().
//
// The executable and each control library carry their own resources compiled in, as a pack image in the
// module (plat::ModuleResources, usually written by the build's resource generator). They are found by the
// same calls with the module's own handle (plat::ThisModule()); a null handle is the executable's, and a
// compiled-in module without a resource falls back to the executable's, as dialog and menu templates do.
// A pack's handle never falls back: a name a pack does not hold is missing.
//
// Pack format (version 1; every number little-endian, every offset from the start of the file):
//
//   0   8 bytes  magic "ORVPACK" and a 0 byte
//   8   u32      version, 1
//   12  u32      entry count N
//   16  N x 16   entries: u32 type, u32 name, u32 data offset, u32 data size
//   ...          names and data, anywhere after the entries
//
// A type or name below 0x10000 (and not 0) is an id; one with bit 31 set names a string: the low 31 bits
// are the offset of a 0-terminated CP936 string of 1 to 255 bytes, compared without regard to ASCII case.
// Data lies within the file. The first of two equal entries is the one found. What the data holds, by type:
// RT_BITMAP a BMP file, RT_GROUP_ICON an .ico file, RT_STRING one string's CP936 bytes (the entry's id is
// the string id; no terminator), "WAVE" a WAVE file, any other type bytes as they are.
#pragma once

#include "platform/base.h"
#include "platform/controls.h"

#include <cstddef>
#include <string>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020

// Opens a pack (a second load of the same file gives the same handle and counts once more). Null when the
// file is missing, not a regular file, or not a whole, well-formed pack. The name is CP936. With
// LOAD_LIBRARY_AS_DATAFILE or LOAD_LIBRARY_AS_IMAGE_RESOURCE, a path naming a library already loaded in the
// process with resources compiled in (a control library, for its toolbox bitmap) gives that library's own
// handle; freeing it does nothing.
PLATFORM_API HMODULE LoadLibrary(LPCSTR name);
PLATFORM_API HMODULE LoadLibraryEx(LPCSTR name, HANDLE reserved, DWORD flags);
#define LoadLibraryA LoadLibrary
#define LoadLibraryExA LoadLibraryEx
// Closes one load of the pack; its resource handles become stale (looked up, they find nothing). FALSE for
// a handle that is no open pack.
PLATFORM_API BOOL FreeLibrary(HMODULE module);
// The executable's handle for a null name; null for any other name (modules are not looked up by name).
PLATFORM_API HMODULE GetModuleHandle(LPCSTR name);
#define GetModuleHandleA GetModuleHandle

// Names and types are MAKEINTRESOURCE ids or CP936 strings.
PLATFORM_API HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
#define FindResourceA FindResource
PLATFORM_API HGLOBAL LoadResource(HMODULE module, HRSRC res);
// The data, valid while the pack stays open (compiled-in data: always); null for a stale handle.
PLATFORM_API LPVOID LockResource(HGLOBAL data);
PLATFORM_API DWORD SizeofResource(HMODULE module, HRSRC res);
inline BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

// Copies the string, cut to size - 1 bytes (never inside a double-byte character) and terminated; answers
// the bytes copied, 0 (and an empty buffer) when the string is missing.
PLATFORM_API int LoadString(HINSTANCE instance, UINT id, LPSTR buf, int size);
#define LoadStringA LoadString
// A new bitmap (the caller deletes it); null when missing or malformed.
PLATFORM_API HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
#define LoadBitmapA LoadBitmap
// A new icon of the largest size the resource holds (the caller destroys it).
PLATFORM_API HICON LoadIcon(HINSTANCE instance, LPCSTR name);
#define LoadIconA LoadIcon
// IMAGE_BITMAP or IMAGE_ICON (the entry nearest cx x cy, 0 for the largest); other types and
// LR_LOADFROMFILE give null. The caller deletes what it gets.
PLATFORM_API HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadImageA LoadImage

namespace plat {

// The handle of the loaded module (executable or library) that holds `address`.
PLATFORM_API HINSTANCE ModuleHandleOf(const void* address);
// The calling module's own handle: the function is compiled into every module that includes this header.
[[maybe_unused]] static inline HINSTANCE ThisModule() {
    static const char anchor = 0;
    return ModuleHandleOf(&anchor);
}

// Why the latest LoadLibrary or RegisterModuleResources refused a pack, naming it; empty after a success.
PLATFORM_API std::string LastResourceError();

// A module's compiled-in resources: a pack image kept in the module (it must outlive the registration).
// Registering a module again replaces its resources. False (and nothing registered) for a damaged image.
PLATFORM_API bool RegisterModuleResources(HINSTANCE module, const void* image, size_t size);
PLATFORM_API void UnregisterModuleResources(HINSTANCE module);

// Registers the image for the module that holds it while the object lives: a static object of the module.
class ModuleResources {
public:
    ModuleResources(const void* image, size_t size) : module_(ModuleHandleOf(image)) {
        RegisterModuleResources(module_, image, size);
    }
    ~ModuleResources() { UnregisterModuleResources(module_); }
    ModuleResources(const ModuleResources&) = delete;
    ModuleResources& operator=(const ModuleResources&) = delete;
    HINSTANCE Module() const { return module_; }

private:
    HINSTANCE module_;
};

} // namespace plat
