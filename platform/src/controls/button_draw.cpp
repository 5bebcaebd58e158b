// Painting of the button control in the classic look; owner-drawn buttons are drawn by their parent.
#include "controls/button.h"

#include <algorithm>

namespace plat::ctl {
namespace {

// Side of the check box and radio button square, in pixels.
constexpr int kBox = 13;

UINT TextFormat(DWORD style) {
    UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask here. Both bits or
    // neither end in the default, centred text.
    switch (style & BS_CENTER) {
    case BS_LEFT: f |= DT_LEFT; break;
    case BS_RIGHT: f |= DT_RIGHT; break;
    default: f |= DT_CENTER; break;
    }
    return f;
}

// Multi-line text is centred vertically by measuring it first.
RECT PlaceText(HDC dc, const std::string& text, RECT r, UINT format) {
    if (!(format & DT_WORDBREAK)) return r;
    // DT_CALCRECT draws nothing but changes its rectangle, so a copy is measured.
    RECT m = r;
    DrawText(dc, text.c_str(), int(text.size()), &m, format | DT_CALCRECT);
    int h = m.bottom - m.top;
    // Text taller than its space stays at the top instead of starting above it. In a height of 40,
    // text of 26 moves down 7, while text of 50 would give -5 and gets 0.
    r.top += std::max(0, (int(r.bottom - r.top) - h) / 2);
    return r;
}

void DrawLabel(HDC dc, HWND h, const std::string& text, RECT r, UINT format) {
    r = PlaceText(dc, text, r, format);
    if (!IsWindowEnabled(h)) {
        DrawDisabledText(dc, text, r, format);
        return;
    }
    // Transparent, so that the background already painted shows between the letters; the old mode
    // is put back for whoever uses the dc next.
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawText(dc, text.c_str(), int(text.size()), &r, format);
    SetBkMode(dc, mode);
}

void DrawImage(HDC dc, const ButtonState& s, RECT r) {
    int w = 0, hgt = 0;
    if (s.image_type == IMAGE_ICON) {
        // GetIconInfo hands out new bitmaps that the caller must delete. They are needed only for
        // their size; keeping them would leak two GDI objects with each paint.
        ICONINFO ii{};
        if (!GetIconInfo(static_cast<HICON>(s.image), &ii)) return;
        BITMAP bm{};
        GetObject(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
        w = bm.bmWidth;
        // An icon without a colour bitmap keeps both its masks in one bitmap, one above the other,
        // so the real height is half.
        hgt = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
        DrawIconEx(dc, (r.left + r.right - w) / 2, (r.top + r.bottom - hgt) / 2, static_cast<HICON>(s.image),
                   w, hgt, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bm{};
    // Also stops here if the handle is not a bitmap; the button face stays blank.
    if (!GetObject(s.image, sizeof bm, &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.image);
    // Centred without scaling: in a width from 0 to 100, a bitmap 32 wide starts at 34. A larger
    // one starts at a negative offset from the edge and loses both sides equally.
    BitBlt(dc, (r.left + r.right - bm.bmWidth) / 2, (r.top + r.bottom - bm.bmHeight) / 2, bm.bmWidth,
           bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory dc before that is deleted, since it belongs to the
    // application.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void PaintPush(HWND h, ButtonState& s, HDC dc) {
    DWORD style = Style(h);
    // Called for what the parent may set in the dc, such as the text colour; the returned brush is
    // not used, as the face keeps the system colour.
    CtlColor(h, dc, WM_CTLCOLORBTN);
    RECT r = Client(h);
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (ButtonType(style) == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        // The default button's extra frame takes one pixel on each side, and the ordinary border
        // is then drawn inside it.
        InflateRect(&r, -1, -1);
    }
    if (style & BS_FLAT) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    } else {
        // BF_ADJUST shrinks r to the area within the edge, on which the content and the focus
        // rectangle are based.
        DrawEdge(dc, &r, s.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    RECT content = r;
    // The label or picture moves with the press; the focus rectangle, taken from r, stays in
    // place.
    if (s.pushed) OffsetRect(&content, 1, 1);
    // A picture style without a picture falls back to the text.
    if ((style & (BS_BITMAP | BS_ICON)) && s.image)
        DrawImage(dc, s, content);
    else
        DrawLabel(dc, h, Text(h), content, TextFormat(style));
    if (s.focus && IsWindowEnabled(h)) {
        RECT f = r;
        InflateRect(&f, -2, -2);
        DrawFocusRect(dc, &f);
    }
}

void DrawCheckBox(HDC dc, const ButtonState& s, RECT box, bool enabled) {
    // The edge comes first because BF_ADJUST leaves box as the interior, and the fill must not
    // cover the border.
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &box, GetSysColorBrush(s.pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW));
    if (s.check == BST_UNCHECKED) return;
    // The indeterminate state differs from checked only by its grey mark, which a disabled box
    // uses as well.
    bool gray = !enabled || s.check == BST_INDETERMINATE;
    DrawCheckMark(dc, box, GetSysColor(gray ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
}

void DrawRadio(HDC dc, const ButtonState& s, RECT box, bool enabled) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    HGDIOBJ old_brush =
        SelectObject(dc, GetSysColorBrush(s.pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (s.check == BST_CHECKED) {
        // No outline for the dot. In a box from 0 to 13 its bounds run from 4 to 10.
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetSysColorBrush(enabled ? COLOR_WINDOWTEXT : COLOR_3DSHADOW));
        Ellipse(dc, box.left + 4, box.top + 4, box.right - 3, box.bottom - 3);
    }
    // A pen cannot be deleted while selected, so the old objects go back first. The stock pen and
    // the system brushes are shared and are not deleted.
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
}

void PaintCheck(HWND h, ButtonState& s, HDC dc) {
    DWORD style = Style(h);
    HBRUSH brush = CtlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = Client(h);
    // The parent chooses this brush, so the control can blend into the dialog behind it.
    FillRect(dc, &r, brush);
    bool left_text = style & BS_LEFTTEXT;
    int top = (r.bottom - kBox) / 2;
    // In a client area 100 wide and 20 high, top is 3 and the box spans 0 to 13, or 87 to 100 with
    // BS_LEFTTEXT. The label then gets 17 to 100 or 0 to 83, leaving a gap of 4.
    RECT box = left_text ? RECT{r.right - kBox, top, r.right, top + kBox} : RECT{0, top, kBox, top + kBox};
    bool enabled = IsWindowEnabled(h);
    if (IsRadioType(ButtonType(style)))
        DrawRadio(dc, s, box, enabled);
    else
        DrawCheckBox(dc, s, box, enabled);
    RECT text = left_text ? RECT{0, 0, r.right - kBox - 4, r.bottom} : RECT{kBox + 4, 0, r.right, r.bottom};
    // TextFormat centres when no alignment is given, as suits push buttons. A label beside a box
    // defaults to the left, so alignment is removed and set again only when the style asks for it.
    UINT format = TextFormat(style) & ~UINT(DT_CENTER | DT_RIGHT);
    if ((style & BS_CENTER) == BS_CENTER) format |= DT_CENTER;
    if ((style & BS_CENTER) == BS_RIGHT) format |= DT_RIGHT;
    std::string label = Text(h);
    DrawLabel(dc, h, label, text, format);
    if (s.focus && !label.empty()) {
        RECT m = text;
        DrawText(dc, label.c_str(), int(label.size()), &m, format | DT_CALCRECT);
        int hgt = m.bottom - m.top;
        // A single line is drawn vertically centred, so its measured rectangle is moved to match:
        // with height 20 and text 13 high, its top becomes 3.
        if (!(format & DT_WORDBREAK)) OffsetRect(&m, 0, (r.bottom - hgt) / 2 - m.top);
        InflateRect(&m, 1, 1);
        // After growing by a pixel the rectangle could reach past the client area.
        IntersectRect(&m, &m, &r);
        DrawFocusRect(dc, &m);
    }
}

void PaintGroup(HWND h, HDC dc) {
    HBRUSH brush = CtlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = Client(h);
    std::string label = Text(h);
    int line = LineHeight(dc);
    // The top line runs through the middle of the caption: with a line height of 16 the frame
    // starts at 8. The inside is not filled.
    RECT frame{r.left, r.top + line / 2, r.right, r.bottom};
    if (Style(h) & BS_FLAT)
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    else
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (label.empty()) return;
    RECT t{8, 0, r.right - 8, line};
    DrawText(dc, label.c_str(), int(label.size()), &t, DT_SINGLELINE | DT_CALCRECT);
    // Clears a gap in the frame, two pixels wider than the caption on either side, so this must
    // come after the frame and before the text.
    RECT back{t.left - 2, t.top, std::min(LONG(t.right + 2), LONG(r.right)), t.bottom};
    FillRect(dc, &back, brush);
    DrawLabel(dc, h, label, t, DT_SINGLELINE | DT_LEFT);
}

void PaintOwnerDraw(HWND h, ButtonState& s, HDC dc) {
    HWND parent = GetParent(h);
    // Without a parent there is nobody to draw it.
    if (!parent) return;
    UINT state = 0;
    if (s.pushed) state |= ODS_SELECTED;
    if (s.focus) state |= ODS_FOCUS;
    if (!IsWindowEnabled(h)) state |= ODS_DISABLED;
    // ODA_DRAWENTIRE is sent for every repaint, so the parent redraws the whole button from the
    // state bits. The structure can live on the stack because SendMessage returns only after the
    // parent has handled it.
    DRAWITEMSTRUCT dis{ODT_BUTTON, UINT(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE, state, h, dc, Client(h), 0};
    SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

} // namespace

void PaintButton(HWND h, ButtonState& s) {
    Paint p(h, s.font);
    UINT type = ButtonType(Style(h));
    // Push painting is the fallback, so a type that none of the tests know is drawn as a push
    // button.
    if (type == BS_OWNERDRAW)
        PaintOwnerDraw(h, s, p.dc());
    else if (type == BS_GROUPBOX)
        PaintGroup(h, p.dc());
    else if (IsCheckType(type) || IsRadioType(type))
        PaintCheck(h, s, p.dc());
    else
        PaintPush(h, s, p.dc());
}

} // namespace plat::ctl
