/*
 * Does the arithmetic of integer rectangles: hit tests, moving, overlap, union, subtraction,
 * centring and line clipping. Overlap, intersection and subtraction share one pattern, the larger
 * of the two near edges against the smaller of the two far edges. Nothing here sorts the edges, so
 * a rectangle can end up with right below left, which isEmpty reports as empty. Coordinates are
 * plain int32 except in line clipping, which computes in double.
 */
#include "base/Rect.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

bool Rect::pointInside(const Point& point) const
{
	// With edges 0 and 10, 0 is inside and 10 is not, so of two rectangles side by side just one
	// claims the shared edge.
	return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
}

bool Rect::rectInside(const Rect& other) const
{
	return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
}

Rect& Rect::moveTo(const Point& point)
{
	return offset(point.x - left, point.y - top);
}

Rect& Rect::offset(int32 dx, int32 dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
	return *this;
}

// Amounts are not limited: an inset of 6 on each side turns 0..10 into 6..4, which counts as
// empty. Negative amounts enlarge.
Rect& Rect::inset(int32 dl, int32 dt, int32 dr, int32 db)
{
	left += dl;
	top += dt;
	right -= dr;
	bottom -= db;
	return *this;
}

bool Rect::intersects(const Rect& other) const
{
	return overlapsHorizontally(other) && overlapsVertically(other);
}

bool Rect::overlapsHorizontally(const Rect& other) const
{
	// For 0..10 and 10..20 both sides are 10, so they overlap here, while overlapWidth gives 0.
	return std::max(left, other.left) <= std::min(right, other.right);
}

bool Rect::overlapsVertically(const Rect& other) const
{
	return std::max(top, other.top) <= std::min(bottom, other.bottom);
}

int32 Rect::overlapWidth(const Rect& other) const
{
	int32 overlap = std::min(right, other.right) - std::max(left, other.left);
	return overlap > 0 ? overlap : 0;
}

int32 Rect::overlapHeight(const Rect& other) const
{
	int32 overlap = std::min(bottom, other.bottom) - std::max(top, other.top);
	return overlap > 0 ? overlap : 0;
}

// Touching rectangles give a cut of zero width or height, separate ones the default rectangle. The
// cut is finished before result is written, so result may be one of the inputs.
void Rect::intersection(const Rect& other, Rect& result) const
{
	Rect cut(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
	         std::min(bottom, other.bottom));
	result = (cut.left > cut.right || cut.top > cut.bottom) ? Rect() : cut;
}

bool Rect::unite(const Rect& other)
{
	if(!isEmpty())
	{
		if(other.isEmpty())
			return false;
		left = std::min(left, other.left);
		top = std::min(top, other.top);
		right = std::max(right, other.right);
		bottom = std::max(bottom, other.bottom);
		return true;
	}
	if(other.isEmpty())
		return false;
	*this = other;
	return true;
}

// Unlike unite, this takes in empty rectangles as well: including the default one in 5,5,10,10
// gives 0,0,10,10.
bool Rect::include(const Rect& other)
{
	top = std::min(top, other.top);
	left = std::min(left, other.left);
	right = std::max(right, other.right);
	bottom = std::max(bottom, other.bottom);
	return !isEmpty();
}

bool Rect::subtract(const Rect& other)
{
	if(left >= other.left && top >= other.top && right <= other.right && bottom <= other.bottom)
	{
		*this = Rect();
		return false;
	}

	Rect cut(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
	         std::min(bottom, other.bottom));
	if(cut.right < cut.left)
		cut.right = cut.left;
	if(cut.bottom < cut.top)
		cut.bottom = cut.top;
	if(cut.getWidth() == 0 || cut.getHeight() == 0)
		return !isEmpty();

	// Only a strip across the full width or height can be cut away.
	if(cut.getWidth() >= getWidth())
	{
		// A strip through the middle would leave two pieces, and the upper one is kept: 0..10 less
		// 4..6 becomes 0..4.
		if(other.top > top)
			bottom = cut.top;
		else if(cut.bottom < bottom)
			top = cut.bottom;
	}
	if(cut.getHeight() >= getHeight())
	{
		if(cut.left > left)
			right = cut.left;
		else if(cut.right < right)
			left = cut.right;
	}
	return !isEmpty();
}

bool Rect::moveInside(const Rect& other)
{
	if(getWidth() > other.getWidth() || getHeight() > other.getHeight())
		return false;
	// Other is at least as large, so at most one side sticks out in each direction and one move is
	// enough.
	if(left < other.left)
		offset(other.left - left, 0);
	else if(right > other.right)
		offset(other.right - right, 0);
	if(top < other.top)
		offset(0, other.top - top);
	else if(bottom > other.bottom)
		offset(0, other.bottom - bottom);
	return true;
}

void Rect::centerInside(const Rect& other)
{
	centerHorizontally(other);
	centerVertically(other);
}

void Rect::centerHorizontally(const Rect& other)
{
	int32 width = getWidth();
	left = other.left + (other.getWidth() - width) / 2;
	right = left + width;
}

void Rect::centerVertically(const Rect& other)
{
	int32 height = getHeight();
	top = other.top + (other.getHeight() - height) / 2;
	bottom = top + height;
}

void Rect::constrain(Point& point) const
{
	if(point.x < left)
		point.x = left;
	else if(point.x > right)
		point.x = right;
	if(point.y < top)
		point.y = top;
	else if(point.y > bottom)
		point.y = bottom;
}

bool Rect::lineInside(const Point& p1, const Point& p2) const
{
	return pointInside(p1) && pointInside(p2);
}

bool Rect::clipLine(Point& p1, Point& p2) const
{
	if(lineInside(p1, p2))
		return true;

	const double dx = double(p2.x) - double(p1.x);
	const double dy = double(p2.y) - double(p1.y);
	double t0 = 0;
	double t1 = 1;
	// Each row holds p and q such that the points p1 + t * (dx, dy) on the inner side of one edge
	// satisfy t * p <= q. A negative p raises the entry t0, a positive p lowers the exit t1. For a
	// rectangle 0,0,10,10 and a line from (-10, 5) to (30, 5), t0 becomes 0.25 and t1 0.5, giving
	// (0, 5) and (10, 5).
	const double tests[4][2] = {
	    {-dx, double(p1.x) - left},
	    {dx, double(right) - p1.x},
	    {-dy, double(p1.y) - top},
	    {dy, double(bottom) - p1.y},
	};
	for(const auto& test : tests)
	{
		double p = test[0];
		double q = test[1];
		if(p == 0)
		{
			if(q < 0)
				return false;
		}
		else if(p < 0)
		{
			double r = q / p;
			if(r > t1)
				return false;
			t0 = std::max(t0, r);
		}
		else
		{
			double r = q / p;
			if(r < t0)
				return false;
			t1 = std::min(t1, r);
		}
	}

	const Point start = p1;
	if(t1 < 1)
		p2 = Point(int32(start.x + std::trunc(dx * t1)), int32(start.y + std::trunc(dy * t1)));
	if(t0 > 0)
		p1 = Point(int32(start.x + std::trunc(dx * t0)), int32(start.y + std::trunc(dy * t0)));
	return true;
}

bool Rect::lineIntersects(const Point& p1, const Point& p2) const
{
	Point a = p1;
	Point b = p2;
	return clipLine(a, b);
}

void Rect::getPoint(int32 code, Point& point) const
{
	// Adding half the width avoids the sum of left and right, which could overflow.
	const int32 centerX = left + (right - left) / 2;
	const int32 centerY = top + (bottom - top) / 2;
	switch(code)
	{
	case kRectTop: point = Point(centerX, top); break;
	case kRectTopRight: point = Point(right, top); break;
	case kRectRight: point = Point(right, centerY); break;
	case kRectBottomRight: point = Point(right, bottom); break;
	case kRectBottom: point = Point(centerX, bottom); break;
	case kRectBottomLeft: point = Point(left, bottom); break;
	case kRectLeft: point = Point(left, centerY); break;
	case kRectTopLeft: point = Point(left, top); break;
	case kRectCenter: point = Point(centerX, centerY); break;
	default: break;
	}
}

} // namespace Quillmark
