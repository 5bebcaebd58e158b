// The dialog manager's keyboard: tab order, groups, the default button and cancel.
#include "dialog/dlg.h"
#include "modal/modal.h"

#include <algorithm>
#include <vector>

namespace plat::dlg {
namespace {

// Gives dialogs their keyboard: Tab and arrows move the focus, Return presses the default button
// and Escape cancels. A static object registers DialogKeys as a message filter; it finds the
// governing dialog with DialogFor and hands the message to IsDialogMessage, which asks the target
// control through WM_GETDLGCODE which keys it keeps. Tab order and groups are read from the live
// child windows on each call, so nothing needs updating when controls change.
DWORD StyleOf(HWND h) {
    return DWORD(GetWindowLongPtr(h, GWL_STYLE));
}

// Visible and enabled by its own style (the dialog itself may not be shown yet).
bool Usable(HWND h) {
    DWORD style = StyleOf(h);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// A container without children is treated as an ordinary control, which may be a tab stop itself.
bool IsControlParent(HWND h) {
    return (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && GetWindow(h, GW_CHILD);
}

// Tab stops in tab order; windows with WS_EX_CONTROLPARENT are stepped into.
void TabStops(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // Skipping a hidden or disabled container also skips everything inside it.
        if (!Usable(c)) continue;
        if (IsControlParent(c))
            TabStops(c, out);
        else if (StyleOf(c) & WS_TABSTOP)
            out.push_back(c);
    }
}

bool IsRadio(HWND h) {
    return SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON;
}

// The group around a control: from the sibling that starts it (WS_GROUP) to the next start.
std::vector<HWND> GroupOf(HWND ctl) {
    HWND first = ctl;
    while (!(StyleOf(first) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        // With no WS_GROUP before the control, the group begins at the first sibling.
        if (!prev) break;
        first = prev;
    }
    std::vector<HWND> group;
    for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The first window usually carries WS_GROUP itself, so it must not end its own group.
        if (c != first && (StyleOf(c) & WS_GROUP)) break;
        group.push_back(c);
    }
    return group;
}

// Tabbing into a group of radio buttons lands on the checked one.
HWND CheckedRadio(HWND ctl) {
    if (!IsRadio(ctl) || SendMessage(ctl, BM_GETCHECK, 0, 0) == BST_CHECKED) return ctl;
    for (HWND c : GroupOf(ctl))
        if (Usable(c) && IsRadio(c) && SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) return c;
    return ctl;
}

void Command(HWND dialog, int id, HWND control) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void PressDefault(HWND dialog, HWND focus, LRESULT code) {
    // A focused push button wins over the dialog's default. The command goes to the button's
    // parent, which may be a dialog nested inside this one.
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && focus != dialog && IsWindowEnabled(focus)) {
        Command(GetParent(focus), GetDlgCtrlID(focus), focus);
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // The high word of the answer says whether the low word holds an id; without one, Return means
    // IDOK.
    int id = HIWORD(DWORD_PTR(def)) == DC_HASDEFID ? LOWORD(DWORD_PTR(def)) : IDOK;
    HWND button = GetDlgItem(dialog, id);
    // A disabled default button swallows the key, but a missing one still sends the command, with
    // a null control handle.
    if (button && !IsWindowEnabled(button)) return;
    Command(dialog, id, button);
}

void Cancel(HWND dialog) {
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button)) return;
    Command(dialog, IDCANCEL, button);
}

BOOL Arrow(HWND dialog, HWND focus, bool back) {
    HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
    // Reports the key as handled even when there is nowhere to move, so the control does not
    // receive it.
    if (!next || next == focus) return TRUE;
    FocusControl(next);
    // Moving to an automatic radio button also selects it, through a simulated click.
    if (IsRadio(next) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessage(next, BM_CLICK, 0, 0);
    return TRUE;
}

} // namespace

HWND DialogFor(HWND hwnd) {
    HWND d = nullptr;
    for (HWND w = hwnd; w; w = GetParent(w)) {
        if (Info(w)) {
            d = w;
            break;
        }
        // GetParent answers the owner of a popup, so the walk stops at a window that is not a
        // child instead of climbing into the owner's dialog.
        if (!(StyleOf(w) & WS_CHILD)) return nullptr;
    }
    if (!d) return nullptr;
    // Climbs on through outer dialogs and WS_EX_CONTROLPARENT containers. w passes through both,
    // but d moves only to windows that are dialogs.
    for (HWND w = d; StyleOf(w) & WS_CHILD;) {
        HWND p = GetParent(w);
        if (!p || (!Info(p) && !(GetWindowLongPtr(p, GWL_EXSTYLE) & WS_EX_CONTROLPARENT))) break;
        if (Info(p)) d = p;
        w = p;
    }
    return d;
}

namespace {

// Dialog keys (Tab, Return, Escape, arrows) for whichever dialog holds the message's window.
bool DialogKeys(MSG* m) {
    if (!m || m->message < WM_KEYFIRST || m->message > WM_KEYLAST) return false;
    HWND d = DialogFor(m->hwnd);
    return d && IsDialogMessage(d, m);
}

struct Filter {
    Filter() { modal::AddMessageFilter(modal::kDialogKeys, &DialogKeys); }
} filter;

} // namespace

} // namespace plat::dlg

using namespace plat::dlg;

BOOL IsDialogMessage(HWND dialog, LPMSG m) {
    if (!m || !IsWindow(dialog) || (m->hwnd != dialog && !IsChild(dialog, m->hwnd))) return FALSE;
    if (m->message != WM_KEYDOWN && m->message != WM_CHAR) return FALSE;
    HWND focus = m->hwnd;
    LRESULT code =
        focus == dialog ? 0 : SendMessage(focus, WM_GETDLGCODE, m->wParam, reinterpret_cast<LPARAM>(m));
    if (code & DLGC_WANTMESSAGE) return FALSE;
    UINT vk = UINT(m->wParam);
    // These characters follow key presses that were handled as WM_KEYDOWN. Swallowing them keeps a
    // stray tab, return or escape out of the control.
    if (m->message == WM_CHAR) {
        if (vk == '\t') return !(code & DLGC_WANTTAB);
        return vk == '\r' || vk == 0x1B;
    }
    // The high bit of the key state means the key is down.
    bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    switch (vk) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return FALSE;
        HWND next = GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE);
        if (next) FocusControl(next);
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return FALSE;
        return Arrow(dialog, focus, vk == VK_LEFT || vk == VK_UP);
    case VK_RETURN: PressDefault(dialog, focus, code); return TRUE;
    case VK_ESCAPE: Cancel(dialog); return TRUE;
    }
    return FALSE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND ctl, BOOL previous) {
    std::vector<HWND> stops;
    TabStops(dialog, stops);
    if (stops.empty()) return nullptr;
    auto it = std::find(stops.begin(), stops.end(), ctl);
    HWND pick;
    // A window that is not a tab stop, such as the dialog itself, starts from one end of the list.
    // Otherwise the order wraps: with A, B, C, Tab on C gives A and Shift+Tab on A gives C.
    if (it == stops.end())
        pick = previous ? stops.back() : stops.front();
    else if (previous)
        pick = it == stops.begin() ? stops.back() : *(it - 1);
    else
        pick = (it + 1 == stops.end()) ? stops.front() : *(it + 1);
    return CheckedRadio(pick);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND ctl, BOOL previous) {
    // Without a starting control inside the dialog, the first tab stop is the answer.
    if (!ctl || !IsChild(dialog, ctl)) {
        std::vector<HWND> stops;
        TabStops(dialog, stops);
        return stops.empty() ? nullptr : stops.front();
    }
    std::vector<HWND> group = GroupOf(ctl);
    auto it = std::find(group.begin(), group.end(), ctl);
    if (it == group.end()) return ctl;
    size_t n = group.size(), at = size_t(it - group.begin());
    for (size_t step = 1; step < n; ++step) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero: with n =
        // 3, at = 0 and step = 1 it gives 2.
        size_t i = previous ? (at + n - step) % n : (at + step) % n;
        if (Usable(group[i])) return group[i];
    }
    // No other usable member; Arrow takes the same control back as no move.
    return ctl;
}
