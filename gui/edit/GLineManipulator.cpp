/*
 * Tracks the pointer to draw a line and hands the finished line to the view as an action.
 * manipulate leaves the result in the end field and interpret reads it from there, so manipulate
 * has to run first; before that, end equals start and there is no line to send.
 */
#include "gui/edit/GLineManipulator.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "gui/trees/GViewer.h"
#include "gui/undo/GAction.h"
#include "gui/view/URubberBand.h"

namespace Quillmark {

GLineManipulator::GLineManipulator(UView* view, const Point& start) : GManipulator(view, start, nullptr), end(start) {}

Point GLineManipulator::getLeftPoint() const
{
	return end.x < start.x ? end : start;
}

Point GLineManipulator::getRightPoint() const
{
	return end.x < start.x ? start : end;
}

bool GLineManipulator::manipulate()
{
	if(!view)
		return false;
	Tracking tracking(*this);
	if(tracking.isViewLost())
		return false;
	phase = kStart;
	tellView(start);
	callHooks(start);

	Rect area = getTrackingArea();
	IPtr<URubberBand> band = owned(new URubberBand(view, Rect(end.x, end.y, end.x + 2, end.y + 2), end, URubberBand::kLine));
	// One extent is enough: a limit from x 10 to 50 with top and bottom both 20 counts, and holds
	// the end at y 20.
	const bool limited = limit.left < limit.right || limit.top < limit.bottom;
	do
	{
		view->getMouseLocation(end);
		end.x += offset.x;
		end.y += offset.y;
		if(isVertical())
			end.x = start.x;
		if(end.x < area.left || end.x > area.right || end.y < area.top || end.y > area.bottom)
		{
			// Asked with the unclamped point, since a clamped one would lie inside the area and
			// give no reason to scroll. Scrolling changes the area, so it is read again.
			GViewer* viewer = getViewer();
			if(viewer && viewer->scrollPointVisible(end, true))
				area = getTrackingArea();
			band->track(end);
		}
		end.x = clampInto(end.x, area.left, area.right);
		end.y = clampInto(end.y, area.top, area.bottom);
		if(limited)
		{
			// Comes after the area's clamp, so the limit wins where the two disagree.
			end.x = clampInto(end.x, limit.left, limit.right);
			end.y = clampInto(end.y, limit.top, limit.bottom);
		}
		band->track(end);
		phase = kTracking;
		tellView(end);
		callHooks(end);
	} while(tracking.next());
	band.reset();

	phase = kEnd;
	tellView(end);
	callHooks(end);
	return !tracking.isViewLost();
}

bool GLineManipulator::interpret()
{
	if(interpreter && interpreter->interpret(this))
		return true;
	const Point left = getLeftPoint();
	const Point right = getRightPoint();
	if(left == right || !view)
		return true;
	IPtr<GAction> action = owned(new GAction("Edit", "LineManipulation"));
	action->setObject("Start", new CmPoint(left), 1);
	action->setObject("End", new CmPoint(right), 1);
	IPtr<FMessage> message = owned(new FMessage("Interpret"));
	message->setObject(GAction::kActionAttribute, action, 0);
	view->notify(message);
	// The points are taken off once the view has answered; a receiver that keeps the action does
	// not find them later.
	action->removeAttribute("End");
	action->removeAttribute("Start");
	return true;
}

} // namespace Quillmark
