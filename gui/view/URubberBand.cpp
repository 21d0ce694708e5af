#include "gui/view/URubberBand.h"

#include "base/Saturate.h"
#include "gui/view/RubberBandCollector.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Quillmark {

namespace URubberBandDetail {

// The position on one axis at which an extent starting there stays inside [low, high]: low
// first, then high, so that high wins.
int32 placeInside(int64 position, int64 extent, int32 low, int32 high)
{
	position = std::max<int64>(position, low);
	if(position + extent > high)
		position = int64(high) - extent;
	return saturateInt32(position);
}

} // namespace URubberBandDetail

URubberBand::URubberBand(UView* view, const Rect& rect, const Point& start, uint16 mode)
: rect(rect),
  grabOffset(saturateInt32(int64(start.x) - rect.left), saturateInt32(int64(start.y) - rect.top)),
  mode(mode)
{
	RubberBandCollector::instance().add(this, view);
}

URubberBand::URubberBand(const URubberBand& other)
: CmObject(other),
  rect(other.rect),
  limits(other.limits),
  grabOffset(other.grabOffset),
  lastPoint(other.lastPoint),
  mode(other.mode),
  flippedH(other.flippedH),
  flippedV(other.flippedV)
{
}

URubberBand::~URubberBand()
{
	RubberBandCollector::instance().remove(this);
}

CmObject* URubberBand::clone() const
{
	return new URubberBand(*this);
}

void URubberBand::track(const Point& point)
{
	if(point == Point(rect.right, rect.bottom) || point == lastPoint)
		return;
	RubberBandCollector& collector = RubberBandCollector::instance();
	collector.invalidateAll();
	lastPoint = point;
	if(mode & kLine)
		trackLine(point);
	else if(mode & kMove)
		trackMove(point);
	else
		trackEdges(point);
	collector.invalidateAll();
}

void URubberBand::trackLine(const Point& point)
{
	// The anchor corner stays; the moving corner takes the point and becomes the other
	// corner when it passes the anchor.
	(flippedH ? rect.left : rect.right) = point.x;
	if(rect.left > rect.right)
	{
		std::swap(rect.left, rect.right);
		flippedH ^= 1;
	}
	(flippedV ? rect.top : rect.bottom) = point.y;
	if(rect.top > rect.bottom)
	{
		std::swap(rect.top, rect.bottom);
		flippedV ^= 1;
	}
}

void URubberBand::trackMove(const Point& point)
{
	Point topLeft(saturateInt32(int64(point.x) - grabOffset.x),
	              saturateInt32(int64(point.y) - grabOffset.y));
	clampToLimits(topLeft);
	int64 width = int64(rect.right) - rect.left;
	int64 height = int64(rect.bottom) - rect.top;
	rect = Rect(topLeft.x, topLeft.y, saturateInt32(topLeft.x + width),
	            saturateInt32(topLeft.y + height));
}

void URubberBand::trackEdges(const Point& point)
{
	bool cross = (mode & kEdgesCross) != 0;
	bool flipH = false, flipV = false;
	if(mode & kLeftEdge)
	{
		rect.left = point.x;
		if(rect.left > rect.right)
		{
			if(cross)
				flipH = true;
			else
				rect.left = rect.right;
		}
	}
	if(mode & kTopEdge)
	{
		rect.top = point.y;
		if(rect.top > rect.bottom)
		{
			if(cross)
				flipV = true;
			else
				rect.top = rect.bottom;
		}
	}
	if(mode & kRightEdge)
	{
		rect.right = point.x;
		if(rect.right < rect.left)
		{
			if(cross)
				flipH = true;
			else
				rect.right = rect.left;
		}
	}
	if(mode & kBottomEdge)
	{
		rect.bottom = point.y;
		if(rect.bottom < rect.top)
		{
			if(cross)
				flipV = true;
			else
				rect.bottom = rect.top;
		}
	}
	if(flipH)
		flipHorizontally();
	if(flipV)
		flipVertically();
	rect.left = std::max(rect.left, limits.left);
	rect.top = std::max(rect.top, limits.top);
	rect.right = std::min(rect.right, limits.right);
	rect.bottom = std::max(std::min(rect.bottom, limits.bottom), rect.top);
	rect.right = std::max(rect.right, rect.left);
}

void URubberBand::setRect(const Rect& newRect, const Point& point, bool redraw)
{
	RubberBandCollector& collector = RubberBandCollector::instance();
	if(redraw)
		collector.invalidateAll();
	rect = newRect;
	if(mode & kMove)
		grabOffset = Point(saturateInt32(int64(point.x) - rect.left),
		                   saturateInt32(int64(point.y) - rect.top));
	if(redraw)
		collector.invalidateAll();
}

void URubberBand::clampToLimits(Point& topLeft) const
{
	topLeft.x = URubberBandDetail::placeInside(topLeft.x, int64(rect.right) - rect.left, limits.left, limits.right);
	topLeft.y = URubberBandDetail::placeInside(topLeft.y, int64(rect.bottom) - rect.top, limits.top, limits.bottom);
}

namespace URubberBandDetail {

void exchangeBits(uint16& mode, uint16 a, uint16 b)
{
	bool hasA = (mode & a) != 0, hasB = (mode & b) != 0;
	mode = uint16((mode & ~(a | b)) | (hasA ? b : 0) | (hasB ? a : 0));
}

} // namespace URubberBandDetail

void URubberBand::flipHorizontally()
{
	std::swap(rect.left, rect.right);
	URubberBandDetail::exchangeBits(mode, kLeftEdge, kRightEdge);
}

void URubberBand::flipVertically()
{
	std::swap(rect.top, rect.bottom);
	URubberBandDetail::exchangeBits(mode, kTopEdge, kBottomEdge);
}

Point URubberBand::getAnchorCorner() const
{
	return {flippedH ? rect.right : rect.left, flippedV ? rect.bottom : rect.top};
}

Point URubberBand::getMovingCorner() const
{
	return {flippedH ? rect.left : rect.right, flippedV ? rect.top : rect.bottom};
}

} // namespace Quillmark
