// Internal: the state the window classes share between their files (user-interface thread only).
#pragma once

#include "platform/mfc/wnd.h"

#include <unordered_map>

namespace plat::mfc {

// Handle to object of every attached CWnd. Never destroyed, so objects that outlive static destruction
// (a global application's members) can still detach.
std::unordered_map<HWND, CWnd*>& PermanentMap();

// The framework's window procedure: every attached, subclassed window has it.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The message the innermost framework procedure is handling; a scope sets it and puts the outer one back.
class CurrentMessage {
public:
    CurrentMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    ~CurrentMessage();
    CurrentMessage(const CurrentMessage&) = delete;
    CurrentMessage& operator=(const CurrentMessage&) = delete;
    static const MSG& Get();

private:
    MSG saved_;
};

// The object to attach to the next window created on this thread (set around CreateWindowEx and the
// dialog calls): a creation hook attaches and subclasses it before the window's first message.
class CreationHook {
public:
    explicit CreationHook(CWnd* wnd);
    ~CreationHook();
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;

private:
    CWnd* saved_;
};

} // namespace plat::mfc

namespace plat::mfc {

// Owner-drawn menu items reach the CMenu object attached to their menu; false when there is none.
bool DrawMenuItem(LPDRAWITEMSTRUCT dis);
bool MeasureMenuItem(CWnd* owner, LPMEASUREITEMSTRUCT mis);

// The scroll-bar object of a scroll message's lParam, when it is one.
CScrollBar* ScrollBarOf(LPARAM lp);

} // namespace plat::mfc
