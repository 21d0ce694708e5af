#include "base/Point.h"

#include "base/Rect.h"

#include <cmath>

namespace Quillmark {

double Point::distance(const Point& other) const
{
	double dx = double(other.x) - double(x);
	double dy = double(other.y) - double(y);
	return std::sqrt(dx * dx + dy * dy);
}

double Point::length() const
{
	return Point().distance(*this);
}

double Point::angleTo(const Point& other) const
{
	return std::atan((double(other.y) - double(y)) / (double(other.x) - double(x)));
}

Point Point::projectOnto(const Point& vector) const
{
	double vx = vector.x;
	double vy = vector.y;
	double divisor = vx * vx + vy * vy;
	if(divisor == 0)
		divisor = 1;
	double t = (double(x) * vx + double(y) * vy) / divisor;
	return Point(int32(std::trunc(vx * t)), int32(std::trunc(vy * t)));
}

bool Point::isInDirection(int32 code, const Point& other) const
{
	switch(code)
	{
	case kRectTop: return y < other.y;
	case kRectTopRight: return y < other.y && x > other.x;
	case kRectRight: return x > other.x;
	case kRectBottomRight: return y > other.y && x > other.x;
	case kRectBottom: return y > other.y;
	case kRectBottomLeft: return y > other.y && x < other.x;
	case kRectLeft: return x < other.x;
	case kRectTopLeft: return y < other.y && x < other.x;
	case kRectCenter: return x == other.x && y == other.y;
	default: return false;
	}
}

bool Point::isInside(const Rect& rect) const
{
	return rect.pointInside(*this);
}

bool Point::constrainTo(const Rect& rect)
{
	rect.constrain(*this);
	return true;
}

} // namespace Quillmark
