// What the landlord client's parts ask of the application object, handed to each when it is made: the
// launch data (frozen once the main window exists, so the window side reads a copy taken then), the players
// and the local player, level names, the lobby's current directory, the skin set, the style library and its
// sounds, the table window and the chat adapter, the start's failure and the invitation's consent.
#pragma once

#include <dialogs/set_dialog.h>
#include <platform/base.h>
#include <platform/mfc/cstring.h>
#include <records/person.h>

#include <cstdint>
#include <string>
#include <vector>

class CTableShowElements;
class CVynTableWnd3_Adv4;
struct ConnectionSettings;
namespace vyn {
class PersonStore;
}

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

// The picture style and the style library are SettingsApp's (GetStyle, SetStyle, GetStyleDll).
class LandlordServices : public SettingsApp {
public:
    // ---- the player list ----
    // The application's players, in list order.
    virtual std::vector<PersonRecord*> Players() = 0;
    virtual PersonRecord* Me() = 0;
    // Copies the player's level name from the launch data's level names.
    virtual void SetLevelName(PersonRecord* person) = 0;
    // The lobby's current directory; empty when not given.
    virtual std::string CurrentDirectory() = 0;
    virtual CTableShowElements& ShowElements() = 0;
    // The table window's skin colour 103, the player list's background.
    virtual COLORREF PersonListBkColor() = 0;

    // ---- the play table and the chat adapter ----
    // Every known person (the players are its entries at a desk with status 4).
    virtual vyn::PersonStore& PersonList() = 0;
    virtual PersonRecord* FindPersonBySeat(short seat, short status) = 0;
    virtual PersonRecord* FindPersonAtDesk(short desk, short seat, short status) = 0;
    // Plays a WAVE resource of the style library; whether sound is on is the caller's choice.
    virtual void PlayWave(const char* name) = 0;
    // Launch data: the table advert, the lobby's information text, the hand file to review, the review
    // flag, where to connect and the turn time in seconds.
    virtual CString TableAdv() = 0;
    virtual CString ComInfo() = 0;
    virtual CString ReviewFileName() = 0;
    virtual BOOL IsReview() = 0;
    virtual ConnectionSettings& Connection() = 0;
    virtual int16_t SendTime() = 0;
    // The table window whose skin the table control takes; null before it exists.
    virtual CVynTableWnd3_Adv4* TableWindow() = 0;

    // ---- the table window and the main frame ----
    virtual const TableLaunch& Launch() = 0;
    virtual void SetStyleDll(HINSTANCE style) = 0;
    // "landres<style>1.dll" from the directory of the launch's library name, else the executable's; null
    // when neither loads.
    virtual HINSTANCE LoadStyleLibrary(int style) = 0;
    // The start of the table failed: the frame closes without a question.
    virtual void MarkStartFailed() = 0;
    virtual BOOL StartFailed() = 0;
    // The invitation's consent and its timer, both at the main frame.
    virtual void FireAgreeOrNot(long joinedId) = 0;
    virtual void InvitationTimerEnded() = 0;
    // The application's exit command: the exit rules over the table window's play table.
    virtual void OnAppExit() = 0;

protected:
    ~LandlordServices() = default;
};
