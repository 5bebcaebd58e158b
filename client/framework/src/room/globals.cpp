#include <framework/globals.h>

SHORT g_nSeatCount = 0;
int g_bIsPlayer = 0;
int g_bReview = 0;
BOOL g_bDoubleStyle = FALSE;
SHORT g_nServiceType = 0;
SHORT g_nGameType = 0;
SHORT g_nSubType = 0;

HBITMAP g_hCardsLarge = nullptr;
HBITMAP g_hCardsBack = nullptr;
HBITMAP g_hCardsSmall = nullptr;
HBITMAP g_hTableBk = nullptr;
