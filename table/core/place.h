// Small window and card-area helpers the seats, the views and the control share.
#pragma once

#include "card_area.h"
#include "table/card.h"

// A child window's rectangle in its parent's client area; false for a window that is gone. Its placement
// gives it with one look-up; only a minimised or maximised window (placed at its normal rectangle) is
// mapped from the screen.
inline bool PlacedRect(HWND wnd, RECT* r) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!::GetWindowPlacement(wnd, &wp)) return false;
    if (wp.showCmd != SW_SHOWMINIMIZED && wp.showCmd != SW_SHOWMAXIMIZED) {
        *r = wp.rcNormalPosition;
        return true;
    }
    if (!::GetWindowRect(wnd, r)) return false;
    ::MapWindowPoints(nullptr, ::GetParent(wnd), reinterpret_cast<POINT*>(r), 2);
    return true;
}

// Whether a child window stands at r in its parent's client area. The table places its windows at every
// erase: one already in place is left alone.
inline bool StandsAt(HWND wnd, const RECT& r) {
    RECT now{};
    return PlacedRect(wnd, &now) && EqualRect(&now, &r);
}

// Moves a window to r, keeping its place in the z-order; nothing for a null window or one already there.
inline void MoveKeepingZ(HWND wnd, const RECT& r) {
    if (wnd && !StandsAt(wnd, r))
        SetWindowPos(wnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

// Empties the area and adds the cards (sorted, as AddCard does).
inline void FillCardArea(CardPicture& area, short num, const card* cards) {
    area.RemoveAllCards();
    for (short i = 0; cards && i < num; ++i) area.AddCard(short(cards[i].m_nValue), short(cards[i].m_nColor));
}
