#pragma once

#include "base/Types.h"

#include <algorithm>
#include <limits>

namespace Quillmark {

// Geometry and counts are int32 everywhere; sums and products are taken in 64
// bits and brought back here, so that an overflow stops at the limit instead of
// wrapping.
constexpr int32 saturateInt32(int64 value) {
  return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(),
                                 std::numeric_limits<int32>::max()));
}

} // namespace Quillmark
