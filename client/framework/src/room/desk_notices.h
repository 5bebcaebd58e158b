// The play table's modal notices: a self-closing one without buttons, and the message dialog with OK.
#pragma once

#include "framework/timer_dialog.h"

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
