/*
 * Checks shapes described as lists of corners with radii: the list utilities, the merging of
 * neighbours, and the way from a Description through ShapePoints to a path, a flattened outline or
 * triangles. Paths are compared as strings of element letters collected by ElementKinds. Rendering
 * is checked on single pixels of an offscreen bitmap, at scales that take the path route and the
 * triangle route.
 */
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace Quillmark::GTK::ComplexShape {
namespace {

// Counts the elements of a built path: 'M' begin, 'L' line, 'C' curve, 'Z' end.
struct ElementKinds : public Graphics::IGraphicsPathAccessor
{
	std::string kinds;
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// Constant counts, because the object lives on the test's stack and must not be deleted
	// through release().
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult beginFigure(Graphics::PointF, bool) override { return add('M'); }
	tresult endFigure(bool) override { return add('Z'); }
	tresult addLine(Graphics::PointF) override { return add('L'); }
	tresult addBezier(Graphics::PointF, Graphics::PointF, Graphics::PointF) override { return add('C'); }
	tresult addQuadratic(Graphics::PointF, Graphics::PointF) override { return add('Q'); }
	tresult addRect(const Graphics::RectF&) override { return add('R'); }
	tresult addPath(Graphics::IGraphicsPath*, bool) override { return add('P'); }
	// Reports success for every element, so the builder carries on and the string shows the whole
	// path in order.
	tresult add(char kind)
	{
		kinds += kind;
		return ResultOk;
	}
};

// A rectangle at the origin with the same radius at all four corners, used as raw material by most
// tests here.
Description rectangle(double width, double height, double radius)
{
	Description description;
	appendRectCorners(description.corners, RoundRect(0, 0, width, height, radius));
	return description;
}

TEST(ComplexShapes, CornerListUtilities)
{
	// Two radii of 15 need 30 along a side of 20, so they are cut to 20 / 2 = 10.
	CornerList corners = rectangle(100, 20, 15).corners;
	limitRadii(corners);
	for(const Corner& c : corners)
		EXPECT_EQ(c.radius, 10);

	CornerList three;
	// appendCorner returns the list, so the innermost call runs first: the order is (10, 0), (0,
	// 0), (0, 5).
	appendCorner(appendCorner(appendCorner(three, 10, 0, 0), 0, 0, 0), 0, 5, 0);
	Graphics::RectF bounds = getBounds(three);
	EXPECT_EQ((std::array{bounds.x, bounds.y, bounds.width, bounds.height}), (std::array{0.0, 0.0, 10.0, 5.0}));
	// An empty list gives a reversed rectangle with a negative width, so callers have to tell this
	// case apart before using the bounds.
	Graphics::RectF none = getBounds({});
	EXPECT_EQ((std::array{none.x, none.width}), (std::array{2147483647.0, -2147483647.0}));

	EXPECT_EQ(indexOf(three, {0, 0}), 1);
	EXPECT_FALSE(contains(three, {1, 1}));
	// nearest returns a pointer into the list itself, and null when the list is empty.
	EXPECT_EQ(nearest(three, {9, 1}), &three[0]);
	EXPECT_EQ(nearest({}, {0, 0}), nullptr);
	EXPECT_TRUE(remove(three, {0, 0, 0}));
	EXPECT_FALSE(remove(three, {0, 0, 0}));
	insertAt(three, 5, {1, 1, 0}); // past the end: nothing
	// Inserting before the end adds nothing either, unlike the standard containers; the size stays
	// at the 2 left by the removal.
	insertBefore(three, three.end(), {1, 1, 0});
	EXPECT_EQ(three.size(), 2u);
	offset(three, 1, 2);
	EXPECT_EQ(three[0].x, 11);

	// A corner outside the top edge's middle goes between the two top corners.
	CornerList square = rectangle(10, 10, 0).corners;
	insertOnOutline(square, {5, -3, 0});
	EXPECT_EQ(indexOf(square, {5, -3}), 1);

	CornerList inner = rectangle(4, 4, 0).corners;
	offset(inner, 2, 2);
	// The outer outline comes first: the inner one spans 2 to 6 and lies within 0 to 10.
	EXPECT_TRUE(boundsInside(rectangle(10, 10, 0).corners, inner));
	EXPECT_FALSE(boundsInside(inner, rectangle(10, 10, 0).corners));
	EXPECT_TRUE(boundsIntersect(inner, rectangle(10, 10, 0).corners));
}

TEST(ComplexShapes, AdjacentOutlinesMergeAlongTheirSharedEdge)
{
	CornerList left = rectangle(10, 10, 0).corners;
	CornerList right = rectangle(10, 10, 0).corners;
	offset(right, 10, 0);
	// The result goes into the first list. The corners on the shared edge at x = 10 vanish,
	// leaving 4 of the 8.
	mergeAdjacent(left, right);
	ASSERT_EQ(left.size(), 4u);
	Graphics::RectF merged = getBounds(left);
	EXPECT_EQ((std::array{merged.x, merged.width, merged.height}), (std::array{0.0, 20.0, 10.0}));

	CornerList apart = rectangle(10, 10, 0).corners;
	CornerList far = rectangle(10, 10, 0).corners;
	offset(far, 30, 0);
	// A gap of 20 lies between these two, so the first list stays as it was.
	mergeAdjacent(apart, far);
	EXPECT_EQ(apart.size(), 4u);
}

TEST(ComplexShapes, PathsAndFlattening)
{
	// Sharp corners draw as a plain polygon; rounded ones add a curve each.
	auto square = Core::ReferencePtr<ShapePoints>::adopt(new ShapePoints(rectangle(10, 10, 0)));
	ElementKinds plain;
	buildPath(plain, *square);
	EXPECT_EQ(plain.kinds, "MLLLZ");
	auto rounded = Core::ReferencePtr<ShapePoints>::adopt(new ShapePoints(rectangle(10, 10, 3)));
	ElementKinds curves;
	buildPath(curves, *rounded);
	// Four curves but only three lines, since closing the figure draws the last side.
	EXPECT_EQ(curves.kinds, "MCLCLCLCZ");
	// The top-left corner: the outline arrives up the left side at y = 3 and leaves along the top
	// at x = 3. The factor 0.4477 is 1 - 0.5523, the usual constant for approximating a quarter
	// circle with a Bézier curve.
	const ShapePoints::Segment& first = rounded->getSegments()[0];
	EXPECT_NEAR(first.entry.y, 3, 1e-9);
	EXPECT_NEAR(first.exit.x, 3, 1e-9);
	EXPECT_NEAR(first.control1.y, 3 * 0.4477152502, 1e-9);

	// Scale 2, line width 0: k = ceil(3 × 1 × 2) = 6 steps, 7 points per corner.
	EXPECT_EQ(flatten(*rounded, 0, 2).count(), 4u * 7);
	Description huge = rectangle(1e9, 1e9, 1e8);
	auto hugePoints = Core::ReferencePtr<ShapePoints>::adopt(new ShapePoints(huge));
	// The steps per corner are capped at 1024, hence 1025 points; otherwise a radius of 1e8 would
	// need hundreds of millions.
	EXPECT_EQ(flatten(*hugePoints, 0, 2).count(), 4u * 1025); // bounded

	Description broken = rectangle(10, 10, 2);
	// A single coordinate that is not a number suppresses the whole shape: no path element, no
	// outline, no triangles.
	broken.corners[2].x = std::numeric_limits<double>::quiet_NaN();
	auto brokenPoints = Core::ReferencePtr<ShapePoints>::adopt(new ShapePoints(broken));
	ElementKinds nothing;
	buildPath(nothing, *brokenPoints);
	EXPECT_EQ(nothing.kinds, "");
	EXPECT_TRUE(flatten(*brokenPoints, 1, 2).isEmpty());
	EXPECT_TRUE(triangulate(flatten(*brokenPoints, 1, 2)).empty());
}

// Draws a rounded rectangle from 5 to 35 and returns one pixel. x and y are in points and are
// multiplied by the scale to find it.
uint32 renderedAt(double scale, int32 mode, int32 x, int32 y)
{
	Bitmap bitmap(40, 40, 0, scale);
	auto offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&bitmap));
	ViewDrawPort view(*offscreen, 0, 0, {0, 0, 40, 40});
	Description description = rectangle(30, 30, 8);
	offset(description.corners, 5, 5);
	auto points = Core::ReferencePtr<ShapePoints>::adopt(new ShapePoints(description));
	Renderer renderer;
	// Without smoothing a pixel is either the full colour or 0, so exact comparisons hold.
	renderer.antialias = false;
	renderer.draw(*view.getDevice(), *points, mode);
	return Testing::pixelAt(bitmap.getDefaultRepresentation().bitmap, int32(x * scale), int32(y * scale));
}

TEST(ComplexShapes, RenderersDrawPathsAndMeshes)
{
	Renderer defaults;
	EXPECT_EQ(defaults.strokeColor, 0xFFFF0000u);
	EXPECT_EQ(defaults.fillColor, 0xFFFFCC66u);
	EXPECT_EQ(defaults.lineWidth, 2.0);
	// As a path at scale 1, as triangles at scale 2: the same picture.
	for(double scale : {1.0, 2.0})
	{
		EXPECT_EQ(renderedAt(scale, Graphics::kDrawFill, 20, 20), 0xFFFFCC66u) << scale;
		// The corner's circle has its centre at (13, 13) and radius 8, while (6, 6) is 7 × 1.414 =
		// 9.9 away and so outside.
		EXPECT_EQ(renderedAt(scale, Graphics::kDrawFill, 6, 6), 0u) << scale; // cut off by the corner
		// The line of width 2 is centred on the top edge at y = 5 and covers 4 to 6; the middle of
		// the shape stays empty.
		EXPECT_EQ(renderedAt(scale, Graphics::kDrawStroke, 20, 5), 0xFFFF0000u) << scale;
		EXPECT_EQ(renderedAt(scale, Graphics::kDrawStroke, 20, 20), 0u) << scale;
	}
	EXPECT_EQ(renderedAt(1, 0, 20, 20), 0u); // the default mode 0 draws nothing

	RoundRect inset(Rect(0, 0, 10, 10), 2, 2);
	// The rectangle shrinks by 1 on each side, to x = 1 and width 10 - 2 = 8, while the corner
	// radius stays 2.
	EXPECT_EQ((std::array{inset.x, inset.width, inset.topLeft}), (std::array{1.0, 8.0, 2.0}));
}

} // namespace
} // namespace Quillmark::GTK::ComplexShape
