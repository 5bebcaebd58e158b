// CGameMenu: a pop-up menu that draws its own items on a green (or skin picture) background, with its own
// font, highlight and check mark. The window showing the menu passes the owner-draw messages of its items
// to this object.
#pragma once

#include "platform/mfc/gdi.h"
#include "platform/mfc/menu.h"

#include <cstdint>

class CGameMenu : public CMenu {
public:
    CGameMenu();
    // Lets go of the menu without destroying it: the menu belongs to whoever made it.
    ~CGameMenu() override;

    void SetItemSize(short width, short height);
    // The background becomes a pattern of the bitmap, which stays the caller's.
    void SetBackgroundBitmap(HBITMAP bitmap);
    // Attaches the menu and turns its items, and those of its submenus, into owner-drawn items.
    void MakeOwnerDraw(HMENU menu);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    HBRUSH m_hBkBrush = nullptr;        // owned
    HBRUSH m_hHighlightBrush = nullptr; // the system's
    CFont m_font;
    int16_t m_nItemWidth = 50;
    int16_t m_nItemHeight = 30;

private:
    static void ConvertItems(HMENU menu);
};
