// The framework's process-wide values written from the launch data when the table window creates its
// components.
#pragma once

#include <platform/base.h>

extern SHORT g_nSeatCount;  // seats at the table: 3 or 4
extern BOOL g_bDoubleStyle; // the lobby's double-style display of the table
