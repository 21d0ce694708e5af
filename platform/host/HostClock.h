#pragma once
// The monotonic clock of the machine, in place of the original platform's absolute-time clocks.

#include "base/Types.h"

namespace Quillmark::Host {

// Nanoseconds of CLOCK_MONOTONIC (since system start; never goes back).
int64 monotonicNanoseconds();
// The same clock in whole milliseconds.
uint64 monotonicMilliseconds();

} // namespace Quillmark::Host
