/*
 * Builds vector paths for the devices and triangle lists for mesh drawing. The path functions
 * first reject unusable input, then drive a FigureBuilder through begin, lines or curves, and end,
 * which hands out the path; an empty pointer reports failure. The Rect overloads only convert and
 * forward. Triangulation stands apart: it needs no factory and returns plain floats, empty when
 * there is nothing to fill.
 */
#include "graphics/gtk/DevicePaths.h"

#include "graphics/gtk/Earcut.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::GTK {

namespace DevicePathsDetail {

constexpr double kKappa = 0.5522847498;
constexpr float kDegree = 0.017453292f;
constexpr float kSweepEpsilon = 1.1920929e-7f;
constexpr float kFullTurn = 6.2831855f;

// A new path and the builder of its one figure; both empty when either cannot be made.
struct FigureBuilder
{
	// Either both pointers are set or both are empty. Test the builder before calling begin, line,
	// curve or end, since these use the sink unchecked.
	IPtr<Graphics::IGraphicsPath> path;
	IPtr<Graphics::IGraphicsPathSink> sink;

	FigureBuilder() : path(getHiDPIBitmapDrawingObject())
	{
		if(path)
			sink = owned(path->openSink());
		if(!sink)
			path.reset();
	}
	explicit operator bool() const { return sink != nullptr; }

	void begin(double x, double y, bool filled) { sink->beginFigure({x, y}, filled); }
	void line(double x, double y) { sink->addLine({x, y}); }
	void curve(double x1, double y1, double x2, double y2, double x, double y)
	{
		sink->addBezier({x1, y1}, {x2, y2}, {x, y});
	}
	// Ends the figure, releases the builder and hands out the path.
	IPtr<Graphics::IGraphicsPath> end(bool closed)
	{
		sink->endFigure(closed);
		sink.reset();
		// The move leaves the builder empty, so it serves for one figure only.
		return std::move(path);
	}
};

bool finite(std::initializer_list<double> values)
{
	return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace DevicePathsDetail

IPtr<Graphics::IGraphicsPath> createRoundRectPath(double x, double y, double w, double h, double radius)
{
	using namespace DevicePathsDetail;
	if(!finite({x, y, w, h, radius}))
		return {};
	if(radius < 0)
		radius = w / 10;
	// The radius is limited to half the shorter side, after a negative one has been replaced.
	// Width 100, height 12 and radius -1 give 10 first and then 6, and the straight left and right
	// sides drop out.
	double r = std::min({w / 2, h / 2, radius});
	double k = kKappa * r;
	FigureBuilder figure;
	if(!figure)
		return {};
	figure.begin(x + r, y, true);
	if(w / 2 > r)
		figure.line(x + w - r, y);
	figure.curve(x + w - k, y, x + w, y + k, x + w, y + r);
	if(h / 2 > r)
		figure.line(x + w, y + h - r - 0.5);
	figure.curve(x + w, y + h - k, x + w - k, y + h, x + w - r - 0.5, y + h);
	// Both bottom curves stop half a unit early, so the line between them has the length w - 2r -
	// 1. With w = 21 and r = 10 nothing is left and the line is skipped.
	if(w / 2 > r + 0.5)
		figure.line(x + r + 0.5, y + h);
	figure.curve(x + k, y + h, x, y + h - k, x, y + h - r - 0.5);
	if(h / 2 > r)
		figure.line(x, y + r);
	figure.curve(x, y + k, x + k, y, x + r, y);
	return figure.end(true);
}

IPtr<Graphics::IGraphicsPath> createRoundRectPath(const Rect& rect, double radius)
{
	// Widened to double before subtracting, so far apart edges cannot overflow an int32.
	return createRoundRectPath(rect.left, rect.top, double(rect.right) - rect.left, double(rect.bottom) - rect.top,
	                           radius);
}

IPtr<Graphics::IGraphicsPath> createPiePath(double x, double y, double w, double h, float start, float sweep)
{
	using namespace DevicePathsDetail;
	if(!finite({x, y, w, h, start, sweep}) || std::abs(sweep) <= kSweepEpsilon)
		return {};
	// A float sweep so large that subtracting a degree leaves it unchanged would never end.
	sweep = std::min(sweep, kFullTurn);
	double rx = w / 2, ry = h / 2;
	double cx = x + rx, cy = y + ry;
	FigureBuilder figure;
	if(!figure)
		return {};
	figure.begin(cx, cy, true);
	figure.line(cx + std::cos(start) * rx, cy + std::sin(start) * ry);
	float angle = start;
	// Steps are whole degrees, so a fraction at the end takes a full step: a sweep of 1.5 degrees
	// needs two steps and ends 2 degrees from the start.
	for(float remaining = sweep; remaining > 0; remaining -= kDegree)
	{
		angle += kDegree;
		figure.line(cx + std::cos(angle) * rx, cy + std::sin(angle) * ry);
	}
	figure.line(cx, cy);
	return figure.end(true);
}

IPtr<Graphics::IGraphicsPath> createPiePath(const Rect& rect, float start, float sweep)
{
	return createPiePath(rect.left, rect.top, double(rect.right) - rect.left, double(rect.bottom) - rect.top, start,
	                     sweep);
}

IPtr<Graphics::IGraphicsPath> createPolygonPath(const Geometry::Polygon& polygon, bool filled, bool closed)
{
	size_t count = 0;
	const Geometry::Point* points = polygon.getPoints(count);
	if(!points || count == 0)
		return {};
	// Checked for all points before the builder is made, so a bad point never leaves a half-built
	// figure.
	for(size_t i = 0; i < count; i++)
		if(!DevicePathsDetail::finite({points[i].x, points[i].y}))
			return {};
	DevicePathsDetail::FigureBuilder figure;
	if(!figure)
		return {};
	figure.begin(points[0].x + 0.5, points[0].y + 0.5, filled);
	for(size_t i = 1; i < count; i++)
		figure.line(points[i].x + 0.5, points[i].y + 0.5);
	return figure.end(closed);
}

std::vector<float> triangulate(const Geometry::Polygon& outline)
{
	size_t count = 0;
	const Geometry::Point* points = outline.getPoints(count);
	std::vector<float> result;
	// Fewer than three points enclose no area, so the result stays empty and the caller draws no
	// mesh.
	if(!points || count < 3)
		return result;
	std::vector<double> coordinates;
	coordinates.reserve(count * 2);
	for(size_t i = 0; i < count; i++)
		coordinates.insert(coordinates.end(), {points[i].x, points[i].y});
	std::vector<uint32> indices = earcut(coordinates.data(), count);
	result.reserve(indices.size() * 2);
	// Each index names an outline point and adds its x and y. A square gives two triangles, so 6
	// indices and 12 floats; points shared by triangles are repeated.
	for(uint32 index : indices)
		result.insert(result.end(), {float(points[index].x), float(points[index].y)});
	return result;
}

} // namespace Quillmark::GTK
