// The platform's picture objects, for the stream and page code that makes them.
#pragma once

#include "platform/olectl.h"

namespace plat {

// A new empty picture (PICTYPE_NONE) answering riid, to be loaded from a stream.
HRESULT NewPicture(void** ppv, REFIID riid);

} // namespace plat
