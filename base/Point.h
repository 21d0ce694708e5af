#pragma once
// An integer point; the y axis points down.

#include "base/Types.h"

namespace Quillmark {

class Rect;

// The nine positions on a rectangle, and the directions from a point, clockwise from the top.
enum RectPosition : int32
{
	kRectTop = 0,
	kRectTopRight = 1,
	kRectRight = 2,
	kRectBottomRight = 3,
	kRectBottom = 4,
	kRectBottomLeft = 5,
	kRectLeft = 6,
	kRectTopLeft = 7,
	kRectCenter = 8
};

class Point
{
public:
	constexpr Point() = default;
	constexpr Point(int32 x, int32 y) : x(x), y(y) {}

	double distance(const Point& other) const;
	double length() const;
	// Computed from the quotient dy / dx, so it lies between -pi/2 and pi/2.
	double angleTo(const Point& other) const;
	Point projectOnto(const Point& vector) const;
	bool isInDirection(int32 code, const Point& other) const;
	bool isInside(const Rect& rect) const;
	// Clamps into the rectangle, right and bottom edges included.
	bool constrainTo(const Rect& rect);

	constexpr bool operator==(const Point& other) const { return x == other.x && y == other.y; }
	constexpr bool operator!=(const Point& other) const { return !(*this == other); }

	int32 x = 0;
	int32 y = 0;
};

} // namespace Quillmark
