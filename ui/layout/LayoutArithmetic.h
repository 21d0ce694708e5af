#pragma once
// The numeric steps the layout kinds share: whole-unit snapping, edges of a run of extents,
// placement by anchor and fit, checking bounds against limits, measuring a line, hiding what
// does not fit, and finding and dragging the divider between two children.

#include "ui/layout/LayoutData.h"

#include <vector>

namespace Quillmark::UI::Layout {

// A value counts as zero at or below the double epsilon.
constexpr double kEpsilon = 2.220446049250313e-16;
// A remaining drag below it counts as exhausted, and a room at or below it as none.
constexpr double kDragTolerance = 0.05;
// How far from a gap's middle a pointer still catches the divider.
constexpr double kDividerCatch = 6.0;

// Axis 0 is x (widths), 1 is y (heights).
inline double& along(Geometry::Size& size, int32 axis)
{
	return axis == 0 ? size.width : size.height;
}
inline double along(const Geometry::Size& size, int32 axis)
{
	return axis == 0 ? size.width : size.height;
}
inline double& along(Geometry::Point& point, int32 axis)
{
	return axis == 0 ? point.x : point.y;
}
inline double along(const Geometry::Point& point, int32 axis)
{
	return axis == 0 ? point.x : point.y;
}

// Down to the whole unit, unless the value lies less than 0.05 below the next one.
double snapToWhole(double value);
// The mirror for the start of a range: up, unless less than 0.05 above the unit below.
double snapStartToWhole(double value);

// The input's panel; outside the "real" domain shrunk inward to whole units.
Geometry::Rect panelForDomain(CoordinateDomain domain, const Input& input);

// Places the extents one after another from `start` to `end` on whole units and answers the
// extents' count + 1 edges; extent k occupies [edges[k], edges[k + 1]].
std::vector<double> snapEdges(const std::vector<double>& extents, double start, double end);

// Moves each visible child inside its placed bounds by its (or the layout's) fit and anchor.
void applyAnchorFit(const Input& input, Scene& scene, FitType fit, AnchorType anchor);
// Cuts every item's bounds into its child's limits, clears the constraints it had to break,
// and sets "valid" from the visible items.
void validateScene(const Input& input, Output& output);

// The smallest extent a child may take along the axis.
using ItemMinimum = double (*)(const Info& info, int32 axis);
double minimumAlong(const Info& info, int32 axis);

// The limits of the children one after another along the axis, `gap` apart, merged with
// the container's own and rounded for the input's domain.
SizeLimits measureLine(const Input& input, int32 axis, const SizeLimits& own, ItemMinimum itemMinimum, double gap);
// Children that may be hidden along a dimension impose no size there: the own limits stay.
void applyAutoHideLimits(DimensionType autoHide, const SizeLimits& own, SizeLimits& measured);
// Hides (and marks clipped) every visible item that sticks out of the panel along the
// dimension; answers whether any was hidden.
bool autoHide(DimensionType dimension, const Geometry::Rect& panel, Scene& scene);

// The gap between two boxes under the point; `gap` is the space between neighbours along x
// and y, `tolerance` the least width that catches the pointer.
DividerHit findDividerAt(const BoxList& boxes, Geometry::Point point, Geometry::Point gap, double tolerance);

// The working record of a divider drag along a line of children.
struct DividerState
{
	InfoList* infos = nullptr;
	const BoxList* boxes = nullptr;
	uint32 count = 0; // of boxes
	Geometry::Point gap;
	DividerHit hit;
	int32 axis = 0; // 0: x, 1: y; the opposite of hit.alongX
	Geometry::Point position;
	// How far the children before and after the divider can grow and shrink together.
	double growBefore = 0;
	double shrinkBefore = 0;
	double growAfter = 0;
	double shrinkAfter = 0;

	void fromPoint(InfoList& infos, const BoxList& boxes, Geometry::Point point, Geometry::Point gap);
	void fromDrag(InfoList& infos, const DividerDrag& drag, Geometry::Point gap);
	// Sums the rooms and decides whether the divider can move at all.
	void evaluate();
};

// Moves the divider of the state in an arranged line: the children before it grow or shrink
// from the nearest back, those after it give or take the same amount.
void dragLine(const DividerState& state, Output& output);

// Snaps every item's edges to whole units inside the panel.
void snapGrid(const Geometry::Rect& panel, Scene& scene);

} // namespace Quillmark::UI::Layout
