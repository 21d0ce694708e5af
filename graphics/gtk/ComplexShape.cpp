/*
 * Edits outlines made of corners with radii and turns them into drawing calls. The list functions
 * read or change a CornerList in place; ShapePoints copies a finished list into segments with
 * ready Bézier points, so later edits to the list do not reach it. Renderer::draw then takes one
 * of two routes on the port device: buildPath with a vector path, or flatten and triangulate with
 * a mesh. Both routes rely on isDrawable to keep out empty outlines and points that are not
 * finite.
 */
#include "graphics/gtk/ComplexShape.h"

#include "graphics/gtk/Color.h"
#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmark::GTK::ComplexShape {

namespace ComplexShapeDetail {

// The distance of the control points from the corner, in radii: 1 − κ.
constexpr double kControlFactor = 0.4477152502;
// Points per rounded corner are bounded, so that a huge radius cannot exhaust memory.
constexpr int32 kMaxCornerSteps = 1024;

bool samePoint(double ax, double ay, double bx, double by)
{
	// Each axis is compared by itself, so the tolerance covers a square around the point, not a
	// circle.
	return std::abs(ax - bx) <= kEpsilon && std::abs(ay - by) <= kEpsilon;
}

bool sameCorner(const Corner& a, const Corner& b)
{
	return samePoint(a.x, a.y, b.x, b.y) && std::abs(a.radius - b.radius) <= kEpsilon;
}

Rect integerBounds(const CornerList& list)
{
	Graphics::RectF b = getBounds(list);
	int32 left = saturatingInt32(b.x), top = saturatingInt32(b.y);
	// The width is added to the already narrowed left in double, so the sum cannot overflow an
	// int32. An empty list gives left = top = 2147483647 and right = bottom = 0.
	return Rect(left, top, saturatingInt32(double(left) + saturatingInt32(b.width)),
	            saturatingInt32(double(top) + saturatingInt32(b.height)));
}

// The point of a cubic Bézier curve at t.
Graphics::PointF bezierAt(Graphics::PointF p0, Graphics::PointF p1, Graphics::PointF p2, Graphics::PointF p3, double t)
{
	double u = 1 - t;
	// The weights add up to 1: t = 0 gives p0, t = 1 gives p3, and at t = 0.5 they are 1/8, 3/8,
	// 3/8 and 1/8.
	double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
	return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

Graphics::PointF mapped(Graphics::PointF p, const Graphics::Transform& m)
{
	return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

// An axis-parallel edge of a that holds the point.
bool onAxisEdge(const Corner& start, const Corner& end, double x, double y)
{
	// The comparison is exact, without the tolerance of samePoint, and both ends belong to the
	// edge. A slanted edge holds no point, so merging passes over it.
	if(start.x == end.x)
		return x == start.x && y >= std::min(start.y, end.y) && y <= std::max(start.y, end.y);
	if(start.y == end.y)
		return y == start.y && x >= std::min(start.x, end.x) && x <= std::max(start.x, end.x);
	return false;
}

// Inserts b into a after a[at], beginning with b's corner nearest to a[at], then drops
// consecutive equal corners until none are left.
void mergeAt(CornerList& a, size_t at, const CornerList& b)
{
	// An empty b would give null here, so b must hold a corner; both callers arrive only after
	// finding one of b's corners on an edge of a.
	const Corner* first = nearest(b, {a[at].x, a[at].y});
	size_t start = size_t(first - b.data());
	CornerList inserted;
	// Copies b's whole ring, rotated so that the nearest corner comes first.
	for(size_t i = 0; i < b.size(); i++)
		inserted.push_back(b[(start + i) % b.size()]);
	a.insert(a.begin() + ptrdiff_t(at + 1), inserted.begin(), inserted.end());
	// Both corners of an equal pair go, not just one. Merging (10,0), (20,0), (20,10), (10,10)
	// into the square (0,0), (10,0), (10,10), (0,10) at index 1 puts (10,0) and (10,10) twice in a
	// row; erasing both pairs leaves the rectangle (0,0), (20,0), (20,10), (0,10).
	for(bool removed = true; removed && a.size() > 1;)
	{
		removed = false;
		for(size_t i = 0; i + 1 < a.size(); i++)
			if(samePoint(a[i].x, a[i].y, a[i + 1].x, a[i + 1].y))
			{
				a.erase(a.begin() + ptrdiff_t(i), a.begin() + ptrdiff_t(i + 2));
				removed = true;
				// An erase shifts the indices and brings new neighbours together, so the scan
				// starts again; each round removes two corners, which bounds the loop.
				break;
			}
	}
}

} // namespace ComplexShapeDetail

CornerList& appendCorner(CornerList& list, double x, double y, double radius)
{
	list.push_back({x, y, radius});
	return list;
}

CornerList& appendRectCorners(CornerList& list, const RoundRect& r)
{
	appendCorner(list, r.x, r.y, r.topLeft);
	appendCorner(list, r.x + r.width, r.y, r.topRight);
	appendCorner(list, r.x + r.width, r.y + r.height, r.bottomRight);
	return appendCorner(list, r.x, r.y + r.height, r.bottomLeft);
}

Graphics::RectF getBounds(const CornerList& list)
{
	if(list.empty())
		return {2147483647.0, 2147483647.0, -2147483647.0, -2147483647.0};
	double left = list[0].x, top = list[0].y, right = left, bottom = top;
	for(const Corner& c : list)
	{
		left = std::min(left, c.x);
		top = std::min(top, c.y);
		right = std::max(right, c.x);
		bottom = std::max(bottom, c.y);
	}
	return {left, top, right - left, bottom - top};
}

void limitRadii(CornerList& list)
{
	for(size_t i = 0; i < list.size(); i++)
	{
		// These are references into the list, so an edge sees radii that earlier edges have
		// changed, and the last edge can change corner 0 again. On an edge of 10, radii 8 and 4
		// both become 5.
		Corner& a = list[i];
		Corner& b = list[(i + 1) % list.size()];
		double length = std::hypot(b.x - a.x, b.y - a.y);
		if(a.radius + b.radius > length)
			a.radius = b.radius = length / 2;
	}
}

void offset(CornerList& list, double dx, double dy)
{
	for(Corner& c : list)
	{
		c.x += dx;
		c.y += dy;
	}
}

// Only the position counts, within the tolerance of samePoint; the radius is ignored, unlike in
// remove.
int32 indexOf(const CornerList& list, Graphics::PointF point)
{
	for(size_t i = 0; i < list.size(); i++)
		if(ComplexShapeDetail::samePoint(list[i].x, list[i].y, point.x, point.y))
			return int32(i);
	return -1;
}

bool contains(const CornerList& list, Graphics::PointF point)
{
	return indexOf(list, point) >= 0;
}

const Corner* nearest(const CornerList& list, Graphics::PointF point)
{
	const Corner* best = nullptr;
	double bestDistance = 0;
	for(const Corner& c : list)
	{
		double distance = std::hypot(c.x - point.x, c.y - point.y);
		// The strict comparison keeps the first corner on ties. The pointer leads into the list,
		// so it is good only until the list changes.
		if(!best || distance < bestDistance)
		{
			best = &c;
			bestDistance = distance;
		}
	}
	return best;
}

bool remove(CornerList& list, const Corner& corner)
{
	auto found = std::find_if(list.begin(), list.end(), [&](const Corner& c) { return ComplexShapeDetail::sameCorner(c, corner); });
	if(found == list.end())
		return false;
	list.erase(found);
	return true;
}

void insertAt(CornerList& list, size_t index, const Corner& corner)
{
	// An index equal to the size is accepted and appends.
	if(index <= list.size())
		list.insert(list.begin() + ptrdiff_t(index), corner);
}

void insertBefore(CornerList& list, CornerList::const_iterator position, const Corner& corner)
{
	// The position must come from this very list, since iterators of different vectors cannot be
	// compared. The end is refused here, while insertAt accepts it.
	if(position >= list.begin() && position < list.end())
		list.insert(position, corner);
}

void insertOnOutline(CornerList& list, const Corner& corner)
{
	Graphics::RectF bounds = getBounds(list);
	double cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
	double dx = corner.x - cx, dy = corner.y - cy;
	for(size_t i = 0; i < list.size(); i++)
	{
		const Corner& a = list[i];
		const Corner& b = list[(i + 1) % list.size()];
		// Solves centre + t * (dx, dy) = a + u * (ex, ey) with cross products; t and u must both
		// lie in 0 to 1 for the two stretches to meet.
		double ex = b.x - a.x, ey = b.y - a.y;
		double denominator = dx * ey - dy * ex;
		// The line is parallel to the edge, or one of them has no length; dividing would give no
		// usable crossing.
		if(denominator == 0)
			continue;
		double t = ((a.x - cx) * ey - (a.y - cy) * ex) / denominator; // along the line to the corner
		double u = ((a.x - cx) * dy - (a.y - cy) * dx) / denominator; // along the edge
		// For the square (0,0), (10,0), (10,10), (0,10) and the corner (12,5), the edge at i = 1
		// gives t = 50/70 and u = 35/70, so the corner goes in at index 2.
		if(t >= 0 && t <= 1 && u >= 0 && u <= 1)
		{
			// On the last edge the modulo gives 0: the same place in the ring, but the new corner
			// becomes the first of the list.
			list.insert(list.begin() + ptrdiff_t((i + 1) % list.size()), corner);
			return;
		}
	}
	list.insert(list.begin(), corner);
}

bool boundsInside(const CornerList& a, const CornerList& b)
{
	Rect outer = ComplexShapeDetail::integerBounds(a), inner = ComplexShapeDetail::integerBounds(b);
	// Shared borders count as inside.
	return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

bool boundsIntersect(const CornerList& a, const CornerList& b)
{
	return ComplexShapeDetail::integerBounds(a).intersects(ComplexShapeDetail::integerBounds(b));
}

void mergeAdjacent(CornerList& a, const CornerList& b)
{
	for(size_t i = 0; i < a.size(); i++)
	{
		const Corner& start = a[i];
		const Corner& end = a[(i + 1) % a.size()];
		for(size_t j = 0; j < b.size(); j++)
		{
			const Corner& p = b[j];
			const Corner& q = b[(j + 1) % b.size()];
			// Both ends of b's edge must lie on the same edge of a. The first match ends the
			// search, also because mergeAt changes a and leaves start and end dangling.
			if(ComplexShapeDetail::onAxisEdge(start, end, p.x, p.y) && ComplexShapeDetail::onAxisEdge(start, end, q.x, q.y))
			{
				ComplexShapeDetail::mergeAt(a, i, b);
				return;
			}
		}
	}
}

void mergeTouching(CornerList& a, const CornerList& b)
{
	for(size_t i = 0; i < a.size(); i++)
	{
		const Corner& start = a[i];
		const Corner& end = a[(i + 1) % a.size()];
		for(const Corner& p : b)
			if(ComplexShapeDetail::onAxisEdge(start, end, p.x, p.y))
			{
				ComplexShapeDetail::mergeAt(a, i, b);
				return;
			}
	}
}

ShapePoints::ShapePoints(const Description& description) : closed(description.closed)
{
	const CornerList& corners = description.corners;
	for(size_t i = 0; i < corners.size(); i++)
	{
		const Corner& c = corners[i];
		// Adding the size before subtracting 1 keeps the unsigned index from wrapping at corner 0.
		const Corner& p = corners[(i + corners.size() - 1) % corners.size()];
		const Corner& n = corners[(i + 1) % corners.size()];
		Segment s;
		s.radius = c.radius;
		s.corner = {c.x, c.y};
		s.first = i == 0;
		if(c.radius != 0)
		{
			// Unit vectors towards both neighbours place the curve points. Corner (10,0) with
			// radius 4 between (0,0) and (10,10) enters at (6,0), has controls near (8.21,0) and
			// (10,1.79), and exits at (10,4).
			double toPrevious = std::atan2(p.y - c.y, p.x - c.x), toNext = std::atan2(n.y - c.y, n.x - c.x);
			double ux = std::cos(toPrevious), uy = std::sin(toPrevious), vx = std::cos(toNext), vy = std::sin(toNext);
			double r = c.radius, k = ComplexShapeDetail::kControlFactor * c.radius;
			s.entry = {c.x + r * ux, c.y + r * uy};
			s.control1 = {c.x + k * ux, c.y + k * uy};
			s.control2 = {c.x + k * vx, c.y + k * vy};
			s.exit = {c.x + r * vx, c.y + r * vy};
		}
		segments.push_back(s);
	}
}

bool ShapePoints::isDrawable() const
{
	for(const Segment& s : segments)
		for(Graphics::PointF p : {s.corner, s.entry, s.control1, s.control2, s.exit})
			if(!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s.radius))
				return false;
	// An empty outline is refused too, so buildPath has begun a figure whenever it ends one.
	return !segments.empty();
}

void buildPath(Graphics::IGraphicsPathAccessor& path, const ShapePoints& points, const Graphics::Transform& m)
{
	if(!points.isDrawable())
		return;
	using ComplexShapeDetail::mapped;
	for(const ShapePoints::Segment& s : points.getSegments())
	{
		// The line to each entry point forms the straight edge from the previous corner's exit;
		// the closing edge is left to endFigure.
		Graphics::PointF start = mapped(s.radius == 0 ? s.corner : s.entry, m);
		if(s.first)
			path.beginFigure(start, true);
		else
			path.addLine(start);
		if(s.radius != 0)
			path.addBezier(mapped(s.control1, m), mapped(s.control2, m), mapped(s.exit, m));
	}
	path.endFigure(points.isClosed());
}

Geometry::Polygon flatten(const ShapePoints& points, double lineWidth, double scale)
{
	Geometry::Polygon polygon(8);
	if(!points.isDrawable())
		return polygon;
	// A width of 0 would wipe out the step count, so it counts as 1.
	double widthFactor = lineWidth == 0 ? 1 : lineWidth;
	for(const ShapePoints::Segment& s : points.getSegments())
	{
		if(s.radius == 0)
		{
			polygon.addPoint({s.corner.x, s.corner.y});
			continue;
		}
		double steps = std::ceil(std::abs(s.radius * widthFactor * scale));
		// Clamped while still a double, so the conversion cannot overflow. Radius 4, width 2 and
		// scale 2 give 16 steps and so 17 points; a product that overflows to infinity gives a
		// single step.
		int32 k = std::isfinite(steps) ? int32(std::clamp(steps, 1.0, double(ComplexShapeDetail::kMaxCornerSteps))) : 1;
		for(int32 i = 0; i <= k; i++)
		{
			Graphics::PointF p = ComplexShapeDetail::bezierAt(s.entry, s.control1, s.control2, s.exit, double(i) / k);
			polygon.addPoint({p.x, p.y});
		}
	}
	return polygon;
}

Renderer::Renderer() : strokeColor(Color(kRedColor).toARGB()), fillColor(Color(kGoldColor).toARGB()) {}

void Renderer::draw(IDevice& device, const ShapePoints& points, int32 mode)
{
	if(mode == 0)
		mode = defaultDrawMode;
	if(!points.isDrawable())
		return;
	double scale = device.getScale();
	auto drawShape = [&](Graphics::IDrawDevice& drawDevice) {
		// A width of 0 leaves the width already set on the device.
		if(lineWidth != 0)
			drawDevice.setLineWidth(lineWidth);
		drawDevice.setStrokeColor(strokeColor);
		drawDevice.setLineStyle(dashPattern);
		drawDevice.setFillColor(fillColor);
		drawDevice.setAntialias(antialias);
		// Meshes are asked for only from a scale of 2; otherwise, or without the interface, the
		// vector path below is used.
		IPtr<Graphics::IDrawDeviceMesh> mesh =
		    scale >= 2 ? queryInterfaceOf<Graphics::IDrawDeviceMesh>(&drawDevice) : IPtr<Graphics::IDrawDeviceMesh>();
		if(mesh)
		{
			Geometry::Polygon outline = flatten(points, lineWidth, scale);
			if(mode & Graphics::kDrawFill)
			{
				std::vector<float> triangles = triangulate(outline);
				// The size counts floats, six per triangle, not points or triangles.
				if(!triangles.empty())
					mesh->fillMesh(triangles.data(), int32(triangles.size()));
			}
			if(mode & Graphics::kDrawStroke)
				for(size_t i = 0; i < outline.count(); i++)
				{
					const Geometry::Point& a = outline[i];
					const Geometry::Point& b = outline[(i + 1) % outline.count()];
					drawDevice.drawLine({a.x, a.y}, {b.x, b.y});
				}
			return;
		}
		IPtr<Graphics::IGraphicsPath> path = getHiDPIBitmapDrawingObject();
		IPtr<Graphics::IGraphicsPathAccessible> accessible = queryInterfaceOf<Graphics::IGraphicsPathAccessible>(path);
		IPtr<Graphics::IGraphicsPathAccessor> accessor =
		    accessible ? owned(accessible->openAccessor()) : IPtr<Graphics::IGraphicsPathAccessor>();
		if(!accessor)
			return;
		buildPath(*accessor, points);
		drawDevice.drawPath(path, mode, 0);
	};
	// The lambda holds references to locals and parameters, so it must not be kept beyond this
	// call.
	device.drawWithDevice(false, drawShape);
}

} // namespace Quillmark::GTK::ComplexShape
