// The client's dialog pictures: the corner of the timed and message dialogs, and their button face; the
// exit and settings dialogs' pictures of the style library.
#pragma once

#include "art.h"

namespace resgen {

Bytes DialogCorner();     // 80 x 40: a light-blue frame corner with two red hearts
Bytes DialogButtonFace(); // 50 x 20: a rounded light-blue face
// The style library's exit and settings dialog background (313 x 154, the size of their 179 x 88 dialog
// units) and the exit dialog's button faces (72 x 39).
Bytes ExitDialogBackground(const Palette& p);
Bytes CloseButtonFace(bool disabled);

} // namespace resgen
