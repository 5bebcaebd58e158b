// The largest single allocation made through operator new since the last reset, in every library of
// this test program (the replacement below stands in for the standard one).
#pragma once

#include <cstddef>

namespace gdi_test {

size_t PeakAllocation();
void ResetPeakAllocation();

} // namespace gdi_test
