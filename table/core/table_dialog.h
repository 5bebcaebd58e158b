// Dialog 104: the table control's window with its sixteen owner-drawn buttons. The view moves every button
// at run time, so only ids, captions and styles matter.
#pragma once

#include "platform/dialog.h"

const plat::DialogTemplate& TableDialogTemplate();
