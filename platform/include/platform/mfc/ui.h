// The framework's window classes in one include: windows, controls, drawing objects.
#pragma once

#include "platform/mfc/core.h"
#include "platform/mfc/ctlhost.h"
#include "platform/mfc/ctrl.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/gdi.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/types.h"
#include "platform/mfc/wnd.h"
