/*
 * Carries the client's process from start-up to shut-down and serves its window side in between.
 * InitInstance starts sockets and COM, registers the classes and returns TRUE only when the
 * command line shows that the client was launched as a COM server. The launch data then collects
 * in the object's fields; LoadResources adds the style, the layout and the libraries, and
 * FreezeLaunch copies what the window side reads into m_launch, so it has to come after
 * LoadResources for the layout to be right. ExitInstance goes by the flags and handles set on the
 * way, releasing users before what they use.
 */
#include "app/app.h"

#include "app/feltdesk_doc.h"
#include "app/main_frame.h"
#include "app/server_module.h"
#include "app/startgame.h"
#include "client_log.h"
#include "framework/check_values.h"
#include "platform/appinit.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/registry.h"
#include "platform/resource.h"
#include "platform/sound.h"
#include "platform/text.h"
#include "platform/user.h"

#include <dialogs/about_dialog.h>
#include <dialogs/exit_rules.h>
#include <framework/exit_vote_dialog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

CFeltdeskApp theApp;

namespace {

// The directory part of a path written with either slash; empty when it has none.
CString DirectoryOf(const CString& path) {
    std::string s(static_cast<LPCSTR>(path));
    size_t cut = s.find_last_of("\\/");
    return cut == std::string::npos ? CString() : CString(s.substr(0, cut).c_str());
}

// Puts the backslash in itself, so dir has to come without one at its end, as DirectoryOf cuts it.
HMODULE LoadFrom(const CString& dir, const CString& name) {
    CString path;
    path.Format("%s\\%s", static_cast<LPCSTR>(dir), static_cast<LPCSTR>(name));
    return LoadLibrary(path);
}

CString ExecutableDirectory() {
    char path[4096];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    return DirectoryOf(CString(std::string(path, n).c_str()));
}

// Is a framework switch (-Name or /Name, any case) among the words of the command line?
bool HasSwitch(const char* line, const char* name) {
    std::string s(line ? line : "");
    size_t pos = 0;
    // Cuts the line at single spaces. Two spaces in a row give an empty word, which the length
    // test skips along with a lone dash. The whole word has to match: -embedding is found,
    // -EmbeddingX is not.
    while (pos < s.size()) {
        size_t end = s.find(' ', pos);
        if (end == std::string::npos) end = s.size();
        std::string word = s.substr(pos, end - pos);
        if (word.size() > 1 && (word[0] == '-' || word[0] == '/') && strcasecmp(word.c_str() + 1, name) == 0)
            return true;
        pos = end + 1;
    }
    return false;
}

} // namespace

CFeltdeskApp::CFeltdeskApp() : CWinApp("landlord") {}

CFeltdeskApp::~CFeltdeskApp() {
    m_vPersons.DeleteAll();
}

BOOL CFeltdeskApp::InitInstance() {
    WSADATA wsaData;
    if (WSAStartup(MAKEWORD(2, 0), &wsaData) != 0) {
        MessageBox(nullptr, "WSAStartup failed with error \n", nullptr, MB_OK);
        return FALSE;
    }
    m_bWinSockStarted = true;
    // The low byte is the major version and the high byte the minor, so only 2.0 passes.
    // WSAStartup has succeeded by now and needs its WSACleanup; clearing the flag keeps
    // ExitInstance from making a second one.
    if (LOBYTE(wsaData.wVersion) != 2 || HIBYTE(wsaData.wVersion) != 0) {
        std::fprintf(stderr, "\nWinSock version not supported\n");
        WSACleanup();
        m_bWinSockStarted = false;
        return FALSE;
    }
    if (!AfxOleInit()) {
        MessageBox(nullptr, "OLE Initialization Failed!", nullptr, MB_OK);
        return FALSE;
    }
    // COM is now initialised twice on this thread, once by AfxOleInit, and the one flag below
    // stands for both.
    CoInitialize(nullptr);
    m_bComStarted = true;
    AfxEnableControlContainer();
    InitCommonControls();

    // Set before StartMonitor, since the monitor needs this thread's id to send it WM_QUIT.
    _Module.dwThreadID = GetCurrentThreadId();
    m_bModuleStarted = true;
    Enable3dControlsStatic();
    // Never opened: ShowWindow makes the main frame itself.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CFeltdeskDoc), MainFrameClass(),
                                          RUNTIME_CLASS(CFeltdeskView)));

    _Module.StartMonitor();
    COleObjectFactory::UpdateRegistryAll();
    COleObjectFactory::RegisterAll();
    AtlModuleRegisterServer(&_Module, TRUE);

    LPCSTR line = GetCommandLineA();
    // A token is everything after a dash or slash up to the end of the line, so these two switches
    // match only as the last thing on it. Dashes and slashes inside the program's path also yield
    // tokens, which simply match nothing.
    for (LPCSTR token = FindOneOf(line, "-/"); token; token = FindOneOf(token, "-/")) {
        if (strcasecmp(token, "UnregServer") == 0) {
            AtlModuleUpdateRegistryFromResourceD(&_Module, 101, FALSE);
            AtlModuleUnregisterServerEx(&_Module, TRUE);
            ClientLog("unregistered");
            return FALSE;
        }
        if (strcasecmp(token, "RegServer") == 0) {
            AtlModuleUpdateRegistryFromResourceD(&_Module, 101, TRUE);
            AtlModuleRegisterServer(&_Module, TRUE);
            ClientLog("registered");
            return FALSE;
        }
    }

    // Reached only when neither registration switch ended the start. From here on COM can create
    // objects in this process, and multiple use lets one process serve them all.
    AtlModuleRegisterClassObjects(&_Module, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE);
    if (HasSwitch(line, "Embedding") || HasSwitch(line, "Automation")) {
        ClientLog("waiting for the lobby");
        return TRUE;
    }

    // Started by hand: nothing to serve.
    m_hMutex = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "orvane");
    if (m_hMutex) {
        WSACleanup();
        m_bWinSockStarted = false;
        CoUninitialize();
        m_bComStarted = false;
        ClientLog("started by hand: another copy holds the mutex");
    } else {
        m_hMutex = CreateMutexA(nullptr, TRUE, "orvane");
        ClientLog("started by hand: mutex made");
    }
    return FALSE;
}

int CFeltdeskApp::ExitInstance() {
    // A quit from the monitor can come while the frame is open: it goes before what it uses.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->DestroyWindow();
    m_pMainWnd = nullptr;
    if (m_hMutex) {
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
    m_vPersons.DeleteAll();
    // Cleared with the list, because a pointer to one of its records would now dangle.
    m_pMe = nullptr;
    DestroyJoinTeamDialog();
    // Goes before the libraries are freed, as the show elements took their pictures from
    // m_hPictureDll.
    m_ShowElements.ReleaseSkin();
    if (m_hPictureDll) FreeLibrary(m_hPictureDll);
    m_hPictureDll = nullptr;
    if (m_hStyleDll) FreeLibrary(m_hStyleDll);
    m_hStyleDll = nullptr;
    if (m_bWinSockStarted) WSACleanup();
    m_bWinSockStarted = false;
    // The class objects are revoked while COM is still running, so this block has to stay ahead of
    // CoUninitialize.
    if (m_bModuleStarted) {
        AtlModuleRevokeClassObjects(&_Module);
        AtlModuleTerm(&_Module);
    }
    m_bModuleStarted = false;
    if (m_bComStarted) {
        CoUninitialize(); // AfxOleInit's
        CoUninitialize();
    }
    m_bComStarted = false;
    ClientLog("exit");
    return CWinApp::ExitInstance();
}

CString CFeltdeskApp::StartRefusal() const {
    if (!m_pMe) return "没有本地玩家的资料，不能开始游戏";
    if (m_nSeatNum != 3 && m_nSeatNum != 4) return "座位数只能是3或4，不能开始游戏";
    // Every frame needs the check values: read now, not at the first frame, where nothing could tell why.
    if (!m_bReview) {
        try {
            // Called only to see whether it throws; the values themselves are not used here.
            vyn::GetCheckValues();
        } catch (const vyn::SettingsError& e) {
            CString text;
            text.Format("协议设置不能读取，不能开始游戏\n%s", plat::Utf8ToCp936(e.what()).c_str());
            return text;
        }
    }
    return CString();
}

int CFeltdeskApp::LoadResources(CStartGame* start_game) {
    char value[20] = {};
    LONG size = sizeof value;
    if (RegQueryValue(HKEY_CURRENT_USER, kStyleKey, value, &size) == ERROR_SUCCESS) {
        // Ends the text even when the value fills the whole buffer. Text that does not begin with
        // a number gives style 0.
        value[sizeof value - 1] = 0;
        m_nStyle = std::atoi(value);
    } else {
        HKEY key = nullptr;
        if (RegCreateKey(HKEY_CURRENT_USER, kStyleKey, &key) == ERROR_SUCCESS) {
            char text[16];
            int n = std::snprintf(text, sizeof text, "%d", m_nStyle);
            RegSetValue(key, nullptr, REG_SZ, text, DWORD(n));
            RegCloseKey(key);
        }
    }
    m_bLargeLayout = GetSystemMetrics(SM_CXSCREEN) >= 1024;

    CString dir = DirectoryOf(m_strDllFileName);
    CString picture = "picture11.dll";
    m_hPictureDll = LoadFrom(dir, picture);
    m_pStartGame = start_game;
    if (!m_hPictureDll) m_hPictureDll = LoadFrom(ExecutableDirectory(), picture);
    if (m_hPictureDll) m_ShowElements.LoadPictures(m_hPictureDll);
    m_ShowElements.m_PersonList.LoadHeadIconDlls();
    m_hStyleDll = LoadStyleLibrary(m_nStyle);
    ClientLog("resources: style %d, picture library %s, style library %s", m_nStyle,
              m_hPictureDll ? "loaded" : "missing", m_hStyleDll ? "loaded" : "missing");
    return 1;
}

// Style 2 asks for landres21.dll, first beside the launch's DLL and then beside the executable.
// The handle is only returned, not stored in m_hStyleDll, and is null when both places fail.
HINSTANCE CFeltdeskApp::LoadStyleLibrary(int style) {
    CString name;
    name.Format("landres%d1.dll", style);
    if (HMODULE library = LoadFrom(DirectoryOf(m_strDllFileName), name)) return library;
    return LoadFrom(ExecutableDirectory(), name);
}

// A copy, not a view: fields written after this call do not reach m_launch until it is called
// again.
void CFeltdeskApp::FreezeLaunch() {
    TableLaunch& l = m_launch;
    l.m_nServiceType = m_nServiceType;
    l.m_nGameType = m_nGameType;
    l.m_nSubType = m_nSubType;
    l.m_bPlayer = m_bPlayer;
    l.m_bReview = m_bReview;
    l.m_nDoubleStyle = m_nDoubleStyle;
    l.m_nSeatNum = m_nSeatNum;
    l.m_nRoomId = m_nRoomId;
    l.m_strGameAdvUrl = m_strGameAdvUrl;
    l.m_strPageUrl = m_strPageUrl;
    l.m_strHelpUrl = m_strHelpUrl;
    l.m_strDllFileName = m_strDllFileName;
    l.m_bLargeLayout = m_bLargeLayout;
}

COLORREF CFeltdeskApp::PersonListBkColor() {
    return TableWindowListColour();
}

CVynTableWnd3_Adv4* CFeltdeskApp::TableWindow() {
    return MainTableWindow();
}

PersonRecord* CFeltdeskApp::FindPersonBySeat(short seat, short status) {
    for (PersonRecord* p : m_vPersons.List())
        if (p->seatno == seat && p->status == status) return p;
    return nullptr;
}

// The desk counts only in a live game with m_nDoubleStyle set; otherwise the first person with the
// seat and status is taken, whatever the desk.
PersonRecord* CFeltdeskApp::FindPersonAtDesk(short desk, short seat, short status) {
    if (m_bReview || !m_nDoubleStyle) return FindPersonBySeat(seat, status);
    for (PersonRecord* p : m_vPersons.List())
        if (p->deskno == desk && p->seatno == seat && p->status == status) return p;
    return nullptr;
}

void CFeltdeskApp::SetLevelName(PersonRecord* person) {
    if (!person) return;
    // Each level doubles the score it needs. With P = 100, below 100 is index 0, 100 to 199 is 1,
    // 200 to 399 is 2, 12800 to 25599 is 8, and 25600 or more is 9. The 64-bit type leaves room
    // for 256 * P.
    int64_t P = m_nScorePerLevel, S = person->gamescore;
    size_t index = 0;
    if (P <= 0 || S < P) {
        index = 0;
    } else if (S >= 256 * P) {
        index = 9;
    } else {
        for (int k = 0; k < 8; ++k)
            if ((P << k) <= S && S < (P << (k + 1))) index = size_t(k) + 1;
    }
    // With fewer names than levels the record keeps the name it had.
    if (index >= m_vLevelNames.size()) return;
    const CString& name = m_vLevelNames[index];
    // One byte is held back for the closing zero, so a longer name is cut to fit.
    size_t n = std::min<size_t>(size_t(name.GetLength()), sizeof person->level_name - 1);
    std::memset(person->level_name, 0, sizeof person->level_name);
    std::memcpy(person->level_name, static_cast<LPCSTR>(name), n);
}

void CFeltdeskApp::PlayWave(LPCSTR name) {
    HRSRC res = m_hStyleDll ? FindResource(m_hStyleDll, name, "WAVE") : nullptr;
    HGLOBAL data = res ? LoadResource(m_hStyleDll, res) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes) {
        // A null name stops whatever is playing, so a missing sound or style library silences the
        // last one.
        PlaySoundA(nullptr, nullptr, 0);
        return;
    }
    // The bytes are copied: the style library may be reloaded while the sound plays.
    plat::PlaySoundBytes(bytes, SizeofResource(m_hStyleDll, res), SND_MEMORY | SND_ASYNC);
}

void CFeltdeskApp::ShowJoinTeamDialog(LPCSTR text, int timeout_ms, long joined_id) {
    // A further invitation is dropped while the flag is set. InvitationTimerEnded clears it, and
    // the timer started below runs 60 seconds whatever timeout_ms the dialog itself was given.
    if (m_bInvitationShown) return;
    DestroyJoinTeamDialog();
    ClientLog("invitation: %s (%d ms, id %ld)", text, timeout_ms, joined_id);
    m_pJoinTeamDialog = new CJoinTeamTimerDialog(int(joined_id), m_pMainWnd);
    m_pJoinTeamDialog->SetTimeout(timeout_ms);
    m_pJoinTeamDialog->SetText(text);
    m_pJoinTeamDialog->ShowButtons();
    m_pJoinTeamDialog->ShowModeless(nullptr);
    m_bInvitationShown = 1;
    if (m_pMainWnd) m_pMainWnd->SetTimer(kInvitationTimer, 60000);
}

void CFeltdeskApp::DestroyJoinTeamDialog() {
    // The window may already be gone while the object remains, so it is checked first; it must be
    // destroyed before the object that handles its messages.
    if (m_pJoinTeamDialog && m_pJoinTeamDialog->m_hWnd) m_pJoinTeamDialog->DestroyWindow();
    delete m_pJoinTeamDialog;
    m_pJoinTeamDialog = nullptr;
}

BOOL CFeltdeskApp::OnCmdMsg(UINT nID, int nCode) {
    static constexpr struct {
        UINT id;
        void (CFeltdeskApp::*handler)();
    } kCommands[] = {
        {ID_FILE_NEW, &CFeltdeskApp::OnFileNew},
        {ID_APP_ABOUT, &CFeltdeskApp::OnAppAbout},
        {ID_APP_EXIT, &CFeltdeskApp::OnAppExit},
    };
    if (nCode == 0)
        for (const auto& command : kCommands)
            if (command.id == nID) {
                (this->*command.handler)();
                return TRUE;
            }
    return CWinApp::OnCmdMsg(nID, nCode);
}

void CFeltdeskApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

void CFeltdeskApp::OnAppExit() {
    if (ExitDesk* desk = MainExitDesk()) RunAppExit(*desk);
}

void CFeltdeskApp::FireAgreeOrNot(long joined_id) {
    ClientLog("AgreeOrNot: room %d, joined %ld%s", m_nRoomId, joined_id, m_pStartGame ? "" : " (no lobby)");
    // The consent is fixed at 1: this path only ever reports an acceptance.
    if (m_pStartGame) m_pStartGame->FireAgreeOrNot(m_nRoomId, 1, LONG(joined_id));
}

void CFeltdeskApp::StartGameGone(CStartGame* start_game) {
    // Compared first, so that an older launch object going away does not cut off a newer one.
    if (m_pStartGame == start_game) m_pStartGame = nullptr;
}
