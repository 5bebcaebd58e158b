/*
 * Carries file calls over to POSIX: names come in as CP936 with backslashes and become UTF-8 with
 * slashes; the current directory goes back as CP936.
 */
#include "platform/fileapi.h"

#include "platform/text.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace plat {

std::string OsFileName(LPCSTR name) {
    std::string s = name ? name : "";
    for (size_t i = 0; i < s.size();) {
        size_t n = Cp936CharLength(s, i);
        // A trail byte can also be 0x5C, so a backslash counts only as a one-byte character.
        if (n == 1 && s[i] == '\\') s[i] = '/';
        i += n;
    }
    return Cp936ToUtf8(s);
}

} // namespace plat

DWORD GetCurrentDirectory(DWORD nBufferLength, LPSTR lpBuffer) {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    std::string name = plat::Utf8ToCp936(cwd);
    // For "/tmp", a null or short buffer gives 5, the size needed; success gives 4.
    if (!lpBuffer || nBufferLength < name.size() + 1) return DWORD(name.size() + 1);
    std::memcpy(lpBuffer, name.c_str(), name.size() + 1);
    return DWORD(name.size());
}

BOOL SetCurrentDirectory(LPCSTR lpPathName) {
    return lpPathName && chdir(plat::OsFileName(lpPathName).c_str()) == 0;
}

BOOL DeleteFile(LPCSTR lpFileName) {
    return lpFileName && unlink(plat::OsFileName(lpFileName).c_str()) == 0;
}
