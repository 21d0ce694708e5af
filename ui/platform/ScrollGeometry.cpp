/*
 * Keeps lists of rectangles waiting to be drawn in step with scrolled content, and turns scrolls
 * into whole-pixel moves. addRectMerged keeps a list short by absorbing and joining entries;
 * shiftDirtyRects moves entries along with the pixels and rebuilds the list's bounds. recordScroll
 * sums offsets per area, calls shiftDirtyRects and reports the uncovered strips.
 * computePixelScroll stands apart: it touches no list and works only from its arguments.
 */
#include "ui/platform/ScrollGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quillmark::UI::Platform {

namespace ScrollGeometryDetail {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kTolerance = 1e-13;

bool isEmpty(const Geometry::Rect& rect)
{
	return std::abs(rect.size.width) <= kEpsilon || std::abs(rect.size.height) <= kEpsilon;
}

bool isFinite(const Geometry::Rect& rect)
{
	return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
	       std::isfinite(rect.size.height);
}

// Beyond 2^53 doubles no longer hold whole numbers and sums may overflow: no window reaches
// that far, so such rectangles and offsets count as unusable.
constexpr double kLimit = 9007199254740992.0;

bool isUsable(const Geometry::Rect& rect)
{
	return isFinite(rect) && std::abs(rect.origin.x) <= kLimit && std::abs(rect.origin.y) <= kLimit &&
	       rect.size.width >= 0 && rect.size.height >= 0 && rect.size.width <= kLimit && rect.size.height <= kLimit;
}

bool isUsable(const Geometry::Point& offset)
{
	return std::isfinite(offset.x) && std::isfinite(offset.y) && std::abs(offset.x) <= kLimit &&
	       std::abs(offset.y) <= kLimit;
}

bool contains(const Geometry::Rect& outer, const Geometry::Rect& inner)
{
	return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
	       inner.bottom() <= outer.bottom();
}

double area(const Geometry::Rect& rect)
{
	return rect.size.width * rect.size.height;
}

bool isMove(const Geometry::Point& offset)
{
	return std::abs(offset.x) > kEpsilon || std::abs(offset.y) > kEpsilon;
}

double towardsZero(double value)
{
	// The tolerance rescues products that rounding left just under a whole number:
	// 2.99999999999999 becomes 3, while 2.6 becomes 2 and -2.6 becomes -2.
	double whole = std::floor(std::abs(value) + kTolerance);
	return value < 0 ? -whole : whole;
}

} // namespace ScrollGeometryDetail

bool addRectMerged(DirtyRects& list, const Geometry::Rect& rect)
{
	using namespace ScrollGeometryDetail;
	// Negative sizes describe no area: taken in, they would corrupt the bounds and the merges.
	if(!isUsable(rect) || isEmpty(rect))
		return false;
	Geometry::Rect adding = rect;
	uint32 index = 0;
	while(index < list.count())
	{
		const Geometry::Rect listed = list.at(index);
		if(listed == adding || contains(listed, adding))
			return false;
		if(contains(adding, listed))
		{
			list.removeAt(index);
			index = 0;
			continue;
		}
		Geometry::Rect joined = Geometry::unite(listed, adding);
		// Two 10x10 rectangles 5 apart along x cover 200 against a union of 150, so they join.
		// Shifted by 5 along both axes the union is 225, so they stay separate although they
		// overlap.
		if(area(listed) + area(adding) >= area(joined))
		{
			list.removeAt(index);
			adding = joined;
			// The grown rectangle may now cover or join entries already passed, so the search
			// starts over. It ends because every restart has removed an entry.
			index = 0;
			continue;
		}
		index++;
	}
	// Tested after the merging, so a rectangle that absorbed an entry of a full list still finds
	// room. Otherwise the 65th rectangle triggers the collapse.
	if(list.count() >= kMaxDirtyRects)
	{
		// Collapse into the bounds, so that a burst of scattered areas cannot make every
		// later merge rescan a long list.
		Geometry::Rect all = DirtyRects::uniteHolding(list.getBounds(), adding);
		list.removeAll();
		list.add(all);
		return true;
	}
	list.add(adding);
	return true;
}

void shiftDirtyRects(DirtyRects& list, const Geometry::Point& offset, const Geometry::Rect& area)
{
	using namespace ScrollGeometryDetail;
	if(list.count() == 0)
		return;
	if(!isUsable(area))
		return;
	if(!isUsable(offset))
	{
		addRectMerged(list, area);
		return;
	}
	// An offset within epsilon of zero moves nothing, but the loop still runs and the bounds are
	// still rebuilt.
	bool moves = isMove(offset);
	for(uint32 index = 0; index < list.count(); index++)
	{
		Geometry::Rect rect = list.at(index);
		if(contains(area, rect))
		{
			if(moves)
				rect.origin = {rect.origin.x + offset.x, rect.origin.y + offset.y};
			// Moved beyond the doubles: the content left the area.
			if(!isFinite(rect))
				rect = {};
			// Content that moved past the edge of the area is cut off. In an area from 0 to 100, a
			// rectangle with y from 0 to 10 moved by -5 keeps only 0 to 5; moved by -10 it becomes
			// empty and the second loop removes it.
			double left = std::max(rect.left(), area.left());
			double top = std::max(rect.top(), area.top());
			double right = std::min(rect.right(), area.right());
			double bottom = std::min(rect.bottom(), area.bottom());
			if(right > left && bottom > top)
				rect = {{left, top}, {right - left, bottom - top}};
			else
				rect = {};
		}
		else if(rect.left() <= area.right() && rect.right() >= area.left() && rect.top() <= area.bottom() &&
		        rect.bottom() >= area.top())
		{
			if(moves)
			{
				// Only the part inside the area moved, so the old and new positions both stay
				// dirty: with an area ending at x 100, a rectangle from 90 to 110 scrolled by -20
				// grows to 70 to 110.
				Geometry::Rect grown = Geometry::unite(rect, {{rect.origin.x + offset.x, rect.origin.y + offset.y}, rect.size});
				// A move beyond the doubles can only have touched the area itself.
				rect = isFinite(grown) ? grown : Geometry::unite(rect, area);
			}
		}
		list.replaceAt(index, rect);
	}
	Geometry::Rect bounds;
	bool any = false;
	// Empty entries are removed only here, so the first loop can replace by index undisturbed. The
	// index stays put after a removal because the next entry takes that place.
	for(uint32 index = 0; index < list.count();)
	{
		const Geometry::Rect rect = list.at(index);
		if(isEmpty(rect))
		{
			list.removeAt(index);
			continue;
		}
		bounds = any ? DirtyRects::uniteHolding(bounds, rect) : rect;
		any = true;
		index++;
	}
	list.setBounds(any ? bounds : Geometry::Rect{});
}

void recordScroll(std::vector<PendingScroll>& scrolls, DirtyRects& list,
                  const std::function<void(const Geometry::Rect&)>& invalidate, const Geometry::Point& offset,
                  const Geometry::Rect& area)
{
	using namespace ScrollGeometryDetail;
	if(!isUsable(offset) || !isUsable(area))
	{
		// Nothing can be moved: the whole area is drawn again.
		if(isUsable(area))
		{
			addRectMerged(list, area);
			if(invalidate)
				invalidate(area);
		}
		return;
	}
	Geometry::Point before;
	auto found = std::find_if(scrolls.begin(), scrolls.end(), [&area](const PendingScroll& entry) { return entry.rect == area; });
	if(found != scrolls.end())
	{
		before = found->offset;
		found->offset = {found->offset.x + offset.x, found->offset.y + offset.y};
	}
	else
		scrolls.push_back({area, offset});
	// Only the new offset is applied here: earlier scrolls already moved the listed rectangles
	// when they were recorded. The strips below use the sum instead.
	shiftDirtyRects(list, offset, area);
	if(!invalidate)
		return;
	// A scroll by y -10 after one of -5 gives -15, so in an area 100 high the strip starts 85
	// below its top and is 15 high.
	Geometry::Point total{before.x + offset.x, before.y + offset.y};
	const Geometry::Rect& s = area;
	if(total.y < 0)
		invalidate({{s.origin.x, s.origin.y + s.size.height + total.y}, {s.size.width, -total.y}});
	else if(total.y > 0)
		invalidate({{s.origin.x, s.origin.y}, {s.size.width, total.y}});
	if(total.x < 0)
		invalidate({{s.origin.x + s.size.width + total.x, s.origin.y}, {-total.x, s.size.height}});
	else if(total.x > 0)
		invalidate({{s.origin.x, s.origin.y}, {total.x, s.size.height}});
}

PixelScrollInfo computePixelScroll(const Geometry::Point& offset, double scale, const Geometry::Rect& rect)
{
	using namespace ScrollGeometryDetail;
	PixelScrollInfo info;
	if(!std::isfinite(scale) || !(scale > 0) || !isFinite(rect))
		return info;
	Geometry::Rect pixels{{rect.origin.x * scale, rect.origin.y * scale}, {rect.size.width * scale, rect.size.height * scale}};
	// Negative sizes, and areas whose far edges lie beyond the doubles, scroll nothing.
	if(!isFinite(pixels) || pixels.size.width < 0 || pixels.size.height < 0 ||
	   !std::isfinite(pixels.origin.x + pixels.size.width) || !std::isfinite(pixels.origin.y + pixels.size.height))
		return info;
	// Rounds inwards, so that only pixels wholly inside the area are moved; the outer edges below
	// round outwards. From x 0.5 with width 10 at scale 1, the inner span is 1 to 10 and the outer
	// 0 to 11. The max keeps the size from going negative when no whole pixel fits.
	double ox = std::ceil(pixels.origin.x - kTolerance);
	double oy = std::ceil(pixels.origin.y - kTolerance);
	double ex = std::max(std::floor(pixels.origin.x + pixels.size.width + kTolerance), ox);
	double ey = std::max(std::floor(pixels.origin.y + pixels.size.height + kTolerance), oy);
	info.area = {{ox, oy}, {ex - ox, ey - oy}};
	double outerLeft = std::floor(pixels.origin.x + kTolerance);
	double outerTop = std::floor(pixels.origin.y + kTolerance);
	double outerRight = std::ceil(pixels.origin.x + pixels.size.width - kTolerance);
	double outerBottom = std::ceil(pixels.origin.y + pixels.size.height - kTolerance);
	if(!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.x * scale) ||
	   !std::isfinite(offset.y * scale))
	{
		// No move: everything the area touches is drawn again.
		if(outerRight > outerLeft && outerBottom > outerTop)
			info.exposed.push_back({{outerLeft, outerTop}, {outerRight - outerLeft, outerBottom - outerTop}});
		return info;
	}
	info.offset = {towardsZero(offset.x * scale), towardsZero(offset.y * scale)};
	// A scroll of less than one pixel ends here with the area filled in but nothing exposed.
	if(std::abs(info.offset.x) <= kEpsilon && std::abs(info.offset.y) <= kEpsilon)
		return info;
	double width = info.area.size.width;
	double height = info.area.size.height;
	// Limited to the area: an offset of 150 over a width of 100 exposes all 100, leaving w at 0
	// and no second strip to add.
	double h = std::min(std::abs(info.offset.x), width);
	if(h != 0)
	{
		if(info.offset.x > 0)
			info.exposed.push_back({{ox, oy}, {h, height}});
		else if(info.offset.x < 0)
			info.exposed.push_back({{ex - h, oy}, {h, height}});
	}
	double w = std::max(width - h, 0.0);
	if(w != 0)
	{
		double v = std::min(std::abs(info.offset.y), height);
		if(v != 0)
		{
			// Starts beside the vertical strip so that the corner is not exposed twice. For a
			// 100x50 area at the origin moved by (10, -5), the first strip is 10x50 at x 0 and
			// this one 90x5 at (10, 45).
			double x = info.offset.x > 0 ? ox + h : ox;
			if(info.offset.y > 0)
				info.exposed.push_back({{x, oy}, {w, v}});
			else if(info.offset.y < 0)
				info.exposed.push_back({{x, ey - v}, {w, v}});
		}
	}
	// Pixels only partly inside the area are not moved with it, so they are drawn again. Inner and
	// outer edges differ by at most one pixel, hence strips 1 wide.
	double outerHeight = outerBottom - outerTop;
	if(outerHeight != 0)
	{
		if(ox > outerLeft)
			info.exposed.push_back({{outerLeft, outerTop}, {1, outerHeight}});
		if(ex < outerRight)
			info.exposed.push_back({{ex, outerTop}, {1, outerHeight}});
	}
	// The side columns already span the outer height, corners included, so these rows cover just
	// the inner width.
	if(width != 0)
	{
		if(oy > outerTop)
			info.exposed.push_back({{ox, outerTop}, {width, 1}});
		if(ey < outerBottom)
			info.exposed.push_back({{ox, ey}, {width, 1}});
	}
	return info;
}

} // namespace Quillmark::UI::Platform
