#pragma once
// The paths the devices draw rounded rectangles, pie slices and polygons with, built through the
// installed graphics factory, and the triangulation that turns an outline into a triangle mesh.

#include "base/Rect.h"
#include "core/Polygon.h"
#include "platform/flatcanvas/IGraphicsPath.h"

#include <vector>

namespace Quillmark::GTK {

// A closed, filled figure; a negative radius means a tenth of the width. The bottom corners end
// half a unit further from their corner points than the radius. None without a factory, or
// for a value that is not finite.
IPtr<Graphics::IGraphicsPath> createRoundRectPath(double x, double y, double width, double height, double radius);
IPtr<Graphics::IGraphicsPath> createRoundRectPath(const Rect& rect, double radius);

// The centre, the arc in steps of one degree from the start angle, and the centre again (angles
// in radians, clockwise on the screen). No path for a sweep of (nearly) 0; a sweep beyond one
// turn draws one turn.
IPtr<Graphics::IGraphicsPath> createPiePath(double x, double y, double width, double height, float start, float sweep);
IPtr<Graphics::IGraphicsPath> createPiePath(const Rect& rect, float start, float sweep);

// The points moved by half a unit; none for no points (or a point that is not finite).
IPtr<Graphics::IGraphicsPath> createPolygonPath(const Geometry::Polygon& points, bool filled, bool closed);

// Triangles covering the outline (one ring, no holes) as (x, y) float pairs, three per triangle.
std::vector<float> triangulate(const Geometry::Polygon& outline);

} // namespace Quillmark::GTK
