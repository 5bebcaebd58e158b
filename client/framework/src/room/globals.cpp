/*
 * Defines two framework globals, zero until the game manager sets them.
 */
#include <framework/globals.h>

SHORT g_nSeatCount = 0;
BOOL g_bDoubleStyle = FALSE;
