// Where the launch object meets the window side that later work builds (main frame, table window, chat and
// invitation dialog). Everything behind these calls is a PLACEHOLDER until then.
#pragma once

#include "framework/chat_message.h"
#include "platform/mfc/wnd.h"

// The client's main frame, made but not yet shown; null when it could not be made.
CFrameWnd* CreateMainFrame();
bool IsMainFrame(CWnd* wnd);
// The message the user sees when the launch data cannot start the client.
void ShowStartRefusal(const char* text);
// Lines of the chat panel: an advert line with its link (null: none), and a plain line.
void ShowAdvertLine(const TextFormat& format, const char* link, const char* text);
void ShowPlainLine(const TextFormat& format, const char* text);
// The invitation question; accepting sends kJoinTeamConsent (wParam: the joined id) to the main frame.
void ShowInvitationDialog(const char* text, int timeout_ms, long joined_id);
void DestroyInvitationDialog();
// The table window's player-list colour (skin colour 103), 0 before it exists.
COLORREF TableWindowListColour();

inline constexpr UINT kJoinTeamConsent = 0x4C8;
inline constexpr UINT_PTR kInvitationTimer = 220;
