// Measuring and drawing the items of a pop-up menu in the classic look; owner-drawn items are measured and
// drawn by the owner.
#include "menu/popup.h"

#include "controls/ctl.h"

#include "platform/gdi.h"

#include <algorithm>
#include <string>

namespace plat::menu {
namespace {

// Frame width that LayOut keeps free on each side of the item column; PaintLevel draws the raised
// edge there.
constexpr int kBorder = 3;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 18;
constexpr int kSeparator = 8;

HFONT MenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Splits at the first tab only, so any later tab stays in the second half: "Open\tCtrl+O" gives
// "Open" and "Ctrl+O". Without a tab the second half is empty, which the callers read as no
// right-hand text.
std::pair<std::string, std::string> SplitTab(const std::string& text) {
    size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, ""};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

SIZE TextSize(HDC dc, const std::string& s) {
    RECT r{0, 0, 0, 0};
    if (!s.empty()) DrawText(dc, s.c_str(), int(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE MeasureItem(HWND owner, HDC dc, const Item& it) {
    if (it.flags & MF_OWNERDRAW) {
        // Both sizes start at 0 and the owner fills them in, so an owner that ignores the message
        // gets an item of no size.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, UINT(it.id), 0, 0, it.data};
        SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        return SIZE{LONG(mis.itemWidth), LONG(mis.itemHeight)};
    }
    if (it.Separator()) return SIZE{0, kSeparator};
    auto [label, accel] = SplitTab(it.text);
    SIZE l = TextSize(dc, label), a = TextSize(dc, accel);
    // Two pixels above and below the taller text, but at least 18: text 13 high would give 17 and
    // is raised to 18, text 20 high gives 24.
    int h = std::max<int>(std::max(l.cy, a.cy) + 4, 18);
    // Both columns are reserved even when the item has no check or arrow, so labels line up. A
    // 40-pixel label with a 30-pixel right-hand text takes 18 + 40 + 42 + 18 = 118.
    int w = kCheckColumn + l.cx + (accel.empty() ? 0 : a.cx + 12) + kArrowColumn;
    return SIZE{w, h};
}

void DrawArrow(HDC dc, const RECT& r, COLORREF c) {
    // With r.right at 100 the base is at x = 89 and the tip at 93, inside the arrow column that
    // starts at 82.
    int x = r.right - kArrowColumn / 2 - 2, y = (r.top + r.bottom) / 2;
    POINT p[3] = {{x, y - 4}, {x, y + 4}, {x + 4, y}};
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HBRUSH brush = CreateSolidBrush(c);
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
    Polygon(dc, p, 3);
    // The old pen and brush go back first, because a GDI object must not be deleted while a DC
    // still has it selected.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

void DrawPlain(const Item& it, HDC dc, RECT r, bool hot) {
    if (it.Separator()) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
        // A two-pixel strip around the middle: a separator from 10 to 18 puts it at 13 to 15.
        RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    FillRect(dc, &r, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
    COLORREF fg = GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : (it.Disabled() ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    if (it.flags & MF_CHECKED)
        ctl::DrawCheckMark(dc, RECT{r.left, r.top, r.left + kCheckColumn, r.bottom}, fg);
    auto [label, accel] = SplitTab(it.text);
    // Label and right-hand text share this rectangle, one aligned left and the other right; the 12
    // pixels added in MeasureItem keep them apart.
    RECT tr{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is drawn twice, a light copy one pixel down and right and then the shadow
    // colour over it. On the highlight bar it is drawn once, flat.
    bool embossed = it.Disabled() && !hot;
    auto draw = [&](const std::string& s, RECT at, UINT align) {
        UINT f = DT_SINGLELINE | DT_VCENTER | align;
        if (embossed) {
            RECT sh = at;
            OffsetRect(&sh, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawText(dc, s.c_str(), int(s.size()), &sh, f);
            SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
        } else {
            SetTextColor(dc, fg);
        }
        DrawText(dc, s.c_str(), int(s.size()), &at, f);
    };
    draw(label, tr, DT_LEFT);
    if (!accel.empty()) draw(accel, tr, DT_RIGHT);
    if (it.sub) DrawArrow(dc, r, embossed ? GetSysColor(COLOR_3DSHADOW) : fg);
}

} // namespace

SIZE LayOut(HWND owner, HMENU menu, std::vector<RECT>& rects) {
    rects.clear();
    Menu* m = Find(menu);
    if (!m) return SIZE{0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    std::vector<SIZE> sizes;
    int width = 0;
    for (const Item& it : m->items) {
        SIZE s = MeasureItem(owner, dc, it);
        // Measuring sends a message to the owner, whose handler may destroy the menu. The lookup
        // is repeated before the loop touches the items again; on a break, rects ends up shorter
        // than the item list was.
        if (!Find(menu)) break;
        sizes.push_back(s);
        width = std::max(width, int(s.cx));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // A second pass, since the common width is known only after measuring. Heights 18, 8 and 18
    // with width 100 give tops 3, 21 and 29 and a window of 106 by 50.
    int y = kBorder;
    for (SIZE s : sizes) {
        rects.push_back(RECT{kBorder, y, kBorder + width, y + std::max(0, int(s.cy))});
        y += std::max(0, int(s.cy));
    }
    return SIZE{width + 2 * kBorder, y + kBorder};
}

void DrawMenuItem(const Tracker& t, const Level& level, int index, HDC dc, UINT action) {
    Menu* m = Find(level.menu);
    // The index is checked against both lists, because the rectangles date from the last LayOut
    // and may not match the items the menu has now.
    if (!m || index < 0 || size_t(index) >= m->items.size() || size_t(index) >= level.rects.size()) return;
    const Item& it = m->items[size_t(index)];
    RECT r = level.rects[size_t(index)];
    bool hot = index == level.hot;
    // Undoes the font, text colour and background mode set below, and whatever the owner changes
    // in the DC.
    int save = SaveDC(dc);
    SelectObject(dc, MenuFont());
    if (it.flags & MF_OWNERDRAW) {
        UINT state = (hot ? ODS_SELECTED : 0) | ((it.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                     ((it.flags & MF_DISABLED) ? ODS_DISABLED : 0) |
                     ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0) |
                     ((it.flags & MF_DEFAULT) ? ODS_DEFAULT : 0);
        // For a menu item, the window field of this structure carries the menu handle.
        DRAWITEMSTRUCT dis{ODT_MENU, 0, UINT(it.id), action, state, reinterpret_cast<HWND>(level.menu),
                           dc,       r, it.data};
        SendMessage(t.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    } else {
        // A separator is not highlighted, even when it is the hot index.
        DrawPlain(it, dc, r, hot && !it.Separator());
    }
    RestoreDC(dc, save);
}

void PaintLevel(const Tracker& t, const Level& level) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(level.window, &ps);
    RECT r{};
    GetClientRect(level.window, &r);
    // Background and frame come first, so the items, which start inside the border, are painted
    // over them.
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    for (size_t i = 0; i < level.rects.size(); ++i) DrawMenuItem(t, level, int(i), dc, ODA_DRAWENTIRE);
    EndPaint(level.window, &ps);
}

} // namespace plat::menu
