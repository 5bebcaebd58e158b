// Answering modal loops in tests. A modal dialog, message box, file dialog or pop-up menu runs a loop of its
// own; whenever that loop has nothing left to do it runs the next queued script with its window (the
// dialog, or the menu's pop-up window). A modal still open after its script waits for the next script, as
// a nested modal (a message box opened by a script's click) takes the next one itself. With no script left
// a modal loop waits as a program would. Every modal shown while the recorder is installed is recorded.
#pragma once

#include "platform/base.h"
#include "platform/user_defs.h"

#include <functional>
#include <string>
#include <vector>

namespace plat::test {

using ModalScript = std::function<void(HWND modal)>;

PLATFORM_API void ScriptModal(ModalScript script);
PLATFORM_API size_t PendingModalScripts();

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

PLATFORM_API const std::vector<ShownModal>& ShownModals();
// Forgets queued scripts and the record (call between tests).
PLATFORM_API void ResetModals();

// What a modal loop tells whoever watches it. A program has no observer: nothing is kept of the modals it
// showed. Tests use the recorder behind ScriptModal and ShownModals, which the shared test main installs
// (and each of the calls above installs too).
class PLATFORM_API ModalObserver {
public:
    virtual ~ModalObserver() = default;
    virtual void Shown(const ShownModal& shown) = 0;
    // The loop of `modal` has nothing to do; true when the observer acted, so the loop looks again.
    virtual bool Idle(HWND modal) = 0;
};
PLATFORM_API void SetModalObserver(ModalObserver* observer); // null: none
PLATFORM_API void InstallModalRecorder();

// Scripts for the usual answers; each acts as the user would, through the input of plat::test.
// Clicks the control with that id (a button of a dialog or message box).
PLATFORM_API ModalScript PressButton(int id);
// A key pressed while the modal has the keyboard (Return, Escape, arrows, ...).
PLATFORM_API ModalScript PressKey(UINT vk);
// Focuses the edit control, selects its text, types `cp936` and clicks button_id.
PLATFORM_API ModalScript TypeAndPress(int edit_id, std::string cp936, int button_id);
// File dialogs: types the name into the file-name box and presses OK.
PLATFORM_API ModalScript AnswerFileDialog(std::string cp936_name);
// Pop-up menus: moves over the submenus on the way to the item with that command id and clicks it.
PLATFORM_API ModalScript PickMenuItem(UINT id);

// Control ids of the file dialogs' file-name box and file list.
constexpr int kFileNameEdit = 1152;
constexpr int kFileList = 1120;

} // namespace plat::test
