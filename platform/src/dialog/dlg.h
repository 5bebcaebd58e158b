// Internal: the dialog manager's state per dialog window and the run of a modal dialog.
#pragma once

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/modal.h"
#include "platform/user.h"

#include <functional>
#include <string>

namespace plat::dlg {

// What a DialogBox call waits for; EndDialog and the dialog's destruction fill it.
struct ModalRun {
    bool ended = false;
    INT_PTR result = IDCANCEL;
    HWND disabled_owner{};
};

struct DialogInfo {
    HFONT font{};
    bool own_font = false;
    SIZE base{8, 16}; // dialog base units in pixels
    int def_id = 0;
    HWND focus_saved{};
    bool ended = false;
    INT_PTR result = 0;
    ModalRun* run = nullptr;
    DLGPROC proc{}; // kept here too for classes without DLGWINDOWEXTRA
    int template_id = 0;
};

DialogInfo* Info(HWND h);
DialogInfo& NewInfo(HWND h);
void DropInfo(HWND h);

// Base units of a font: the average width of the Latin letters and the font height.
SIZE BaseUnits(HFONT font);
RECT ToPixels(SIZE base, RECT du);
// The template's font (a new font that the dialog owns), or null for the system font.
HFONT TemplateFont(const DialogTemplate& t);

// Creates the dialog; `show` says whether a template with WS_VISIBLE is shown now (modal dialogs are shown
// by their loop once the owner is disabled).
HWND CreateDialogCore(HINSTANCE instance, const DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
                      bool show);
// Puts the focus back on the control that had it (or the first tab stop).
void RestoreFocus(HWND dialog);
void FocusControl(HWND control);

// The dialog whose keyboard handling applies to a message for hwnd (a child dialog inside another dialog
// defers to the outer one).
HWND DialogFor(HWND hwnd);
// Runs a modal dialog already created (hidden) until it ends, with `owner` disabled meanwhile; records it
// as `shown` (its hwnd filled in). Answers the EndDialog value (IDCANCEL when it ended otherwise).
INT_PTR RunDialog(HWND dialog, HWND owner, ShownModal shown);

} // namespace plat::dlg
