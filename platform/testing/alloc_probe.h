// The largest single allocation made through operator new while a probe runs, and the bytes allocated
// through it and not yet freed, in every library of the test program: the object library
// orvane_alloc_probe replaces the standard operators (malloc and free stay paired). Link it to the test
// binaries that bound an allocation or what is kept.
#pragma once

#include <cstddef>

namespace plat::test {

void BeginAllocationProbe();
// The largest allocation since BeginAllocationProbe, in bytes.
size_t EndAllocationProbe();

// Bytes allocated through operator new and not freed yet (as the allocator counts them).
size_t LiveAllocatedBytes();

} // namespace plat::test
