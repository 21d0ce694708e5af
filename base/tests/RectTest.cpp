/*
 * Pins down the integer geometry of Rect and Point, mostly through tables of inputs and expected
 * results. The far edges are the recurring subtlety: pointInside() and lineInside() leave right
 * and bottom out, while constrain(), intersects() and clipLine() count them in. In the tables,
 * operations that change their object or arguments run on fresh copies, so cases do not affect one
 * another.
 */
#include "base/Rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace Quillmark {
// gtest finds this by argument-dependent lookup, so it has to stand in the namespace of Rect;
// otherwise a failure could show just raw bytes.
void PrintTo(const Rect& r, std::ostream* out)
{
	*out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
void PrintTo(const Point& p, std::ostream* out)
{
	*out << "(" << p.x << ", " << p.y << ")";
}
} // namespace Quillmark

using namespace Quillmark;

TEST(Rect, HitTestsAndClamping)
{
	const Rect r(0, 0, 10, 10);
	EXPECT_TRUE(r.pointInside({0, 0}));
	EXPECT_TRUE(r.pointInside({9, 9}));
	EXPECT_FALSE(r.pointInside({10, 5}));
	EXPECT_FALSE(r.pointInside({5, 10}));
	EXPECT_TRUE(Point(3, 3).isInside(r));

	Point p(15, -3);
	// 15 is pulled to 10, a coordinate that pointInside() rejects: clamping includes the far edge.
	r.constrain(p);
	EXPECT_EQ(p, Point(10, 0));
	Point q(-4, 12);
	EXPECT_TRUE(q.constrainTo(r));
	EXPECT_EQ(q, Point(0, 10));

	EXPECT_TRUE(r.rectInside(Rect(0, 0, 10, 10)));
	EXPECT_FALSE(r.rectInside(Rect(1, 1, 11, 5)));
	EXPECT_TRUE(Rect(5, 5, 5, 9).isEmpty());
	EXPECT_TRUE(Rect(5, 5, 9, 4).isEmpty());
}

TEST(Rect, TouchingRectanglesIntersect)
{
	struct Case
	{
		Rect a, b;
		bool intersects;
		int32 overlapWidth, overlapHeight;
		Rect intersection;
	};
	// Both overlaps are measured on their own axis and stop at 0: the second pair is one unit
	// apart in x, so its width is 0 while its height is still 10.
	const Case cases[] = {
	    {{0, 0, 10, 10}, {10, 0, 20, 10}, true, 0, 10, {10, 0, 10, 10}},
	    {{0, 0, 10, 10}, {11, 0, 20, 10}, false, 0, 10, {0, 0, 0, 0}},
	    {{0, 0, 10, 10}, {5, 5, 20, 20}, true, 5, 5, {5, 5, 10, 10}},
	    {{0, 0, 10, 10}, {2, 12, 4, 14}, false, 2, 0, {0, 0, 0, 0}},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(c.a.intersects(c.b), c.intersects);
		EXPECT_EQ(c.b.intersects(c.a), c.intersects);
		EXPECT_EQ(c.a.overlapWidth(c.b), c.overlapWidth);
		EXPECT_EQ(c.a.overlapHeight(c.b), c.overlapHeight);
		// Filled with odd values so that a miss must be seen to write zeros.
		Rect result(1, 2, 3, 4);
		c.a.intersection(c.b, result);
		EXPECT_EQ(result, c.intersection);
	}
	EXPECT_TRUE(Rect(0, 0, 10, 10).overlapsHorizontally(Rect(10, 50, 20, 60)));
	EXPECT_FALSE(Rect(0, 0, 10, 10).overlapsVertically(Rect(10, 50, 20, 60)));
}

TEST(Rect, UniteAndInclude)
{
	Rect empty;
	EXPECT_TRUE(empty.unite(Rect(5, 5, 8, 8)));
	EXPECT_EQ(empty, Rect(5, 5, 8, 8));

	Rect r(0, 0, 10, 10);
	EXPECT_FALSE(r.unite(Rect(30, 30, 30, 40)));
	EXPECT_EQ(r, Rect(0, 0, 10, 10));
	EXPECT_TRUE(r.unite(Rect(-2, 3, 4, 12)));
	EXPECT_EQ(r, Rect(-2, 0, 10, 12));

	Rect bothEmpty;
	EXPECT_FALSE(bothEmpty.unite(Rect(4, 4, 4, 4)));
	EXPECT_EQ(bothEmpty, Rect());

	Rect i(0, 0, 10, 10);
	// Unlike unite(), include() counts an empty rectangle's corner, so the result grows to 20.
	EXPECT_TRUE(i.include(Rect(20, 20, 20, 20)));
	EXPECT_EQ(i, Rect(0, 0, 20, 20));
}

TEST(Rect, SubtractCutsOnlyWholeStrips)
{
	struct Case
	{
		Rect cover;
		Rect expected;
		bool result;
	};
	// A cover cuts only if it spans the full width or height: {0, 5, 10, 20} leaves the strip
	// above 5, while {2, 2, 4, 4} would leave a hole and changes nothing. The answer tells whether
	// something remains, not whether something was cut.
	const Case cases[] = {
	    {{0, 5, 10, 20}, {0, 0, 10, 5}, true},
	    {{-5, -5, 5, 20}, {5, 0, 10, 10}, true},
	    {{2, 2, 4, 4}, {0, 0, 10, 10}, true},
	    {{-1, -1, 11, 11}, {0, 0, 0, 0}, false},
	    {{-3, -3, 13, 4}, {0, 4, 10, 10}, true},
	    {{7, -3, 13, 13}, {0, 0, 7, 10}, true},
	    {{20, 20, 30, 30}, {0, 0, 10, 10}, true},
	    {{10, 0, 20, 10}, {0, 0, 10, 10}, true},
	};
	for(const Case& c : cases)
	{
		Rect r(0, 0, 10, 10);
		EXPECT_EQ(r.subtract(c.cover), c.result);
		EXPECT_EQ(r, c.expected);
	}
}

TEST(Rect, MovingAndCentring)
{
	Rect small(0, 0, 3, 3);
	// The spare 7 units halve to 3, rounding down.
	small.centerInside(Rect(0, 0, 10, 10));
	EXPECT_EQ(small, Rect(3, 3, 6, 6));

	Rect wide(0, 0, 4, 2);
	wide.centerHorizontally(Rect(10, 10, 20, 20));
	EXPECT_EQ(wide, Rect(13, 0, 17, 2));
	wide.centerVertically(Rect(10, 10, 20, 20));
	EXPECT_EQ(wide, Rect(13, 14, 17, 16));

	Rect m(8, 8, 12, 12);
	EXPECT_TRUE(m.moveInside(Rect(0, 0, 10, 10)));
	EXPECT_EQ(m, Rect(6, 6, 10, 10));
	Rect n(-3, 2, 1, 5);
	EXPECT_TRUE(n.moveInside(Rect(0, 0, 10, 10)));
	EXPECT_EQ(n, Rect(0, 2, 4, 5));
	Rect tooWide(0, 0, 20, 5);
	EXPECT_FALSE(tooWide.moveInside(Rect(0, 0, 10, 10)));
	EXPECT_EQ(tooWide, Rect(0, 0, 20, 5));

	Rect moved(1, 2, 4, 6);
	moved.moveTo({10, 20});
	EXPECT_EQ(moved, Rect(10, 20, 13, 24));
	moved.inset(1);
	EXPECT_EQ(moved, Rect(11, 21, 12, 23));
	moved.inset(-1, -2);
	EXPECT_EQ(moved, Rect(10, 19, 13, 25));
	// Left 10 + 1 passes right 13 - 3, so the result runs from 11 to 10: inset() does not stop at
	// empty.
	moved.inset(1, 2, 3, 4);
	EXPECT_EQ(moved, Rect(11, 21, 10, 21));
}

TEST(Rect, LineClipping)
{
	const Rect r(0, 0, 10, 10);
	struct Case
	{
		Point p1, p2;
		bool result;
		Point clipped1, clipped2;
	};
	const Case cases[] = {
	    {{0, 0}, {20, 0}, true, {0, 0}, {10, 0}},
	    {{-5, 20}, {15, 20}, false, {-5, 20}, {15, 20}},
	    {{2, 2}, {5, 5}, true, {2, 2}, {5, 5}},
	    {{-10, 5}, {20, 5}, true, {0, 5}, {10, 5}},
	    {{5, -10}, {5, 30}, true, {5, 0}, {5, 10}},
	    {{-5, -5}, {-1, 20}, false, {-5, -5}, {-1, 20}},
	};
	for(const Case& c : cases)
	{
		Point a = c.p1, b = c.p2;
		// Has to run before clipLine(), which may move a and b when it succeeds.
		EXPECT_EQ(r.lineIntersects(a, b), c.result);
		EXPECT_EQ(a, c.p1);
		EXPECT_EQ(r.clipLine(a, b), c.result);
		EXPECT_EQ(a, c.clipped1);
		EXPECT_EQ(b, c.clipped2);
	}
	EXPECT_TRUE(r.lineInside({0, 0}, {9, 9}));
	EXPECT_FALSE(r.lineInside({0, 0}, {10, 9}));
}

TEST(Rect, PositionCodes)
{
	const Rect r(0, 0, 5, 5);
	// Codes go clockwise from the top middle, with 8 as the centre; half of 5 is 2.
	const Point expected[] = {{2, 0}, {5, 0}, {5, 2}, {5, 5}, {2, 5}, {0, 5}, {0, 2}, {0, 0}, {2, 2}};
	for(int32 code = 0; code <= 8; code++)
	{
		Point p(-1, -1);
		r.getPoint(code, p);
		EXPECT_EQ(p, expected[code]) << code;
	}
	Point untouched(7, 7);
	r.getPoint(9, untouched);
	r.getPoint(-1, untouched);
	EXPECT_EQ(untouched, Point(7, 7));

	const Point from(0, 5);
	const bool answers[] = {false, false, true, false, false, false, false, false, false};
	const Point to(5, 5);
	for(int32 code = 0; code <= 8; code++)
		EXPECT_EQ(to.isInDirection(code, from), answers[code]) << code;
	// Up and to the right of from, this point answers to the diagonal code 1 and to code 0 as
	// well.
	EXPECT_TRUE(Point(5, 0).isInDirection(1, from));
	EXPECT_TRUE(Point(5, 0).isInDirection(0, from));
	EXPECT_TRUE(Point(-1, 9).isInDirection(5, from));
	EXPECT_TRUE(Point(-1, 0).isInDirection(7, from));
	EXPECT_TRUE(from.isInDirection(8, from));
	EXPECT_FALSE(from.isInDirection(9, from));
}

TEST(Point, Measures)
{
	EXPECT_DOUBLE_EQ(Point(3, 4).length(), 5.0);
	EXPECT_DOUBLE_EQ(Point(1, 1).distance({4, 5}), 5.0);
	EXPECT_DOUBLE_EQ(Point(0, 0).angleTo({1, 1}), std::numbers::pi / 4);
	// The opposite direction gives the same angle, as a slope would; the vertical pair below does
	// differ in sign.
	EXPECT_DOUBLE_EQ(Point(0, 0).angleTo({-1, -1}), std::numbers::pi / 4);
	EXPECT_DOUBLE_EQ(Point(0, 0).angleTo({0, 3}), std::numbers::pi / 2);
	EXPECT_DOUBLE_EQ(Point(0, 0).angleTo({0, -3}), -std::numbers::pi / 2);

	EXPECT_EQ(Point(5, 7).projectOnto({0, 0}), Point(0, 0));
	EXPECT_EQ(Point(5, 7).projectOnto({1, 0}), Point(5, 0));
	EXPECT_EQ(Point(3, 1).projectOnto({2, 2}), Point(2, 2));
	// Dot product -6 over squared length 5 is -1.2, and (-2.4, -1.2) becomes (-2, -1), not the
	// (-3, -2) that rounding down would give.
	EXPECT_EQ(Point(-3, 0).projectOnto({2, 1}), Point(-2, -1));
}
