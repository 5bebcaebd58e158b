// The largest single allocation made through operator new while a probe runs, in every library of the test
// program: the object library orvane_alloc_probe replaces the standard operators (malloc and free stay
// paired). Link it to the test binaries that bound an allocation.
#pragma once

#include <cstddef>

namespace plat::test {

void BeginAllocationProbe();
// The largest allocation since BeginAllocationProbe, in bytes.
size_t EndAllocationProbe();

} // namespace plat::test
