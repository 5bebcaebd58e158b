// The landlord client's shared card pictures, loaded once from the picture library and handed to the table
// control and the score board alike; nobody else deletes them.
#pragma once

#include <platform/base.h>

extern HBITMAP g_hCardsLarge; // card faces
extern HBITMAP g_hCardsBack;  // card back
extern HBITMAP g_hCardsSmall; // small card faces
