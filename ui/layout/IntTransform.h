#pragma once
// A small integer transform for frames of film strips: coordinates are divided by a divisor,
// then an offset is taken off.

#include "core/Geometry.h"

#include <cstdint>

namespace Quillmark::UI::Layout {

class IntTransform
{
public:
	IntTransform() = default;
	explicit IntTransform(Geometry::IntPoint offset) : offset(offset) {}

	static IntTransform identity() { return {}; }

	Geometry::IntPoint map(Geometry::IntPoint point) const
	{
		return {divide(point.x, divisor.x) - offset.x, divide(point.y, divisor.y) - offset.y};
	}
	// A rectangle by its corners (left, top) and (right, bottom).
	Geometry::IntRect map(const Geometry::IntRect& rect) const
	{
		Geometry::IntPoint topLeft = map(rect.origin);
		Geometry::IntPoint bottomRight = map(Geometry::IntPoint{rect.right(), rect.bottom()});
		return {topLeft, {bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}};
	}

	IntTransform& operator+=(Geometry::IntPoint point)
	{
		offset.x += point.x;
		offset.y += point.y;
		return *this;
	}
	IntTransform& operator*=(Geometry::IntPoint point)
	{
		divisor.x *= point.x;
		divisor.y *= point.y;
		return *this;
	}
	void clearOffset() { offset = {}; }

	Geometry::IntPoint offset;
	Geometry::IntPoint divisor{1, 1};

private:
	// A divisor of 0 (a strip of no frames) would divide by zero: such coordinates stay.
	static int32 divide(int32 value, int32 by)
	{
		if(by == 1 || by == 0 || (by == -1 && value == INT32_MIN))
			return value;
		return value / by;
	}
};

} // namespace Quillmark::UI::Layout
