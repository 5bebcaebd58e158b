#include <framework/globals.h>

SHORT g_nSeatCount = 0;
