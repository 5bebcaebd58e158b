// What the landlord player list, play table and chat adapter ask of the application object: the players,
// the local player, level names, the lobby's current directory, the skin set, the style library, the
// launch data, the table window and the chat adapter. The application object sets itself here when it
// starts.
#pragma once

#include <platform/base.h>
#include <platform/mfc/cstring.h>
#include <records/person.h>

#include <string>
#include <vector>

class CTableShowElements;
class CVynTableWnd3_Adv4;
class CVynChatImp;
struct ConnectionSettings;
namespace vyn {
class PersonStore;
}

class LandlordServices {
public:
    virtual ~LandlordServices() = default;
    // The application's players, in list order.
    virtual std::vector<PersonRecord*> Players() = 0;
    virtual PersonRecord* Me() = 0;
    // Copies the player's level name from the launch data's level names.
    virtual void SetLevelName(PersonRecord* person) = 0;
    // The lobby's current directory; empty when not given.
    virtual std::string CurrentDirectory() = 0;
    virtual CTableShowElements& ShowElements() = 0;
    virtual HINSTANCE StyleLibrary() = 0;
    // The table window's skin colour 103, the player list's background.
    virtual COLORREF PersonListBkColor() = 0;

    // ---- what the play table and the chat adapter read ----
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
    // The chat adapter; null when it was not created.
    virtual CVynChatImp* Chat() = 0;
    // The start of the table failed: the frame closes without a question.
    virtual void MarkStartFailed() = 0;
};

LandlordServices* GetLandlordServices();
void SetLandlordServices(LandlordServices* services);
