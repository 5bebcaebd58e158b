/*
 * Paints the person list in layers: the background over the whole area, the header bar, then rows
 * from the list's scroll position down to the bottom edge. The list supplies order, widths and
 * selection, and the look supplies colours and images; neither is changed here. Header and rows
 * add up the same column widths from the left, which keeps titles over their cells. The device
 * context gets its font, text colour and background mode back at the end.
 */
#include "core/roster_draw.h"

#include <platform/gdi_image.h>
#include <platform/gdi_text.h>

namespace seating {
namespace {

constexpr int kIconSize = 16;

void Fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void Background(HDC dc, const RECT& r, const RosterLook& look) {
    // A pattern brush that cannot be made falls back on the plain colour, as does a look with no
    // bitmap.
    HBRUSH b = look.bk_bitmap ? CreatePatternBrush(look.bk_bitmap) : nullptr;
    if (!b) b = CreateSolidBrush(look.colors[0]);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void Cell(HDC dc, const std::string& text, RECT r) {
    r.left += 4;
    // DT_NOPREFIX shows an ampersand in a name as it is instead of underlining the next letter.
    DrawText(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The header: a raised bar per column, the sorting column marked with an arrow.
void Header(HDC dc, const RECT& bounds, const RosterList& list, const RosterLook& look) {
    RECT bar{bounds.left, bounds.top, bounds.right, bounds.top + RosterList::kHeaderHeight};
    Fill(dc, bar, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, look.colors[6]);
    int left = bounds.left;
    for (const Column& c : list.Columns()) {
        RECT r{left, bar.top, left + c.width, bar.bottom};
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        std::string title = c.title;
        if (c.id == list.SortColumnId()) title += list.SortDescending() ? " v" : " ^";
        Cell(dc, title, r);
        left += c.width;
    }
}

void Row(HDC dc, int top, const RECT& bounds, const RosterList& list, const PersonRecord& p,
         const RosterLook& look) {
    RECT r{bounds.left, top, bounds.right, top + RosterList::kRowHeight};
    const PersonKind kind = list.KindOf(&p);
    if (list.Selected() == &p) {
        Fill(dc, r, look.colors[4]);
        SetTextColor(dc, look.colors[5]);
    } else {
        SetTextColor(dc, look.colors[kind == PersonKind::kMe ? 3 : kind == PersonKind::kWatcher ? 2 : 1]);
    }
    const int icon_top = top + (RosterList::kRowHeight - kIconSize) / 2;
    if (look.heads && p.headpicid >= 0 && p.headpicid < ImageList_GetImageCount(look.heads))
        ImageList_Draw(look.heads, p.headpicid, dc, bounds.left + 2, icon_top, ILD_TRANSPARENT);
    // The kind doubles as the image index, so the skin images must follow the enum's order: player
    // 0, watcher 1, local player 2.
    const int skin = int(kind);
    if (look.skins && skin < ImageList_GetImageCount(look.skins))
        ImageList_Draw(look.skins, skin, dc, bounds.left + 2 + kIconSize + 2, icon_top, ILD_TRANSPARENT);
    int left = bounds.left;
    for (size_t i = 0; i < list.Columns().size(); ++i) {
        const Column& c = list.Columns()[i];
        // The icons end at 2 + 16 + 2 + 16 = 36, which is kIconsWidth, so the first column's text
        // starts clear of them.
        RECT cell{left + (i == 0 ? RosterList::kIconsWidth : 0), r.top, left + c.width, r.bottom};
        Cell(dc, RosterList::CellText(p, c.id), cell);
        left += c.width;
    }
}

} // namespace

void DrawRoster(HDC dc, const RECT& bounds, const RosterList& list, const RosterLook& look) {
    Background(dc, bounds, look);
    HFONT font = CreateFont(12, 6, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    HGDIOBJ old_font = SelectObject(dc, font);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color = GetTextColor(dc);
    Header(dc, bounds, list, look);
    int top = bounds.top + RosterList::kHeaderHeight;
    const std::vector<PersonRecord*> rows = list.Rows();
    // Testing just the row's top edge lets a partly visible last row be drawn.
    for (size_t i = size_t(list.Top()); i < rows.size() && top < bounds.bottom; ++i) {
        Row(dc, top, bounds, list, *rows[i], look);
        top += RosterList::kRowHeight;
    }
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
    // The font has to leave the device context before it is deleted.
    SelectObject(dc, old_font);
    DeleteObject(font);
}

} // namespace seating
