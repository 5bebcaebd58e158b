// Start-up calls of a program: the socket library, OLE and the common controls. Sockets need no start-up
// here; the calls keep a program's start-up order and its version check.
#pragma once

#include "platform/base.h"

struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
};
typedef WSADATA* LPWSADATA;

// 0 on success; the version given is the one asked for, up to 2.2.
PLATFORM_API int WSAStartup(WORD version, LPWSADATA data);
PLATFORM_API int WSACleanup();

// OLE for the calling thread (CoInitialize); FALSE when it fails.
PLATFORM_API BOOL AfxOleInit();
// Control containment is always there: these only keep the order of start-up (InitCommonControls:
// controls.h).
PLATFORM_API void AfxEnableControlContainer();
PLATFORM_API BOOL Enable3dControlsStatic();
