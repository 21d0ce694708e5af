/*
 * Picks the view that takes the focus next by flattening the tree around the start view into one
 * list and searching it. getNextFocusView climbs to the root, collects the list and then either
 * steps through it or compares view centres in window coordinates; getTargetView counts through
 * the same list. Nothing is kept between calls, so each one sees the tree as it stands and pays
 * for a full walk.
 */
#include "gui/view/DefaultFocusNavigationProvider.h"

#include "gui/view/UView.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace DefaultFocusNavigationDetail {

// The order of the values matters: getNextFocusView refuses anything outside kPrevious to kBottom
// and treats everything from kPageUp on as a move to the farthest view.
constexpr int32 kPrevious = 0;
constexpr int32 kNext = 1;
constexpr int32 kLeft = 2;
constexpr int32 kRight = 3;
constexpr int32 kUp = 4;
constexpr int32 kDown = 5;
constexpr int32 kPageUp = 6;
constexpr int32 kPageDown = 7;
constexpr int32 kTop = 8;
constexpr int32 kBottom = 9;

UView* rootOf(UView* view)
{
	while(view->getParent())
		view = view->getParent();
	return view;
}

Geometry::Point centreInWindow(const UView* view)
{
	Geometry::Point centre{double(view->getWidth()) / 2, double(view->getHeight()) / 2};
	view->localToWindow(centre);
	return centre;
}

// How far a candidate lies along the direction (positive when it lies that way) and across it.
struct Offset
{
	double along = 0;
	double across = 0;
};

Offset offsetIn(int32 direction, const Geometry::Point& from, const Geometry::Point& to)
{
	switch(direction)
	{
	case kLeft: return {from.x - to.x, std::fabs(to.y - from.y)};
	case kRight: return {to.x - from.x, std::fabs(to.y - from.y)};
	case kUp:
	case kPageUp:
	case kTop: return {from.y - to.y, std::fabs(to.x - from.x)};
	default: return {to.y - from.y, std::fabs(to.x - from.x)};
	}
}

} // namespace DefaultFocusNavigationDetail

DefaultFocusNavigationProvider& DefaultFocusNavigationProvider::instance()
{
	static DefaultFocusNavigationProvider provider;
	return provider;
}

std::vector<UView*> DefaultFocusNavigationProvider::collectInTreeOrder(UView* root)
{
	std::vector<UView*> order;
	if(!root)
		return order;
	// An explicit stack, so that trees of any depth are walked.
	std::vector<UView*> stack;
	// Children go on the stack last to first, so the first is popped first. With children A
	// (holding A1) and B, the stack is B, A; popping A pushes A1, and the order becomes A, A1, B.
	// The root itself is not in the list.
	for(int32 index = root->getChildCount() - 1; index >= 0; index--)
		stack.push_back(root->getChild(index));
	while(!stack.empty())
	{
		UView* view = stack.back();
		stack.pop_back();
		if(!view)
			continue;
		order.push_back(view);
		for(int32 index = view->getChildCount() - 1; index >= 0; index--)
			stack.push_back(view->getChild(index));
	}
	return order;
}

UView* DefaultFocusNavigationProvider::getNextFocusView(UView* start, int32 direction, const ViewFilter& accept)
{
	using namespace DefaultFocusNavigationDetail;
	if(!start || direction < kPrevious || direction > kBottom)
		return nullptr;
	auto accepted = [&accept](const UView* view) { return view && (!accept || accept(view)); };
	const std::vector<UView*> order = collectInTreeOrder(rootOf(start));
	const auto found = std::find(order.begin(), order.end(), start);
	const int64 count = int64(order.size());

	if(direction == kNext || direction == kPrevious)
	{
		if(count == 0)
			return start;
		// A start view outside the tree begins before the first (or after the last) view.
		const int64 from = found != order.end() ? int64(found - order.begin()) : (direction == kNext ? -1 : count);
		const int64 step = direction == kNext ? 1 : -1;
		for(int64 tried = 1; tried <= count; tried++)
		{
			// The second remainder brings a negative index back into range: with 4 views, from 0
			// and step -1 give -1, then -1 + 4 = 3, the last view.
			UView* view = order[size_t(((from + step * tried) % count + count) % count)];
			if(view == start)
				break;
			if(accepted(view))
				return view;
		}
		return start;
	}

	const bool farthest = direction >= kPageUp;
	const Geometry::Point origin = centreInWindow(start);
	UView* best = nullptr;
	Offset bestOffset;
	for(UView* view : order)
	{
		if(view == start || !accepted(view))
			continue;
		const Offset offset = offsetIn(direction, origin, centreInWindow(view));
		// Views level with the start or behind it are out, however near they are.
		if(offset.along <= 0)
			continue;
		bool better = !best;
		if(best)
		{
			// Tree order breaks the last tie: the earlier view stays.
			const double measure = farthest ? offset.along : offset.along * offset.along + offset.across * offset.across;
			const double bestMeasure =
			    farthest ? bestOffset.along : bestOffset.along * bestOffset.along + bestOffset.across * bestOffset.across;
			// On equal measures the smaller sideways distance wins: offsets (30, 40) and (48, 14)
			// both measure 2500, so the second is taken.
			if(measure != bestMeasure)
				better = farthest ? measure > bestMeasure : measure < bestMeasure;
			else
				better = offset.across < bestOffset.across;
		}
		if(better)
		{
			best = view;
			bestOffset = offset;
		}
	}
	return best ? best : start;
}

UView* DefaultFocusNavigationProvider::getTargetView(UView* from, int32 index, const ViewFilter& accept)
{
	if(!from || index < 0)
		return nullptr;
	int32 seen = 0;
	for(UView* view : collectInTreeOrder(DefaultFocusNavigationDetail::rootOf(from)))
		if(!accept || accept(view))
			if(seen++ == index)
				return view;
	return nullptr;
}

} // namespace Quillmark
