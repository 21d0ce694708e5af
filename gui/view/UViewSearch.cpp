// Searches over the view tree and the stored geometry and state of a view tree.

#include "gui/view/UView.h"

#include "archive/FAttributes.h"
#include "base/CmContainer.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <deque>
#include <limits>

namespace Quillmark {

namespace UViewSearchDetail {

// Right and bottom edges are outside: in a frame from 0 to 100, 99 hits and 100 does not, so views
// that merely touch do not both claim a point.
bool frameHolds(const UView& view, const Point& point)
{
	const Rect& frame = view.getFrameRect();
	return point.x >= frame.left && point.x < frame.right && point.y >= frame.top && point.y < frame.bottom;
}

bool frameHolds(const UView& view, const Geometry::Point& point)
{
	const Geometry::Rect& frame = view.getPreciseFrameRect();
	return point.x >= frame.left() && point.x < frame.right() && point.y >= frame.top() && point.y < frame.bottom();
}

// The persistent views below the root, breadth first; a view that keeps its own sub-view
// state is listed but not entered.
std::vector<UView*> persistentViews(UView* root)
{
	std::vector<UView*> result;
	// The root starts the queue but is not in the result. Storing and restoring the view tree
	// state both rely on this order, as entries are matched to views by position.
	std::deque<UView*> queue{root};
	while(!queue.empty())
	{
		UView* view = queue.front();
		queue.pop_front();
		for(int32 index = 0; index < view->getChildCount(); ++index)
		{
			UView* child = view->getChild(index);
			if(child->hasPersistentState())
				result.push_back(child);
			if(!child->storesOwnSubViewState())
				queue.push_back(child);
		}
	}
	return result;
}

bool fitsInt32(int64 value)
{
	return value >= std::numeric_limits<int32>::min() && value <= std::numeric_limits<int32>::max();
}

// Goes from the last child back, so later siblings win where frames overlap. The first open child
// under the point settles the branch; its siblings are not tried afterwards. A point on no child
// gives the view itself.
template <class PointType>
UView* lastViewAt(UView* view, PointType point, bool deep)
{
	for(int32 index = view->getChildCount() - 1; index >= 0; --index)
	{
		UView* child = view->getChild(index);
		if(!child->isOpen() || !frameHolds(*child, point))
			continue;
		if(!deep)
			return child;
		child->parentToLocal(point);
		return lastViewAt(child, point, true);
	}
	return view;
}

// Unlike lastViewAt, this tries the next sibling when a branch holds no match; the view itself is
// asked last, so a matching descendant is preferred.
template <class PointType>
UView* lastViewAtIf(UView* view, PointType point, const UView::ViewFilter& filter, bool deep)
{
	for(int32 index = view->getChildCount() - 1; index >= 0; --index)
	{
		UView* child = view->getChild(index);
		if(!child->isOpen() || !frameHolds(*child, point))
			continue;
		if(deep)
		{
			// A copy, because the loop still needs the point in this view's coordinates if the
			// child yields nothing.
			PointType inner = point;
			child->parentToLocal(inner);
			if(UView* found = lastViewAtIf(child, inner, filter, true))
				return found;
		}
		else if(filter(child))
			return child;
	}
	return filter(view) ? view : nullptr;
}

// Children are asked before their parent, and the starting view is not asked at all. For a root
// with A (holding B) and C the order is C, B, A.
UView* deepestLast(UView* view, const UView::ViewFilter& filter)
{
	for(int32 index = view->getChildCount() - 1; index >= 0; --index)
	{
		UView* child = view->getChild(index);
		if(UView* found = deepestLast(child, filter))
			return found;
		if(filter(child))
			return child;
	}
	return nullptr;
}

UView* deepestFirst(UView* view, const UView::ViewFilter& filter)
{
	for(int32 index = 0; index < view->getChildCount(); ++index)
	{
		UView* child = view->getChild(index);
		if(UView* found = deepestFirst(child, filter))
			return found;
		if(filter(child))
			return child;
	}
	return nullptr;
}

// Adds matches below a child before the child itself, and holds a reference to each.
void collectDeepestFirst(UView* view, const UView::ViewFilter& filter, std::vector<IPtr<UView>>& out)
{
	for(int32 index = 0; index < view->getChildCount(); ++index)
	{
		UView* child = view->getChild(index);
		collectDeepestFirst(child, filter, out);
		if(filter(child))
			out.emplace_back(child);
	}
}

void collectOfClass(UView* view, const char8* className, bool recursive, std::vector<IPtr<UView>>& out)
{
	for(int32 index = 0; index < view->getChildCount(); ++index)
	{
		UView* child = view->getChild(index);
		if(child->isTypeOf(className, true))
			out.emplace_back(child);
		if(recursive)
			collectOfClass(child, className, true, out);
	}
}

} // namespace UViewSearchDetail

using namespace UViewSearchDetail;

UView* UView::findLastViewAt(const Point& point, bool deep)
{
	return lastViewAt(this, point, deep);
}

UView* UView::findLastViewAt(const Geometry::Point& point, bool deep)
{
	return lastViewAt(this, point, deep);
}

UView* UView::findLastViewAtIf(const Point& point, const ViewFilter& filter, bool deep)
{
	return filter ? lastViewAtIf(this, point, filter, deep) : nullptr;
}

UView* UView::findLastViewAtIf(const Geometry::Point& point, const ViewFilter& filter, bool deep)
{
	return filter ? lastViewAtIf(this, point, filter, deep) : nullptr;
}

UView* UView::findLastViewIf(const ViewFilter& filter, bool deep)
{
	if(!filter)
		return nullptr;
	// Takes no account of isOpen or position, so closed views can be found as well. This view is
	// asked last.
	for(int32 index = getChildCount() - 1; index >= 0; --index)
	{
		UView* child = getChild(index);
		if(deep)
		{
			if(UView* found = child->findLastViewIf(filter, true))
				return found;
		}
		else if(filter(child))
			return child;
	}
	return filter(this) ? this : nullptr;
}

UView* UView::findDeepestLastViewIf(const ViewFilter& filter)
{
	return filter ? deepestLast(this, filter) : nullptr;
}

UView* UView::findDeepestFirstViewIf(const ViewFilter& filter)
{
	return filter ? deepestFirst(this, filter) : nullptr;
}

// The found flag is shared by the whole recursion: no filter runs until start has been passed, so
// a caller begins with false. Both start and its subtree are left out. With children A (holding
// B), C and D and start C, D is skipped, then B and A are asked. A parent of start below view is
// asked too, after start's earlier siblings.
UView* UView::findDeepestPrevViewIf(UView* view, const ViewFilter& filter, UView* start, bool& found)
{
	if(!view || !filter)
		return nullptr;
	for(int32 index = view->getChildCount() - 1; index >= 0; --index)
	{
		UView* child = view->getChild(index);
		if(child == start)
		{
			found = true;
			continue;
		}
		if(UView* result = findDeepestPrevViewIf(child, filter, start, found))
			return result;
		if(found && filter(child))
			return child;
	}
	return nullptr;
}

// Works like findDeepestPrevViewIf in forward order: start's later siblings with their subtrees
// come first, then start's parent, then what follows that.
UView* UView::findDeepestNextViewIf(UView* view, const ViewFilter& filter, UView* start, bool& found)
{
	if(!view || !filter)
		return nullptr;
	for(int32 index = 0; index < view->getChildCount(); ++index)
	{
		UView* child = view->getChild(index);
		if(child == start)
		{
			found = true;
			continue;
		}
		if(UView* result = findDeepestNextViewIf(child, filter, start, found))
			return result;
		if(found && filter(child))
			return child;
	}
	return nullptr;
}

std::vector<IPtr<UView>> UView::collectViewsIf(const ViewFilter& filter)
{
	std::vector<IPtr<UView>> result;
	if(filter)
		collectDeepestFirst(this, filter, result);
	return result;
}

std::vector<IPtr<UView>> UView::findViewsOfClass(const char8* className, bool recursive)
{
	std::vector<IPtr<UView>> result;
	if(className)
		collectOfClass(this, className, recursive, result);
	return result;
}

void UView::collectViewsOfClass(const char8* className, CmContainer& container, bool recursive)
{
	for(const IPtr<UView>& view : findViewsOfClass(className, recursive))
		container.add(view.get());
}

UView* UView::findParentScrollView(int32 levels)
{
	UView* walk = parent;
	// levels counts the parents looked at: 1 checks the direct parent only, 0 or less finds
	// nothing.
	for(int32 level = 0; walk && level < levels; ++level, walk = walk->parent)
		if(walk->isTypeOf("UScrollView"))
			return walk;
	return nullptr;
}

UView* UView::getRootView()
{
	UView* root = this;
	while(root->parent)
		root = root->parent;
	return root;
}

void UView::scrollToWindowPosition(const Point& position)
{
	UView* found = findParentScrollView(2);
	if(!found)
		return;
	auto* scrollView = static_cast<UScrollView*>(found);
	const Point offset = getWindowOffset();
	auto move = [](Binding::Value* value, int32 current, int32 target, int32 step) {
		if(!value || target < 0 || current == target)
			return;
		// The value counts in steps. Offset 120, target 20 and step 10 add 10 units; a remainder
		// is cut off, so a distance of 105 gives 10 too. A step below 1 is taken as 1, which also
		// avoids dividing by zero.
		const int32 units = step >= 1 ? (current - target) / step : current - target;
		value->setValue(value->getValue() + units);
	};
	move(scrollView->getHScrollValue(), offset.x, position.x, scrollView->getHScrollStep());
	move(scrollView->getVScrollValue(), offset.y, position.y, scrollView->getVScrollStep());
}

// ---- stored state ----

bool UView::storeViewTreeState(FAttributes& attributes)
{
	writePointAttributes(attributes, "ClientSize", getClientSize());
	writeRectAttributes(attributes, "FrameRect", getFrameRect());
	for(UView* view : persistentViews(this))
	{
		auto* entry = new FAttributes;
		// An entry is added whether or not the view wrote something, because restoring compares
		// the counts.
		view->writeAttributes(*entry);
		entry->setInt64("View Depth", view->getDepth());
		attributes.addToSubList("SubViews", entry);
	}
	return true;
}

bool UView::restoreViewTreeState(FAttributes& attributes)
{
	Rect stored;
	if(!readRectAttributes(attributes, "FrameRect", stored))
		return false;
	const Rect current = getFrameRect();
	int64 left = stored.left, top = stored.top, right = stored.right, bottom = stored.bottom;
	Point size;
	if(readPointAttributes(attributes, "ClientSize", size) && size != getClientSize())
	{
		// Edges in 64 bits: stored sizes far off the current ones must not wrap.
		left = current.left;
		top = current.top;
		// A differing stored client size wins over the stored frame: the position stays and the
		// far edges move by the difference. With right at 400 and a width of 300, a stored 500
		// gives 600.
		right = int64(current.right) + int64(size.x) - getWidth();
		bottom = int64(current.bottom) + int64(size.y) - getHeight();
	}
	// A frame whose width or height does not fit either is no frame.
	if(!fitsInt32(left) || !fitsInt32(top) || !fitsInt32(right) || !fitsInt32(bottom) || right < left ||
	   bottom < top || !fitsInt32(right - left) || !fitsInt32(bottom - top))
		return false;
	const Rect target{int32(left), int32(top), int32(right), int32(bottom)};
	if(target != current)
	{
		if(isWindowObject())
		{
			auto* window = static_cast<UWindow*>(this);
			const Rect limits = window->getSizeConstraints();
			const int32 width = target.right - target.left, height = target.bottom - target.top;
			// The constraints keep the minimum size in left and top, the maximum in right and
			// bottom. They are widened for this one setRect: with a maximum of 800, a target width
			// of 1000 raises it to 1000. A maximum of 0 or less is passed on as it is.
			window->setSizeConstraints(Rect(std::min(limits.left, width), std::min(limits.top, height),
			                           limits.right > 0 ? std::max(limits.right, width) : limits.right,
			                           limits.bottom > 0 ? std::max(limits.bottom, height) : limits.bottom));
			setRect(target, false);
			window->setSizeConstraints(limits);
		}
		else
			setRect(target, false);
	}
	const std::vector<UView*> views = persistentViews(this);
	// Entries are matched by position, so a different count restores no view at all.
	if(int32(views.size()) == attributes.countListItems("SubViews"))
	{
		attributes.rewindList("SubViews");
		for(UView* view : views)
		{
			IPtr<FAttributes> entry = owned(attributes.nextFromSubList("SubViews"));
			if(!entry)
				break;
			int64 depth = 0;
			// A different depth shows that the tree has changed shape; restoring stops, and the
			// views before this one keep what they have read. An entry without a depth passes.
			if(entry->getInt64("View Depth", depth) && depth != int64(view->getDepth()))
				break;
			view->readAttributes(*entry);
		}
	}
	attributes.remove("SubViews");
	return true;
}

bool UView::storeSubViewTree(FAttributes& attributes, int32 relativeDepth)
{
	attributes.setInt64("NumSubViews", getChildCount());
	for(int32 index = 0; index < getChildCount(); ++index)
	{
		UView* child = getChild(index);
		// A child without persistent state is left out with everything below it, whereas
		// persistentViews can still go into it.
		if(!child->hasPersistentState())
			continue;
		auto* entry = new FAttributes;
		entry->setString8("FClassID", child->isA());
		writeRectAttributes(*entry, "FrameRect", child->getFrameRect());
		entry->setInt64("RelDepth", relativeDepth);
		entry->setInt64("SubViewIndex", index);
		auto* own = new FAttributes;
		// With kAdopted the entry takes over the reference; if the child wrote nothing to keep, it
		// is released here instead.
		if(child->writeAttributes(*own))
			entry->setObject("ViewAttr", own, FAttributes::kAdopted);
		else
			own->release();
		if(!child->storesOwnSubViewState())
			child->storeSubViewTree(*entry, relativeDepth + 1);
		attributes.addToSubList("SubViews", entry);
	}
	return true;
}

bool UView::restoreSubViewTree(FAttributes& attributes, int32 relativeDepth)
{
	attributes.rewindList("SubViews");
	for(int32 index = 0; index < getChildCount(); ++index)
	{
		UView* child = getChild(index);
		if(!child->hasPersistentState())
			continue;
		IPtr<FAttributes> entry = owned(attributes.nextFromSubList("SubViews"));
		// Entries pair up with persistent children by position. Too few entries or another class
		// end the restore, with the earlier children already restored and the list not removed.
		if(!entry)
			return false;
		const char8* className = entry->getString8("FClassID");
		if(!className || std::strcmp(className, child->isA()) != 0)
			return false;
		Rect frame;
		if(readRectAttributes(*entry, "FrameRect", frame) && frame.right >= frame.left && frame.bottom >= frame.top)
		{
			const bool own = child->storesOwnSubViewState();
			const bool hadNoAutosize = child->hasFlag(kNoAutosize);
			// Such a child looks after its sub-views' state itself, so its new frame is set with
			// automatic resizing off.
			if(own)
				child->setFlag(kNoAutosize, true);
			child->setRect(frame, true);
			if(own)
				child->setFlag(kNoAutosize, hadNoAutosize);
		}
		if(FAttributes* own = entry->getAttributes("ViewAttr"))
			child->readAttributes(*own);
		// The result is not looked at: a mismatch further down does not stop the remaining
		// siblings.
		if(!child->storesOwnSubViewState())
			child->restoreSubViewTree(*entry, relativeDepth + 1);
	}
	attributes.remove("SubViews");
	return true;
}

} // namespace Quillmark
