// The client's main frame and the window side the launch object and the application reach through it: the
// frame itself, the chat lines and the invitation dialog.
#pragma once

#include "framework/chat_message.h"
#include "platform/mfc/wnd.h"

class CVynTableWnd3_Adv4;
class ExitDesk;
struct CRuntimeClass;

// The main frame's resource: its title string (the first part: "斗地主"), named by the document template.
inline constexpr UINT IDR_MAINFRAME = 102;

// The client's main frame: the object, and then its window loaded from resource 102 with the table window
// and every component; false when the window could not be made (the object is the caller's to delete then).
CFrameWnd* NewMainFrame();
bool LoadMainFrame(CFrameWnd* frame);
// The main frame's class, as the document template names it.
const CRuntimeClass* MainFrameClass();
bool IsMainFrame(CWnd* wnd);
// The table window of the main frame; null while there is none.
CVynTableWnd3_Adv4* MainTableWindow();
// What the exit rules read and do over the main frame's play table; null while there is none.
ExitDesk* MainExitDesk();
// The message the user sees when the launch data cannot start the client.
void ShowStartRefusal(const char* text);
// The sound of a lobby's notice, played as the table's own sounds are: only with the sound setting on.
void PlayNoticeSound(const char* name);
// Lines of the chat panel: an advert line with its link (null: none), and a plain line.
void ShowAdvertLine(const TextFormat& format, const char* link, const char* text);
void ShowPlainLine(const TextFormat& format, const char* text);
// The table window's player-list colour (skin colour 103), 0 before it exists.
COLORREF TableWindowListColour();

inline constexpr UINT kJoinTeamConsent = 0x4C8;
inline constexpr UINT_PTR kInvitationTimer = 220;
