/*
 * Shared card bitmap handles, null until assigned; the score-board adapter returns them.
 */
#include "game/landlord_globals.h"

HBITMAP g_hCardsLarge = nullptr;
HBITMAP g_hCardsBack = nullptr;
HBITMAP g_hCardsSmall = nullptr;
