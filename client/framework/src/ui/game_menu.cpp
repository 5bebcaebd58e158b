/*
 * Turns an existing menu into an owner-drawn one and paints its items in the game's colours.
 * MakeOwnerDraw attaches the menu and lets ConvertItems walk it with its submenus; afterwards the
 * window's measure and draw requests are answered by MeasureItem and DrawItem. These depend on the
 * ids and item data that ConvertItems leaves behind: id 0 is a separator and kNoId an item opening
 * a submenu. The menu handle is borrowed, while the background brush and the font belong to this
 * object.
 */
#include "framework/game_menu.h"

namespace {

constexpr UINT kNoId = UINT(-1);

} // namespace

CGameMenu::CGameMenu() {
    m_hBkBrush = ::CreateSolidBrush(RGB(0, 128, 0));
    // This is a shared system brush, so the destructor leaves it alone and deletes just the
    // background brush.
    m_hHighlightBrush = ::GetSysColorBrush(COLOR_HIGHLIGHT);
    m_font.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
}

CGameMenu::~CGameMenu() {
    if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
    // Without this the base class destructor would destroy the attached menu, which belongs to
    // whoever passed it in.
    Detach();
}

void CGameMenu::SetItemSize(short width, short height) {
    m_nItemWidth = width;
    m_nItemHeight = height;
}

void CGameMenu::SetBackgroundBitmap(HBITMAP bitmap) {
    if (m_hBkBrush) ::DeleteObject(m_hBkBrush);
    // The brush belongs to this object and the bitmap stays with the caller. If creation fails the
    // brush is null, which the checks before each deletion allow for.
    m_hBkBrush = ::CreatePatternBrush(bitmap);
}

void CGameMenu::MakeOwnerDraw(HMENU menu) {
    // The previous menu is let go first, because Attach expects an object that holds no handle.
    Detach();
    Attach(menu);
    ConvertItems(menu);
}

void CGameMenu::ConvertItems(HMENU menu) {
    const int count = ::GetMenuItemCount(menu);
    for (int p = 0; p < count; ++p) {
        const UINT state = ::GetMenuState(menu, UINT(p), MF_BYPOSITION);
        if (state & MF_OWNERDRAW) continue;
        const UINT id = ::GetMenuItemID(menu, p);
        if (id != 0 && id != kNoId) {
            // The text stays the item's data; the platform keeps it with the item as well.
            static char text[256];
            ::GetMenuString(menu, UINT(p), text, sizeof text, MF_BYPOSITION);
            ::ModifyMenu(menu, UINT(p),
                         MF_BYPOSITION | MF_OWNERDRAW | (state & (MF_CHECKED | MF_GRAYED | MF_DISABLED)), id,
                         text);
        } else {
            // Separators keep id 0, items opening a submenu are -1; the data is the position.
            ::ModifyMenu(menu, UINT(p), MF_BYPOSITION | MF_OWNERDRAW, id,
                         reinterpret_cast<LPCSTR>(intptr_t(p)));
        }
    }
    // Submenus get a pass of their own, so they are visited even where the item that opens them
    // was skipped above.
    for (int p = 0; p < count; ++p)
        if (HMENU sub = ::GetSubMenu(menu, p)) ConvertItems(sub);
}

void CGameMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    mis->itemWidth = UINT(m_nItemWidth);
    // Separators take a fixed 10 pixels, whatever height SetItemSize was given.
    mis->itemHeight = mis->itemID == 0 ? 10u : UINT(m_nItemHeight);
}

void CGameMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    RECT r = dis->rcItem;
    // The item's own menu: a submenu's items are drawn by this object too.
    HMENU holder =
        ::IsMenu(reinterpret_cast<HMENU>(dis->hwndItem)) ? reinterpret_cast<HMENU>(dis->hwndItem) : m_hMenu;
    // An item that opens a submenu has no usable id, so its text is found by the position
    // ConvertItems stored as item data, within the menu that holds it. Other items are found by
    // command id from the top menu, a search that covers submenus too.
    char text[256] = {};
    if (dis->itemID == kNoId)
        ::GetMenuString(holder, UINT(dis->itemData), text, sizeof text, MF_BYPOSITION);
    else
        ::GetMenuString(m_hMenu, dis->itemID, text, sizeof text, MF_BYCOMMAND);

    if (dis->itemID == 0) {
        ::FillRect(*dc, &r, m_hBkBrush);
        // The separator is a groove two pixels high, inset by two pixels on each side and placed
        // at half height.
        const int middle = (r.top + r.bottom) / 2;
        RECT line{r.left + 2, middle, r.right - 2, middle + 2};
        dc->Draw3dRect(&line, RGB(64, 0, 128), RGB(255, 255, 255));
        return;
    }

    COLORREF colour = ::GetSysColor(COLOR_MENUTEXT);
    if (dis->itemState & ODS_GRAYED) {
        ::FillRect(*dc, &r, m_hBkBrush);
        colour = ::GetSysColor(COLOR_GRAYTEXT);
    } else {
        const bool selected = dis->itemState & ODS_SELECTED;
        // A full draw lays the background first, and a selected item is then covered with the
        // highlight. When the selection moves away, only ODA_SELECT arrives without ODS_SELECTED,
        // and the last branch restores the background. Grayed items do not take the highlight.
        if (dis->itemAction & ODA_DRAWENTIRE) {
            ::FillRect(*dc, &r, m_hBkBrush);
            colour = ::GetSysColor(COLOR_MENUTEXT);
        }
        if (selected && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
            ::FillRect(*dc, &r, m_hHighlightBrush);
            colour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        if (!selected && (dis->itemAction & ODA_SELECT)) {
            ::FillRect(*dc, &r, m_hBkBrush);
            colour = ::GetSysColor(COLOR_MENUTEXT);
        }
    }
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = dc->SelectObject(&m_font);
    int textLeft = r.left + 10;
    // The check mark gets a column of 20 pixels, so the text of a checked item starts at 20
    // instead of 10 from the left edge.
    if (dis->itemState & ODS_CHECKED) {
        RECT mark{r.left, r.top, r.left + 20, r.bottom};
        dc->DrawText("√", -1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        textLeft = r.left + 20;
    }
    RECT t{textLeft, r.top, r.right, r.bottom};
    dc->DrawText(text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The DC is on loan and m_font is a member, so the font must not stay selected after the draw.
    dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}
