/*
 * Records drawing calls as a list of path elements and plays the list back, either into another
 * path accessor or into a Cairo context. PathWriter holds no geometry and forwards to its Path,
 * where add checks and stores elements and addArc turns arcs into lines and cubics, so later
 * stages never meet an arc. addPath joins two paths by having the other one replay itself into the
 * writer. appendToCairo maps points as it emits them and can leave out figures that are not
 * filled.
 */
#include "platform/flatcanvas/src/Path.h"

#include <cmath>

namespace Quillmark::Graphics::FlatCanvas {

namespace {

// One object serves as the figure builder and as the element accessor of a path.
class PathWriter : public Counted<IGraphicsPathSink, IGraphicsPathAccessor>
{
public:
	// The writer keeps its path in an IPtr, since every call it receives goes there.
	explicit PathWriter(Path* path) : path(path) {}

	tresult beginFigure(PointF start, bool filled) override
	{
		return path->add(PathElement::kBegin, filled, {start});
	}
	tresult addLine(PointF to) override { return path->add(PathElement::kLine, false, {to}); }
	tresult addBezier(PointF control1, PointF control2, PointF to) override
	{
		return path->add(PathElement::kBezier, false, {control1, control2, to});
	}
	tresult endFigure(bool closed) override { return path->add(PathElement::kEnd, closed, {}); }
	tresult addArc(const RectF& rect, double startAngle, double endAngle) override
	{
		return path->addArc(rect, startAngle, endAngle);
	}
	tresult addQuadratic(PointF control, PointF to) override
	{
		return path->add(PathElement::kQuadratic, false, {control, to});
	}
	tresult addRect(const RectF& rect) override
	{
		// Packed as origin and size, not as two corners; replay and appendToCairo unpack it in the
		// same way.
		return path->add(PathElement::kRect, false, {{rect.x, rect.y}, {rect.width, rect.height}});
	}
	tresult addPath(IGraphicsPath* other, bool) override
	{
		IPtr<IGraphicsPathAccessible> source = queryAs<IGraphicsPathAccessible>(other);
		if(!source)
			return 2;
		// The other path calls back into this writer's own methods, so its elements pass the same
		// checks as direct calls. If one is refused, those already appended stay.
		return source->replay(*this);
	}

private:
	IPtr<Path> path;
};

PointF mapped(PointF point, const Transform* m)
{
	if(!m)
		return point;
	// With a = d = 2, b = c = 0, tx = 10 and ty = 0, the point (3, 4) maps to (16, 8).
	return {m->a * point.x + m->c * point.y + m->tx, m->b * point.x + m->d * point.y + m->ty};
}

// The point the last element ends at; false after an ended figure or in an empty path.
bool lastPoint(const std::vector<PathElement>& list, PointF& point)
{
	if(list.empty())
		return false;
	const PathElement& e = list.back();
	switch(e.kind)
	{
		// Where the end point sits depends on the kind: it is the last point stored, after any
		// control points.
		case PathElement::kBegin:
		case PathElement::kLine: point = e.points[0]; return true;
		case PathElement::kBezier: point = e.points[2]; return true;
		case PathElement::kQuadratic: point = e.points[1]; return true;
		case PathElement::kEnd:
		case PathElement::kRect: return false;
	}
	return false;
}

} // namespace

// Angles are in degrees, 0 pointing to +x and 90 to +y. The arc is joined to what precedes it by a
// line, then stored as cubics. Elements are pushed directly here, past the checks in add, hence
// the test of the input first.
tresult Path::addArc(const RectF& rect, double startAngle, double endAngle)
{
	if(!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height) ||
	   !std::isfinite(startAngle) || !std::isfinite(endAngle))
		return 2;
	// Always swept towards +y: a negative difference goes the long way round, and a turn or
	// more is one whole ellipse.
	double sweep = endAngle - startAngle;
	// From 350 to 10 the difference is -340, which becomes a sweep of 20; from 0 to -90 it becomes
	// 270.
	if(std::abs(sweep) >= 360.0)
		sweep = 360.0;
	else if(sweep < 0)
		sweep += 360.0;

	const double rx = rect.width / 2, ry = rect.height / 2;
	const double cx = rect.x + rx, cy = rect.y + ry;
	constexpr double kRadians = 3.14159265358979323846 / 180.0;
	// The angle is the ellipse's parameter: unless both radii are equal, 45 degrees does not lie
	// on the 45 degree ray from the centre.
	auto pointAt = [&](double a) { return PointF{cx + rx * std::cos(a), cy + ry * std::sin(a)}; };

	double a = startAngle * kRadians;
	PointF start = pointAt(a), last;
	// The joining line is left out only when the arc starts exactly at the last point. In an empty
	// path it supplies the start, as Cairo treats a line without a current point as a move.
	if(!lastPoint(list, last) || last.x != start.x || last.y != start.y)
		list.push_back({PathElement::kLine, {start}, false});

	// At most a quarter turn per segment keeps the cubic within a fraction of a pixel.
	const int32 segments = int32(std::ceil(sweep / 90.0 - 1e-9));
	// Equal angles give no segments, leaving at most the joining line. A sweep of 90 gives 1, 100
	// gives 2 and 360 gives 4; the small tolerance keeps rounding noise from adding another.
	if(segments <= 0)
		return ResultOk;
	const double step = sweep * kRadians / segments;
	// The handle length, as a share of the radius, that puts the cubic's middle on the ellipse;
	// about 0.5523 for a quarter turn.
	const double k = 4.0 / 3.0 * std::tan(step / 4);
	for(int32 i = 0; i < segments; i++)
	{
		double b = a + step;
		PointF p0 = pointAt(a), p1 = pointAt(b);
		// Both handles lie along the ellipse's tangents, forward from p0 and backward from p1, so
		// neighbouring segments meet without a kink.
		PointF c1{p0.x - k * rx * std::sin(a), p0.y + k * ry * std::cos(a)};
		PointF c2{p1.x + k * rx * std::sin(b), p1.y - k * ry * std::cos(b)};
		list.push_back({PathElement::kBezier, {c1, c2, p1}, false});
		a = b;
	}
	return ResultOk;
}

tresult Path::add(PathElement::Kind kind, bool flag, std::initializer_list<PointF> points)
{
	PathElement element{kind, {}, flag};
	int32 i = 0;
	for(PointF point : points)
	{
		// Points are checked before anything is stored, so a refused element leaves the list as it
		// was.
		if(!std::isfinite(point.x) || !std::isfinite(point.y))
			return 2;
		element.points[i++] = point;
	}
	// A rounded rectangle's outline (its start, three lines, four curves, its end) takes one allocation.
	if(list.empty())
		list.reserve(kFirstReserve);
	list.push_back(element);
	return ResultOk;
}

IGraphicsPathSink* Path::openSink()
{
	return new PathWriter(this);
}

IGraphicsPathAccessor* Path::openAccessor()
{
	return new PathWriter(this);
}

// Stops at the first call the target refuses and returns its result; what was played before that
// remains in the target.
tresult Path::replay(IGraphicsPathAccessor& target)
{
	// A copy, so that replaying a path into itself ends.
	std::vector<PathElement> elements = list;
	for(const PathElement& e : elements)
	{
		tresult result = ResultOk;
		switch(e.kind)
		{
			case PathElement::kBegin: result = target.beginFigure(e.points[0], e.flag); break;
			case PathElement::kEnd: result = target.endFigure(e.flag); break;
			case PathElement::kLine: result = target.addLine(e.points[0]); break;
			case PathElement::kBezier: result = target.addBezier(e.points[0], e.points[1], e.points[2]); break;
			case PathElement::kQuadratic: result = target.addQuadratic(e.points[0], e.points[1]); break;
			case PathElement::kRect:
				result = target.addRect({e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y});
				break;
		}
		if(result != ResultOk)
			return result;
	}
	return ResultOk;
}

// Adds to the context's current path without clearing it or painting; both are up to the caller. A
// null matrix leaves the points unchanged.
void appendToCairo(cairo_t* context, const std::vector<PathElement>& elements, bool forFill, const Transform* matrix)
{
	bool skipping = false;
	for(const PathElement& e : elements)
	{
		if(e.kind == PathElement::kBegin)
		{
			// When filling, an unfilled figure is passed over up to the next begin; otherwise its
			// lines would attach to the preceding figure. For other uses every figure is drawn.
			skipping = forFill && !e.flag;
			if(!skipping)
			{
				cairo_new_sub_path(context);
				PointF p = mapped(e.points[0], matrix);
				cairo_move_to(context, p.x, p.y);
			}
			continue;
		}
		if(skipping)
			continue;
		switch(e.kind)
		{
			case PathElement::kEnd:
				// An open figure must stay open here, or a stroke would gain a closing line.
				if(e.flag)
					cairo_close_path(context);
				skipping = forFill; // what follows an ended figure belongs to no filled figure
				break;
			case PathElement::kLine:
			{
				PointF p = mapped(e.points[0], matrix);
				cairo_line_to(context, p.x, p.y);
				break;
			}
			case PathElement::kBezier:
			{
				PointF c1 = mapped(e.points[0], matrix), c2 = mapped(e.points[1], matrix), p = mapped(e.points[2], matrix);
				cairo_curve_to(context, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
				break;
			}
			case PathElement::kQuadratic:
			{
				// Cairo has no quadratic curves, so the control point is spread over two cubic
				// ones, each two thirds of the way to it from an end: start (0, 0), control (3,
				// 3), end (6, 0) gives (2, 2) and (4, 2). The start comes from the context and is
				// already mapped, so it must not be mapped again.
				double x0 = 0, y0 = 0;
				if(cairo_has_current_point(context))
					cairo_get_current_point(context, &x0, &y0);
				PointF c = mapped(e.points[0], matrix), p = mapped(e.points[1], matrix);
				cairo_curve_to(context, x0 + 2.0 / 3.0 * (c.x - x0), y0 + 2.0 / 3.0 * (c.y - y0), p.x + 2.0 / 3.0 * (c.x - p.x),
				               p.y + 2.0 / 3.0 * (c.y - p.y), p.x, p.y);
				break;
			}
			case PathElement::kRect:
			{
				const PointF& o = e.points[0];
				const PointF& s = e.points[1];
				// Each corner is mapped by itself because a rotation or shear turns the rectangle
				// into a parallelogram, which an origin and size could not describe.
				PointF corners[4] = {mapped(o, matrix), mapped({o.x + s.x, o.y}, matrix), mapped({o.x + s.x, o.y + s.y}, matrix),
				                     mapped({o.x, o.y + s.y}, matrix)};
				cairo_new_sub_path(context);
				cairo_move_to(context, corners[0].x, corners[0].y);
				for(int i = 1; i < 4; i++)
					cairo_line_to(context, corners[i].x, corners[i].y);
				cairo_close_path(context);
				break;
			}
			case PathElement::kBegin: break;
		}
	}
}

} // namespace Quillmark::Graphics::FlatCanvas
