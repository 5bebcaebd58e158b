// Where and how the client reaches the game server: the server, and the proxy in between when one is used.
// The proxy password goes to the network control only; it is never written anywhere.
#pragma once

#include <platform/mfc/cstring.h>

struct ConnectionSettings {
    CString m_strServerAddress;
    LONG m_nServerPort = 0;
    CString m_strProxyAddress;
    LONG m_nProxyPort = 0;
    LONG m_nUseProxy = 0;
    SHORT m_nSocketType = 0; // 0 SOCKS4, 1 SOCKS5, any other HTTP
    LONG m_nProxyNeedsPassword = 0;
    CString m_strProxyUser;
    CString m_strProxyPassword;
};
