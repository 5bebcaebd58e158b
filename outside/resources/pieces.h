// The generator's table of pieces.
#pragma once

#include "art.h"

#include <span>

namespace resgen {

enum class Kind { Bitmap, Icon, String, Wave };

struct Piece {
    const char* pack; // file name under the output folder, "style" for every style library, or a module set
    Kind kind;
    int id;           // the resource id, or 0 when named
    const char* name; // the resource name when id is 0
    Bytes (*make)(const Palette&);
};

std::span<const Piece> Pieces();

} // namespace resgen
