// The registry: HKEY_CURRENT_USER and HKEY_CLASSES_ROOT, kept in one file of our own text format
// ($ORVANE_REGISTRY, else $XDG_CONFIG_HOME/orvane/registry, else ~/.config/orvane/registry).
// Names are case-insensitive; text is CP936. Every change is written at once and atomically (temporary
// file, fsync, rename); a change made by another process is picked up at the next call. A damaged file
// is never overwritten: every call then fails with ERROR_BADDB and a message goes to stderr.
#pragma once

#include "platform/base.h"

#include <functional>
#include <string>

typedef DWORD REGSAM;
typedef HKEY* PHKEY;
struct _FILETIME;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)

// Win32 error codes; each guarded, since other platform headers may name some of them too.
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6
#endif
#ifndef ERROR_OUTOFMEMORY
#define ERROR_OUTOFMEMORY 14
#endif
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009
#endif
#ifndef ERROR_REGISTRY_IO_FAILED
#define ERROR_REGISTRY_IO_FAILED 1016
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018
#endif

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4

#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Access rights are accepted and kept, not enforced: one user owns the whole file.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

PLATFORM_API LONG RegOpenKeyEx(HKEY key, LPCSTR subkey, DWORD options, REGSAM sam, PHKEY result);
PLATFORM_API LONG RegOpenKey(HKEY key, LPCSTR subkey, PHKEY result);
PLATFORM_API LONG RegCreateKeyEx(HKEY key, LPCSTR subkey, DWORD reserved, LPSTR cls, DWORD options,
                                 REGSAM sam, const void* security, PHKEY result, LPDWORD disposition);
PLATFORM_API LONG RegCreateKey(HKEY key, LPCSTR subkey, PHKEY result);
PLATFORM_API LONG RegCloseKey(HKEY key);
// name null or "" is the key's default value. A buffer too small gives ERROR_MORE_DATA and the size.
PLATFORM_API LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                  LPDWORD size);
PLATFORM_API LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                                DWORD size);
// The old forms: the default value of a subkey, as text (REG_SZ only). A key without a default value
// reads as "".
PLATFORM_API LONG RegQueryValue(HKEY key, LPCSTR subkey, LPSTR data, LONG* size);
PLATFORM_API LONG RegSetValue(HKEY key, LPCSTR subkey, DWORD type, LPCSTR data, DWORD size);
PLATFORM_API LONG RegDeleteValue(HKEY key, LPCSTR name);
// Fails with ERROR_ACCESS_DENIED when the subkey has subkeys of its own.
PLATFORM_API LONG RegDeleteKey(HKEY key, LPCSTR subkey);
// The subkey and everything below it; subkey null or "": everything below the key itself.
PLATFORM_API LONG RegDeleteTree(HKEY key, LPCSTR subkey);
// Subkeys in case-insensitive name order. size is in characters, with room for the NUL on input and
// without it on output.
PLATFORM_API LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD size, LPDWORD reserved, LPSTR cls,
                               LPDWORD cls_size, _FILETIME* last_write);

namespace plat {

// The registry file in use now.
PLATFORM_API std::string RegistryPath();

// Groups changes into one write: while a transaction lives, calls change only memory and other
// processes' writes wait; Commit writes once. Destroyed without Commit, the changes are dropped.
class PLATFORM_API RegistryTransaction {
public:
    RegistryTransaction();
    ~RegistryTransaction();
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;
    LONG Commit();

private:
    bool done_ = false;
};

// For tests: called when the new contents are safely in the temporary file, just before it replaces the
// registry file. Returning false stops the write there, as a crash would.
PLATFORM_API void SetRegistryWriteHook(std::function<bool()> hook);

} // namespace plat
