// What modal loops tell whoever watches them. A modal dialog, message box, file dialog or pop-up menu runs a
// loop of its own; an observer hears of each modal as it is shown and, whenever the loop has nothing left
// to do, may act in it (a driver of the user interface answers modals that way). A program installs none:
// nothing is kept of the modals it shows.
#pragma once

#include "platform/base.h"
#include "platform/user_defs.h"

#include <string>
#include <vector>

namespace plat {

enum class ModalKind { kDialog, kMessageBox, kFileDialog, kMenu };

struct ShownMenuItem {
    UINT id;    // (UINT)-1 for an item opening a submenu
    UINT state; // GetMenuState flags
    std::string text;
};

struct ShownModal {
    ModalKind kind = ModalKind::kDialog;
    HWND hwnd{};              // stale once the modal ended
    int template_id = 0;      // dialogs made from a template
    std::string caption;      // dialog caption, message box caption, file dialog title
    std::string text;         // message box text
    UINT flags = 0;           // MB_ type of a message box, OFN_ flags of a file dialog, TPM_ flags of a menu
    std::vector<int> buttons; // a message box's button ids, left to right
    std::vector<ShownMenuItem> items; // a menu's items as shown (top level)
};

class PLATFORM_API ModalObserver {
public:
    virtual ~ModalObserver() = default;
    virtual void Shown(const ShownModal& shown) = 0;
    // The loop of `modal` has nothing to do; true when the observer acted, so the loop looks again.
    virtual bool Idle(HWND modal) = 0;
};
PLATFORM_API void SetModalObserver(ModalObserver* observer); // null: none

// Control ids of the file dialogs' file-name box and file list.
constexpr int kFileNameEdit = 1152;
constexpr int kFileList = 1120;

} // namespace plat
