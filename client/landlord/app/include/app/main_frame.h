// The client's main frame and the window side the launch object and the application reach through it: the
// frame itself, the chat lines, the invitation dialog, and the demo's automatic hand.
#pragma once

#include "framework/chat_message.h"
#include "platform/mfc/wnd.h"

class CVynTableWnd3_Adv4;
class CVynChatImp;
class ExitDesk;
struct CRuntimeClass;

// The main frame's resource: its title string (the first part: "斗地主"), named by the document template.
inline constexpr UINT IDR_MAINFRAME = 102;

// The client's main frame, made but not yet shown; null when it could not be made.
CFrameWnd* CreateMainFrame();
// The main frame's class, as the document template names it.
const CRuntimeClass* MainFrameClass();
bool IsMainFrame(CWnd* wnd);
// The table window of the main frame and its chat adapter; null while there is none.
CVynTableWnd3_Adv4* MainTableWindow();
CVynChatImp* MainChat();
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
// With ORVANE_DEMO_DIR set, the opened window plays its hand automatically; at the hand's end the window
// is written to <dir>/table.png, the hand saved to <dir>/hand.lld, and the client closes.
void StartDemoIfAsked();

inline constexpr UINT kJoinTeamConsent = 0x4C8;
inline constexpr UINT_PTR kInvitationTimer = 220;
