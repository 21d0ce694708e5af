#pragma once
// Conversions of floating-point geometry to 32-bit integers. Every one saturates at the int32
// range and turns NaN into 0, so that no value from outside can overflow a conversion.

#include "base/Rect.h"

#include <cmath>
#include <limits>

namespace Quillmark::GTK {

inline int32 saturatingInt32(double value)
{
	if(std::isnan(value))
		return 0;
	if(value >= double(std::numeric_limits<int32>::max()))
		return std::numeric_limits<int32>::max();
	if(value <= double(std::numeric_limits<int32>::min()))
		return std::numeric_limits<int32>::min();
	return int32(value);
}

inline int32 floorInt32(double value)
{
	return saturatingInt32(std::floor(value));
}

inline int32 ceilInt32(double value)
{
	return saturatingInt32(std::ceil(value));
}

// A floating-point rectangle's integer cover: floor(x + 1e-13), floor(y + 1e-13),
// ceil(x + width - 1e-13), ceil(y + height - 1e-13).
inline Rect integerRect(double x, double y, double width, double height)
{
	return Rect(floorInt32(x + 1e-13), floorInt32(y + 1e-13), ceilInt32(x + width - 1e-13), ceilInt32(y + height - 1e-13));
}

// A rectangle's extent without overflow, whatever its edges.
inline int64 widthOf(const Rect& r)
{
	return int64(r.right) - r.left;
}

inline int64 heightOf(const Rect& r)
{
	return int64(r.bottom) - r.top;
}

// Floating-point values closer than this count as equal, or as zero.
constexpr double kEpsilon = 2.220446049250313e-16;

inline bool nearlyZero(double value)
{
	return std::abs(value) <= kEpsilon;
}

} // namespace Quillmark::GTK
