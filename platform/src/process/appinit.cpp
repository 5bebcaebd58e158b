/*
 * Provides start-up calls that mostly report success with little or no work; WSAStartup fills in
 * its version data, and AfxOleInit really initialises COM.
 */
#include "platform/appinit.h"

#include "platform/com.h"

#include <cstring>

int WSAStartup(WORD version, LPWSADATA data) {
    if (!data) return 10014; // WSAEFAULT
    std::memset(data, 0, sizeof *data);
    BYTE major = LOBYTE(version), minor = HIBYTE(version);
    // The low byte is the major version; a request above 2.2, such as 3.0, is answered with 2.2.
    if (major > 2 || (major == 2 && minor > 2)) version = MAKEWORD(2, 2);
    data->wVersion = version;
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "sockets");
    std::strcpy(data->szSystemStatus, "running");
    return 0;
}

int WSACleanup() {
    return 0;
}

BOOL AfxOleInit() {
    return SUCCEEDED(CoInitialize(nullptr));
}

void AfxEnableControlContainer() {}

BOOL Enable3dControlsStatic() {
    return TRUE;
}
