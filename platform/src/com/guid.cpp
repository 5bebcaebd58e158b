/*
 * Turns GUIDs into braced uppercase hexadecimal text, with one formatter behind both the narrow
 * and the UTF-16 forms.
 */
#include "platform/com.h"

#include <cstdio>

namespace plat {

std::string GuidToString(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return buf;
}

} // namespace plat

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int cch) {
    std::string s = plat::GuidToString(guid);
    // Nothing is written unless the text and its terminator fit.
    if (!buffer || cch < int(s.size()) + 1) return 0;
    for (size_t i = 0; i < s.size(); ++i) buffer[i] = OLECHAR(s[i]);
    buffer[s.size()] = 0;
    return int(s.size()) + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
    // The text is 38 characters: 32 digits, 4 hyphens and 2 braces, plus the terminator.
    if (!text) return E_INVALIDARG;
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
    if (!*text) return E_OUTOFMEMORY;
    StringFromGUID2(clsid, *text, 39);
    return S_OK;
}
