#pragma once
// The number-to-text routine of the core's text forms.

#include "core/String.h"

namespace Quillmark::Core {

// Whole numbers (and every value when `decimals` is 0) are written rounded half away from zero
// without a point; other values in fixed notation with at most `decimals` decimals (fewer for
// large magnitudes), without trailing zeros.
String formatNumber(double value, int decimals);

} // namespace Quillmark::Core
