// The "Static" class: text, rectangles, frames, etched lines, icons and bitmaps.
#include "controls/ctl.h"

namespace plat::ctl {
namespace {

// Draws a label, picture or simple shape, chosen on each paint from the type bits of the window
// style. The state holds just the font and the current image with its type; text stays with the
// window and is read when painting. Message stores new settings and invalidates, and PaintStatic
// later picks the drawing routine. WM_ERASEBKGND does nothing, so text and pictures fill their own
// background first.
struct StaticState {
    HFONT font{};
    HANDLE image{};
    UINT image_type = IMAGE_BITMAP;
};

// The type is a number within the mask, not a set of flags, so it is compared as a whole.
// Modifiers such as SS_NOTIFY are tested on the full style.
UINT Kind(HWND h) {
    return UINT(Style(h) & SS_TYPEMASK);
}

// Returns 0 by 0 for a null or unreadable image, which SetImage uses to skip resizing.
SIZE ImageSize(HANDLE image, UINT type) {
    SIZE sz{0, 0};
    if (!image) return sz;
    if (type == IMAGE_ICON) {
        ICONINFO ii{};
        if (!GetIconInfo(static_cast<HICON>(image), &ii)) return sz;
        BITMAP bm{};
        GetObject(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
        // An icon without a colour bitmap stacks its two masks in one bitmap, so a 32 by 64 mask
        // means a 32 by 32 icon.
        sz = SIZE{bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
        // GetIconInfo creates new bitmaps for the caller, which would leak if they were not
        // deleted here.
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
        return sz;
    }
    BITMAP bm{};
    if (GetObject(image, sizeof bm, &bm)) sz = SIZE{bm.bmWidth, bm.bmHeight};
    return sz;
}

void DrawPicture(HDC dc, HWND h, const StaticState& s) {
    SIZE sz = ImageSize(s.image, s.image_type);
    RECT r = Client(h);
    int x = 0, y = 0;
    if (Style(h) & SS_CENTERIMAGE) {
        // An image larger than the control gets a negative offset and is cropped evenly: width 120
        // in a client width of 100 starts at -10.
        x = (r.right - sz.cx) / 2;
        y = (r.bottom - sz.cy) / 2;
    }
    if (s.image_type == IMAGE_ICON) {
        DrawIconEx(dc, x, y, static_cast<HICON>(s.image), sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s.image);
    BitBlt(dc, x, y, sz.cx, sz.cy, mem, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory DC before that DC is deleted, so it can be selected
    // again at the next paint.
    SelectObject(mem, old);
    DeleteDC(mem);
}

UINT TextFormat(DWORD style) {
    UINT f = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: f |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: f |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: f |= DT_SINGLELINE; break;
    // Without DT_WORDBREAK the text breaks only at its own line ends.
    case SS_LEFTNOWORDWRAP: break;
    default: f |= DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
    // DT_VCENTER works only on single-line text, so centring gives up word wrap.
    if (style & SS_CENTERIMAGE) f = (f & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_ENDELLIPSIS) f |= DT_END_ELLIPSIS | DT_SINGLELINE;
    return f;
}

void DrawTextKind(HDC dc, HWND h) {
    // Comes before the text is drawn, because the handler of the colour message may set text
    // colours on this DC.
    HBRUSH brush = CtlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = Client(h);
    FillRect(dc, &r, brush);
    std::string text = Text(h);
    UINT format = TextFormat(Style(h));
    if (!IsWindowEnabled(h)) {
        DrawDisabledText(dc, text, r, format);
        return;
    }
    DrawText(dc, text.c_str(), int(text.size()), &r, format);
}

void DrawShape(HDC dc, HWND h, UINT kind) {
    RECT r = Client(h);
    // The order follows the black, grey and white style values, which are consecutive for both
    // rectangles and frames. SS_GRAYRECT minus SS_BLACKRECT is 1, which selects COLOR_3DSHADOW.
    static const int kColour[] = {COLOR_WINDOWFRAME, COLOR_3DSHADOW, COLOR_WINDOW};
    if (kind >= SS_BLACKRECT && kind <= SS_WHITERECT) {
        FillRect(dc, &r, GetSysColorBrush(kColour[kind - SS_BLACKRECT]));
    } else if (kind >= SS_BLACKFRAME && kind <= SS_WHITEFRAME) {
        FrameRect(dc, &r, GetSysColorBrush(kColour[kind - SS_BLACKFRAME]));
    } else if (kind == SS_ETCHEDHORZ) {
        // An etched edge is two pixels thick, one dark and one light, so the line's rectangle is
        // two pixels high.
        RECT line{r.left, r.top, r.right, r.top + 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    } else if (kind == SS_ETCHEDVERT) {
        RECT line{r.left, r.top, r.left + 2, r.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    } else if (kind == SS_ETCHEDFRAME) {
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
    }
}

void PaintStatic(HWND h, StaticState& s) {
    Paint p(h, s.font);
    UINT kind = Kind(h);
    if (kind == SS_OWNERDRAW) {
        // Lives on the stack, so the parent may use it only while handling WM_DRAWITEM.
        DRAWITEMSTRUCT dis{ODT_STATIC,
                           UINT(GetDlgCtrlID(h)),
                           0,
                           ODA_DRAWENTIRE,
                           IsWindowEnabled(h) ? 0u : UINT(ODS_DISABLED),
                           h,
                           p.dc(),
                           Client(h),
                           0};
        if (HWND parent = GetParent(h))
            SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        // Owner-drawn controls leave here, so the parent's drawing gets no sunken edge on top.
        return;
    }
    if (kind == SS_ICON || kind == SS_BITMAP) {
        HBRUSH brush = CtlColor(h, p.dc(), WM_CTLCOLORSTATIC);
        RECT r = Client(h);
        FillRect(p.dc(), &r, brush);
        DrawPicture(p.dc(), h, s);
    } else if (kind <= SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) {
        DrawTextKind(p.dc(), h);
    } else {
        DrawShape(p.dc(), h, kind);
    }
    // Drawn last, since the background fill would cover it.
    if (Style(h) & SS_SUNKEN) {
        RECT r = Client(h);
        DrawEdge(p.dc(), &r, BDR_SUNKENOUTER, BF_RECT);
    }
}

// Hands back the previous image without deleting it, so its release is left to the caller.
LRESULT SetImage(HWND h, StaticState& s, UINT type, HANDLE image) {
    HANDLE old = s.image;
    s.image = image;
    s.image_type = type;
    DWORD style = Style(h);
    SIZE sz = ImageSize(image, type);
    // The control takes the image's size unless a style asks for centring or keeping its own size.
    // The image is stored beforehand, so a repaint caused by the resize draws the new one.
    if (image && !(style & (SS_CENTERIMAGE | SS_REALSIZEIMAGE)) && sz.cx > 0)
        SetWindowPos(h, nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(h, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT Message(HWND h, StaticState& s, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: PaintStatic(h, s); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCPAINT: return NcPaint(h, wp, lp);
    case WM_NCHITTEST:
        // HTTRANSPARENT lets the mouse through to a window underneath, so a plain label does not
        // swallow clicks.
        if (!(Style(h) & SS_NOTIFY)) return HTTRANSPARENT;
        break;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
        if (Style(h) & SS_NOTIFY) Notify(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (Style(h) & SS_NOTIFY) Notify(h, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (Style(h) & SS_NOTIFY) Notify(h, wp ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // The default handler stores the text first, so the repaint reads the new one.
        LRESULT r = DefWindowProc(h, msg, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        s.font = reinterpret_cast<HFONT>(wp);
        if (lp) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case STM_SETIMAGE: return SetImage(h, s, UINT(wp), reinterpret_cast<HANDLE>(lp));
    // A request for the other image type gets 0, so a bitmap handle is not returned as an icon.
    case STM_GETIMAGE: return UINT(wp) == s.image_type ? reinterpret_cast<LRESULT>(s.image) : 0;
    case STM_SETICON: return SetImage(h, s, IMAGE_ICON, reinterpret_cast<HANDLE>(wp));
    case STM_GETICON: return s.image_type == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.image) : 0;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return ControlProc<StaticState, Message>(h, msg, wp, lp);
}

} // namespace plat::ctl
