/*
 * Holds the outline as origin, size and four radii, built from loose numbers or from an integer
 * Rect given by its edges. The constructors that take values all end in the one with eight
 * numbers, which stores them as given.
 */
#pragma once
// A floating-point rectangle with a radius per corner.

#include "base/Rect.h"

namespace Quillmark::GTK {

struct RoundRect
{
	double x = 0;
	double y = 0;
	double width = 0;
	double height = 0;
	double topLeft = 0;
	double topRight = 0;
	double bottomRight = 0;
	double bottomLeft = 0;

	RoundRect() = default;
	RoundRect(double x, double y, double width, double height, double radius)
	: RoundRect(x, y, width, height, radius, radius, radius, radius)
	{
	}
	RoundRect(double x, double y, double width, double height, double topLeft, double topRight, double bottomRight,
	          double bottomLeft)
	: x(x), y(y), width(width), height(height), topLeft(topLeft), topRight(topRight), bottomRight(bottomRight),
	  bottomLeft(bottomLeft)
	{
	}
	RoundRect(const Rect& rect, double radius) : RoundRect(rect, radius, radius, radius, radius) {}
	// The edges become double before the subtraction, so the full int32 range fits: left
	// -2000000000 and right 2000000000 give width 4000000000.
	RoundRect(const Rect& rect, double topLeft, double topRight, double bottomRight, double bottomLeft)
	: RoundRect(rect.left, rect.top, double(rect.right) - rect.left, double(rect.bottom) - rect.top, topLeft, topRight,
	            bottomRight, bottomLeft)
	{
	}
	// Inset by half the stroke width on every side, so that a stroke of that width stays inside.
	RoundRect(const Rect& rect, double radius, double strokeWidth)
	: RoundRect(rect, radius, radius, radius, radius, strokeWidth)
	{
	}
	// Edges 0 and 10 with a stroke of 2 give x 1 and width 8. The radii stay as given and apply to
	// the inset outline.
	RoundRect(const Rect& rect, double topLeft, double topRight, double bottomRight, double bottomLeft, double strokeWidth)
	: RoundRect(rect.left + strokeWidth / 2, rect.top + strokeWidth / 2, double(rect.right) - rect.left - strokeWidth,
	            double(rect.bottom) - rect.top - strokeWidth, topLeft, topRight, bottomRight, bottomLeft)
	{
	}
};

} // namespace Quillmark::GTK
