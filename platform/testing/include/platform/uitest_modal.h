// Answering modal loops in tests. A modal dialog, message box, file dialog or pop-up menu runs a loop of its
// own; whenever that loop has nothing left to do the recorder (the tests' modal observer) runs the next
// queued script with its window (the dialog, or the menu's pop-up window). A modal still open after its
// script waits for the next script, as a nested modal (a message box opened by a script's click) takes the
// next one itself. With no script left a modal loop waits as a program would. Every modal shown while the
// recorder is installed is recorded. Part of the testing library (platform_testing).
#pragma once

#include "platform/modal.h"
#include "platform/uitest.h"

#include <functional>
#include <string>
#include <vector>

namespace plat::test {

using plat::kFileList;
using plat::kFileNameEdit;
using plat::ModalKind;
using plat::ModalObserver;
using plat::SetModalObserver;
using plat::ShownMenuItem;
using plat::ShownModal;

using ModalScript = std::function<void(HWND modal)>;

void ScriptModal(ModalScript script);
size_t PendingModalScripts();

const std::vector<ShownModal>& ShownModals();
// Forgets queued scripts and the record (call between tests).
void ResetModals();
// The shared test main installs the recorder; each of the calls above installs it too.
void InstallModalRecorder();

// Scripts for the usual answers; each acts as the user would, through the input of plat::test.
// Clicks the control with that id (a button of a dialog or message box).
ModalScript PressButton(int id);
// A key pressed while the modal has the keyboard (Return, Escape, arrows, ...).
ModalScript PressKey(UINT vk);
// Focuses the edit control, selects its text, types `cp936` and clicks button_id.
ModalScript TypeAndPress(int edit_id, std::string cp936, int button_id);
// File dialogs: types the name into the file-name box and presses OK.
ModalScript AnswerFileDialog(std::string cp936_name);
// Pop-up menus: moves over the submenus on the way to the item with that command id and clicks it.
ModalScript PickMenuItem(UINT id);

} // namespace plat::test
