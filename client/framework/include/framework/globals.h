// The framework's process-wide values written from the launch data when the table window creates its
// components.
#pragma once

#include <platform/base.h>

extern SHORT g_nSeatCount;  // seats at the table: 3 or 4
extern int g_bIsPlayer;     // the local person plays (else watches)
extern int g_bReview;       // the client only replays a saved hand
extern BOOL g_bDoubleStyle; // local desks 2k and 2k + 1 are one server desk, shown so by the lobby
extern SHORT g_nServiceType;
extern SHORT g_nGameType;
extern SHORT g_nSubType;

// The shared card and table pictures: loaded by the game layer, deleted by the game manager.
extern HBITMAP g_hCardsLarge;
extern HBITMAP g_hCardsBack;
extern HBITMAP g_hCardsSmall;
extern HBITMAP g_hTableBk;
