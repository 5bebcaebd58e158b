// Internal: where a resource handed out by the platform ends, so a call given only a pointer into one
// (PlaySound of a locked WAVE resource) reads no further than the resource itself.
#pragma once

#include "platform/base.h"

#include <cstddef>

namespace plat {

// Bytes from p to the end of the resource of an open pack or compiled-in module that holds p; 0 when p
// lies in none.
PLATFORM_API size_t ResourceBytesFrom(const void* p);

} // namespace plat
