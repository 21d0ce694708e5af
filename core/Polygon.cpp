#include "core/Polygon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace Quillmark::Geometry {

namespace {

constexpr double kTolerance = DBL_EPSILON;

bool near(double a, double b)
{
	return std::fabs(a - b) <= kTolerance;
}

// A middle point on a horizontal run takes its predecessor's x, then a middle point on a
// vertical run its predecessor's y.
template <class Access>
void collapseRuns(size_t count, Access point)
{
	if(count < 3)
		return;
	for(size_t i = 1; i + 1 < count; i++)
		if(near(point(i).y, point(i - 1).y) && near(point(i).y, point(i + 1).y))
			point(i).x = point(i - 1).x;
	for(size_t i = 1; i + 1 < count; i++)
		if(near(point(i).x, point(i - 1).x) && near(point(i).x, point(i + 1).x))
			point(i).y = point(i - 1).y;
}

struct EdgeRecord
{
	double x;
	double y;
	size_t id;
};

enum Side
{
	kTop,
	kRight,
	kBottom,
	kLeft
};

// Into a frame where the side runs along increasing first coordinate and a smaller second
// coordinate lies further outside, and back.
Point toSideFrame(Side side, double x, double y)
{
	switch(side)
	{
	case kTop:
		return {x, y};
	case kRight:
		return {y, -x};
	case kBottom:
		return {-x, -y};
	case kLeft:
		return {-y, x};
	}
	return {x, y};
}

Point fromSideFrame(Side side, double a, double b)
{
	switch(side)
	{
	case kTop:
		return {a, b};
	case kRight:
		return {-b, a};
	case kBottom:
		return {-a, -b};
	case kLeft:
		return {b, -a};
	}
	return {a, b};
}

void addPair(std::vector<EdgeRecord>& list, Point start, Point end)
{
	list.push_back({start.x, start.y, list.size()});
	list.push_back({end.x, end.y, list.size()});
}

} // namespace

void Points::translate(const Point& offset)
{
	for(Point& point : points)
	{
		point.x += offset.x;
		point.y += offset.y;
	}
}

const Point* Points::getPoints(size_t& count) const
{
	count = points.count();
	return count ? points.begin() : nullptr;
}

Polygon::Polygon(size_t count) : points(count)
{
	setEmptyBounds();
}

Polygon& Polygon::operator=(const Polygon& other)
{
	points = other.points;
	bounds = other.bounds;
	return *this;
}

Polygon& Polygon::operator=(Polygon&& other) noexcept
{
	points = std::move(other.points);
	bounds = other.bounds;
	return *this;
}

void Polygon::setEmptyBounds()
{
	bounds.origin = {kEmptyOrigin, kEmptyOrigin};
	bounds.size = {-kEmptyOrigin, -kEmptyOrigin};
}

void Polygon::moveTo(const Point& point)
{
	points.removeAll();
	points.add(point);
	setEmptyBounds();
	extendBounds(point);
}

void Polygon::addPoint(const Point& point)
{
	points.add(point);
	extendBounds(point);
}

void Polygon::clear()
{
	points.removeAll();
	setEmptyBounds();
}

void Polygon::setPoint(size_t index, const Point& point)
{
	if(index < points.count())
		points[index] = point;
}

void Polygon::extendBounds(const Point& point)
{
	Point farCorner{bounds.right(), bounds.bottom()};
	Point origin{std::min(point.x, bounds.origin.x), std::min(point.y, bounds.origin.y)};
	if(!(near(origin.x, bounds.origin.x) && near(origin.y, bounds.origin.y)))
		bounds.origin = origin;
	farCorner = {std::max(point.x, farCorner.x), std::max(point.y, farCorner.y)};
	bounds.size = {farCorner.x - bounds.origin.x, farCorner.y - bounds.origin.y};
}

void Polygon::translate(const Point& offset)
{
	points.translate(offset);
}

void Polygon::updateBounds()
{
	setEmptyBounds();
	for(size_t i = 0; i < points.count(); i++)
		extendBounds(points[i]);
}

void Polygon::clip(const Rect& rect)
{
	if(points.isEmpty())
	{
		setEmptyBounds();
		return;
	}
	for(size_t i = 0; i < points.count(); i++)
	{
		Point& point = points[i];
		point.x = std::max(rect.left(), std::min(point.x, rect.right()));
		point.y = std::max(rect.top(), std::min(point.y, rect.bottom()));
	}
	collapseRuns(points.count(), [this](size_t i) -> Point& { return points[i]; });
	updateBounds();
}

Polygon::Polygon(const Rect& frame, const Rect* tabs, size_t tabCount) : Polygon(8)
{
	if(!tabs || tabCount == 0)
		return;
	std::vector<EdgeRecord> lists[4];
	const double left = frame.left(), top = frame.top(), right = frame.right(), bottom = frame.bottom();
	for(size_t i = 0; i < tabCount; i++)
	{
		const Rect& tab = tabs[i];
		const double tabLeft = tab.left(), tabTop = tab.top(), tabRight = tab.right(), tabBottom = tab.bottom();
		if(tabTop >= top && tabBottom <= bottom)
		{
			if(tabLeft < left)
				addPair(lists[kLeft], {tabLeft, tabBottom}, {left, tabTop});
			if(tabRight > right)
				addPair(lists[kRight], {tabRight, tabTop}, {right, tabBottom});
			if(tabLeft <= left && left < tabRight)
				addPair(lists[kLeft], {left, tabBottom}, {left, tabTop});
			if(tabLeft < right && right <= tabRight)
				addPair(lists[kRight], {right, tabTop}, {right, tabBottom});
		}
		if(tabLeft >= left && tabRight <= right)
		{
			if(tabTop < top)
				addPair(lists[kTop], {tabLeft, tabTop}, {tabRight, top});
			if(tabBottom > bottom)
				addPair(lists[kBottom], {tabRight, tabBottom}, {tabLeft, bottom});
			if(tabTop <= top && top < tabBottom)
				addPair(lists[kTop], {tabLeft, top}, {tabRight, top});
			if(tabTop < bottom && bottom <= tabBottom)
				addPair(lists[kBottom], {tabRight, bottom}, {tabLeft, bottom});
		}
	}

	const Point corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
	for(int side = kTop; side <= kLeft; side++)
	{
		points.add(corners[side]);
		std::vector<EdgeRecord> records = lists[side];
		for(EdgeRecord& record : records)
		{
			Point mapped = toSideFrame(Side(side), record.x, record.y);
			record.x = mapped.x;
			record.y = mapped.y;
		}
		std::stable_sort(records.begin(), records.end(),
		                 [](const EdgeRecord& a, const EdgeRecord& b) { return a.x < b.x; });
		// Nested and overlapping excursions reach at least as far out as the one containing them.
		for(size_t i = records.size(); i-- > 0;)
		{
			if(records[i].id % 2 != 0)
				continue;
			for(size_t j = i + 1; j < records.size() && records[j].id != records[i].id + 1; j++)
				if(records[j].y > records[i].y)
					records[j].y = records[i].y;
		}
		for(EdgeRecord& record : records)
		{
			Point plain = fromSideFrame(Side(side), record.x, record.y);
			record.x = plain.x;
			record.y = plain.y;
		}
		collapseRuns(records.size(), [&records](size_t i) -> EdgeRecord& { return records[i]; });

		const bool vertical = side == kLeft || side == kRight;
		for(const EdgeRecord& record : records)
		{
			const Point last = points[points.count() - 1];
			if(vertical)
			{
				if(!near(record.y, last.y))
					points.add({last.x, record.y});
				if(!near(record.x, last.x))
					points.add({record.x, record.y});
			}
			else
			{
				if(!near(record.x, last.x))
					points.add({record.x, last.y});
				if(!near(record.y, last.y))
					points.add({record.x, record.y});
			}
		}
	}
	updateBounds();
}

} // namespace Quillmark::Geometry
