// The application object: the launch data the lobby hands over, the services the rest of the client
// calls on it, and the process's start-up and shut-down.
#pragma once

#include "framework/chat_message.h"
#include "framework/connection_settings.h"
#include "framework/person_store.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/wnd.h"
#include "playerlist/table_show_elements.h"
#include "records/person.h"
#include "services/landlord_services.h"

#include <cstdint>
#include <vector>

class CStartGame;
class CJoinTeamTimerDialog;

// The framework's command ids that the application's command map takes.
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;

class CFeltdeskApp : public CWinApp, public LandlordServices {
public:
    CFeltdeskApp();
    ~CFeltdeskApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // ---- the command map: new document (nothing), about box, exit ----
    BOOL OnCmdMsg(UINT nID, int nCode) override;
    void OnFileNew() {}
    void OnAppAbout();
    // The exit rules over the table window's play table; WM_CLOSE to the main window when the client may go.
    void OnAppExit() override;

    // ---- services ----
    int LoadResources(CStartGame* start_game);
    PersonRecord* FindPersonBySeat(short seat, short status) override;
    PersonRecord* FindPersonAtDesk(short desk, short seat, short status) override;
    void SetLevelName(PersonRecord* person) override;
    void PlayWave(LPCSTR name) override;
    // The invitation question; accepting sends kJoinTeamConsent (wParam: the joined id) to the main frame.
    void ShowJoinTeamDialog(LPCSTR text, int timeout_ms, long joined_id);
    // Destroys the invitation dialog's window and the dialog (shut-down and the next invitation).
    void DestroyJoinTeamDialog();
    // The main frame's answer to the invitation's consent: AgreeOrNot to the lobby.
    void FireAgreeOrNot(long joined_id) override;
    // The launch data as the window side reads it, taken once the launch is frozen (ShowWindow).
    void FreezeLaunch();

    // ---- the window side's view ----
    const TableLaunch& Launch() override { return m_launch; }
    PersonRecord* Me() override { return m_pMe; }
    int GetStyle() override { return m_nStyle; }
    void SetStyle(int style) override { m_nStyle = style; }
    HINSTANCE GetStyleDll() override { return m_hStyleDll; }
    void SetStyleDll(HINSTANCE style) override { m_hStyleDll = style; }
    HINSTANCE LoadStyleLibrary(int style) override;
    void MarkStartFailed() override { m_bStartFailed = 1; }
    BOOL StartFailed() override { return m_bStartFailed; }
    void InvitationTimerEnded() override { m_bInvitationShown = 0; }

    // ---- the player list's view ----
    std::vector<PersonRecord*> Players() override { return m_vPersons.List(); }
    std::string CurrentDirectory() override { return std::string(m_strCurrentDirectory.GetString()); }
    CTableShowElements& ShowElements() override { return m_ShowElements; }
    COLORREF PersonListBkColor() override;
    // ---- the play table's and the chat adapter's view ----
    vyn::PersonStore& PersonList() override { return m_vPersons; }
    CString TableAdv() override { return m_strTableAdv; }
    CString ComInfo() override { return m_strComInfo; }
    CString ReviewFileName() override { return m_strReviewFileName; }
    BOOL IsReview() override { return m_bReview; }
    ConnectionSettings& Connection() override { return m_Connection; }
    int16_t SendTime() override { return m_nSendTime; }
    CVynTableWnd3_Adv4* TableWindow() override;
    // The launch object that opened the window went away: nothing is fired at it any more.
    void StartGameGone(CStartGame* start_game);
    // Why the start is refused (no local player, a seat count other than 3 or 4, check values that cannot
    // be read), or empty when the client can start.
    CString StartRefusal() const;

    // ---- launch data ----
    vyn::PersonStore m_vPersons; // the launch's players, then everyone the server lists
    PersonRecord* m_pMe = nullptr;
    int16_t m_nSeatNum = 0;
    ConnectionSettings m_Connection;
    int m_bPlayer = 1;
    int m_bReview = 0;
    int16_t m_nServiceType = 0;
    int16_t m_nGameType = 0;
    int16_t m_nSubType = 1;
    CString m_strGameAdvUrl;
    CString m_strTableAdv;
    CString m_strComInfo;
    CString m_strReviewFileName;
    int m_nDoubleStyle = 0;
    CString m_strDllFileName;
    CString m_strCurrentDirectory;
    int32_t m_nScorePerLevel = 0;
    std::vector<CString> m_vLevelNames;
    int16_t m_nSendTime = 0;
    int16_t m_nRoomId = 0;
    CString m_strPageUrl;
    CString m_strHelpUrl;
    CStartGame* m_pStartGame = nullptr; // not owned

    // ---- application state ----
    int m_bLargeLayout = 1;
    int m_bStartFailed = 0;
    int m_bInvitationShown = 0;
    // The last invitation dialog, owned; freed by ExitInstance, never by a static destructor after the
    // platform has gone.
    CJoinTeamTimerDialog* m_pJoinTeamDialog = nullptr;
    HMODULE m_hPictureDll = nullptr;
    HMODULE m_hStyleDll = nullptr;
    int m_nStyle = 0;
    HANDLE m_hMutex = nullptr;
    CTableShowElements m_ShowElements{*this};
    TableLaunch m_launch;

    // What start-up acquired, so that shut-down releases only that.
    bool m_bWinSockStarted = false;
    bool m_bComStarted = false;
    bool m_bModuleStarted = false;
};

extern CFeltdeskApp theApp;
