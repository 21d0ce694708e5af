#pragma once
// An integer rectangle. For hit tests the left and top edges belong to it and the right and
// bottom edges do not; clamping and line clipping count the right and bottom edges in.

#include "base/Point.h"

namespace Quillmark {

class Rect
{
public:
	constexpr Rect() = default;
	constexpr Rect(int32 left, int32 top, int32 right, int32 bottom) : left(left), top(top), right(right), bottom(bottom) {}

	constexpr int32 getWidth() const { return right - left; }
	constexpr int32 getHeight() const { return bottom - top; }
	constexpr bool isEmpty() const { return right <= left || bottom <= top; }

	bool pointInside(const Point& point) const;
	bool rectInside(const Rect& other) const;

	Rect& moveTo(const Point& point);
	Rect& inset(int32 d) { return inset(d, d, d, d); }
	Rect& inset(int32 dx, int32 dy) { return inset(dx, dy, dx, dy); }
	Rect& inset(int32 dl, int32 dt, int32 dr, int32 db);

	// Touching rectangles intersect.
	bool intersects(const Rect& other) const;
	bool overlapsHorizontally(const Rect& other) const;
	bool overlapsVertically(const Rect& other) const;
	int32 overlapWidth(const Rect& other) const;
	int32 overlapHeight(const Rect& other) const;
	void intersection(const Rect& other, Rect& result) const;

	bool unite(const Rect& other);
	bool include(const Rect& other);
	bool subtract(const Rect& other);
	bool moveInside(const Rect& other);
	void centerInside(const Rect& other);
	void centerHorizontally(const Rect& other);
	void centerVertically(const Rect& other);

	void constrain(Point& point) const;
	bool lineInside(const Point& p1, const Point& p2) const;
	bool clipLine(Point& p1, Point& p2) const;
	bool lineIntersects(const Point& p1, const Point& p2) const;
	// A code outside the nine positions leaves the point unchanged.
	void getPoint(int32 code, Point& point) const;

	constexpr bool operator==(const Rect& other) const
	{
		return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
	}
	constexpr bool operator!=(const Rect& other) const { return !(*this == other); }

	int32 left = 0;
	int32 top = 0;
	int32 right = 0;
	int32 bottom = 0;

private:
	Rect& offset(int32 dx, int32 dy);
};

} // namespace Quillmark
