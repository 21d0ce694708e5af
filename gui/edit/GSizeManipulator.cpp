/*
 * Tracks the dragged edges of a rectangle with rubber bands and then reports the result as an
 * action. manipulate runs the mouse loop and leaves the outcome in newRect; interpret compares it
 * with oldRect and notifies the view, so it has to come second. Snapping, limits and the choice
 * between a common edge position and a common distance depend on the options and on keys that are
 * read anew in each round.
 */
#include "gui/edit/GSizeManipulator.h"

#include "base/CmRect.h"
#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/edit/GCrossHairCursorManipHook.h"
#include "gui/edit/GSelection.h"
#include "gui/trees/GViewer.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GEditModifiers.h"
#include "gui/view/URubberBand.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quillmark {

namespace GSizeManipulatorDetail {

// The square around the pointer that must stay visible, grown by this on every side.
constexpr int32 kScrollMargin = 10;

// A band over an object's rectangle, following the pointer with its own horizontal offset.
struct SizeBand
{
	IPtr<URubberBand> band;
	int32 offsetX = 0;
};

// The mask assigned to an action of the "Size Objects" set; -1 without a pool, 0 without the set
// or the action.
int32 assignedModifiers(const char8* action)
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(!pool)
		return -1;
	GEditModifiers* set = pool->find(GSizeManipulator::kModifierSet);
	return set ? set->getModifiers(action) : 0;
}

// Masks of 0 and -1 do not count as held; otherwise an unassigned action would be on whenever no
// key was pressed.
bool heldExactly(int32 mask)
{
	return mask > 0 && uint32(mask) == UController::instance().getModifiers();
}

} // namespace GSizeManipulatorDetail

GSizeManipulator::GSizeManipulator(UView* view, const Point& start, int32 options, const Rect& objectRect,
                                   const Rect& limit, CmObject* object)
: GManipulator(view, start, nullptr),
  options(options),
  anchor(start),
  oldRect(objectRect),
  newRect(objectRect),
  limit(limit),
  alternativeLimit(limit),
  object(object),
  additionalObjects(5, 5)
{
	// Set before anything is added, so that the array holds references to its objects from the
	// start.
	additionalObjects.setOwnership(CmContainer::kShared);
	if(GViewer* viewer = getViewer(); viewer && viewer->crossHairAllowed())
		addHook(new GCrossHairCursorManipHook(true, true));
}

GSizeManipulator::GSizeManipulator(const GSizeManipulator& other)
: GManipulator(other),
  options(other.options),
  offset(other.offset),
  anchor(other.anchor),
  oldRect(other.oldRect),
  newRect(other.newRect),
  limit(other.limit),
  alternativeLimit(other.alternativeLimit),
  limitPosition(other.limitPosition),
  limitEnabled(other.limitEnabled),
  object(other.object),
  additionalObjects(5, 5)
{
	additionalObjects.setOwnership(CmContainer::kShared);
	for(int32 index = 0; index < other.additionalObjects.count(); ++index)
		additionalObjects.add(other.additionalObjects.at(index));
}

GSizeManipulator::~GSizeManipulator()
{
	additionalObjects.removeAll();
}

void GSizeManipulator::setLimitPosition(double seconds)
{
	limitPosition = seconds;
	limitEnabled = true;
}

void GSizeManipulator::addAdditionalObject(CmObject* added)
{
	if(added)
		additionalObjects.add(added);
}

bool GSizeManipulator::isAllEventsSameValue() const
{
	using namespace GSizeManipulatorDetail;
	return heldExactly(assignedModifiers(kAllEventsSameValue));
}

bool GSizeManipulator::wantsSnap() const
{
	using namespace GSizeManipulatorDetail;
	if(options & kNeverSnap)
		return false;
	// A mask of -1, the answer without a pool, turns snapping off. A mask of 0 leaves it on, as no
	// keys are assigned to disable it.
	const int32 mask = assignedModifiers(kDisableSnapping);
	return mask >= 0 && !heldExactly(mask);
}

int32 GSizeManipulator::getHorizontalDelta() const
{
	if(movesLeft())
		return newRect.left - oldRect.left;
	return movesRight() ? newRect.right - oldRect.right : 0;
}

int32 GSizeManipulator::getVerticalDelta() const
{
	if(movesTop())
		return newRect.top - oldRect.top;
	return movesBottom() ? newRect.bottom - oldRect.bottom : 0;
}

// The two axes are handled separately, so a corner moves two edges. With left at 40 and right at
// 100, dragging the left edge to 120 stops it at 100 and the width becomes 0.
void GSizeManipulator::recordPoint(const Point& point)
{
	// As the bands, an edge stops at its opposite edge: the rectangle never turns inside out.
	if(movesLeft())
		newRect.left = std::min(point.x, newRect.right);
	else if(movesRight())
		newRect.right = std::max(point.x, newRect.left);
	if(movesTop())
		newRect.top = std::min(point.y, newRect.bottom);
	else if(movesBottom())
		newRect.bottom = std::max(point.y, newRect.top);
}

bool GSizeManipulator::manipulate()
{
	using namespace GSizeManipulatorDetail;
	Tracking tracking(*this);
	if(tracking.isViewLost())
		return false;
	GViewer* viewer = getViewer();
	const bool horizontal = movesLeft() || movesRight();
	const bool vertical = movesTop() || movesBottom();
	// The moved edges stop at their opposite edges: no crossing.
	const uint16 bandMode = uint16((movesLeft() ? URubberBand::kLeftEdge : 0) | (movesRight() ? URubberBand::kRightEdge : 0) |
	                               (movesTop() ? URubberBand::kTopEdge : 0) | (movesBottom() ? URubberBand::kBottomEdge : 0));

	// The bands start from the shifted anchor because the pointer is shifted by the same offset in
	// the loop.
	anchor = Point(anchor.x + offset.x, anchor.y + offset.y);
	Rect area = getTrackingArea();
	// Released before the tracking lets the view go.
	std::vector<SizeBand> bands;
	auto addBand = [&](const Rect& rect, int32 offsetX) {
		bands.push_back({owned(new URubberBand(view, rect, anchor, bandMode)), offsetX});
	};
	if(!(options & kSizeSelection))
		addBand(oldRect, 0);
	else if(GSelection* selected = viewer ? viewer->getSelection() : nullptr)
	{
		// The object's own band goes in first, since bands.front() supplies the starting newRect
		// below.
		if(object)
			addBand(oldRect, 0);
		std::unique_ptr<CmIterator> walk(selected->newSelectedIterator());
		while(walk && !walk->done())
		{
			CmObject* each = walk->next();
			Rect rect;
			// Skips the object that already has its band, objects without a rectangle in this
			// viewer and those horizontally outside the visible area.
			if(each == object.get() || !viewer->getObjectRect(each, rect) || !rect.overlapsHorizontally(area))
				continue;
			// The distance from the dragged edge to this object's edge. With right edges at 100
			// and 160 it is 60, so a pointer at 120 puts this band's edge at 180 and both grow by
			// 20.
			addBand(rect, movesLeft() ? rect.left - oldRect.left : movesRight() ? rect.right - oldRect.right : 0);
		}
	}
	if(!bands.empty())
		newRect = bands.front().band->getRect();

	Point point(start.x + offset.x, start.y + offset.y);
	setPhase(point, kStart, true);
	Point last = point;
	bool sameValueBefore = false;
	bool scrolling = true;
	int32 snappedY = 0;
	bool cancelled = false;
	while(tracking.next())
	{
		if(!view->getMouseLocation(point))
			point = last;
		point = Point(point.x + offset.x, point.y + offset.y);
		const bool sameValue = isAllEventsSameValue();
		if((options & kCheckCancel) && tracking.getController().checkUserCancel())
		{
			cancelled = true;
			break;
		}
		// When edges move on one axis, the other coordinate is pinned to the anchor, so that
		// pointer movement across it does not count as a change.
		if(horizontal && !vertical)
			point.y = anchor.y;
		else if(vertical && !horizontal)
			point.x = anchor.x;

		if(scrolling && viewer)
		{
			const Rect square(point.x - kScrollMargin, point.y - kScrollMargin, point.x + kScrollMargin,
			                  point.y + kScrollMargin);
			if(!area.rectInside(square))
			{
				// A scroll that had no effect stops further tries until the point changes. One
				// that worked keeps them going, so a pointer resting near the border goes on
				// scrolling, and the visible area must be read again.
				scrolling = viewer->scrollRectVisible(square, true);
				if(scrolling)
					area = getTrackingArea();
			}
		}
		// Recorded here, the rectangle takes the raw pointer; recorded after the clamping, it
		// takes the final one. With the pointer at 137, a snap to 140 and a limit of 130, the
		// right edge becomes 137 or 130.
		if(!(options & kRecordLimitedPoint))
			recordPoint(point);

		// Without a vertical edge the view is handed the y it last answered, at first 0, and its
		// new y does not reach the point.
		Point snap(point.x, vertical ? point.y : snappedY);
		if(viewer && wantsSnap())
			viewer->adjustPoint(snap, this);
		snappedY = snap.y;
		point.x = snap.x;
		if(vertical)
			point.y = snap.y;
		// Holds x alone; y is not limited.
		const Rect& held = limitInUse(sameValue);
		point.x = clampInto(point.x, held.left, held.right);
		if(options & kRecordLimitedPoint)
			recordPoint(point);

		// A change of keys counts like a movement: pressing them with the mouse at rest must shift
		// the bands at once.
		if(point != last || sameValue != sameValueBefore)
		{
			setPhase(point, kTracking, true);
			for(size_t index = 0; index < bands.size(); ++index)
			{
				// Without the offset every band's edge goes to the same x: in the example of 100
				// and 160, both edges end at 120.
				const int32 shift = sameValue ? 0 : bands[index].offsetX;
				bands[index].band->track(Point(point.x + shift, point.y));
			}
			last = point;
			scrolling = true;
		}
		sameValueBefore = sameValue;
	}
	if(tracking.isViewLost())
		return false;
	// A cancelled gesture also gets its end phase and loses its bands; the cancel shows in the
	// return value.
	setPhase(point, kEnd, true);
	bands.clear();
	return !cancelled;
}

bool GSizeManipulator::interpret()
{
	// An interpreter that handles the gesture ends it here, before any action is built.
	if(interpreter && interpreter->interpret(this))
		return true;
	if(newRect == oldRect || !view)
		return true;
	// The keys are read again at this point, so what is held when the action is built decides, not
	// the last round of tracking.
	const bool sameValue = isAllEventsSameValue();
	IPtr<GAction> action = owned(new GAction("Edit", "Size"));
	action->setObject("NewSize", new CmRect(newRect), 1);
	action->setObject("OldSize", new CmRect(oldRect), 1);
	if(options & kAlternative)
		action->setInt("Alternative", 1);
	if(!wantsSnap())
		action->setInt("No Snapping", 1);
	if(sameValue)
		action->setInt(kAllEventsSameValue, 1);
	if(object)
		action->setObject("Object", object.get(), 2);
	const bool withAdditional = !additionalObjects.isEmpty();
	if(withAdditional)
		action->setObject("Additional Objects", &additionalObjects, 0);
	if(options & kSizeSelection)
		action->setInt("SizeSelection", 1);
	addActionAttributes(action.get());
	const Rect& maximum = limitInUse(sameValue);
	// An empty limit means that there is none, and the action then carries no "MaxSize".
	if(!maximum.isEmpty())
		action->setObject("MaxSize", new CmRect(maximum), 1);
	// The flag is sent in either case, the position just when the limit is on.
	action->setInt("sizingLimitEnabled", limitEnabled ? 1 : 0);
	if(limitEnabled)
		action->setFloat("gLimitPositionSeconds", limitPosition);

	// Holds a reference to the view until notify has returned, whatever the receiver does with it.
	IPtr<UView> target(view);
	IPtr<FMessage> message = owned(new FMessage("Interpret"));
	message->setObject(GAction::kActionAttribute, action.get(), 0);
	target->notify(message);
	// The array is the manipulator's: whoever keeps the action must not find it there.
	if(withAdditional)
		action->removeAttribute("Additional Objects");
	return true;
}

} // namespace Quillmark
