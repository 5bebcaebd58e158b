// The client's dialog pictures: the corner of the timed and message dialogs, and their button face.
#pragma once

#include "art.h"

namespace resgen {

Bytes DialogCorner();     // 80 x 40: a light-blue frame corner with two red hearts
Bytes DialogButtonFace(); // 50 x 20: a rounded light-blue face

} // namespace resgen
