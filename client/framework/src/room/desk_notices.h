// The play table's modal notices: a timed one without buttons, and a message with one OK button. Both run
// their own loop, so timers and network events keep arriving while they are open.
#pragma once

#include "ui/timer_dialog.h"

namespace vyn {

inline void ShowTimedNotice(const char* text, int ms) {
    CTimerDialog dialog(nullptr);
    dialog.SetTimeout(ms);
    dialog.SetText(text);
    dialog.HideButtons();
    dialog.DoModal();
}

inline void ShowMessageDialog(const char* text) {
    CMessageDialog dialog(nullptr);
    dialog.SetText(text);
    dialog.DoModal();
}

} // namespace vyn
