/*
 * Checks shapes built as paths, the arcs and drawing of the library's path objects, and the
 * triangles that cover a polygon. Path tests replay a finished path into PathElements, compare the
 * sequence of elements as letters, then look at single points. Drawing tests read pixels back from
 * a small bitmap. Triangulation tests mostly measure the result instead of listing it, by area and
 * by where each triangle's centre lies. The library path tests assert a loaded factory before they
 * build anything, while the polygon test takes the factory away for a scope to see null results.
 */
#include "graphics/gtk/DevicePaths.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace Quillmark::GTK {
namespace {

// The elements of a path as they are replayed.
struct PathElements : public Graphics::IGraphicsPathAccessor
{
	struct Element
	{
		char kind; // 'M' begin, 'L' line, 'C' curve, 'Z' end
		Graphics::PointF points[3];
		bool flag;
	};
	std::vector<Element> elements;

	// The whole replay happens here, so the list is complete once the object exists. A path
	// without the replay interface leaves it empty, and kinds() is then the empty string.
	explicit PathElements(Graphics::IGraphicsPath* path)
	{
		IPtr<Graphics::IGraphicsPathAccessible> accessible = queryInterfaceOf<Graphics::IGraphicsPathAccessible>(path);
		if(accessible)
			accessible->replay(*this);
	}
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// Recorders live on the stack, so references aren't counted and release never deletes.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult beginFigure(Graphics::PointF p, bool filled) override { return add('M', {p}, filled); }
	tresult endFigure(bool closed) override { return add('Z', {}, closed); }
	tresult addLine(Graphics::PointF p) override { return add('L', {p}); }
	tresult addBezier(Graphics::PointF a, Graphics::PointF b, Graphics::PointF c) override { return add('C', {a, b, c}); }
	// Quadratics, rectangles and nested paths are refused and leave no element, so a path
	// replaying any of them shows fewer letters in kinds().
	tresult addQuadratic(Graphics::PointF, Graphics::PointF) override { return ResultFalse; }
	tresult addRect(const Graphics::RectF&) override { return ResultFalse; }
	tresult addPath(Graphics::IGraphicsPath*, bool) override { return ResultFalse; }

	tresult add(char kind, std::initializer_list<Graphics::PointF> points, bool flag = false)
	{
		// The array holds three points at most; the callers above pass none, one or three.
		Element e{kind, {}, flag};
		std::copy(points.begin(), points.end(), e.points);
		elements.push_back(e);
		return ResultOk;
	}
	// The kinds as text, and the end point of element i.
	std::string kinds() const
	{
		std::string result;
		for(const Element& e : elements)
			result += e.kind;
		return result;
	}
	// A curve ends at its third point, the first two being its control points. Begin and line have
	// only the one.
	Graphics::PointF end(size_t i) const { return elements[i].points[elements[i].kind == 'C' ? 2 : 0]; }
};

void expectPoint(Graphics::PointF p, double x, double y)
{
	EXPECT_NEAR(p.x, x, 1e-6);
	EXPECT_NEAR(p.y, y, 1e-6);
}

TEST(DevicePaths, RoundRectangleCornersAndSides)
{
	PathElements path(createRoundRectPath(0, 0, 40, 30, 5));
	ASSERT_EQ(path.kinds(), "MLCLCLCLCZ");
	EXPECT_TRUE(path.elements[0].flag);
	expectPoint(path.end(0), 5, 0);
	expectPoint(path.end(1), 35, 0);
	// Both control points lie 5 * 0.5522848 = 2.7614238 from the corner at (40, 0), which puts the
	// first at 40 - 2.7614238 = 37.2385762.
	expectPoint(path.elements[2].points[0], 37.2385762, 0);
	expectPoint(path.elements[2].points[1], 40, 2.7614238);
	expectPoint(path.end(2), 40, 5);
	// The lower corners are half a unit larger than the upper ones: with 5.5 in place of 5, the
	// side ends at 30 - 5.5 = 24.5 and the bottom starts at 40 - 5.5 = 34.5.
	expectPoint(path.end(3), 40, 24.5);
	expectPoint(path.end(4), 34.5, 30);
	expectPoint(path.end(5), 5.5, 30);
	expectPoint(path.end(6), 0, 24.5);
	expectPoint(path.end(7), 0, 5);
	expectPoint(path.end(8), 5, 0);
	EXPECT_TRUE(path.elements[9].flag);

	// A negative radius isn't refused: for this 40 by 30 rectangle the outline starts at x = 4.
	expectPoint(PathElements(createRoundRectPath(0, 0, 40, 30, -1)).end(0), 4, 0);
	// r = 5 = w / 2: no straight top segment.
	PathElements small(createRoundRectPath(Rect(0, 0, 10, 10), 20));
	EXPECT_EQ(small.kinds().substr(0, 2), "MC");
	expectPoint(small.end(0), 5, 0);
}

TEST(DevicePaths, PieSlicesStepByDegrees)
{
	PathElements quarter(createPiePath(0, 0, 100, 100, 0, float(std::numbers::pi / 2)));
	// The centre, the start point, 90 steps, the centre again.
	ASSERT_EQ(quarter.elements.size(), 1 + 1 + 90 + 1 + 1u);
	expectPoint(quarter.end(0), 50, 50);
	expectPoint(quarter.end(1), 100, 50);
	// Index 0 is the centre and 1 the start point, so 91 is the 90th step. Angles run from +x
	// towards +y, which puts the end of a quarter turn at (50, 100).
	EXPECT_NEAR(quarter.end(91).x, 50, 0.01);
	EXPECT_NEAR(quarter.end(91).y, 100, 0.01);
	expectPoint(quarter.end(92), 50, 50);

	// A sweep this close to zero gives no path at all, whereas the negative one below still gives
	// a path of four elements: the centre, the start point, the centre again and the end, without
	// a single step.
	EXPECT_FALSE(createPiePath(0, 0, 10, 10, 0, 1e-8f));
	EXPECT_EQ(PathElements(createPiePath(0, 0, 10, 10, 0, -1)).elements.size(), 4u);
	// A sweep so large that a degree is lost in it draws one turn and ends.
	size_t fullTurn = PathElements(createPiePath(0, 0, 10, 10, 0, 6.2831855f)).elements.size();
	EXPECT_EQ(PathElements(createPiePath(0, 0, 10, 10, 0, 1e30f)).elements.size(), fullTurn);
	EXPECT_FALSE(createPiePath(0, 0, 10, 10, 0, std::numeric_limits<float>::infinity()));
	EXPECT_FALSE(createPiePath(0, std::numeric_limits<double>::quiet_NaN(), 10, 10, 0, 1));
}

TEST(DevicePaths, PolygonsMoveByHalfAUnit)
{
	Geometry::Polygon points;
	points.addPoint({0, 0});
	points.addPoint({10, 0});
	PathElements open(createPolygonPath(points, false, false));
	ASSERT_EQ(open.kinds(), "MLZ");
	expectPoint(open.end(0), 0.5, 0.5);
	expectPoint(open.end(1), 10.5, 0.5);
	// The flag means filled on a begin and closed on an end; both arguments were passed as false.
	EXPECT_FALSE(open.elements[0].flag);
	EXPECT_FALSE(open.elements[2].flag);
	EXPECT_FALSE(createPolygonPath(Geometry::Polygon(), true, true));

	// These same points gave a path above, so a null from here on is due to the missing factory
	// alone. The scope comes last because nothing after it could build a path.
	Testing::NoFactoryScope noFactory;
	EXPECT_FALSE(createPolygonPath(points, true, true));
	EXPECT_FALSE(createRoundRectPath(0, 0, 10, 10, 2));
}

// The arcs of the library's paths: quarter and half turns of the inscribed ellipse, swept
// from +x towards +y, and joined to what the figure held before.
TEST(LibraryPaths, ArcsBecomeBezierSegmentsOfTheInscribedEllipse)
{
	ASSERT_NE(Testing::loadedFactory(), nullptr);
	// Builds one closed figure from arcs of the ellipse centred at (10, 5) with radii 10 and 5. A
	// start that isn't the first arc's own starting point adds a joining line before the curves.
	auto arcPath = [](std::initializer_list<std::array<double, 2>> arcs, Graphics::PointF start) {
		IPtr<Graphics::IGraphicsPath> path = getHiDPIBitmapDrawingObject();
		IPtr<Graphics::IGraphicsPathSink> sink = owned(path->openSink());
		sink->beginFigure(start, true);
		for(const auto& arc : arcs)
			EXPECT_EQ(sink->addArc({0, 0, 20, 10}, arc[0], arc[1]), ResultOk);
		sink->endFigure(true);
		return path;
	};

	// 0 to 90 degrees: from the right end down to the bottom, one segment.
	PathElements quarter(arcPath({{0, 90}}, {20, 5}));
	ASSERT_EQ(quarter.kinds(), "MCZ");
	expectPoint(quarter.end(1), 10, 10);
	// The usual control distance for a quarter turn, as a share of the radius: 4/3 * tan(22.5
	// degrees) is about 0.5523. The control points come out near (20, 7.76) and (15.52, 10).
	const double k = 4.0 / 3.0 * std::tan(std::numbers::pi / 8);
	expectPoint(quarter.elements[1].points[0], 20, 5 + k * 5);
	expectPoint(quarter.elements[1].points[1], 10 + k * 10, 10);

	// 90 to 270 runs through the left end; 270 to 90 through the right end.
	PathElements left(arcPath({{90, 270}}, {10, 10}));
	ASSERT_EQ(left.kinds(), "MCCZ");
	expectPoint(left.end(1), 0, 5);
	expectPoint(left.end(2), 10, 0);
	// An end angle below the start runs on past 360, so 270 to 90 sweeps 180 degrees through the
	// right end. The arc starts at (10, 0) but the figure at (10, 10), hence the L.
	PathElements right(arcPath({{270, 90}}, {10, 10}));
	ASSERT_EQ(right.kinds(), "MLCCZ") << "a line joins the figure's point to the arc's start";
	expectPoint(right.end(1), 10, 0);
	expectPoint(right.end(2), 20, 5);
	expectPoint(right.end(3), 10, 10);

	// A turn or more is the whole ellipse; no sweep is just the join.
	EXPECT_EQ(PathElements(arcPath({{0, 720}}, {20, 5})).kinds(), "MCCCCZ");
	EXPECT_EQ(PathElements(arcPath({{45, 45}}, {20, 5})).kinds(), "MLZ");

	IPtr<Graphics::IGraphicsPath> path = getHiDPIBitmapDrawingObject();
	IPtr<Graphics::IGraphicsPathSink> sink = owned(path->openSink());
	sink->beginFigure({0, 0}, true);
	// A bad rectangle and a bad angle must both be answered with 2. The figure isn't ended before
	// the replay, so the lone M is the begin call itself.
	EXPECT_EQ(sink->addArc({0, 0, std::numeric_limits<double>::infinity(), 10}, 0, 90), 2);
	EXPECT_EQ(sink->addArc({0, 0, 10, 10}, std::numeric_limits<double>::quiet_NaN(), 90), 2);
	EXPECT_EQ(PathElements(path).kinds(), "M") << "a refused arc adds nothing";
}

TEST(LibraryPaths, APillOfTwoHalfCirclesFillsLikeARoundedBar)
{
	ASSERT_NE(Testing::loadedFactory(), nullptr);
	IPtr<Graphics::IPlatformBitmap> bitmap = Testing::platformBitmap(60, 20);
	IPtr<Graphics::IDrawDevice> device = createDrawDevice(bitmap);
	ASSERT_TRUE(device);
	IPtr<Graphics::IGraphicsPath> path = getHiDPIBitmapDrawingObject();
	{
		IPtr<Graphics::IGraphicsPathSink> sink = owned(path->openSink());
		sink->beginFigure({10, 20}, true);
		// This arc climbs from (10, 20) through the left end to (10, 0). The next one starts at
		// (50, 0), so the joining line becomes the bar's top edge, and closing the figure draws
		// the bottom one.
		sink->addArc({0, 0, 20, 20}, 90, 270);
		sink->addArc({40, 0, 20, 20}, 270, 90);
		sink->endFigure(true);
	}
	// Without antialiasing a pixel is either fully green or untouched, so the checks below can
	// compare exact values.
	device->setAntialias(false);
	device->setFillColor(0xFF00FF00u);
	ASSERT_EQ(device->drawPath(path, Graphics::kDrawFill, 0), ResultOk);
	const uint32 green = 0xFF00FF00u;
	EXPECT_EQ(Testing::pixelAt(bitmap, 1, 10), green) << "the left half circle";
	EXPECT_EQ(Testing::pixelAt(bitmap, 58, 10), green) << "the right half circle";
	EXPECT_EQ(Testing::pixelAt(bitmap, 30, 1), green) << "the bar between them";
	EXPECT_EQ(Testing::pixelAt(bitmap, 30, 18), green);
	// The centre of this pixel, (1.5, 1.5), is about 12 units from the arc's centre at (10, 10),
	// beyond the radius of 10.
	EXPECT_EQ(Testing::pixelAt(bitmap, 1, 1), 0u) << "the corners stay round";
	EXPECT_EQ(Testing::pixelAt(bitmap, 58, 18), 0u);
}

// Filling and stroking in one call gives the pixels of filling, then stroking: for a rounded
// outline, and for a path whose open unfilled figure the fill leaves out.
TEST(LibraryPaths, FillAndStrokeInOneCallDrawLikeTheTwoInTurn)
{
	ASSERT_NE(Testing::loadedFactory(), nullptr);
	auto makePath = [](bool withOpenFigure) {
		IPtr<Graphics::IGraphicsPath> path = getHiDPIBitmapDrawingObject();
		IPtr<Graphics::IGraphicsPathSink> sink = owned(path->openSink());
		sink->beginFigure({4.5, 2.5}, true);
		sink->addLine({30.5, 2.5});
		sink->addBezier({34, 2.5}, {35.5, 4}, {35.5, 8.5});
		sink->addLine({35.5, 17.5});
		sink->addLine({2.5, 17.5});
		sink->endFigure(true);
		if(withOpenFigure)
		{
			sink->beginFigure({40, 2}, false);
			sink->addLine({58, 18});
			sink->addLine({40, 18});
			sink->endFigure(false);
		}
		return path;
	};
	for(bool withOpenFigure : {false, true})
	{
		IPtr<Graphics::IGraphicsPath> path = makePath(withOpenFigure);
		IPtr<Graphics::IPlatformBitmap> together = Testing::platformBitmap(60, 20), inTurn = Testing::platformBitmap(60, 20);
		IPtr<Graphics::IDrawDevice> one = createDrawDevice(together), two = createDrawDevice(inTurn);
		ASSERT_TRUE(one && two);
		for(Graphics::IDrawDevice* device : {one.get(), two.get()})
		{
			device->setLineWidth(1.5);
			// The fill is partly transparent, alpha C0, so pixels that one of the two ways filled
			// twice would differ in colour.
			device->setFillColor(0xC0208040u);
			device->setStrokeColor(0xFF102030u);
		}
		ASSERT_EQ(one->drawPath(path, Graphics::kDrawFill | Graphics::kDrawStroke, 0), ResultOk);
		ASSERT_EQ(two->drawPath(path, Graphics::kDrawFill, 0), ResultOk);
		ASSERT_EQ(two->drawPath(path, Graphics::kDrawStroke, 0), ResultOk);
		// Differences are counted over the whole bitmap and checked once, so a mismatch gives one
		// failure instead of up to 1200.
		int32 differing = 0;
		for(int32 y = 0; y < 20; y++)
			for(int32 x = 0; x < 60; x++)
				differing += Testing::pixelAt(together, x, y) != Testing::pixelAt(inTurn, x, y);
		EXPECT_EQ(differing, 0) << (withOpenFigure ? "with" : "without") << " the open figure";
		EXPECT_NE(Testing::pixelAt(together, 20, 10), 0u) << "the outline is filled";
		// (44, 15) lies inside the triangle (40, 2), (58, 18), (40, 18) and farther than half the
		// line width, 0.75, from its strokes. Only a fill could colour it.
		if(withOpenFigure)
			EXPECT_EQ(Testing::pixelAt(together, 44, 15), 0u) << "the open figure is not";
	}
}

// Sums the signed strips under each edge; j trails i and starts at the last point, so the closing
// edge counts too. The absolute value makes the winding irrelevant: a 10 by 10 square sums to 200
// either way round and gives 100.
double ringArea(const Geometry::Polygon& ring)
{
	double area = 0;
	for(size_t i = 0, j = ring.count() - 1; i < ring.count(); j = i++)
		area += (ring[j].x - ring[i].x) * (ring[j].y + ring[i].y);
	return std::abs(area) / 2;
}

// Every triangle's centre lies inside the ring, and the areas add up to the ring's.
void expectCovers(const Geometry::Polygon& ring, const std::vector<float>& triangles)
{
	// Six floats make a triangle: three corners of x and y.
	ASSERT_EQ(triangles.size() % 6, 0u);
	// Counts the edges that a ray towards +x crosses; an odd number means inside. Comparing both
	// ends with > counts a shared corner once and skips level edges, so the division never has a
	// zero below it.
	auto inside = [&](double x, double y) {
		bool in = false;
		for(size_t i = 0, j = ring.count() - 1; i < ring.count(); j = i++)
			if((ring[i].y > y) != (ring[j].y > y) &&
			   x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
				in = !in;
		return in;
	};
	double sum = 0;
	for(size_t t = 0; t < triangles.size(); t += 6)
	{
		const float* v = &triangles[t];
		// The two checks complete each other: the area sum shows gaps and overlaps, and the centre
		// shows a triangle laid across a notch, which could make up for a gap elsewhere.
		sum += std::abs((v[2] - v[0]) * (v[5] - v[1]) - (v[4] - v[0]) * (v[3] - v[1])) / 2;
		EXPECT_TRUE(inside((v[0] + v[2] + v[4]) / 3.0, (v[1] + v[3] + v[5]) / 3.0)) << "triangle " << t / 6;
	}
	// The allowance scales with the area because the corners come back as floats while the ring
	// holds doubles.
	EXPECT_NEAR(sum, ringArea(ring), ringArea(ring) * 1e-5);
}

// A star: every other point pulled in, so that half the corners are reflex.
Geometry::Polygon star(size_t points, double outer, double inner)
{
	Geometry::Polygon ring;
	for(size_t i = 0; i < points; i++)
	{
		double angle = 2 * std::numbers::pi * double(i) / double(points);
		double radius = i % 2 ? inner : outer;
		ring.addPoint({500 + radius * std::cos(angle), 500 + radius * std::sin(angle)});
	}
	return ring;
}

TEST(Triangulation, CoversConvexAndConcaveRings)
{
	Geometry::Polygon square;
	for(auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}})
		square.addPoint({double(x), double(y)});
	// A ring of n points splits into n - 2 triangles of six floats each: 2 * 6 = 12 for the
	// square.
	EXPECT_EQ(triangulate(square).size(), 12u);
	expectCovers(square, triangulate(square));

	Geometry::Polygon convex;
	for(int i = 0; i < 7; i++)
		convex.addPoint({std::cos(i * 2 * std::numbers::pi / 7), std::sin(i * 2 * std::numbers::pi / 7)});
	EXPECT_EQ(triangulate(convex).size(), 5u * 6);

	// Below and above the 80 points from which the z-order index is used.
	for(size_t points : {20u, 200u})
	{
		Geometry::Polygon ring = star(points, 400, 150);
		expectCovers(ring, triangulate(ring));
		EXPECT_EQ(triangulate(ring).size(), (points - 2) * 6);
	}
	// A comb: deep notches force the ring to be split.
	Geometry::Polygon comb;
	// The comb is a 500 by 100 block with 50 notches, each 6 wide and 95 deep, which leaves an
	// area of 50000 - 28500 = 21500. Its 204 points are also above the index threshold.
	comb.addPoint({0, 0});
	for(int tooth = 0; tooth < 50; tooth++)
	{
		comb.addPoint({tooth * 10.0 + 2, 0});
		comb.addPoint({tooth * 10.0 + 2, 95});
		comb.addPoint({tooth * 10.0 + 8, 95});
		comb.addPoint({tooth * 10.0 + 8, 0});
	}
	comb.addPoint({500, 0});
	comb.addPoint({500, 100});
	comb.addPoint({0, 100});
	expectCovers(comb, triangulate(comb));
}

TEST(Triangulation, DegenerateRingsGiveNothing)
{
	auto ringOf = [](std::initializer_list<std::pair<double, double>> points) {
		Geometry::Polygon ring;
		for(auto [x, y] : points)
			ring.addPoint({x, y});
		return ring;
	};
	double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_TRUE(triangulate(ringOf({})).empty());
	EXPECT_TRUE(triangulate(ringOf({{0, 0}, {1, 1}})).empty());
	// Four points on one line enclose no area, however many there are.
	EXPECT_TRUE(triangulate(ringOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}})).empty());
	EXPECT_TRUE(triangulate(ringOf({{4, 4}, {4, 4}, {4, 4}})).empty());
	EXPECT_TRUE(triangulate(ringOf({{0, 0}, {10, 0}, {nan, 10}})).empty());
	// Each coordinate is finite as a double, yet far beyond the range of a float, and the products
	// of an area sum overflow even a double.
	EXPECT_TRUE(triangulate(ringOf({{0, 0}, {1e308, 0}, {1e308, 1e308}, {0, 1e308}})).empty());
}

} // namespace
} // namespace Quillmark::GTK
