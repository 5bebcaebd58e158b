// Internal: where resource data handed out by the platform lies in memory, so a call given only a pointer
// into it (PlaySound of a locked WAVE resource) reads no further than the resource itself.
#pragma once

#include "platform/base.h"

#include <cstddef>

namespace plat {

// The loader of resource data notes each resource's bytes while they are loaded, and forgets them before
// they are freed.
PLATFORM_API void NoteResourceBytes(const void* data, size_t size);
PLATFORM_API void ForgetResourceBytes(const void* data);

// Bytes from p to the end of the noted resource holding it; 0 when p lies in none.
PLATFORM_API size_t ResourceBytesFrom(const void* p);

} // namespace plat
