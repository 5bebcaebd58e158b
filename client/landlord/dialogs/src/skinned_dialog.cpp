/*
 * Gives a captionless dialog the shape and look of a picture and lets its whole body act as the
 * caption. The dialog loads its bitmap first, because shaping takes the size from it and painting
 * copies from it; without one, both leave the dialog as it was. The bitmaps and buttons remain
 * members of the dialog.
 */
#include "skinned_dialog.h"

#include <platform/resource.h>

namespace landlord {

BOOL LoadStyleBitmap(CBitmap& bmp, HINSTANCE style, LPCSTR name) {
    if (!style) return FALSE;
    HBITMAP h = ::LoadBitmap(style, name);
    return h ? bmp.Attach(h) : FALSE;
}

void ShapeToBackground(CWnd& dialog, CRgn& rgn, CBitmap& background) {
    BITMAP bm{};
    if (!background.GetSafeHandle() || !background.GetBitmap(&bm)) return;
    if (!rgn.CreateRoundRectRgn(0, 0, bm.bmWidth, bm.bmHeight, 15, 15)) return;
    // The window owns its region from here on.
    dialog.SetWindowRgn(static_cast<HRGN>(rgn.Detach()), TRUE);
}

void DressButton(CGameButton& button, CWnd& dialog, UINT id, CBitmap* normal, CBitmap* disabled) {
    // A button that already has a window is only restyled, as MFC does not allow attaching it
    // twice.
    if (!button.m_hWnd) button.SubclassDlgItem(id, &dialog);
    button.SetColors(RGB(255, 255, 255), RGB(0, 0, 0));
    button.SetBitmaps(normal && normal->GetSafeHandle() ? normal : nullptr,
                      disabled && disabled->GetSafeHandle() ? disabled : nullptr);
    button.SetBorder(FALSE);
}

BOOL PaintBackground(CWnd& dialog, CDC* dc, CBitmap& background, LPCSTR title) {
    if (!background.GetSafeHandle()) return FALSE;
    CRect r;
    dialog.GetClientRect(&r);
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap* old = mem.SelectObject(&background);
    dc->BitBlt(0, 0, r.Width(), r.Height(), &mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory context before that is destroyed at the end of the
    // function.
    mem.SelectObject(old);
    CFont* oldFont = dc->SelectObject(dialog.GetFont());
    int mode = dc->SetBkMode(TRANSPARENT);
    COLORREF colour = dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(10, 8, title);
    dc->SetTextColor(colour);
    dc->SetBkMode(mode);
    dc->SelectObject(oldFont);
    return TRUE;
}

BOOL InCloseBox(CWnd& dialog, CPoint point) {
    CRect r;
    dialog.GetClientRect(&r);
    // PtInRect leaves out the right and bottom edges: in a client 300 wide the box takes x 260 to
    // 289 and y 10 to 39.
    CRect box(r.right - 40, r.top + 10, r.right - 10, r.top + 40);
    return box.PtInRect(point);
}

void DragByBody(CWnd& dialog, CPoint point) {
    dialog.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(WORD(point.x), WORD(point.y)));
}

} // namespace landlord
