// The score board's own pictures: its background pattern, the skinned scroll bars' pieces, its toolbox icon.
#pragma once

#include "art.h"

namespace resgen {

Bytes BoardPattern(); // 10 x 10 monochrome
enum class BarPiece { kLeft, kRight, kUp, kDown, kHSpan, kVSpan, kHThumb, kVThumb };
Bytes BarBitmap(BarPiece piece);
Bytes BoardToolbox(); // 16 x 16
Bytes RulesToolbox(); // 16 x 16
Bytes TableToolbox(); // 16 x 16

} // namespace resgen
