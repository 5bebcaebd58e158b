// The file calls of the system's own: the current directory and deleting a file. Names are CP936 with
// either slash as separator, as CFile takes them.
#pragma once

#include "platform/base.h"

#include <string>

// Writes the current directory and its NUL into buffer; its length without the NUL. When the buffer is
// too small, nothing is written and the size it needs (NUL included) is returned; 0 on failure.
PLATFORM_API DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer);
PLATFORM_API BOOL SetCurrentDirectory(LPCSTR lpPathName);
// Deletes a file (never a directory).
PLATFORM_API BOOL DeleteFile(LPCSTR lpFileName);
#define GetCurrentDirectoryA GetCurrentDirectory
#define SetCurrentDirectoryA SetCurrentDirectory
#define DeleteFileA DeleteFile

namespace plat {

// A name of the system's (CP936, backslashes) as the operating system takes it (UTF-8, slashes). The
// second byte of a double-byte character is never taken for a separator.
PLATFORM_API std::string OsFileName(LPCSTR name);

} // namespace plat
