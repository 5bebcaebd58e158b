// What the table window and the main frame need of the application object: the launch data, frozen once
// the main window exists (so a copy is taken then), and the services that change while the client runs.
#pragma once

#include <dialogs/set_dialog.h>
#include <platform/mfc/cstring.h>
#include <records/person.h>

#include <cstdint>

class CCaptionShowElements;

struct TableLaunch {
    int16_t m_nServiceType = 0;
    int16_t m_nGameType = 0;
    int16_t m_nSubType = 1;
    int m_bPlayer = 1;
    int m_bReview = 0;
    int m_nDoubleStyle = 0;
    int16_t m_nSeatNum = 4;
    int16_t m_nRoomId = 0;
    CString m_strGameAdvUrl;
    CString m_strPageUrl;
    CString m_strHelpUrl;
    CString m_strDllFileName;
    int m_bLargeLayout = 1;
};

class TableWndApp : public SettingsApp {
public:
    virtual const TableLaunch& Launch() = 0;
    virtual PersonRecord* Me() = 0;
    virtual void SetStyleDll(HINSTANCE style) = 0;
    // "landres<style>1.dll" from the directory of the launch's library name, else the executable's; null
    // when neither loads.
    virtual HINSTANCE LoadStyleLibrary(int style) = 0;
    virtual void MarkStartFailed() = 0;
    virtual BOOL StartFailed() = 0;
    virtual void PlayWave(LPCSTR name) = 0;
    // The caption element of the application's skin set.
    virtual CCaptionShowElements* CaptionElement() = 0;
    // The invitation's consent and its timer, both at the main frame.
    virtual void FireAgreeOrNot(long joinedId) = 0;
    virtual void InvitationTimerEnded() = 0;

protected:
    ~TableWndApp() = default;
};
