#pragma once
// Outlines of polygons with a radius per corner (frames, gadgets, toasts, tab zones): the
// corner-list utilities, the ready-to-draw outline, and the renderer that strokes or fills it on
// a port device, as a vector path or, on high-resolution devices with mesh drawing, as a
// flattened and triangulated polygon.

#include "core/IReference.h"
#include "core/Polygon.h"
#include "graphics/gtk/RoundRect.h"
#include "platform/flatcanvas/DashPattern.h"
#include "platform/flatcanvas/IGraphicsPath.h"

#include <atomic>
#include <vector>

namespace Quillmark::GTK {

class IDevice;

namespace ComplexShape {

struct Corner
{
	double x = 0;
	double y = 0;
	double radius = 0;
};

// Edges join each corner to the next and the last to the first.
using CornerList = std::vector<Corner>;

struct Description
{
	CornerList corners;
	bool closed = true;
};

CornerList& appendCorner(CornerList& list, double x, double y, double radius);
// Top-left, top-right, bottom-right, bottom-left, each with its radius.
CornerList& appendRectCorners(CornerList& list, const RoundRect& rect);
// The smallest rectangle holding every corner; an empty list gives x = y = 2147483647 and
// width = height = -2147483647.
Graphics::RectF getBounds(const CornerList& list);
// Where two radii add up to more than their edge, both become half the edge.
void limitRadii(CornerList& list);
void offset(CornerList& list, double dx, double dy);
// The first corner at the point; -1 when none is.
int32 indexOf(const CornerList& list, Graphics::PointF point);
bool contains(const CornerList& list, Graphics::PointF point);
// The corner nearest to the point (the first on ties); null for an empty list.
const Corner* nearest(const CornerList& list, Graphics::PointF point);
// Removes the first corner equal to the given one.
bool remove(CornerList& list, const Corner& corner);
// Before the corner at the index; an index past the end inserts nothing.
void insertAt(CornerList& list, size_t index, const Corner& corner);
// Before the position; a position at or past the end inserts nothing.
void insertBefore(CornerList& list, CornerList::const_iterator position, const Corner& corner);
// Into the first edge that the line from the centre of the bounds to the corner crosses; at the
// front when it crosses none.
void insertOnOutline(CornerList& list, const Corner& corner);
// The integer bounds of b lie inside those of a; the integer bounds of the two meet.
bool boundsInside(const CornerList& a, const CornerList& b);
bool boundsIntersect(const CornerList& a, const CornerList& b);
// Joins outline b into a where an axis-parallel edge of a holds a whole edge of b (adjacent)
// or just a corner of b (touching).
void mergeAdjacent(CornerList& a, const CornerList& b);
void mergeTouching(CornerList& a, const CornerList& b);

// A corner list turned into drawable segments.
class ShapePoints : public Core::ReferenceImpl<Core::IReference, std::atomic<int32>>
{
public:
	struct Segment
	{
		double radius = 0;
		Graphics::PointF corner;
		Graphics::PointF entry;
		Graphics::PointF control1;
		Graphics::PointF control2;
		Graphics::PointF exit;
		bool first = false;
	};

	explicit ShapePoints(const Description& description);

	const std::vector<Segment>& getSegments() const { return segments; }
	bool isClosed() const { return closed; }
	// False when a point is not finite: such a shape draws nothing.
	bool isDrawable() const;

private:
	std::vector<Segment> segments;
	bool closed;
};

// The outline's elements, each point mapped through the matrix.
void buildPath(Graphics::IGraphicsPathAccessor& path, const ShapePoints& points, const Graphics::Transform& matrix = {});

// The outline flattened: corner points, and k + 1 points along each rounded corner.
Geometry::Polygon flatten(const ShapePoints& points, double lineWidth, double scale);

class Renderer
{
public:
	Renderer();
	virtual ~Renderer() = default;

	// Mode 0 draws with the default draw mode.
	void draw(IDevice& device, const ShapePoints& points, int32 mode);

	uint32 strokeColor;
	uint32 fillColor;
	DashPattern dashPattern;
	double lineWidth = 2.0;
	int32 defaultDrawMode = 0;
	bool antialias = true;
};

} // namespace ComplexShape
} // namespace Quillmark::GTK
