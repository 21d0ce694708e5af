/*
 * Turns children's limits and exact positions into whole-unit bounds through free functions that
 * keep no state between calls. A line is measured with measureLine and its edges placed with
 * snapEdges; a finished scene is then corrected in place, and Grid, for one, calls validateScene,
 * applyAnchorFit and snapGrid in that order. Dragging a divider goes through DividerState:
 * fromPoint or fromDrag fills it, evaluate sums how far the children can give way, and dragLine
 * moves the scene by no more than that. Most functions handle both directions with one body,
 * choosing x or y through `along`.
 */
#include "ui/layout/LayoutArithmetic.h"

#include "ui/layout/SizeLimitOps.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Layout {

namespace ArithmeticDetail {

// One non-zero extent of `snapEdges` on its way to whole units.
struct Segment
{
	// Both ends hold exact positions until their flag is set, and whole units from then on.
	double start = 0;
	double end = 0;
	double length = 0; // whole units
	bool startFixed = false;
	bool endFixed = false;
	// Neighbours are indices, not pointers, because the vector still grows while segments are
	// linked; -1 marks the end of the run.
	int32 previous = -1;
	int32 next = -1;
};

// Half away from zero, the way the edges have always been rounded.
double roundedLength(double value)
{
	// The constant is the largest double below 0.5. Adding 0.5 itself would carry
	// 0.49999999999999994 up to 1, while this gives 0; 2.5 still becomes 3 and -2.5 becomes -3.
	return std::trunc(value >= 0 ? value + 0.49999999999999994 : value - 0.49999999999999994);
}

// Neighbouring segments share an edge, so fixing one end must also fix the start of the next
// segment; otherwise a hole or an overlap would open between them.
void fixEnd(std::vector<Segment>& segments, Segment& segment)
{
	segment.endFixed = true;
	if(segment.next >= 0)
	{
		segments[size_t(segment.next)].start = segment.end;
		segments[size_t(segment.next)].startFixed = true;
	}
}

void fixStart(std::vector<Segment>& segments, Segment& segment)
{
	segment.startFixed = true;
	if(segment.previous >= 0)
	{
		segments[size_t(segment.previous)].end = segment.start;
		segments[size_t(segment.previous)].endFixed = true;
	}
}

// The freed extent goes by the anchor: all of it before the child, none, or half.
void placeFreed(Geometry::Rect& bounds, int32 axis, double freed, AnchorType anchor)
{
	// An anchor in neither list, such as north along x, leaves both flags false and centres the
	// child. Half the freed extent is snapped, so 5 freed units put 2 before the child and 3 after
	// it.
	bool whole;
	bool none;
	if(axis == 0)
	{
		whole = anchor == kAnchorNorthEast || anchor == kAnchorEast || anchor == kAnchorSouthEast;
		none = anchor == kAnchorSouthWest || anchor == kAnchorWest || anchor == kAnchorNorthWest;
	}
	else
	{
		whole = anchor == kAnchorSouthEast || anchor == kAnchorSouth || anchor == kAnchorSouthWest;
		none = anchor == kAnchorNorth || anchor == kAnchorNorthEast || anchor == kAnchorNorthWest;
	}
	if(whole)
		along(bounds.origin, axis) += freed;
	else if(!none)
		along(bounds.origin, axis) += snapToWhole(freed * 0.5);
}

bool withinRange(double start, double extent, double low, double high)
{
	return start >= low && start + extent <= high;
}

uint32 infoCount(const Input& input)
{
	return input.infos ? input.infos->count() : 0;
}

} // namespace ArithmeticDetail

double snapToWhole(double value)
{
	// 2.96 becomes 3, but 2.9 becomes 2: a tiny shortfall left by floating point arithmetic must
	// not cost a whole unit.
	double up = std::ceil(value);
	return up - value < 0.05 ? up : std::floor(value);
}

double snapStartToWhole(double value)
{
	double down = std::floor(value);
	return value - down < 0.05 ? down : std::ceil(value);
}

Geometry::Rect panelForDomain(CoordinateDomain domain, const Input& input)
{
	Geometry::Rect panel = input.panel;
	if(domain == kDomainReal)
		return panel;
	for(int32 axis = 0; axis < 2; axis++)
	{
		double origin = along(panel.origin, axis);
		// The size first loses what the origin gained, then its fraction, so the far edge never
		// passes the old one. An origin of 0.4 with size 10 becomes 1 with size 9, ending at 10
		// instead of 10.4.
		double whole = std::ceil(origin);
		along(panel.size, axis) = std::floor(along(panel.size, axis) - (whole - origin));
		along(panel.origin, axis) = whole;
	}
	return panel;
}

// Longer segments are rounded first and push their shared edges onto the neighbours, so the
// segments handled last absorb the rounding error. Extents 10.5, 10.5 and 9 from 0 to 30 ask for
// 11, 11 and 9 units; the first two get theirs, the last is left with 22 to 30, and the edges are
// 0, 11, 22, 30.
std::vector<double> snapEdges(const std::vector<double>& extents, double start, double end)
{
	using namespace ArithmeticDetail;
	std::vector<double> edges(extents.size() + 1, start);
	if(std::fabs(start - end) <= kEpsilon)
		return edges;

	// The segment of each extent, -1 for a zero extent.
	std::vector<int32> segmentOf(extents.size(), -1);
	std::vector<Segment> segments;
	double position = start;
	for(size_t k = 0; k < extents.size(); k++)
	{
		// Zero extents get no segment, so they neither claim a unit nor come between two real
		// neighbours.
		if(std::fabs(extents[k]) <= kEpsilon)
			continue;
		Segment segment;
		segment.start = position;
		segment.end = position + extents[k];
		segment.length = roundedLength(segment.end - segment.start);
		// An extent of 0.3 would round to nothing; it asks for one unit so that it stays visible
		// where there is room.
		if(segment.length == 0)
			segment.length = 1;
		segment.previous = segments.empty() ? -1 : int32(segments.size() - 1);
		if(!segments.empty())
			segments.back().next = int32(segments.size());
		segmentOf[k] = int32(segments.size());
		segments.push_back(segment);
		position = segment.end;
	}
	if(segments.empty())
		return edges;

	// These references are taken only now that the vector has stopped growing. The outer edges
	// round inward and are fixed first, which anchors the run at both ends.
	Segment& first = segments.front();
	Segment& last = segments.back();
	last.end = end;
	first.start = std::ceil(first.start);
	first.startFixed = true;
	last.end = std::floor(end);
	last.endFixed = true;

	std::vector<size_t> order(segments.size());
	for(size_t i = 0; i < order.size(); i++)
		order[i] = i;
	// The order is settled before any inner edge moves; the stable sort lets equal lengths keep
	// their sequence, so the same input gives the same edges.
	std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
		return segments[a].end - segments[a].start > segments[b].end - segments[b].start;
	});

	for(size_t index : order)
	{
		Segment& segment = segments[index];
		// Both neighbours have already decided these edges, so the segment takes what lies between
		// them, whatever length it asked for.
		if(segment.startFixed && segment.endFixed)
			continue;
		if(segment.startFixed)
		{
			segment.end = segment.start + segment.length;
			fixEnd(segments, segment);
		}
		else if(segment.endFixed)
		{
			segment.start = segment.end - segment.length;
			fixStart(segments, segment);
		}
		else
		{
			// Neither end is fixed, so the segment has neighbours on both sides.
			if(segment.end - segment.start > segment.length)
				segment.start = std::ceil(segment.start);
			else
			{
				const Segment& previous = segments[size_t(segment.previous)];
				const Segment& next = segments[size_t(segment.next)];
				// The start moves down or the end moves up, whichever costs its neighbour the
				// smaller share. With extents 4.5, 10.75 and 5.75 from 0, the middle one runs from
				// 4.5 to 15.25 and wants 11 units: r0 is 0.5 / 4.5 = 0.11 and r1 is 0.75 / 5.75 =
				// 0.13, so the start drops to 4 and the end lands on 15. An r1 of zero also
				// selects the lower start.
				double r0 = (segment.start - std::floor(segment.start)) / (previous.end - previous.start);
				double r1 = (std::ceil(segment.end) - segment.end) / (next.end - next.start);
				segment.start = r1 <= r0 && std::fabs(r1) > kEpsilon ? std::ceil(segment.start) : std::floor(segment.start);
			}
			fixStart(segments, segment);
			segment.end = segment.start + segment.length;
			fixEnd(segments, segment);
		}
	}

	edges[0] = first.start;
	for(size_t k = 0; k < extents.size(); k++)
	{
		// A zero extent repeats the edge before it, giving an empty range. Other extents end where
		// the next segment starts, which the fixing steps kept equal to their own end.
		int32 own = segmentOf[k];
		if(own < 0)
			edges[k + 1] = edges[k];
		else if(segments[size_t(own)].next >= 0)
			edges[k + 1] = segments[size_t(segments[size_t(own)].next)].start;
		else
			edges[k + 1] = last.end;
	}
	return edges;
}

void applyAnchorFit(const Input& input, Scene& scene, FitType fit, AnchorType anchor)
{
	using namespace ArithmeticDetail;
	uint32 count = std::min<uint32>(infoCount(input), uint32(scene.count()));
	for(uint32 i = 0; i < count; i++)
	{
		const Info* info = input.infos->at(i);
		if(!info || !info->visible)
			continue;
		const Mapping* mapping = info->mapping.get();
		// The child's own anchor and fit win separately, so a mapping may set one and inherit the
		// other from the layout.
		AnchorType childAnchor = mapping && mapping->anchor != kAnchorUnset ? mapping->anchor : anchor;
		FitType childFit = mapping && mapping->fit != kFitUnset ? mapping->fit : fit;
		if(childFit == kFitUnset || childFit == kFitBoth)
			continue;
		Geometry::Rect& bounds = scene[i].bounds;
		double width = bounds.size.width;
		double height = bounds.size.height;
		if(childFit == kFitKeepAspectRatio)
		{
			// Without a minimum in both axes there is no ratio, and an empty cell has no shape.
			if(!(info->minSize.width > 0 && info->minSize.height > 0 && width > 0 && height > 0))
				continue;
			// The minimum size supplies the shape. At a minimum of 200 by 100 the ratio is 2: a
			// cell of 300 by 100 is too wide and becomes 200 by 100, one of 300 by 200 is too tall
			// and becomes 300 by 150.
			double ratio = info->minSize.width / info->minSize.height;
			if(width / height > ratio)
			{
				bounds.size.width = snapToWhole(height * ratio);
				placeFreed(bounds, 0, width - bounds.size.width, childAnchor);
			}
			else
			{
				bounds.size.height = snapToWhole(width / ratio);
				placeFreed(bounds, 1, height - bounds.size.height, childAnchor);
			}
			continue;
		}
		// A fit names the direction that stays filled, so a vertical fit gives up width only.
		// Bounds shrink to the child's size but never grow to it.
		if((childFit == kFitNone || childFit == kFitVertical) && info->size.width < width)
		{
			bounds.size.width = info->size.width;
			placeFreed(bounds, 0, width - info->size.width, childAnchor);
		}
		if((childFit == kFitNone || childFit == kFitHorizontal) && info->size.height < height)
		{
			bounds.size.height = info->size.height;
			placeFreed(bounds, 1, height - info->size.height, childAnchor);
		}
	}
}

// Flags are only ever cleared here, so the scene should arrive with its constraints intact.
// Origins stay put, which means an item raised to its minimum can reach over its neighbour.
void validateScene(const Input& input, Output& output)
{
	output.valid = true;
	uint32 count = std::min<uint32>(ArithmeticDetail::infoCount(input), uint32(output.scene.count()));
	for(uint32 i = 0; i < count; i++)
	{
		const Info* info = input.infos->at(i);
		if(!info)
			continue;
		SceneItem& item = output.scene[i];
		Geometry::Size& size = item.bounds.size;
		if(info->minSize.width > size.width)
		{
			size.width = info->minSize.width;
			item.constraints.minWidth = output.constraints.minWidth = false;
		}
		if(info->minSize.height > size.height)
		{
			size.height = info->minSize.height;
			item.constraints.minHeight = output.constraints.minHeight = false;
		}
		// The maximum is checked after the minimum and therefore wins when the two conflict: width
		// 50 with minimum 80 and maximum 60 ends at 60, with both flags cleared.
		if(size.width > info->maxSize.width)
		{
			size.width = info->maxSize.width;
			item.constraints.maxWidth = output.constraints.maxWidth = false;
		}
		if(size.height > info->maxSize.height)
		{
			size.height = info->maxSize.height;
			item.constraints.maxHeight = output.constraints.maxHeight = false;
		}
		// Hidden items are still cut and still clear the output's flags, but they don't make the
		// result invalid.
		if(item.visible && !item.constraints.all())
			output.valid = false;
	}
}

double minimumAlong(const Info& info, int32 axis)
{
	return along(info.minSize, axis);
}

SizeLimits measureLine(const Input& input, int32 axis, const SizeLimits& own, ItemMinimum itemMinimum, double gap)
{
	SizeLimits result;
	// Maxima along the line are summed, so the sum has to start from 0 rather than from the
	// default.
	along(result.maxSize, axis) = 0;
	Geometry::Point gapPoint;
	along(gapPoint, axis) = gap;
	bool any = false;
	uint32 count = ArithmeticDetail::infoCount(input);
	for(uint32 i = 0; i < count; i++)
	{
		const Info* info = input.infos->at(i);
		// A hidden child still takes room while it is reserved.
		if(!info || !(info->visible || info->reserved))
			continue;
		SizeLimits child = *info;
		along(child.minSize, axis) = itemMinimum(*info, axis);
		if(axis == 0)
		{
			mergeHeights(result, child, result);
			if(any)
				addWidthsWithGap(result, child, gapPoint, result);
			else
				addWidths(result, child, result);
		}
		else
		{
			mergeWidths(result, child, result);
			if(any)
				addHeightsWithGap(result, child, gapPoint, result);
			else
				addHeights(result, child, result);
		}
		// Set after the first counted child, so that gaps go only between children and skipped
		// ones add none.
		any = true;
	}
	// With no child counted, the 0 set above would pin the container to no extent at all.
	if(!any)
		result.maxSize = {kNoMaximum, kNoMaximum};
	result = merge(result, own);
	clamp(result);
	return limitsForDomain(input.domain, result);
}

void applyAutoHideLimits(DimensionType autoHide, const SizeLimits& own, SizeLimits& measured)
{
	// Only the size and the minimum are replaced; the measured maximum stays. The container can
	// thus become smaller than its children need, which is what lets autoHide take effect.
	if(autoHide == kDimensionHorizontal || autoHide == kDimensionBoth)
	{
		measured.size.width = own.size.width;
		measured.minSize.width = own.minSize.width;
	}
	if(autoHide == kDimensionVertical || autoHide == kDimensionBoth)
	{
		measured.size.height = own.size.height;
		measured.minSize.height = own.minSize.height;
	}
}

bool autoHide(DimensionType dimension, const Geometry::Rect& panel, Scene& scene)
{
	using ArithmeticDetail::withinRange;
	bool alongX = dimension == kDimensionHorizontal || dimension == kDimensionBoth;
	bool alongY = dimension == kDimensionVertical || dimension == kDimensionBoth;
	if(!alongX && !alongY)
		return false;
	// The panel is widened by 0.05 on each side so that rounding remainders hide nothing: in a
	// panel from 0 to 100, an item ending at 100.04 stays and one ending at 100.1 goes.
	double left = panel.origin.x - 0.05;
	double right = panel.origin.x + panel.size.width + 0.05;
	double top = panel.origin.y - 0.05;
	double bottom = panel.origin.y + panel.size.height + 0.05;
	bool hidden = false;
	for(SceneItem& item : scene)
	{
		// Items hidden earlier are not marked clipped and don't count towards the answer.
		if(!item.visible)
			continue;
		const Geometry::Rect& bounds = item.bounds;
		bool fails = alongX && !withinRange(bounds.origin.x, bounds.size.width, left, right);
		if(!fails && alongY)
			fails = !withinRange(bounds.origin.y, bounds.size.height, top, bottom);
		if(fails)
		{
			item.visible = false;
			item.clipped = true;
			hidden = true;
		}
	}
	return hidden;
}

DividerHit findDividerAt(const BoxList& boxes, Geometry::Point point, Geometry::Point gap, double tolerance)
{
	// A narrow gap is padded on both sides up to the tolerance: a gap of 2 with tolerance 6 gets 2
	// more on each side. A gap that is wide enough already gets none.
	double padX = gap.x < tolerance ? (tolerance - gap.x) * 0.5 : 0;
	double padY = gap.y < tolerance ? (tolerance - gap.y) * 0.5 : 0;
	bool beforeX = false, afterX = false, beforeY = false, afterY = false;
	uint32 beforeXIndex = 0, afterXIndex = 0, beforeYIndex = 0, afterYIndex = 0;
	double offsetX = 0, offsetY = 0;
	uint32 count = boxes.count();
	for(uint32 i = 0; i < count; i++)
	{
		const Geometry::Rect* box = boxes.at(i);
		if(!box)
			continue;
		double right = box->origin.x + box->size.width;
		double bottom = box->origin.y + box->size.height;
		if(box->origin.y <= point.y && point.y <= bottom)
		{
			if(right - padX <= point.x && point.x <= right + gap.x + padX)
			{
				beforeX = true;
				beforeXIndex = i;
				// Measured from the middle of the gap: with boxes ending at 100 and starting at
				// 102, a pointer at 99 gives -2.
				offsetX = point.x - (right + gap.x * 0.5);
			}
			if(box->origin.x - gap.x - padX <= point.x && point.x <= box->origin.x + padX)
			{
				afterX = true;
				afterXIndex = i;
			}
		}
		if(box->origin.x <= point.x && point.x <= right)
		{
			if(bottom - padY <= point.y && point.y <= bottom + gap.y + padY)
			{
				beforeY = true;
				beforeYIndex = i;
				offsetY = point.y - (bottom + gap.y * 0.5);
			}
			if(box->origin.y - gap.y - padY <= point.y && point.y <= box->origin.y + padY)
			{
				afterY = true;
				afterYIndex = i;
			}
		}
	}
	DividerHit hit;
	// A divider needs a box on both sides, so the outer edges of the run never match. Where both
	// directions match, x wins, and among several matching boxes the last one counts.
	if(beforeX && afterX)
	{
		hit.found = true;
		hit.before = beforeXIndex;
		hit.after = afterXIndex;
		hit.alongX = 1;
		hit.offset = offsetX;
	}
	else if(beforeY && afterY)
	{
		hit.found = true;
		hit.before = beforeYIndex;
		hit.after = afterYIndex;
		hit.alongX = 0;
		hit.offset = offsetY;
	}
	return hit;
}

void DividerState::fromPoint(InfoList& infoList, const BoxList& boxList, Geometry::Point point, Geometry::Point gapPoint)
{
	// Only pointers to the lists are kept, so both must outlive the state. The rooms are not
	// computed here; evaluate must run before dragLine.
	infos = &infoList;
	boxes = &boxList;
	count = boxList.count();
	gap = gapPoint;
	hit = findDividerAt(boxList, point, gapPoint, kDividerCatch);
	axis = hit.alongX ? 0 : 1;
	position = point;
}

void DividerState::fromDrag(InfoList& infoList, const DividerDrag& drag, Geometry::Point gapPoint)
{
	infos = &infoList;
	boxes = drag.boxes;
	count = drag.boxes ? drag.boxes->count() : 0;
	gap = gapPoint;
	hit = DividerHit{};
	// The pair comes from the drag itself and is not searched for again, so the drag holds on to
	// its divider even when the pointer has left the gap.
	hit.found = true;
	hit.before = drag.before;
	hit.after = drag.after;
	axis = drag.axis == 0 ? 0 : 1;
	hit.alongX = axis == 0 ? 1 : 0;
	position = drag.position;
}

void DividerState::evaluate()
{
	if(!hit.found || !infos || !boxes)
		return;
	int32 sizeAxis = hit.alongX ? 0 : 1;
	growBefore = shrinkBefore = growAfter = shrinkAfter = 0;
	uint32 limit = std::min(count, infos->count());
	for(uint32 i = 0; i < limit; i++)
	{
		const Info* info = infos->at(i);
		const Geometry::Rect* box = boxes->at(i);
		if(!info || !box || !info->visible)
			continue;
		double size = along(box->size, sizeAxis);
		double grow = along(info->maxSize, sizeAxis) - size;
		double shrink = size - along(info->minSize, sizeAxis);
		// Children up to `before` form one group and the rest the other. One that is 100 wide with
		// limits 40 and 150 adds 50 to its group's growth and 60 to its shrinkage; hidden children
		// add nothing.
		if(i == hit.before || (i != hit.after && i < hit.before))
		{
			growBefore += grow;
			shrinkBefore += shrink;
		}
		else
		{
			growAfter += grow;
			shrinkAfter += shrink;
		}
	}
	// The divider moves only if one side can grow while the other shrinks; room on one side alone
	// is not enough.
	hit.resizable = (growBefore > kDragTolerance && shrinkAfter > kDragTolerance) ||
	                (growAfter > kDragTolerance && shrinkBefore > kDragTolerance);
}

void dragLine(const DividerState& state, Output& output)
{
	if(!state.hit.found || !state.infos)
		return;
	Scene& scene = output.scene;
	uint32 count = std::min(uint32(scene.count()), state.infos->count());
	uint32 before = state.hit.before;
	uint32 after = state.hit.after;
	if(before >= count || after >= count)
		return;
	int32 axis = state.axis;
	auto limitsOf = [&](uint32 i) -> const Info& { return *state.infos->at(i); };
	// The distance runs from the middle of the gap to the pointer, both floored so that the
	// divider moves in whole units. If the child after it starts at 102, the gap is 4 and the
	// pointer is at 110.7, d is 110 - 100 = 10.
	double d = std::floor(along(state.position, axis)) -
	           std::floor(along(scene[after].bounds.origin, axis) - along(state.gap, axis) * 0.5);
	if(d > 0)
	{
		// Capped by the rooms of both groups, so the total length of the line is kept.
		double moved = std::min({state.growBefore, state.shrinkAfter, d});
		double remaining = moved;
		// Counting down this way reaches index 0 without wrapping the unsigned index.
		for(uint32 i = before + 1; i-- > 0;)
		{
			SceneItem& item = scene[i];
			if(item.visible)
			{
				double& size = along(item.bounds.size, axis);
				double grown = std::min(along(limitsOf(i).maxSize, axis) - size, remaining);
				size += grown;
				remaining -= grown;
			}
			// What this child could not take is left to those before it, so it shifts by that
			// much. Of 30 units, a nearest child with room for 10 grows by 10 and moves by 20; the
			// next one grows by 20 and stays. Hidden children only shift.
			along(item.bounds.origin, axis) += remaining;
			if(remaining < kDragTolerance)
				break;
		}
		for(uint32 i = after; i < count; i++)
		{
			SceneItem& item = scene[i];
			// The start moves by the full rest before the child shrinks, so its far edge moves
			// only by what it could not give up. Once the rest is used up, the children beyond
			// stay where they are.
			along(item.bounds.origin, axis) += moved;
			if(item.visible)
			{
				double& size = along(item.bounds.size, axis);
				double lost = std::min(size - along(limitsOf(i).minSize, axis), moved);
				size -= lost;
				moved -= lost;
			}
			if(moved < kDragTolerance)
				break;
		}
	}
	else
	{
		// The mirror case, with d negative or 0: children before the divider shrink and those
		// after it grow towards it.
		double moved = std::min({state.shrinkBefore, state.growAfter, -d});
		double remaining = moved;
		for(uint32 i = before + 1; i-- > 0;)
		{
			SceneItem& item = scene[i];
			if(item.visible)
			{
				double& size = along(item.bounds.size, axis);
				double lost = std::min(size - along(limitsOf(i).minSize, axis), remaining);
				size -= lost;
				remaining -= lost;
			}
			along(item.bounds.origin, axis) -= remaining;
			if(remaining < kDragTolerance)
				break;
		}
		for(uint32 i = after; i < count; i++)
		{
			SceneItem& item = scene[i];
			along(item.bounds.origin, axis) -= moved;
			if(item.visible)
			{
				double& size = along(item.bounds.size, axis);
				double grown = std::min(along(limitsOf(i).maxSize, axis) - size, moved);
				size += grown;
				moved -= grown;
			}
			if(moved < kDragTolerance)
				break;
		}
	}
}

void snapGrid(const Geometry::Rect& panel, Scene& scene)
{
	if(scene.isEmpty())
		return;
	double lowX = snapStartToWhole(panel.origin.x);
	// std::clamp requires low <= high. A panel from 0.3 to 0.7 would give 1 and 0, so the high
	// bound is raised to the low one.
	double highX = std::max(lowX, snapToWhole(panel.origin.x + panel.size.width));
	double lowY = snapStartToWhole(panel.origin.y);
	double highY = std::max(lowY, snapToWhole(panel.origin.y + panel.size.height));
	auto snap = [](double edge, double low, double high) { return std::clamp(snapToWhole(edge), low, high); };
	for(SceneItem& item : scene)
	{
		Geometry::Rect& bounds = item.bounds;
		// Edges are snapped instead of sizes, so cells that share an edge still share it
		// afterwards: 0 to 33.3 and 33.3 to 66.6 become 0 to 33 and 33 to 66. Parts outside the
		// panel are cut off, down to an empty size.
		double left = snap(bounds.origin.x, lowX, highX);
		double right = snap(bounds.origin.x + bounds.size.width, lowX, highX);
		double top = snap(bounds.origin.y, lowY, highY);
		double bottom = snap(bounds.origin.y + bounds.size.height, lowY, highY);
		bounds = {{left, top}, {right - left, bottom - top}};
	}
}

} // namespace Quillmark::UI::Layout
