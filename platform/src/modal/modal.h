// Internal: the machinery every modal window shares (dialogs, message boxes, file dialogs, pop-up menus):
// the nested loop with its stack of modal windows, the filters that see messages before they are
// translated, and the observer told of every modal shown. It lies below dialog/ and menu/, which both
// use it and know nothing of each other.
#pragma once

#include "platform/modal.h"
#include "platform/user.h"

#include <functional>

namespace plat::modal {

// Message filters run in this order; the first that takes a message ends the chain.
enum FilterOrder { kMenuKeys, kDialogKeys };
using MessageFilter = bool (*)(MSG*);
void AddMessageFilter(FilterOrder order, MessageFilter filter);

// Runs the loop of a modal window until done() answers true. When the queue runs dry, the observer (if
// one is installed) may act with the innermost modal. False when WM_QUIT arrived (posted again for the
// outer loop).
bool Run(HWND modal, const std::function<bool()>& done);

// True when an observer wants to hear of modals (so their description is worth making).
bool Observed();
void NoteShown(const ShownModal& shown);

} // namespace plat::modal
