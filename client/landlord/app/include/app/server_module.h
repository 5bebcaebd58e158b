// The process's server module: the StartGame class offered to the lobby, the lock count of the objects and
// locks the lobby holds, and the monitor that ends the process after an idle second without any.
#pragma once

#include "platform/comobj.h"
#include "platform/process.h"

#include <atomic>

class CServerModule : public plat::Module {
public:
    CServerModule();

    LONG Lock() override;
    // At 0 the module is idle: the activity flag is set and the monitor woken.
    LONG Unlock() override;
    bool StartMonitor();
    void MonitorShutdown();
    // The module ends with the process: a lock released from here on wakes the monitor no more.
    void Term() { bTerminated = true; }

    DWORD dwThreadID = 0; // the user-interface thread, which the monitor sends WM_QUIT
    HANDLE hEventShutdown = nullptr;
    std::atomic<bool> bActivity{false};
    std::atomic<bool> bTerminated{false};
    static constexpr DWORD dwTimeOut = 1000; // the idle second

private:
    LONG m_nLockCnt = 0; // changed only with interlocked operations
};

extern CServerModule _Module;

// The registration calls start-up makes, named as the framework names them.
HRESULT AtlModuleRegisterServer(CServerModule* module, BOOL register_typelib);
HRESULT AtlModuleUnregisterServerEx(CServerModule* module, BOOL unregister_typelib);
HRESULT AtlModuleUpdateRegistryFromResourceD(CServerModule* module, UINT resource, BOOL do_register);
HRESULT AtlModuleRegisterClassObjects(CServerModule* module, DWORD clsctx, DWORD flags);
HRESULT AtlModuleRevokeClassObjects(CServerModule* module);
void AtlModuleTerm(CServerModule* module);

// The position just after the first character of text that is one of separators (multi-byte aware), or null.
LPCSTR FindOneOf(LPCSTR text, LPCSTR separators);
