// What the exit and settings dialogs share: no system caption, a background picture of the style library
// that shapes the window and carries the title, a close box drawn in the picture, dragging by any point.
#pragma once

#include <framework/game_button.h>
#include <platform/mfc/ui.h>

namespace landlord {

// The bitmap of that name in the style library; FALSE (bmp left empty) when there is none.
BOOL LoadStyleBitmap(CBitmap& bmp, HINSTANCE style, LPCSTR name);
// Rounds the window to the background's size with corner ellipses of 15 x 15; nothing without a background.
void ShapeToBackground(CWnd& dialog, CRgn& rgn, CBitmap& background);
// White face, black text, the given faces, no border.
void DressButton(CGameButton& button, CWnd& dialog, UINT id, CBitmap* normal, CBitmap* disabled);
// The background at (0, 0) in the client size and the title at (10, 8) in white. FALSE without a
// background: the caller erases as usual.
BOOL PaintBackground(CWnd& dialog, CDC* dc, CBitmap& background, LPCSTR title);
// The close box: (right - 40, top + 10) to (right - 10, top + 40) of the client rectangle.
BOOL InCloseBox(CWnd& dialog, CPoint point);
// A press anywhere moves the window as a caption press would.
void DragByBody(CWnd& dialog, CPoint point);

} // namespace landlord
