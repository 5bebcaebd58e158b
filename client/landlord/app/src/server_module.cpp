/*
 * Registers the StartGame class and ends the process once nothing has used it for a while. Lock
 * and Unlock count the users; the Unlock that reaches zero signals an event, on which a monitor
 * thread waits. After a quiet period with the count still at zero, that thread posts WM_QUIT to
 * the thread in dwThreadID. The AtlModule functions pass their work on to the module or to the
 * registry script.
 */
#include "app/server_module.h"

#include "app/startgame.h"
#include "client_log.h"
#include "landlord/startgame_itf.h"
#include "platform/user.h"

#include <cstring>

namespace {

constexpr plat::TypeLibDesc kTypeLib{LIBID_OrvaneGameLib, 1, 0, "OrvaneGame 1.0 Type Library"};

// Registry script 101.
constexpr char kRegistryScript101[] = R"(
HKCR
{
    OrvaneGame.StartGame.1 = s 'StartGame Class'
    {
        CLSID = s '{4411C80F-A709-47CF-9F14-3D2CA994DB56}'
    }
    OrvaneGame.StartGame = s 'StartGame Class'
    {
        CLSID = s '{4411C80F-A709-47CF-9F14-3D2CA994DB56}'
        CurVer = s 'OrvaneGame.StartGame.1'
    }
    NoRemove CLSID
    {
        ForceRemove {4411C80F-A709-47CF-9F14-3D2CA994DB56} = s 'StartGame Class'
        {
            ProgID = s 'OrvaneGame.StartGame.1'
            VersionIndependentProgID = s 'OrvaneGame.StartGame'
            ForceRemove 'Programmable'
            LocalServer32 = s '%MODULE%'
            val AppID = s '{34B975F5-7C3C-43E7-8021-43B3A68B72DD}'
            'TypeLib' = s '{0F6AC859-F835-4903-B661-3EEFA17A2E9C}'
        }
    }
}
)";

DWORD WINAPI MonitorProc(void* pv) {
    static_cast<CServerModule*>(pv)->MonitorShutdown();
    return 0;
}

std::string ExecutablePath() {
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string(path, n);
}

} // namespace

CServerModule _Module;

CServerModule::CServerModule()
    : plat::Module({plat::ClassOf<CStartGame>(CLSID_StartGame)}, kRegistryScript101, &kTypeLib) {}

// This count is kept beside the base class's own, and is the one that MonitorShutdown reads and
// the caller gets back.
LONG CServerModule::Lock() {
    Module::Lock();
    return InterlockedIncrement(&m_nLockCnt);
}

LONG CServerModule::Unlock() {
    Module::Unlock();
    LONG l = InterlockedDecrement(&m_nLockCnt);
    if (l == 0 && !bTerminated) {
        bActivity = true;
        if (hEventShutdown) SetEvent(hEventShutdown);
    }
    return l;
}

bool CServerModule::StartMonitor() {
    // The event resets itself: each signal releases one wait, so the next wait in MonitorShutdown
    // starts afresh.
    hEventShutdown = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (!hEventShutdown) return false;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, MonitorProc, this, 0, &id);
    if (!thread) return false;
    // Closing the handle does not stop the thread; it only gives up a reference nobody needs.
    CloseHandle(thread);
    return true;
}

void CServerModule::MonitorShutdown() {
    for (;;) {
        WaitForSingleObject(hEventShutdown, INFINITE);
        DWORD wait;
        // Each new signal starts the wait again. Were dwTimeOut 5000 ms, releases to zero at 0 and
        // at 3000 ms would put the earliest end at 8000 ms.
        do {
            bActivity = false;
            wait = WaitForSingleObject(hEventShutdown, dwTimeOut);
        } while (wait == WAIT_OBJECT_0);
        // Taking a lock signals nothing, so a quiet period may also mean that a client is
        // connected. The count tells the two apart; if it is not zero, the thread goes back to
        // waiting for the next release to zero.
        if (!bActivity && __atomic_load_n(&m_nLockCnt, __ATOMIC_SEQ_CST) == 0) break;
    }
    HANDLE event = hEventShutdown;
    hEventShutdown = nullptr;
    CloseHandle(event);
    ClientLog("monitor: idle, quitting");
    PostThreadMessage(dwThreadID, WM_QUIT, 0, 0);
}

HRESULT AtlModuleRegisterServer(CServerModule* module, BOOL) {
    return module->RegisterServer(ExecutablePath());
}

HRESULT AtlModuleUnregisterServerEx(CServerModule* module, BOOL) {
    return module->UnregisterServer(ExecutablePath());
}

HRESULT AtlModuleUpdateRegistryFromResourceD(CServerModule*, UINT resource, BOOL do_register) {
    // Script 101 is the only one held here, and its %MODULE% becomes this executable's path.
    if (resource != 101) return E_INVALIDARG;
    const plat::ScriptReplacement replacements[] = {{"MODULE", ExecutablePath()}};
    return plat::UpdateRegistryFromScript(kRegistryScript101, do_register != 0, replacements);
}

HRESULT AtlModuleRegisterClassObjects(CServerModule* module, DWORD clsctx, DWORD flags) {
    return module->RegisterClassObjects(clsctx, flags);
}

HRESULT AtlModuleRevokeClassObjects(CServerModule* module) {
    return module->RevokeClassObjects();
}

void AtlModuleTerm(CServerModule* module) {
    module->Term();
}

// Returns the position just after the first character of p1 that is in p2, or null if there is
// none: "app /Run" searched for "-/" gives "Run".
LPCSTR FindOneOf(LPCSTR p1, LPCSTR p2) {
    while (p1 && *p1) {
        for (LPCSTR p = p2; *p; ++p)
            if (*p1 == *p) return p1 + 1;
        // A lead byte of CP936 takes its trail byte with it.
        unsigned char c = static_cast<unsigned char>(*p1);
        // A trail byte can equal an ASCII letter and would otherwise match by mistake. The test of
        // p1[1] keeps a lead byte at the very end from carrying the step past the terminator.
        p1 += (c >= 0x81 && c <= 0xFE && p1[1]) ? 2 : 1;
    }
    return nullptr;
}
